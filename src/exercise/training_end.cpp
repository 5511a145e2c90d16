// The end of a training: the session completes and reports the record, and the window is
// left ready for the next showing.
#include "exercise/kalmira_main_form.h"
#include "forms/application.h"

namespace kalmira {

void TKalmiraMainForm::FormClose(TObject*, TCloseAction&) {
  TimerSec->SetEnabled(false);
  // A closing during the time-up animation stops it too.
  TimerOpoznienie->SetEnabled(false);
  if (!ControlBar) return;  // no training was shown
  // A display that went away broke the training off, as the therapist's Escape would.
  Session->End(Application && Application->GetBackend().DisplayLost());
  FreeControlBar();
  PictureCache->Clear();  // nothing kept while the window is hidden
  if (cursorHidden_) {
    if (Screen) Screen->SetCursor(savedCursor_);
    cursorHidden_ = false;
  }
}

}  // namespace kalmira
