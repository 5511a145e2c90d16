#pragma once
// A file written beside its final name and moved into place only once it is whole, so a
// failed or interrupted export never leaves a truncated report where the old one was.
#include <cstddef>
#include <string>
#include <string_view>

#include "forms/render/painter.h"

namespace kalmira::host {

class OutputFile {
 public:
  // Creates the temporary file (path + ".tmp<pid>") with the usual permissions.
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& TempPath() const { return temp_; }
  // Why the file cannot be written ("" while nothing went wrong).
  const std::string& Error() const { return error_; }
  // Writes all of `data`, however many calls it takes; false (and Error()) when the system
  // takes less, a full disk for instance.
  bool Write(const void* data, std::size_t size);
  // Records a failure with the system's reason for `errnum`.
  void Fail(int errnum);
  void Fail(const std::string& reason);
  // Closes, then moves the temporary file to the final name; false and Error() otherwise.
  bool Commit();
  // The whole file at once; `error` says why not.
  static bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error);

 private:
  std::string path_, temp_, error_;
  int fd_ = -1;
  bool committed_ = false;
};

// A bitmap as an RGBA PNG file, written the same way; `error` says why not.
bool SavePngFile(const render::Bitmap& bitmap, const std::string& path, std::string& error);

}  // namespace kalmira::host
