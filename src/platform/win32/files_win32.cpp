// Files and folders through the Win32 API. Module paths are Windows-1250 bytes; they go
// to the wide-character calls (through UTF-8), so a Polish name is the same file whatever
// code page the system runs with.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/files_shared.h"
#include "text/cp1250.h"

#undef DeleteFile

namespace kalmira {

// Here "/" turns into "\", the separator of this system. Replacing before the conversion works on
// single Windows-1250 bytes.
std::string NativePath(const AnsiString& path) {
  std::string bytes = path.bytes();
  std::replace(bytes.begin(), bytes.end(), '/', '\\');
  return cp1250::ToUtf8(bytes);
}

namespace {

// The first call only measures, the second fills. With an explicit length no terminator is
// written; the wstring supplies its own. Empty input returns early because the API treats a zero
// length as an error, and a failed conversion also gives an empty string.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  // The length -1 makes the count include the terminating zero, so 1 means an empty name and 0 a
  // failure. That zero is popped again below.
  if (n <= 1) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.pop_back();
  return s;
}

std::wstring WidePath(const AnsiString& path) { return Wide(NativePath(path)); }

DWORD Attributes(const AnsiString& path) { return GetFileAttributesW(WidePath(path).c_str()); }

TDateTime LocalDateTime(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME st{};
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return 0;
  // A date or time the encoders reject becomes 0, so one odd time stamp does not break off a whole
  // FindFiles listing.
  try {
    return EncodeDate(st.wYear, st.wMonth, st.wDay) + EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  } catch (const EConvertError&) {
    return 0;
  }
}

// WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB: 2.5 GiB needs
// at least three rounds. A write that reports success but moves nothing counts as failure,
// otherwise the loop would never end.
bool WriteAll(HANDLE h, const char* p, std::size_t n) {
  while (n > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30)), written = 0;
    if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    n -= written;
  }
  return true;
}

// Opens for writing; only an ordinary disk file is accepted (no device names such as CON).
HANDLE OpenForWrite(const AnsiString& path, DWORD access, DWORD disposition) {
  HANDLE h = CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  // The type can be asked only of an open handle, so a device is opened first and closed again
  // here. Callers need to test only for INVALID_HANDLE_VALUE.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

}  // namespace

bool FileExists(const AnsiString& path) {
  const DWORD a = Attributes(path);
  // A failed query returns INVALID_FILE_ATTRIBUTES, which has all bits set, the folder bit
  // included; it has to be ruled out before single bits mean anything.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const AnsiString& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const AnsiString& path) { return CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0; }

bool DeleteFile(const AnsiString& path) {
  const DWORD a = Attributes(path);
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return DeleteFileW(WidePath(path).c_str()) != 0;
}

bool AppendToFile(const AnsiString& path, std::string_view bytes) {
  // Append access without general write access makes the system put each write at the current end
  // of the file, so no seek is needed.
  HANDLE h = OpenForWrite(path, FILE_APPEND_DATA, OPEN_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(h, bytes.data(), bytes.size());
  // CloseHandle stands first so that it runs even after a failed write; a failing close also makes
  // the result false.
  ok = CloseHandle(h) && ok;
  return ok;
}

bool WriteWholeFile(const AnsiString& path, const void* data, std::size_t size) {
  // CREATE_ALWAYS empties an existing file at once, so a write that fails later leaves it
  // shortened, not with its old content.
  HANDLE h = OpenForWrite(path, GENERIC_WRITE, CREATE_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(h, static_cast<const char*>(data), size);
  ok = CloseHandle(h) && ok;
  return ok;
}

std::vector<FoundFile> FindFiles(const AnsiString& pattern) {
  std::vector<FoundFile> found;
  const auto [folder, mask] = files_detail::SplitPattern(pattern);
  WIN32_FIND_DATAW fd{};
  // Asks for every entry and leaves the choice to WildcardMatch. A root pattern has an empty
  // folder, which makes this "\*".
  HANDLE h = FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return found;
  do {
    // In this do-while loop, continue jumps to the FindNextFileW condition, so skipped entries
    // still move the search on.
    if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DEVICE)) continue;
    const std::string native = Utf8(fd.cFileName);
    if (native.empty() || native[0] == '.') continue;
    AnsiString name = ModulePath(native);
    // The name is compared in Windows-1250, the same form as the mask, so "?" stands for one
    // letter even where UTF-8 needs two bytes.
    if (!files_detail::WildcardMatch(mask, name.view())) continue;
    FoundFile f;
    f.name = name;
    f.path = folder + "\\" + name;
    f.lastWrite = LocalDateTime(fd.ftLastWriteTime);
    f.readOnly = (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    found.push_back(std::move(f));
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  // The search returns entries in an order that depends on the file system, hence the sort.
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return found;
}

// ---- BinaryFile: a C runtime descriptor over a Win32 handle -------------------------

bool BinaryFile::OpenNative(const std::string& nativePath) {
  // Closing first keeps a reused object from leaking its old descriptor and leaves it closed if
  // any step below fails.
  Close();
  // Sharing read, write and delete lets others append to, rename or delete the file while this
  // handle stays open.
  HANDLE h = CreateFileW(Wide(nativePath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(h);
    return false;
  }
  // On success the descriptor owns the handle, and only _close may release it; on failure the
  // handle is still ours to close.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return false;
  }
  fd_ = fd;
  return true;
}

void BinaryFile::Close() {
  if (fd_ >= 0) _close(fd_);  // closes the handle too
  // The -1 makes a second Close harmless, such as the destructor's after an explicit one.
  fd_ = -1;
}

std::int64_t BinaryFile::Size() const {
  if (fd_ < 0) return -1;
  LARGE_INTEGER size{};
  // The handle is only borrowed from the descriptor and must not be closed here.
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size)) return -1;
  return size.QuadPart;
}

std::int64_t BinaryFile::ReadAt(std::int64_t offset, void* target, std::size_t size) const {
  if (fd_ < 0 || offset < 0) return -1;
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  if (h == INVALID_HANDLE_VALUE) return -1;
  auto* p = static_cast<char*>(target);
  std::size_t done = 0;
  while (done < size) {
    // Positioned reads: the offset travels with each call, as pread does.
    OVERLAPPED ov{};
    // The 64-bit position is split into two halves: 5 GiB, 0x140000000, gives Offset 0x40000000
    // and OffsetHigh 1.
    const std::uint64_t at = static_cast<std::uint64_t>(offset) + done;
    ov.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    if (!ReadFile(h, p + done, want, &got, &ov)) {
      // With an OVERLAPPED offset, reading at the end of the file is reported as an error; it is a
      // normal end here and returns the bytes gathered so far, possibly 0.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      // An error after some data returns the shorter count, so callers that need all bytes must
      // compare it with the size they asked for.
      return done > 0 ? static_cast<std::int64_t>(done) : -1;
    }
    if (got == 0) break;
    done += got;
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace kalmira
