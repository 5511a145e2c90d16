/*
 * Writes a file under a temporary name and moves it over the target once the data is synced and
 * closed, so a failed write leaves the earlier file in place. The first failure is kept in error_
 * and blocks further writes and the commit. Without a successful Commit the destructor removes the
 * temporary file. PNG images are encoded in memory and take the same route.
 */
#include "host/output_file.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <stb/stb_image_write.h>

namespace kalmira::host {

namespace {
#ifdef _WIN32
// The length -1 makes the count include the terminator: "abc" gives n = 4, and the final resize
// leaves 3 characters. A failed conversion gives an empty string.
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
  w.resize(w.size() - 1);
  return w;
}
int OpenNew(const std::string& path) {
  return ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
// _write takes an unsigned count and returns an int, so one call is capped at 2^30 bytes; the loop
// in Write sends the rest.
long long WriteSome(int fd, const char* p, std::size_t n) {
  return ::_write(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int SyncFile(int fd) { return ::_commit(fd); }
int CloseFile(int fd) { return ::_close(fd); }
void RemoveFile(const std::string& path) { ::_wunlink(Wide(path).c_str()); }
// rename() on Windows refuses an existing target; this replaces it in one step.
std::string MoveIntoPlace(const std::string& from, const std::string& to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return std::system_category().message(static_cast<int>(GetLastError()));
}
int ProcessId() { return ::_getpid(); }
#else
int OpenNew(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }
long long WriteSome(int fd, const char* p, std::size_t n) { return ::write(fd, p, n); }
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }
std::string MoveIntoPlace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? std::string() : std::strerror(errno);
}
int ProcessId() { return static_cast<int>(::getpid()); }
#endif
}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  // The temporary file sits beside the target, which keeps the move within one folder. With
  // process id 4711, "a.pdf" is written as "a.pdf.tmp4711".
  temp_ = path_ + ".tmp" + std::to_string(ProcessId());
  fd_ = OpenNew(temp_);
  if (fd_ < 0) Fail(errno);
}

OutputFile::~OutputFile() {
  // Closed before removal, since Windows refuses to delete a file that is still open this way.
  if (fd_ >= 0) CloseFile(fd_);
  if (!committed_ && !temp_.empty()) RemoveFile(temp_);
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || !error_.empty()) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const long long n = WriteSome(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as an I/O error; otherwise the loop could spin forever.
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
      return false;
    }
    // A short write is normal: if 6 of 10 bytes were taken, the next round sends the remaining 4.
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile out(path);
  // Empty input skips the write loop and still commits, giving an empty file.
  if (out.Write(bytes.data(), bytes.size()) && out.Commit()) return true;
  error = out.Error();
  return false;
}

void OutputFile::Fail(int errnum) { Fail(std::strerror(errnum)); }

void OutputFile::Fail(const std::string& reason) {
  // Later failures are often consequences of the first, so the first reason stays.
  if (error_.empty()) error_ = "nie można zapisać " + path_ + " (" + reason + ").";
}

bool OutputFile::Commit() {
  if (fd_ >= 0) {
    // EINVAL is tolerated because some targets do not support syncing.
    if (SyncFile(fd_) != 0 && errno != EINVAL) Fail(errno);
    // Closing can report a delayed write error, so its result counts. It happens even after a
    // failed sync, and fd_ = -1 keeps the destructor from closing twice.
    if (CloseFile(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  // A file that could not be opened also ends here, with the constructor's reason.
  if (!error_.empty()) return false;
  if (std::string why = MoveIntoPlace(temp_, path_); !why.empty()) {
    Fail(why);
    return false;
  }
  committed_ = true;
  return true;
}

bool SavePngFile(const render::Bitmap& bitmap, const std::string& path, std::string& error) {
  // Encoded in memory first: the encoder's own file writing checks neither writes nor close.
  std::string bytes;
  // The encoder may deliver its output in several pieces, so each is appended.
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  // Four channels of one byte make a row width * 4 bytes long: 100 pixels take 400. An empty
  // bitmap is refused before the encoder runs.
  if (bitmap.Empty() || !stbi_write_png_to_func(append, &bytes, bitmap.Width(), bitmap.Height(), 4,
                                                bitmap.Pixels().data(), bitmap.Width() * 4)) {
    error = "nie można zapisać " + path + " (nie udało się zakodować obrazu).";
    return false;
  }
  return OutputFile::WriteWhole(path, bytes, error);
}

}  // namespace kalmira::host
