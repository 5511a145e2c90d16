#pragma once
// TrainingSession: one training as a model that knows no window. It runs the task cycle
// over the scenario's current task, settings and results, keeps the one tempo, and builds
// the training record. Each step changes its state and answers what the screen must now
// show; the exercise window feeds it the inputs and the time and carries the commands out.
#include "content/scenario.h"
#include "exercise/screen_command.h"
#include "exercise/task_state.h"
#include "kalmira/host_abi.h"

namespace kalmira {

// What therapist and patient do, as the window hands it over. Escape and Pause always
// count; the other keys only with the keyboard on, the clicks only with the mouse on.
enum class TrainingInput {
  kEscape,
  kPause,
  kEnter,        // the answer given (independent)
  kSpace,        // the item's sounds again
  kRightKey,     // "D", "T"
  kWrongKey,     // "N", "Z"
  kTimeOutKey,   // "M"
  kTempoKey,     // numeric-keypad "*"
  kSkipKey,      // numeric-keypad "+"
  kRightClick,   // PDobrze, PDalej
  kWrongClick,   // PZle
  kTimeOutClick, // PMinalCzas
  kLoudspeakerClick,
};

class TrainingSession {
 public:
  explicit TrainingSession(CThisScenario& scenario) : scenario_(scenario) {}
  TrainingSession(const TrainingSession&) = delete;
  TrainingSession& operator=(const TrainingSession&) = delete;

  // A showing begins at `now`: the page is read into the settings, the training reset, the
  // tempo taken from the settings. Answers the opening instruction.
  ScreenCommands Begin(TDateTime now);
  // One tick of the one-second cycle.
  ScreenCommands Tick(TDateTime now);
  // One step of the clock's time-up animation.
  ScreenCommands AnimationTick();
  ScreenCommands Input(TrainingInput input, TDateTime now);
  // The reaction time starts at `now`, once the sounds of a presentation have ended.
  void ReactionStartsNow(TDateTime now);
  // What the tempo dialog answered; anything but a tempo keeps the one there is.
  void TempoChosen(int chosen);
  // The window closed: the record is completed, logged and handed to the callback, then
  // reset. `brokenOff`: the training was broken off from outside (a lost display), as
  // Escape would.
  void End(bool brokenOff);

  void SetCallback(TRN_RESULTS_CALLBACK callback) { callback_ = callback; }

  // The training record as it would be if the training ended at `now` (the pause summary).
  TRN_RESULTS SoFar(TDateTime now) const;

  bool Running() const { return running_; }
  TaskState State() const { return static_cast<TaskState>(task().State); }
  int Tempo() const { return tempo_; }
  // A reference that follows the tempo, for readers that keep one.
  const int& TempoValue() const { return tempo_; }
  bool InputBlocked() const { return inputBlocked_; }
  bool UserBreak() const { return userBreak_; }
  // The countdown shown on the bar: the training time under an hour, else one hour.
  TDateTime TrainingTimeShown() const;

 private:
  CThisCwiczenie& task() const { return scenario_.Task; }
  CThisProperties& settings() const { return scenario_.Settings; }
  void SetState(TaskState s) { task().State = static_cast<int>(s); }
  int Ticks(int n) const;
  bool TrainingTimeIsOver() const;
  void ExcludeOneSecond() { task().AddExcludedTime(kOneSecond); }

  // Commands of the step under way.
  ScreenCommand& Push(ScreenCommand::Kind kind) {
    out_.emplace_back().kind = kind;
    return out_.back();
  }
  void Emit(ScreenCommand::Kind kind, bool on = false) { Push(kind).on = on; }
  void EmitText(ScreenCommand::Kind kind, const AnsiString& text) { Push(kind).text = text; }
  void Line1(const AnsiString& text);
  void Banner(BannerKind kind);
  void Button(AnswerButton button, bool shown);
  void ClockFraction(float fraction);
  void Play(const AnsiString& name, bool blocking = true);
  ScreenCommands Done();

  // The states' ticks.
  void TickAnswer();
  void TickFeedbackOrShowCorrect(bool feedback);
  void TickBetween();
  void LeaveBetween();
  void TickMarked();
  void TickTimeUp();
  void TickEnding();
  void TickInstruction();
  void TickItemShown();
  void TickTrainingOver();
  void TickPresented();
  void TickLevelMessage();

  // Operations of the cycle.
  void StartNextItem();
  void AdvanceItem();
  void ShowCentreText(const AnsiString& text, int n);
  void SetAnswerButtons(bool visible);
  void EnterTimeUp();
  void TogglePause();
  void Escape();
  void KeyCommand(TrainingInput input);

  // Marking.
  void AcceptMark(bool correct, TaskState next, bool presentationPending);
  void MarkRight();
  void MarkDoneIndependent();
  void MarkWrongClick();
  void MarkWrongKey();
  void MarkTimeOutKey();
  void MarkTimeOut();
  void EnterFeedback();
  void RecordAnswer();

  // Presentation.
  void PlayWithSilence(const AnsiString& name);
  void PresentItemSounds();
  void PlayQuestionSounds();
  void PresentCorrectAnswer();
  void ShowLoudspeakerIfLeft();

  CThisScenario& scenario_;
  TRN_RESULTS_CALLBACK callback_ = nullptr;
  ScreenCommands out_;
  TDateTime now_ = 0;
  bool running_ = false;
  int tempo_ = 1;
  bool userBreak_ = false;
  bool inputBlocked_ = false;
  int startLevel_ = 1;
  TDateTime showTime_ = 0;
  float clockLevel_ = 0;
  AnsiString line1_;  // the first line's text, kept by the pause
};

}  // namespace kalmira
