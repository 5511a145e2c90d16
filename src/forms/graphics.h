#pragma once
// Fonts, pens, brushes, pictures and the canvas controls paint on.
#include <cstddef>
#include <functional>
#include <memory>

#include "forms/render/painter.h"
#include "forms/types.h"
#include "text/ansi_string.h"

namespace kalmira {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
inline constexpr int DEFAULT_CHARSET = 1, ANSI_CHARSET = 0, EASTEUROPE_CHARSET = 238;

// A font as controls hold it. Height < 0 is the character height in pixels; Size is points at
// 96 dpi. Every change calls OnChange (the owning control repaints and stops inheriting).
class TFont {
 public:
  TFont();
  TFont(const TFont& o) : spec_(o.spec_), charset_(o.charset_) {}
  TFont& operator=(const TFont& o);  // like Assign: fires OnChange once

  const AnsiString& Name() const { return spec_.Name; }
  void SetName(const AnsiString& name);
  int Size() const { return spec_.Size(); }
  void SetSize(int points);
  int Height() const { return spec_.Height; }
  void SetHeight(int height);
  TColor Color() const { return spec_.Color; }
  void SetColor(TColor c);
  TFontStyles Style() const;
  void SetStyle(TFontStyles s);
  bool Bold() const { return spec_.Bold; }
  void SetBold(bool b);
  int Charset() const { return charset_; }
  void SetCharset(int c);
  void Assign(const TFont& o) { *this = o; }

  // The painter's view, with the colour resolved.
  render::FontSpec Spec() const;

  std::function<void()> OnChange;

 private:
  void Changed();
  render::FontSpec spec_;
  int charset_ = DEFAULT_CHARSET;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
using enum TBrushStyle;

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { if (c != color_) { color_ = c; Changed(); } }
  int Width() const { return width_; }
  void SetWidth(int w) { if (w < 0) w = 0; if (w != width_) { width_ = w; Changed(); } }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { if (s != style_) { style_ = s; Changed(); } }
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { if (c != color_ || style_ == bsClear) { color_ = c; if (style_ == bsClear) style_ = bsSolid; Changed(); } }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { if (s != style_) { style_ = s; Changed(); } }
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// A picture: a bitmap, decoded from BMP/PNG here or from JPEG by a decoder the media layer
// registers. The pixels are the control's own copy.
class TPicture {
 public:
  using Decoder = std::function<bool(const unsigned char* data, std::size_t size, render::Bitmap& out)>;

  const render::Bitmap& Bitmap() const { return bitmap_; }
  void Assign(render::Bitmap bitmap);
  // Exchanges the bitmap with `other`, so that a caller decoding picture after picture
  // can reuse the pixel memory of the one before.
  void Swap(render::Bitmap& other);
  void Clear();
  bool Empty() const { return bitmap_.Empty(); }
  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  // False (and the picture empty) when the bytes are no picture we can decode.
  bool LoadFromMemory(const unsigned char* data, std::size_t size);
  bool LoadFromFile(const AnsiString& path);  // Windows-1250 path, '\' or '/' separators

  // Extra decoder tried after BMP/PNG (the JPEG codec). An empty function removes it.
  static void SetExtraDecoder(Decoder d);

  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  render::Bitmap bitmap_;
};

// The drawing surface of a control. While the control paints it draws through the painter
// (already translated and clipped to the control); outside painting it only measures.
class TCanvas {
 public:
  TCanvas();
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  void FillRect(const Rect& r);
  void FrameRect(const Rect& r);  // one pixel in the brush colour
  // Outline with the pen (centred on the edge for wide pens), filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void Ellipse(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int rx, int ry);
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  void LineTo(int x, int y);
  // Text in Font; with a solid brush the text cell is filled first.
  void TextOut(int x, int y, const AnsiString& text);
  void TextRect(const Rect& r, int x, int y, const AnsiString& text);
  int TextWidth(const AnsiString& text) const;
  int TextHeight(const AnsiString& text) const;
  render::TextSize TextExtent(const AnsiString& text) const;
  void Draw(int x, int y, const render::Bitmap& bitmap);
  void StretchDraw(const Rect& r, const render::Bitmap& bitmap);

  // Bound by the control while it paints.
  void Bind(render::Painter* painter) { painter_ = painter; }
  render::Painter* Painter() const { return painter_; }
  bool Drawing() const { return painter_ != nullptr; }
  Rect ClipRect() const;
  // The part of the control (its own coordinates) that children paint over entirely in
  // this paint: its background need not be filled there. Set while it paints.
  void SetCovered(const Rect& r) { covered_ = r; }
  const Rect& Covered() const { return covered_; }

 private:
  TPen pen_;
  TBrush brush_;
  TFont font_;
  render::Painter* painter_ = nullptr;
  Point pos_;
  Rect covered_;
};

}  // namespace kalmira
