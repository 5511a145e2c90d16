#pragma once
// The system's regional formats (short date, long time, decimal and thousands separators)
// in the letters FormatDateTime takes.
#include <string>

#include "text/datetime.h"

namespace kalmira::win32 {

// A Windows date or time picture ("dd.MM.yyyy", "HH:mm:ss", "h:mm:ss tt") in our pattern
// letters ("dd.mm.yyyy", "hh:nn:ss"). Quoted text is kept, less the letters our patterns would read as fields; day and month names,
// eras and the AM/PM marker have no letter of ours and are left out.
std::string DatePattern(const std::string& picture);
std::string TimePattern(const std::string& picture);

// Reads the user's locale and installs it with SetRegional; false (the defaults stay) when
// the system answers nothing usable.
bool InstallSystemRegional();

}  // namespace kalmira::win32
