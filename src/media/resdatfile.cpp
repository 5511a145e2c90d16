/*
 * Loads a resource file's directory into a sorted vector and serves entry bytes from it, into a
 * caller's buffer or as an in-memory istream. Open has to succeed before a lookup can find
 * anything: FindEntry turns a name into an index, and both ReadEntry overloads turn that index
 * into bytes through ReadInto. memistream chains those two calls, or reads a disk file instead,
 * and then goes through Cover, which points the stream at the bytes.
 */
#include "media/resdatfile.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace kalmira {

bool RESDATFILE::Open(const AnsiString& path_) {
  file.Close();
  header.clear();
  path = path_;
  // Taken before anything can fail, so even a failed Open leaves a new serial behind.
  serial = NextSerial();
  status = -1;
  problem.clear();
  if (!file.Open(path)) {
    problem = "cannot open " + NativePath(path);
    return false;
  }
  std::int64_t fileSize = file.Size();
  // A failed Size() of -1 becomes an empty block, and a large file is read only as far as the
  // directory block reaches.
  std::size_t blockSize = static_cast<std::size_t>(std::clamp<std::int64_t>(fileSize, 0, resdat::kDirectoryBlock));
  std::vector<unsigned char> block(blockSize);
  std::int64_t got = file.ReadAt(0, block.data(), block.size());
  std::vector<resdat::RawRecord> records;
  std::string error;
  if (got < 0) {
    error = "cannot read the directory";
  } else {
    // After a short read the parser must see only bytes that came from the file, not the zero
    // filling behind them.
    block.resize(static_cast<std::size_t>(got));
    resdat::ParseDirectory(block.data(), block.size(), records, error);
  }
  if (!error.empty()) {
    // A directory we cannot trust is refused as a whole: the module then reports the
    // data file as unusable instead of running with entries silently missing.
    problem = NativePath(path) + ": " + error;
    file.Close();
    return false;
  }
  header.reserve(records.size());
  for (resdat::RawRecord& r : records) {
    FILEENTRY e;
    e.name = r.name.LowerCase();
    e.size = r.size;
    e.offset = r.offset;
    e.kind = resdat::EffectiveKind(r.kindWord, e.name.view());
    header.push_back(std::move(e));
  }
  // FindEntry's binary search depends on this order. Entries with equal names have no defined
  // order among themselves.
  std::sort(header.begin(), header.end(), [](const FILEENTRY& a, const FILEENTRY& b) { return a.name < b.name; });
  status = 0;
  return true;
}

// fetch_add returns the old value, so the first serial is 1. Relaxed ordering is enough because
// only uniqueness matters.
std::uint64_t RESDATFILE::NextSerial() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

RESDATFILE::~RESDATFILE() {
  if (beforeRelease) beforeRelease();
}

// Halves the range from low up to but excluding high. With five entries and the key at index 3,
// middle goes 2 (too small, low = 3), 4 (too large, high = 4), then 3.
int RESDATFILE::FindEntry(const AnsiString& name) const {
  AnsiString key = name.LowerCase();
  std::size_t low = 0, high = header.size();
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    auto c = header[middle].name <=> key;
    if (c == 0) return static_cast<int>(middle);
    if (c > 0)
      high = middle;
    else
      low = middle + 1;
  }
  return -1;
}

namespace {
// Shared by both ReadEntry overloads. A read that fails gives 0 and an empty buffer; -1 is kept
// for a bad index or a closed file.
template <typename Byte>
std::int64_t ReadInto(const RESDATFILE& f, int index, std::vector<Byte>& buffer) {
  buffer.clear();
  if (!f.ValidIndex(index) || !f.file.IsOpen()) return -1;
  const FILEENTRY& e = f.Entry(index);
  if (e.size <= 0 || e.offset < 0) return 0;
  // Only the bytes present can be read; sizing by the file keeps a lying size field
  // from asking for gigabytes.
  std::int64_t available = f.file.Size() - e.offset;
  // An entry of size 300 at offset 900 in a 1000-byte file yields 100 bytes; one starting behind
  // the end has a negative remainder, raised to 0.
  std::int64_t want = std::min<std::int64_t>(e.size, std::max<std::int64_t>(available, 0));
  if (want <= 0) return 0;
  buffer.resize(static_cast<std::size_t>(want));
  std::int64_t got = f.file.ReadAt(e.offset, buffer.data(), buffer.size());
  buffer.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  return static_cast<std::int64_t>(buffer.size());
}
}  // namespace

std::int64_t RESDATFILE::ReadEntry(int index, std::vector<unsigned char>& buffer) const {
  return ReadInto(*this, index, buffer);
}

std::int64_t RESDATFILE::ReadEntry(int index, std::vector<char>& buffer) const { return ReadInto(*this, index, buffer); }

// ---- memistream --------------------------------------------------------------------

memistream::memistream() : stream(nullptr) { Cover(false); }

// The stream starts without a buffer because buf_ is declared after it and is not yet constructed;
// Cover attaches it once the bytes are in place.
memistream::memistream(const RESDATFILE& container, const AnsiString& name) : stream(nullptr) {
  bool loaded = false;
  int index = container.FindEntry(name);
  if (index >= 0) {
    std::int64_t got = container.ReadEntry(index, buffer);
    if (got >= 0) {
      size = static_cast<std::int32_t>(got);
      loaded = true;
    }
  }
  Cover(loaded);
}

bool memistream::ReadDiskFile(const AnsiString& path) {
  bool loaded = false;
  BinaryFile f;
  std::int64_t length = f.Open(path) ? f.Size() : -1;
  // A failed open arrives here as -1. The strict upper limit keeps the length plus its extra zero
  // byte within 32 bits.
  if (length >= 0 && length < std::numeric_limits<std::int32_t>::max()) {
    buffer.assign(static_cast<std::size_t>(length) + 1, '\0');
    std::int64_t got = f.ReadAt(0, buffer.data(), static_cast<std::size_t>(length));
    if (got >= 0) {
      size = static_cast<std::int32_t>(got);
      buffer.resize(static_cast<std::size_t>(got) + 1);
      buffer.back() = '\0';
      loaded = true;
    }
  }
  Cover(loaded);
  return loaded;
}

void memistream::Cover(bool loaded) {
  if (!loaded) {
    // One empty line, then the end, so that readers of lines need no special case.
    // The one byte covered is a line end: a zero byte would reach a std::getline
    // reader as a line holding a NUL character, not as an empty line.
    buffer.assign({'\n', '\0'});
    size = 1;
  }
  // The stream reads straight from the vector's storage, so any change that reallocates buffer
  // needs another Cover.
  buf_.Cover(buffer.data(), static_cast<std::size_t>(size));
  stream.rdbuf(&buf_);
  stream.clear();
}

memistream::Buf::pos_type memistream::Buf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
  // With 10 bytes covered, -3 from the end gives 7. A target of 10 is allowed and means the end;
  // 11 fails and leaves the position alone.
  off_type target = base + off;
  if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + target, egptr());
  return pos_type(target);
}

memistream::Buf::pos_type memistream::Buf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

}  // namespace kalmira
