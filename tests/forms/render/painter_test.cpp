#include "forms/render/painter.h"

#include <gtest/gtest.h>

#include "forms/render/pixels.h"

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kalmira::render {
namespace {

using pixels::kWhite;

// Pixels of b that are not white, inside and outside r.
struct Ink {
  int inside = 0, outside = 0;
};
Ink InkIn(const Bitmap& b, const Rect& r) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(x, y) != kWhite) (r.Contains({x, y}) ? ink.inside : ink.outside)++;
  return ink;
}

TEST(RectTest, IntersectAndUnion) {
  const Rect a{0, 0, 10, 10}, b{5, 5, 20, 20}, apart{30, 30, 40, 40};
  EXPECT_EQ(a.Intersect(b), (Rect{5, 5, 10, 10}));
  EXPECT_TRUE(a.Intersect(apart).Empty());
  EXPECT_EQ(a.Union(b), (Rect{0, 0, 20, 20}));
  EXPECT_EQ(a.Union(Rect{3, 3, 3, 9}), a);  // an empty side is ignored
  EXPECT_EQ(Rect{}.Union(b), b);
  EXPECT_TRUE((Rect{5, 5, 2, 2}).Intersect(a).Empty());  // negative size
}

TEST(BitmapTest, ResizeRejectsNegativeSizesAndStampsChangeOnWrite) {
  Bitmap b(-3, 5);
  EXPECT_TRUE(b.Empty());
  EXPECT_TRUE(b.Pixels().empty());
  Bitmap c(4, 4);
  const auto s0 = c.Stamp();
  const Bitmap& cc = c;
  (void)cc.Row(0);
  EXPECT_EQ(c.Stamp(), s0);  // reading keeps the stamp
  c.Row(1)[2] = 0;
  EXPECT_NE(c.Stamp(), s0);
  Bitmap copy = c;
  EXPECT_EQ(copy.Stamp(), c.Stamp());  // equal pixels, equal stamps
  Bitmap moved = std::move(copy);
  EXPECT_TRUE(copy.Empty());  // NOLINT: moved-from is left empty, not half-valid
  EXPECT_EQ(moved.Width(), 4);
}

TEST(FontSpecTest, SizeAndHeightFollowNinetySixDpi) {
  FontSpec f;
  f.SetSize(28);
  EXPECT_EQ(f.Height, -37);
  EXPECT_EQ(f.Size(), 28);
  f.SetSize(8);
  EXPECT_EQ(f.Height, -11);
  f.Height = 20;  // a cell height gives a negative size, as on the platform
  EXPECT_EQ(f.Size(), -15);
  f.SetSize(INT_MIN);  // saturates instead of overflowing
  EXPECT_GT(f.Height, 0);
  EXPECT_LT(f.Size(), 0);
}

// The wide-store fill: every length and alignment writes exactly its run.
TEST(FillPixelsTest, WritesExactlyTheRunAtEveryLengthAndAlignment) {
  for (std::size_t offset = 0; offset < 4; ++offset)
    for (std::size_t n = 0; n <= 40; ++n) {
      std::vector<std::uint32_t> buf(48, 1u);
      FillPixels(buf.data() + offset, n, 0xFFA4D27Du);
      for (std::size_t i = 0; i < buf.size(); ++i)
        ASSERT_EQ(buf[i], i >= offset && i < offset + n ? 0xFFA4D27Du : 1u) << offset << " " << n << " " << i;
    }
}

class PainterClip : public ::testing::Test {
 protected:
  Bitmap target{40, 30, kWhite};
  Painter p{target};
};

