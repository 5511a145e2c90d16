#pragma once
// Anti-aliased scanline fill of closed contours into a bitmap, shared by the painter's
// polygons, ellipses, round rectangles and thick lines.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "forms/render/painter.h"

namespace kalmira::render::raster {

// Fills the contours (device coordinates, non-zero winding) into target, touching only the
// pixels inside clip (which must lie within the target). pixel is 0xAABBGGRR, blended by
// coverage.
void FillContours(Bitmap& target, const Rect& clip, std::span<const std::vector<PointF>> contours,
                  std::uint32_t pixel);
// The same with a colour per device pixel (patterns, gradients inside a shape).
void FillContours(Bitmap& target, const Rect& clip, std::span<const std::vector<PointF>> contours,
                  const std::function<std::uint32_t(int x, int y)>& colourAt);

// Closed outlines of common shapes, in the coordinates of their arguments; usable with
// Painter::FillContours for shapes of your own (a ring, a ball with stripes).
std::vector<PointF> Ellipse(double cx, double cy, double rx, double ry, bool clockwise = true);
std::vector<PointF> RoundRect(double l, double t, double r, double b, double rx, double ry, bool clockwise = true);
std::vector<PointF> Capsule(PointF a, PointF b, double halfWidth);

// Blends one pixel p over *dst with coverage 0..255.
inline void BlendPixel(std::uint32_t* dst, std::uint32_t p, unsigned cov) {
  if (cov >= 255) {
    *dst = p;
    return;
  }
  if (cov == 0) return;
  const std::uint32_t d = *dst;
  const unsigned inv = 255 - cov;
  // Red/blue and green/alpha lanes in parallel; (x + 128 + (x >> 8)) >> 8 is x / 255 rounded.
  std::uint32_t rb = (p & 0x00FF00FFu) * cov + (d & 0x00FF00FFu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ga = ((p >> 8) & 0x00FF00FFu) * cov + ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  *dst = rb | ga;
}

}  // namespace kalmira::render::raster
