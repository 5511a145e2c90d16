/*
 * Holds the drawing state of controls and turns it into painter calls. Fonts and pictures report
 * changes through OnChange, and the font setters stay silent when the value is the same. Colours
 * are kept as they were set, system colours included, and pass through ColorToRGB only when
 * something is drawn or a font is handed to the painter. The canvas draws only while a painter is
 * bound to it; unbound, its drawing calls do nothing, but text can still be measured.
 */
#include "forms/graphics.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

// The stb_image implementation lives in the painter library.
#include <stb/stb_image.h>

namespace kalmira {

// The classic system palette, so screens look the same on every machine.
TColor ColorToRGB(TColor c) {
  // A colour without the system marker is literal and only loses its top byte. Otherwise the low
  // byte indexes the table, and an index of 25 or more gives black.
  if ((c & 0xFF000000u) != clSystemColor) return c & 0x00FFFFFFu;
  static constexpr TColor kSystem[] = {
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
      0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
      0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF,
  };
  unsigned i = c & 0xFFu;
  return i < std::size(kSystem) ? kSystem[i] : 0;
}

// ---- TFont ----------------------------------------------------------------------------
TFont::TFont() { spec_.Color = clWindowText; }

// OnChange is not copied: the target keeps its own listener, which is told once, and only if
// something differs.
TFont& TFont::operator=(const TFont& o) {
  if (this != &o && (!(spec_ == o.spec_) || charset_ != o.charset_)) {
    spec_ = o.spec_;
    charset_ = o.charset_;
    Changed();
  }
  return *this;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}
void TFont::SetName(const AnsiString& name) {
  if (name != spec_.Name) { spec_.Name = name; Changed(); }
}
void TFont::SetSize(int points) {
  int before = spec_.Height;
  spec_.SetSize(points);
  // Heights are compared, not points, so a size that results in the same height causes no
  // notification.
  if (spec_.Height != before) Changed();
}
void TFont::SetHeight(int height) {
  if (height != spec_.Height) { spec_.Height = height; Changed(); }
}
void TFont::SetColor(TColor c) {
  if (c != spec_.Color) { spec_.Color = c; Changed(); }
}
TFontStyles TFont::Style() const {
  return (spec_.Bold ? fsBold : 0u) | (spec_.Italic ? fsItalic : 0u) | (spec_.Underline ? fsUnderline : 0u) |
         (spec_.StrikeOut ? fsStrikeOut : 0u);
}
// Sets all four flags before a single notification, so listeners never see a half-changed style.
void TFont::SetStyle(TFontStyles s) {
  if (s == Style()) return;
  spec_.Bold = s & fsBold;
  spec_.Italic = s & fsItalic;
  spec_.Underline = s & fsUnderline;
  spec_.StrikeOut = s & fsStrikeOut;
  Changed();
}
void TFont::SetBold(bool b) { SetStyle(b ? (Style() | fsBold) : (Style() & ~unsigned(fsBold))); }
void TFont::SetCharset(int c) {
  if (c != charset_) { charset_ = c; Changed(); }
}
render::FontSpec TFont::Spec() const {
  // Only the copy gets the resolved colour; Color() still returns the system colour that was set.
  render::FontSpec s = spec_;
  s.Color = ColorToRGB(spec_.Color);
  return s;
}

// ---- TPicture -------------------------------------------------------------------------
namespace {
TPicture::Decoder& ExtraDecoder() {
  // One decoder is shared by all pictures and built on first use, so it can be registered even
  // during static initialisation.
  static TPicture::Decoder d;
  return d;
}
}  // namespace

void TPicture::SetExtraDecoder(Decoder d) { ExtraDecoder() = std::move(d); }

void TPicture::Assign(render::Bitmap bitmap) {
  bitmap_ = std::move(bitmap);
  Changed();
}

// Hands the old pixels to the caller instead of freeing them, so a sequence of pictures can
// alternate between two buffers.
void TPicture::Swap(render::Bitmap& other) {
  std::swap(bitmap_, other);
  Changed();
}

void TPicture::Clear() {
  if (bitmap_.Empty()) return;
  bitmap_ = render::Bitmap();
  Changed();
}

// Decodes into a local bitmap and replaces the old picture at the end, on failure with an empty
// one. OnChange fires in both cases.
bool TPicture::LoadFromMemory(const unsigned char* data, std::size_t size) {
  render::Bitmap out;
  bool ok = false;
  // The lower bound covers the signature bytes read below; the upper one keeps the size within the
  // int that stb_image takes.
  if (data && size > 8 && size < (std::size_t(1) << 31)) {
    bool bmp = data[0] == 'B' && data[1] == 'M';
    bool png = std::memcmp(data, "\x89PNG", 4) == 0;
    if (bmp || png) {
      int w = 0, h = 0, n = 0;
      // The header is read first, so an oversized picture is refused before its pixels are
      // decoded. The product is taken in 64 bits: 50,000 by 50,000 would overflow an int, while
      // 10,000 by 5,000 is just allowed.
      if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) && w > 0 && h > 0 &&
          static_cast<long long>(w) * h <= 50'000'000LL) {
        // The final 4 asks for four bytes per pixel whatever the file holds, which the copy relies
        // on: 100 by 50 is 20,000 bytes.
        unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
        if (px) {
          out = render::Bitmap(w, h);
          std::memcpy(out.Pixels().data(), px, static_cast<std::size_t>(w) * h * 4);
          stbi_image_free(px);
          ok = true;
        }
      }
    } else if (ExtraDecoder()) {
      try {
        ok = ExtraDecoder()(data, size, out);
      } catch (...) {
        ok = false;
      }
    }
  }
  // A decoder may have partly filled the bitmap before failing, so the remains are dropped.
  if (!ok) out = render::Bitmap();
  bitmap_ = std::move(out);
  Changed();
  return ok;
}

