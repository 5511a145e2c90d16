// Making the exercise window opens no file: its content comes loaded from the caller,
// and the bar of a showing opens the file the content came from.
#include "exercise/kalmira_main_form.h"

#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "media/event_log.h"
#include "media/resdat_writer.h"
#include "platform/exe_folder.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace kalmira {
namespace {

class MainFormFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    SetExeFolderOverride(exe.native());
    ResDatWriter w;
    w.Add("qel_Kalmira.txt", resdat::kKindText, std::string("POZIOM 1\n1 czerwony jabłko czerwone_jablko jaki? x\n"));
    w.Add("qel_KalmiraRzecz.txt", resdat::kKindText, std::string("POZIOM 1\n1 duży dom duzy dom jaki? co?\n"));
    std::string error;
    // One beside the executable, which nothing may open unasked, and one elsewhere.
    EXPECT_TRUE(w.WriteFile(ExeFolder() + "\\qel_Kalmira.dat", error)) << error;
    EXPECT_TRUE(w.WriteFile(elsewhere, error)) << error;
  }
  void TearDown() override {
    delete form;
    EXPECT_TRUE(d.NoFormsLeft());
    SetExeFolderOverride("");
  }

  TestDriver d;
  testing::TempFolder exe, other;
  const AnsiString elsewhere = ModulePath(other / "inhalt.dat");
  TKalmiraMainForm* form = nullptr;
};

TEST_F(MainFormFiles, WithoutContentNothingIsOpenedOrLogged) {
  form = new TKalmiraMainForm(&d.App(), nullptr);
  EXPECT_TRUE(form->ContentFailed);
  EXPECT_EQ(form->Scenario->DataFile.status, -1);
  EXPECT_EQ(form->Line1, nullptr);
  auto* bar = new ControlPanel(form);
  EXPECT_EQ(bar->DataFile().status, -1);
  EXPECT_FALSE(DirectoryExists(LogRootFolder()));
  // Shown, it closes at once and still opens nothing.
  form->Show();
  d.RunFor(1);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(DirectoryExists(LogRootFolder()));
}

TEST_F(MainFormFiles, TheBarOpensTheFileTheContentCameFrom) {
  auto content = std::make_unique<CThisScenario>();
  ASSERT_TRUE(content->Load(elsewhere));
  form = new TKalmiraMainForm(&d.App(), std::move(content));
  ASSERT_FALSE(form->ContentFailed);
  EXPECT_NE(form->Line1, nullptr);
  form->Show();
  ASSERT_NE(form->ControlBar, nullptr);
  EXPECT_EQ(form->ControlBar->DataFile().status, 0);
  EXPECT_EQ(form->ControlBar->DataFile().path, elsewhere);
}

}  // namespace
}  // namespace kalmira
