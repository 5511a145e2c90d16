/*
 * Converts between day fractions, whole seconds and clock text.
 */
#include "content/clock_time.h"

#include <string>

namespace kalmira {

int TimeToSeconds(TDateTime value) {
  TimeParts t = DecodeTime(value);
  return t.hour * 3600 + t.minute * 60 + t.second;
}

namespace {
void AppendPart(std::string& out, long long v) {
  if (v < 10) out += '0';
  out += std::to_string(v);
}
}  // namespace

AnsiString SecondsToClock(int seconds) {
  // Widened before the sign is turned, because the smallest int has no positive counterpart in
  // int.
  long long n = seconds;
  std::string out;
  if (n < 0) {
    out += '-';
    n = -n;
  }
  // Hours are not wrapped at 24: 90061 seconds give "25:01:01".
  AppendPart(out, n / 3600);
  out += ':';
  AppendPart(out, n % 3600 / 60);
  out += ':';
  AppendPart(out, n % 60);
  return AnsiString(std::move(out));
}

double SecondsToTime(int seconds) { return static_cast<double>(seconds) / 86400.0; }

}  // namespace kalmira
