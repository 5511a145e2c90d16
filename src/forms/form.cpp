#include "forms/form.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/control_paint.h"
#include "forms/std_ctrls.h"

namespace kalmira {

namespace {
constexpr int kCaptionHeight = 18;

bool Inside(const TControl* c, const TControl* ancestor) {
  for (const TControl* p = c; p; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}

void CollectFocusable(TWinControl* w, std::vector<TWinControl*>& out) {
  for (TWinControl* c : w->TabList()) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->TabStop() && c->CanFocus()) out.push_back(c);
    CollectFocusable(c, out);
  }
}

TButton* FindButtonIn(TWinControl* w, bool isDefault) {
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    if (!c->Visible() || !c->Enabled()) continue;
    if (TButton* b = c->AsButton())
      if (isDefault ? b->Default() : b->Cancel()) return b;
    if (TWinControl* cw = c->AsWinControl())
      if (TButton* b = FindButtonIn(cw, isDefault)) return b;
  }
  return nullptr;
}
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
  active_ = nullptr;
  hover_ = capture_ = nullptr;
  overlay_ = {};
}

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
  borderStyle_ = s;
  Rect nc = NonClient();
  TControl::SetBounds(Left(), Top(), cw + nc.left + nc.right, ch + nc.top + nc.bottom);
  InvalidateFrameRect({0, 0, Width(), Height()});
}

void TForm::SetBorderWidth(int w) {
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
    SetBounds((s.cx - Width()) / 2, (s.cy - Height()) / 2, Width(), Height());
  }
}

void TForm::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) ApplyAutoSize();
}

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
  bool changed = left != Left() || top != Top() || width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (changed && app_ && !Parent() && Visible()) app_->GetBackend().FormChanged(*this);
}

void TForm::Resized() {
  if (frame_.Width() != Width() || frame_.Height() != Height()) InvalidateFrameRect({0, 0, Width(), Height()});
  TWinControl::Resized();
}

void TForm::SetVisible(bool v) {
  if (Parent() || !app_) {
    TControl::SetVisible(v);
    return;
  }
  if (v == Visible()) return;
  TAliveToken alive = AliveToken();
  if (v) {
    if (windowState_ == wsMaximized) ApplyMaximised();
    else ApplyPosition();
    ApplyAutoSize();
    TControl::SetVisible(true);
    app_->FormVisibilityChanged(*this, true);
    app_->GetBackend().FormShown(*this);
    InvalidateFrameRect({0, 0, Width(), Height()});
    if (OnShow) {
      // An exception here reaches whoever showed the form, as ShowModal's caller expects.
      auto h = OnShow;
      h(this);
      if (alive.expired() || !Visible()) return;
    }
    TWinControl* want = active_;
    if (!want || !want->CanFocus()) {
      std::vector<TWinControl*> list;
      CollectFocusable(this, list);
      want = list.empty() ? nullptr : list.front();
    }
    if (want && active_ != want) FocusControl(want);
    if (alive.expired()) return;
    if (OnActivate) {
      auto h = OnActivate;
      Guard(this, [&] { h(this); });
    }
  } else {
    HideHintText();
    if (overlay_.owner) ClearOverlay(overlay_.owner);
    if (OnHide) {
      auto h = OnHide;
      Guard(this, [&] { h(this); });
      if (alive.expired()) return;
    }
    TControl::SetVisible(false);
    app_->FormVisibilityChanged(*this, false);
    app_->GetBackend().FormHidden(*this);
    hover_ = capture_ = nullptr;
  }
}

