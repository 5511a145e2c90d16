// The supervised naming road of one task, tick by tick: what the screen shows and what the
// patient hears, and what the training reports.
#include <gmock/gmock.h>

#include "e2e/training_fixture.h"

namespace kalmira::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class RoadTest : public TrainingTest {};

// Level 1 holds one item (czerwony jabłko): a wrong answer gives 0 % and the training ends
// below the first level.
TEST_F(RoadTest, SupervisedNamingWrongAnswerTickByTick) {
  MakeForm();
  Configure({});
  TraceTicks();
  Train([&]() -> TestScript {
    co_await At(12200);  // the buttons have been shown for 0.2 s
    co_await Press('Z');  // the therapist marks the answer wrong
  });

  const ScreenState instruction{tsInstruction, {}, "", "Proszę powiedzieć,"};
  const ScreenState presented{tsPresented, {}, "", ""};
  const ScreenState wrong{tsFeedback, {}, "ŹLE", ""};
  const ScreenState correct{tsFeedback, {}, "PRAWIDŁOWE WYKONANIE", ""};
  const ScreenState ending{tsEnding, {}, "", "KONIEC TRENINGU"};
  std::vector<std::pair<std::int64_t, ScreenState>> expected;
  auto add = [&](std::int64_t fromMs, int n, const ScreenState& st) {
    for (int i = 0; i < n; ++i) expected.emplace_back(fromMs + 1000 * i, st);
  };
  add(1000, 4, instruction);
  add(5000, 1, {tsItemShown, {}, "", ""});
  add(6000, 1, presented);   // the question sounds play until 11.3 s
  add(11300, 1, presented);  // the ticks due meanwhile, once
  add(12000, 1, {tsAnswer, {"PDobrze", "PZle"}, "", ""});
  add(13000, 1, {tsMarked, {}, "", ""});
  add(14000, 6, wrong);  // 6 div Tempo after the tick that entered it
  add(20000, 1, correct);  // the correct answer plays until 21.7 s
  add(21700, 1, correct);
  add(22000, 5, correct);
  add(27000, 1, {tsBetween, {}, "", ""});
  add(28000, 8, ending);  // 0 % of the pass: below level 1, the end
  add(36000, 1, {tsAnswer, {}, "", "KONIEC TRENINGU"});  // closing
  EXPECT_THAT(tickScreens, ElementsAreArray(expected));
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(closedAtMs, 36000);

  // The question words with their silences at the tick after the item, the signal two
  // ticks after the mark, the phrase when the feedback count reaches 0.
  const std::string s = "_silence_0_5.wav";
  EXPECT_THAT(Heard(), ElementsAre(HeardSound{"Proszę powiedzieć, jakie to jest.wav", 0},
                                   HeardSound{"jaki.wav", 6000}, HeardSound{s, 6600}, HeardSound{s, 7100},
                                   HeardSound{s, 7600}, HeardSound{s, 8100}, HeardSound{"co.wav", 8600},
                                   HeardSound{s, 9300}, HeardSound{s, 9800}, HeardSound{s, 10300},
                                   HeardSound{s, 10800}, HeardSound{"_ping_zle.wav", 14000},
                                   HeardSound{"p:\\czerwony.wav", 20000}, HeardSound{"p:\\jabłko.wav", 20800}));

  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Correct, 0);
  EXPECT_EQ(r.Incorrect, 1);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_EQ(r.LevelStart, 1);
  EXPECT_EQ(r.LevelStop, 1);
  // Answered 0.6 s after the buttons: one second.
  EXPECT_EQ(r.MinReaction, 1.0f);
  EXPECT_EQ(r.MaxReaction, 1.0f);
  EXPECT_EQ(r.AvgReaction, 1.0f);
  EXPECT_FLOAT_EQ(r.Score, -100.0f);
  EXPECT_NEAR(r.WorkTime * 86400, 36.0, 1e-3);
  EXPECT_EQ(r.PauseTime, 0.0);
  EXPECT_EQ(r.Percent, 0.0);
  EXPECT_EQ(r.UsrBreak, 0);
  EXPECT_THAT(LogLines("Zamknięcie: "), ElementsAre("Zamknięcie: Ekranow=1;CzasPracy=00:00:36;Percent=0;UsrBreak=0;Props=" + LoggedPageText() + "Script=;"));
  EXPECT_EQ(Reports()[0].props, PageText());
  EXPECT_THAT(LogLines("Ustawienia: "),
              ElementsAre("Ustawienia: LevelStart=1;LevelStop=1;Correct=0;Incorrect=1;Total=1;TimeExp=0;"));
}

}  // namespace
}  // namespace kalmira::testing
