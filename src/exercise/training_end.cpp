// The end of a training: the last summaries, the two log lines, the host's callback with
// the training record, and the window left ready for the next showing.
#include "content/results.h"
#include "exercise/kalmira_main_form.h"
#include "forms/application.h"
#include "media/event_log.h"

namespace kalmira {

void TKalmiraMainForm::FormClose(TObject*, TCloseAction&) {
  TimerSec->SetEnabled(false);
  // A closing during the time-up animation stops it too.
  TimerOpoznienie->SetEnabled(false);
  if (!ControlBar) return;  // no training was shown
  // A display that went away broke the training off, as the therapist's Escape would.
  if (Application && Application->GetBackend().DisplayLost()) UserBreak = true;
  Scenario->SummarizeLevelBlock();
  Scenario->SummarizeTraining();
  const double percent = Scenario->Training.Total >= Settings().MinLiczbaZadan ? 99.0 : 0.0;
  WriteLog(CThisScenario::kLogName, ClosingLogLine(Scenario->Training, percent, UserBreak));
  ReportResults(percent, UserBreak);
  FreeControlBar();
  PictureCache->Clear();  // nothing kept while the window is hidden
  if (cursorHidden_) {
    if (Screen) Screen->SetCursor(savedCursor_);
    cursorHidden_ = false;
  }
}

void TKalmiraMainForm::ReportResults(double percent, bool userBreak) {
  Scenario->SummarizeLevelBlock();
  Scenario->SummarizeTraining();
  TRN_RESULTS& record = Scenario->Training;
  record.Percent = percent;
  record.UsrBreak = userBreak ? 1 : 0;
  WriteLog(CThisScenario::kLogName, LevelsLogLine(record));
  // The record's texts are valid during the call only: the reset below releases them.
  if (Callback) Callback(&record);
  Scenario->ResetResults();
}

}  // namespace kalmira