TEST_F(PainterClip, TranslationAndNestedSaveRestore) {
  p.Save();
  p.Translate(5, 4);
  p.ClipTo({0, 0, 20, 15});
  EXPECT_EQ(p.ClipBounds(), (Rect{0, 0, 20, 15}));
  p.Save();
  p.Translate(2, 3);
  EXPECT_EQ(p.Origin().x, 7);
  EXPECT_EQ(p.ClipBounds(), (Rect{-2, -3, 18, 12}));
  p.ClipTo({10, 10, 100, 100});
  EXPECT_EQ(p.ClipBounds(), (Rect{10, 10, 18, 12}));
  p.FillRect({-1000, -1000, 1000, 1000}, 0);
  EXPECT_EQ(InkIn(target, {17, 17, 25, 19}).inside, 8 * 2);
  EXPECT_EQ(InkIn(target, {17, 17, 25, 19}).outside, 0);
  p.Restore();
  EXPECT_EQ(p.Origin().x, 5);
  EXPECT_EQ(p.ClipBounds(), (Rect{0, 0, 20, 15}));
  p.FillRect({-1000, -1000, 1000, 1000}, 0);
  const Ink ink = InkIn(target, {5, 4, 25, 19});
  EXPECT_EQ(ink.inside, 20 * 15);
  EXPECT_EQ(ink.outside, 0);
  p.Restore();
  p.Restore();  // unmatched: stays at the base state
  EXPECT_EQ(p.ClipBounds(), (Rect{0, 0, 40, 30}));
  EXPECT_EQ(p.Origin().x, 0);
}

TEST_F(PainterClip, ClipOutsideTargetIsEmpty) {
  p.ClipTo({50, 50, 60, 60});
  EXPECT_TRUE(p.ClipBounds().Empty());
  p.FillRect({0, 0, 40, 30}, 0);
  EXPECT_EQ(InkIn(target, {}).outside, 0);
}

// Every primitive, drawn far larger than the clip, stays inside the clip at each edge.
TEST_F(PainterClip, EveryPrimitiveStaysInsideTheClip) {
  Bitmap picture(64, 64, 0xFF0000FFu);
  const std::vector<Point> poly = {{-500, -400}, {900, 10}, {20, 800}};
  struct Case {
    const char* name;
    std::function<void(Painter&)> draw;
  };
  const Case cases[] = {
      {"fill", [](Painter& q) { q.FillRect({-50, -50, 500, 500}, 0); }},
      {"frame", [](Painter& q) { q.FrameRect({-3, -3, 20, 12}, 0, 4); }},
      {"line", [](Painter& q) { q.Line({-100, -95}, {200, 205}, 0); }},
      {"thick line", [](Painter& q) { q.Line({-100, 5}, {200, 8}, 0, 7); }},
      {"ellipse", [](Painter& q) { q.FillEllipse({-30, -20, 45, 40}, 0); }},
      {"ellipse frame", [](Painter& q) { q.FrameEllipse({0, 0, 18, 14}, 0, 3); }},
      {"polygon", [&](Painter& q) { q.FillPolygon(poly, 0); }},
      {"round rect", [](Painter& q) { q.FillRoundRect({-10, -10, 30, 30}, 8, 0); }},
      {"gradient", [](Painter& q) { q.FillGradient({-10, -10, 30, 30}, 0, RGB(0, 0, 50)); }},
      {"text", [](Painter& q) {
         FontSpec f;
         f.Height = -40;
         q.SetFont(f);
         q.TextOut(-12, -9, "WMW jaki?", 0);
       }},
      {"stretch", [&](Painter& q) { q.DrawImage(picture, {-20, -20, 100, 100}, ImageFit::Stretch); }},
      {"centre", [&](Painter& q) { q.DrawImage(picture, {-10, -10, 30, 30}, ImageFit::Centre); }},
  };
  const Rect clipLocal{3, 2, 15, 11};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target = Bitmap(40, 30, kWhite);
    Painter q(target);
    q.Translate(6, 5);
    q.Save();
    q.ClipTo(clipLocal);
    c.draw(q);
    q.Restore();
    const Ink ink = InkIn(target, clipLocal.Offset(6, 5));
    EXPECT_GT(ink.inside, 0);
    EXPECT_EQ(ink.outside, 0);
  }
}