bool TForm::CloseModal() {
  TAliveToken alive = AliveToken();
  bool canClose = true;
  if (OnCloseQuery) {
    auto h = OnCloseQuery;
    h(this, canClose);
    if (alive.expired()) return true;
  }
  TCloseAction action = canClose ? caHide : caNone;
  if (canClose && OnClose) {
    auto h = OnClose;
    h(this, action);
    if (alive.expired()) return true;
  }
  if (action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  if (action == caFree) Release();
  return true;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  TAliveToken alive = AliveToken();
  bool canClose = true;
  if (OnCloseQuery) {
    auto h = OnCloseQuery;
    h(this, canClose);
    if (alive.expired() || !canClose) return;
  }
  TCloseAction action = caHide;
  if (OnClose) {
    auto h = OnClose;
    h(this, action);
    if (alive.expired()) return;
  }
  if (action == caNone) return;
  if (app_ && app_->MainForm() == this) app_->Terminate();
  if (action == caFree) {
    Hide();
    Release();
  } else {
    Hide();
  }
}

void TForm::Release() {
  if (app_) app_->DeferFree(this);
}

TModalResult TForm::ShowModal() {
  if (!app_ || Parent()) return mrCancel;
  if (modal_) return mrCancel;  // already in its own loop
  TAliveToken alive = AliveToken();
  TApplication* app = app_;
  modalResult_ = mrNone;
  modal_ = true;
  app->PushModal(this);
  bool started = false;
  // Leaves the modal state whichever way the loop ends.
  auto finish = [&] {
    if (alive.expired()) return;
    app->PopModal(this);
    modal_ = false;
    if (started) app->GetBackend().ModalEnded(*this);
  };
  try {
    if (Visible()) {
      // Shown before: make it the active one again.
      app->FormVisibilityChanged(*this, true);
    } else {
      Show();
    }
    if (alive.expired()) return mrAbort;
    started = true;
    app->GetBackend().ModalStarted(*this);
    bool stalled = false;
    while (!alive.expired()) {
      // A terminating application closes its modal forms; one that refuses stays open and
      // its loop goes on handling messages (no spinning in place).
      if (app->Terminated() && modalResult_ == mrNone) modalResult_ = mrCancel;
      if (modalResult_ != mrNone) {
        if (stalled || CloseModal()) break;
        if (alive.expired()) break;
      }
      if (!app->HandleMessage()) {
        // Nothing can ever close the form: give up instead of waiting forever.
        stalled = true;
        if (!alive.expired() && modalResult_ == mrNone) modalResult_ = mrAbort;
      }
    }
  } catch (...) {
    // OnShow or OnClose threw: the form stops being modal, hides, and the caller gets it.
    finish();
    if (!alive.expired() && Visible()) Guard(this, [&] { Hide(); });
    throw;
  }
  if (alive.expired()) return mrAbort;
  TModalResult result = modalResult_;
  finish();
  if (Visible()) Hide();
  return result;
}

void TForm::SetActiveControl(TWinControl* c) {
  if (c && c->ParentForm() != this) return;
  if (Visible()) FocusControl(c);
  else active_ = c;
}

void TForm::FocusControl(TWinControl* c) {
  ++focusGen_;
  if (c == active_) return;
  if (c && (c->ParentForm() != this || !c->CanFocus())) return;
  const std::uint64_t gen = focusGen_;
  TAliveToken target = c ? c->AliveToken() : TAliveToken();
  TAliveToken alive = AliveToken();
  if (TWinControl* old = active_) {
    Guard(old, [&] { old->DoExit(); });
    if (alive.expired() || focusGen_ != gen) return;  // the handler moved focus itself
  }
  if (c && (target.expired() || !c->CanFocus())) return;
  active_ = c;
  if (c) {
    Guard(c, [&] { c->DoEnter(); });
  }
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> list;
  CollectFocusable(this, list);
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), active_);
  std::size_t n = list.size(), i;
  if (it == list.end()) i = forward ? 0 : n - 1;
  else i = (static_cast<std::size_t>(it - list.begin()) + (forward ? 1 : n - 1)) % n;
  FocusControl(list[i]);
}

void TForm::ForgetControl(TControl* c) {
  if (active_ && Inside(active_, c)) active_ = nullptr;
  if (hover_ && Inside(hover_, c)) hover_ = nullptr;
  if (capture_ && Inside(capture_, c)) capture_ = nullptr;
  if (spaceDown_ && Inside(spaceDown_, c)) spaceDown_ = nullptr;
  if (hintControl_ && Inside(hintControl_, c)) {
    hintControl_ = nullptr;
    HideHintText();
  }
  if (overlay_.owner && Inside(overlay_.owner, c)) ClearOverlay(overlay_.owner);
}

