#include "media/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "media/picture_fixtures.h"
#include "media/picture_shrink.h"

namespace kalmira {
namespace {

using testpics::JpegKind;

// Channel distance of a pixel (0xAABBGGRR) from an expected colour.
int Distance(std::uint32_t px, testpics::Rgb want) {
  const int r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
  return std::max({std::abs(r - want.r), std::abs(g - want.g), std::abs(b - want.b)});
}

// A picture that must decode.
render::Bitmap Decoded(const std::vector<unsigned char>& jpg, const JpegDecodeOptions& options = {}) {
  render::Bitmap out;
  std::string why;
  EXPECT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), options, out, &why)) << why;
  return out;
}

// A picture that must not: false, a reason, and nothing left in the bitmap.
void ExpectRefused(const std::vector<unsigned char>& bytes, const JpegDecodeOptions& options, const char* name) {
  render::Bitmap out(8, 8);
  std::string why;
  EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), options, out, &why)) << name;
  EXPECT_FALSE(why.empty()) << name;
  EXPECT_TRUE(out.Empty()) << name;
}

struct KindCase {
  const char* name;
  JpegKind kind;
};

// By name: printing the struct's bytes would read its padding.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class JpegColourSpaces : public ::testing::TestWithParam<KindCase> {};

TEST_P(JpegColourSpaces, DecodesQuadrantsOpaqueAndInPlace) {
  const int w = 32, h = 16;
  auto jpg = testpics::QuadrantJpeg(w, h, GetParam().kind);
  render::Bitmap bmp = Decoded(jpg);
  ASSERT_EQ(bmp.Width(), w);
  ASSERT_EQ(bmp.Height(), h);
  const bool grey = GetParam().kind == JpegKind::Grey;
  for (auto [x, y] : {std::pair{3, 3}, {28, 3}, {3, 12}, {28, 12}}) {
    const std::uint32_t px = bmp.At(x, y);
    EXPECT_EQ(px >> 24, 0xFFu) << "alpha at " << x << "," << y;
    testpics::Rgb want = testpics::Quadrants(x, y, w, h);
    if (grey) {
      auto l = static_cast<unsigned char>((want.r * 299 + want.g * 587 + want.b * 114) / 1000);
      want = {l, l, l};
    }
    EXPECT_LE(Distance(px, want), 12) << GetParam().name << " at " << x << "," << y << " got " << std::hex << px;
  }
}

INSTANTIATE_TEST_SUITE_P(All, JpegColourSpaces,
                         ::testing::Values(KindCase{"baseline", JpegKind::Rgb},
                                           KindCase{"progressive", JpegKind::Progressive},
                                           KindCase{"grey", JpegKind::Grey},
                                           KindCase{"adobe_cmyk", JpegKind::AdobeCmyk}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecoder, HeaderGivesDeclaredSizeAndLayout) {
  auto jpg = testpics::QuadrantJpeg(40, 24, JpegKind::Progressive);
  JpegInfo info;
  ASSERT_TRUE(ReadJpegInfo(jpg.data(), jpg.size(), info));
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 24);
  EXPECT_EQ(info.components, 3);
  EXPECT_TRUE(info.progressive);
}

TEST(JpegDecoder, ScaleDenominatorIsSmallestSizeStillCoveringTheFittedPicture) {
  struct Case {
    int w, h, aw, ah, want;
  } cases[] = {
      {1600, 1600, 640, 640, 2},  // 800 covers 640, 400 would not
      {1600, 1600, 400, 400, 4},  // exactly 400 still covers
      {1600, 1600, 401, 401, 2},
      {1600, 1600, 100, 100, 8},  // never below 1/8
      {1600, 800, 640, 640, 2},   // width decides: 800 >= 640 although 400 < 640
      {800, 1600, 640, 640, 2},   // height decides
      {600, 400, 640, 640, 1},    // smaller than the area: full size, never enlarged
      {1281, 1281, 640, 640, 2},  // the codec rounds up: 641
      {1279, 1279, 640, 640, 2},
      {1278, 1278, 640, 640, 1},
      {1600, 1600, 0, 0, 1},      // no area: full size
  };
  for (const Case& c : cases)
    EXPECT_EQ(JpegScaleDenominator(c.w, c.h, c.aw, c.ah), c.want) << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah;
}

