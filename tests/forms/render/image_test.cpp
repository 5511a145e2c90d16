/*
 * Checks how pictures are placed, scaled, blended, cached and stored as PNG files. The tests build
 * small bitmaps whose pixels are known, run them through FitRect, Scale, Painter or the PNG calls,
 * and compare the result pixel by pixel. Drawing goes through a Painter that writes straight into
 * the bitmap it was given, so the tests read the screen bitmap afterwards. The scaled-copy cache
 * is shared by all painters, which is why one test changes a picture between draws and another
 * clears the cache before drawing again.
 */
#include <gtest/gtest.h>

#include "forms/render/pixels.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "forms/render/painter.h"
#include "forms/render/png.h"
#include "forms/render/scale.h"
#include "platform/temp_folder.h"

namespace kalmira::render {
namespace {

using pixels::kWhite;

// Rectangles are left, top, right, bottom with the last two exclusive. Proportional takes the
// smaller of the two ratios: 300x900 into 640x480 is limited by height, 480/900, giving a width of
// 160. The result stays at the destination's top-left and is never enlarged. 5000x1 into 100x100
// would be 0.02 rows high and is kept at one row. Centre may give a negative offset, as (100 -
// 200) / 2 = -50; cropping is left to the drawing.
TEST(FitRectTest, PlacementOfEachFit) {
  struct Case {
    const char* name;
    int sw, sh;
    Rect dst;
    ImageFit fit;
    Rect want;
  };
  const Case cases[] = {
      {"square into landscape", 1600, 1600, {0, 0, 640, 480}, ImageFit::Proportional, {0, 0, 480, 480}},
      {"wide into landscape", 2000, 500, {10, 20, 650, 500}, ImageFit::Proportional, {10, 20, 650, 180}},
      {"tall", 300, 900, {0, 0, 640, 480}, ImageFit::Proportional, {0, 0, 160, 480}},
      {"smaller is not enlarged", 100, 50, {5, 5, 645, 485}, ImageFit::Proportional, {5, 5, 105, 55}},
      {"exact fit", 640, 480, {0, 0, 640, 480}, ImageFit::Proportional, {0, 0, 640, 480}},
      {"thin never vanishes", 5000, 1, {0, 0, 100, 100}, ImageFit::Proportional, {0, 0, 100, 1}},
      {"empty destination", 100, 100, {0, 0, 0, 50}, ImageFit::Proportional, {0, 0, 0, 0}},
      {"stretch", 10, 10, {3, 4, 50, 60}, ImageFit::Stretch, {3, 4, 50, 60}},
      {"centre smaller", 10, 20, {0, 0, 100, 100}, ImageFit::Centre, {45, 40, 55, 60}},
      {"centre larger", 200, 100, {0, 0, 100, 100}, ImageFit::Centre, {-50, 0, 150, 100}},
      {"top-left", 200, 100, {7, 8, 100, 100}, ImageFit::TopLeft, {7, 8, 207, 108}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitRect(c.sw, c.sh, c.dst, c.fit), c.want) << c.name;
}

TEST(DrawImageTest, ProportionalDrawsOnlyItsPlaceAtTheTopLeft) {
  // A square source in a 640x480 destination becomes 480x480, so 160 columns of the destination
  // must keep the background.
  const Bitmap pic(1600, 1600, ToPixel(RGB(10, 200, 30)));
  Bitmap screen(700, 500, kWhite);
  Painter p(screen);
  p.Translate(30, 10);
  p.DrawImage(pic, {0, 0, 640, 480}, ImageFit::Proportional);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 700; ++x) {
      // The origin (30, 10) is added to the 480-pixel square: columns 30 to 509 and rows 10 to
      // 489.
      const bool inside = x >= 30 && x < 510 && y >= 10 && y < 490;
      ASSERT_EQ(screen.At(x, y), inside ? ToPixel(RGB(10, 200, 30)) : kWhite) << x << "," << y;
    }
}

TEST(DrawImageTest, CentreAndTopLeftCropToTheDestination) {
  Bitmap pic(10, 10, ToPixel(0));
  // One marked corner pixel shows which part of the picture lands where; the rest is black, so any
  // drawn pixel differs from the white screen.
  pic.Row(0)[0] = ToPixel(RGB(255, 0, 0));
  Bitmap screen(20, 20, kWhite);
  Painter p(screen);
  p.DrawImage(pic, {5, 5, 11, 11}, ImageFit::Centre);  // 10x10 centred in 6x6: offset -2
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 11 && y >= 5 && y < 11;
      // The picture would cover 3 to 12 on both axes, but only 5 to 10 lies in the destination.
      // The marked corner falls at (3, 3) and is cropped away.
      ASSERT_EQ(screen.At(x, y) == kWhite, !inside) << x << "," << y;
    }
  Painter q(screen);
  // The picture would reach column 22, so it is cut at 20, while its own first pixel must appear
  // exactly at the destination's corner.
  q.DrawImage(pic, {12, 12, 20, 20}, ImageFit::TopLeft);
  EXPECT_EQ(screen.At(12, 12), ToPixel(RGB(255, 0, 0)));
}

TEST(ScaleTest, FlatColourStaysExactlyFlat) {
  // The alpha is not 255, so rounding errors in the weights would show in that channel as well as
  // in the colours.
  const std::uint32_t c = 0x80336699u;
  const Bitmap src(37, 23, c);
  // Covers shrinking, the same size, enlarging, a single pixel, and 3x200, which shrinks one axis
  // while enlarging the other. The first element spells out std::pair because the type of the list
  // is deduced from it.
  for (auto [w, h] : {std::pair{10, 7}, {37, 23}, {100, 61}, {1, 1}, {3, 200}}) {
    const Bitmap out = Scale(src, w, h);
    ASSERT_EQ(out.Width(), w);
    for (std::uint32_t px : out.Pixels()) ASSERT_EQ(px, c) << w << "x" << h;
  }
}

TEST(ScaleTest, ShrinkingAveragesInsteadOfSkipping) {
  // One-pixel stripes shrunk three times: point sampling would keep pure black or white.
  Bitmap src(300, 30, kWhite);
  // Even columns are black. Three neighbours hold either two black and one white, averaging 255 /
  // 3 = 85, or one black and two white, averaging 170.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 300; x += 2) src.Row(y)[x] = ToPixel(0);
  const Bitmap out = Scale(src, 100, 10);
  for (std::uint32_t px : out.Pixels()) {
    const int v = px & 0xFF;
    // The limits leave a few levels around 85 and 170 for rounding, yet exclude 0 and 255.
    ASSERT_GE(v, 80);
    ASSERT_LE(v, 175);
  }
}

TEST(ScaleTest, RegionMatchesTheWholeScale) {
  Bitmap src(50, 40);
  // Neighbouring pixels differ in both directions, so a window taken one pixel off would not
  // match.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) src.Row(y)[x] = ToPixel(RGB(x * 5, y * 6, (x * y) & 0xFF));
  for (auto [w, h] : {std::pair{23, 17}, {130, 90}}) {
    const Bitmap whole = Scale(src, w, h);
    // The window starts away from the origin and ends before the far edges: for 23x17 it is {5, 3,
    // 19, 15}, or 14x12 pixels. Its sampling positions must still be those of the whole scale.
    const Rect win{5, 3, w - 4, h - 2};
    const Bitmap part = ScaleRegion(src, w, h, win);
    ASSERT_EQ(part.Width(), win.Width());
    for (int y = 0; y < part.Height(); ++y)
      for (int x = 0; x < part.Width(); ++x) ASSERT_EQ(part.At(x, y), whole.At(x + win.left, y + win.top));
  }
}

TEST(ScaleTest, CachedScaleFollowsChangesToTheSource) {
  Bitmap pic(200, 200, ToPixel(RGB(0, 0, 255)));
  Bitmap screen(100, 100, kWhite);
  Painter p(screen);
  p.DrawImage(pic, {0, 0, 100, 100}, ImageFit::Stretch);
  EXPECT_EQ(screen.At(50, 50), ToPixel(RGB(0, 0, 255)));
  // The bitmap keeps its address and size here, so a cached copy recognised by those alone would
  // still be blue.
  for (int y = 0; y < 200; ++y) std::fill_n(pic.Row(y), 200, ToPixel(RGB(255, 0, 0)));
  p.DrawImage(pic, {0, 0, 100, 100}, ImageFit::Stretch);
  EXPECT_EQ(screen.At(50, 50), ToPixel(RGB(255, 0, 0)));
  // Another picture of the same size, in the same place in memory after the first is gone.
  pic = Bitmap(200, 200, ToPixel(RGB(0, 255, 0)));
  p.DrawImage(pic, {0, 0, 100, 100}, ImageFit::Stretch);
  EXPECT_EQ(screen.At(50, 50), ToPixel(RGB(0, 255, 0)));
}

// Placements far larger than the screen, including thin ones whose whole scaled copy
// would still be small enough to keep: only the visible part may be scaled.
TEST(ScaleTest, HugeStretchScalesOnlyWhatIsVisible) {
  // With a flat picture the expected colour does not depend on which source pixels the visible
  // part maps to. The first case would need 2,000,000 x 2,000,000 pixels if scaled whole.
  const Bitmap pic(4, 4, ToPixel(RGB(9, 8, 7)));
  const Rect cases[] = {
      {-1000000, -1000000, 1000000, 1000000},
      {-3000000, 5, 3000000, 6},   // one row, six million wide
      {7, -3000000, 8, 3000000},   // one column
      {-2000, -1500, 2000, 1500},  // a few screens
  };
  for (const Rect& dst : cases) {
    Bitmap screen(64, 48, kWhite);
    Painter p(screen);
    p.DrawImage(pic, dst, ImageFit::Stretch);
    // Only the overlap may change: the one-row case leaves {0, 5, 64, 6}, the one-column case {7,
    // 0, 8, 48}.
    const Rect shown = dst.Intersect({0, 0, 64, 48});
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(screen.At(x, y), shown.Contains({x, y}) ? ToPixel(RGB(9, 8, 7)) : kWhite)
            << x << "," << y << " for " << dst.left << "," << dst.top;
  }
}

TEST(DrawImageTest, BlendedUsesTheSourceAlpha) {
  Bitmap pic(2, 1, 0);
  pic.Row(0)[0] = 0x00FFFFFFu;            // fully transparent
  pic.Row(0)[1] = 0x80000000u;            // half black
  Bitmap screen(2, 1, kWhite);
  Painter p(screen);
  p.DrawImageBlended(pic, {0, 0, 2, 1}, ImageFit::TopLeft);
  EXPECT_EQ(screen.At(0, 0), kWhite);
  // Black at alpha 128 leaves 255 - 128 = 127, or 0x7F, of the white, and the result stays opaque.
  EXPECT_EQ(screen.At(1, 0), 0xFF7F7F7Fu);
}

// Tools draw pictures on several threads at once; the shared font and picture caches must
// give each the same pixels as drawing alone.
TEST(PainterThreads, ParallelPaintersMatchDrawingAlone) {
  Bitmap pic(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) pic.Row(y)[x] = ToPixel(RGB(x, y, (x ^ y) & 0xFF));
  // The result depends only on i and the picture, so it can be repeated later for comparison. The
  // periods 2, 3 and 5 give all 24 jobs a different font, while picture widths repeat every 7 jobs
  // and so are shared between threads.
  auto paint = [&pic](int i) {
    Bitmap b(160, 120, kWhite);
    Painter p(b);
    FontSpec f;
    f.Name = i % 2 ? "Arial" : "Times New Roman";
    f.Height = -(14 + i % 5);
    f.Bold = i % 3 == 0;
    p.SetFont(f);
    p.TextOut(3, 3, AnsiString::FromUtf8("Źrebię żółte"), 0);
    p.DrawImage(pic, {0, 40, 100 + i % 7, 120}, ImageFit::Stretch);
    p.FillEllipse({100, 40, 160, 120}, RGB(200, 0, 0));
    return b;
  };
  constexpr int kJobs = 24;
  // Sized before the threads start, so each writes its own elements and the vector never
  // reallocates under them.
  std::vector<Bitmap> parallel(kJobs);
  {
    std::vector<std::thread> threads;
    // Thread t takes jobs t, t + 4, t + 8 and so on, six each. t is captured by value because the
    // loop changes it while threads run.
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        for (int i = t; i < kJobs; i += 4) parallel[i] = paint(i);
      });
    for (auto& th : threads) th.join();
  }
  // Without this the second round could reuse scaled copies made by the threads, and an error in
  // them would match itself.
  ClearScaleCache();
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(paint(i).Pixels(), parallel[i].Pixels()) << i;
}

