#pragma once
// Date-time values: days since 30 December 1899, the fraction being the time of day.
// Everything that asks the time asks this clock; the backend installs its own source
// (a virtual clock in tests, the wall clock in a real window).
#include <functional>

#include "text/ansi_string.h"

namespace kalmira {

using TDateTime = double;

inline constexpr double kMSecsPerDay = 86400000.0;
inline constexpr TDateTime kOneSecond = 1.0 / 86400.0;

using ClockSource = std::function<TDateTime()>;

// Replaces the clock; an empty function puts the wall clock back.
void SetClockSource(ClockSource source);
// The wall clock in local time; the default source.
TDateTime SystemNow();

TDateTime Now();
TDateTime Date();  // today at midnight
TDateTime Time();  // time of day only

struct DateParts {
  int year = 1899, month = 12, day = 30;
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0, msec = 0;
};

// Invalid fields (month 13, 31 February, hour 24...) raise EConvertError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
// The value is first rounded to whole milliseconds, as the platform does.
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);

// Pattern letters: yyyy yy m mm d dd h hh n nn s ss z zzz; anything else is copied.
AnsiString FormatDateTime(std::string_view pattern, TDateTime value);

// Regional defaults on a platform that has none (the Polish ones).
struct RegionalFormats {
  const char* shortDate = "yyyy-mm-dd";
  const char* longTime = "hh:nn:ss";
  char decimalSeparator = ',';
  char thousandSeparator = ' ';
};
const RegionalFormats& Regional();
// A backend whose platform has regional settings installs them at start (the texts are
// copied). Patterns use FormatDateTime's letters.
void SetRegional(const RegionalFormats& formats);

AnsiString FormatShortDate(TDateTime value);
AnsiString FormatLongTime(TDateTime value);
// "#,##0.00": thousands grouped, two decimals, regional separators.
AnsiString FormatGrouped2(double value);
// Shortest decimal text (up to 15 significant digits), regional decimal separator.
AnsiString FloatToStr(double value);

}  // namespace kalmira
