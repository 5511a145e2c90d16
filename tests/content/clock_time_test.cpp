/*
 * Checks the conversions between a time of day, whole seconds and clock text. The date and the
 * milliseconds are dropped, not rounded: 23:59:59.999 gives 86399.
 */
#include "content/clock_time.h"

#include <gtest/gtest.h>

using namespace kalmira;

TEST(TimeToSeconds, TakesTheTimeOfDayAndDropsMilliseconds) {
  struct Case {
    TDateTime value;
    int seconds;
  } cases[] = {
      {0.0, 0},
      {1.5, 43200},
      {EncodeTime(10, 0, 0, 999), 36000},
      {EncodeTime(23, 59, 59, 999), 86399},
      {EncodeDate(2026, 3, 1) + EncodeTime(1, 2, 5, 0), 3725},
      {37 * kOneSecond, 37},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeToSeconds(c.value), c.seconds) << c.value;
}

TEST(SecondsToClock, PadsEachPartToTwoDigits) {
  // Hours are not wrapped at 24, and a minus sign stands before the whole text. INT32_MIN has no
  // positive int counterpart, so its row catches a plain negation: 2147483648 s is 596523 h 14 min
  // 8 s.
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},      {59, "00:00:59"},      {60, "00:01:00"},     {65, "00:01:05"},
      {3599, "00:59:59"},   {3725, "01:02:05"},    {36000, "10:00:00"},  {82800, "23:00:00"},
      {360000, "100:00:00"}, {-65, "-00:01:05"},   {INT32_MIN, "-596523:14:08"},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondsToClock(c.seconds), AnsiString(c.text)) << c.seconds;
}

TEST(SecondsToTime, MatchesTheClockTextAsATimeOfDay) {
  for (int s : {0, 1, 59, 65, 3725, 43200, 86399}) {
    EXPECT_EQ(SecondsToTime(s), EncodeTime(s / 3600, s / 60 % 60, s % 60, 0)) << s;
    EXPECT_EQ(TimeToSeconds(SecondsToTime(s)), s);
  }
  EXPECT_EQ(SecondsToTime(1), kOneSecond);
  EXPECT_DOUBLE_EQ(SecondsToTime(86400), 1.0);
  EXPECT_DOUBLE_EQ(SecondsToTime(-43200), -0.5);
}