TEST(PngTest, RoundTripKeepsEveryChannel) {
  testing::TempFolder tmp;
  Bitmap b(5, 3);
  // The four bytes differ in every pixel, so swapped channels or a dropped alpha would show: x =
  // 4, y = 2 gives 0xFB33A0C8.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.Row(y)[x] = static_cast<std::uint32_t>(x * 50 | (y * 80) << 8 | 0x33 << 16 | (255 - x) << 24);
  ASSERT_TRUE(SavePng(b, tmp / "a.png"));
  Bitmap back;
  ASSERT_TRUE(LoadPng(tmp / "a.png", back));
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Pixels(), b.Pixels());
  EXPECT_FALSE(std::filesystem::exists(tmp / "a.png.tmp"));
}

TEST(PngTest, FailuresAreReportedAndLeaveNothing) {
  testing::TempFolder tmp;
  // Starts with a size, so being empty afterwards proves that a failed load clears the bitmap.
  Bitmap out(3, 3);
  EXPECT_FALSE(LoadPng(tmp / "missing.png", out));
  EXPECT_TRUE(out.Empty());
  // The file begins with the real eight-byte PNG signature, so the failure has to come from
  // decoding what follows it.
  std::ofstream(tmp / "junk.png") << "\x89PNG\r\n\x1a\n this is not a picture";
  EXPECT_FALSE(LoadPng(tmp / "junk.png", out));
  EXPECT_FALSE(SavePng(Bitmap(), tmp / "empty.png"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "empty.png"));
  EXPECT_FALSE(SavePng(Bitmap(2, 2), tmp / "no/such/folder/x.png"));
}

}  // namespace
}  // namespace kalmira::render
