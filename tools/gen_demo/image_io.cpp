/*
 * Turns bitmaps into the bytes of JPEG and 24-bit BMP files, and makes smaller bitmaps by
 * averaging or cutting. The code reads 32-bit pixels with red in the lowest byte, then green, then
 * blue. JPEG encoding has two forms, chosen at build time by whether jpeglib.h is found: libjpeg
 * fed row by row, or stb_image_write given the whole picture. The functions share no state and
 * leave their input unchanged.
 */
#include "image_io.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#if __has_include(<jpeglib.h>)
#include <jpeglib.h>
#else
#include <stb/stb_image_write.h>
#endif

namespace kalmira::demo {

#if __has_include(<jpeglib.h>)
std::string EncodeJpeg(const render::Bitmap& bmp, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  // libjpeg's default error_exit ends the process, and a replacement must not return to the
  // library. Throwing leads to the catch below, which releases the encoder and its buffer.
  jerr.error_exit = [](j_common_ptr c) {
    char msg[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, msg);
    throw std::runtime_error(std::string("JPEG encoding: ") + msg);
  };
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_create_compress(&cinfo);
  std::string out;
  try {
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(bmp.Width());
    cinfo.image_height = static_cast<JDIMENSION>(bmp.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set first, since the defaults depend on it. The quality comes after,
    // because the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(bmp.Width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
      const std::uint32_t* src = bmp.Row(static_cast<int>(cinfo.next_scanline));
      for (int x = 0; x < bmp.Width(); ++x) {
        row[x * 3] = src[x] & 0xFF;
        row[x * 3 + 1] = (src[x] >> 8) & 0xFF;
        row[x * 3 + 2] = (src[x] >> 16) & 0xFF;
      }
      JSAMPROW r = row.data();
      // Advances next_scanline, which is what ends the loop.
      jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // mem and memSize are final only after jpeg_finish_compress. The bytes are copied because
    // destroying the encoder does not free this buffer; std::free does.
    out.assign(reinterpret_cast<const char*>(mem), memSize);
  } catch (...) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    throw;
  }
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

#else
// The Windows cross build has no libjpeg; it makes no demo file, only test pictures.
std::string EncodeJpeg(const render::Bitmap& bmp, int quality) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(bmp.Width()) * bmp.Height() * 3);
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const std::uint32_t p = bmp.At(x, y);
      unsigned char* o = rgb.data() + (static_cast<std::size_t>(y) * bmp.Width() + x) * 3;
      o[0] = p & 0xFF, o[1] = (p >> 8) & 0xFF, o[2] = (p >> 16) & 0xFF;
    }
  std::string out;
  // stb delivers the file in pieces, so the callback appends each one to out, which it gets
  // through ctx.
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, bmp.Width(), bmp.Height(), 3, rgb.data(), quality);
  if (out.empty()) throw std::runtime_error("JPEG encoding failed");
  return out;
}
#endif

std::string EncodeBmp24(const render::Bitmap& bmp) {
  const int w = bmp.Width(), h = bmp.Height();
  // Rounds the row size up to a multiple of four: w = 5 gives 15 + 3 = 18, cut to 16, so one
  // padding byte per row; w = 192 gives 576 and no padding.
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(stride) * h;
  std::string s;
  auto put16 = [&](std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  s += "BM";
  // 54 is the 14-byte file header plus the 40-byte info header, so it is also the offset of the
  // pixels.
  put32(54 + dataSize);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(w));
  put32(static_cast<std::uint32_t>(h));  // positive: bottom-up
  put16(1);
  put16(24);
  put32(0);  // BI_RGB
  put32(dataSize);
  put32(3780);  // 96 dpi
  put32(3780);
  put32(0);
  put32(0);
  for (int y = h - 1; y >= 0; --y) {
    const std::uint32_t* row = bmp.Row(y);
    for (int x = 0; x < w; ++x) {
      s += static_cast<char>((row[x] >> 16) & 0xFF);  // B
      s += static_cast<char>((row[x] >> 8) & 0xFF);   // G
      s += static_cast<char>(row[x] & 0xFF);          // R
    }
    s.append(static_cast<std::size_t>(stride - w * 3), '\0');
  }
  return s;
}

// f must be at least 1. Pixels left over by the division are dropped: width 10 with f = 4 gives 2
// columns, and source columns 8 and 9 are not read.
render::Bitmap Downsample(const render::Bitmap& big, int f) {
  const int w = big.Width() / f, h = big.Height() / f;
  render::Bitmap out(w, h);
  const unsigned n = static_cast<unsigned>(f * f);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* dst = out.Row(y);
    for (int x = 0; x < w; ++x) {
      unsigned r = 0, g = 0, b = 0;
      for (int dy = 0; dy < f; ++dy) {
        const std::uint32_t* src = big.Row(y * f + dy) + x * f;
        for (int dx = 0; dx < f; ++dx) {
          r += src[dx] & 0xFF;
          g += (src[dx] >> 8) & 0xFF;
          b += (src[dx] >> 16) & 0xFF;
        }
      }
      // Adding n / 2 rounds to nearest: for f = 2, a sum of 10 gives (10 + 2) / 4 = 3.
      dst[x] = 0xFF000000u | ((r + n / 2) / n) | (((g + n / 2) / n) << 8) | (((b + n / 2) / n) << 16);
    }
  }
  return out;
}

render::Bitmap Crop(const render::Bitmap& bmp, const render::Rect& r0) {
  const render::Rect r = r0.Intersect(render::Rect{0, 0, bmp.Width(), bmp.Height()});
  // With no overlap the result is a default bitmap. Otherwise its (0, 0) is the corner of the
  // clipped region, so an r0 starting at column -5 begins at column 0.
  if (r.Empty()) return {};
  render::Bitmap out(r.Width(), r.Height());
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) out.Row(y)[x] = bmp.At(r.left + x, r.top + y);
  return out;
}

}  // namespace kalmira::demo
