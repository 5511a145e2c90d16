#include "exercise/kalmira_main_form.h"

#include <algorithm>

#include "exercise/training_clock.h"
#include "forms/application.h"
#include "platform/exe_folder.h"
#include "screen/choose_tempo.h"
#include "text/cp1250.h"

namespace kalmira {

namespace {

constexpr int kItemLabelHeight = 42;

TLabel* ItemLabel(TKalmiraMainForm* owner, TWinControl* parent, const char* name, TAlignment alignment) {
  auto* label = new TLabel(owner);
  label->SetName(name);
  label->SetParent(parent);
  label->SetAlignment(alignment);
  label->SetCaption("");
  label->SetHeight(kItemLabelHeight);
  label->Hide();
  return label;
}

// The question labels keep the window's font and the layout places the pictures by their
// height, so they hold the window's 42 pixels rather than this renderer's line height.
// The word labels take a larger font per item and size themselves to it.
TLabel* QuestionLabel(TKalmiraMainForm* owner, TWinControl* parent, const char* name) {
  TLabel* label = ItemLabel(owner, parent, name, taCenter);
  label->SetAutoSize(false);
  label->SetHeight(kItemLabelHeight);
  return label;
}

std::unique_ptr<CThisScenario> LoadedBesideExecutable() {
  auto content = std::make_unique<CThisScenario>();
  content->Load(ExeFolder() + "\\qel_Kalmira.dat");
  return content;
}

}  // namespace

TKalmiraMainForm::TKalmiraMainForm(TComponent* owner) : TKalmiraMainForm(owner, LoadedBesideExecutable()) {}

TKalmiraMainForm::TKalmiraMainForm(TComponent* owner, std::unique_ptr<CThisScenario> content) : TForm(owner) {
  SetName("KalmiraMainForm");
  SetBorderStyle(bsNone);
  SetColor(kWindowColor);
  Font().SetName("Arial");
  Font().SetHeight(-kFontHeight);
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 1024, 768);
  // No control of the window takes the focus; the keys are the window's own.
  SetKeyPreview(true);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  CreateResourceControls();

  ShowTime = 0;
  Scenario = content ? std::move(content) : std::make_unique<CThisScenario>();
  ContentFailed = false;
  if (Scenario->Loaded()) {
    CreateScreenParts();
    TimerSec->SetEnabled(false);
    Scenario->Random.SeedFromClock();
    SummaryPanel = new InfoPanel(this);
    SummaryPanel->SetParent(this);
    SummaryPanel->Hide();
    Callback = nullptr;
  } else {
    ContentFailed = true;
  }
}

TKalmiraMainForm::~TKalmiraMainForm() {
  // A showing that never closed leaves its bar behind; its owner (the window's owner)
  // may have freed it already.
  FreeControlBar();
  if (cursorHidden_ && Screen) Screen->SetCursor(savedCursor_);
  // The scenario goes before the base form: nothing may reach it from there.
  OnClose = nullptr;
  OnKeyDown = nullptr;
  OnKeyUp = nullptr;
  OnResize = nullptr;
  OnShow = nullptr;
  TimerSec->OnTimer = nullptr;
  TimerOpoznienie->OnTimer = nullptr;
}

