#include "exercise/kalmira_main_form.h"

#include <algorithm>

#include "exercise/training_clock.h"
#include "forms/application.h"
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

}  // namespace

TKalmiraMainForm::TKalmiraMainForm(TComponent* owner, std::unique_ptr<CThisScenario> content)
    : TForm(owner),
      Scenario(content ? std::move(content) : std::make_unique<CThisScenario>()),
      session_(std::make_unique<TrainingSession>(*Scenario)),
      Tempo(session_->TempoValue()) {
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

  ContentFailed = false;
  if (Scenario->Loaded()) {
    CreateScreenParts();
    TimerSec->SetEnabled(false);
    Scenario->Random.SeedFromClock();
    SummaryPanel = new InfoPanel(this);
    SummaryPanel->SetParent(this);
    SummaryPanel->Hide();
  } else {
    ContentFailed = true;
  }
}

TKalmiraMainForm::~TKalmiraMainForm() {
  // A showing that never closed leaves its bar behind.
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
}

void TKalmiraMainForm::FreeControlBar() {
  delete ControlBar;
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
  // The window's own: only the window frees it, so it never outlives the window nor is
  // freed behind its back (the window's owner going first frees the window, which frees
  // its bar).
  ControlBar = new ControlPanel(this);
  ControlBar->OpenDataFile(Scenario->DataFile.path);
  ControlBar->SetName("ControlBar");
  ControlBar->SetParent(this);
  // The page is read here: the layout below follows its settings.
  const ScreenCommands opening = session_->Begin(Now());

  PCenter->Show();
  if (WindowState() == wsMaximized)
    FormResize(this);
  else
    SetWindowState(wsMaximized);

  const CThisProperties& s = Settings();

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

  const int fontSize = std::min(ClientHeight() / 24, ClientWidth() / 32);
  Line1->Font().SetSize(fontSize);
  Line2->Font().SetSize(fontSize);
  const int t3 = std::max(Height() / 3, ClientHeight() / 3);
  const int p3 = Height() / 3;  // the lines' parent is the window
  Line1->SetTop(t3 >= p3 ? t3 - 40 : p3);
  Line2->SetTop(t3 >= p3 ? t3 + 40 : p3);
  // The instruction.
  Execute(opening);
}

