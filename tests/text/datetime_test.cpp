/*
 * Checks dates held as a double, whole days counted from 1899-12-30 and the time of day as the
 * fraction. Encoding, decoding, formatting and the clock all share that form, so a date and a time
 * combine by plain addition.
 */
#include "text/datetime.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace kalmira;

TEST(DateTime, EpochAndKnownDates) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2006, 8, 24), 38953.0);
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // -700 covers days before the epoch.
  for (double d : {0.0, 2.0, 38953.0, 46387.0, -700.0}) {
    DateParts p = DecodeDate(d);
    EXPECT_EQ(EncodeDate(p.year, p.month, p.day), d);
  }
}

TEST(DateTime, DecodeTimeRoundsToMillisecondsAndIgnoresDays) {
  TimeParts t = DecodeTime(1.5);
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 0);
  t = DecodeTime(EncodeTime(10, 0, 0, 999));
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.msec, 999);
  // One second built by division survives decoding exactly.
  t = DecodeTime(37.0 * kOneSecond);
  EXPECT_EQ(t.second, 37);
  EXPECT_EQ(t.msec, 0);
}

TEST(DateTime, RegionalFormats) {
  TDateTime v = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 3, 0);
  EXPECT_EQ(FormatShortDate(v), "2026-03-07");
  EXPECT_EQ(FormatLongTime(v), "09:05:03");
  EXPECT_EQ(FormatGrouped2(1234567.891), "1 234 567,89");
  EXPECT_EQ(FormatGrouped2(0.5), "0,50");
  EXPECT_EQ(FormatGrouped2(-12.0), "-12,00");
  // 2^210, an exact 64-digit whole number: every digit, not a cut-off text.
  EXPECT_EQ(FormatGrouped2(std::ldexp(1.0, 210)),
            "1 645 504 557 321 206 042 154 969 182 557 350 504 982 735 865 633 579 863 348 609 024,00");
  // Sign, 309 digits, 102 group spaces (308 / 3 rounded down), then the comma and two decimals:
  // 415 characters.
  EXPECT_EQ(FormatGrouped2(-1.7976931348623157e308).size(), 1 + 309 + 102 + 3u);
  EXPECT_EQ(FloatToStr(99.0), "99");
  EXPECT_EQ(FloatToStr(0.0), "0");
  EXPECT_EQ(FloatToStr(2.5), "2,5");
}

TEST(DateTime, ClockSourceIsInjectable) {
  SetClockSource([] { return 1000.75; });
  EXPECT_EQ(Now(), 1000.75);
  EXPECT_EQ(Date(), 1000.0);
  EXPECT_EQ(Time(), 0.75);
  // The clock source outlives the test; without this reset, later tests in the program would still
  // read day 1000.
  SetClockSource(nullptr);
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}
