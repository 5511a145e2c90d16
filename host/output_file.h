#pragma once
// A file written beside its final name and moved into place only once it is whole, so a
// failed or interrupted export never leaves a truncated report where the old one was.
#include <string>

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
  // Records a failure with the system's reason for `errnum`.
  void Fail(int errnum);
  void Fail(const std::string& reason);
  // Closes, then moves the temporary file to the final name; false and Error() otherwise.
  bool Commit();

 private:
  std::string path_, temp_, error_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace kalmira::host
