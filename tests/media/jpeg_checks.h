#pragma once
// Checks both JPEG decoders must pass: the Linux build's (jpeg_decoder_test.cpp) and the
// Windows build's stb_image one (tests/win32/jpeg_decoder_stb_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "media/jpeg_decoder.h"
#include "media/picture_fixtures.h"

namespace kalmira::jpegchecks {

// Channel distance of a pixel (0xAABBGGRR) from an expected colour.
inline int Distance(std::uint32_t px, testpics::Rgb want) {
  const int r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
  return std::max({std::abs(r - want.r), std::abs(g - want.g), std::abs(b - want.b)});
}

// A picture that must decode.
inline render::Bitmap Decoded(const std::vector<unsigned char>& jpg, const JpegDecodeOptions& options = {}) {
  render::Bitmap out;
  std::string why;
  EXPECT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), options, out, &why)) << why;
  return out;
}

// A picture that must not: false, a reason, and nothing left in the bitmap.
inline void ExpectRefused(const std::vector<unsigned char>& bytes, const JpegDecodeOptions& options,
                          const char* name) {
  render::Bitmap out(8, 8);
  std::string why;
  EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), options, out, &why)) << name;
  EXPECT_FALSE(why.empty()) << name;
  EXPECT_TRUE(out.Empty()) << name;
}

inline std::vector<unsigned char> Cut(std::vector<unsigned char> v, std::size_t n) {
  v.resize(std::min(n, v.size()));
  return v;
}

// ---- every colour layout: the quadrant picture decodes opaque and in place -----------

struct KindCase {
  const char* name;
  testpics::JpegKind kind;
};

// By name: printing the struct's bytes would read its padding.
inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

inline const KindCase kColourLayouts[] = {{"baseline", testpics::JpegKind::Rgb},
                                          {"progressive", testpics::JpegKind::Progressive},
                                          {"grey", testpics::JpegKind::Grey},
                                          {"adobe_cmyk", testpics::JpegKind::AdobeCmyk}};

inline void ExpectQuadrantsDecoded(const KindCase& c) {
  const int w = 32, h = 16;
  auto jpg = testpics::QuadrantJpeg(w, h, c.kind);
  render::Bitmap bmp = Decoded(jpg);
  ASSERT_EQ(bmp.Width(), w) << c.name;
  ASSERT_EQ(bmp.Height(), h) << c.name;
  const bool grey = c.kind == testpics::JpegKind::Grey;
  for (auto [x, y] : {std::pair{3, 3}, {28, 3}, {3, 12}, {28, 12}}) {
    const std::uint32_t px = bmp.At(x, y);
    EXPECT_EQ(px >> 24, 0xFFu) << c.name << ": alpha at " << x << "," << y;
    testpics::Rgb want = testpics::Quadrants(x, y, w, h);
    if (grey) {
      auto l = static_cast<unsigned char>((want.r * 299 + want.g * 587 + want.b * 114) / 1000);
      want = {l, l, l};
    }
    EXPECT_LE(Distance(px, want), 12) << c.name << " at " << x << "," << y << " got " << std::hex << px;
  }
}

// ---- decoding for an area ------------------------------------------------------------

struct AreaCase {
  int aw, ah, w, h;  // the area, and the size the picture must come out in
};

// The quadrant picture `jpg` (about 400 x 240) decoded for each area, and the quadrants
// still where they were when scaled to an eighth.
inline void ExpectScaledForAreas(const std::vector<unsigned char>& jpg, std::initializer_list<AreaCase> cases) {
  for (const AreaCase& c : cases) {
    render::Bitmap bmp = Decoded(jpg, {c.aw, c.ah});
    EXPECT_EQ(bmp.Width(), c.w) << "area " << c.aw;
    EXPECT_EQ(bmp.Height(), c.h) << "area " << c.aw;
  }
  render::Bitmap small = Decoded(jpg, {50, 50});
  EXPECT_LE(Distance(small.At(5, 5), {220, 0, 0}), 16);
  EXPECT_LE(Distance(small.At(45, 25), {255, 255, 255}), 16);
}

// ---- pictures every decoder refuses ---------------------------------------------------

