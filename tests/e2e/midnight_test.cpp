// Trainings across midnight measure as trainings within a day: reaction times, the watch
// and the worked time are durations of full date-time values.
#include <gmock/gmock.h>

#include "e2e/training_fixture.h"

namespace kalmira::testing {
namespace {

using ::testing::ElementsAre;

class MidnightTest : public TrainingTest {
 protected:
  TDateTime Dec30(int h, int m, int s) { return EncodeDate(2026, 12, 30) + EncodeTime(h, m, s, 0); }
};

// Started at 23:59:30: the buttons show at 23:59:42, the answer comes 20.5 s later, after
// midnight.
TEST_F(MidnightTest, StartAt235930AnswerAfterMidnight) {
  StartAt(Dec30(23, 59, 30));
  MakeForm();
  TrainingSettings s;
  s.reactionSeconds = 30;
  Configure(s);
  std::string shownWorked;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await driver->Seconds(20.4);
    shownWorked = form->ControlBar->Info(ControlPanel::iTimeExpired)->Caption().ToUtf8();
    co_await Press('D');
    co_await InState(tsItemShown, 30);
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_EQ(shownWorked, "00:00:32");  // the bar's time worked at the tick of 00:00:02
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Correct, 1);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_EQ(r.MinReaction, 20.0f);
  EXPECT_EQ(r.MaxReaction, 20.0f);
  EXPECT_NEAR(r.WorkTime * 86400, closedAtMs / 1000.0, 1e-3);
  EXPECT_GT(r.WorkTime, 0.0);
  EXPECT_THAT(LogLines("Ustawienia: "),
              ElementsAre("Ustawienia: LevelStart=1;LevelStop=1;Correct=1;Incorrect=0;Total=1;TimeExp=0;"));
}

// The buttons show at 23:59:58 with 3 seconds to answer: the time is up at 00:00:02.
TEST_F(MidnightTest, ReactionTimeRunsOutAcrossMidnight) {
  StartAt(Dec30(23, 59, 46));
  MakeForm();
  Configure({});
  std::int64_t timedOutAt = 0;
  Train([&]() -> TestScript {
    co_await InState(tsTimeUp, 30);
    timedOutAt = ElapsedMs();
  });
  EXPECT_EQ(timedOutAt, 16000);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].record.TimeExp, 1);
}

// Started at 23:40 with 30 minutes: a patient who answers every task is stopped by
// "MINĄŁ CZAS TRENINGU" after 30 minutes of work, ten past midnight.
TEST_F(MidnightTest, ThirtyMinutesFrom2340EndAfterMidnight) {
  adjectives = "POZIOM 1\n";
  for (int i = 0; i < 300; ++i)
    adjectives += "1 słowo" + std::to_string(i) + " rzecz" + std::to_string(i) + " obraz" + std::to_string(i) + " jaki? x\n";
  StartAt(Dec30(23, 40, 0));
  MakeForm({.pictures = false, .itemSounds = false});
  Configure({});
  bool trainingOverShown = false;
  int answered = 0;
  Train([&]() -> TestScript {
    for (;;) {
      co_await driver->Until([&] { return form->State() == tsAnswer || form->State() == tsTrainingOver; }, 120,
                             "the next answer or the end");
      if (form->State() == tsTrainingOver) break;
      co_await driver->Seconds(1);
      co_await Press('D');
      ++answered;
    }
    trainingOverShown = Screen().centre == "MINĄŁ CZAS TRENINGU";
  });
  EXPECT_TRUE(trainingOverShown);
  EXPECT_GT(answered, 50);
  // Closed 7 ticks after the message, which follows the first blank after 30 minutes.
  EXPECT_GT(closedAtMs, 30 * 60 * 1000);
  EXPECT_LT(closedAtMs, 31 * 60 * 1000);
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.UsrBreak, 0);
  EXPECT_EQ(r.Incorrect, 0);
  EXPECT_GE(r.Total, answered - 1);  // the task under way at the limit is not recorded
  EXPECT_NEAR(r.WorkTime * 86400, closedAtMs / 1000.0, 1e-3);
  // Both log lines, in the new day's log.
  EXPECT_EQ(LogLines("Zamknięcie: ").size(), 1u);
  EXPECT_THAT(LogLines("Zamknięcie: ")[0], ::testing::HasSubstr(";CzasPracy=00:30:"));
  EXPECT_EQ(LogLines("Ustawienia: ").size(), 1u);
}

}  // namespace
}  // namespace kalmira::testing