void TKalmiraMainForm::CreateResourceControls() {
  PCenter = new TPanel(this);
  PCenter->SetName("PCenter");
  PCenter->SetParent(this);
  PCenter->SetBevelOuter(bvNone);
  PCenter->SetCaption("");
  PCenter->SetParentColor(true);
  PCenter->SetBounds(0, 0, Width(), Height());

  LQuestion = QuestionLabel(this, PCenter, "LQuestion");
  LSecQuestion = QuestionLabel(this, PCenter, "LSecQuestion");
  LInitDescr = ItemLabel(this, PCenter, "LInitDescr", taRightJustify);
  LBackDescr = ItemLabel(this, PCenter, "LBackDescr", taLeftJustify);
  // The word beside the picture is centred on the picture's middle by its 42 pixels, not by
  // the line height of its 32-point font; its width still follows the word.
  LBackDescr->SetAutoSize(false);
  LBackDescr->SetHeight(kItemLabelHeight);
  LBackDescr->SetLayout(tlCenter);
  LabelPrzymiotnik = ItemLabel(this, PCenter, "LabelPrzymiotnik", taCenter);
  LabelRzeczownik = ItemLabel(this, PCenter, "LabelRzeczownik", taCenter);

  TimerSec = new TTimer(this);
  TimerSec->SetName("TimerSec");
  TimerSec->SetEnabled(false);
  TimerSec->SetInterval(1000);
  TimerSec->OnTimer = [this](TObject* s) { TimerSecTimer(s); };
  TimerOpoznienie = new TTimer(this);
  TimerOpoznienie->SetName("TimerOpoznienie");
  TimerOpoznienie->SetEnabled(false);
  TimerOpoznienie->SetInterval(kDelayIntervalMs);
  TimerOpoznienie->OnTimer = [this](TObject* s) { TimerOpoznienieTimer(s); };
}

void TKalmiraMainForm::CreateScreenParts() {
  PCenter->SetLeft(0);
  PCenter->SetTop(0);
  Line1 = new TLInfo(this);
  Line1->SetName("Line1");
  Line2 = new TLInfo(this);
  Line2->SetName("Line2");
  Picture1 = new TMyImage(PCenter);
  Picture1->SetName("Picture1");
  Picture2 = new TMyImage(PCenter);
  Picture2->SetName("Picture2");
  // A picture missing from the data file shows an empty frame on the panel's colour: a
  // grey face could be taken for the grey colour item ("szary").
  PictureCache = std::make_shared<CPictureCache>();
  for (TMyImage* p : {Picture1, Picture2}) {
    p->SetPictureCache(PictureCache);
    p->SetColor(kWindowColor);
    p->Free();
  }
  Tempo = 1;
}

int TKalmiraMainForm::Ticks(int n) const { return TempoTicks(n, Tempo); }

void TKalmiraMainForm::StartReactionTime() {
  Task().RestartTiming();
  Task().StartTime = Now();
}

void TKalmiraMainForm::ExcludeOneSecond() { Task().AddExcludedTime(kOneSecond); }

bool TKalmiraMainForm::TrainingTimeIsOver() const {
  return TrainingTimeOver(Now(), Scenario->TrainingStart, Scenario->PauseTotal, Settings().CzasTreningu);
}

TDateTime TKalmiraMainForm::TrainingTimeShown() const { return kalmira::TrainingTimeShown(Settings().CzasTreningu); }

void TKalmiraMainForm::CloseTraining() { Close(); }

void TKalmiraMainForm::FreeControlBar() {
  if (ControlBar && !barAlive_.expired()) delete ControlBar;
  ControlBar = nullptr;
}

// ---- showing --------------------------------------------------------------------------

