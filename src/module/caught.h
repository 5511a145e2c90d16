#pragma once
// What the module's last-line guards caught goes to the daily log (and to stderr when
// the log folder is not there yet), so nothing is swallowed unseen.

namespace kalmira {

// Call only from inside a catch block; `where` names the guard. Never throws: when the
// log itself fails, one line goes to stderr instead.
void LogCaught(const char* where) noexcept;

}  // namespace kalmira
