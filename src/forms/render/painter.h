#pragma once
// Software painter into an RGBA framebuffer. The window library paints every control
// through this; backends only present the finished pixels.
//
// Pixels are 32-bit 0xAABBGGRR (in memory R, G, B, A), so a colour 0x00BBGGRR becomes a
// pixel by setting the alpha byte. Every primitive is clipped before it touches a pixel.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "text/ansi_string.h"

namespace kalmira::render {

using TColor = std::uint32_t;  // 0x00BBGGRR
inline constexpr std::uint32_t ToPixel(TColor c) { return (c & 0x00FFFFFFu) | 0xFF000000u; }
inline constexpr TColor RGB(int r, int g, int b) {
  return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// n pixels set to `pixel` at the speed of a memory fill (wide stores, not one pixel a time).
void FillPixels(std::uint32_t* dst, std::size_t n, std::uint32_t pixel);

struct Point {
  int x = 0, y = 0;
};

// Sub-pixel position for anti-aliased shapes; (0, 0) is the top-left corner of pixel (0, 0).
struct PointF {
  double x = 0, y = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  static Rect XYWH(int x, int y, int w, int h) { return {x, y, Sat(0LL + x + w), Sat(0LL + y + h)}; }
  // Saturating, so a rectangle from INT_MIN to INT_MAX is merely very wide.
  int Width() const { return Sat(static_cast<long long>(right) - left); }
  int Height() const { return Sat(static_cast<long long>(bottom) - top); }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Offset(int dx, int dy) const {
    return {Sat(0LL + left + dx), Sat(0LL + top + dy), Sat(0LL + right + dx), Sat(0LL + bottom + dy)};
  }
  Rect Intersect(const Rect& o) const;
  Rect Union(const Rect& o) const;  // an empty side is ignored
  friend bool operator==(const Rect&, const Rect&) = default;

 private:
  static constexpr int Sat(long long v) {
    return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? -2147483647 - 1 : static_cast<int>(v);
  }
};

// A width x height block of pixels; also the type of decoded pictures.
//
// Every way of getting write access (non-const Row/Pixels, Resize, assignment) gives the
// bitmap a new Stamp(), so scaled copies cached by DrawImage are never stale. Code that keeps
// a pointer from Row() and writes through it later must call Touch() afterwards.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, std::uint32_t fill = 0xFF000000u);
  Bitmap(const Bitmap&) = default;
  Bitmap& operator=(const Bitmap&) = default;
  Bitmap(Bitmap&& o) noexcept;
  Bitmap& operator=(Bitmap&& o) noexcept;
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::uint32_t* Row(int y) { Touch(); return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  void Resize(int width, int height, std::uint32_t fill = 0xFF000000u);
  std::vector<std::uint32_t>& Pixels() { Touch(); return pixels_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  // Identifies the current content: equal stamps mean equal pixels.
  std::uint64_t Stamp() const { return stamp_; }
  void Touch() { stamp_ = NextStamp(); }

 private:
  static std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t stamp_ = NextStamp();
};

// A font as the window library names it. Height < 0 is the character height in pixels;
// Height > 0 the cell height (ascent + descent); 0 the default, 11 pixels; Size is points at
// 96 dpi. "Times New Roman" is drawn in Liberation Serif, "Courier New" in Liberation Mono,
// every other name ("Arial", "MS Sans Serif", ...) in Liberation Sans.
struct FontSpec {
  AnsiString Name = "MS Sans Serif";
  int Height = -11;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  TColor Color = 0;
  int Size() const;
  void SetSize(int points);
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextSize {
  int cx = 0, cy = 0;
};

enum class ImageFit {
  Stretch,        // fill the destination exactly
  Proportional,   // shrink to fit with proportions kept, never enlarge; from the top-left
  Centre,         // own size, centred, cropped by the destination
  TopLeft,        // own size from the top-left, cropped
};

// Draws into a target that keeps its size while the painter lives. Not shared between
// threads; separate painters on separate targets may run in parallel (the font and picture
// caches are locked).
class Painter {
 public:
  explicit Painter(Bitmap& target);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // State stack: translation, clip and font.
  void Save();
  void Restore();
  void Translate(int dx, int dy);
  void ClipTo(const Rect& r);  // intersect the clip with r (current coordinates)
  Rect ClipBounds() const;     // in current coordinates
  Point Origin() const;

  void FillRect(const Rect& r, TColor c);
  // A frame of penWidth pixels inside r.
  void FrameRect(const Rect& r, TColor c, int penWidth = 1);
  // A pen of width 1 draws the pixels from a up to, not including, b (so joined lines do
  // not draw their shared point twice). Wider pens are anti-aliased with round ends;
  // horizontal and vertical ones are solid rectangles.
  void Line(Point a, Point b, TColor c, int penWidth = 1);
  // Ellipses fill the rectangle's area (right and bottom exclusive) and are anti-aliased;
  // the frame's pen lies inside the bounds.
  void FillEllipse(const Rect& bounds, TColor c);
  void FrameEllipse(const Rect& bounds, TColor c, int penWidth = 1);
  // Points are pixel corners: the square (0,0) (4,0) (4,4) (0,4) covers pixels 0..3 exactly.
  // Non-zero winding, anti-aliased edges.
  void FillPolygon(std::span<const Point> pts, TColor c);

  // Additions for drawn pictures.
  void FillPolygon(std::span<const PointF> pts, TColor c);
  // Several closed contours filled together (non-zero winding), e.g. a ring or a letter.
  void FillContours(std::span<const std::vector<PointF>> contours, TColor c);
  // Filled with a colour per pixel, e.g. stripes or dots inside a ball; shader(x, y) gets the
  // pixel's current (translated) coordinates and returns 0x00BBGGRR.
  using Shader = std::function<TColor(int x, int y)>;
  void FillContours(std::span<const std::vector<PointF>> contours, const Shader& shader);
  void FillEllipse(PointF centre, double rx, double ry, TColor c);
  void FrameEllipse(PointF centre, double rx, double ry, TColor c, double penWidth);
  // An anti-aliased line with round ends between two sub-pixel points.
  void LineF(PointF a, PointF b, TColor c, double penWidth);
  // Joined anti-aliased segments drawn as one shape, so joints are not blended twice.
  void Polyline(std::span<const PointF> pts, TColor c, double penWidth, bool closed = false);
  // Rounded corners of the given radius, or of radii.x across and radii.y down (clamped to
  // half the rectangle); the frame's pen lies inside r.
  void FillRoundRect(const Rect& r, int radius, TColor c) { FillRoundRect(r, Point{radius, radius}, c); }
  void FillRoundRect(const Rect& r, Point radii, TColor c);
  void FrameRoundRect(const Rect& r, int radius, TColor c, int penWidth = 1) {
    FrameRoundRect(r, Point{radius, radius}, c, penWidth);
  }
  void FrameRoundRect(const Rect& r, Point radii, TColor c, int penWidth = 1);
  // A linear gradient from c0 at the top (or left) to c1 at the bottom (or right).
  void FillGradient(const Rect& r, TColor c0, TColor c1, bool vertical = true);
  // Fill blended over what is there; alpha 0..255.
  void FillRectAlpha(const Rect& r, TColor c, int alpha);

  void SetFont(const FontSpec& f);
  const FontSpec& Font() const;
  // Text in the current font; (x, y) is the top-left of the text cell, the baseline lies at
  // y + ascent. Windows-1250 bytes; control characters take no room and draw nothing.
  // TextExtent: the sum of the advances by the cell height (ascent + descent).
  void TextOut(int x, int y, const AnsiString& text, TColor c);
  void TextOut(int x, int y, const AnsiString& text) { TextOut(x, y, text, Font().Color); }
  TextSize TextExtent(const AnsiString& text);
  int TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
  int TextHeight(const AnsiString& text) { return TextExtent(text).cy; }

  // Pixels are copied (alpha included). A scaled picture is kept in a small cache keyed by
  // the source's Stamp() and the drawn size, so drawing it again costs only the copy.
  void DrawImage(const Bitmap& src, const Rect& dst, ImageFit fit);
  // Same placement, but blended by the source's alpha (for pictures with transparency).
  void DrawImageBlended(const Bitmap& src, const Rect& dst, ImageFit fit);

  Bitmap& Target() { return target_; }

 private:
  struct State;
  Bitmap& target_;
  std::vector<State> stack_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Text measurement without a target, for auto-sizing controls.
TextSize MeasureText(const FontSpec& font, const AnsiString& text);

// Where a picture of srcW x srcH lands inside dst for the given fit (may extend beyond dst
// for Centre and TopLeft; the drawing is cropped to dst).
Rect FitRect(int srcW, int srcH, const Rect& dst, ImageFit fit);

}  // namespace kalmira::render
