#pragma once
// Pictures and sounds made in code for the media tests: JPEGs through the codec's own
// encoder (in the Windows build: read from the files the build made of picture_table.h),
// BMPs and WAVs written byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/picture_table.h"

#if __has_include(<jpeglib.h>)
#define KALMIRA_TEST_JPEG_ENCODER 1
#include <jpeglib.h>  // needs size_t and FILE first
#else
#include <fstream>
#include <iterator>
#endif

namespace kalmira::testpics {

using PixelFn = std::function<Rgb(int x, int y)>;

#ifdef KALMIRA_TEST_JPEG_ENCODER  // the Windows cross build has no JPEG encoder
inline std::vector<unsigned char> EncodeJpeg(int w, int h, const PixelFn& px, JpegKind kind = JpegKind::Rgb,
                                             int quality = 95) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&c, &mem, &memSize);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  const bool grey = kind == JpegKind::Grey, cmyk = kind == JpegKind::AdobeCmyk;
  c.input_components = grey ? 1 : cmyk ? 4 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  if (cmyk) jpeg_set_colorspace(&c, JCS_YCCK);  // writes the Adobe marker
  jpeg_set_quality(&c, quality, TRUE);
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * c.input_components);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < w; ++x) {
      Rgb p = px(x, y);
      unsigned char* o = row.data() + static_cast<std::size_t>(x) * c.input_components;
      if (grey) {
        o[0] = static_cast<unsigned char>((p.r * 299 + p.g * 587 + p.b * 114) / 1000);
      } else if (cmyk) {
        // Adobe stores ink inverted: with no black ink this is the RGB value itself.
        o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = 255;
      } else {
        o[0] = p.r, o[1] = p.g, o[2] = p.b;
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<unsigned char> out(mem, mem + memSize);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// A picture of the table. Asked for one that is not there, it fails here too, so that the
// Windows build, which can only read what the table made, is not the first to notice.
inline std::vector<unsigned char> PatternJpeg(Pattern p, int w, int h, JpegKind kind = JpegKind::Rgb) {
  if (!InTable(p, w, h, kind))
    throw std::logic_error(JpegFileName(p, w, h, kind) + " is not in kTestJpegs (tests/media/picture_table.h)");
  return EncodeJpeg(w, h, [p, w, h](int x, int y) { return PatternPixel(p, x, y, w, h); }, kind);
}
#else
// Without libjpeg (the Windows cross build): baseline colour pictures from stb's encoder,
// enough for tests that need a picture, not a particular JPEG layout.
}  // namespace kalmira::testpics
#include <stb/stb_image_write.h>
namespace kalmira::testpics {

inline std::vector<unsigned char> EncodeJpeg(int w, int h, const PixelFn& px, int quality = 95) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3), out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = px(x, y);
      unsigned char* o = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
      o[0] = p.r, o[1] = p.g, o[2] = p.b;
    }
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(ctx);
        v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &out, w, h, 3, rgb.data(), quality);
  return out;
}

// The picture kalmira-test-pictures made of the table's entry at build time.
inline std::vector<unsigned char> PatternJpeg(Pattern p, int w, int h, JpegKind kind = JpegKind::Rgb) {
  const std::string path = std::string(KALMIRA_TEST_PICTURES_DIR) + "/" + JpegFileName(p, w, h, kind);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + " was not made at build time: is it in kTestJpegs (tests/media/picture_table.h)?");
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
#endif  // KALMIRA_TEST_JPEG_ENCODER

inline std::vector<unsigned char> QuadrantJpeg(int w, int h, JpegKind kind = JpegKind::Rgb) {
  return PatternJpeg(Pattern::Quadrants, w, h, kind);
}

// Patches the frame size in the SOF marker (for "huge declared size" cases).
inline void SetJpegDeclaredSize(std::vector<unsigned char>& jpg, int w, int h) {
  for (std::size_t i = 2; i + 9 < jpg.size(); ++i) {
    if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
      jpg[i + 5] = static_cast<unsigned char>(h >> 8), jpg[i + 6] = static_cast<unsigned char>(h);
      jpg[i + 7] = static_cast<unsigned char>(w >> 8), jpg[i + 8] = static_cast<unsigned char>(w);
      return;
    }
  }
}

