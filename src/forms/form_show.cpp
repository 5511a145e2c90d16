// Showing, hiding, closing and the modal loop.
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/form_tab_order.h"

namespace kalmira {

using tab_order::CollectFocusable;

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
  // Its owner is the form it blocks: the modal form below it, else the last one shown.
  modalOwner_ = app->TopModal();
  if (!modalOwner_) {
    const std::vector<TForm*> shown = app->ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend() && !modalOwner_; ++it)
      if (*it != this) modalOwner_ = *it;
  }
  ownerAlive_ = modalOwner_ ? modalOwner_->AliveToken() : TAliveToken();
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

}  // namespace kalmira
