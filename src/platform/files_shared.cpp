// The parts of the file layer that are the same on every platform; each platform's file
// (files.cpp, win32/files_win32.cpp) holds the system calls.
#include "platform/files_shared.h"

#include "platform/files.h"
#include "text/cp1250.h"

namespace kalmira {

AnsiString ModulePath(const std::string& native) { return AnsiString::FromUtf8(native); }

namespace files_detail {

// Walks both strings once and remembers only the latest "*": starM is its place in the mask, starN
// where the text it covers ends. On a mismatch that star takes one more byte and matching resumes
// behind it. Mask "*.log" on "a.b.log": the first "." fits, "b" against "l" fails, the star grows
// to "a.b" and ".log" then matches.
bool WildcardMatch(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  auto lower = [](char c) { return static_cast<char>(cp1250::ToLower(static_cast<unsigned char>(c))); };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && lower(mask[m]) == lower(name[n])))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Stars left over match an empty run; anything else left in the mask means the name was too
  // short.
  return m == mask.size();
}

PatternParts SplitPattern(const AnsiString& pattern) {
  const std::size_t cut = pattern.bytes().find_last_of("\\/");
  if (cut == std::string::npos) return {AnsiString("."), pattern.bytes()};
  // "X\Log\*.log" gives folder "X\Log" and mask "*.log"; the separator belongs to neither.
  return {pattern.substr(0, cut), pattern.bytes().substr(cut + 1)};
}

}  // namespace files_detail

bool ReadWholeFile(const AnsiString& path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  BinaryFile f;
  if (!f.Open(path)) return false;
  const std::int64_t size = f.Size();
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  const std::int64_t got = f.ReadAt(0, bytes.data(), bytes.size());
  if (got < 0) {
    bytes.clear();
    return false;
  }
  // The file may have shrunk since Size, so the buffer is trimmed to the bytes really read.
  bytes.resize(static_cast<std::size_t>(got));
  return true;
}

// ---- BinaryFile: ownership of the descriptor; opening and reading are the platform's ----

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far must be closed before it is overwritten, or it would leak.
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool BinaryFile::Open(const AnsiString& path) { return OpenNative(NativePath(path)); }

}  // namespace kalmira
