#pragma once
// TKalmiraMainForm: the exercise window. Each showing is one training: the spoken and
// written instruction, then item after item through a one-second task cycle (item shown,
// sounds, answer buttons, mark, feedback, correct answer, blank pause), until the level
// would leave its range, the training time is over or Escape ends it. Closing hands the
// results to the host's callback and writes the daily log.
#include <memory>

#include "content/scenario.h"
#include "exercise/task_state.h"
#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "forms/std_ctrls.h"
#include "forms/timer.h"
#include "kalmira/host_abi.h"
#include "media/my_image.h"
#include "screen/control_panel.h"
#include "screen/info_label.h"
#include "screen/info_panel.h"

namespace kalmira {

class TKalmiraMainForm : public TForm {
 public:
  // Shows `content`, a scenario the caller has loaded (CThisScenario::Load); opens no
  // file. Content that did not load (or none) leaves the window without screen parts,
  // and it closes as soon as shown.
  TKalmiraMainForm(TComponent* owner, std::unique_ptr<CThisScenario> content);
  // Loads the executable folder's "qel_Kalmira.dat" first: the whole-training tests
  // make the window this way.
  explicit TKalmiraMainForm(TComponent* owner);
  ~TKalmiraMainForm() override;
  AnsiString ClassName() const override { return "TKalmiraMainForm"; }

  // ---- window events ----
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
  void FormKeyUp(TObject* sender, Word& key, TShiftState shift);
  void FormClose(TObject* sender, TCloseAction& action);
  void TimerSecTimer(TObject* sender);
  void TimerOpoznienieTimer(TObject* sender);
  // Bar clicks; they act only when the mouse is an input device of the training.
  void PTakClick(TObject* sender);
  void PNieClick(TObject* sender);
  void PMinalCzasClick(TObject* sender);
  void GlosnikClick(TObject* sender);

  // ---- operations of the task cycle ----
  void StartNextItem();
  // RecordAnswer, then StartNextItem.
  void AdvanceItem();
  // A blank centre with one text line for n div Tempo ticks (tsBetween).
  void ShowCentreText(const AnsiString& text, int n);
  void PlaceLine1();
  void SetAnswerButtons(bool visible);
  void EnterTimeUp();
  void TogglePause();
  // The training record as it would be if the training ended now (for the pause summary).
  TRN_RESULTS TrainingSoFar() const;
  // The countdown shown on the bar: the training time under an hour, else one hour.
  TDateTime TrainingTimeShown() const;

  // ---- item presentation ----
  void ClearItem();
  void ShowItem();
  void LayoutItem();
  void PlayItemSound(const AnsiString& name);
  void PlayWithSilence(const AnsiString& name);
  void PresentItemSounds();
  void PlayQuestionSounds();
  void PresentCorrectAnswer();

  // ---- marking and feedback ----
  void EnterFeedback();
  void ShowFeedback();
  void RecordAnswer();

  // ---- the end of a training ----
  void ReportResults(double percent, bool userBreak);

  // The host's results callback (null: none).
  void SetCallback(TRN_RESULTS_CALLBACK callback) { Callback = callback; }

  // ---- state, for the module interface and for tests ----
  TaskState State() const { return static_cast<TaskState>(Task().State); }
  CThisCwiczenie& Task() const { return Scenario->Task; }
  CThisProperties& Settings() const { return Scenario->Settings; }

  // Fields of the window.
  float ClockLevel = 0;
  bool UserBreak = false;
  InfoPanel* SummaryPanel = nullptr;
  bool InputBlocked = false;
  int StartLevel = 1;
  int Tempo = 1;
  ControlPanel* ControlBar = nullptr;
  TDateTime ShowTime = 0;  // date and time of the last showing
  TRN_RESULTS_CALLBACK Callback = nullptr;
  bool ContentFailed = false;
  std::unique_ptr<CThisScenario> Scenario;
  TLInfo* Line1 = nullptr;
  TLInfo* Line2 = nullptr;
  TMyImage* Picture1 = nullptr;
  TMyImage* Picture2 = nullptr;
  // The current level's pictures as shown, for both picture controls.
  std::shared_ptr<CPictureCache> PictureCache;

  // Controls of the window's resource.
  TPanel* PCenter = nullptr;
  TLabel* LQuestion = nullptr;
  TLabel* LSecQuestion = nullptr;
  TLabel* LInitDescr = nullptr;
  TLabel* LBackDescr = nullptr;
  TLabel* LabelPrzymiotnik = nullptr;
  TLabel* LabelRzeczownik = nullptr;
  TTimer* TimerSec = nullptr;
  TTimer* TimerOpoznienie = nullptr;

  static constexpr TColor kWindowColor = 10801789;  // RGB 125, 210, 164
  static constexpr int kFontHeight = 37;            // pixels
  static constexpr int kTimeUpIntervalMs = 15;
  static constexpr int kDelayIntervalMs = 200;

 private:
  void CreateResourceControls();
  void CreateScreenParts();
  void SetState(TaskState s) { Task().State = static_cast<int>(s); }
  // n div Tempo, never by zero.
  int Ticks(int n) const;
  // The reaction time starts now (full date and time).
  void StartReactionTime();
  void ExcludeOneSecond();
  // The training is over when the worked time passes the limit.
  bool TrainingTimeIsOver() const;
  void CloseTraining();
  void FreeControlBar();
  void LayoutBar();
  bool ReactionClockOnPage() const;
  void KeyCommand(Word key);

  // One method per state: the cycle's switch stays short.
  void TickAnswer();
  void TickFeedback();
  void TickBetween();
  void TickMarked();
  void TickShowCorrect();
  void TickTimeUp();
  void TickEnding();
  void TickInstruction();
  void TickItemShown();
  void TickTrainingOver();
  void TickPresented();
  void TickLevelMessage();
  // The end of a blank pause: training over, the level message, or the next item.
  void LeaveBetween();

  // Marking events (the table of accepted states and modes).
  void MarkRight();               // PTakClick, "D", "T"
  void MarkDoneIndependent();     // Enter
  void MarkWrongClick();          // PNieClick
  void MarkWrongKey();            // "N", "Z"
  void MarkTimeOutKey();          // "M"
  void MarkTimeOut();             // PMinalCzasClick
  void AcceptMark(bool correct, TaskState next, bool presentationPending);

  TAliveToken barAlive_;
  // The screen cursor while a touch screen hides it.
  bool cursorHidden_ = false;
  TCursor savedCursor_ = crDefault;
};

}  // namespace kalmira