void TKalmiraMainForm::FormShow(TObject*) {
  if (ContentFailed) {
    Close();
    return;
  }
  // A bar left by a showing that never closed goes first.
  FreeControlBar();
  ControlBar = new ControlPanel(Owner());
  ControlBar->OpenDataFile(Scenario->DataFile.path);
  barAlive_ = ControlBar->AliveToken();
  ControlBar->SetName("ControlBar");
  ControlBar->SetParent(this);
  ShowTime = Now();
  Scenario->PropertiesFromForm();
  Scenario->ResetTraining();
  UserBreak = false;

  PCenter->Show();
  if (WindowState() == wsMaximized)
    FormResize(this);
  else
    SetWindowState(wsMaximized);

  CThisProperties& s = Settings();
  StartLevel = s.Poziom + 1;
  InputBlocked = false;

  ControlBar->SetWidth(ClientWidth());
  ControlBar->SetHeight(ClientHeight() / 8);
  ControlBar->SetTop(ClientHeight() - ControlBar->Height());
  ControlBar->Hide();
  ControlBar->SetInfoMode(ControlPanel::InfoModeOfSetting(s.InformacjaNaPasku));
  LayoutBar();
  ControlBar->SetCursors(Cursor());
  ControlBar->SetInfoText(ControlPanel::InfoRow::ModuleName, "Kalmira");

  if (s.EkranDotykowy && !cursorHidden_ && Screen) {
    savedCursor_ = Screen->Cursor();
    Screen->SetCursor(crNone);
    cursorHidden_ = true;
  }
  ControlBar->SetCaptionColors(clRed);
  ControlBar->SetButtonsColor(clWhite);
  ControlBar->SetFrameWidths(3);
  ControlBar->SetButtonHandler(ControlPanel::hDobrze, [this](TObject* o) { PTakClick(o); });
  ControlBar->SetButtonHandler(ControlPanel::hZle, [this](TObject* o) { PNieClick(o); });
  ControlBar->SetButtonHandler(ControlPanel::hMinalCzas, [this](TObject* o) { PMinalCzasClick(o); });
  ControlBar->SetButtonHandler(ControlPanel::hLoudspeaker, [this](TObject* o) { GlosnikClick(o); });
  ControlBar->SetButtonHandler(ControlPanel::hDalej, [this](TObject* o) { PTakClick(o); });
  for (const char* name : {"PMinalCzas", "PDobrze", "PZle", "PDalej"}) ControlBar->ShowButton(false, name);
  ControlBar->ShowBanner(ControlPanel::Banner::Blank);
  ControlBar->Show();

  // A page without a tempo (or an unknown one) trains at the slow tempo.
  Tempo = TempoOr(s.Szybkosc, 1);

  ClearItem();
  PCenter->Hide();
  const int fontSize = std::min(ClientHeight() / 24, ClientWidth() / 32);
  Line1->Font().SetSize(fontSize);
  Line2->Font().SetSize(fontSize);
  const int t3 = std::max(Height() / 3, ClientHeight() / 3);
  const int p3 = Height() / 3;  // the lines' parent is the window
  Line1->SetTop(t3 >= p3 ? t3 - 40 : p3);
  Line2->SetTop(t3 >= p3 ? t3 + 40 : p3);
  Line1->SetCaption("Proszę powiedzieć,"_cp);
  Line2->SetCaption("jakie to jest."_cp);
  if (s.InformacjaSluchowa) Scenario->DataFile.Play("Proszę powiedzieć, jakie to jest.wav"_cp, SND_ASYNC);

  Task().Countdown = 4;
  SetState(tsInstruction);
  TimerSec->SetEnabled(true);
}

bool TKalmiraMainForm::ReactionClockOnPage() const {
  if (TWinControl* page = Scenario->SettingsPanel) {
    // The page names its controls with the module's prefix.
    for (const char* name : {"KalmiraCkCzasReakcji", "CkCzasReakcji"}) {
      TControl* c = page->FindControl(name);
      if (c && c->ClassName() == "TCheckBox") return static_cast<TCheckBox*>(c)->Checked();
    }
  }
  // Without the page: a clock exactly when the answer time is limited.
  return Settings().CzasReakcji != kNoTimeLimit;
}

void TKalmiraMainForm::LayoutBar() {
  const CThisProperties& s = Settings();
  const bool withClock = ReactionClockOnPage();
  const bool withLoudspeaker = s.Powtarzanie || s.PrezPrzym || s.PrezRzecz;
  const int icons = (withClock ? 1 : 0) + (withLoudspeaker ? 1 : 0);
  static constexpr int kSupervisedZone[] = {60, 70, 80};
  static constexpr int kIndependentZone[] = {38, 48, 60};
  ControlPanel::LayoutOptions options{.loudspeaker = withLoudspeaker, .clock = withClock, .bannerBold = true,
                                     .captionsBold = true};
  if (s.Nadzorowany) {
    options.zonePercent = kSupervisedZone[icons];
    ControlBar->SetLayout(ControlPanel::Layout::RightWrongCentred, options);
  } else {
    options.zonePercent = kIndependentZone[icons];
    ControlBar->SetLayout(ControlPanel::Layout::NextCentredWithTimeUp, options);
  }
}

