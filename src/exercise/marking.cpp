// Marking an answer (clicks and keys, by mode and state), the supervised feedback and the
// recording of a task's result.
#include "content/results.h"
#include "exercise/kalmira_main_form.h"

namespace kalmira {

void TKalmiraMainForm::AcceptMark(bool correct, TaskState next, bool presentationPending) {
  CThisCwiczenie& t = Task();
  t.Correct = correct;
  SetState(next);
  t.Countdown = 1;
  if (presentationPending) t.CorrectPresentationPending = true;
  SetAnswerButtons(false);
}

void TKalmiraMainForm::MarkRight() {
  const TaskState s = State();
  if (Settings().Nadzorowany) {
    if (s == tsAnswer) AcceptMark(true, tsMarked, false);
  } else if (s == tsAnswer || s == tsTimeUp) {
    AcceptMark(true, tsShowCorrect, true);
  }
}

void TKalmiraMainForm::MarkDoneIndependent() {
  const TaskState s = State();
  if (!Settings().Nadzorowany && (s == tsAnswer || s == tsTimeUp)) AcceptMark(true, tsShowCorrect, true);
}

void TKalmiraMainForm::MarkWrongClick() {
  if (State() == tsAnswer) AcceptMark(false, tsMarked, false);
}

void TKalmiraMainForm::MarkWrongKey() {
  if (State() != tsAnswer) return;
  // Independently every answer counts as given: only in time or not is recorded.
  if (Settings().Nadzorowany)
    AcceptMark(false, tsMarked, false);
  else
    AcceptMark(true, tsShowCorrect, true);
}

void TKalmiraMainForm::MarkTimeOutKey() {
  if (!Settings().Nadzorowany || State() != tsTimeUp) return;
  AcceptMark(false, tsShowCorrect, true);
  ControlBar->HideLoudspeaker();
}

void TKalmiraMainForm::MarkTimeOut() {
  AcceptMark(false, tsShowCorrect, true);
  ControlBar->HideLoudspeaker();
}

void TKalmiraMainForm::EnterFeedback() {
  CThisCwiczenie& t = Task();
  SetState(tsFeedback);
  t.Countdown = Settings().InformacjaWzrokowa ? Ticks(6) : Ticks(5);
  t.CorrectPresentationPending = true;
  ShowFeedback();
}

void TKalmiraMainForm::ShowFeedback() {
  const CThisProperties& s = Settings();
  const bool right = Task().Correct;
  if (s.InformacjaWzrokowa) ControlBar->ShowBanner(right ? ControlPanel::Banner::Dobrze : ControlPanel::Banner::Zle);
  Repaint();
  if (s.InformacjaSluchowa) Scenario->DataFile.Play(right ? "_ping_dobrze.wav" : "_ping_zle.wav", SND_SYNC);
}

void TKalmiraMainForm::RecordAnswer() {
  // The task's start is a full date and time, so an answer across midnight measures right.
  Scenario->AddResult(ResultFromTask(Task(), Settings(), Now()));
}

}  // namespace kalmira
