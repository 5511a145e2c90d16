#pragma once
// An anonymous in-memory file holding the fuzz input, reachable by path like the real
// data file, so the reader under test opens it the usual way.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

class MemFile {
 public:
  explicit MemFile(std::string_view bytes) {
    fd_ = memfd_create("kalmira_fuzz", MFD_CLOEXEC);
    if (fd_ < 0) return;
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t w = write(fd_, bytes.data() + done, bytes.size() - done);
      if (w <= 0) break;
      done += static_cast<std::size_t>(w);
    }
  }
  ~MemFile() {
    if (fd_ >= 0) close(fd_);
  }
  MemFile(const MemFile&) = delete;
  MemFile& operator=(const MemFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_ = -1;
};
