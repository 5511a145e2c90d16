/*
 * Keeps dates as a count of days from 1899-12-30 with the time of day as the fraction, and turns
 * them into parts and text. Encoding goes through DaysFromCivil; decoding goes through Split and
 * CivilFromDays, and FormatDateTime builds on the decoded parts. Two pieces of shared state steer
 * the results: the clock source behind Now, and the regional formats behind the short date, long
 * time and number texts.
 */
#include "text/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kalmira {
namespace {

ClockSource& Source() {
  static ClockSource source;
  return source;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 (day 1) in the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end, so January and February
  // belong to the year before. For 1970-01-01 this gives era 4, yoe 369, doy 306 and doe 135080; 4
  // * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;  // days since 1970-01-01
}

constexpr long long kEpoch1899 = -25569;  // 1899-12-30 counted from 1970-01-01

// Inverse of DaysFromCivil. mp counts months from March, so 10 and 11 are January and February and
// move the year on by one. Subtracting 146096 for negative z makes the division round down.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Whole days and milliseconds of the day, the way the platform splits a value.
void Split(TDateTime value, long long& days, long long& msOfDay) {
  if (!std::isfinite(value)) value = 0;
  // Rounds to whole milliseconds before splitting, so date and time agree near midnight. For
  // negative values the day is cut toward zero and the fraction counts forward: -1.25 is day -1 at
  // 06:00.
  long long total = std::llround(value * kMSecsPerDay);
  days = total / static_cast<long long>(kMSecsPerDay);
  long long rest = total % static_cast<long long>(kMSecsPerDay);
  msOfDay = rest < 0 ? -rest : rest;
}

void AppendPadded(std::string& out, int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  out += buf;
}

}  // namespace

void SetClockSource(ClockSource source) { Source() = std::move(source); }

TDateTime SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // localtime_r gives whole seconds only, so the milliseconds come from the clock value. Second 60
  // is held at 59 because EncodeTime would throw on it.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms));
}

// An empty source falls back to the system clock, so SetClockSource with an empty one restores it.
TDateTime Now() { return Source() ? Source()() : SystemNow(); }
TDateTime Date() { return std::floor(Now()); }
TDateTime Time() {
  // Read once, so that both terms belong to the same instant.
  TDateTime n = Now();
  return n - std::floor(n);
}

TDateTime EncodeDate(int year, int month, int day) {
  // The month test must stand before DaysInMonth, which uses the month as an array index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError("invalid date");
  return static_cast<double>(DaysFromCivil(year, month, day) - kEpoch1899);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    throw EConvertError("invalid time");
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMSecsPerDay;
}

DateParts DecodeDate(TDateTime value) {
  long long days, ms;
  Split(value, days, ms);
  DateParts p;
  CivilFromDays(days + kEpoch1899, p.year, p.month, p.day);
  return p;
}

TimeParts DecodeTime(TDateTime value) {
  long long days, ms;
  Split(value, days, ms);
  TimeParts t;
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.msec = static_cast<int>(ms % 1000);
  return t;
}

AnsiString FormatDateTime(std::string_view pattern, TDateTime value) {
  DateParts d = DecodeDate(value);
  TimeParts t = DecodeTime(value);
  std::string out;
  // Handles one run of equal characters at a time. Minutes are 'n' because 'm' is the month;
  // characters without a meaning are copied. For 25569, which is 1970-01-01, "d.mm.yy" gives
  // "1.01.70".
  for (std::size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'y': AppendPadded(out, run >= 3 ? d.year : d.year % 100, run >= 3 ? 4 : 2); break;
      case 'm': AppendPadded(out, d.month, run >= 2 ? 2 : 1); break;
      case 'd': AppendPadded(out, d.day, run >= 2 ? 2 : 1); break;
      case 'h': AppendPadded(out, t.hour, run >= 2 ? 2 : 1); break;
      case 'n': AppendPadded(out, t.minute, run >= 2 ? 2 : 1); break;
      case 's': AppendPadded(out, t.second, run >= 2 ? 2 : 1); break;
      case 'z': AppendPadded(out, t.msec, run >= 3 ? 3 : 1); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return AnsiString(std::move(out));
}

namespace {
struct RegionalStore {
  std::string shortDate, longTime;
  RegionalFormats formats;
};
RegionalStore& TheRegional() {
  static RegionalStore store;
  return store;
}
}  // namespace

const RegionalFormats& Regional() { return TheRegional().formats; }

void SetRegional(const RegionalFormats& formats) {
  RegionalStore& s = TheRegional();
  // The texts are copied and the stored pointers aimed at the copies, so the caller's buffers may
  // go away afterwards. A null format takes the default. Pointers obtained from Regional() should
  // not be kept across this call.
  s.shortDate = formats.shortDate ? formats.shortDate : RegionalFormats{}.shortDate;
  s.longTime = formats.longTime ? formats.longTime : RegionalFormats{}.longTime;
  s.formats = formats;
  s.formats.shortDate = s.shortDate.c_str();
  s.formats.longTime = s.longTime.c_str();
}

AnsiString FormatShortDate(TDateTime value) { return FormatDateTime(Regional().shortDate, value); }
AnsiString FormatLongTime(TDateTime value) { return FormatDateTime(Regional().longTime, value); }

AnsiString FormatGrouped2(double value) {
  if (!std::isfinite(value)) value = 0;
  // Room for the largest double written out in full (309 digits).
  char buf[320];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(value));
  std::string digits(buf);
  std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot), frac = digits.substr(dot + 1);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5. Formatting the absolute value keeps a minus out of this count.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += Regional().thousandSeparator;
    grouped += whole[i];
  }
  // Tested on the rounded digits, so -0.004 comes out as zero without a minus.
  bool negative = value < 0 && (whole != "0" || frac != "00");
  return AnsiString((negative ? "-" : "") + grouped + Regional().decimalSeparator + frac);
}

AnsiString FloatToStr(double value) {
  if (!std::isfinite(value)) return AnsiString(std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF");
  char buf[64];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string s(buf);
  for (char& c : s)
    if (c == '.') c = Regional().decimalSeparator;
  return AnsiString(std::move(s));
}

}  // namespace kalmira