bool TPicture::LoadFromFile(const AnsiString& path) {
  std::string native = path.ToUtf8();
  std::replace(native.begin(), native.end(), '\\', '/');
  std::ifstream in(native, std::ios::binary);
  if (!in) {
    // A file that cannot be opened notifies only if there was a picture to clear.
    Clear();
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadFromMemory(bytes.data(), bytes.size());
}

// ---- TCanvas --------------------------------------------------------------------------
TCanvas::TCanvas() = default;

Rect TCanvas::ClipRect() const { return painter_ ? painter_->ClipBounds() : Rect{}; }

void TCanvas::FillRect(const Rect& r) {
  if (!painter_ || brush_.Style() == bsClear) return;
  painter_->FillRect(r, ColorToRGB(brush_.Color()));
}

void TCanvas::FrameRect(const Rect& r) {
  if (!painter_) return;
  painter_->FrameRect(r, ColorToRGB(brush_.Color()), 1);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!painter_) return;
  // A visible pen is at least one pixel wide here, even when its width is 0.
  const int w = pen_.Style() == psClear ? 0 : std::max(1, pen_.Width());
  // A wide pen is centred on the outline, as the platform draws it.
  const int o = w / 2;
  // Right and bottom are exclusive. With a pen of 3, (10,10,50,40) gives {9,9,51,41}: the left
  // stroke covers columns 9 to 11 around 10, the right one 48 to 50 around 49. The fill is then
  // {12,12,48,38}.
  Rect outer{left - o, top - o, right - o + (w > 0 ? w - 1 : 0), bottom - o + (w > 0 ? w - 1 : 0)};
  if (pen_.Style() == psInsideFrame) outer = {left, top, right, bottom};
  if (brush_.Style() != bsClear) {
    Rect inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    // Without a pen the fill ends one pixel earlier at the right and bottom, so (10,10,50,40)
    // fills up to 49 and 39.
    if (w == 0) inner = {left, top, right - 1, bottom - 1};
    painter_->FillRect(inner, ColorToRGB(brush_.Color()));
  }
  if (w > 0) painter_->FrameRect(outer, ColorToRGB(pen_.Color()), w);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (!painter_) return;
  Rect r{left, top, right, bottom};
  if (brush_.Style() != bsClear) painter_->FillEllipse(r, ColorToRGB(brush_.Color()));
  if (pen_.Style() != psClear && pen_.Width() > 0)
    painter_->FrameEllipse(r, ColorToRGB(pen_.Color()), pen_.Width());
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int rx, int ry) {
  if (!painter_) return;
  Rect r{left, top, right, bottom};
  // The smaller corner diameter decides and is halved: 10 and 6 give a radius of 3.
  int radius = std::max(0, std::min(rx, ry) / 2);
  if (brush_.Style() != bsClear) painter_->FillRoundRect(r, radius, ColorToRGB(brush_.Color()));
  if (pen_.Style() != psClear && pen_.Width() > 0)
    painter_->FrameRoundRect(r, radius, ColorToRGB(pen_.Color()), pen_.Width());
}

void TCanvas::LineTo(int x, int y) {
  if (painter_ && pen_.Style() != psClear && pen_.Width() > 0)
    painter_->Line(pos_, {x, y}, ColorToRGB(pen_.Color()), pen_.Width());
  // The position moves even when nothing is drawn, so the next segment starts in the right place.
  pos_ = {x, y};
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  if (!painter_) return;
  // The font is set before measuring, because the extent of the filled cell depends on it.
  painter_->SetFont(font_.Spec());
  if (brush_.Style() != bsClear) {
    render::TextSize sz = painter_->TextExtent(text);
    painter_->FillRect(Rect::XYWH(x, y, sz.cx, sz.cy), ColorToRGB(brush_.Color()));
  }
  painter_->TextOut(x, y, text, ColorToRGB(font_.Color()));
}

void TCanvas::TextRect(const Rect& r, int x, int y, const AnsiString& text) {
  if (!painter_) return;
  painter_->Save();
  painter_->ClipTo(r);
  // Fills the whole rectangle, not just the text cell as TextOut does, and text outside it is
  // clipped.
  if (brush_.Style() != bsClear) painter_->FillRect(r, ColorToRGB(brush_.Color()));
  painter_->SetFont(font_.Spec());
  painter_->TextOut(x, y, text, ColorToRGB(font_.Color()));
  painter_->Restore();
}

render::TextSize TCanvas::TextExtent(const AnsiString& text) const {
  // Measures without the painter, so layout code can ask for text sizes outside painting.
  return render::MeasureText(font_.Spec(), text);
}
int TCanvas::TextWidth(const AnsiString& text) const { return TextExtent(text).cx; }
int TCanvas::TextHeight(const AnsiString& text) const { return TextExtent(text).cy; }

void TCanvas::Draw(int x, int y, const render::Bitmap& bitmap) {
  if (!painter_ || bitmap.Empty()) return;
  painter_->DrawImage(bitmap, Rect::XYWH(x, y, bitmap.Width(), bitmap.Height()), render::ImageFit::TopLeft);
}

void TCanvas::StretchDraw(const Rect& r, const render::Bitmap& bitmap) {
  if (!painter_ || bitmap.Empty() || r.Empty()) return;
  painter_->DrawImage(bitmap, r, render::ImageFit::Stretch);
}

}  // namespace kalmira
