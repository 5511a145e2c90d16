#pragma once
// The on-disk layout of a resource data file, shared by the reader, the writer, the
// tool and the fuzz target. All integers are 32-bit signed little-endian.
//
//   0      count N (N <= 0: empty directory)
//   4      N records: reserved(4) name(L) 0 offset(4) size(4) kindword(4)  = L + 17 bytes
//
// The count and every record lie within the first kDirectoryBlock bytes; entry data
// may lie anywhere behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/ansi_string.h"

namespace kalmira::resdat {

inline constexpr std::size_t kDirectoryBlock = 0x40000;  // 262,144
inline constexpr std::size_t kRecordOverhead = 17;        // reserved, zero byte, three words

enum Kind : std::uint8_t {
  kKindText = 1,
  kKindJpeg = 2,
  kKindWav = 3,
  kKindBmp = 4,
  kKindFromName = 255,
};

// One record as stored (name not lower-cased, kind byte not derived).
struct RawRecord {
  AnsiString name;
  std::int32_t offset = 0;
  std::int32_t size = 0;
  std::uint32_t kindWord = 0;
  std::size_t position = 0;  // where the record starts in the file
};

// Parses the directory from the first bytes of a file (at most kDirectoryBlock of
// them). False with a reason in `error` when the count promises more records than the
// block holds, a name has no zero byte inside the block, or a record runs past it;
// nothing is read outside [block, block + n).
bool ParseDirectory(const unsigned char* block, std::size_t n, std::vector<RawRecord>& records,
                    std::string& error);

// The kind code of an already lower-cased name: the extension of its last path
// component (from the last dot on) decides; 255 when it names no known kind.
std::uint8_t KindFromName(std::string_view lowerName);
// The kind an entry gets in memory: a stored 255 is derived from the name.
std::uint8_t EffectiveKind(std::uint32_t kindWord, std::string_view lowerName);

inline std::int32_t ReadI32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
inline void AppendI32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace kalmira::resdat
