/*
 * Runs a training as a state machine that touches no window: each step works on the current task
 * and queues screen commands, which are handed back in order. Begin reads the settings and opens
 * with the instruction; Tick and Input then move the state, while AnimationTick lowers the clock
 * during time-up. An item is shown, presented and awaits its answer; a mark or a time-up leads
 * towards a blank pause, after which the result is recorded and the next item starts. End
 * summarises, logs and reports the record, then resets the results. Tick and Input return nothing
 * unless a training is running.
 */
#include "exercise/training_session.h"

#include "content/results.h"
#include "exercise/training_clock.h"
#include "media/event_log.h"
#include "text/cp1250.h"

namespace kalmira {

namespace {

// "jaki?" -> "jaki.wav": the question without its last character.
AnsiString QuestionSound(const AnsiString& question) {
  // An empty question has no last character to drop, so it gives an empty name and not a bare
  // ".wav".
  if (question.empty()) return AnsiString();
  return question.substr(0, question.size() - 1) + ".wav";
}

}  // namespace

// ---- steps ----------------------------------------------------------------------------

ScreenCommands TrainingSession::Begin(TDateTime now) {
  out_.clear();
  now_ = now;
  showTime_ = now;
  // Comes before the level and the tempo are read from the settings below.
  scenario_.PropertiesFromForm();
  scenario_.ResetTraining();
  userBreak_ = false;
  inputBlocked_ = false;
  // Poziom counts from 0 and the reported levels from 1, so Poziom 0 is recorded as start level 1.
  startLevel_ = settings().Poziom + 1;
  // A page without a tempo (or an unknown one) trains at the slow tempo.
  tempo_ = TempoOr(settings().Szybkosc, 1);
  running_ = true;

  Emit(ScreenCommand::kClearItem);
  Emit(ScreenCommand::kItemPanel, false);
  Line1("Proszę powiedzieć,"_cp);
  EmitText(ScreenCommand::kLine2, "jakie to jest."_cp);
  if (settings().InformacjaSluchowa) Play("Proszę powiedzieć, jakie to jest.wav"_cp, false);
  // A fixed count that the tempo does not divide: 4 runs down to -1, and the fifth tick starts the
  // first item.
  task().Countdown = 4;
  SetState(tsInstruction);
  Emit(ScreenCommand::kTaskTimer, true);
  return Done();
}

ScreenCommands TrainingSession::Tick(TDateTime now) {
  out_.clear();
  if (!running_) return {};
  // The whole step works with this one time, so the limit tests, the start times and the recorded
  // result of one tick agree with each other.
  now_ = now;
  switch (State()) {
    case tsAnswer: TickAnswer(); break;
    case tsPaused: scenario_.AddPauseSecond(task()); break;
    case tsFeedback: TickFeedbackOrShowCorrect(true); break;
    case tsBetween: TickBetween(); break;
    case tsMarked: TickMarked(); break;
    case tsShowCorrect: TickFeedbackOrShowCorrect(false); break;
    case tsTimeUp: TickTimeUp(); break;
    case tsEnding: TickEnding(); break;
    case tsInstruction: TickInstruction(); break;
    case tsItemShown: TickItemShown(); break;
    case tsTrainingOver: TickTrainingOver(); break;
    case tsPresented: TickPresented(); break;
    case tsLevelMessage: TickLevelMessage(); break;
  }
  // The unused values 3, 9 and 14 do nothing.
  return Done();
}

ScreenCommands TrainingSession::AnimationTick() {
  out_.clear();
  // A late animation tick, after a mark or a pause has moved the state on, changes nothing in the
  // task and just asks for the animation to stop.
  if (!running_ || State() != tsTimeUp) {
    Emit(ScreenCommand::kAnimationStop);
    return Done();
  }
  CThisCwiczenie& t = task();
  t.TimeUpTicks += 1;
  // Fifty steps of 0.02 take the clock from 1.0 down to about 0. The 51st sets exactly 0, which
  // drops the rounding left by the repeated subtraction, and hides the clock.
  if (t.TimeUpTicks <= 50) {
    clockLevel_ -= 0.02f;
    ClockFraction(clockLevel_);
  } else {
    Emit(ScreenCommand::kAnimationStop);
    ClockFraction(0.0f);
    Emit(ScreenCommand::kClock, false);
  }
  return Done();
}

ScreenCommands TrainingSession::Input(TrainingInput input, TDateTime now) {
  out_.clear();
  if (!running_) return {};
  now_ = now;
  const CThisProperties& s = settings();
  // Mouse commands need Mysz and answer keys need Klawiatura, while Escape and pause work with
  // either setting and are held back by the input block alone.
  switch (input) {
    // The bar's clicks are not blocked with the keys: its buttons are hidden by then.
    case TrainingInput::kRightClick:
      if (s.Mysz) MarkRight();
      break;
    case TrainingInput::kWrongClick:
      if (s.Mysz) MarkWrongClick();
      break;
    case TrainingInput::kTimeOutClick:
      if (s.Mysz) MarkTimeOut();
      break;
    case TrainingInput::kLoudspeakerClick:
      if (s.Mysz) PresentItemSounds();
      break;
    case TrainingInput::kEscape:
      if (!inputBlocked_) Escape();
      break;
    case TrainingInput::kPause:
      if (!inputBlocked_) TogglePause();
      break;
    default:
      if (!inputBlocked_ && s.Klawiatura) KeyCommand(input);
      break;
  }
  return Done();
}

// Takes its own time because now_ belongs to the step that queued the sounds; counting from there
// would charge their playing to the reaction time.
void TrainingSession::ReactionStartsNow(TDateTime now) {
  task().RestartTiming();
  task().StartTime = now;
}

void TrainingSession::TempoChosen(int chosen) {
  // A dialog closed with nothing chosen keeps the tempo.
  tempo_ = TempoOr(chosen, tempo_);
  // The page gets it back with the next item.
  settings().Szybkosc = tempo_;
}

void TrainingSession::End(bool brokenOff) {
  if (!running_) return;
  // Dropped before anything is summarised, so a second End, even one made from within the
  // callback, returns at once and the record is reported once.
  running_ = false;
  // Can raise the flag but not lower it: a training ended by Escape stays marked as broken off
  // when the window then closes normally.
  if (brokenOff) userBreak_ = true;
  scenario_.SummarizeLevelBlock();
  scenario_.SummarizeTraining();
  TRN_RESULTS& record = scenario_.Training;
  // Percent takes one of two values, decided by the number of tasks and not by right answers: with
  // a minimum of 10, a total of 10 gives 99 and a total of 9 gives 0.
  const double percent = record.Total >= settings().MinLiczbaZadan ? 99.0 : 0.0;
  WriteLog(CThisScenario::kLogName, ClosingLogLine(record, percent, userBreak_));
  record.Percent = percent;
  record.UsrBreak = userBreak_ ? 1 : 0;
  WriteLog(CThisScenario::kLogName, LevelsLogLine(record));
  // The record's texts are valid during the call only: the reset below releases them.
  if (callback_) callback_(&record);
  scenario_.ResetResults();
}

// Works on a copy and is const, so looking at the results during a pause leaves the running record
// and the level blocks as they were.
TRN_RESULTS TrainingSession::SoFar(TDateTime now) const {
  // The training record itself is completed only at the end; the pause shows the answers,
  // times and levels up to now, summarised as the end will summarise them.
  TRN_RESULTS soFar = TrainingRecord(scenario_.Training, scenario_.LevelBlocks, scenario_.Results,
                                     scenario_.TrainingStart, scenario_.PauseTotal, now);
  soFar.LevelStop = settings().Poziom + 1;
  return soFar;
}

TDateTime TrainingSession::TrainingTimeShown() const { return kalmira::TrainingTimeShown(settings().CzasTreningu); }

// ---- helpers --------------------------------------------------------------------------

int TrainingSession::Ticks(int n) const { return TempoTicks(n, tempo_); }

bool TrainingSession::TrainingTimeIsOver() const {
  return TrainingTimeOver(now_, scenario_.TrainingStart, scenario_.PauseTotal, settings().CzasTreningu);
}

void TrainingSession::Line1(const AnsiString& text) {
  // Kept besides being sent, since the screen cannot be asked for its text: TogglePause saves this
  // caption and puts it back afterwards.
  line1_ = text;
  EmitText(ScreenCommand::kLine1, text);
}

void TrainingSession::Banner(BannerKind kind) {
  Push(ScreenCommand::kBanner).number = static_cast<int>(kind);
}

void TrainingSession::Button(AnswerButton button, bool shown) {
  ScreenCommand& c = Push(ScreenCommand::kButton);
  c.on = shown;
  c.number = static_cast<int>(button);
}

void TrainingSession::ClockFraction(float fraction) {
  Push(ScreenCommand::kClockFraction).fraction = fraction;
}

void TrainingSession::Play(const AnsiString& name, bool blocking) {
  ScreenCommand& c = Push(ScreenCommand::kPlay);
  c.on = blocking;
  c.text = name;
}

// Swapping hands over the queue and leaves out_ empty for the next step.
ScreenCommands TrainingSession::Done() {
  ScreenCommands done;
  done.swap(out_);
  return done;
}

// ---- the states' ticks ----------------------------------------------------------------

// The watch: training time, reaction time, and the bar's information.
void TrainingSession::TickAnswer() {
  CThisCwiczenie& t = task();
  const CThisProperties& s = settings();
  if (TrainingTimeIsOver()) {
    // The state changes here, but the rows below are still sent, so the bar also shows the figures
    // of the tick on which time ran out.
    EnterTimeUp();  // TimeExceeded stays 0: the task itself was not late
  } else {
    const int elapsed = WholeSeconds(ReactionSoFar(now_, t.StartTime, t.ExcludedTime));
    ClockFraction(ClockFractionLeft(elapsed, s.CzasReakcji));
    // The limit itself is still in time: for 10 seconds, 10.000 passes and 10.001 is late.
    if (ReactionTimeOver(now_, t.StartTime, t.ExcludedTime, s.CzasReakcji)) {
      t.TimeExceeded = 1;
      EnterTimeUp();
    }
  }
  const CBaseScenario::AnswerCounts counts = scenario_.CountAnswers();
  const TDateTime shown = now_ - showTime_ - t.ExcludedTime;
  auto info = [this](InfoRow row, const AnsiString& text) {
    ScreenCommand& c = Push(ScreenCommand::kInfoText);
    c.number = static_cast<int>(row);
    c.text = text;
  };
  info(InfoRow::TimeWorked, DurationText(shown));
  info(InfoRow::TimeLeft, DurationText(TrainingTimeShown() - shown));
  info(InfoRow::Level, IntToStr(s.Poziom + 1));
  info(InfoRow::Right, IntToStr(counts.right));
  info(InfoRow::Wrong, IntToStr(counts.wrong));
  info(InfoRow::LevelNumber, IntToStr(s.Poziom + 1));
}

// Both count down to the correct answer; the supervised feedback skips it after a right
// answer, the independent one presents it whenever it is pending.
void TrainingSession::TickFeedbackOrShowCorrect(bool feedback) {
  CThisCwiczenie& t = task();
  ExcludeOneSecond();
  t.Countdown -= 1;
  if (t.Countdown == 0) {
    // EnterFeedback marks a presentation as pending for right answers too, so this test has to
    // come before the pending one.
    if (feedback && t.Correct) {
      t.Countdown = Ticks(-6);  // a right answer is not presented again
    } else if (t.CorrectPresentationPending) {
      Banner(BannerKind::Prawidlowe);
      Emit(ScreenCommand::kRepaint);
      PresentCorrectAnswer();
      t.CorrectPresentationPending = false;
    } else if (!feedback) {
      t.Countdown = Ticks(-6);
    }
  } else if (t.Countdown < Ticks(-6)) {
    ShowCentreText("", 0);
  }
}

void TrainingSession::TickBetween() {
  ExcludeOneSecond();
  Emit(ScreenCommand::kItemPanel, false);
  if (--task().Countdown >= 0) return;
  LeaveBetween();
}

// The end of a blank pause: training over, the level message, or the next item.
void TrainingSession::LeaveBetween() {
  // A passing state: each path below sets another one before the step ends.
  SetState(tsAnswer);
  Emit(ScreenCommand::kItemPanel, true);
  if (TrainingTimeIsOver()) {
    Emit(ScreenCommand::kItemPanel, false);
    Banner(BannerKind::Blank);
    Emit(ScreenCommand::kPlaceLine1);
    Line1("MINĄŁ CZAS TRENINGU"_cp);
    EmitText(ScreenCommand::kLine2, "");
    task().Countdown = Ticks(7);
    SetState(tsTrainingOver);
    // The closing message runs its course: from here on Escape, pause and the answer keys are
    // ignored until the next Begin.
    inputBlocked_ = true;
    return;
  }
  if (settings().InformacjaZmianyPoziomu && scenario_.LevelChangeMark != 0) {
    Emit(ScreenCommand::kItemPanel, false);
    task().Countdown = Ticks(7);
    SetState(tsLevelMessage);
    Emit(ScreenCommand::kPlaceLine1);
    Line1(LevelChangeMessage(scenario_.LevelChangeMark));
    // The message has already been built from the mark. Clearing it keeps the next blank pause
    // from announcing the same change again.
    scenario_.LevelChangeMark = 0;
    return;
  }
  AdvanceItem();
}

void TrainingSession::TickMarked() {
  ExcludeOneSecond();
  if (--task().Countdown < 0) EnterFeedback();
}

void TrainingSession::TickTimeUp() {
  CThisCwiczenie& t = task();
  const CThisProperties& s = settings();
  // EnterTimeUp starts the supervised count at 2 and the independent one at 1, so this sound is
  // heard in supervised training, on the first tick of the state.
  if (s.InformacjaSluchowa && t.Countdown == 2) Play("minął czas.wav"_cp);
  ExcludeOneSecond();
  if (--t.Countdown >= 0) return;
  Emit(ScreenCommand::kItemPanel, true);
  Emit(ScreenCommand::kAnimationReset);
  Emit(ScreenCommand::kClock, false);
  SetAnswerButtons(false);
  if (s.Nadzorowany) {
    SetState(tsBetween);  // its negative count moves on at the next tick
  } else {
    SetState(tsShowCorrect);
    // The next tick brings this to 0, where TickFeedbackOrShowCorrect looks at the pending flag
    // and presents the answer.
    t.Countdown = 1;
    t.CorrectPresentationPending = true;
  }
}

void TrainingSession::TickEnding() {
  ExcludeOneSecond();
  Emit(ScreenCommand::kItemPanel, false);
  if (--task().Countdown < 0) {
    SetState(tsAnswer);
    Emit(ScreenCommand::kClose);
  }
}

void TrainingSession::TickInstruction() {
  ExcludeOneSecond();
  Emit(ScreenCommand::kItemPanel, false);
  if (--task().Countdown < 0) {
    SetState(tsAnswer);
    Emit(ScreenCommand::kItemPanel, true);
    StartNextItem();
  }
}

void TrainingSession::TickItemShown() {
  CThisCwiczenie& t = task();
  if (--t.Countdown >= 0) return;
  const CThisProperties& s = settings();
  // At tempo 2 this gives 3 / 2 = 1 or 1 / 2 = 0, so the buttons follow on the second or the first
  // tick after this one.
  t.Countdown = Ticks(s.Samodzielny ? 3 : 1);
  // Must come before the sounds: both methods below return at once unless the state is tsPresented
  // or tsAnswer.
  SetState(tsPresented);
  if (s.Nazywanie)
    PlayQuestionSounds();
  else if (s.Powtarzanie)
    PresentItemSounds();
}

void TrainingSession::TickTrainingOver() {
  Emit(ScreenCommand::kItemPanel, false);
  if (--task().Countdown < 0) Emit(ScreenCommand::kClose);
}

void TrainingSession::TickPresented() {
  if (--task().Countdown >= 0) return;
  if (settings().Nadzorowany) {
    Button(AnswerButton::PDobrze, true);
    Button(AnswerButton::PZle, true);
  } else {
    Button(AnswerButton::PDalej, true);
  }
  SetState(tsAnswer);
  // Replaces the start set when the item appeared, so the reaction time runs from the moment the
  // buttons are shown.
  task().StartTime = now_;
  ClockFraction(1.0f);
}

void TrainingSession::TickLevelMessage() {
  ExcludeOneSecond();
  Emit(ScreenCommand::kItemPanel, false);
  if (--task().Countdown < 0) {
    SetState(tsAnswer);
    Emit(ScreenCommand::kItemPanel, true);
    AdvanceItem();
  }
}

// ---- operations of the cycle ----------------------------------------------------------

void TrainingSession::StartNextItem() {
  Emit(ScreenCommand::kClearItem);
  Emit(ScreenCommand::kClock, settings().CzasReakcji != kNoTimeLimit);
  ClockFraction(1.0f);
  // No further item ends the training in the normal way: the text is shown, and TickEnding asks
  // for the closing when the count is used up.
  if (!scenario_.NextItem()) {
    Emit(ScreenCommand::kPlaceLine1);
    ShowCentreText("KONIEC TRENINGU", 7);
    Banner(BannerKind::Blank);
    // ShowCentreText has just set tsBetween, which would lead on to another item. The state is
    // replaced here, while its count of Ticks(7) stays in force.
    SetState(tsEnding);
    return;
  }
  task().StartTime = now_;
  Emit(ScreenCommand::kShowItem);
  Emit(ScreenCommand::kTaskTimer, true);
  Emit(ScreenCommand::kShowAll, true);
  SetAnswerButtons(false);
  userBreak_ = false;
  // The item is on the screen for one tick before its sounds: 0 becomes -1 on the next tick, and
  // TickItemShown goes on.
  task().Countdown = 0;
  SetState(tsItemShown);
}

void TrainingSession::AdvanceItem() {
  // The answer has to be recorded first, because StartNextItem moves the scenario on to another
  // task.
  RecordAnswer();
  StartNextItem();
}

// A blank centre with one text line for n div tempo ticks (tsBetween).
void TrainingSession::ShowCentreText(const AnsiString& text, int n) {
  Emit(ScreenCommand::kItemPanel, false);
  Banner(BannerKind::Blank);
  Line1(text);
  EmitText(ScreenCommand::kLine2, "");
  SetState(tsBetween);
  // With n = 0 the next tick leaves the blank centre. With n = 7 at tempo 2 the count is 3, and
  // the fourth tick leaves it.
  task().Countdown = Ticks(n);
}

void TrainingSession::SetAnswerButtons(bool visible) {
  for (AnswerButton b : {AnswerButton::PDobrze, AnswerButton::PZle, AnswerButton::PMinalCzas, AnswerButton::PDalej})
    Button(b, visible);
}

void TrainingSession::EnterTimeUp() {
  if (settings().Nadzorowany) {
    Button(AnswerButton::PMinalCzas, true);
    task().Countdown = 2;
  } else {
    task().Countdown = 1;
  }
  SetState(tsTimeUp);
  // AnimationTick lowers this level step by step, so it has to be full again before the animation
  // starts.
  clockLevel_ = 1.0f;
  Line1("");
  EmitText(ScreenCommand::kLine2, "");
  Emit(ScreenCommand::kAnimationStart);
}

void TrainingSession::TogglePause() {
  CThisCwiczenie& t = task();
  switch (State()) {
    case tsPaused:
      Emit(ScreenCommand::kSummary, false);
      // State and count go back together, so the answer watch continues where the pause broke in.
      t.State = t.SavedState;
      t.Countdown = t.SavedCountdown;
      Line1(t.SavedCaption);
      if (State() != tsBetween) Emit(ScreenCommand::kItemPanel, true);
      Emit(ScreenCommand::kShowAll, false);
      break;
    case tsAnswer: {
      TRN_RESULTS& record = scenario_.Training;
      record.LevelStart = startLevel_;
      record.LevelStop = settings().Poziom + 1;
      // The summary shows the limit less the duration; paused time is no worked time, so the
      // limit it gets grows by the pauses so far.
      const TRN_RESULTS soFar = SoFar(now_);
      ScreenCommand& summary = Push(ScreenCommand::kSummary);
      summary.on = true;
      summary.record = soFar;
      summary.timeLimit = TrainingTimeShown() + soFar.PauseTime;
      t.PauseCount += 1;
      // Saved before SetState overwrites the state with tsPaused; saved later, the pause would
      // return to itself.
      t.SavedState = t.State;
      t.SavedCountdown = t.Countdown;
      SetState(tsPaused);
      // Likewise taken before "PAUZA" goes through Line1, which replaces line1_.
      t.SetSavedCaption(line1_);
      Emit(ScreenCommand::kItemPanel, false);
      Emit(ScreenCommand::kPlaceLine1);
      Line1("PAUZA");
      EmitText(ScreenCommand::kLine2, "");
      Banner(BannerKind::Blank);
      break;
    }
    default:
      break;  // a pause is taken only while the answer is awaited
  }
}

void TrainingSession::Escape() {
  userBreak_ = true;
  Emit(ScreenCommand::kSummary, false);
  // A second Escape during the closing text skips the rest of its count and closes at once.
  if (State() == tsEnding) {
    Emit(ScreenCommand::kClose);
    return;
  }
  Emit(ScreenCommand::kPlaceLine1);
  ShowCentreText("KONIEC TRENINGU", 7);
  // Overrides the tsBetween just set by ShowCentreText, from which the training would otherwise
  // carry on with the next item.
  SetState(tsEnding);
  Banner(BannerKind::Blank);
}

void TrainingSession::KeyCommand(TrainingInput input) {
  switch (input) {
    case TrainingInput::kEnter:
      MarkDoneIndependent();
      break;
    case TrainingInput::kSpace:
      PresentItemSounds();
      break;
    case TrainingInput::kRightKey:
      MarkRight();
      break;
    case TrainingInput::kWrongKey:
      MarkWrongKey();
      break;
    case TrainingInput::kTimeOutKey:
      MarkTimeOutKey();
      break;
    case TrainingInput::kTempoKey:
      Push(ScreenCommand::kAskTempo).number = tempo_;
      break;
    case TrainingInput::kSkipKey:
      // The task is skipped: nothing is recorded for it.
      if (State() == tsAnswer || State() == tsPresented) StartNextItem();
      break;
    default:
      break;
  }
}

// ---- marking --------------------------------------------------------------------------

void TrainingSession::AcceptMark(bool correct, TaskState next, bool presentationPending) {
  CThisCwiczenie& t = task();
  t.Correct = correct;
  SetState(next);
  // In tsShowCorrect this presents the answer on the next tick. In tsMarked, which ends below 0,
  // the feedback follows on the second.
  t.Countdown = 1;
  if (presentationPending) t.CorrectPresentationPending = true;
  SetAnswerButtons(false);
}

void TrainingSession::MarkRight() {
  const TaskState s = State();
  if (settings().Nadzorowany) {
    if (s == tsAnswer) AcceptMark(true, tsMarked, false);
  } else if (s == tsAnswer || s == tsTimeUp) {
    AcceptMark(true, tsShowCorrect, true);
  }
}

void TrainingSession::MarkDoneIndependent() {
  const TaskState s = State();
  if (!settings().Nadzorowany && (s == tsAnswer || s == tsTimeUp)) AcceptMark(true, tsShowCorrect, true);
}

void TrainingSession::MarkWrongClick() {
  // Needs no test for supervision, unlike the key: TickPresented shows the PZle button in
  // supervised training alone.
  if (State() == tsAnswer) AcceptMark(false, tsMarked, false);
}

void TrainingSession::MarkWrongKey() {
  if (State() != tsAnswer) return;
  // Independently every answer counts as given: only in time or not is recorded.
  if (settings().Nadzorowany)
    AcceptMark(false, tsMarked, false);
  else
    AcceptMark(true, tsShowCorrect, true);
}

void TrainingSession::MarkTimeOutKey() {
  // The key can be pressed in any state, so the tests are made here; the click relies on
  // EnterTimeUp having shown its button.
  if (!settings().Nadzorowany || State() != tsTimeUp) return;
  MarkTimeOut();
}

void TrainingSession::MarkTimeOut() {
  AcceptMark(false, tsShowCorrect, true);
  Emit(ScreenCommand::kLoudspeaker, false);
}

void TrainingSession::EnterFeedback() {
  CThisCwiczenie& t = task();
  const CThisProperties& s = settings();
  SetState(tsFeedback);
  // The wait before the correct answer, divided by the tempo: with the visual verdict 6, 3 or 2
  // ticks, without it 5, 2 or 1.
  t.Countdown = s.InformacjaWzrokowa ? Ticks(6) : Ticks(5);
  t.CorrectPresentationPending = true;
  const bool right = t.Correct;
  if (s.InformacjaWzrokowa) Banner(right ? BannerKind::Dobrze : BannerKind::Zle);
  Emit(ScreenCommand::kRepaint);
  if (s.InformacjaSluchowa) Play(right ? "_ping_dobrze.wav" : "_ping_zle.wav");
}

void TrainingSession::RecordAnswer() {
  // The task's start is a full date and time, so an answer across midnight measures right.
  scenario_.AddResult(ResultFromTask(task(), settings(), now_));
}

// ---- presentation ---------------------------------------------------------------------

void TrainingSession::PlayWithSilence(const AnsiString& name) {
  EmitText(ScreenCommand::kPlayItemSound, name);
  for (int i = 0; i < 4; ++i) Play("_silence_0_5.wav");
}

void TrainingSession::ShowLoudspeakerIfLeft() {
  Emit(ScreenCommand::kLoudspeaker, task().SoundPresentations < settings().LiczbaPowtorzen);
}

void TrainingSession::PresentItemSounds() {
  if (State() != tsAnswer && State() != tsPresented) return;
  const CThisProperties& s = settings();
  if (!s.PrezPrzym && !s.PrezRzecz && !s.Powtarzanie) return;
  CThisCwiczenie& t = task();
  // With LiczbaPowtorzen at 2, counts 0 and 1 still play. A third request plays nothing and leaves
  // the reaction time running, but still updates the loudspeaker.
  if (t.SoundPresentations < s.LiczbaPowtorzen) {
    if (s.Nazywanie) {
      if (s.PrezPrzym) PlayWithSilence(t.Sound());
      if (s.PrezRzecz) PlayWithSilence(t.SecSound());
    } else if (s.Powtarzanie) {
      // Each question is played directly before the sound that answers it, and each of the four
      // parts can be switched off separately.
      if (s.PytaniePrzym) PlayWithSilence(QuestionSound(t.Question()));
      if (s.PrezPrzym) PlayWithSilence(t.Sound());
      if (s.PytanieRzecz) PlayWithSilence(QuestionSound(t.SecQuestion()));
      if (s.PrezRzecz) PlayWithSilence(t.SecSound());
    }
    t.SoundPresentations += 1;
    t.PresentationsMade += 1;
    Emit(ScreenCommand::kReactionStarts);  // the reaction time starts again after the sounds
  }
  ShowLoudspeakerIfLeft();
}

// Plays the questions without counting a presentation, so the learner keeps all the repetitions of
// the item sounds.
void TrainingSession::PlayQuestionSounds() {
  if (State() != tsAnswer && State() != tsPresented) return;
  const CThisProperties& s = settings();
  if (!s.PrezPrzym && !s.PrezRzecz && !s.Powtarzanie && !s.PytaniePrzym && !s.PytanieRzecz) return;
  const CThisCwiczenie& t = task();
  if (s.PytaniePrzym) PlayWithSilence(QuestionSound(t.Question()));
  if (s.PytanieRzecz) PlayWithSilence(QuestionSound(t.SecQuestion()));
  ShowLoudspeakerIfLeft();
}

void TrainingSession::PresentCorrectAnswer() {
  if (State() != tsFeedback && State() != tsShowCorrect) return;
  const CThisProperties& s = settings();
  // With the presentation switched off no sound is queued, but the caller still clears the pending
  // flag and its count runs on, so the cycle keeps its timing.
  if (!s.PoprPrez) return;
  const CThisCwiczenie& t = task();
  // Repetition, or material other than 1, plays the two sounds one after the other; otherwise the
  // item's single phrase sound is used.
  if (s.Powtarzanie || s.MaterialCw != 1) {
    EmitText(ScreenCommand::kPlayItemSound, t.Sound());
    EmitText(ScreenCommand::kPlayItemSound, t.SecSound());
  } else {
    EmitText(ScreenCommand::kPlayItemSound, t.Item.PhraseSound());
  }
}

}  // namespace kalmira
