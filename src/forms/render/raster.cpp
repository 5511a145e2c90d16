#include "forms/render/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kalmira::render::raster {
namespace {

constexpr int kSubRows = 16;  // vertical samples per pixel row; horizontal coverage is exact

struct Edge {
  double x0, y0, x1, y1;  // y0 < y1
  double dxdy;
  int dir;
};

struct Crossing {
  double x;
  int dir;
};

// Adds coverage w over [xa, xb) (relative to the clip's left edge) to the row accumulators.
void AddSpan(std::vector<float>& area, std::vector<float>& delta, double xa, double xb, float w,
             int width, int& lo, int& hi) {
  xa = std::clamp(xa, 0.0, double(width));
  xb = std::clamp(xb, 0.0, double(width));
  if (xb <= xa) return;
  const int ia = static_cast<int>(xa);
  const int ib = static_cast<int>(xb);
  lo = std::min(lo, ia);
  hi = std::max(hi, std::min(ib, width - 1));
  if (ia == ib) {
    area[ia] += float(xb - xa) * w;
    return;
  }
  area[ia] += float(ia + 1 - xa) * w;
  delta[ia + 1] += w;
  delta[ib] -= w;
  area[ib] += float(xb - ib) * w;  // area has width + 1 slots
}

// The scanline core; colourAt(x, y) gives the pixel for device (x, y).
template <typename ColourAt>
void Fill(Bitmap& target, const Rect& clip, std::span<const std::vector<PointF>> contours, ColourAt colourAt) {
  if (clip.Empty()) return;
  std::vector<Edge> edges;
  double minY = INFINITY, maxY = -INFINITY;
  for (const auto& c : contours) {
    const std::size_t n = c.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      PointF a = c[i], b = c[(i + 1) % n];
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
      if (a.y == b.y) continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      edges.push_back({a.x, a.y, b.x, b.y, (b.x - a.x) / (b.y - a.y), dir});
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, b.y);
    }
  }
  if (edges.empty()) return;
  // Rows bounded by the clip before anything becomes an int: a shape far off the target
  // costs nothing and converts nothing out of range.
  const double top = std::max<double>(clip.top, std::floor(minY));
  const double bottom = std::min<double>(clip.bottom, std::ceil(maxY));
  if (!(top < bottom)) return;
  const int y0 = static_cast<int>(top), y1 = static_cast<int>(bottom);
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  const int width = clip.Width();
  std::vector<float> area(width + 2, 0.f), delta(width + 2, 0.f);
  std::vector<const Edge*> active;
  std::vector<Crossing> xs;
  std::size_t next = 0;
  const float w = 1.0f / kSubRows;
  std::uint32_t* base = target.Pixels().data();
  const int stride = target.Width();

  for (int y = y0; y < y1; ++y) {
    // Edges reaching into this row.
    while (next < edges.size() && edges[next].y0 < y + 1) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    if (active.empty()) {
      if (next >= edges.size()) break;
      continue;
    }
    int lo = width, hi = -1;
    for (int s = 0; s < kSubRows; ++s) {
      const double sy = y + (s + 0.5) / kSubRows;
      xs.clear();
      for (const Edge* e : active)
        if (e->y0 <= sy && sy < e->y1) xs.push_back({e->x0 + (sy - e->y0) * e->dxdy - clip.left, e->dir});
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int wind = 0;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].dir;
        if (wind != 0) AddSpan(area, delta, xs[i].x, xs[i + 1].x, w, width, lo, hi);
      }
    }
    if (hi < lo) continue;
    std::uint32_t* row = base + static_cast<std::size_t>(y) * stride + clip.left;
    // delta and area are only ever written at indices >= lo...
    float run = 0;
    for (int x = lo; x <= hi; ++x) {
      run += delta[x];
      const float cov = std::clamp(area[x] + run, 0.f, 1.f);
      const unsigned c = static_cast<unsigned>(cov * 255.f + 0.5f);
      if (c) BlendPixel(row + x, colourAt(clip.left + x, y), c);
    }
    // ...and at most one past hi.
    std::fill(area.begin() + lo, area.begin() + hi + 2, 0.f);
    std::fill(delta.begin() + lo, delta.begin() + hi + 2, 0.f);
  }
}

}  // namespace

