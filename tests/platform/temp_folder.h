#pragma once
// A fresh folder under the system's temporary folder, removed with its contents when
// the test ends.
#include <utime.h>

#include <ctime>
#include <random>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "text/datetime.h"

namespace kalmira::testing {

#ifdef _WIN32
bool SetWriteTimeWin32(const std::string& utf8Path, std::time_t secs);  // tests/support
#endif

class TempFolder {
 public:
  TempFolder() {
    // A random name, created exclusively (create_directory is false when it existed).
    static std::mt19937_64 rng{std::random_device{}()};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto p = base / ("kalmira-" + std::to_string(rng() % 100000000000ull));
      if (std::filesystem::create_directory(p)) {
        path_ = p;
        return;
      }
    }
    throw std::runtime_error("no temporary folder could be made");
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Native paths are UTF-8 strings (the platform layer's NativePath), on Windows too.
  static std::filesystem::path P(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
  static std::string S(const std::filesystem::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
  }

  const std::filesystem::path& path() const { return path_; }
  std::string native() const { return S(path_); }
  std::string operator/(std::string_view name) const { return S(path_ / P(name)); }

  // Writes a file (native path relative to the folder), creating subfolders.
  std::string Write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path p = path_ / P(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return S(p);
  }
  static std::string Read(const std::string& native) {
    std::ifstream in(P(native), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Sets a file's (or folder's) last-write time to a local date and time, whole seconds.
  static bool SetLocalWriteTime(const std::string& native, TDateTime when) {
    DateParts d = DecodeDate(when);
    TimeParts t = DecodeTime(when);
    struct tm tm {};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    std::time_t secs = mktime(&tm);
#ifdef _WIN32
    return SetWriteTimeWin32(native, secs);
#else
    struct utimbuf times {secs, secs};
    return utime(native.c_str(), &times) == 0;
#endif
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kalmira::testing
