#pragma once
// The JPEG pictures the media tests decode, as a table. The Linux build encodes each in the
// test with libjpeg; the Windows build has no such encoder, so the build machine's
// kalmira-test-pictures writes every picture of this table to a folder at build time and
// the Windows tests read them from there by name.
#include <cstdio>
#include <string>

namespace kalmira::testpics {

struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
};

enum class JpegKind { Rgb, Progressive, Grey, AdobeCmyk };

enum class Pattern {
  Quadrants,  // four flat quadrants: red, green / blue, white; survives JPEG well
  Gradient,   // red across, green down
  Ramps,      // channels changing at different rates, and a pattern: detail everywhere
};

// Four flat quadrants: red, green / blue, white. Survives JPEG well at 8x8 blocks.
inline Rgb Quadrants(int x, int y, int w, int h) {
  const bool right = x >= w / 2, bottom = y >= h / 2;
  if (!bottom) return right ? Rgb{0, 200, 0} : Rgb{220, 0, 0};
  return right ? Rgb{255, 255, 255} : Rgb{0, 0, 210};
}

inline Rgb PatternPixel(Pattern p, int x, int y, int w, int h) {
  switch (p) {
    case Pattern::Gradient:
      return Rgb{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 90};
    case Pattern::Ramps:
      return Rgb{static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), static_cast<unsigned char>(x ^ y)};
    case Pattern::Quadrants:
    default:
      return Quadrants(x, y, w, h);
  }
}

struct JpegSpec {
  Pattern pattern;
  int w, h;
  JpegKind kind;
};

inline constexpr JpegSpec kTestJpegs[] = {
    {Pattern::Quadrants, 4, 4, JpegKind::Rgb},
    {Pattern::Quadrants, 8, 6, JpegKind::Rgb},
    {Pattern::Quadrants, 8, 8, JpegKind::Rgb},
    {Pattern::Quadrants, 12, 10, JpegKind::Rgb},
    {Pattern::Quadrants, 32, 16, JpegKind::Rgb},
    {Pattern::Quadrants, 32, 16, JpegKind::Progressive},
    {Pattern::Quadrants, 32, 16, JpegKind::Grey},
    {Pattern::Quadrants, 32, 16, JpegKind::AdobeCmyk},
    {Pattern::Quadrants, 40, 24, JpegKind::Progressive},
    {Pattern::Quadrants, 64, 64, JpegKind::Rgb},
    {Pattern::Quadrants, 64, 64, JpegKind::Progressive},
    {Pattern::Quadrants, 400, 240, JpegKind::Rgb},
    {Pattern::Quadrants, 401, 241, JpegKind::Rgb},
    {Pattern::Quadrants, 800, 600, JpegKind::Rgb},
    {Pattern::Quadrants, 800, 800, JpegKind::Rgb},
    {Pattern::Quadrants, 1600, 1200, JpegKind::Rgb},
    {Pattern::Quadrants, 2200, 2200, JpegKind::Rgb},
    {Pattern::Gradient, 64, 64, JpegKind::Rgb},
    {Pattern::Ramps, 1600, 1200, JpegKind::Rgb},
    {Pattern::Ramps, 333, 517, JpegKind::Grey},
    {Pattern::Ramps, 97, 61, JpegKind::AdobeCmyk},
    {Pattern::Ramps, 400, 240, JpegKind::Progressive},
};

inline bool InTable(Pattern p, int w, int h, JpegKind kind) {
  for (const JpegSpec& s : kTestJpegs)
    if (s.pattern == p && s.w == w && s.h == h && s.kind == kind) return true;
  return false;
}

// "quadrants_40x24_progressive.jpg"
inline std::string JpegFileName(Pattern p, int w, int h, JpegKind kind) {
  static const char* const patterns[] = {"quadrants", "gradient", "ramps"};
  static const char* const kinds[] = {"baseline", "progressive", "grey", "adobe_cmyk"};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s_%dx%d_%s.jpg", patterns[static_cast<int>(p)], w, h, kinds[static_cast<int>(kind)]);
  return buf;
}

}  // namespace kalmira::testpics
