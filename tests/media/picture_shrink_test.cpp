#include "media/picture_shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kalmira {
namespace {

std::uint32_t Px(int r, int g, int b, int a = 255) {
  return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

TEST(PictureShrink, FlatColoursStayExact) {
  for (auto [sw, sh, dw, dh] : {std::array{800, 800, 640, 640}, {1601, 3, 640, 1}, {7, 5, 3, 2}, {100, 100, 1, 1}}) {
    render::Bitmap src(sw, sh, Px(18, 52, 86, 255));
    render::Bitmap out = ShrinkPicture(src, dw, dh);
    ASSERT_EQ(out.Width(), dw);
    ASSERT_EQ(out.Height(), dh);
    for (std::uint32_t p : out.Pixels()) ASSERT_EQ(p, Px(18, 52, 86, 255)) << sw << "->" << dw;
  }
}

TEST(PictureShrink, EachOutputPixelIsTheMeanOfWhatItCovers) {
  // Halving: every output pixel averages a 2 x 2 block.
  render::Bitmap checks(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) checks.Row(y)[x] = (x + y) % 2 ? Px(255, 0, 200) : Px(1, 100, 0);
  render::Bitmap half = ShrinkPicture(checks, 2, 1);
  EXPECT_EQ(half.At(0, 0), Px(128, 50, 100));
  EXPECT_EQ(half.At(1, 0), Px(128, 50, 100));

  // Three pixels into two: the middle one is split between both halves.
  render::Bitmap row(3, 1);
  row.Row(0)[0] = Px(0, 0, 0), row.Row(0)[1] = Px(90, 90, 90), row.Row(0)[2] = Px(240, 240, 240);
  render::Bitmap two = ShrinkPicture(row, 2, 1);
  // Weights are whole 128ths: within one level of the exact mean.
  auto red = [](std::uint32_t p) { return static_cast<int>(p & 0xFF); };
  EXPECT_NEAR(red(two.At(0, 0)), 30, 1);   // (0 * 1 + 90 * 0.5) / 1.5
  EXPECT_NEAR(red(two.At(1, 0)), 190, 1);  // (90 * 0.5 + 240) / 1.5

  // A stripe keeps its place: left half dark, right half light, at 800 -> 640.
  render::Bitmap stripes(800, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 800; ++x) stripes.Row(y)[x] = x < 400 ? Px(0, 0, 0) : Px(250, 250, 250);
  render::Bitmap s = ShrinkPicture(stripes, 640, 2);
  EXPECT_EQ(s.At(319, 0), Px(0, 0, 0));
  EXPECT_EQ(s.At(320, 1), Px(250, 250, 250));
}

// The exact area average of one channel at output (ox, oy), in doubles.
double ExactMean(const render::Bitmap& src, int dw, int dh, int ox, int oy, int channel) {
  const double fx = double(src.Width()) / dw, fy = double(src.Height()) / dh;
  double sum = 0, area = 0;
  for (int y = int(oy * fy); y < src.Height() && y < (oy + 1) * fy; ++y)
    for (int x = int(ox * fx); x < src.Width() && x < (ox + 1) * fx; ++x) {
      const double cx = std::min<double>(x + 1, (ox + 1) * fx) - std::max<double>(x, ox * fx);
      const double cy = std::min<double>(y + 1, (oy + 1) * fy) - std::max<double>(y, oy * fy);
      sum += cx * cy * ((src.At(x, y) >> (8 * channel)) & 0xFF);
      area += cx * cy;
    }
  return sum / area;
}

TEST(PictureShrink, MatchesAnExactAreaAverageAtEveryRatio) {
  // Two, three and many source pixels per output pixel, and one axis left as it is. Weights
  // are whole 128ths, the last tap taking the rest: the more taps, the further off a noisy
  // picture may come out (a misplaced channel or pixel is off by far more).
  const std::array<int, 5> cases[] = {
      {800, 37, 640, 30, 4}, {803, 37, 640, 30, 4}, {480, 40, 325, 27, 4}, {1601, 21, 640, 9, 4}, {93, 50, 10, 7, 8}, {64, 90, 64, 41, 3}};
  for (auto [sw, sh, dw, dh, tolerance] : cases) {
    render::Bitmap src(sw, sh);
    std::uint32_t seed = 7;
    for (std::uint32_t& p : src.Pixels()) p = (seed = seed * 1664525u + 1013904223u);
    const render::Bitmap out = ShrinkPicture(src, dw, dh);
    int worst = 0;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        for (int c = 0; c < 4; ++c) {
          const double want = ExactMean(src, dw, dh, x, y, c);
          worst = std::max(worst, int(std::abs(((out.At(x, y) >> (8 * c)) & 0xFF) - want) + 0.999));
        }
    EXPECT_LE(worst, tolerance) << sw << "x" << sh << " -> " << dw << "x" << dh;
  }
}

TEST(PictureShrink, FitsWithProportionsKept) {
  struct Case {
    int sw, sh, aw, ah, w, h;
  } cases[] = {{800, 600, 640, 640, 640, 480}, {800, 800, 640, 640, 640, 640}, {600, 800, 325, 325, 243, 325},
               {300, 200, 640, 640, 300, 200}, {640, 640, 640, 640, 640, 640}};
  for (const Case& c : cases) {
    render::Bitmap out = ShrinkToFit(render::Bitmap(c.sw, c.sh), c.aw, c.ah);
    EXPECT_EQ(out.Width(), c.w) << c.sw << "x" << c.sh;
    EXPECT_EQ(out.Height(), c.h) << c.sw << "x" << c.sh;
  }
  EXPECT_TRUE(ShrinkPicture(render::Bitmap(5, 5), 0, 3).Empty());
  EXPECT_EQ(ShrinkPicture(render::Bitmap(5, 5), 9, 9).Width(), 5);  // never enlarges
}

}  // namespace
}  // namespace kalmira
