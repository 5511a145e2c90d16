// Showing, hiding, closing and the modal loop.
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/form_tab_order.h"
#include "forms/modal_loop.h"

namespace kalmira {

using tab_order::CollectFocusable;

void TForm::SetVisible(bool v) {
  // A form inside a parent, or without an application, only changes the flag; none of the steps
  // below apply to it.
  if (Parent() || !app_) {
    TControl::SetVisible(v);
    return;
  }
  if (v == Visible()) return;
  TAliveToken alive = AliveToken();
  if (v) {
    // Position and size are settled before the form becomes visible and the backend hears of it.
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
      // OnShow may have hidden or destroyed the form, and then focus and OnActivate must not
      // follow.
      if (alive.expired() || !Visible()) return;
    }
    // The previous active control is kept if it can still take focus; otherwise the first in Tab
    // order is chosen.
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
    // No later mouse event may reach a control remembered from before the form was hidden.
    hover_ = capture_ = nullptr;
  }
}

// Returns true when the modal form may end, including when a handler destroyed it. A refusal
// resets modalResult_, so the old result is not left pending. Unlike Close, it does not hide the
// form.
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
  // A modal form only records the result here; the close handlers are not called on this path.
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
  // The free is deferred, so a form can be released from within its own handlers.
  if (app_) app_->DeferFree(this);
}

TModalResult TForm::ShowModal() { return TModalLoop(*this).Run(); }

}  // namespace kalmira
