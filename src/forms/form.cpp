/*
 * Handles a form's life, frame geometry and window state, and routes exceptions to the
 * application. Construction registers the form with the current Application; destruction undoes
 * that before OnDestroy runs. Width() and Height() include the frame, and the client size is what
 * remains after NonClient(), so changes of border recompute the outer size from the client size.
 * Calls to TControl::SetBounds skip the form's own override, which is the one that reports moves
 * and sizes of a visible top-level form to the backend.
 */
#include "forms/form.h"

#include <algorithm>

#include "forms/application.h"

namespace kalmira {

namespace {
constexpr int kCaptionHeight = 18;
}  // namespace

void TForm::Guard(TObject* sender, const std::function<void()>& fn) {
  if (app_) {
    app_->Guarded(sender, fn);
    return;
  }
  // A form outliving its application: the one installed now shows it.
  Application->Guarded(sender, fn);
}

void TForm::PaintFailed(TComponent* sender) {
  (app_ ? app_ : Application)->DeferException(sender, std::current_exception());
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  app_ = Application;
  app_->RegisterForm(this);
  // A form starts hidden, 320 x 240, in the system's face colour.
  TControl::SetVisible(false);
  TControl::SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
}

TForm::~TForm() {
  MarkDestroying();
  if (app_) {
    // The timer goes first, so it can't fire for a form that is being destroyed. A zero hintTimer_
    // means none is running.
    if (hintTimer_) app_->Timers().Stop(hintTimer_);
    app_->UnregisterForm(this);
    app_->GetBackend().FormDestroyed(*this);
  }
  if (OnDestroy) {
    auto h = OnDestroy;
    try {
      h(this);
    } catch (...) {
      // Not from a destructor: the loop's next step shows it.
      (app_ ? app_ : Application)->DeferException(nullptr, std::current_exception());
    }
  }
  // The base destructors run after this body, so no pointer to a child control may remain for them
  // to trip over.
  active_ = nullptr;
  hover_ = capture_ = nullptr;
  overlay_ = {};
}

// The four fields are thicknesses, not coordinates. A sizeable form without extra border gives {4,
// 23, 4, 4}: 4 for the edge and 19 more on top for the title bar.
Rect TForm::NonClient() const {
  int b = 0, cap = 0;
  switch (borderStyle_) {
    case bsNone: break;
    case bsSingle:
    case bsDialog: b = 3; cap = kCaptionHeight + 1; break;
    case bsSizeable: b = 4; cap = kCaptionHeight + 1; break;
    case bsToolWindow:
    case bsSizeToolWin: b = 3; cap = 15; break;
  }
  return {b + borderWidth_, b + cap + borderWidth_, b + borderWidth_, b + borderWidth_};
}

// Removes borderWidth_ again, since the title bar lies outside it. For a sizeable form 320 wide, b
// is 4 and capH 18, giving {298, 6, 314, 20}; the maximise box then lands at 280 to 296.
Rect TForm::CloseBoxRect() const {
  if (borderStyle_ == bsNone) return {};
  Rect nc = NonClient();
  int b = nc.left - borderWidth_;
  int capH = nc.top - borderWidth_ - b - 1;
  return {Width() - b - capH, b + 2, Width() - b - 2, b + capH - 2};
}

Rect TForm::MaximizeBoxRect() const {
  if (borderStyle_ != bsSizeable) return {};
  Rect x = CloseBoxRect();
  const int step = x.Width() + 2;
  return {x.left - step, x.top, x.right - step, x.bottom};
}

int TForm::ClientWidth() const {
  Rect nc = NonClient();
  return std::max(0, Width() - nc.left - nc.right);
}
int TForm::ClientHeight() const {
  Rect nc = NonClient();
  return std::max(0, Height() - nc.top - nc.bottom);
}

void TForm::SetBorderStyle(TBorderStyle s) {
  if (s == borderStyle_) return;
  // The client area keeps its size, as when the window is re-created.
  int cw = ClientWidth(), ch = ClientHeight();
  // The client size had to be read before this line, because ClientWidth() depends on the current
  // style. Going from bsSizeable to bsNone at 320 x 240 leaves 312 x 213.
  borderStyle_ = s;
  Rect nc = NonClient();
  TControl::SetBounds(Left(), Top(), cw + nc.left + nc.right, ch + nc.top + nc.bottom);
  InvalidateFrameRect({0, 0, Width(), Height()});
}

void TForm::SetBorderWidth(int w) {
  // Clamped before the comparison, so a negative width on a form without extra border counts as no
  // change.
  w = std::max(0, w);
  if (w == borderWidth_) return;
  int cw = ClientWidth(), ch = ClientHeight();
  borderWidth_ = w;
  Rect nc = NonClient();
  TControl::SetBounds(Left(), Top(), cw + nc.left + nc.right, ch + nc.top + nc.bottom);
  InvalidateFrameRect({0, 0, Width(), Height()});
}

void TForm::SetWindowState(TWindowState s) {
  if (s == windowState_) return;
  TWindowState before = windowState_;
  windowState_ = s;
  if (s == wsMaximized) {
    // Must be saved before ApplyMaximised() overwrites the bounds; returning to wsNormal restores
    // them from here.
    normalBounds_ = BoundsRect();
    ApplyMaximised();
  } else if (before == wsMaximized && s == wsNormal && !normalBounds_.Empty()) {
    SetBounds(normalBounds_.left, normalBounds_.top, normalBounds_.Width(), normalBounds_.Height());
  }
  if (app_ && !Parent()) app_->GetBackend().FormChanged(*this);
}

void TForm::ApplyMaximised() {
  if (Parent() || !app_) return;
  TSize s = app_->GetBackend().ScreenSize();
  bool same = Left() == 0 && Top() == 0 && Width() == s.cx && Height() == s.cy;
  TControl::SetBounds(0, 0, s.cx, s.cy);
  if (same) Resized();  // maximising always reports a size
}

void TForm::SetPosition(TPosition p) {
  position_ = p;
  if (Visible()) ApplyPosition();
}

void TForm::ApplyPosition() {
  if (Parent() || !app_ || windowState_ == wsMaximized) return;
  if (position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter ||
      position_ == poOwnerFormCenter) {
    TSize s = app_->GetBackend().ScreenSize();
    // On a 1024 x 768 screen a 320 x 240 form goes to (352, 264).
    SetBounds((s.cx - Width()) / 2, (s.cy - Height()) / 2, Width(), Height());
  }
}

void TForm::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) ApplyAutoSize();
}

// Fits the client area to the far edges of the visible children. A single 75 x 25 child at (10,
// 10) gives 85 x 35, or 93 x 62 with a sizeable frame. With no extent at all the form keeps its
// size.
void TForm::ApplyAutoSize() {
  if (!autoSize_) return;
  int r = 0, b = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    r = std::max(r, c->Left() + c->Width());
    b = std::max(b, c->Top() + c->Height());
  }
  if (r > 0 || b > 0) {
    Rect nc = NonClient();
    TControl::SetBounds(Left(), Top(), r + nc.left + nc.right, b + nc.top + nc.bottom);
  }
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call, which overwrites the old bounds.
  bool changed = left != Left() || top != Top() || width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (changed && app_ && !Parent() && Visible()) app_->GetBackend().FormChanged(*this);
}

void TForm::Resized() {
  // frame_ still has the size of the last render, so a mismatch means the whole frame must be
  // repainted.
  if (frame_.Width() != Width() || frame_.Height() != Height()) InvalidateFrameRect({0, 0, Width(), Height()});
  TWinControl::Resized();
}

void TForm::DispatchResized(int width, int height) { SetBounds(Left(), Top(), width, height); }

}  // namespace kalmira
