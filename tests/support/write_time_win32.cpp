// Last-write times of files and folders for the tests' temporary folders on Windows,
// where the C runtime opens no folder to set one. Kept out of the headers: windows.h
// would bring its macros into every test.
#ifdef _WIN32
#include <windows.h>

#include <ctime>
#include <string>

namespace kalmira::testing {

bool SetWriteTimeWin32(const std::string& utf8Path, std::time_t secs) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, wide.data(), n);
  HANDLE h = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // FILETIME: 100 ns steps since 1601-01-01 UTC.
  const unsigned long long ticks = (static_cast<unsigned long long>(secs) + 11644473600ull) * 10000000ull;
  FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  const bool ok = SetFileTime(h, nullptr, &ft, &ft) != 0;
  CloseHandle(h);
  return ok;
}

}  // namespace kalmira::testing
#endif