TEST(JpegDecoder, DecodesScaledDownForAnArea) {
  auto jpg = testpics::QuadrantJpeg(400, 240);
  struct Case {
    int aw, ah, w, h;
  } cases[] = {{100, 100, 100, 60}, {50, 50, 50, 30}, {200, 200, 200, 120}, {300, 300, 400, 240}, {0, 0, 400, 240}};
  for (const Case& c : cases) {
    render::Bitmap bmp = Decoded(jpg, {c.aw, c.ah});
    EXPECT_EQ(bmp.Width(), c.w) << "area " << c.aw;
    EXPECT_EQ(bmp.Height(), c.h) << "area " << c.aw;
  }
  // The scaled picture keeps its content: the quadrants are where they were.
  render::Bitmap small = Decoded(jpg, {50, 50});
  EXPECT_LE(Distance(small.At(5, 5), {220, 0, 0}), 16);
  EXPECT_LE(Distance(small.At(45, 25), {255, 255, 255}), 16);
}

TEST(JpegDecoder, ShrinkingWhileDecodingGivesWhatShrinkingAfterwardsGives) {
  // Grey, CMYK and colour pictures, scaled by the codec or not, shrunk by odd ratios.
  struct Case { int w, h; JpegKind kind; int aw, ah; } cases[] = {
      {1600, 1200, JpegKind::Rgb, 640, 640}, {333, 517, JpegKind::Grey, 100, 90},
      {97, 61, JpegKind::AdobeCmyk, 40, 40},      {400, 240, JpegKind::Progressive, 399, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah);
    const auto jpg = testpics::EncodeJpeg(c.w, c.h, [](int x, int y) {
      return testpics::Rgb{static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), static_cast<unsigned char>(x ^ y)};
    }, c.kind);
    const render::Bitmap twoSteps = ShrinkToFit(Decoded(jpg, {c.aw, c.ah}), c.aw, c.ah);
    render::Bitmap fused;
    JpegInfo info;
    ASSERT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), {c.aw, c.ah, true}, fused, nullptr, &info));
    EXPECT_EQ(info.width, c.w);
    ASSERT_EQ(fused.Width(), twoSteps.Width());
    ASSERT_EQ(fused.Height(), twoSteps.Height());
    EXPECT_TRUE(fused.Pixels() == twoSteps.Pixels());
    // Decoded again into the same bitmap: its memory is reused.
    const std::uint32_t* before = fused.Pixels().data();
    ASSERT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), {c.aw, c.ah, true}, fused));
    EXPECT_EQ(fused.Pixels().data(), before);
    EXPECT_TRUE(fused.Pixels() == twoSteps.Pixels());
  }
  // A failure leaves the bitmap empty, not half written.
  auto cut = testpics::QuadrantJpeg(64, 64);
  cut.resize(cut.size() / 2);
  ExpectRefused(cut, {32, 32, true}, "cut while shrinking");
}

std::vector<unsigned char> Cut(std::vector<unsigned char> v, std::size_t n) {
  v.resize(std::min(n, v.size()));
  return v;
}

TEST(JpegDecoder, BrokenPicturesAreErrors) {
  const auto good = testpics::EncodeJpeg(64, 64, [](int x, int y) {
    return testpics::Rgb{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 90};
  });
  auto huge = good;
  testpics::SetJpegDeclaredSize(huge, 60000, 60000);
  auto wideFlat = good;
  testpics::SetJpegDeclaredSize(wideFlat, 20000, 8);  // one side over the bound
  auto zero = good;
  testpics::SetJpegDeclaredSize(zero, 0, 64);
  auto garbledScan = good;
  for (std::size_t i = garbledScan.size() / 2; i < garbledScan.size() - 2; ++i) garbledScan[i] = 0xFF;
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
      {"garbled scan", garbledScan},
  };
  for (const Case& c : cases) {
    ExpectRefused(c.bytes, {}, c.name);
    ExpectRefused(c.bytes, {32, 32}, c.name);
  }
  JpegInfo info;
  EXPECT_FALSE(ReadJpegInfo(huge.data(), huge.size(), info));
  EXPECT_EQ(info.width, 0);

  render::Bitmap out;
  EXPECT_FALSE(DecodeJpeg(nullptr, 100, {}, out));
}

TEST(JpegDecoder, TruncatedProgressivePictureIsAnError) {
  auto jpg = testpics::QuadrantJpeg(64, 64, JpegKind::Progressive);
  for (std::size_t n : {jpg.size() / 3, jpg.size() * 2 / 3, jpg.size() - 2}) {
    auto cut = Cut(jpg, n);
    ExpectRefused(cut, {}, "progressive cut");
  }
}

}  // namespace
}  // namespace kalmira
