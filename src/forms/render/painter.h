#pragma once
// Software painter into an RGBA framebuffer. The window library paints every control
// through this; backends only present the finished pixels.
//
// Pixels are 32-bit 0xAABBGGRR (in memory R, G, B, A), so a colour 0x00BBGGRR becomes a
// pixel by setting the alpha byte. Every primitive is clipped before it touches a pixel.
#include <cstdint>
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

struct Point {
  int x = 0, y = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  static Rect XYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Intersect(const Rect& o) const;
  Rect Union(const Rect& o) const;  // an empty side is ignored
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A width x height block of pixels; also the type of decoded pictures.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, std::uint32_t fill = 0xFF000000u);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  void Resize(int width, int height, std::uint32_t fill = 0xFF000000u);
  std::vector<std::uint32_t>& Pixels() { return pixels_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// A font as the window library names it. Height < 0 is the character height in pixels;
// Height > 0 the cell height (ascent + descent); Size is points at 96 dpi.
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
  void Line(Point a, Point b, TColor c, int penWidth = 1);
  void FillEllipse(const Rect& bounds, TColor c);
  void FrameEllipse(const Rect& bounds, TColor c, int penWidth = 1);
  void FillPolygon(std::span<const Point> pts, TColor c);

  void SetFont(const FontSpec& f);
  const FontSpec& Font() const;
  // Text in the current font; (x, y) is the top-left of the text cell.
  void TextOut(int x, int y, const AnsiString& text, TColor c);
  void TextOut(int x, int y, const AnsiString& text) { TextOut(x, y, text, Font().Color); }
  TextSize TextExtent(const AnsiString& text);
  int TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
  int TextHeight(const AnsiString& text) { return TextExtent(text).cy; }

  void DrawImage(const Bitmap& src, const Rect& dst, ImageFit fit);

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

}  // namespace kalmira::render