void FillContours(Bitmap& target, const Rect& clip, std::span<const std::vector<PointF>> contours,
                  std::uint32_t pixel) {
  Fill(target, clip, contours, [pixel](int, int) { return pixel; });
}

void FillContours(Bitmap& target, const Rect& clip, std::span<const std::vector<PointF>> contours,
                  const std::function<std::uint32_t(int x, int y)>& colourAt) {
  Fill(target, clip, contours, colourAt);
}

std::vector<PointF> Ellipse(double cx, double cy, double rx, double ry, bool clockwise) {
  rx = std::abs(rx), ry = std::abs(ry);
  const double r = std::max(rx, ry);
  // Enough segments that a chord strays less than ~0.05 px from the true curve.
  int n = 8;
  if (r > 0.5) n = static_cast<int>(std::ceil(std::numbers::pi / std::acos(std::max(-1.0, 1.0 - 0.05 / r))));
  // A multiple of four keeps the outline symmetric about both axes.
  n = (std::clamp(n, 8, 4096) + 3) / 4 * 4;
  // Vertices slightly outside the curve, so the polygon's area equals the ellipse's.
  const double grow = std::sqrt(2 * std::numbers::pi / (n * std::sin(2 * std::numbers::pi / n)));
  rx *= grow, ry *= grow;
  std::vector<PointF> pts(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n * (clockwise ? 1 : -1);
    pts[i] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
  }
  return pts;
}

std::vector<PointF> RoundRect(double l, double t, double r, double b, double rx, double ry, bool clockwise) {
  rx = std::clamp(rx, 0.0, (r - l) / 2);
  ry = std::clamp(ry, 0.0, (b - t) / 2);
  std::vector<PointF> pts;
  if (rx <= 0 || ry <= 0) {
    pts = {{l, t}, {r, t}, {r, b}, {l, b}};
  } else {
    const int n = static_cast<int>(Ellipse(0, 0, rx, ry).size());
    const int q = n / 4;
    // Corners in clockwise screen order: top-right, bottom-right, bottom-left, top-left.
    struct C { double cx, cy; int from; };
    const C corners[] = {{r - rx, t + ry, 3 * q}, {r - rx, b - ry, 0}, {l + rx, b - ry, q}, {l + rx, t + ry, 2 * q}};
    for (const C& c : corners)
      for (int i = 0; i <= q; ++i) {
        const double a = 2 * std::numbers::pi * (c.from + i) / (4.0 * q);
        pts.push_back({c.cx + rx * std::cos(a), c.cy + ry * std::sin(a)});
      }
  }
  if (!clockwise) std::reverse(pts.begin(), pts.end());
  return pts;
}

std::vector<PointF> Capsule(PointF a, PointF b, double hw) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  const double base = len > 0 ? std::atan2(dy, dx) : 0;
  int n = hw > 0.5 ? static_cast<int>(std::ceil(std::numbers::pi / std::acos(std::max(-1.0, 1.0 - 0.05 / hw)))) : 8;
  n = std::clamp(n / 2, 4, 2048);
  std::vector<PointF> pts;
  pts.reserve(2 * n + 2);
  // Half circle around b, then around a.
  for (int i = 0; i <= n; ++i) {
    const double t = base - std::numbers::pi / 2 + std::numbers::pi * i / n;
    pts.push_back({b.x + hw * std::cos(t), b.y + hw * std::sin(t)});
  }
  for (int i = 0; i <= n; ++i) {
    const double t = base + std::numbers::pi / 2 + std::numbers::pi * i / n;
    pts.push_back({a.x + hw * std::cos(t), a.y + hw * std::sin(t)});
  }
  return pts;
}

}  // namespace kalmira::render::raster
