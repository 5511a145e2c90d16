// The window's life around its trainings: word lists that do not load, a resized window,
// and a whole training on the generated demo data file.
#include <gmock/gmock.h>

#include <filesystem>

#include "e2e/training_fixture.h"
#include "media/resdat_writer.h"
#include "platform/exe_folder.h"

namespace kalmira::testing {
namespace {

class LifecycleTest : public TrainingTest {};

// A data file without the word lists: no screen parts; shown, the window closes at once
// and nothing reaches the host.
TEST_F(LifecycleTest, WordListsMissingCloseAtOnce) {
  ResDatWriter w;
  w.Add("_ping_zle.wav", 255, std::string("RIFF"));
  std::string error;
  ASSERT_TRUE(w.WriteFile(ExeFolder() + "\\qel_Kalmira.dat", error)) << error;
  form = new TKalmiraMainForm(&driver->App(), CThisScenario::LoadedBesideExecutable());
  form->SetCallback(&TrainingTest::Callback);
  EXPECT_TRUE(form->ContentFailed);
  EXPECT_EQ(form->Line1, nullptr);
  EXPECT_EQ(form->SummaryPanel, nullptr);
  Train([&]() -> TestScript { co_return; });
  EXPECT_FALSE(form->Visible());
  EXPECT_LE(closedAtMs, 0);
  EXPECT_EQ(form->ControlBar, nullptr);
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(LogLines("Zamknięcie: ").empty());
  EXPECT_THAT(LogLines("Wystąpił błąd"), ::testing::SizeIs(1));
}

// A resize during a training keeps the bar along the bottom and the lines across.
TEST_F(LifecycleTest, ResizeKeepsTheBarAtTheBottom) {
  MakeForm();
  Configure({});
  std::vector<int> bar;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    form->SetBounds(0, 0, 800, 600);
    bar = {form->ControlBar->Top(), form->ControlBar->Width(), form->ControlBar->Height(), form->Line1->Width(),
           form->PCenter->Height()};
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_THAT(bar, ::testing::ElementsAre(525, 800, 75, 800, 600));
}

// The application goes (a host quitting) while a training runs: it frees the bar it owns,
// then the window, which must not free the bar again.
TEST_F(LifecycleTest, ApplicationGoneDuringATraining) {
  MakeForm();
  Configure({});
  Show();
  RunFor(15);
  ASSERT_NE(form->ControlBar, nullptr);
  driver->OnFailure = [](const std::string&) {};  // the window is left on purpose
  form = nullptr;
  page = nullptr;
  driver.reset();
  EXPECT_TRUE(Reports().empty());
}

#ifdef KALMIRA_DEMO_DAT
// The demo content, as generated: 30 minutes of supervised naming by a patient who
// answers three of four right; every picture shown decodes, every sound named plays.
TEST_F(LifecycleTest, ThirtyMinutesOnTheDemoFile) {
  std::filesystem::copy_file(KALMIRA_DEMO_DAT, std::filesystem::path(tmp.native()) / "qel_Kalmira.dat");
  form = new TKalmiraMainForm(&driver->App(), CThisScenario::LoadedBesideExecutable());
  form->SetCallback(&TrainingTest::Callback);
  page = new TKalmiraPanelForm(&driver->App());
  page->ConnectScenario(*form->Scenario);
  ASSERT_FALSE(form->ContentFailed);
  Configure({});
  int tasks = 0, picturesShown = 0, levelsSeen = 0, highest = 0;
  Train([&]() -> TestScript {
    for (;;) {
      co_await driver->Until([&] { return !form->Visible() || form->State() == tsAnswer; }, 600, "an answer");
      if (!form->Visible()) break;
      ++tasks;
      if (form->Picture1->Picture().Visible() || form->Picture1->FillColor() != TKalmiraMainForm::kWindowColor)
        ++picturesShown;
      const int level = form->Settings().Poziom + 1;
      if (level > highest) highest = level, ++levelsSeen;
      co_await driver->Seconds(1);
      co_await Press(tasks % 4 == 0 ? 'Z' : 'D');
    }
  });
  EXPECT_GT(tasks, 50);
  EXPECT_EQ(picturesShown, tasks);
  EXPECT_GT(levelsSeen, 1);
  EXPECT_GT(driver->Sounds().size(), static_cast<std::size_t>(tasks) * 8);
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.UsrBreak, 0);
  EXPECT_EQ(r.Percent, 99.0);
  EXPECT_GE(r.Total, tasks - 1);
  EXPECT_NEAR(r.WorkTime * 86400, closedAtMs / 1000.0, 1e-3);
  EXPECT_GT(r.WorkTime * 86400, 30 * 60);
  EXPECT_THAT(LogLines("Lista brakujących zasobów:"), ::testing::ElementsAre("Lista brakujących zasobów:"));
}
#endif

}  // namespace
}  // namespace kalmira::testing
