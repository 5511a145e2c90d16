// What lies above a form's controls: a dropped list's overlay and the hint box.
#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"

namespace kalmira {

// Both the old and the new area are invalidated, so moving or replacing an overlay leaves no
// remains behind.
void TForm::SetOverlay(TControl* owner, const Rect& rect) {
  if (overlay_.owner) InvalidateFrameRect(overlay_.rect);
  overlay_ = {owner, rect.Intersect({0, 0, Width(), Height()})};
  InvalidateFrameRect(overlay_.rect);
}

void TForm::ClearOverlay(TControl* owner) {
  // A control that no longer owns the overlay cannot close another's.
  if (overlay_.owner != owner) return;
  InvalidateFrameRect(overlay_.rect);
  // Emptied before the callback, so an owner that looks or calls back finds no overlay.
  overlay_ = {};
  owner->OverlayMouse(-1, 0, 0);  // tells the owner its overlay is gone
}

void TForm::StartHintTimer() {
  if (!app_) return;
  TimerQueue& q = app_->Timers();
  // One timer serves both the wait and the later hiding; stopping it first makes each call restart
  // the wait.
  if (!hintTimer_) hintTimer_ = q.Create();
  q.Stop(hintTimer_);
  TControl* h = hover_;
  if (!h || !app_->ShowHint() || !h->HintEnabled() || h->Hint().empty()) return;
  TAliveToken alive = AliveToken();
  TAliveToken hc = h->AliveToken();
  q.Start(hintTimer_, app_->NowMs(), app_->HintPause(), [this, alive, hc, h] {
    // The tokens are tested before h is used, since form or control may have died during the wait.
    if (alive.expired() || hc.expired() || hover_ != h) return;
    app_->Timers().Stop(hintTimer_);
    hintControl_ = h;
    ShowHintText(h->Hint(), {lastMouse_.x, lastMouse_.y + 20});
    app_->Timers().Start(hintTimer_, app_->NowMs(), app_->HintHidePause(), [this, alive] {
      if (alive.expired()) return;
      app_->Timers().Stop(hintTimer_);
      HideHintText();
    });
  });
}

void TForm::ShowHintText(const AnsiString& text, Point at) {
  HideHintText();
  if (text.empty()) return;
  render::FontSpec f;
  int w = 0, lines = 0;
  std::size_t start = 0;
  const std::string& s = text.bytes();
  while (true) {
    std::size_t nl = s.find('\n', start);
    AnsiString line = text.substr(start, nl == std::string::npos ? AnsiString::npos : nl - start);
    w = std::max(w, render::MeasureText(f, line).cx);
    ++lines;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  int lh = render::MeasureText(f, "Ag").cy;
  // Two lines of height 13, the widest 50, give a box 56 by 30.
  Rect r = Rect::XYWH(at.x, at.y, w + 6, lines * lh + 4);
  if (r.right > Width()) r = r.Offset(Width() - r.right, 0);
  // A hint that does not fit below is flipped up so its bottom is at.y - 24, which is 4 pixels
  // above the pointer when the timer placed it. The left and top corrections come last, so an
  // oversized hint keeps its beginning visible.
  if (r.bottom > Height()) r = r.Offset(0, at.y - 24 - r.Height() - r.top);
  if (r.left < 0) r = r.Offset(-r.left, 0);
  if (r.top < 0) r = r.Offset(0, -r.top);
  hintText_ = text;
  hintRect_ = r;
  InvalidateFrameRect(r);
}

void TForm::HideHintText() {
  if (hintText_.empty()) return;
  InvalidateFrameRect(hintRect_);
  hintText_.clear();
}

}  // namespace kalmira
