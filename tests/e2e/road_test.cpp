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
  std::vector<std::pair<std::int64_t, ScreenState>> seen;
  auto look = [&] { seen.emplace_back(ElapsedMs(), Screen()); };
  Train([&]() -> TestScript {
    co_await At(500);  // the instruction
    look();
    co_await At(5500);  // the item; its question sounds follow at the next tick
    look();
    co_await At(11500);  // after the question sounds held the loop up
    look();
    co_await At(12200);  // the buttons
    look();
    driver->PressKey('Z');  // the therapist marks the answer wrong
    co_await At(12600);
    look();
    co_await At(14500);  // two ticks later: the verdict
    look();
    co_await At(21800);  // the correct answer under its banner
    look();
    co_await At(27500);  // blank
    look();
    co_await At(28500);  // the pass is over: 0 % ends the training below level 1
    look();
  });

  const std::vector<std::pair<std::int64_t, ScreenState>> expected = {
      {500, {tsInstruction, {}, "", "Proszę powiedzieć,"}},
      {5500, {tsItemShown, {}, "", ""}},
      {11500, {tsPresented, {}, "", ""}},
      {12200, {tsAnswer, {"PDobrze", "PZle"}, "", ""}},
      {12600, {tsMarked, {}, "", ""}},
      {14500, {tsFeedback, {}, "ŹLE", ""}},
      {21800, {tsFeedback, {}, "PRAWIDŁOWE WYKONANIE", ""}},
      {27500, {tsBetween, {}, "", ""}},
      {28500, {tsEnding, {}, "", "KONIEC TRENINGU"}},
  };
  EXPECT_THAT(seen, ElementsAreArray(expected));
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
