/*
 * Paints and sizes four controls: a bevelled panel, a geometric shape, a picture and a
 * mouse-driven button. Property setters and mouse handlers only change fields and call
 * Invalidate(); the drawing happens later in Paint, which reads those fields afresh. Panel,
 * picture and button draw through the canvas's Painter and give up when there is none, while the
 * shape uses the canvas's own pen and brush. The picture's size, opacity test and painting share
 * one destination rectangle, so those answers agree.
 */
#include "forms/ext_ctrls.h"

#include <algorithm>

#include "forms/control_paint.h"

namespace kalmira {

namespace {
// "&Zastosuj" shows "Zastosuj" with Z underlined; "&&" is a plain "&".
AnsiString StripAccel(const AnsiString& s) {
  // "A && B" becomes "A & B". A single '&' is dropped, also at the very end of the string.
  AnsiString out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

Rect Inset(const Rect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

void FlatFrame(render::Painter& p, const Rect& r) { p.FrameRect(r, ColorToRGB(clBtnShadow), 1); }
}  // namespace

// ---- TPanel ---------------------------------------------------------------------------
TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 185, 41);
}

// Children are aligned inside this rectangle. With both bevels on, bevelWidth_ 2 and borderWidth_
// 3, d is 2 + 2 + 3 = 7 on each side. Paint shrinks its rectangle by the same amounts, so a change
// here must be made there too.
Rect TPanel::AlignRect() const {
  Rect r = ClientRect();
  int d = borderWidth_;
  if (bevelOuter_ != bvNone) d += bevelWidth_;
  if (bevelInner_ != bvNone) d += bevelWidth_;
  return Inset(r, d);
}

void TPanel::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect r = ClientRect();
  ctrl_paint::FillAround(*p, r, canvas.Covered(), ColorToRGB(Color()));
  if (bevelOuter_ != bvNone) {
    // bvSpace goes to DrawBevel even with ctl3D_ off. FlatFrame draws one pixel, yet r still
    // shrinks by the full bevelWidth_, so the caption stays put when Ctl3D changes.
    if (ctl3D_ || bevelOuter_ == bvSpace) DrawBevel(*p, r, bevelOuter_, bevelWidth_);
    else FlatFrame(*p, r);
    r = Inset(r, bevelWidth_);
  }
  r = Inset(r, borderWidth_);
  if (bevelInner_ != bvNone) {
    if (ctl3D_ || bevelInner_ == bvSpace) DrawBevel(*p, r, bevelInner_, bevelWidth_);
    else FlatFrame(*p, r);
    r = Inset(r, bevelWidth_);
  }
  if (!Caption().empty()) {
    AnsiString text = StripAccel(Caption());
    render::FontSpec f = Font().Spec();
    if (!EnabledInTree()) f.Color = ColorToRGB(clGrayText);
    // The font must be set before TextExtent, which measures with it.
    p->SetFont(f);
    render::TextSize ts = p->TextExtent(text);
    int x = alignment_ == taCenter ? r.left + (r.Width() - ts.cx) / 2
            : alignment_ == taRightJustify ? r.right - ts.cx
                                           : r.left;
    p->TextOut(x, r.top + (r.Height() - ts.cy) / 2, text, f.Color);
  }
}

// ---- TShape ---------------------------------------------------------------------------
TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 65);
  // Callers change the pen and brush through the references from Pen() and Brush(), so these
  // callbacks are what triggers the repaint.
  pen_.OnChange = [this] { Invalidate(); };
  brush_.OnChange = [this] { Invalidate(); };
}

