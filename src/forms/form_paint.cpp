// Frame composition: dirty rectangles, painting the form, its children, overlay and hint
// into the frame bitmap, and presenting it.
#include <vector>

#include "forms/application.h"
#include "forms/control_paint.h"
#include "forms/form.h"

namespace kalmira {

// Keeps the stored rectangles clipped to the form and apart from one another. With {0,0,10,10}
// stored, adding {10,0,20,10} touches at x = 10, and both become {0,0,20,10}. After each merge the
// scan restarts, because the grown rectangle may now reach ones already passed.
void TForm::InvalidateFrameRect(const Rect& r) {
  Rect q = r.Intersect({0, 0, Width(), Height()});
  if (q.Empty()) return;
  // Overlapping or touching rectangles merge; many small ones become one.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < dirty_.size(); ++i) {
      const Rect& d = dirty_[i];
      if (q.left <= d.right && d.left <= q.right && q.top <= d.bottom && d.top <= q.bottom) {
        // The union must come before the erase, since d refers into dirty_.
        q = q.Union(d);
        dirty_.erase(dirty_.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
    }
  }
  dirty_.push_back(q);
  // Past 16 rectangles one bounding box replaces them, which limits the paint passes at the price
  // of repainting some unchanged pixels.
  if (dirty_.size() > 16) {
    Rect u = dirty_.front();
    for (const Rect& d : dirty_) u = u.Union(d);
    dirty_.assign(1, u);
  }
}

// Paints one dirty rectangle from back to front: the form itself in frame coordinates, then
// OnPaint and the children in client coordinates, then overlay and hint. The outer Save and
// Restore undo the translation before the last two, which use frame coordinates again.
void TForm::PaintFrameRect(render::Painter& p, const Rect& r) {
  p.Save();
  p.ClipTo(r);
  TCanvas& canvas = Canvas();
  canvas.Bind(&p);
  Rect nc = NonClient();
  const Rect client{0, 0, ClientWidth(), ClientHeight()};
  // OpaqueCover is asked in client coordinates, but Paint runs in frame coordinates, so the
  // rectangle is shifted there and back. With insets of 4 and 24, {10,30,50,60} is asked about as
  // {6,6,46,36}.
  canvas.SetCovered(OpaqueCover(*this, r.Offset(-nc.left, -nc.top).Intersect(client)).Offset(nc.left, nc.top));
  // Each stage catches its own exceptions, so a failing handler does not stop later stages or
  // leave the canvas bound to this painter.
  try {
    Paint(canvas);
  } catch (...) {
    PaintFailed(this);
  }
  canvas.Bind(nullptr);
  canvas.SetCovered({});
  p.Translate(nc.left, nc.top);
  p.ClipTo(client);
  if (OnPaint) {
    canvas.Bind(&p);
    // The copy keeps the running handler alive if it assigns OnPaint.
    auto h = OnPaint;
    try {
      h(this);
    } catch (...) {
      PaintFailed(this);
    }
    canvas.Bind(nullptr);
  }
  Rect local = r.Offset(-nc.left, -nc.top);
  // Controls without a window are painted first and windowed ones second, so windowed children lie
  // on top whatever their order in the list.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      if (child->IsWindowed() == (pass == 1)) PaintControlTree(*child, p, local);
    }
  p.Restore();
  // Overlays lie above everything, frame coordinates.
  if (overlay_.owner && !overlay_.rect.Intersect(r).Empty()) {
    p.Save();
    p.ClipTo(r);
    p.Translate(overlay_.rect.left, overlay_.rect.top);
    p.ClipTo({0, 0, overlay_.rect.Width(), overlay_.rect.Height()});
    TCanvas& oc = overlay_.owner->Canvas();
    oc.Bind(&p);
    try {
      overlay_.owner->PaintOverlay(oc, {0, 0, overlay_.rect.Width(), overlay_.rect.Height()});
    } catch (...) {
      PaintFailed(overlay_.owner);
    }
    oc.Bind(nullptr);
    p.Restore();
  }
  if (!hintText_.empty() && !hintRect_.Intersect(r).Empty()) {
    p.Save();
    p.ClipTo(r);
    p.ClipTo(hintRect_);
    p.FillRect(hintRect_, ColorToRGB(app_ ? app_->HintColor() : clInfoBk));
    p.FrameRect(hintRect_, 0, 1);
    render::FontSpec f;
    f.Color = ColorToRGB(clInfoText);
    p.SetFont(f);
    int y = hintRect_.top + 2;
    std::size_t start = 0;
    const std::string& s = hintText_.bytes();
    // The <= matters: after a trailing newline start equals the size, and one more empty line is
    // handled, just as ShowHintText counts it.
    while (start <= s.size()) {
      std::size_t nl = s.find('\n', start);
      AnsiString line = hintText_.substr(start, nl == std::string::npos ? AnsiString::npos : nl - start);
      p.TextOut(hintRect_.left + 3, y, line, f.Color);
      y += render::MeasureText(f, "Ag").cy;
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    p.Restore();
  }
}

const render::Bitmap& TForm::RenderFrame() {
  // A size change discards the old pixels, so the whole form becomes dirty.
  if (frame_.Width() != Width() || frame_.Height() != Height()) {
    frame_.Resize(Width(), Height(), 0xFF000000u);
    dirty_.assign(1, Rect{0, 0, Width(), Height()});
  }
  if (dirty_.empty() || frame_.Empty()) {
    dirty_.clear();
    return frame_;
  }
  std::vector<Rect> todo;
  // The list is emptied before painting, so an invalidation made by a paint handler waits for the
  // next frame and does not disturb this loop.
  todo.swap(dirty_);
  render::Painter p(frame_);
  for (const Rect& r : todo) PaintFrameRect(p, r);
  return frame_;
}

const render::Bitmap& TForm::RenderFull() {
  dirty_.assign(1, Rect{0, 0, Width(), Height()});
  return RenderFrame();
}

void TForm::PresentNow() {
  if (Parent() || !app_ || !Visible()) return;
  Backend& b = app_->GetBackend();
  if (!b.PresentsEagerly()) return;
  // Copied first, because RenderFrame empties dirty_.
  std::vector<Rect> changed(dirty_);
  const render::Bitmap& frame = RenderFrame();
  b.Present(*this, frame, changed);
}

void TForm::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect nc = NonClient();
  Rect client{nc.left, nc.top, Width() - nc.right, Height() - nc.bottom};
  // The background leaves out the area that opaque children will paint over anyway.
  ctrl_paint::FillAround(*p, client, canvas.Covered(), ColorToRGB(Color()));
  if (borderStyle_ == bsNone) {
    return;
  }
  Rect all{0, 0, Width(), Height()};
  // The left inset includes borderWidth_, so b is the outer frame alone: an inset of 6 with a
  // border width of 2 gives 4.
  int b = nc.left - borderWidth_;
  p->FillRect({0, 0, Width(), client.top - borderWidth_}, ColorToRGB(clBtnFace));
  p->FillRect({0, 0, b, Height()}, ColorToRGB(clBtnFace));
  p->FillRect({Width() - b, 0, Width(), Height()}, ColorToRGB(clBtnFace));
  p->FillRect({0, Height() - b, Width(), Height()}, ColorToRGB(clBtnFace));
  // This band between the outer frame and the client area takes the form's own colour.
  if (borderWidth_ > 0) {
    p->FillRect({b, client.top - borderWidth_, Width() - b, client.top}, ColorToRGB(Color()));
    p->FillRect({b, client.bottom, Width() - b, client.bottom + borderWidth_}, ColorToRGB(Color()));
    p->FillRect({b, client.top, client.left, client.bottom}, ColorToRGB(Color()));
    p->FillRect({client.right, client.top, client.right + borderWidth_, client.bottom}, ColorToRGB(Color()));
  }
  DrawEdge3D(*p, all, true, true);
  // The top inset holds the frame, the caption, one spare pixel and the border band: 26 - 2 - 4 -
  // 1 gives a caption 19 pixels high.
  int capH = nc.top - borderWidth_ - b - 1;
  Rect cap{b, b, Width() - b, b + capH};
  bool active = app_ && app_->ActiveForm() == this;
  p->FillGradient(cap, ColorToRGB(active ? clActiveCaption : clInactiveCaption),
                  ColorToRGB(active ? TColor(0xF0CAA6) : TColor(0xC0C0C0)), false);
  render::FontSpec f;
  f.Bold = true;
  f.Color = ColorToRGB(clCaptionText);
  p->SetFont(f);
  render::TextSize ts = p->TextExtent(Caption());
  p->Save();
  // The title is cut 2 pixels before the leftmost box, so a long caption cannot run under the
  // buttons.
  p->ClipTo({cap.left, cap.top, (MaximizeBoxRect().Empty() ? CloseBoxRect() : MaximizeBoxRect()).left - 2, cap.bottom});
  p->TextOut(cap.left + 4, cap.top + (capH - ts.cy) / 2, Caption(), f.Color);
  p->Restore();
  // The close box.
  Rect x = CloseBoxRect();
  if (x.Width() > 4) {
    p->FillRect(x, ColorToRGB(clBtnFace));
    DrawEdge3D(*p, x, true, true);
    int m = 4;
    p->Line({x.left + m, x.top + m - 1}, {x.right - m, x.bottom - m - 1}, 0, 2);
    p->Line({x.right - m, x.top + m - 1}, {x.left + m, x.bottom - m - 1}, 0, 2);
  }
  // The maximise box: one window, or two overlapping ones to restore.
  Rect mx = MaximizeBoxRect();
  if (mx.Width() > 4) {
    p->FillRect(mx, ColorToRGB(clBtnFace));
    DrawEdge3D(*p, mx, true, true);
    const int m = 4;
    auto window = [&](const Rect& r) {
      p->FrameRect(r, 0, 1);
      p->FillRect({r.left, r.top, r.right, r.top + 2}, 0);
    };
    if (WindowState() == wsMaximized) {
      // The rear window is drawn first, 2 pixels right of and above the front one. In a box 16 by
      // 14 at the origin they are {6,3,12,7} and {4,5,10,9}.
      window({mx.left + m + 2, mx.top + m - 1, mx.right - m, mx.bottom - m - 3});
      window({mx.left + m, mx.top + m + 1, mx.right - m - 2, mx.bottom - m - 1});
    } else {
      window({mx.left + m, mx.top + m - 1, mx.right - m, mx.bottom - m - 1});
    }
  }
}

}  // namespace kalmira
