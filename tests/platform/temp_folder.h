#pragma once
// A fresh folder under the system's temporary folder, removed with its contents when
// the test ends.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "text/datetime.h"

namespace kalmira::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kalmira-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string native() const { return path_.string(); }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

  // Writes a file (native path relative to the folder), creating subfolders.
  std::string Write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  static std::string Read(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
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
    struct timespec times[2] = {{secs, 0}, {secs, 0}};
    return utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kalmira::testing