TEST_F(PainterClip, HugeAndDegenerateInputsDrawNothingOutsideAndReturn) {
  p.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, RGB(1, 2, 3));
  EXPECT_EQ(target.At(0, 0), ToPixel(RGB(1, 2, 3)));
  target = Bitmap(40, 30, kWhite);
  Painter q(target);
  q.Translate(INT_MAX, INT_MAX);
  q.Translate(INT_MAX, INT_MAX);
  q.FillRect({0, 0, 10, 10}, 0);
  q.Line({INT_MIN, 0}, {INT_MAX, 1}, 0);  // bounded by the clip, not by the length
  Painter r(target);
  r.Line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 0, 3);
  r.FillEllipse({10, 10, 5, 5}, 0);        // negative size
  r.FrameRect({10, 10, 10, 20}, 0, 1000);  // zero width
  r.FillPolygon(std::vector<Point>{{1, 1}, {5, 5}}, 0);
  r.DrawImage(Bitmap(), {0, 0, 10, 10}, ImageFit::Stretch);
  r.DrawImage(Bitmap(10, 10), {0, 0, 0, 0}, ImageFit::Proportional);
  r.DrawImage(Bitmap(3, 3), {0, 0, INT_MAX, INT_MAX}, ImageFit::Stretch);
  Bitmap empty;
  Painter e(empty);
  e.FillRect({0, 0, 10, 10}, 0);
  e.TextOut(0, 0, "abc");
  EXPECT_TRUE(e.ClipBounds().Empty());
}

