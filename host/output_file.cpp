#include "host/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kalmira::host {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  temp_ = path_ + ".tmp" + std::to_string(::getpid());
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(errno);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void OutputFile::Fail(int errnum) { Fail(std::strerror(errnum)); }

void OutputFile::Fail(const std::string& reason) {
  if (error_.empty()) error_ = "nie można zapisać " + path_ + " (" + reason + ").";
}

bool OutputFile::Commit() {
  if (fd_ >= 0) {
    if (::fsync(fd_) != 0 && errno != EINVAL) Fail(errno);
    if (::close(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  if (!error_.empty()) return false;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    Fail(errno);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace kalmira::host
