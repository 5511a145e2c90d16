// The one-second task cycle: one case per state, each handing over to a named step.
#include "exercise/kalmira_main_form.h"
#include "exercise/training_clock.h"
#include "text/cp1250.h"

namespace kalmira {

// A tick runs the step of the state it finds. When that step calls SetState, the new state's own
// step waits for the next tick, so a count set on entry is first lowered one second later.
void TKalmiraMainForm::TimerSecTimer(TObject*) {
  if (!ControlBar) return;  // not shown
  switch (State()) {
    case tsAnswer: TickAnswer(); break;
    case tsPaused: Scenario->AddPauseSecond(Task()); break;
    case tsFeedback: TickFeedback(); break;
    case tsBetween: TickBetween(); break;
    case tsMarked: TickMarked(); break;
    case tsShowCorrect: TickShowCorrect(); break;
    case tsTimeUp: TickTimeUp(); break;
    case tsEnding: TickEnding(); break;
    case tsInstruction: TickInstruction(); break;
    case tsItemShown: TickItemShown(); break;
    case tsTrainingOver: TickTrainingOver(); break;
    case tsPresented: TickPresented(); break;
    case tsLevelMessage: TickLevelMessage(); break;
  }
  // The unused values 3, 9 and 14 do nothing.
}

// The watch: training time, reaction time, and the bar's information.
void TKalmiraMainForm::TickAnswer() {
  const TDateTime now = Now();
  CThisCwiczenie& t = Task();
  const CThisProperties& s = Settings();
  // Training time is tested first. When both limits pass within the same second, the reaction test
  // is not reached and TimeExceeded stays as it was.
  if (TrainingTimeIsOver()) {
    EnterTimeUp();  // TimeExceeded stays 0: the task itself was not late
  } else {
    const int elapsed = WholeSeconds(ReactionSoFar(now, t.StartTime, t.ExcludedTime));
    // With 3 whole seconds gone from a limit of 10, the clock stands at 1 - 3 / 10 = 0.7.
    ControlBar->SetClockFraction(ClockFractionLeft(elapsed, s.CzasReakcji));
    if (ReactionTimeOver(now, t.StartTime, t.ExcludedTime, s.CzasReakcji)) {
      t.TimeExceeded = 1;
      EnterTimeUp();
    }
  }
  const CBaseScenario::AnswerCounts counts = Scenario->CountAnswers();
  const TDateTime shown = now - ShowTime - t.ExcludedTime;
  ControlBar->SetInfoText(ControlPanel::InfoRow::TimeWorked, DurationText(shown));
  // TrainingTimeShown is capped at one hour, so in a longer training this row can stand at
  // 00:00:00 while the training goes on; DurationText turns the negative difference into zero.
  ControlBar->SetInfoText(ControlPanel::InfoRow::TimeLeft, DurationText(TrainingTimeShown() - shown));
  ControlBar->SetInfoText(ControlPanel::InfoRow::Level, IntToStr(s.Poziom + 1));
  ControlBar->SetInfoText(ControlPanel::InfoRow::Right, IntToStr(counts.right));
  ControlBar->SetInfoText(ControlPanel::InfoRow::Wrong, IntToStr(counts.wrong));
  ControlBar->SetInfoText(ControlPanel::InfoRow::LevelNumber, IntToStr(s.Poziom + 1));
}

// One count serves two waits: above zero it runs down to the correct answer, below zero it holds
// that answer on the screen until it passes Ticks(-6).
void TKalmiraMainForm::TickFeedback() {
  CThisCwiczenie& t = Task();
  ExcludeOneSecond();
  t.Countdown -= 1;
  if (t.Countdown == 0) {
    if (t.Correct) {
      // Jumping to the end of the second wait makes the next tick leave: at tempo 1 the count
      // becomes -6, then -7, which is below the limit.
      t.Countdown = Ticks(-6);  // a right answer is not presented again
    } else if (t.CorrectPresentationPending) {
      ControlBar->ShowBanner(ControlPanel::Banner::Prawidlowe);
      Repaint();
      PresentCorrectAnswer();
      t.CorrectPresentationPending = false;
    }
  } else if (t.Countdown < Ticks(-6)) {
    ShowCentreText("", 0);
  }
}

void TKalmiraMainForm::TickBetween() {
  ExcludeOneSecond();
  PCenter->Hide();
  // The count passes through 0 before the state ends, so a count of 7 lasts eight ticks, and one
  // already negative ends at the next tick.
  if (--Task().Countdown >= 0) return;
  LeaveBetween();
}

void TKalmiraMainForm::LeaveBetween() {
  SetState(tsAnswer);
  PCenter->Show();
  if (TrainingTimeIsOver()) {
    PCenter->Hide();
    ControlBar->ShowBanner(ControlPanel::Banner::Blank);
    PlaceLine1();
    Line1->SetCaption("MINĄŁ CZAS TRENINGU"_cp);
    Line2->SetCaption("");
    Task().Countdown = Ticks(7);
    SetState(tsTrainingOver);
    InputBlocked = true;
    return;
  }
  if (Settings().InformacjaZmianyPoziomu && Scenario->LevelChangeMark != 0) {
    PCenter->Hide();
    Task().Countdown = Ticks(7);
    SetState(tsLevelMessage);
    PlaceLine1();
    Line1->SetCaption(LevelChangeMessage(Scenario->LevelChangeMark));
    // Cleared after the text is built from it, so that one level change gives one message.
    Scenario->LevelChangeMark = 0;
    return;
  }
  AdvanceItem();
}

void TKalmiraMainForm::TickMarked() {
  ExcludeOneSecond();
  if (--Task().Countdown < 0) EnterFeedback();
}

void TKalmiraMainForm::TickShowCorrect() {
  CThisCwiczenie& t = Task();
  ExcludeOneSecond();
  t.Countdown -= 1;
  if (t.Countdown == 0) {
    // The pending flag makes the presentation happen once. Without it the count jumps ahead, and
    // the next tick blanks the centre.
    if (t.CorrectPresentationPending) {
      ControlBar->ShowBanner(ControlPanel::Banner::Prawidlowe);
      Repaint();
      PresentCorrectAnswer();
      t.CorrectPresentationPending = false;
    } else {
      t.Countdown = Ticks(-6);
    }
  } else if (t.Countdown < Ticks(-6)) {
    ShowCentreText("", 0);
  }
}

void TKalmiraMainForm::TickTimeUp() {
  CThisCwiczenie& t = Task();
  // The sound is tied to the tick that finds the count at exactly 2; an entry with a lower count
  // passes in silence.
  if (Settings().InformacjaSluchowa && t.Countdown == 2) Scenario->DataFile.Play("minął czas.wav"_cp, SND_SYNC);
  ExcludeOneSecond();
  if (--t.Countdown >= 0) return;
  PCenter->Show();
  TimerOpoznienie->SetEnabled(false);
  TimerOpoznienie->SetInterval(kDelayIntervalMs);
  ControlBar->HideClock();
  SetAnswerButtons(false);
  if (Settings().Nadzorowany) {
    SetState(tsBetween);  // its negative count moves on at the next tick
  } else {
    SetState(tsShowCorrect);
    // The next tick brings this to 0, the value at which TickShowCorrect presents the answer.
    t.Countdown = 1;
    t.CorrectPresentationPending = true;
  }
}

void TKalmiraMainForm::TickEnding() {
  ExcludeOneSecond();
  PCenter->Hide();
  if (--Task().Countdown < 0) {
    SetState(tsAnswer);
    CloseTraining();
  }
}

void TKalmiraMainForm::TickInstruction() {
  ExcludeOneSecond();
  PCenter->Hide();
  if (--Task().Countdown < 0) {
    SetState(tsAnswer);
    PCenter->Show();
    StartNextItem();
  }
}

void TKalmiraMainForm::TickItemShown() {
  CThisCwiczenie& t = Task();
  if (--t.Countdown >= 0) return;
  const CThisProperties& s = Settings();
  t.Countdown = Ticks(s.Samodzielny ? 3 : 1);
  SetState(tsPresented);
  if (s.Nazywanie)
    PlayQuestionSounds();
  else if (s.Powtarzanie)
    PresentItemSounds();
}

void TKalmiraMainForm::TickTrainingOver() {
  PCenter->Hide();
  if (--Task().Countdown < 0) CloseTraining();
}

void TKalmiraMainForm::TickPresented() {
  if (--Task().Countdown >= 0) return;
  if (Settings().Nadzorowany) {
    ControlBar->ShowButton(true, "PDobrze");
    ControlBar->ShowButton(true, "PZle");
  } else {
    ControlBar->ShowButton(true, "PDalej");
  }
  SetState(tsAnswer);
  // The reaction time is measured from the moment the buttons appear, so the item's sounds and the
  // wait after them do not count against it.
  Task().StartTime = Now();
  ControlBar->SetClockFraction(1.0f);
}

void TKalmiraMainForm::TickLevelMessage() {
  ExcludeOneSecond();
  PCenter->Hide();
  if (--Task().Countdown < 0) {
    SetState(tsAnswer);
    PCenter->Show();
    AdvanceItem();
  }
}

}  // namespace kalmira
