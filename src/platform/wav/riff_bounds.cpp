#include "platform/wav/riff_bounds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kalmira::wav {
namespace {

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void Put32(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

bool BoundImage(const void* data, std::size_t size, BoundedImage& out) {
  out = BoundedImage();
  const auto* b = static_cast<const unsigned char*>(data);
  if (!b || size < 12 || size > 0xFFFFFFFFu || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return false;
  // A RIFF size of 0 is what some writers of streamed sounds leave: the bytes then end it.
  const std::uint64_t riffEnd = std::uint64_t(U32(b + 4)) + 8;
  const std::uint64_t end = U32(b + 4) == 0 ? size : std::min<std::uint64_t>(riffEnd, size);
  std::uint64_t dataAt = 0, dataThere = 0, formatAt = 0, formatSize = 0;
  std::uint64_t keep = 12;  // the end of the last chunk that lies inside
  bool cut = riffEnd != end;
  for (std::uint64_t at = 12; at + 8 <= end;) {
    const std::uint64_t claimed = U32(b + at + 4), body = at + 8;
    const bool isData = dataAt == 0 && std::memcmp(b + at, "data", 4) == 0;
    if (claimed > end - body) {
      // Running past the end: a "data" chunk is cut to what is there; past "data",
      // the rest is dropped; before it, there is no sound to reach.
      if (isData) {
        dataAt = at;
        dataThere = end - body;
        keep = end;
        cut = true;
      } else if (dataAt != 0) {
        cut = true;
      } else {
        return false;
      }
      break;
    }
    if (isData) {
      dataAt = at;
      dataThere = claimed;
    } else if (dataAt == 0 && formatAt == 0 && std::memcmp(b + at, "fmt ", 4) == 0) {
      formatAt = body;
      formatSize = claimed;
    }
    at = body + claimed + (claimed & 1);  // chunks are padded to an even length
    keep = std::min(at, end);
  }
  if (dataAt == 0) return false;
  if (!cut) {
    out.data = b;
    out.size = size;
  } else {
    out.copy.assign(b, b + keep);
    Put32(out.copy.data() + 4, out.copy.size() - 8);
    Put32(out.copy.data() + dataAt + 4, dataThere);
    out.data = out.copy.data();
    out.size = out.copy.size();
  }
  out.samples = out.data + dataAt + 8;
  out.samplesSize = static_cast<std::size_t>(dataThere);
  if (formatAt != 0) {
    out.format = out.data + formatAt;
    out.formatSize = static_cast<std::size_t>(formatSize);
  }
  return true;
}

}  // namespace kalmira::wav
