/*
 * Turns the leading bytes of a data file into raw records and settles the kind of an entry.
 * ParseDirectory walks front to back, because a record's start depends on the name lengths before
 * it, and checks each field against the block before reading it. A failure partway drops the
 * records already gathered. Offsets and sizes are handed on as stored, without comparing them with
 * the file's length.
 */
#include "media/resdat_format.h"

#include <algorithm>
#include <cstring>

namespace kalmira::resdat {

bool ParseDirectory(const unsigned char* block, std::size_t n, std::vector<RawRecord>& records, std::string& error) {
  records.clear();
  if (n > kDirectoryBlock) n = kDirectoryBlock;
  if (n < 4) {
    error = "file too short to hold the entry count";
    return false;
  }
  std::int32_t count = ReadI32(block);
  if (count <= 0) return true;
  // Never trust the count for the allocation: at most one record per 17 bytes fits.
  records.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), n / kRecordOverhead));
  std::size_t pos = 4;
  for (std::int32_t i = 0; i < count; ++i) {
    // Four reserved bytes plus at least one more, so the search for the zero byte has something to
    // scan. The check on the fields below keeps pos from passing n.
    if (pos + 5 > n) {
      error = "directory promises " + std::to_string(count) + " entries but only " + std::to_string(i) +
              " fit in the first 262144 bytes";
      records.clear();
      return false;
    }
    const unsigned char* nameStart = block + pos + 4;
    const void* zero = std::memchr(nameStart, 0, n - (pos + 4));
    if (!zero) {
      error = "entry " + std::to_string(i) + ": name has no terminating zero byte within the directory block";
      records.clear();
      return false;
    }
    std::size_t len = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - nameStart);
    std::size_t fields = pos + 4 + len + 1;
    // A one-letter name in the first record puts fields at 10, so n must be at least 22, which is
    // also where the next record starts.
    if (fields + 12 > n) {
      error = "entry " + std::to_string(i) + ": record runs past the directory block";
      records.clear();
      return false;
    }
    RawRecord r;
    r.name = AnsiString(reinterpret_cast<const char*>(nameStart), len);
    r.offset = ReadI32(block + fields);
    r.size = ReadI32(block + fields + 4);
    r.kindWord = static_cast<std::uint32_t>(ReadI32(block + fields + 8));
    r.position = pos;
    records.push_back(std::move(r));
    pos += len + kRecordOverhead;
  }
  return true;
}

std::uint8_t KindFromName(std::string_view lowerName) {
  std::size_t dot = lowerName.rfind('.');
  if (dot == std::string_view::npos) return kKindFromName;
  std::string_view ext = lowerName.substr(dot);
  if (ext == ".txt") return kKindText;
  if (ext == ".jpg" || ext == ".jpeg") return kKindJpeg;
  if (ext == ".wav") return kKindWav;
  if (ext == ".bmp") return kKindBmp;
  return kKindFromName;
}

std::uint8_t EffectiveKind(std::uint32_t kindWord, std::string_view lowerName) {
  // The upper three bytes are ignored: 0x102 is kind 2 whatever the extension, while 0x1FF goes by
  // the name.
  auto kind = static_cast<std::uint8_t>(kindWord & 0xFF);
  return kind == kKindFromName ? KindFromName(lowerName) : kind;
}

}  // namespace kalmira::resdat
