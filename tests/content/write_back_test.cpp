// The item draw writes the level reached and the tempo back into the settings page.
#include <memory>

#include <gtest/gtest.h>

#include "content/scenario.h"
#include "content_fixture.h"
#include "forms/backend/headless/test_driver.h"
#include "forms/forms.h"

using namespace kalmira;

namespace {

class WriteBackTest : public kalmira::testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    driver = std::make_unique<TestDriver>();
    form = std::make_unique<TForm>(nullptr);
    page = new TPanel(form.get());
    page->SetParent(form.get());
    edit = new TEdit(form.get());
    edit->SetName("EPoziom");
    edit->SetParent(page);
    edit->SetText("1");
    upDown = new TUpDown(form.get());
    upDown->SetName("UDPoziom");
    upDown->SetParent(page);
    upDown->SetMin(1);
    upDown->SetMax(16);
    upDown->SetPosition(1);
    auto* box = new TGroupBox(form.get());  // the tempo list sits deeper on the page
    box->SetParent(page);
    tempo = new TComboBox(form.get());
    tempo->SetName("CBSzybkosc");
    tempo->SetParent(box);
    tempo->SetItems({"wolne", "normalne", "szybkie"});
    tempo->SetItemIndex(0);

    s = MakeScenario();
    for (int level = 0; level < 3; ++level) {
      s->Levels[0].emplace_back();
      CCwKalmira item;
      item.Picture = IntToStr(level);
      s->Levels[0].back().AddItem(item);
    }
    s->SettingsPanel = page;
  }
  void TearDown() override {
    s.reset();
    form.reset();
    driver.reset();
    ContentTest::TearDown();
  }
  CWyniki Right() {
    CWyniki r;
    r.Correct = true;
    r.ReactionTime = kOneSecond;
    return r;
  }

  std::unique_ptr<TestDriver> driver;
  std::unique_ptr<TForm> form;
  TPanel* page = nullptr;
  TEdit* edit = nullptr;
  TUpDown* upDown = nullptr;
  TComboBox* tempo = nullptr;
  std::unique_ptr<CThisScenario> s;
};

TEST_F(WriteBackTest, LevelUpShowsOnThePageAndTheTempoIsSelected) {
  s->Settings.Poziom = 1;
  s->Settings.Szybkosc = 2;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(edit->Text(), "2");
  EXPECT_EQ(upDown->Position(), 2);
  EXPECT_EQ(tempo->ItemIndex(), 1);

  s->AddResult(Right());
  ASSERT_TRUE(s->NextItem());  // the pass is over: level 2 -> 3
  EXPECT_EQ(s->Task.Picture(), "2");
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_EQ(upDown->Position(), 3);
}

TEST_F(WriteBackTest, EndOfTrainingLeavesThePageAtTheLastLevel) {
  s->Settings.Poziom = 2;
  s->Settings.Szybkosc = 3;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  s->AddResult(Right());
  edit->SetText("3");
  EXPECT_FALSE(s->NextItem());  // the top level was passed
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_EQ(upDown->Position(), 3);
  EXPECT_EQ(tempo->ItemIndex(), 2);
}

TEST_F(WriteBackTest, ClampedLevelIsWhatThePageShows) {
  s->Settings.Poziom = 12;  // 13 on the page, the list has 3
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_EQ(upDown->Position(), 3);
}

TEST_F(WriteBackTest, ControlsOfAnotherClassOrNoPageAreLeftAlone) {
  edit->SetName("EPoziomStary");
  auto* label = new TLabel(form.get());
  label->SetName("EPoziom");
  label->SetParent(page);
  label->SetCaption("x");
  s->Settings.Poziom = 1;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(label->Caption(), "x");
  EXPECT_EQ(upDown->Position(), 2);

  s->SettingsPanel = nullptr;
  s->Settings.Poziom = 0;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(upDown->Position(), 2);
}

}  // namespace
