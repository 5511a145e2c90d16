#include "forms/modal_loop.h"

#include <vector>

#include "forms/application.h"
#include "forms/form.h"

namespace kalmira {

TModalLoop::TModalLoop(TForm& form)
    : form_(&form), formAlive_(form.AliveToken()), app_(form.app_), refused_(!app_ || form.Parent() || form.modal_) {
  if (refused_) {
    left_ = true;
    return;
  }
  form.modalResult_ = mrNone;
  // Its owner is the form it blocks: the modal form below it, else the last one shown.
  TForm* blocked = app_->TopModal();
  if (!blocked) {
    const std::vector<TForm*> shown = app_->ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend() && !blocked; ++it)
      if (*it != &form) blocked = *it;
  }
  form.modalOwner_ = blocked;
  form.modal_ = true;
  app_->PushModal(&form);
}

TModalLoop::~TModalLoop() {
  Leave();
  if (freeAtEnd_) delete Form();
}

TForm* TModalLoop::Form() const { return formAlive_.expired() ? nullptr : form_; }

void TModalLoop::Leave() {
  if (left_) return;
  left_ = true;
  // A freed form took itself out of the application's lists.
  TForm* f = Form();
  if (!f) return;
  app_->PopModal(f);
  f->modal_ = false;
  if (started_) app_->GetBackend().ModalEnded(*f);
}

TModalResult TModalLoop::Run() {
  if (refused_ || left_) return mrCancel;
  try {
    if (form_->Visible()) {
      // Shown before: make it the active one again.
      app_->FormVisibilityChanged(*form_, true);
    } else {
      form_->Show();
    }
    if (!Form()) return mrAbort;
    started_ = true;
    app_->GetBackend().ModalStarted(*form_);
    bool stalled = false;
    while (TForm* f = Form()) {
      // Nothing can ever close the form: give up instead of waiting forever.
      if (stalled && f->modalResult_ == mrNone) f->modalResult_ = mrAbort;
      // A terminating application closes its modal forms; one that refuses stays open and
      // its loop goes on handling messages (no spinning in place).
      if (app_->Terminated() && f->modalResult_ == mrNone) f->modalResult_ = mrCancel;
      // CloseModal answers true when a handler freed the form.
      if (f->modalResult_ != mrNone && (stalled || f->CloseModal())) break;
      if (!app_->HandleMessage()) stalled = true;
    }
  } catch (...) {
    // OnShow or OnClose threw: the form stops being modal, hides, and the caller gets it.
    Leave();
    if (TForm* f = Form(); f && f->Visible()) f->Guard(f, [f] { f->Hide(); });
    throw;
  }
  TForm* f = Form();
  if (!f) return mrAbort;
  const TModalResult result = f->modalResult_;
  Leave();
  if (f->Visible()) f->Hide();
  return result;
}

}  // namespace kalmira