inline void Put16(std::vector<unsigned char>& v, std::size_t at, unsigned x) {
  v[at] = static_cast<unsigned char>(x), v[at + 1] = static_cast<unsigned char>(x >> 8);
}
inline void Put32(std::vector<unsigned char>& v, std::size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

// An uncompressed BMP with a 40-byte info header. bpp 24 or 32 store the pixels;
// bpp 8 stores a palette of the distinct colours (at most 256).
inline std::vector<unsigned char> MakeBmp(int w, int h, int bpp, const PixelFn& px, bool topDown = false) {
  std::vector<Rgb> palette;
  auto paletteIndex = [&](Rgb p) {
    for (std::size_t i = 0; i < palette.size(); ++i)
      if (palette[i].r == p.r && palette[i].g == p.g && palette[i].b == p.b) return static_cast<int>(i);
    palette.push_back(p);
    return static_cast<int>(palette.size() - 1);
  };
  const std::size_t stride = static_cast<std::size_t>((w * bpp + 31) / 32 * 4);
  std::vector<unsigned char> pixels(stride * h);
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    unsigned char* o = pixels.data() + stride * row;
    for (int x = 0; x < w; ++x) {
      Rgb p = px(x, y);
      if (bpp == 8) {
        o[x] = static_cast<unsigned char>(paletteIndex(p));
      } else {
        unsigned char* q = o + static_cast<std::size_t>(x) * (bpp / 8);
        q[0] = p.b, q[1] = p.g, q[2] = p.r;
        if (bpp == 32) q[3] = 0;  // unused alpha, as most writers leave it
      }
    }
  }
  const std::size_t paletteBytes = bpp == 8 ? 256 * 4 : 0;
  const std::size_t offset = 14 + 40 + paletteBytes;
  std::vector<unsigned char> f(offset + pixels.size());
  f[0] = 'B', f[1] = 'M';
  Put32(f, 2, static_cast<std::uint32_t>(f.size()));
  Put32(f, 10, static_cast<std::uint32_t>(offset));
  Put32(f, 14, 40);
  Put32(f, 18, static_cast<std::uint32_t>(w));
  Put32(f, 22, static_cast<std::uint32_t>(topDown ? -h : h));
  Put16(f, 26, 1);
  Put16(f, 28, static_cast<unsigned>(bpp));
  Put32(f, 34, static_cast<std::uint32_t>(pixels.size()));
  if (bpp == 8) {
    Put32(f, 46, 256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
      f[54 + 4 * i] = palette[i].b, f[55 + 4 * i] = palette[i].g, f[56 + 4 * i] = palette[i].r;
    }
  }
  std::copy(pixels.begin(), pixels.end(), f.begin() + static_cast<std::ptrdiff_t>(offset));
  return f;
}

inline std::vector<unsigned char> SolidBmp(int w, int h, Rgb c) {
  return MakeBmp(w, h, 24, [c](int, int) { return c; });
}

// A PCM WAV of `ms` milliseconds (16-bit mono, 8 kHz) holding a square wave.
inline std::vector<unsigned char> MakeWav(int ms, int rate = 8000) {
  const std::uint32_t samples = static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * ms / 1000);
  const std::uint32_t data = samples * 2;
  std::vector<unsigned char> f(44 + data);
  auto tag = [&](std::size_t at, const char* t) { for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(t[i]); };
  tag(0, "RIFF");
  Put32(f, 4, 36 + data);
  tag(8, "WAVE");
  tag(12, "fmt ");
  Put32(f, 16, 16);
  Put16(f, 20, 1);
  Put16(f, 22, 1);
  Put32(f, 24, static_cast<std::uint32_t>(rate));
  Put32(f, 28, static_cast<std::uint32_t>(rate * 2));
  Put16(f, 32, 2);
  Put16(f, 34, 16);
  tag(36, "data");
  Put32(f, 40, data);
  for (std::uint32_t i = 0; i < samples; ++i) Put16(f, 44 + 2 * i, (i / 20) % 2 ? 0x2000 : 0xE000);
  return f;
}

inline std::string AsString(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

}  // namespace kalmira::testpics