// Shapes whose rows lie far beyond the range of int, or whose radii dwarf the target: the
// rows worked on are the clip's (no run over billions of empty rows, no conversion out of
// range, which the sanitizer build stops on), and the pixels are still right.
TEST(PainterHugeShapes, RowsBeyondIntRangeAndHugeRadiiCostOnlyWhatTheClipShows) {
  struct Case {
    const char* name;
    std::function<void(Painter&)> draw;
    Rect full;   // wholly inked
    Rect reach;  // nothing changes outside (edge rows may blend)
  } cases[] = {
      {"an ellipse wholly below", [](Painter& q) { q.FillEllipse(PointF{20, 5e9}, 1e9, 1e9, 0); }, {}, {}},
      {"an ellipse wholly above", [](Painter& q) { q.FillEllipse(PointF{20, -5e9}, 1e9, 1e9, 0); }, {}, {}},
      {"a ring around the target",
       [](Painter& q) { q.FrameEllipse({INT_MIN + 2, INT_MIN + 2, INT_MAX - 2, INT_MAX - 2}, 0, 5); }, {}, {}},
      {"an ellipse covering it", [](Painter& q) { q.FillEllipse(PointF{32, 24}, 3e9, 3e9, 0); }, {0, 0, 64, 48},
       {0, 0, 64, 48}},
      {"a ring whose band crosses it", [](Painter& q) { q.FrameEllipse(PointF{32, 1e5 + 10}, 1e5, 1e5, 0, 20); },
       {0, 11, 64, 29}, {0, 9, 64, 31}},
      {"a capsule far below", [](Painter& q) { q.LineF({0, 4e9}, {60, 4.5e9}, 0, 9); }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target(64, 48, kWhite);
    Painter q(target);
    c.draw(q);
    EXPECT_EQ(InkIn(target, c.reach).outside, 0);
    int full = 0;
    for (int y = c.full.top; y < c.full.bottom; ++y)
      for (int x = c.full.left; x < c.full.right; ++x) full += target.At(x, y) == ToPixel(0);
    EXPECT_EQ(full, c.full.Width() * c.full.Height());
  }
}

// Random primitives with wild coordinates (run under the sanitizers too): nothing outside the
// clip changes and nothing reads or writes out of bounds.
TEST(PainterRobustness, RandomPrimitivesStayInsideTheClip) {
  std::mt19937 rng(1234);
  const int extremes[] = {INT_MIN, INT_MIN / 2, -100000, -41, -1, 0, 1, 7, 23, 40, 41, 100000, INT_MAX / 2, INT_MAX};
  auto coord = [&] {
    if (rng() % 4 == 0) return extremes[rng() % std::size(extremes)];
    return static_cast<int>(rng() % 90) - 25;
  };
  auto rect = [&] { return Rect{coord(), coord(), coord(), coord()}; };
  Bitmap picture(13, 9, 0xFF00FF00u);
  for (int iter = 0; iter < 3000; ++iter) {
    Bitmap b(40, 30, kWhite);
    Painter p(b);
    p.Translate(static_cast<int>(rng() % 20) - 10, static_cast<int>(rng() % 20) - 10);
    const Rect clip{static_cast<int>(rng() % 20), static_cast<int>(rng() % 15), 20 + static_cast<int>(rng() % 25),
                    15 + static_cast<int>(rng() % 20)};
    p.ClipTo(clip);
    const Rect device = clip.Offset(p.Origin().x, p.Origin().y).Intersect({0, 0, 40, 30});
    const int pen = extremes[rng() % std::size(extremes)] % 50;
    switch (rng() % 9) {
      case 0: p.FillRect(rect(), 0); break;
      case 1: p.FrameRect(rect(), 0, pen); break;
      case 2: p.Line({coord(), coord()}, {coord(), coord()}, 0, pen); break;
      case 3: p.FillEllipse(rect(), 0); break;
      case 4: p.FrameEllipse(rect(), 0, pen); break;
      case 5: {
        std::vector<Point> pts(rng() % 6);
        for (Point& q : pts) q = {coord(), coord()};
        p.FillPolygon(pts, 0);
        break;
      }
      case 6: p.FrameRoundRect(rect(), coord() % 30, 0, pen); break;
      case 7: p.DrawImage(picture, rect(), static_cast<ImageFit>(rng() % 4)); break;
      case 8: {
        FontSpec f;
        f.Height = coord() % 200;
        p.SetFont(f);
        p.TextOut(coord(), coord(), "Wg\xb9", 0);
        break;
      }
    }
    const Ink ink = InkIn(b, device);
    ASSERT_EQ(ink.outside, 0) << "iteration " << iter;
  }
}

TEST(PainterFrame, PenWidthLiesInsideTheRectangle) {
  struct Case {
    int pen;
    int expectedInk;
  };
  // 10x8 rectangle: a frame of pen p has 10*8 - (10-2p)*(8-2p) pixels; a pen covering
  // half of the rectangle or more fills it.
  const Case cases[] = {{0, 80 - 48}, {1, 80 - 48}, {2, 80 - 24}, {3, 80 - 8}, {4, 80}, {9, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pen);
    Bitmap b(20, 20, kWhite);
    Painter p(b);
    p.FrameRect({5, 6, 15, 14}, 0, c.pen);
    const Ink ink = InkIn(b, {5, 6, 15, 14});
    EXPECT_EQ(ink.inside, c.expectedInk);
    EXPECT_EQ(ink.outside, 0);
  }
}

TEST(PainterLine, ThinLinesStopBeforeTheEndPoint) {
  Bitmap b(20, 20, kWhite);
  Painter p(b);
  p.Line({2, 3}, {12, 3}, 0);
  EXPECT_EQ(InkIn(b, {2, 3, 12, 4}).inside, 10);
  EXPECT_EQ(InkIn(b, {2, 3, 12, 4}).outside, 0);
  b = Bitmap(20, 20, kWhite);
  Painter q(b);
  q.Line({10, 10}, {0, 0}, 0);  // diagonal, backwards
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(b.At(i, i), ToPixel(0)) << i;
  EXPECT_EQ(b.At(0, 0), kWhite);
}

// Translation and int points at their extremes put the ends some 2^32 apart in device
// space; the visible part is still the exact line (the products of its steps once
// overflowed 64 bits and scattered or lost the pixels).
TEST(PainterLine, ExtremeEndsStillDrawTheExactLine) {
  struct Case {
    const char* name;
    Point a, b;
    int ox, oy;
    int (*y)(int x);  // the pixel expected in column x
  };
  const Case cases[] = {
      {"diagonal", {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, 1 << 29, 1 << 29, [](int x) { return x; }},
      {"half slope, rounding up", {INT_MAX - 1, 1342177279}, {INT_MIN, -805306368}, 1 << 29, 0,
       [](int x) { return (x + 1) / 2; }},
  };
  for (const Case& c : cases) {
    Bitmap b(40, 30, kWhite);
    Painter p(b);
    p.Translate(c.ox, c.oy);
    p.Line(c.a, c.b, 0);
    int ink = 0;
    for (int x = 0; x < b.Width(); ++x) {
      const int y = c.y(x);
      if (y < b.Height()) {
        EXPECT_EQ(b.At(x, y), ToPixel(0)) << c.name << " x " << x;
      }
    }
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) ink += b.At(x, y) != kWhite;
    int want = 0;
    for (int x = 0; x < b.Width(); ++x) want += c.y(x) < b.Height();
    EXPECT_EQ(ink, want) << c.name;
  }
}

TEST(PainterLine, WidePenIsCentredOnTheLine) {
  Bitmap b(30, 30, kWhite);
  Painter p(b);
  p.Line({5, 10}, {20, 10}, 0, 4);
  // Rows 8..11, from x = 3 to 22 (ends reach half the pen beyond the points).
  const Ink ink = InkIn(b, {3, 8, 22, 12});
  EXPECT_EQ(ink.outside, 0);
  EXPECT_EQ(ink.inside, 19 * 4);
}

TEST(PainterShapes, EllipseIsSymmetricAndFillsItsArea) {
  Bitmap b(60, 40, kWhite);
  Painter p(b);
  p.FillEllipse({10, 5, 50, 35}, 0);
  long long dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const int v = 255 - static_cast<int>(b.At(x, y) & 0xFF);
      dark += v;
      EXPECT_NEAR(v, 255 - static_cast<int>(b.At(59 - x, 39 - y) & 0xFF), 2) << x << "," << y;
    }
  // Area pi*20*15 with anti-aliased edges counted as partial pixels.
  EXPECT_NEAR(dark / 255.0, 3.14159265 * 20 * 15, 3.0);
  EXPECT_EQ(b.At(30, 20), ToPixel(0));
  EXPECT_EQ(b.At(10, 5), kWhite);
  // Edge pixels are blended, not hard steps.
  int partial = 0;
  for (std::uint32_t px : b.Pixels()) partial += (px & 0xFF) != 0 && (px & 0xFF) != 255;
  EXPECT_GT(partial, 40);
}