void TKalmiraMainForm::FormResize(TObject*) {
  if (!Visible()) return;
  if (ContentFailed) {
    Close();
    return;
  }
  if (ControlBar) {
    ControlBar->SetHeight(ClientHeight() / 8);
    ControlBar->SetWidth(ClientWidth());
    ControlBar->SetTop(ClientHeight() - ControlBar->Height());
  }
  PCenter->SetWidth(Width());
  PCenter->SetHeight(Height());
  Line1->FitToParent();
  Line2->FitToParent();
  Picture1->resize();
  Picture2->resize();
  LabelPrzymiotnik->SetVisible(Settings().Przymiotnik);
  LabelRzeczownik->SetVisible(Settings().Rzeczownik);
}

// ---- keys and clicks ------------------------------------------------------------------

void TKalmiraMainForm::FormKeyDown(TObject*, Word& key, TShiftState) {
  if (!ControlBar || InputBlocked) return;
  if (key == VK_ESCAPE) {
    UserBreak = true;
    SummaryPanel->Hide();
    if (State() == tsEnding) {
      CloseTraining();
      return;
    }
    PlaceLine1();
    ShowCentreText("KONIEC TRENINGU", 7);
    SetState(tsEnding);
    ControlBar->ShowBanner(ControlPanel::Banner::Blank);
    return;
  }
  if (key == VK_PAUSE) {
    TogglePause();
    return;
  }
  if (Settings().Klawiatura) KeyCommand(key);
}

void TKalmiraMainForm::KeyCommand(Word key) {
  switch (key) {
    case VK_RETURN:
      MarkDoneIndependent();
      break;
    case VK_SPACE:
      PresentItemSounds();
      break;
    case 'D':
    case 'T':
      MarkRight();
      break;
    case 'N':
    case 'Z':
      MarkWrongKey();
      break;
    case 'M':
      MarkTimeOutKey();
      break;
    case VK_MULTIPLY: {
      // A dialog closed with nothing chosen keeps the tempo.
      Tempo = TempoOr(ChooseTempo(ControlBar, Tempo), Tempo);
      Settings().Szybkosc = Tempo;
      break;
    }
    case VK_ADD:
      // The task is skipped: nothing is recorded for it.
      if (State() == tsAnswer || State() == tsPresented) StartNextItem();
      break;
    default:
      break;  // the arrows and every other key do nothing
  }
}

void TKalmiraMainForm::FormKeyUp(TObject*, Word&, TShiftState) {}

void TKalmiraMainForm::PTakClick(TObject*) {
  if (Settings().Mysz) MarkRight();
}

void TKalmiraMainForm::PNieClick(TObject*) {
  if (Settings().Mysz) MarkWrongClick();
}

void TKalmiraMainForm::PMinalCzasClick(TObject*) {
  if (Settings().Mysz) MarkTimeOut();
}

void TKalmiraMainForm::GlosnikClick(TObject*) {
  if (Settings().Mysz) PresentItemSounds();
}

// ---- operations of the cycle ----------------------------------------------------------

void TKalmiraMainForm::StartNextItem() {
  ClearItem();
  if (Settings().CzasReakcji == kNoTimeLimit)
    ControlBar->HideClock();
  else
    ControlBar->ShowClock();
  ControlBar->SetClockFraction(1.0f);
  if (!Scenario->NextItem()) {
    PlaceLine1();
    ShowCentreText("KONIEC TRENINGU", 7);
    ControlBar->ShowBanner(ControlPanel::Banner::Blank);
    SetState(tsEnding);
    return;
  }
  Task().StartTime = Now();
  ShowItem();
  TimerSec->SetEnabled(true);
  ControlBar->ShowAll(true);
  SetAnswerButtons(false);
  UserBreak = false;
  Task().Countdown = 0;
  SetState(tsItemShown);
}

void TKalmiraMainForm::AdvanceItem() {
  RecordAnswer();
  StartNextItem();
}

void TKalmiraMainForm::ShowCentreText(const AnsiString& text, int n) {
  PCenter->Hide();
  ControlBar->ShowBanner(ControlPanel::Banner::Blank);
  Line1->SetCaption(text);
  Line2->SetCaption("");
  SetState(tsBetween);
  Task().Countdown = Ticks(n);
}

