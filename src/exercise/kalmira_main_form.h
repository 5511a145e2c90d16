#pragma once
// TKalmiraMainForm: the exercise window. Each showing is one training, run by a
// TrainingSession: the window hands it the keys, the bar's clicks and the ticks of its two
// timers with the time, and carries out the screen commands it answers (texts, banners,
// buttons, the clock, sounds). What an item looks like and the bar's layout are the
// window's own. Closing ends the session, which reports the results.
#include <memory>

#include "content/scenario.h"
#include "exercise/task_state.h"
#include "exercise/training_session.h"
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

  // The host's results callback (null: none).
  void SetCallback(TRN_RESULTS_CALLBACK callback) { session_->SetCallback(callback); }

  // ---- state, for the module interface and for tests ----
  TaskState State() const { return session_->State(); }
  CThisCwiczenie& Task() const { return Scenario->Task; }
  CThisProperties& Settings() const { return Scenario->Settings; }

  // The content: data file, word lists, settings, current task and results.
  std::unique_ptr<CThisScenario> Scenario;
 private:
  // The training: the window feeds it the inputs and the time and carries out what it
  // answers. Declared here, between the scenario it works on and the tempo that views it.
  std::unique_ptr<TrainingSession> session_;

 public:
  // The session's tempo, read-only.
  const int& Tempo;

  // Parts of the screen.
  InfoPanel* SummaryPanel = nullptr;
  ControlPanel* ControlBar = nullptr;
  bool ContentFailed = false;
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
  // ---- item presentation ----
  void ClearItem();
  void ShowItem();
  void LayoutItem();
  // An item's sound from the data file, blocking; under its other spelling when missing.
  void PlayItemSound(const AnsiString& name);

  void CreateResourceControls();
  void CreateScreenParts();
  void FreeControlBar();
  void LayoutBar();
  bool ReactionClockOnPage() const;
  // A key as the training's input; false for a key the training does not take.
  static bool KeyInput(Word key, TrainingInput& input);
  void Feed(TrainingInput input);
  // Carries out a step's commands in order; stops when the window has closed meanwhile.
  void Execute(const ScreenCommands& commands);
  void Carry(const ScreenCommand& command);

  // The screen cursor while a touch screen hides it.
  bool cursorHidden_ = false;
  TCursor savedCursor_ = crDefault;
};

}  // namespace kalmira