TButton* TForm::FindButton(bool isDefault) const { return FindButtonIn(const_cast<TForm*>(this), isDefault); }

// ---- frame ----------------------------------------------------------------------------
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
        q = q.Union(d);
        dirty_.erase(dirty_.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
    }
  }
  dirty_.push_back(q);
  if (dirty_.size() > 16) {
    Rect u = dirty_.front();
    for (const Rect& d : dirty_) u = u.Union(d);
    dirty_.assign(1, u);
  }
}

void TForm::PaintFrameRect(render::Painter& p, const Rect& r) {
  p.Save();
  p.ClipTo(r);
  TCanvas& canvas = Canvas();
  canvas.Bind(&p);
  Rect nc = NonClient();
  const Rect client{0, 0, ClientWidth(), ClientHeight()};
  canvas.SetCovered(OpaqueCover(*this, r.Offset(-nc.left, -nc.top).Intersect(client)).Offset(nc.left, nc.top));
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
    auto h = OnPaint;
    try {
      h(this);
    } catch (...) {
      PaintFailed(this);
    }
    canvas.Bind(nullptr);
  }
  Rect local = r.Offset(-nc.left, -nc.top);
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
  if (frame_.Width() != Width() || frame_.Height() != Height()) {
    frame_.Resize(Width(), Height(), 0xFF000000u);
    dirty_.assign(1, Rect{0, 0, Width(), Height()});
  }
  if (dirty_.empty() || frame_.Empty()) {
    dirty_.clear();
    return frame_;
  }
  std::vector<Rect> todo;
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
  std::vector<Rect> changed(dirty_);
  const render::Bitmap& frame = RenderFrame();
  b.Present(*this, frame, changed);
}

void TForm::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect nc = NonClient();
  Rect client{nc.left, nc.top, Width() - nc.right, Height() - nc.bottom};
  ctrl_paint::FillAround(*p, client, canvas.Covered(), ColorToRGB(Color()));
  if (borderStyle_ == bsNone) {
    return;
  }
  Rect all{0, 0, Width(), Height()};
  int b = nc.left - borderWidth_;
  p->FillRect({0, 0, Width(), client.top - borderWidth_}, ColorToRGB(clBtnFace));
  p->FillRect({0, 0, b, Height()}, ColorToRGB(clBtnFace));
  p->FillRect({Width() - b, 0, Width(), Height()}, ColorToRGB(clBtnFace));
  p->FillRect({0, Height() - b, Width(), Height()}, ColorToRGB(clBtnFace));
  if (borderWidth_ > 0) {
    p->FillRect({b, client.top - borderWidth_, Width() - b, client.top}, ColorToRGB(Color()));
    p->FillRect({b, client.bottom, Width() - b, client.bottom + borderWidth_}, ColorToRGB(Color()));
    p->FillRect({b, client.top, client.left, client.bottom}, ColorToRGB(Color()));
    p->FillRect({client.right, client.top, client.right + borderWidth_, client.bottom}, ColorToRGB(Color()));
  }
  DrawEdge3D(*p, all, true, true);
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
  p->ClipTo({cap.left, cap.top, cap.right - capH - 2, cap.bottom});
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
}

// ---- input ----------------------------------------------------------------------------
TControl* TForm::HoverControl() const { return hover_; }

Rect TForm::CloseBoxRect() const {
  if (borderStyle_ == bsNone) return {};
  Rect nc = NonClient();
  int b = nc.left - borderWidth_;
  int capH = nc.top - borderWidth_ - b - 1;
  return {Width() - b - capH, b + 2, Width() - b - 2, b + capH - 2};
}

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

bool TForm::HandleDialogKey(Word key, TShiftState shift) {
  TWinControl* target = active_;
  switch (key) {
    case VK_TAB:
      if (shift & ssCtrl) return false;
      SelectNext(!(shift & ssShift));
      return true;
    case VK_RETURN:
      if (target && target->WantsReturn()) return false;
      if (TButton* b = FindButton(true)) {
        b->Click();
        return true;
      }
      return false;
    case VK_ESCAPE:
      if (TButton* b = FindButton(false)) {
        b->Click();
        return true;
      }
      return false;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (!target || target->WantsArrows()) return false;
      SelectNext(key == VK_RIGHT || key == VK_DOWN);
      return true;
    default:
      return false;
  }
}

