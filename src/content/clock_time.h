#pragma once
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

// Time-of-day part in whole seconds; days ignored, milliseconds dropped.
int TimeToSeconds(TDateTime value);
// "h:mm:ss" with each part padded to two digits ("00:01:05", "100:00:00"). A negative
// count gets a leading "-".
AnsiString SecondsToClock(int seconds);
// seconds / 86400 of a day (also outside 0..86399, as a duration).
double SecondsToTime(int seconds);

}  // namespace kalmira
