#include "media/jpeg_decoder.h"

#include <gtest/gtest.h>

#include "media/jpeg_checks.h"
#include "media/picture_fixtures.h"
#include "media/picture_shrink.h"

namespace kalmira {
namespace {

using testpics::JpegKind;
using namespace jpegchecks;

class JpegColourSpaces : public ::testing::TestWithParam<KindCase> {};

TEST_P(JpegColourSpaces, DecodesQuadrantsOpaqueAndInPlace) { ExpectQuadrantsDecoded(GetParam()); }

INSTANTIATE_TEST_SUITE_P(All, JpegColourSpaces, ::testing::ValuesIn(kColourLayouts),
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
  ExpectScaledForAreas(testpics::QuadrantJpeg(400, 240),
                       {{100, 100, 100, 60}, {50, 50, 50, 30}, {200, 200, 200, 120}, {300, 300, 400, 240}, {0, 0, 400, 240}});
}

TEST(JpegDecoder, ShrinkingWhileDecodingGivesWhatShrinkingAfterwardsGives) {
  // Grey, CMYK and colour pictures, scaled by the codec or not, shrunk by odd ratios.
  struct Case { int w, h; JpegKind kind; int aw, ah; } cases[] = {
      {1600, 1200, JpegKind::Rgb, 640, 640}, {333, 517, JpegKind::Grey, 100, 90},
      {97, 61, JpegKind::AdobeCmyk, 40, 40},      {400, 240, JpegKind::Progressive, 399, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah);
    const auto jpg = testpics::PatternJpeg(testpics::Pattern::Ramps, c.w, c.h, c.kind);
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

TEST(JpegDecoder, BrokenPicturesAreErrors) {
  const auto good = GradientJpeg();
  std::vector<BrokenCase> cases = BrokenJpegs(good);
#ifndef _WIN32
  // libjpeg notices; stb_image (the Windows build's) decodes what it can and fills the rest.
  auto garbledScan = good;
  for (std::size_t i = garbledScan.size() / 2; i < garbledScan.size() - 2; ++i) garbledScan[i] = 0xFF;
  cases.push_back({"garbled scan", garbledScan});
#endif
  for (const BrokenCase& c : cases) {
    ExpectRefused(c.bytes, {}, c.name);
    ExpectRefused(c.bytes, {32, 32}, c.name);
  }
  ExpectHugeHeaderAndNullBytesRefused(good);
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
