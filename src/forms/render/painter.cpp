/*
 * Draws shapes, text and pictures into a 32-bit bitmap held by reference. Drawing calls take
 * translation, clip and font from the top of a state stack, move their coordinates to device space
 * and cut the result to the clip. Straight fills, thin lines and pictures write pixels here;
 * curves, polygons and slanted wide lines become contours for raster::FillContours. The clip
 * starts as the target's bounds and ClipTo can only shrink it, which keeps the pixel loops in
 * range, so the bitmap must keep its size while a Painter is using it.
 */
#include "forms/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "forms/render/raster.h"
#include "forms/render/scale.h"
#include "forms/render/text.h"

namespace kalmira::render {

// ---- Rect, Bitmap, FontSpec ----

Rect Rect::Intersect(const Rect& o) const {
  // Rectangles that do not meet give crossed edges: 0..10 and 20..30 give left 20, right 10. These
  // become the zero rectangle.
  Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  if (r.Empty()) return Rect{};
  return r;
}

Rect Rect::Union(const Rect& o) const {
  // An empty side is left out; otherwise a zero rectangle would stretch the union to the origin.
  if (o.Empty()) return Empty() ? Rect{} : *this;
  if (Empty()) return o;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Bitmap::Bitmap(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

// The stamp moves along with the pixels it belongs to, and the emptied source is touched because
// its contents changed.
Bitmap::Bitmap(Bitmap&& o) noexcept
    : width_(o.width_), height_(o.height_), pixels_(std::move(o.pixels_)), stamp_(o.stamp_) {
  o.width_ = o.height_ = 0;
  o.pixels_.clear();
  o.Touch();
}

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  // Without this test a self-move would clear the bitmap's own pixels.
  if (this != &o) {
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = std::move(o.pixels_);
    stamp_ = o.stamp_;
    o.width_ = o.height_ = 0;
    o.pixels_.clear();
    o.Touch();
  }
  return *this;
}

void Bitmap::Resize(int width, int height, std::uint32_t fill) {
  // One bad dimension zeroes both, so a negative value is never cast to a huge size and the pixel
  // count matches the dimensions.
  if (width <= 0 || height <= 0) width = height = 0;
  width_ = width;
  height_ = height;
  // Every pixel is refilled; the old picture does not survive a resize.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  Touch();
}

namespace {

// The platform's MulDiv: a * b / c rounded half away from zero.
int MulDiv(long long a, long long b, long long c) {
  long long n = a * b;
  // Works on magnitudes and puts the sign back after, so -x rounds as the mirror of x. For 8 * 96
  // / 72: (1536 + 72) / 144 = 11. c must not be zero.
  long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(c));
  if ((n < 0) != (c < 0)) q = -q;
  return static_cast<int>(std::clamp<long long>(q, -INT32_MAX, INT32_MAX));  // negatable
}

// Device coordinates stay within +-2^29, so widths and sums of two never overflow an int.
constexpr long long kCoordLimit = 1LL << 29;

int ClampCoord(long long v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

}  // namespace

// A negative height (em size) gives a positive point size: -11 gives 8, and SetSize(8) gives -11
// back.
int FontSpec::Size() const { return -MulDiv(Height, 72, 96); }
void FontSpec::SetSize(int points) { Height = -MulDiv(points, 96, 72); }

// Works out where a picture of sw x sh goes for a destination. Negative sizes count as 0. The
// result may reach outside dst for Centre and TopLeft, so the caller has to clip it.
Rect FitRect(int sw, int sh, const Rect& dst, ImageFit fit) {
  const int dw = std::max(0, dst.Width()), dh = std::max(0, dst.Height());
  sw = std::max(0, sw);
  sh = std::max(0, sh);
  switch (fit) {
    case ImageFit::Stretch:
      return Rect::XYWH(dst.left, dst.top, dw, dh);
    case ImageFit::Proportional: {
      // A picture that already fits keeps its size; this mode never enlarges.
      if (sw <= dw && sh <= dh) return Rect::XYWH(dst.left, dst.top, sw, sh);
      if (sw == 0 || sh == 0) return Rect::XYWH(dst.left, dst.top, 0, 0);
      long long w, h;
      // Compares the aspect ratios without dividing. For 200 x 100 into 100 x 80, 200 * 80 > 100 *
      // 100, so the width is the limit and the height becomes 100 * 100 / 200 = 50.
      if (static_cast<long long>(sw) * dh > static_cast<long long>(sh) * dw) {
        w = dw;
        // At least 1, so a very flat picture does not vanish: 1000 x 1 into 100 x 100 would
        // otherwise get height 0.
        h = std::max<long long>(1, static_cast<long long>(sh) * dw / sw);
      } else {
        h = dh;
        w = std::max<long long>(1, static_cast<long long>(sw) * dh / sh);
      }
      // Undoes the minimum of 1 when the destination itself has no area.
      if (dw == 0 || dh == 0) w = h = 0;
      return Rect::XYWH(dst.left, dst.top, static_cast<int>(w), static_cast<int>(h));
    }
    case ImageFit::Centre: {
      // The offset is negative for a picture larger than the destination: 80 in 50 starts 15
      // pixels before its left edge. The sum is formed in 64 bits and held to the int range.
      const auto sat = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
      return Rect::XYWH(sat(dst.left + (0LL + dw - sw) / 2), sat(dst.top + (0LL + dh - sh) / 2), sw, sh);
    }
    case ImageFit::TopLeft:
      break;
  }
  return Rect::XYWH(dst.left, dst.top, sw, sh);
}

// ---- Painter ----

struct Painter::State {
  long long ox = 0, oy = 0;  // translation
  Rect clip;                 // device coordinates, always inside the target
  FontSpec font;
};

struct Painter::Impl {
  std::shared_ptr<CachedFont> font;
  FontSpec fontFor;  // the font request `font` was resolved for

  // Keeps the last resolved font, so a run of text in one font looks it up once. The reference
  // lasts until a call with a different font replaces it.
  CachedFont& FontOf(const FontSpec& wanted) {
    FontSpec key = wanted;
    key.Color = 0;  // the colour does not change the face
    if (!font || !(fontFor == key)) {
      font = GetFont(key);
      fontFor = key;
    }
    return *font;
  }

  // The offsets are 64-bit, so the sums cannot overflow before ClampCoord brings them back to int.
  static Rect ToDevice(const State& s, const Rect& r) {
    return {ClampCoord(r.left + s.ox), ClampCoord(r.top + s.oy), ClampCoord(r.right + s.ox),
            ClampCoord(r.bottom + s.oy)};
  }
  static Rect Visible(const State& s, const Rect& r) { return ToDevice(s, r).Intersect(s.clip); }
  static PointF ToDevice(const State& s, PointF p) { return {p.x + s.ox, p.y + s.oy}; }
  static std::vector<std::vector<PointF>> ToDevice(const State& s, std::span<const std::vector<PointF>> contours) {
    std::vector<std::vector<PointF>> dev;
    dev.reserve(contours.size());
    for (const auto& contour : contours) {
      auto& d = dev.emplace_back();
      d.reserve(contour.size());
      for (PointF p : contour) d.push_back(ToDevice(s, p));
    }
    return dev;
  }
};

Painter::Painter(Bitmap& target) : target_(target), impl_(std::make_unique<Impl>()) {
  State s;
  s.clip = Rect{0, 0, target.Width(), target.Height()};
  // A target without pixels gets the zero clip, and the drawing calls then have nothing to write.
  if (s.clip.Empty()) s.clip = Rect{};
  stack_.push_back(s);
}

Painter::~Painter() = default;

// The copy starts with the same translation, clip and font; changes to it vanish at the matching
// Restore.
void Painter::Save() { stack_.push_back(stack_.back()); }

void Painter::Restore() {
  // An unmatched Restore keeps the base state rather than emptying the stack.
  if (stack_.size() > 1) stack_.pop_back();
}

void Painter::Translate(int dx, int dy) {
  State& s = stack_.back();
  // Offsets add up but stop at the limit. Once stopped there, an opposite Translate does not lead
  // back to the start; Restore does.
  s.ox = std::clamp(s.ox + dx, -kCoordLimit, kCoordLimit);
  s.oy = std::clamp(s.oy + dy, -kCoordLimit, kCoordLimit);
}

void Painter::ClipTo(const Rect& r) {
  State& s = stack_.back();
  // The rectangle is in the current translated coordinates and is cut by the old clip, so only
  // Restore can widen the clip again.
  s.clip = Impl::Visible(s, r);
}

Rect Painter::ClipBounds() const {
  const State& s = stack_.back();
  if (s.clip.Empty()) return Rect{};
  // Takes the translation off again, so callers can compare the clip with the coordinates they
  // draw in.
  return {static_cast<int>(s.clip.left - s.ox), static_cast<int>(s.clip.top - s.oy),
          static_cast<int>(s.clip.right - s.ox), static_cast<int>(s.clip.bottom - s.oy)};
}

Point Painter::Origin() const {
  const State& s = stack_.back();
  return {static_cast<int>(s.ox), static_cast<int>(s.oy)};
}

void FillPixels(std::uint32_t* dst, std::size_t n, std::uint32_t pixel) {
#if defined(__GNUC__)
  // At -O2 a plain loop stays one 32-bit store per pixel, several times slower than the
  // memory allows; 16-byte stores reach it.
  typedef std::uint32_t Lanes __attribute__((vector_size(16)));
  const Lanes v = {pixel, pixel, pixel, pixel};
  std::size_t i = 0;
  // Blocks of 16, then of 4, then single pixels: n = 23 runs as 16 + 4 + 3. memcpy is used because
  // dst need not be aligned to 16 bytes.
  for (; i + 16 <= n; i += 16) {
    std::memcpy(dst + i, &v, 16);
    std::memcpy(dst + i + 4, &v, 16);
    std::memcpy(dst + i + 8, &v, 16);
    std::memcpy(dst + i + 12, &v, 16);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(dst + i, &v, 16);
  for (; i < n; ++i) dst[i] = pixel;
#else
  std::fill_n(dst, n, pixel);
#endif
}

namespace {

// r must already be cut to the target; nothing here checks it.
void FillDevice(Bitmap& target, const Rect& r, std::uint32_t pixel) {
  if (r.Empty()) return;
  std::uint32_t* base = target.Pixels().data();
  const std::size_t stride = static_cast<std::size_t>(target.Width());
  const std::size_t w = static_cast<std::size_t>(r.Width());
  // A rectangle inside the target and as wide as it starts at column 0, so its rows follow each
  // other in memory.
  if (w == stride) {  // whole rows: one run
    FillPixels(base + r.top * stride, w * static_cast<std::size_t>(r.Height()), pixel);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) FillPixels(base + y * stride + r.left, w, pixel);
}

void BlendDevice(Bitmap& target, const Rect& r, std::uint32_t pixel, unsigned alpha) {
  if (r.Empty() || alpha == 0) return;
  std::uint32_t* base = target.Pixels().data();
  const std::size_t stride = static_cast<std::size_t>(target.Width());
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = base + y * stride;
    for (int x = r.left; x < r.right; ++x) raster::BlendPixel(row + x, pixel, alpha);
  }
}

// round(num / den) for den > 0, halves rounded up: floor(num / den) plus one when the
// remainder is at least half of den. Nothing is doubled, so no value can overflow (32-bit
// targets have no 128-bit integer to lean on).
long long RoundDiv(long long num, long long den) {
  long long q = num / den, r = num % den;
  // Division truncates towards zero, so a negative remainder is moved to the floor: -7 / 2 gives
  // -3 rest -1, then -4 rest 1, and the half rounds up to -3.
  if (r < 0) --q, r += den;
  if (r >= den - r) ++q;
  return q;
}

// RoundDiv(t * d, n) for 0 <= t <= n and |d| <= n, n below 2^61. Device coordinates and
// the int points drawn give factors of up to 2^33, whose product no 64-bit type holds:
// such products are formed bit by bit, quotient and remainder kept apart.
long long RoundMulDiv(long long t, long long d, long long n) {
  // Two factors below 2^31 in magnitude have a product that fits in 64 bits, which covers ordinary
  // lines without the loop.
  constexpr long long kSmall = 1LL << 31;
  if (t < kSmall && d > -kSmall && d < kSmall) return RoundDiv(t * d, n);
  const long long ad = d < 0 ? -d : d;
  long long q = 0, r = 0;  // t * ad = q * n + r, 0 <= r < n, over the bits of t so far
  // Takes t from its highest bit down, doubling and then adding ad. As r stays below n and ad is
  // at most n, one subtraction after each step is enough. For t = 5, ad = 3, n = 7 the remainder
  // runs 3, 6, then 12 and 8 are each reduced once, ending at q = 2, r = 1.
  for (int bit = 62; bit >= 0; --bit) {
    q *= 2;
    r *= 2;
    if (r >= n) ++q, r -= n;
    if (t >> bit & 1) {
      r += ad;
      if (r >= n) ++q, r -= n;
    }
  }
  // Turns the quotient of the magnitude into a floor, so rounding agrees with RoundDiv: -15 / 7
  // goes from 2 rest 1 to -3 rest 6, which rounds to -2.
  if (d < 0 && r > 0) q = -q - 1, r = n - r;  // floor of the negative quotient
  else if (d < 0) q = -q;
  return r >= n - r ? q + 1 : q;
}

}  // namespace

void Painter::FillRect(const Rect& r, TColor c) {
  FillDevice(target_, Impl::Visible(stack_.back(), r), ToPixel(c));
}

void Painter::FillRectAlpha(const Rect& r, TColor c, int alpha) {
  BlendDevice(target_, Impl::Visible(stack_.back(), r), ToPixel(c), static_cast<unsigned>(std::clamp(alpha, 0, 255)));
}

void Painter::FrameRect(const Rect& r, TColor c, int penWidth) {
  if (r.Empty()) return;
  const long long pen = std::max(1, penWidth);
  // When opposite sides would meet or overlap, as with a pen of 5 on a width of 10, no inside is
  // left and the whole rectangle is filled.
  if (pen * 2 >= r.Width() || pen * 2 >= r.Height()) {
    FillRect(r, c);
    return;
  }
  const int p = static_cast<int>(pen);
  FillRect({r.left, r.top, r.right, r.top + p}, c);
  FillRect({r.left, r.bottom - p, r.right, r.bottom}, c);
  // The side strips run between the top and bottom ones, so no pixel is painted twice.
  FillRect({r.left, r.top + p, r.left + p, r.bottom - p}, c);
  FillRect({r.right - p, r.top + p, r.right, r.bottom - p}, c);
}

void Painter::Line(Point a, Point b, TColor c, int penWidth) {
  const State& s = stack_.back();
  if (s.clip.Empty()) return;
  const std::uint32_t pixel = ToPixel(c);
  if (penWidth > 1) {
    // A pen of 3 at y = 10 covers rows 9 to 11; a pen of 4 covers rows 8 to 11, the extra row
    // lying above.
    const int half = penWidth / 2;
    if (a.y == b.y || a.x == b.x) {
      // Square ends reaching as far as a round pen would.
      const long long x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
      const long long y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      const Rect r{ClampCoord(x0 - half + s.ox), ClampCoord(y0 - half + s.oy),
                   ClampCoord(x1 - half + penWidth + s.ox), ClampCoord(y1 - half + penWidth + s.oy)};
      FillDevice(target_, r.Intersect(s.clip), pixel);
      return;
    }
    // Adding 0.5 moves from a pixel's corner to its centre, where the wide pen is centred.
    LineF({a.x + 0.5, a.y + 0.5}, {b.x + 0.5, b.y + 0.5}, c, penWidth);
    return;
  }
  // One pixel per step of the longer axis, evaluated only where that axis is inside the clip,
  // so a line of any length costs at most the clip's size.
  const long long ax = a.x + s.ox, ay = a.y + s.oy, bx = b.x + s.ox, by = b.y + s.oy;
  const long long dx = bx - ax, dy = by - ay;
  const long long n = std::max(std::llabs(dx), std::llabs(dy));
  // The end point is not drawn (t stops before n), so a thin line from a point to itself draws
  // nothing, while a wide one leaves a square.
  if (n == 0) return;
  // Stepping along the longer axis puts a pixel in each column or row on the way, leaving no gaps.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? ax : ay, dMajor = xMajor ? dx : dy;
  const long long lo = xMajor ? s.clip.left : s.clip.top, hi = xMajor ? s.clip.right : s.clip.bottom;
  const long long step = dMajor > 0 ? 1 : -1;
  // t where the major coordinate major0 + step*t lies in [lo, hi).
  long long t0, t1;
  if (step > 0) {
    t0 = lo - major0;
    t1 = hi - major0;
  } else {
    // Going backwards the clip's last pixel comes first: from 10 with the clip 0..5, t0 = 6
    // reaches 4 and the last t, 10, reaches 0.
    t0 = major0 - (hi - 1);
    t1 = major0 - lo + 1;
  }
  t0 = std::max(t0, 0LL);
  t1 = std::min(t1, n);
  std::uint32_t* base = target_.Pixels().data();
  const std::size_t stride = static_cast<std::size_t>(target_.Width());
  for (long long t = t0; t < t1; ++t) {
    long long x, y;
    if (xMajor) {
      x = ax + step * t;
      // Computed from the start for each t instead of adding up steps, so a clipped line hits the
      // same pixels as the whole one.
      y = ay + RoundMulDiv(t, dy, n);
    } else {
      y = ay + step * t;
      x = ax + RoundMulDiv(t, dx, n);
    }
    // The range of t bounds only the longer axis; the other can still be outside the clip.
    if (x < s.clip.left || x >= s.clip.right || y < s.clip.top || y >= s.clip.bottom) continue;
    base[y * stride + x] = pixel;
  }
}

void Painter::LineF(PointF a, PointF b, TColor c, double penWidth) {
  const State& s = stack_.back();
  // Written as a negated test so that NaN is turned away too.
  if (!(penWidth > 0)) return;
  const std::vector<PointF> shape[] = {raster::Capsule(Impl::ToDevice(s, a), Impl::ToDevice(s, b), penWidth / 2)};
  raster::FillContours(target_, s.clip, shape, ToPixel(c));
}

void Painter::Polyline(std::span<const PointF> pts, TColor c, double penWidth, bool closed) {
  const State& s = stack_.back();
  if (!(penWidth > 0) || pts.empty()) return;
  // Every capsule winds the same way, so non-zero filling gives their union.
  std::vector<std::vector<PointF>> parts;
  const std::size_t n = pts.size();
  // Four points give three segments, or four when closed, the last one wrapping to the first
  // point. A single point gives one segment of no length, drawn as a dot.
  const std::size_t segments = n == 1 ? 1 : (closed ? n : n - 1);
  parts.reserve(segments);
  for (std::size_t i = 0; i < segments; ++i)
    parts.push_back(raster::Capsule(Impl::ToDevice(s, pts[i]), Impl::ToDevice(s, pts[(i + 1) % n]), penWidth / 2));
  raster::FillContours(target_, s.clip, parts, ToPixel(c));
}

void Painter::FillEllipse(const Rect& bounds, TColor c) {
  if (bounds.Empty()) return;
  // The sums are made in double, so large bounds do not overflow and odd sizes keep their half:
  // 0..5 has its centre at 2.5.
  FillEllipse({(double(bounds.left) + bounds.right) / 2, (double(bounds.top) + bounds.bottom) / 2},
              bounds.Width() / 2.0, bounds.Height() / 2.0, c);
}

void Painter::FrameEllipse(const Rect& bounds, TColor c, int penWidth) {
  if (bounds.Empty()) return;
  FrameEllipse({(double(bounds.left) + bounds.right) / 2, (double(bounds.top) + bounds.bottom) / 2},
               bounds.Width() / 2.0, bounds.Height() / 2.0, c, std::max(1, penWidth));
}

void Painter::FillEllipse(PointF centre, double rx, double ry, TColor c) {
  const State& s = stack_.back();
  if (!(rx > 0) || !(ry > 0)) return;
  const PointF d = Impl::ToDevice(s, centre);
  const std::vector<PointF> shape[] = {raster::Ellipse(d.x, d.y, rx, ry)};
  raster::FillContours(target_, s.clip, shape, ToPixel(c));
}

void Painter::FrameEllipse(PointF centre, double rx, double ry, TColor c, double penWidth) {
  const State& s = stack_.back();
  if (!(rx > 0) || !(ry > 0) || !(penWidth > 0)) return;
  const PointF d = Impl::ToDevice(s, centre);
  // The inner radius would be zero or negative, so there is no hole to leave.
  if (penWidth >= std::min(rx, ry)) {
    FillEllipse(centre, rx, ry, c);
    return;
  }
  // The last argument differs between the two outlines, so they wind in opposite ways and non-zero
  // filling leaves the inner one empty.
  const std::vector<PointF> ring[] = {raster::Ellipse(d.x, d.y, rx, ry, true),
                                      raster::Ellipse(d.x, d.y, rx - penWidth, ry - penWidth, false)};
  raster::FillContours(target_, s.clip, ring, ToPixel(c));
}

void Painter::FillPolygon(std::span<const Point> pts, TColor c) {
  std::vector<PointF> f;
  f.reserve(pts.size());
  // Integer points stay on pixel corners, unlike in Line, so a square from 0 to 10 covers pixels 0
  // to 9.
  for (Point p : pts) f.push_back({double(p.x), double(p.y)});
  FillPolygon(std::span<const PointF>(f), c);
}

void Painter::FillPolygon(std::span<const PointF> pts, TColor c) {
  const std::vector<PointF> shape[] = {std::vector<PointF>(pts.begin(), pts.end())};
  FillContours(shape, c);
}

void Painter::FillContours(std::span<const std::vector<PointF>> contours, TColor c) {
  const State& s = stack_.back();
  const std::vector<std::vector<PointF>> dev = Impl::ToDevice(s, contours);
  raster::FillContours(target_, s.clip, dev, ToPixel(c));
}

void Painter::FillContours(std::span<const std::vector<PointF>> contours, const Shader& shader) {
  const State& s = stack_.back();
  if (!shader) return;
  const std::vector<std::vector<PointF>> dev = Impl::ToDevice(s, contours);
  const long long ox = s.ox, oy = s.oy;
  raster::FillContours(target_, s.clip, dev, [&](int x, int y) {
    // The shader is asked in the caller's coordinates: device x 15 with an origin of 10 is passed
    // as 5.
    return ToPixel(shader(static_cast<int>(x - ox), static_cast<int>(y - oy)));
  });
}

void Painter::FillRoundRect(const Rect& r, Point radii, TColor c) {
  const int rx = radii.x, ry = radii.y;
  if (r.Empty()) return;
  // One missing radius is enough for square corners, and FillRect draws those directly.
  if (rx <= 0 || ry <= 0) {
    FillRect(r, c);
    return;
  }
  const State& s = stack_.back();
  const Rect d = Impl::ToDevice(s, r);
  const std::vector<PointF> shape[] = {raster::RoundRect(d.left, d.top, d.right, d.bottom, rx, ry)};
  raster::FillContours(target_, s.clip, shape, ToPixel(c));
}

void Painter::FrameRoundRect(const Rect& r, Point radii, TColor c, int penWidth) {
  const int rx = radii.x, ry = radii.y;
  if (r.Empty()) return;
  const int pen = std::max(1, penWidth);
  if (rx <= 0 || ry <= 0) {
    FrameRect(r, c, pen);
    return;
  }
  // The test FrameRect uses for a frame without an inside, doubled in 64 bits so a huge pen cannot
  // overflow.
  if (2LL * pen >= r.Width() || 2LL * pen >= r.Height()) {
    FillRoundRect(r, radii, c);
    return;
  }
  const State& s = stack_.back();
  const Rect d = Impl::ToDevice(s, r);
  // The inner radii shrink by the pen, which keeps the band even round the corners: radius 8 with
  // a pen of 3 leaves 5. A pen wider than the radius gives a square inner corner.
  const std::vector<PointF> ring[] = {
      raster::RoundRect(d.left, d.top, d.right, d.bottom, rx, ry, true),
      raster::RoundRect(d.left + pen, d.top + pen, d.right - pen, d.bottom - pen, std::max(0, rx - pen),
                        std::max(0, ry - pen), false)};
  raster::FillContours(target_, s.clip, ring, ToPixel(c));
}

void Painter::FillGradient(const Rect& r, TColor c0, TColor c1, bool vertical) {
  const State& s = stack_.back();
  // Colours are counted from the unclipped rectangle, so repainting a small part gives the same
  // shades as painting it all.
  const Rect full = Impl::ToDevice(s, r);
  const Rect vis = full.Intersect(s.clip);
  if (vis.Empty()) return;
  // One less than the length, so the last pixel gets exactly c1; at least 1, so a single row or
  // column does not divide by zero.
  const long long span = std::max(1, (vertical ? full.Height() : full.Width()) - 1);
  auto mix = [&](long long i) {
    std::uint32_t p = 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
      const long long a = (c0 >> (8 * ch)) & 0xFF, b = (c1 >> (8 * ch)) & 0xFF;
      p |= static_cast<std::uint32_t>(a + RoundDiv((b - a) * i, span)) << (8 * ch);
    }
    return p;
  };
  if (vertical) {
    for (int y = vis.top; y < vis.bottom; ++y) FillDevice(target_, {vis.left, y, vis.right, y + 1}, mix(y - full.top));
  } else {
    // All rows of a horizontal gradient are equal, so one is mixed and then copied.
    std::vector<std::uint32_t> row(vis.Width());
    for (int x = vis.left; x < vis.right; ++x) row[x - vis.left] = mix(x - full.left);
    std::uint32_t* base = target_.Pixels().data();
    for (int y = vis.top; y < vis.bottom; ++y)
      std::copy(row.begin(), row.end(), base + static_cast<std::size_t>(y) * target_.Width() + vis.left);
  }
}

// ---- text ----

void Painter::SetFont(const FontSpec& f) { stack_.back().font = f; }
// The reference points into the top state, so do not hold it across a Restore.
const FontSpec& Painter::Font() const { return stack_.back().font; }

void Painter::TextOut(int x, int y, const AnsiString& text, TColor c) {
  const State& s = stack_.back();
  if (s.clip.Empty() || text.empty()) return;
  CachedFont& font = impl_->FontOf(s.font);
  font.Draw(target_, s.clip, x + s.ox, y + s.oy, text.view(), ToPixel(c), s.font.Underline, s.font.StrikeOut);
}

TextSize Painter::TextExtent(const AnsiString& text) {
  CachedFont& font = impl_->FontOf(stack_.back().font);
  // The height is the font's cell, whatever the characters, so lines of one font measure equally
  // high.
  return {font.Width(text.view()), font.Metrics().ascent + font.Metrics().descent};
}

TextSize MeasureText(const FontSpec& wanted, const AnsiString& text) {
  auto font = GetFont(wanted);
  return {font->Width(text.view()), font->Metrics().ascent + font->Metrics().descent};
}

// ---- pictures ----

namespace {

// vis must lie inside both the target and the part of src it maps to; neither is checked here.
void BlitDevice(Bitmap& target, const Bitmap& src, int sx0, int sy0, const Rect& vis, bool blend) {
  // vis is in device coordinates; (sx0, sy0) is the source pixel drawn at vis's top-left.
  std::uint32_t* base = target.Pixels().data();
  const std::size_t stride = static_cast<std::size_t>(target.Width());
  for (int y = vis.top; y < vis.bottom; ++y) {
    const std::uint32_t* in = src.Row(sy0 + (y - vis.top)) + sx0;
    std::uint32_t* out = base + y * stride + vis.left;
    if (!blend) {
      // A plain copy takes the source's alpha byte along and ignores its meaning.
      std::copy_n(in, vis.Width(), out);
      continue;
    }
    for (int x = 0; x < vis.Width(); ++x) {
      const std::uint32_t p = in[x];
      // The source's alpha byte becomes the weight and the colour goes in as opaque: 0x80FF0000 is
      // blended as 0xFFFF0000 with weight 128.
      raster::BlendPixel(out + x, p | 0xFF000000u, p >> 24);
    }
  }
}

}  // namespace

static void DrawImageImpl(Bitmap& target, const Rect& clip, long long ox, long long oy, const Bitmap& src,
                          const Rect& dst, ImageFit fit, bool blend) {
  if (src.Empty() || dst.Empty() || clip.Empty()) return;
  const Rect dstDev{ClampCoord(dst.left + ox), ClampCoord(dst.top + oy), ClampCoord(dst.right + ox),
                    ClampCoord(dst.bottom + oy)};
  const Rect place = FitRect(src.Width(), src.Height(), dstDev, fit);
  // Cut by the destination as well as the clip, since a centred or top-left picture may be larger
  // than its destination.
  const Rect vis = place.Intersect(dstDev).Intersect(clip);
  if (vis.Empty()) return;
  if (place.Width() == src.Width() && place.Height() == src.Height()) {
    // The source offset skips what was cut away: a picture placed at -20 and visible from 0 is
    // read from column 20.
    BlitDevice(target, src, vis.left - place.left, vis.top - place.top, vis, blend);
    return;
  }
  // A picture drawn every frame at one size is scaled once and kept; one placed far
  // larger than the target (mostly clipped away) is scaled only where it shows.
  const bool fitsTarget = static_cast<long long>(place.Width()) * place.Height() <=
                          static_cast<long long>(target.Width()) * target.Height();
  // A null from the cache is no failure here; control goes on to scale just the visible part.
  if (auto scaled = fitsTarget ? CachedScale(src, place.Width(), place.Height()) : nullptr) {
    BlitDevice(target, *scaled, vis.left - place.left, vis.top - place.top, vis, blend);
    return;
  }
  // The region is given in the scaled picture's own coordinates, and its result begins at vis, so
  // it is copied from (0, 0).
  const Bitmap part = ScaleRegion(src, place.Width(), place.Height(), vis.Offset(-place.left, -place.top));
  BlitDevice(target, part, 0, 0, vis, blend);
}

void Painter::DrawImage(const Bitmap& src, const Rect& dst, ImageFit fit) {
  const State& s = stack_.back();
  DrawImageImpl(target_, s.clip, s.ox, s.oy, src, dst, fit, false);
}

void Painter::DrawImageBlended(const Bitmap& src, const Rect& dst, ImageFit fit) {
  const State& s = stack_.back();
  DrawImageImpl(target_, s.clip, s.ox, s.oy, src, dst, fit, true);
}

}  // namespace kalmira::render