void TForm::DispatchKeyDown(Word key, TShiftState shift) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  HideHintText();
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    if (overlay_.owner) {
      // A dropped list takes the keys.
      TControl* o = overlay_.owner;
      if (TWinControl* w = o->AsWinControl()) {
        w->KeyDown(key, shift);
        return;
      }
    }
    TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
    // The form's own handler may free the focused control.
    TAliveToken targetAlive = target ? target->AliveToken() : TAliveToken{};
    if (keyPreview_ || !target) {
      TWinControl::KeyDown(key, shift);
      if (alive.expired() || key == 0) return;
    }
    if (target && !targetAlive.expired()) {
      target->KeyDown(key, shift);
      if (alive.expired() || key == 0) return;
    }
    HandleDialogKey(key, shift);
  });
}

void TForm::DispatchKeyUp(Word key, TShiftState shift) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
    TAliveToken targetAlive = target ? target->AliveToken() : TAliveToken{};
    if (keyPreview_ || !target) {
      TWinControl::KeyUp(key, shift);
      if (alive.expired() || key == 0) return;
    }
    if (target && !targetAlive.expired()) target->KeyUp(key, shift);
  });
}

void TForm::DispatchChar(char ch) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  if (static_cast<unsigned char>(ch) < 0x20) return;
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    if (overlay_.owner) return;
    TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
    TAliveToken targetAlive = target ? target->AliveToken() : TAliveToken{};
    if (keyPreview_ || !target) {
      TWinControl::KeyPress(ch);
      if (alive.expired() || ch == 0) return;
    }
    if (target && !targetAlive.expired()) target->KeyPress(ch);
  });
}

void TForm::DispatchMouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  HideHintText();
  lastMouse_ = {x, y};
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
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
    if (target == this && b == mbLeft && CloseBoxRect().Contains({x, y})) {
      Close();
      return;
    }
    if (!target->EnabledInTree()) return;
    TAliveToken t = target->AliveToken();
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
  hover_ = now;
  if (old) old->MouseLeave();
  if (now) now->MouseEnter();
  HideHintText();
  hintControl_ = nullptr;
  StartHintTimer();
  app_->UpdateCursor();
}

void TForm::StartHintTimer() {
  if (!app_) return;
  TimerQueue& q = app_->Timers();
  if (!hintTimer_) hintTimer_ = q.Create();
  q.Stop(hintTimer_);
  TControl* h = hover_;
  if (!h || !app_->ShowHint() || !h->HintEnabled() || h->Hint().empty()) return;
  TAliveToken alive = AliveToken();
  TAliveToken hc = h->AliveToken();
  q.Start(hintTimer_, app_->NowMs(), app_->HintPause(), [this, alive, hc, h] {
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
    if (moved && hintControl_ && hintText_.empty()) StartHintTimer();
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
    old->MouseLeave();
  }
  HideHintText();
  if (app_ && hintTimer_) app_->Timers().Stop(hintTimer_);
}

void TForm::DispatchResized(int width, int height) { SetBounds(Left(), Top(), width, height); }

void TForm::SetOverlay(TControl* owner, const Rect& rect) {
  if (overlay_.owner) InvalidateFrameRect(overlay_.rect);
  overlay_ = {owner, rect.Intersect({0, 0, Width(), Height()})};
  InvalidateFrameRect(overlay_.rect);
}

void TForm::ClearOverlay(TControl* owner) {
  if (overlay_.owner != owner) return;
  InvalidateFrameRect(overlay_.rect);
  overlay_ = {};
  owner->OverlayMouse(-1, 0, 0);  // tells the owner its overlay is gone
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
  Rect r = Rect::XYWH(at.x, at.y, w + 6, lines * lh + 4);
  if (r.right > Width()) r = r.Offset(Width() - r.right, 0);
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
