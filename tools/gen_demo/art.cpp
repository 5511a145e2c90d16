#include "art.h"

#include <algorithm>
#include <cmath>

#include "image_io.h"

namespace kalmira::demo {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr TColor kGhostFill = render::RGB(226, 226, 226);
constexpr TColor kGhostInk = render::RGB(170, 170, 170);

int R(TColor c) { return c & 0xFF; }
int G(TColor c) { return (c >> 8) & 0xFF; }
int B(TColor c) { return (c >> 16) & 0xFF; }
}  // namespace

TColor Darker(TColor c, double f) {
  return render::RGB(static_cast<int>(R(c) * f), static_cast<int>(G(c) * f), static_cast<int>(B(c) * f));
}
TColor Lighter(TColor c, double f) {
  auto up = [f](int v) { return static_cast<int>(v + (255 - v) * f); };
  return render::RGB(up(R(c)), up(G(c)), up(B(c)));
}

Art::Art(TColor background) : big_(kPage * kOversample, kPage * kOversample, render::ToPixel(background)) {}

render::Bitmap Art::Result() const { return Downsample(big_, kOversample); }

PointF Art::Dev(PointF p) const {
  return {(xf_.ox + xf_.sx * p.x) * kOversample, (xf_.oy + xf_.sy * p.y) * kOversample};
}
std::vector<PointF> Art::Dev(const std::vector<PointF>& pts) const {
  std::vector<PointF> out;
  out.reserve(pts.size());
  for (auto p : pts) out.push_back(Dev(p));
  return out;
}
TColor Art::Fill(TColor c) const { return ghost_ ? kGhostFill : c; }
TColor Art::InkOf(TColor c) const { return ghost_ ? kGhostInk : c; }

void Art::PolyFill(const std::vector<PointF>& pts, TColor fill) {
  render::Painter p(big_);
  const auto d = Dev(pts);
  p.FillPolygon(std::span<const PointF>(d), Fill(fill));
}

void Art::Poly(const std::vector<PointF>& pts, TColor fill, double pen, TColor ink) {
  PolyFill(pts, fill);
  if (pen > 0) Polyline(pts, pen, ink, true);
}

void Art::EllipseFill(double cx, double cy, double rx, double ry, TColor fill) {
  PolyFill(EllipsePts(cx, cy, rx, ry, 96), fill);
}

void Art::Ellipse(double cx, double cy, double rx, double ry, TColor fill, double pen, TColor ink) {
  Poly(EllipsePts(cx, cy, rx, ry, 96), fill, pen, ink);
}

void Art::Rect(double l, double t, double r, double b, TColor fill, double pen, TColor ink) {
  Poly(RectPts(l, t, r, b), fill, pen, ink);
}

void Art::Line(PointF a, PointF b, double pen, TColor c) {
  render::Painter p(big_);
  p.LineF(Dev(a), Dev(b), InkOf(c), DevPen(pen));
}

void Art::Polyline(const std::vector<PointF>& pts, double pen, TColor c, bool closed) {
  if (pts.size() < 2) return;
  render::Painter p(big_);
  const auto d = Dev(pts);
  for (std::size_t i = 0; i + 1 < d.size(); ++i) p.LineF(d[i], d[i + 1], InkOf(c), DevPen(pen));
  if (closed) p.LineF(d.back(), d.front(), InkOf(c), DevPen(pen));
}

void Art::Patterned(const std::vector<PointF>& outline, TColor base, const std::function<void(Art&)>& paint,
                    double pen, TColor ink) {
  if (ghost_) {
    Poly(outline, base, pen, ink);
    return;
  }
  // Draw the pattern on a scratch page and copy it through a mask of the outline.
  Art scratch(base);
  scratch.xf_ = xf_;
  paint(scratch);
  render::Bitmap mask(big_.Width(), big_.Height(), 0xFF000000u);
  {
    render::Painter p(mask);
    const auto d = Dev(outline);
    p.FillPolygon(std::span<const PointF>(d), render::RGB(255, 255, 255));
  }
  for (int y = 0; y < big_.Height(); ++y) {
    std::uint32_t* dst = big_.Row(y);
    const std::uint32_t* src = scratch.big_.Row(y);
    const std::uint32_t* m = mask.Row(y);
    for (int x = 0; x < big_.Width(); ++x) {
      const unsigned a = m[x] & 0xFF;
      if (a == 0) continue;
      if (a == 255) {
        dst[x] = src[x];
        continue;
      }
      auto mix = [a](std::uint32_t s, std::uint32_t d, int shift) {
        return ((((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
      };
      dst[x] = 0xFF000000u | mix(src[x], dst[x], 0) | mix(src[x], dst[x], 8) | mix(src[x], dst[x], 16);
    }
  }
  big_.Touch();
  if (pen > 0) Polyline(outline, pen, ink, true);
}

void Art::FillPage(TColor c) {
  render::Painter p(big_);
  p.FillRect({0, 0, big_.Width(), big_.Height()}, c);
}

void Art::PageRect(double l, double t, double r, double b, TColor c) {
  render::Painter p(big_);
  p.FillRect({static_cast<int>(l * kOversample), static_cast<int>(t * kOversample), static_cast<int>(r * kOversample),
              static_cast<int>(b * kOversample)},
             Fill(c));
}

std::vector<PointF> Art::EllipsePts(double cx, double cy, double rx, double ry, int n) {
  std::vector<PointF> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return pts;
}

std::vector<PointF> Art::RectPts(double l, double t, double r, double b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

std::vector<PointF> Art::Arc(double cx, double cy, double rx, double ry, double a0, double a1, int n) {
  // Angles in degrees, 0 = right, growing clockwise on screen (y down).
  std::vector<PointF> pts;
  for (int i = 0; i <= n; ++i) {
    const double a = (a0 + (a1 - a0) * i / n) * kPi / 180;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return pts;
}

std::vector<PointF> Art::RegularPolygon(double cx, double cy, double r, int sides, double rot) {
  std::vector<PointF> pts;
  for (int i = 0; i < sides; ++i) {
    const double a = (rot + 360.0 * i / sides) * kPi / 180;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

std::vector<PointF> Art::Star(double cx, double cy, double rOut, double rIn, int points) {
  std::vector<PointF> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = (-90 + 180.0 * i / points) * kPi / 180;
    const double r = i % 2 == 0 ? rOut : rIn;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

}  // namespace kalmira::demo
