/*
 * Turns BMP bytes into an opaque bitmap in two stages. CheckHeaders first works out from the
 * header fields how many bytes the picture needs and refuses it if they are not there; only then
 * does stb_image decode. The pixels are copied row by row into a local bitmap that is moved to the
 * caller's at the end, so a failure leaves the caller's empty.
 */
#include "media/bmp_decoder.h"

#include <cstdlib>
#include <cstring>
#include <new>

// The decoder's implementation is compiled once, with the painter's.
#include <stb/stb_image.h>

namespace kalmira {
namespace {

std::uint32_t U16(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t U32(const unsigned char* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

bool Refuse(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The decoder reads zeros past the end of its input and takes the declared size on
// trust, so the headers are checked against the bytes present first.
bool CheckHeaders(const unsigned char* d, std::size_t n, std::string* error) {
  // Comes first because it also rejects null data, which the reads below rely on.
  if (!IsBmpSignature(d, n)) return Refuse(error, "not a BMP bitmap");
  // 26 bytes are the 14-byte file header plus the smallest info header of 12, enough for every
  // read up to the depth at offset 24.
  if (n < 26) return Refuse(error, "truncated BMP header");
  const std::uint32_t dataOffset = U32(d + 10), headerSize = U32(d + 14);
  std::int64_t w, h;
  std::uint32_t bpp, compression = 0;
  if (headerSize == 12) {
    w = U16(d + 18);
    h = U16(d + 20);
    bpp = U16(d + 24);
  } else {
    if (headerSize < 40 || n < 14 + std::size_t(40)) return Refuse(error, "truncated BMP header");
    w = static_cast<std::int32_t>(U32(d + 18));
    h = static_cast<std::int32_t>(U32(d + 22));
    bpp = U16(d + 28);
    compression = U32(d + 30);
    // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart.
    if (h < 0) h = -h;  // top-down rows
  }
  if (w <= 0 || h <= 0) return Refuse(error, "empty BMP");
  if (w > kMaxBmpSide || h > kMaxBmpSide || w * h > kMaxBmpPixels) return Refuse(error, "BMP too large");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Refuse(error, "unsupported BMP depth");
  // Run-length data has no fixed row size, so the length check below could not judge it.
  if (compression != 0 && compression != 3) return Refuse(error, "unsupported BMP compression");
  // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, giving a stride of 12 and a last
  // row of 9. With two rows and an offset of 54, the file needs 75 bytes.
  const std::int64_t stride = (w * bpp + 31) / 32 * 4;
  const std::int64_t lastRow = (w * bpp + 7) / 8;  // some writers drop the final padding
  if (std::int64_t(dataOffset) + stride * (h - 1) + lastRow > std::int64_t(n))
    return Refuse(error, "truncated BMP pixel data");
  return true;
}

}  // namespace

bool IsBmpSignature(const unsigned char* data, std::size_t size) {
  return data && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool DecodeBmp(const unsigned char* data, std::size_t size, render::Bitmap& out, std::string* error) {
  out = render::Bitmap();
  if (!CheckHeaders(data, size, error)) return false;
  // stb_image takes the length as an int.
  if (size > 0x7FFFFFFFu) return Refuse(error, "BMP too large");
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return Refuse(error, stbi_failure_reason() ? stbi_failure_reason() : "broken BMP");
  bool ok = true;
  // A bitmap that cannot be allocated is caught here, so the decoder's buffer is still freed
  // below.
  try {
    render::Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = bmp.Row(y);
      std::memcpy(row, pixels + std::size_t(y) * w * 4, std::size_t(w) * 4);
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    out = std::move(bmp);
  } catch (const std::bad_alloc&) {
    ok = Refuse(error, "out of memory");
  }
  stbi_image_free(pixels);
  return ok;
}

}  // namespace kalmira
