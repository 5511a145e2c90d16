// The arguments as UTF-8: argv holds them in the system's ANSI code page, which turns a
// patient's "Łucja" into "Lucja"; the wide command line keeps every letter.
#include <string>
#include <vector>

#include "host/cli.h"

// Last: its macros must not reach our headers.
#include <windows.h>
#include <shellapi.h>

namespace kalmira::host {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> out;
  for (int i = 1; i < n; ++i) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), bytes, nullptr, nullptr);
    s.resize(s.find('\0'));
    out.push_back(std::move(s));
  }
  LocalFree(wide);
  return out;
}

}  // namespace kalmira::host