TEST(PainterShapes, IntegerPolygonCoversWholePixelsCrisply) {
  Bitmap b(20, 20, kWhite);
  Painter p(b);
  const std::vector<Point> square = {{4, 4}, {12, 4}, {12, 10}, {4, 10}};
  p.FillPolygon(square, 0);
  const Ink ink = InkIn(b, {4, 4, 12, 10});
  EXPECT_EQ(ink.inside, 8 * 6);
  EXPECT_EQ(ink.outside, 0);
  for (int y = 4; y < 10; ++y)
    for (int x = 4; x < 12; ++x) EXPECT_EQ(b.At(x, y), ToPixel(0));
}

TEST(PainterShapes, FrameEllipseLeavesTheInsideAndContoursWindNonZero) {
  Bitmap b(50, 50, kWhite);
  Painter p(b);
  p.FrameEllipse({5, 5, 45, 45}, 0, 4);
  EXPECT_EQ(b.At(25, 25), kWhite);
  EXPECT_EQ(b.At(25, 6), ToPixel(0));
  // Two nested squares the same way round stay filled; the inner one reversed cuts a hole.
  const std::vector<std::vector<PointF>> same = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}};
  const std::vector<std::vector<PointF>> hole = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {{5, 5}, {5, 15}, {15, 15}, {15, 5}}};
  Bitmap c(20, 20, kWhite);
  Painter q(c);
  q.FillContours(same, 0);
  EXPECT_EQ(c.At(10, 10), ToPixel(0));
  c = Bitmap(20, 20, kWhite);
  Painter r(c);
  r.FillContours(hole, 0);
  EXPECT_EQ(c.At(10, 10), kWhite);
  EXPECT_EQ(c.At(2, 10), ToPixel(0));
}