bool TKalmiraMainForm::ReactionClockOnPage() const {
  if (Scenario->SettingsPage)
    if (const std::optional<bool> checked = Scenario->SettingsPage->ReactionTimeChecked()) return *checked;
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

// ---- closing ---------------------------------------------------------------------------

void TKalmiraMainForm::FormClose(TObject*, TCloseAction&) {
  TimerSec->SetEnabled(false);
  // A closing during the time-up animation stops it too.
  TimerOpoznienie->SetEnabled(false);
  if (!ControlBar) return;  // no training was shown
  // A display that went away broke the training off, as the therapist's Escape would.
  session_->End(Application && Application->GetBackend().DisplayLost());
  FreeControlBar();
  PictureCache->Clear();  // nothing kept while the window is hidden
  if (cursorHidden_) {
    if (Screen) Screen->SetCursor(savedCursor_);
    cursorHidden_ = false;
  }
}

// ---- inputs and time, to the training -------------------------------------------------

void TKalmiraMainForm::TimerSecTimer(TObject*) {
  if (!ControlBar) return;  // not shown
  Execute(session_->Tick(Now()));
}

void TKalmiraMainForm::TimerOpoznienieTimer(TObject*) {
  if (!ControlBar) {
    TimerOpoznienie->SetEnabled(false);
    return;
  }
  Execute(session_->AnimationTick());
}

bool TKalmiraMainForm::KeyInput(Word key, TrainingInput& input) {
  switch (key) {
    case VK_ESCAPE: input = TrainingInput::kEscape; return true;
    case VK_PAUSE: input = TrainingInput::kPause; return true;
    case VK_RETURN: input = TrainingInput::kEnter; return true;
    case VK_SPACE: input = TrainingInput::kSpace; return true;
    case 'D':
    case 'T': input = TrainingInput::kRightKey; return true;
    case 'N':
    case 'Z': input = TrainingInput::kWrongKey; return true;
    case 'M': input = TrainingInput::kTimeOutKey; return true;
    case VK_MULTIPLY: input = TrainingInput::kTempoKey; return true;
    case VK_ADD: input = TrainingInput::kSkipKey; return true;
    default: return false;  // the arrows and every other key do nothing
  }
}

void TKalmiraMainForm::Feed(TrainingInput input) {
  if (!ControlBar) return;
  Execute(session_->Input(input, Now()));
}

void TKalmiraMainForm::FormKeyDown(TObject*, Word& key, TShiftState) {
  TrainingInput input;
  if (KeyInput(key, input)) Feed(input);
}

void TKalmiraMainForm::FormKeyUp(TObject*, Word&, TShiftState) {}

void TKalmiraMainForm::PTakClick(TObject*) { Feed(TrainingInput::kRightClick); }
void TKalmiraMainForm::PNieClick(TObject*) { Feed(TrainingInput::kWrongClick); }
void TKalmiraMainForm::PMinalCzasClick(TObject*) { Feed(TrainingInput::kTimeOutClick); }
void TKalmiraMainForm::GlosnikClick(TObject*) { Feed(TrainingInput::kLoudspeakerClick); }

// ---- what the training answers, on the screen ------------------------------------------

void TKalmiraMainForm::Execute(const ScreenCommands& commands) {
  for (const ScreenCommand& c : commands) {
    if (!ControlBar) return;  // closed meanwhile: nothing left to show on
    Carry(c);
  }
}

namespace {

ControlPanel::Banner BarBanner(int kind) {
  switch (static_cast<BannerKind>(kind)) {
    case BannerKind::Dobrze: return ControlPanel::Banner::Dobrze;
    case BannerKind::Zle: return ControlPanel::Banner::Zle;
    case BannerKind::Prawidlowe: return ControlPanel::Banner::Prawidlowe;
    case BannerKind::Blank: break;
  }
  return ControlPanel::Banner::Blank;
}

ControlPanel::InfoRow BarRow(int row) {
  switch (static_cast<InfoRow>(row)) {
    case InfoRow::TimeWorked: return ControlPanel::InfoRow::TimeWorked;
    case InfoRow::TimeLeft: return ControlPanel::InfoRow::TimeLeft;
    case InfoRow::Level: return ControlPanel::InfoRow::Level;
    case InfoRow::Right: return ControlPanel::InfoRow::Right;
    case InfoRow::Wrong: return ControlPanel::InfoRow::Wrong;
    case InfoRow::LevelNumber: break;
  }
  return ControlPanel::InfoRow::LevelNumber;
}

}  // namespace

void TKalmiraMainForm::Carry(const ScreenCommand& c) {
  switch (c.kind) {
    case ScreenCommand::kItemPanel: PCenter->SetVisible(c.on); break;
    case ScreenCommand::kBanner: ControlBar->ShowBanner(BarBanner(c.number)); break;
    case ScreenCommand::kRepaint: Repaint(); break;
    case ScreenCommand::kButton: ControlBar->ShowButton(c.on, AnswerButtonName(static_cast<AnswerButton>(c.number))); break;
    case ScreenCommand::kShowAll: ControlBar->ShowAll(c.on); break;
    case ScreenCommand::kClock:
      if (c.on)
        ControlBar->ShowClock();
      else
        ControlBar->HideClock();
      break;
    case ScreenCommand::kClockFraction: ControlBar->SetClockFraction(c.fraction); break;
    case ScreenCommand::kLoudspeaker:
      if (c.on)
        ControlBar->ShowLoudspeaker();
      else
        ControlBar->HideLoudspeaker();
      break;
    case ScreenCommand::kInfoText: ControlBar->SetInfoText(BarRow(c.number), c.text); break;
    case ScreenCommand::kLine1: Line1->SetCaption(c.text); break;
    case ScreenCommand::kLine2: Line2->SetCaption(c.text); break;
    case ScreenCommand::kPlaceLine1:
      Line1->SetTop(ClientHeight() / 3);
      Line1->Font().SetSize(std::min(ClientHeight() / 24, ClientWidth() / 32));
      break;
    case ScreenCommand::kClearItem: ClearItem(); break;
    case ScreenCommand::kShowItem: ShowItem(); break;
    case ScreenCommand::kPlay: Scenario->DataFile.Play(c.text, c.on ? SND_SYNC : SND_ASYNC); break;
    case ScreenCommand::kPlayItemSound: PlayItemSound(c.text); break;
    // The sounds before it have ended only now.
    case ScreenCommand::kReactionStarts: session_->ReactionStartsNow(Now()); break;
    case ScreenCommand::kAnimationStart:
      TimerOpoznienie->SetInterval(kTimeUpIntervalMs);
      TimerOpoznienie->SetEnabled(true);
      break;
    case ScreenCommand::kAnimationStop: TimerOpoznienie->SetEnabled(false); break;
    case ScreenCommand::kAnimationReset:
      TimerOpoznienie->SetEnabled(false);
      TimerOpoznienie->SetInterval(kDelayIntervalMs);
      break;
    case ScreenCommand::kTaskTimer: TimerSec->SetEnabled(true); break;
    case ScreenCommand::kSummary:
      if (c.on) {
        SummaryPanel->ShowSummary(c.record, c.timeLimit);
        SummaryPanel->BringToFront();
      } else {
        SummaryPanel->Hide();
      }
      break;
    case ScreenCommand::kAskTempo:
      // A nested loop: the cycle ticks on while the dialog is open.
      session_->TempoChosen(ChooseTempo(ControlBar, c.number));
      break;
    case ScreenCommand::kClose: Close(); break;
  }
}

}  // namespace kalmira