void TShape::Paint(TCanvas& canvas) {
  canvas.Pen().SetColor(pen_.Color());
  canvas.Pen().SetWidth(pen_.Width());
  canvas.Pen().SetStyle(pen_.Style());
  canvas.Brush().SetColor(brush_.Color());
  canvas.Brush().SetStyle(brush_.Style());
  // The outline is centred on its path, so the shape moves in by half the pen width. At 65 wide
  // with pen 3, x is 1 and w is 63; with psClear pw is 0 and w stays 65.
  const int pw = pen_.Style() == psClear ? 0 : pen_.Width();
  int x = pw / 2, y = pw / 2;
  int w = Width() - pw + 1, h = Height() - pw + 1;
  if (pw == 0) {
    --w;
    --h;
  }
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    // The largest centred square: 65 x 41 with pen 1 gives s = 41 and x = 12.
    int s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (shape_) {
    case stRectangle:
    case stSquare:
      canvas.Rectangle(x, y, x + w, y + h);
      break;
    case stRoundRect:
    case stRoundSquare: {
      int s = std::min(w, h) / 4;
      canvas.RoundRect(x, y, x + w, y + h, s, s);
      break;
    }
    case stEllipse:
    case stCircle:
      canvas.Ellipse(x, y, x + w, y + h);
      break;
  }
}

// ---- TImage ---------------------------------------------------------------------------
TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged() {
  // An empty picture leaves the control at its present size instead of collapsing it.
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) PictureChanged();
}

// Proportional alone only shrinks: in a 105 x 105 control a 50 x 40 picture keeps its size, while
// 200 x 100 becomes 105 x 52, and centring then moves it down by 26.
Rect TImage::DestRect() const {
  int w = picture_.Width(), h = picture_.Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      const double aspect = static_cast<double>(w) / h;
      if (w > h) {
        w = cw;
        h = static_cast<int>(cw / aspect);
        // Fitting the width can still overflow the height. In 105 x 40, a 200 x 100 picture first
        // gets h = 52, then is refitted to 80 x 40.
        if (h > ch) {
          h = ch;
          w = static_cast<int>(ch * aspect);
        }
      } else {
        h = ch;
        w = static_cast<int>(ch * aspect);
        if (w > cw) {
          w = cw;
          h = static_cast<int>(cw / aspect);
        }
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  Rect r{0, 0, w, h};
  if (center_) r = r.Offset((cw - w) / 2, (ch - h) / 2);
  return r;
}

bool TImage::Opaque() const {
  if (transparent_ || picture_.Empty()) return false;
  const Rect d = DestRect(), all = ClientRect();
  return d.Intersect(all) == all;
}

void TImage::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p || picture_.Empty()) return;
  Rect d = DestRect();
  if (d.Empty()) return;
  const render::Bitmap& b = picture_.Bitmap();
  const render::ImageFit fit =
      d.Width() == b.Width() && d.Height() == b.Height() ? render::ImageFit::TopLeft : render::ImageFit::Stretch;
  if (transparent_) p->DrawImageBlended(b, d, fit);
  else p->DrawImage(b, d, fit);
}

// ---- TSpeedButton ---------------------------------------------------------------------
TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::Paint(TCanvas& canvas) {
  if (OnPaint) {
    // Calling a copy keeps the handler alive if it replaces OnPaint while running.
    auto h = OnPaint;
    h(this);
    return;
  }
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect r = ClientRect();
  p->FillRect(r, ColorToRGB(Color()));
  const bool sunk = pressed_ || down_;
  if (!flat_ || hot_ || sunk) DrawEdge3D(*p, r, !sunk, !flat_);
  AnsiString text = StripAccel(Caption());
  if (text.empty()) return;
  render::FontSpec f = Font().Spec();
  if (!EnabledInTree()) f.Color = ColorToRGB(clGrayText);
  p->SetFont(f);
  render::TextSize ts = p->TextExtent(text);
  int off = sunk ? 1 : 0;
  p->TextOut((r.Width() - ts.cx) / 2 + off, (r.Height() - ts.cy) / 2 + off, text, f.Color);
}

void TSpeedButton::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    // Set before the inherited call, so code run from there already sees Pressed() as true.
    pressed_ = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(b, s, x, y);
}

void TSpeedButton::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft && pressed_) {
    pressed_ = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(b, s, x, y);
}

void TSpeedButton::MouseEnter() {
  hot_ = true;
  // Without flat_ the edge is always drawn, so hovering changes nothing on screen.
  if (flat_) Invalidate();
}

void TSpeedButton::MouseLeave() {
  hot_ = false;
  if (flat_) Invalidate();
}

}  // namespace kalmira