// A 64x64 gradient that decodes: what the broken cases are made from.
inline std::vector<unsigned char> GradientJpeg() {
  return testpics::PatternJpeg(testpics::Pattern::Gradient, 64, 64);
}

struct BrokenCase {
  const char* name;
  std::vector<unsigned char> bytes;
};

// Offset of the first segment with marker `m` (at its 0xFF), walking the segments from
// SOI up to the first scan; the size when there is none.
inline std::size_t FindSegment(const std::vector<unsigned char>& jpg, unsigned char m) {
  for (std::size_t i = 2; i + 4 <= jpg.size() && jpg[i] == 0xFF;) {
    if (jpg[i + 1] == m) return i;
    if (jpg[i + 1] == 0xDA) break;
    i += 2 + (std::size_t(jpg[i + 2]) << 8 | jpg[i + 3]);
  }
  return jpg.size();
}

// `segment` (marker, length and body) put in front of everything after SOI.
inline std::vector<unsigned char> WithSegmentFirst(std::vector<unsigned char> jpg,
                                                   const std::vector<unsigned char>& segment) {
  jpg.insert(jpg.begin() + 2, segment.begin(), segment.end());
  return jpg;
}

// Huffman and quantisation tables that do not hold together, from a baseline `good`.
inline std::vector<BrokenCase> BadTableJpegs(const std::vector<unsigned char>& good) {
  // An AC table 3 whose counts add to 300, all 300 values inside the segment.
  std::vector<unsigned char> over = {0xFF, 0xC4, 0x01, 0x3F, 0x13};
  for (int i = 0; i < 14; ++i) over.push_back(0);
  over.insert(over.end(), {45, 255});
  over.resize(over.size() + 300, 1);
  // A table whose 16 counts the segment does not hold.
  const std::vector<unsigned char> cut = {0xFF, 0xC4, 0x00, 0x05, 0x13, 0x01, 0x00};
  // The scan decodes its first component with tables 3, which no segment defined.
  auto noHuffman = good;
  const std::size_t sos = FindSegment(noHuffman, 0xDA);
  if (sos + 6 < noHuffman.size()) noHuffman[sos + 6] = 0x33;
  // The frame's first component uses quantisation table 3, never defined.
  auto noQuant = good;
  const std::size_t sof = FindSegment(noQuant, 0xC0);
  if (sof + 12 < noQuant.size()) noQuant[sof + 12] = 3;
  return {
      {"Huffman counts over 256", WithSegmentFirst(good, over)},
      {"Huffman table cut short", WithSegmentFirst(good, cut)},
      {"scan names undefined Huffman tables", noHuffman},
      {"frame names an undefined quantisation table", noQuant},
  };
}

// Bad tables, cut, foreign, and with declared sizes out of bounds, all from `good`.
inline std::vector<BrokenCase> BrokenJpegs(const std::vector<unsigned char>& good) {
  auto huge = good;
  testpics::SetJpegDeclaredSize(huge, 60000, 60000);
  auto wideFlat = good;
  testpics::SetJpegDeclaredSize(wideFlat, 20000, 8);  // one side over the bound
  auto zero = good;
  testpics::SetJpegDeclaredSize(zero, 0, 64);
  const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  std::vector<BrokenCase> cases = BadTableJpegs(good);
  cases.insert(cases.end(), {
      {"empty", {}},
      {"signature only", Cut(good, 2)},
      {"header cut", Cut(good, 120)},
      {"scan cut in half", Cut(good, good.size() / 2)},
      {"end marker missing", Cut(good, good.size() - 2)},
      {"png", png},
      {"huge declared size", huge},
      {"one side too long", wideFlat},
      {"zero width", zero},
  });
  return cases;
}


// No header from a declared size out of bounds (and nothing filled in), no picture from
// no bytes.
inline void ExpectHugeHeaderAndNullBytesRefused(const std::vector<unsigned char>& good) {
  auto huge = good;
  testpics::SetJpegDeclaredSize(huge, 60000, 60000);
  JpegInfo info;
  EXPECT_FALSE(ReadJpegInfo(huge.data(), huge.size(), info));
  EXPECT_EQ(info.width, 0);
  render::Bitmap out;
  EXPECT_FALSE(DecodeJpeg(nullptr, 100, {}, out));
}

}  // namespace kalmira::jpegchecks