TEST(PainterShapes, RoundRectCutsOnlyTheCorners) {
  Bitmap b(50, 30, kWhite);
  Painter p(b);
  p.FillRoundRect({5, 5, 45, 25}, Point{8, 4}, 0);
  const Ink ink = InkIn(b, {5, 5, 45, 25});
  EXPECT_EQ(ink.outside, 0);
  EXPECT_EQ(b.At(5, 5), kWhite);
  EXPECT_EQ(b.At(44, 24), kWhite);
  EXPECT_EQ(b.At(25, 5), ToPixel(0));  // straight top edge, whole pixels
  EXPECT_EQ(b.At(5, 15), ToPixel(0));
  b = Bitmap(50, 30, kWhite);
  Painter q(b);
  q.FrameRoundRect({5, 5, 45, 25}, 6, 0, 2);
  EXPECT_EQ(b.At(25, 15), kWhite);
  EXPECT_EQ(b.At(25, 6), ToPixel(0));
  EXPECT_EQ(b.At(25, 7), kWhite);
  EXPECT_EQ(InkIn(b, {5, 5, 45, 25}).outside, 0);
}

TEST(PainterShapes, PolylineJointsAreNotBlendedTwice) {
  // Half-transparent ink shows any double blending at the joint.
  const std::vector<PointF> pts = {{5, 20}, {20, 20}, {20, 5}};
  Bitmap b(30, 30, kWhite);
  Painter p(b);
  p.Polyline(pts, 0, 4);
  EXPECT_EQ(b.At(20, 20), ToPixel(0));
  EXPECT_EQ(b.At(12, 20), ToPixel(0));
  // Capsule ends overlap at (20, 20): union coverage, not twice the coverage at its rim.
  Bitmap single(30, 30, kWhite);
  Painter q(single);
  q.LineF({5, 20}, {20, 20}, 0, 4);
  q.LineF({20, 20}, {20, 5}, 0, 4);
  int darker = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) darker += (single.At(x, y) & 0xFF) < (b.At(x, y) & 0xFF);
  EXPECT_GT(darker, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_LE(single.At(x, y) & 0xFF, b.At(x, y) & 0xFF);
}

TEST(PainterShapes, ShaderColoursEachPixelInLocalCoordinates) {
  Bitmap b(40, 40, kWhite);
  Painter p(b);
  p.Translate(10, 10);
  const std::vector<std::vector<PointF>> square = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}};
  p.FillContours(square, [](int x, int y) { return (x / 5) % 2 ? RGB(255, 0, 0) : RGB(0, 0, y); });
  EXPECT_EQ(b.At(10, 10), ToPixel(RGB(0, 0, 0)));
  EXPECT_EQ(b.At(12, 17), ToPixel(RGB(0, 0, 7)));
  EXPECT_EQ(b.At(16, 10), ToPixel(RGB(255, 0, 0)));
  EXPECT_EQ(InkIn(b, {10, 10, 30, 30}).outside, 0);
}

TEST(PainterAlpha, BlendedFillMixesColours) {
  Bitmap b(4, 4, ToPixel(RGB(0, 0, 0)));
  Painter p(b);
  p.FillRectAlpha({0, 0, 4, 4}, RGB(255, 255, 255), 128);
  EXPECT_EQ(b.At(1, 1), ToPixel(RGB(128, 128, 128)));
}

}  // namespace
}  // namespace kalmira::render
