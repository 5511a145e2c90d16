// The training's time rules on full date-time values: a training or a task across midnight
// measures as one within a day.
#include "exercise/training_clock.h"

#include <gtest/gtest.h>

namespace kalmira {
namespace {

// Date and time of day are added as fractions of days, so going from day 30 to day 31 needs no
// special handling: the difference of two values is the plain elapsed time.
TDateTime At(int day, int h, int m, int s, int ms = 0) { return EncodeDate(2026, 12, day) + EncodeTime(h, m, s, ms); }

// The limit is in minutes and is compared with the elapsed time less the pauses, and only more
// than the limit counts as over. In the pause case 35 minutes have passed and 6 of them were
// paused, so 29 are worked and the limit of 30 is not reached.
TEST(TrainingClock, TrainingTimeIsOverOnWorkedTimeAcrossMidnight) {
  struct Case {
    const char* what;
    TDateTime start, now, paused;
    int limit;
    bool over;
  } cases[] = {
      {"within a day, under the limit", At(30, 10, 0, 0), At(30, 10, 29, 59), 0, 30, false},
      {"exactly the limit is not over", At(30, 10, 0, 0), At(30, 10, 30, 0), 0, 30, false},
      {"one second past", At(30, 10, 0, 0), At(30, 10, 30, 1), 0, 30, true},
      {"pauses do not count", At(30, 10, 0, 0), At(30, 10, 35, 0), 6 * kOneSecond * 60, 30, false},
      {"23:40 start, 30 minutes, at 00:09", At(30, 23, 40, 0), At(31, 0, 9, 0), 0, 30, false},
      {"23:40 start, 30 minutes, at 00:10:01", At(30, 23, 40, 0), At(31, 0, 10, 1), 0, 30, true},
      {"no limit: 23 hours", At(30, 10, 0, 0), At(31, 8, 59, 0), 0, 1380, false},
      {"no limit passed after 23 hours", At(30, 10, 0, 0), At(31, 9, 0, 1), 0, 1380, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrainingTimeOver(c.now, c.start, c.paused, c.limit), c.over) << c.what;
}

TEST(TrainingClock, ReactionTimeAcrossMidnight) {
  // The buttons appeared at 23:59:58; the limit is 3 seconds.
  const TDateTime start = At(30, 23, 59, 58);
  // From 23:59:58 to 00:00:01 is exactly 3 seconds, which is still in time; one millisecond more
  // is too late.
  EXPECT_FALSE(ReactionTimeOver(At(31, 0, 0, 1), start, 0, 3));
  EXPECT_TRUE(ReactionTimeOver(At(31, 0, 0, 1, 1), start, 0, 3));
  // Excluded time (a pause) moves the limit on.
  EXPECT_FALSE(ReactionTimeOver(At(31, 0, 0, 3), start, 2 * kOneSecond, 3));
  // 3.7 seconds are cut to 3, not rounded to 4; with one second excluded, 2.7 give 2.
  EXPECT_EQ(WholeSeconds(ReactionSoFar(At(31, 0, 0, 1, 700), start, 0)), 3);
  EXPECT_EQ(WholeSeconds(ReactionSoFar(At(31, 0, 0, 1, 700), start, kOneSecond)), 2);
}

TEST(TrainingClock, WholeSecondsOfDurations) {
  EXPECT_EQ(WholeSeconds(2.5 * kOneSecond), 2);
  // One day and 61 seconds are 86400 + 61 seconds.
  EXPECT_EQ(WholeSeconds(1.0 + 61 * kOneSecond), 86461);  // days count: it is no time of day
  EXPECT_EQ(WholeSeconds(-3 * kOneSecond), 0);             // a clock that stepped back
}

TEST(TrainingClock, ClockFractionNeverDividesByZero) {
  // The arguments are the time used and the limit; a limit of 0 gives an empty clock.
  EXPECT_FLOAT_EQ(ClockFractionLeft(0, 3), 1.0f);
  EXPECT_FLOAT_EQ(ClockFractionLeft(2, 4), 0.5f);
  EXPECT_FLOAT_EQ(ClockFractionLeft(5, 0), 0.0f);
}

TEST(TrainingClock, TrainingTimeShownIsAtMostAnHour) {
  EXPECT_DOUBLE_EQ(TrainingTimeShown(30), 30 * 60 * kOneSecond);
  EXPECT_DOUBLE_EQ(TrainingTimeShown(59), 59 * 60 * kOneSecond);
  EXPECT_DOUBLE_EQ(TrainingTimeShown(60), 3600 * kOneSecond);
  // 1380 minutes still show as 3600 seconds.
  EXPECT_DOUBLE_EQ(TrainingTimeShown(1380), 3600 * kOneSecond);
  EXPECT_EQ(DurationText(-5 * kOneSecond), AnsiString("00:00:00"));
}

TEST(TrainingClock, TempoTicksTruncateAndNeverDivideByZero) {
  struct Case {
    // Division truncates toward zero, so 7 at tempo 3 gives 2. A tempo outside 1 to 3 leaves the
    // count undivided.
    int n, tempo, ticks;
  } cases[] = {{7, 1, 7}, {7, 2, 3}, {7, 3, 2}, {6, 3, 2}, {5, 2, 2}, {5, 3, 1}, {-6, 2, -3}, {-6, 3, -2},
               {3, 2, 1}, {1, 2, 0}, {7, 0, 7}, {7, -1, 7}, {7, 4, 7}};
  for (const Case& c : cases) EXPECT_EQ(TempoTicks(c.n, c.tempo), c.ticks) << c.n << " div " << c.tempo;
  // Zero means no tempo, so the second argument stands in; a valid first argument wins.
  EXPECT_EQ(TempoOr(0, 2), 2);
  EXPECT_EQ(TempoOr(3, 1), 3);
}

}  // namespace
}  // namespace kalmira