void TKalmiraMainForm::PlaceLine1() {
  Line1->SetTop(ClientHeight() / 3);
  Line1->Font().SetSize(std::min(ClientHeight() / 24, ClientWidth() / 32));
}

void TKalmiraMainForm::SetAnswerButtons(bool visible) {
  for (const char* name : {"PDobrze", "PZle", "PMinalCzas", "PDalej"}) ControlBar->ShowButton(visible, name);
}

void TKalmiraMainForm::EnterTimeUp() {
  if (Settings().Nadzorowany) {
    ControlBar->ShowButton(true, "PMinalCzas");
    Task().Countdown = 2;
  } else {
    Task().Countdown = 1;
  }
  SetState(tsTimeUp);
  ClockLevel = 1.0f;
  Line1->SetCaption("");
  Line2->SetCaption("");
  TimerOpoznienie->SetInterval(kTimeUpIntervalMs);
  TimerOpoznienie->SetEnabled(true);
}

void TKalmiraMainForm::TimerOpoznienieTimer(TObject*) {
  if (State() != tsTimeUp || !ControlBar) {
    TimerOpoznienie->SetEnabled(false);
    return;
  }
  CThisCwiczenie& t = Task();
  t.TimeUpTicks += 1;
  if (t.TimeUpTicks <= 50) {
    ClockLevel -= 0.02f;
    ControlBar->SetClockFraction(ClockLevel);
  } else {
    TimerOpoznienie->SetEnabled(false);
    ControlBar->SetClockFraction(0.0f);
    ControlBar->HideClock();
  }
}

TRN_RESULTS TKalmiraMainForm::TrainingSoFar() const {
  // The training record itself is filled only at the end; the pause shows the answers,
  // times and levels up to now, summarised as the end will summarise them.
  TRN_RESULTS soFar = Scenario->Training;
  std::vector<TRN_RESULTS> blocks = Scenario->LevelBlocks;
  if (!Scenario->Results.empty()) blocks.push_back(SummarizeBlock(Scenario->Results));
  for (const TRN_RESULTS& block : blocks) MergeResults(soFar, block);
  if (!blocks.empty()) {
    soFar.AvgReaction /= static_cast<float>(blocks.size());
    soFar.Score /= static_cast<float>(blocks.size());
  }
  soFar.LevelStop = Settings().Poziom + 1;
  soFar.WorkTime = Now() - Scenario->TrainingStart;
  soFar.PauseTime = Scenario->PauseTotal;
  return soFar;
}

void TKalmiraMainForm::TogglePause() {
  CThisCwiczenie& t = Task();
  switch (State()) {
    case tsPaused:
      SummaryPanel->Hide();
      t.State = t.SavedState;
      t.Countdown = t.SavedCountdown;
      Line1->SetCaption(t.SavedCaption);
      if (State() != tsBetween) PCenter->Show();
      ControlBar->ShowAll(false);
      break;
    case tsAnswer: {
      TRN_RESULTS& record = Scenario->Training;
      record.LevelStart = StartLevel;
      record.LevelStop = Settings().Poziom + 1;
      // The summary shows the limit less the duration; paused time is no worked time, so the
      // limit it gets grows by the pauses so far.
      const TRN_RESULTS soFar = TrainingSoFar();
      SummaryPanel->ShowSummary(soFar, TrainingTimeShown() + soFar.PauseTime);
      SummaryPanel->BringToFront();
      t.PauseCount += 1;
      t.SavedState = t.State;
      t.SavedCountdown = t.Countdown;
      SetState(tsPaused);
      t.SetSavedCaption(Line1->Caption());
      PCenter->Hide();
      PlaceLine1();
      Line1->SetCaption("PAUZA");
      Line2->SetCaption("");
      ControlBar->ShowBanner(ControlPanel::Banner::Blank);
      break;
    }
    default:
      break;  // a pause is taken only while the answer is awaited
  }
}

}  // namespace kalmira
