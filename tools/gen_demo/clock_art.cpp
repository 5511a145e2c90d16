#include "clock_art.h"

#include <cmath>

#include "art.h"
#include "image_io.h"
#include "screen/clock_face.h"

namespace kalmira::demo {
namespace {
constexpr double kPi = 3.14159265358979323846;
// The control bar's own colour, so the tiles' corners blend into it.
constexpr TColor kBar = render::RGB(0x85, 0xAA, 0xD3);
constexpr TColor kLeft = render::RGB(255, 170, 30);
constexpr TColor kFace = render::RGB(255, 255, 255);

render::Rect TileRectOnSide(int side, int tile) {
  const auto& s = clockface::kTileShares[tile];
  const auto at = [side](float share) { return static_cast<int>(static_cast<long double>(side) * share); };
  return {at(s.left), at(s.top), at(s.right), at(s.bottom)};
}
}  // namespace

render::Bitmap DrawClockFace(int state, int side) {
  const int f = 2;
  render::Bitmap big(side * f, side * f, render::ToPixel(kBar));
  render::Painter p(big);
  // The face's centre sits exactly on the corner where the four quarter tiles meet, so a
  // quarter's picture depends only on the part of the time that falls inside it.
  const double cx = side * f * 0.5, cy = static_cast<int>(side * clockface::kF) * f;
  const double r = side * f * 0.31;
  // Crown of a stopwatch in the top strip: lit while the full time is left.
  const TColor crown = state == 60 ? kLeft : render::RGB(150, 150, 160);
  p.FillRoundRect({static_cast<int>(cx - r * 0.16), static_cast<int>(cy - r * 1.42), static_cast<int>(cx + r * 0.16),
                   static_cast<int>(cy - r * 1.18)},
                  static_cast<int>(r * 0.05), crown);
  p.FillRect({static_cast<int>(cx - r * 0.07), static_cast<int>(cy - r * 1.2), static_cast<int>(cx + r * 0.07),
              static_cast<int>(cy - r * 0.98)},
             render::RGB(90, 90, 100));
  p.FillEllipse(render::PointF{cx, cy}, r * 1.08, r * 1.08, render::RGB(50, 55, 70));
  p.FillEllipse(render::PointF{cx, cy}, r * 0.97, r * 0.97, kFace);
  // The time left: a sector from the hand's angle clockwise round to twelve o'clock.
  if (state > 0) {
    std::vector<render::PointF> sector;
    const double a0 = (60 - state) / 60.0 * 2 * kPi;
    sector.push_back({cx, cy});
    const int steps = 4 + state * 2;
    for (int i = 0; i <= steps; ++i) {
      const double a = a0 + (2 * kPi - a0) * i / steps;
      sector.push_back({cx + r * 0.97 * std::sin(a), cy - r * 0.97 * std::cos(a)});
    }
    p.FillPolygon(std::span<const render::PointF>(sector), kLeft);
  }
  for (int i = 0; i < 12; ++i) {
    const double a = i / 12.0 * 2 * kPi;
    const double r0 = i % 3 == 0 ? r * 0.75 : r * 0.84;
    p.LineF({cx + r0 * std::sin(a), cy - r0 * std::cos(a)}, {cx + r * 0.95 * std::sin(a), cy - r * 0.95 * std::cos(a)},
            render::RGB(50, 55, 70), i % 3 == 0 ? side * f * 0.025 : side * f * 0.014);
  }
  p.FillEllipse(render::PointF{cx, cy}, r * 0.09, r * 0.09, render::RGB(50, 55, 70));
  return Downsample(big, f);
}

std::map<std::string, render::Bitmap> ClockTiles(int side) {
  std::map<std::string, render::Bitmap> tiles;
  // From the full clock down: a name shared by several states is cut from the highest of
  // them, which is what the first seconds of every answer show.
  for (int n = clockface::kStates - 1; n >= 0; --n) {
    render::Bitmap face;
    for (int t = 0; t < clockface::kTiles; ++t) {
      const std::string name(clockface::TileName(n, t));
      if (tiles.count(name)) continue;
      if (face.Empty()) face = DrawClockFace(n, side);
      tiles[name] = Crop(face, TileRectOnSide(side, t));
    }
  }
  return tiles;
}

render::Bitmap DrawLoudspeaker(int side) {
  Art a(kBar);
  a.Place(240, 240, 1.0);
  const TColor body = render::RGB(50, 55, 70);
  a.Poly({{-170, -60}, {-90, -60}, {10, -160}, {10, 160}, {-90, 60}, {-170, 60}}, body, 8, kWhite);
  for (int i = 0; i < 3; ++i) {
    const double rr = 70 + 55 * i;
    a.Polyline(Art::Arc(20, 0, rr, rr, -50, 50, 30), 22, kWhite);
  }
  render::Bitmap pic = a.Result();
  if (side == Art::kPage) return pic;
  render::Bitmap out(side, side);
  render::Painter p(out);
  p.DrawImage(pic, {0, 0, side, side}, render::ImageFit::Stretch);
  return out;
}

}  // namespace kalmira::demo
