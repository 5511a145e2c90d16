// Mouse routing: hit testing, capture, clicks on release, hover.
#include "forms/application.h"
#include "forms/form.h"

namespace kalmira {

TControl* TForm::HoverControl() const { return hover_; }

// Subtracts the frame insets to hit-test in client coordinates; a point on the frame or over no
// child falls back to the form, so the result is never null. With insets of 4 and 24, the point
// (10, 10) becomes (6, -14), so the form is returned with a negative local y.
TControl* TForm::MouseTarget(int x, int y, Point& local) const {
  Rect nc = NonClient();
  Point p{x - nc.left, y - nc.top};
  TControl* c = nullptr;
  if (p.x >= 0 && p.y >= 0 && p.x < ClientWidth() && p.y < ClientHeight()) c = ControlAtPos(p, true);
  if (!c) c = const_cast<TForm*>(this);
  Point o = c->FormOrigin();
  if (c == this) o = {nc.left, nc.top};
  local = {x - o.x, y - o.y};
  return c;
}

void TForm::DispatchMouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  HideHintText();
  lastMouse_ = {x, y};
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    // An open overlay gets the press before any control does, in coordinates measured from its own
    // corner.
    if (overlay_.owner) {
      TControl* o = overlay_.owner;
      if (overlay_.rect.Contains({x, y})) {
        o->OverlayMouse(1, x - overlay_.rect.left, y - overlay_.rect.top);
        return;
      }
      ClearOverlay(o);  // a press elsewhere closes the list and goes no further
      return;
    }
    Point local;
    TControl* target = MouseTarget(x, y, local);
    // The frame boxes act on the press and return before capture_ is set, so the matching release
    // finds no target.
    if (target == this && b == mbLeft && CloseBoxRect().Contains({x, y})) {
      Close();
      return;
    }
    if (target == this && b == mbLeft && MaximizeBoxRect().Contains({x, y})) {
      SetWindowState(WindowState() == wsMaximized ? wsNormal : wsMaximized);
      return;
    }
    if (!target->EnabledInTree()) return;
    TAliveToken t = target->AliveToken();
    // Focus moves before the press is delivered, and that can run handlers that destroy the form
    // or the target. If focus was refused, the press is dropped without capture, so no click
    // follows.
    if (TWinControl* w = target->AsWinControl(); w && w->AcceptsFocus() && w != this) {
      FocusControl(w);
      if (alive.expired() || t.expired()) return;
      if (active_ != w && w->CanFocus()) return;  // focus was refused (an entry check)
    }
    capture_ = target;
    target->MouseDown(b, s, local.x, local.y);
  });
}

void TForm::DispatchMouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible()) return;
  lastMouse_ = {x, y};
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    // A press that began on a control is finished by that control, even when the release lands on
    // the overlay.
    if (overlay_.owner && overlay_.rect.Contains({x, y}) && !capture_) {
      overlay_.owner->OverlayMouse(2, x - overlay_.rect.left, y - overlay_.rect.top);
      return;
    }
    TControl* target = capture_;
    capture_ = nullptr;
    if (!target) return;
    Point o = target == this ? Point{NonClient().left, NonClient().top} : target->FormOrigin();
    Point local{x - o.x, y - o.y};
    TAliveToken t = target->AliveToken();
    // A click needs the release inside the control: at width 80, x 79 counts and 80 does not.
    // MouseUp follows in both cases unless Click destroyed something.
    bool inside = local.x >= 0 && local.y >= 0 && local.x < target->Width() && local.y < target->Height();
    if (target == this) inside = true;
    if (b == mbLeft && inside && target->ClicksOnRelease() && target->EnabledInTree() && target->Visible()) {
      target->Click();
      if (t.expired() || alive.expired()) return;
    }
    target->MouseUp(b, s, local.x, local.y);
  });
}

void TForm::UpdateHover(int x, int y) {
  Point local;
  TControl* now = nullptr;
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) now = MouseTarget(x, y, local);
  if (now == hover_) return;
  TControl* old = hover_;
  // Set before the callbacks, so MouseLeave and MouseEnter already see the new hover control;
  // StartHintTimer reads it too.
  hover_ = now;
  ++hoverChanges_;
  if (old) old->MouseLeave();
  if (now) now->MouseEnter();
  HideHintText();
  hintControl_ = nullptr;
  StartHintTimer();
  app_->UpdateCursor();
}

void TForm::DispatchMouseMove(TShiftState s, int x, int y) {
  if (!app_ || !Visible()) return;
  bool moved = x != lastMouse_.x || y != lastMouse_.y;
  lastMouse_ = {x, y};
  if (!app_->AcceptsInput(*this)) return;
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    if (overlay_.owner && overlay_.rect.Contains({x, y})) {
      overlay_.owner->OverlayMouse(0, x - overlay_.rect.left, y - overlay_.rect.top);
      return;
    }
    UpdateHover(x, y);
    if (alive.expired()) return;
    // hintControl_ with an empty text means its hint has already gone; only real movement starts
    // the wait again.
    if (moved && hintControl_ && hintText_.empty()) StartHintTimer();
    // A captured control keeps receiving moves outside its bounds, so its coordinates can be
    // negative or exceed its size.
    TControl* target = capture_ ? capture_ : hover_;
    if (!target || !target->EnabledInTree()) return;
    Point o = target == this ? Point{NonClient().left, NonClient().top} : target->FormOrigin();
    target->MouseMove(s, x - o.x, y - o.y);
  });
}

void TForm::DispatchMouseLeave() {
  if (hover_) {
    TControl* old = hover_;
    hover_ = nullptr;
    ++hoverChanges_;
    old->MouseLeave();
  }
  HideHintText();
  if (app_ && hintTimer_) app_->Timers().Stop(hintTimer_);
}

}  // namespace kalmira
