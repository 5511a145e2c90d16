// The Windows build's JPEG decoder (stb_image behind the decoder interface), run here in
// the Linux build on pictures made with libjpeg's encoder, which the cross toolchain lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "media/jpeg_decoder.h"
#include "media/picture_fixtures.h"
#include "media/picture_shrink.h"

namespace kalmira {
namespace {

using testpics::JpegKind;

int Distance(std::uint32_t px, testpics::Rgb want) {
  const int r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
  return std::max({std::abs(r - want.r), std::abs(g - want.g), std::abs(b - want.b)});
}

render::Bitmap Decoded(const std::vector<unsigned char>& jpg, const JpegDecodeOptions& options = {}) {
  render::Bitmap out;
  std::string why;
  EXPECT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), options, out, &why)) << why;
  return out;
}

std::vector<unsigned char> Cut(std::vector<unsigned char> v, std::size_t n) {
  v.resize(std::min(n, v.size()));
  return v;
}

TEST(StbJpegDecoder, EveryColourLayoutDecodesOpaqueAndInPlace) {
  struct Case {
    const char* name;
    JpegKind kind;
  } cases[] = {{"baseline", JpegKind::Rgb},
               {"progressive", JpegKind::Progressive},
               {"grey", JpegKind::Grey},
               {"adobe_cmyk", JpegKind::AdobeCmyk}};
  const int w = 32, h = 16;
  for (const Case& c : cases) {
    auto jpg = testpics::QuadrantJpeg(w, h, c.kind);
    render::Bitmap bmp = Decoded(jpg);
    ASSERT_EQ(bmp.Width(), w) << c.name;
    ASSERT_EQ(bmp.Height(), h) << c.name;
    for (auto [x, y] : {std::pair{3, 3}, {28, 3}, {3, 12}, {28, 12}}) {
      testpics::Rgb want = testpics::Quadrants(x, y, w, h);
      if (c.kind == JpegKind::Grey) {
        auto l = static_cast<unsigned char>((want.r * 299 + want.g * 587 + want.b * 114) / 1000);
        want = {l, l, l};
      }
      EXPECT_EQ(bmp.At(x, y) >> 24, 0xFFu) << c.name;
      EXPECT_LE(Distance(bmp.At(x, y), want), 12) << c.name << " at " << x << "," << y;
    }
  }
}

TEST(StbJpegDecoder, HeaderAndScaledSizesMatchTheLinuxDecoders) {
  auto prog = testpics::QuadrantJpeg(40, 24, JpegKind::Progressive);
  JpegInfo info;
  ASSERT_TRUE(ReadJpegInfo(prog.data(), prog.size(), info));
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 24);
  EXPECT_EQ(info.components, 3);
  EXPECT_TRUE(info.progressive);

  // Sizes as libjpeg's DCT scaling gives them (sides rounded up), content in place.
  auto jpg = testpics::QuadrantJpeg(401, 241);
  struct Case {
    int aw, ah, w, h;
  } cases[] = {{100, 100, 101, 61}, {50, 50, 51, 31}, {200, 200, 201, 121}, {300, 300, 401, 241}, {0, 0, 401, 241}};
  for (const Case& c : cases) {
    render::Bitmap bmp = Decoded(jpg, {c.aw, c.ah});
    EXPECT_EQ(bmp.Width(), c.w) << "area " << c.aw;
    EXPECT_EQ(bmp.Height(), c.h) << "area " << c.aw;
  }
  render::Bitmap small = Decoded(jpg, {50, 50});
  EXPECT_LE(Distance(small.At(5, 5), {220, 0, 0}), 16);
  EXPECT_LE(Distance(small.At(45, 25), {255, 255, 255}), 16);
  // Shrunk to fit while decoding: what shrinking the scaled picture afterwards gives.
  render::Bitmap fused;
  JpegInfo header;
  ASSERT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), {150, 150, true}, fused, nullptr, &header));
  EXPECT_EQ(header.width, 401);
  const render::Bitmap twoSteps = ShrinkToFit(Decoded(jpg, {150, 150}), 150, 150);
  ASSERT_EQ(fused.Width(), 150);
  EXPECT_TRUE(fused.Pixels() == twoSteps.Pixels());
}

TEST(StbJpegDecoder, BrokenAndTruncatedPicturesAreErrors) {
  const auto good = testpics::EncodeJpeg(64, 64, [](int x, int y) {
    return testpics::Rgb{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 90};
  });
  auto huge = good;
  testpics::SetJpegDeclaredSize(huge, 60000, 60000);
  auto wideFlat = good;
  testpics::SetJpegDeclaredSize(wideFlat, 20000, 8);
  auto zero = good;
  testpics::SetJpegDeclaredSize(zero, 0, 64);
  const auto prog = testpics::QuadrantJpeg(64, 64, JpegKind::Progressive);
  const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"signature only", Cut(good, 2)},
      {"header cut", Cut(good, 120)},
      {"scan cut in half", Cut(good, good.size() / 2)},
      {"end marker missing", Cut(good, good.size() - 2)},
      {"png", png},
      {"huge declared size", huge},
      {"one side too long", wideFlat},
      {"zero width", zero},
      {"progressive cut after a third", Cut(prog, prog.size() / 3)},
      {"progressive cut after two thirds", Cut(prog, prog.size() * 2 / 3)},
      {"progressive end marker missing", Cut(prog, prog.size() - 2)},
  };
  for (const Case& c : cases)
    for (JpegDecodeOptions o : {JpegDecodeOptions{}, JpegDecodeOptions{32, 32, true}}) {
      render::Bitmap out(8, 8);
      std::string why;
      EXPECT_FALSE(DecodeJpeg(c.bytes.data(), c.bytes.size(), o, out, &why)) << c.name;
      EXPECT_FALSE(why.empty()) << c.name;
      EXPECT_TRUE(out.Empty()) << c.name;  // never half written
    }
  JpegInfo info;
  EXPECT_FALSE(ReadJpegInfo(huge.data(), huge.size(), info));
  EXPECT_EQ(info.width, 0);
  render::Bitmap out;
  EXPECT_FALSE(DecodeJpeg(nullptr, 100, {}, out));
  // Bytes after the end marker do not matter.
  auto trailing = good;
  trailing.insert(trailing.end(), {0, 1, 2, 3});
  EXPECT_EQ(Decoded(trailing).Width(), 64);
}

}  // namespace
}  // namespace kalmira
