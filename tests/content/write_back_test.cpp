// The item draw hands the level reached and the tempo to the settings page, and
// PropertiesFromForm reads the page and logs the settings text.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenario.h"
#include "content/settings_page_link.h"
#include "content_fixture.h"

using namespace kalmira;

namespace {

// Records what the scenario writes; reads by setting a few fields.
class PageStub : public CSettingsPageLink {
 public:
  // Sets values that differ from the defaults, so a test can tell that the page was read.
  void ReadProperties(CThisProperties& settings) override {
    ++reads;
    settings.Poziom = 4;
    settings.MaterialCw = 1;
  }
  void WriteLevelAndTempo(int shownLevel, int tempo) override { writes.emplace_back(shownLevel, tempo); }
  int reads = 0;
  std::vector<std::pair<int, int>> writes;
};

class WriteBackTest : public kalmira::testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    s = MakeScenario();
    // Three levels with one item each: a single right answer completes a pass, and the picture
    // text, the level's index, tells which level was drawn.
    for (int level = 0; level < 3; ++level) {
      s->Levels[0].emplace_back();
      CCwKalmira item;
      item.Picture = IntToStr(level);
      s->Levels[0].back().AddItem(item);
    }
    s->SetSettingsPage(&page);
  }
  void TearDown() override {
    // The scenario is destroyed before the fixture's own cleanup, while the page it points to
    // still exists.
    s.reset();
    ContentTest::TearDown();
  }
  CWyniki Right() {
    CWyniki r;
    r.Correct = true;
    r.ReactionTime = kOneSecond;
    return r;
  }
  using Writes = std::vector<std::pair<int, int>>;

  PageStub page;
  std::unique_ptr<CThisScenario> s;
};

// Settings.Poziom counts from 0 and the page from 1, so level 1 is written as 2. The right answer
// moves training up, and the second draw writes 3 with the tempo unchanged.
TEST_F(WriteBackTest, EveryDrawWritesTheShownLevelAndTheTempo) {
  s->Settings.Poziom = 1;
  s->Settings.Szybkosc = 2;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  s->AddResult(Right());
  ASSERT_TRUE(s->NextItem());  // the pass is over: level 2 -> 3
  EXPECT_EQ(s->Task.Picture(), "2");
  EXPECT_EQ(page.writes, (Writes{{2, 2}, {3, 2}}));
}

TEST_F(WriteBackTest, EndOfTrainingWritesNothingAfterTheLastLevel) {
  s->Settings.Poziom = 2;
  s->Settings.Szybkosc = 3;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  s->AddResult(Right());
  EXPECT_FALSE(s->NextItem());  // the top level was passed
  // Only the first draw left a record; the draw that ends training must not write a level beyond
  // the list.
  EXPECT_EQ(page.writes, (Writes{{3, 3}}));
}

TEST_F(WriteBackTest, ClampedLevelIsWhatThePageGets) {
  s->Settings.Poziom = 12;  // 13 on the page, the list has 3
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  // Index 12 is cut to the last one, 2, and shown as 3. The tempo was not set in this test and
  // comes out as 1.
  EXPECT_EQ(page.writes, (Writes{{3, 1}}));
}

TEST_F(WriteBackTest, WithoutAPageNothingIsReadOrWritten) {
  s->SetSettingsPage(nullptr);
  s->Settings.Poziom = 1;
  s->PropertiesFromForm();
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(page.reads, 0);
  EXPECT_TRUE(page.writes.empty());
  // The stub would have set 4, so the value 1 shows that the page was not consulted.
  EXPECT_EQ(s->Settings.Poziom, 1);
}

TEST_F(WriteBackTest, PropertiesFromFormReadsThePageThenLogsTheSettingsText) {
  s->PropertiesFromForm();
  EXPECT_EQ(page.reads, 1);
  const std::vector<std::string> log = LogMessages();
  ASSERT_FALSE(log.empty());
  // The level 4 set by the stub is logged as 5, in the page's counting, while MaterialCw is logged
  // as it is.
  EXPECT_EQ(log.back(),
            "Właściwości: Poziom=5;CzasTreningu=30;MaterialCw=1;Przymiotnik=0;Rzeczownik=0;PoprPrez=0;"
            "PytaniePrzym=0;PytanieRzecz=0;Nazywanie=0;Powtarzanie=0;PrezPrzym=0;PrezRzecz=0;"
            "Nadzorowany=0;Samodzielny=0;");
}

}  // namespace
