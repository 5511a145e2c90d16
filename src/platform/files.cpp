/*
 * Implements file access with POSIX calls for module-style paths, which NativePath first turns
 * into UTF-8 with forward slashes. System failures come back as false, -1 or an empty list.
 * FindFiles lists a folder's matching regular files, while BinaryFile holds one read-only
 * descriptor for positioned reads.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/files_shared.h"
#include "text/cp1250.h"

namespace kalmira {

std::string NativePath(const AnsiString& path) {
  std::string bytes = path.bytes();
  std::replace(bytes.begin(), bytes.end(), '\\', '/');
  return cp1250::ToUtf8(bytes);
}

namespace {

bool StatNative(const std::string& native, struct stat& st) { return ::stat(native.c_str(), &st) == 0; }

// write may accept fewer bytes than asked, so the loop moves on by what was taken; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

TDateTime LocalDateTime(const struct timespec& ts) {
  std::time_t secs = ts.tv_sec;
  struct tm tm {};
  if (!localtime_r(&secs, &tm)) return 0;
  try {
    // tm counts years from 1900 and months from 0. A leap second of 60 is lowered to 59, and
    // 250,000,000 ns become 250 ms.
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), static_cast<int>(ts.tv_nsec / 1000000));
  } catch (const EConvertError&) {
    return 0;
  }
}

}  // namespace

bool FileExists(const AnsiString& path) {
  struct stat st {};
  return StatNative(NativePath(path), st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const AnsiString& path) {
  struct stat st {};
  return StatNative(NativePath(path), st) && S_ISDIR(st.st_mode);
}

// Creates the last level only, and returns false when the folder already exists.
bool CreateDir(const AnsiString& path) { return ::mkdir(NativePath(path).c_str(), 0777) == 0; }

bool DeleteFile(const AnsiString& path) {
  std::string native = NativePath(path);
  struct stat st {};
  // lstat looks at a symbolic link itself, so a link to a folder can be deleted, as can one whose
  // target is gone.
  if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(native.c_str()) == 0;
}

bool AppendToFile(const AnsiString& path, std::string_view bytes) {
  // O_APPEND puts each write at the current end of the file. O_NONBLOCK makes opening a FIFO
  // without a reader fail instead of waiting for one.
  int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, bytes.data(), bytes.size());
  // close stands first so that it runs even after a failed write; its own error also makes the
  // result false.
  ok = (::close(fd) == 0) && ok;
  return ok;
}

bool WriteWholeFile(const AnsiString& path, const void* data, std::size_t size) {
  int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, static_cast<const char*>(data), size);
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::vector<FoundFile> FindFiles(const AnsiString& pattern) {
  std::vector<FoundFile> found;
  auto [folder, mask] = files_detail::SplitPattern(pattern);
  if (folder.empty()) folder = AnsiString("/");  // a pattern at the root
  std::string nativeFolder = NativePath(folder);
  DIR* dir = ::opendir(nativeFolder.c_str());
  if (!dir) return found;
  while (struct dirent* e = ::readdir(dir)) {
    std::string native = e->d_name;
    if (native.empty() || native[0] == '.') continue;  // hidden, and "." / ".."
    AnsiString name = ModulePath(native);
    if (!files_detail::WildcardMatch(mask, name.view())) continue;
    struct stat st {};
    // stat follows links, so a link to a regular file is listed under the link's name.
    if (!StatNative(nativeFolder + "/" + native, st) || !S_ISREG(st.st_mode)) continue;
    FoundFile f;
    f.name = name;
    f.path = folder + "\\" + name;
    f.lastWrite = LocalDateTime(st.st_mtim);
    // Reflects the owner's write bit alone, not whether this process may write the file.
    f.readOnly = (st.st_mode & S_IWUSR) == 0;
    found.push_back(std::move(f));
  }
  ::closedir(dir);
  // readdir returns names in no particular order.
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return found;
}

// ---- BinaryFile -------------------------------------------------------------------

bool BinaryFile::OpenNative(const std::string& nativePath) {
  Close();
  // O_NONBLOCK so that a FIFO in the data file's place cannot hang the open.
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // Checking the open descriptor rather than the path ensures that the file tested is the one read
  // later.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  int flags = ::fcntl(fd, F_GETFL);
  // The flag was needed only for the open; reads then run in ordinary blocking mode.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

void BinaryFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting to -1 makes a second Close do nothing and lets Size and ReadAt report a closed file.
  fd_ = -1;
}

std::int64_t BinaryFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// Repeats pread until size bytes are in or the file ends, so a short count is not an error. If 60
// of 100 bytes arrived before a failure, it returns 60; -1 means that nothing was read.
std::int64_t BinaryFile::ReadAt(std::int64_t offset, void* target, std::size_t size) const {
  if (fd_ < 0 || offset < 0) return -1;
  auto* p = static_cast<char*>(target);
  std::size_t done = 0;
  while (done < size) {
    ssize_t r = ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? static_cast<std::int64_t>(done) : -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace kalmira
