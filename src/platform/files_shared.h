#pragma once
// What the platform files (files.cpp, win32/files_win32.cpp) share; not for module code.
#include <string>
#include <string_view>

#include "text/ansi_string.h"

namespace kalmira::files_detail {

// "*" any run, "?" one byte; letters compared after the Windows-1250 lower-case map.
// Our own matching, not the system's: the Windows one also matches the 8.3 short names.
bool WildcardMatch(std::string_view mask, std::string_view name);

// A FindFiles pattern cut at its last "\" or "/": the folder ("." when there is none,
// "" for a pattern at the root) and the mask after it.
struct PatternParts {
  AnsiString folder;
  std::string mask;
};
PatternParts SplitPattern(const AnsiString& pattern);

}  // namespace kalmira::files_detail
