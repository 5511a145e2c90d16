#pragma once
// A small drawing layer over the painter for the demo pictures: a logical 480 x 480 page
// drawn at twice the size, an object transform (position and separate x/y scale), dark
// outlines, pattern fills inside any outline and a "ghost" mode that draws the same shape
// in pale grey as a size reference.
#include <functional>
#include <vector>

#include "forms/render/painter.h"

namespace kalmira::demo {

using render::PointF;
using render::TColor;

inline constexpr TColor kInk = render::RGB(35, 35, 40);
inline constexpr TColor kWhite = render::RGB(255, 255, 255);

class Art {
 public:
  static constexpr int kPage = 480;
  static constexpr int kOversample = 2;

  explicit Art(TColor background = kWhite);

  // The finished 480 x 480 picture.
  render::Bitmap Result() const;
  render::Bitmap& Big() { return big_; }

  // Object transform: a local point p lands at (ox + sx * p.x, oy + sy * p.y) on the page.
  struct Xform {
    double ox = 240, oy = 240, sx = 1, sy = 1;
  };
  void SetXform(const Xform& x) { xf_ = x; }
  const Xform& GetXform() const { return xf_; }
  void Place(double cx, double cy, double scale) { xf_ = {cx, cy, scale, scale}; }

  // Ghost mode: every colour becomes a pale grey, outlines a mid grey.
  void SetGhost(bool on) { ghost_ = on; }
  bool Ghost() const { return ghost_; }

  // Shapes in local coordinates. Pen widths are page pixels, not scaled.
  void Poly(const std::vector<PointF>& pts, TColor fill, double pen = 5, TColor ink = kInk);
  void PolyFill(const std::vector<PointF>& pts, TColor fill);
  void Ellipse(double cx, double cy, double rx, double ry, TColor fill, double pen = 5, TColor ink = kInk);
  void EllipseFill(double cx, double cy, double rx, double ry, TColor fill);
  void Rect(double l, double t, double r, double b, TColor fill, double pen = 5, TColor ink = kInk);
  void Line(PointF a, PointF b, double pen, TColor c = kInk);
  void Polyline(const std::vector<PointF>& pts, double pen, TColor c = kInk, bool closed = false);

  // Fills the outline with whatever `paint` draws (in local coordinates), clipped to it.
  void Patterned(const std::vector<PointF>& outline, TColor base, const std::function<void(Art&)>& paint,
                 double pen = 5, TColor ink = kInk);

  // Page-space helpers.
  void FillPage(TColor c);
  void PageRect(double l, double t, double r, double b, TColor c);

  // Outline helpers (local coordinates).
  static std::vector<PointF> EllipsePts(double cx, double cy, double rx, double ry, int n = 72);
  static std::vector<PointF> RectPts(double l, double t, double r, double b);
  static std::vector<PointF> Arc(double cx, double cy, double rx, double ry, double a0, double a1, int n = 40);
  static std::vector<PointF> RegularPolygon(double cx, double cy, double r, int sides, double rot);
  static std::vector<PointF> Star(double cx, double cy, double rOut, double rIn, int points);

 private:
  PointF Dev(PointF p) const;  // local -> device (oversampled) pixels
  std::vector<PointF> Dev(const std::vector<PointF>& pts) const;
  double DevPen(double pen) const { return pen * kOversample; }
  TColor Fill(TColor c) const;
  TColor InkOf(TColor c) const;

  render::Bitmap big_;
  Xform xf_;
  bool ghost_ = false;
};

// A few colours shared by the drawings.
TColor Darker(TColor c, double f = 0.7);
TColor Lighter(TColor c, double f = 0.5);

}  // namespace kalmira::demo
