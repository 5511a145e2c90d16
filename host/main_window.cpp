/*
 * Builds the therapist's window in code, places its controls and draws the list of trainings. The
 * constructor creates the controls and ties the buttons to callbacks that the owner sets; each is
 * tested before the call, so one left unset does nothing. Data comes in only through the setters,
 * and the window never reads a history itself. Layout works out the positions from the client size
 * and the label widths, so it runs after construction, on resizing and when the identity text
 * changes.
 */
#include "host/main_window.h"

#include <algorithm>

#include "host/report.h"

namespace kalmira::host {

namespace {
// Host strings are UTF-8 while the controls take AnsiString, so text to be shown passes through
// here; ToUtf8 is the way back.
AnsiString Cp(const std::string& utf8) { return AnsiString::FromUtf8(utf8); }

template <class T>
T* Make(TWinControl* parent, const char* name) {
  // The parent is passed as the owner too, and nothing here deletes the control.
  T* c = new T(parent);
  c->SetName(name);
  c->SetParent(parent);
  return c;
}

TLabel* Label(TWinControl* parent, const char* name, const std::string& text, bool fixed = false) {
  TLabel* c = Make<TLabel>(parent, name);
  // A fixed label gets its size from Layout. The others keep the width of their text, which Layout
  // reads to place what stands beside them.
  if (fixed) c->SetAutoSize(false);
  c->SetCaption(Cp(text));
  return c;
}

TButton* Button(TWinControl* parent, const char* name, const char* caption, std::function<void()> onClick) {
  TButton* b = Make<TButton>(parent, name);
  b->SetCaption(Cp(caption));
  // Adapts a handler without arguments to the event's signature; the sender is not needed because
  // handlers capture the window.
  b->OnClick = [onClick = std::move(onClick)](TObject*) { onClick(); };
  return b;
}

constexpr int kMargin = 8, kLineHeight = 15, kSummaryLine = 22;
}  // namespace

const std::vector<std::string>& THostWindow::KeyLegend() {
  static const std::vector<std::string> keys = {
      "D, T: dobrze",
      "N, Z: źle",
      "M: minął czas",
      "Spacja: dźwięk jeszcze raz",
      "Enter: odpowiedź (samodzielnie)",
      "Pause: przerwa / dalej",
      "Esc: koniec, drugi Esc zamyka",
      "* (numeryczna): tempo",
      "+ (numeryczna): pomiń zadanie",
  };
  return keys;
}

TTrainingList::TTrainingList(TComponent* owner) : TGraphicControl(owner) { SetColor(clWindow); }

void TTrainingList::SetTrainings(const std::vector<TrainingRecord>& trainings) {
  lines_.clear();
  ids_.clear();
  std::string table = HistoryTable(trainings, false);
  for (std::size_t pos = 0; pos < table.size();) {
    // For a last line without a newline, nl is npos: substr then takes the rest, and pos moves to
    // the end to stop the loop.
    std::size_t nl = table.find('\n', pos);
    lines_.push_back(table.substr(pos, nl - pos));
    pos = nl == std::string::npos ? table.size() : nl + 1;
  }
  for (const TrainingRecord& t : trainings) ids_.push_back(t.id);
  selected_ = ids_.empty() ? 0 : ids_.size() - 1;
  // The placeholder has no id, so it cannot be selected or deleted.
  if (trainings.empty()) lines_.push_back("(brak treningów)");
  Invalidate();
}

// 0 stands for no selection; the delete button tests for it before calling OnDelete.
std::int64_t TTrainingList::SelectedId() const { return ids_.empty() ? 0 : ids_[selected_]; }

std::string TTrainingList::SelectedLine() const { return ids_.empty() ? "" : lines_[selected_ + 1]; }

// Counts the heading as a row and takes 8 pixels off for the margins: a height of 188 gives 180 /
// 15 = 12 rows. Never below 1, so FirstShown's rows - 1 cannot wrap around.
int TTrainingList::Rows() const { return std::max(1, (Height() - 8) / kLineHeight); }

std::size_t TTrainingList::FirstShown() const {
  // The newest trainings, ending at the bottom.
  const std::size_t rows = static_cast<std::size_t>(Rows());
  return lines_.size() > rows ? lines_.size() - (rows - 1) : 1;
}

void TTrainingList::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TGraphicControl::MouseDown(b, s, x, y);
  // A click on the heading row selects nothing.
  if (ids_.empty() || y < 4 + kLineHeight) return;
  // The reverse of Paint's row placing: y = 50 gives (50 - 4 - 15) / 15 = 2, the third row under
  // the heading. The two must use the same offsets, or a click would pick a neighbouring training,
  // which the delete button would then act on.
  const std::size_t line = FirstShown() + static_cast<std::size_t>((y - 4 - kLineHeight) / kLineHeight);
  // A click below the last training keeps the current selection.
  if (line >= 1 && line <= ids_.size()) selected_ = line - 1;
  Invalidate();
}

void TTrainingList::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect r = ClientRect();
  p->FillRect(r, ColorToRGB(clWindow));
  p->FrameRect(r, ColorToRGB(clBtnShadow));
  render::FontSpec f;
  f.Name = "Courier New";
  f.Height = -12;
  p->SetFont(f);
  if (lines_.empty()) return;
  // Drawn apart from the loop, so the heading stays in place when older lines are left out.
  p->TextOut(6, 4, Cp(lines_[0]), ColorToRGB(clGrayText));
  int y = 4 + kLineHeight;
  for (std::size_t i = FirstShown(); i < lines_.size(); ++i, y += kLineHeight) {
    // The test for ids keeps the placeholder from being highlighted, as selected_ is 0 in an empty
    // list too.
    const bool picked = !ids_.empty() && i == selected_ + 1;
    if (picked) p->FillRect(Rect::XYWH(2, y - 1, r.Width() - 4, kLineHeight), ColorToRGB(clHighlight));
    p->TextOut(6, y, Cp(lines_[i]), ColorToRGB(picked ? clHighlightText : clWindowText));
  }
}

THostWindow::THostWindow(TComponent* owner) : TForm(owner) {
  SetName("HostWindow");
  SetCaption(Cp(std::string("Kalmira") + kCaptionSuffix));
  SetPosition(poScreenCenter);
  SetBorderStyle(bsSizeable);
  Font().SetName("Arial");
  Font().SetSize(9);

  identity_ = Label(this, "LIdentity", "Brak modułu");
  identity_->Font().SetBold(true);
  sound_ = Label(this, "LSound", "", true);
  sound_->Font().SetBold(true);
  sound_->Font().SetColor(static_cast<TColor>(0x0000B0));

  patientLabel_ = Label(this, "LPatient", "Pacjent (imię lub kod):");
  patient_ = Make<TEdit>(this, "EPatient");
  patient_->Font().SetSize(14);
  earlierLabel_ = Label(this, "LEarlier", "Wcześniejsi pacjenci:");
  earlier_ = Make<TComboBox>(this, "CBEarlier");
  earlier_->SetStyle(csDropDownList);
  earlier_->OnChange = [this](TObject*) {
    // With no item chosen the index is -1 and the typed name is left alone.
    if (earlier_->ItemIndex() >= 0) patient_->SetText(earlier_->Text());
    if (OnPatientChanged) OnPatientChanged();
  };
  patient_->OnChange = [this](TObject*) {
    if (OnPatientChanged) OnPatientChanged();
  };
  newNameLabel_ = Label(this, "LNewName", "Nowa nazwa:");
  newName_ = Make<TEdit>(this, "ENewName");
  rename_ = Button(this, "BRename", "Zmień nazwę", [this] {
    if (OnRename) OnRename(newName_->Text().Trim().ToUtf8());
  });

  settings_ = Make<TPanel>(this, "PSettings");
  settings_->SetBevelOuter(bvLowered);
  settings_->SetBounds(kMargin, 0, kPanelWidth, kPanelHeight);
  // Lies inside the settings panel, so the reason for a missing module page appears where that
  // page would be.
  noPanel_ = Label(settings_, "LNoPanel", "", true);
  noPanel_->SetWordWrap(true);
  noPanel_->SetBounds(16, 16, kPanelWidth - 32, kPanelHeight - 32);

  progressLabel_ = Label(this, "LProgress", "Postępy");
  progress_ = Make<TProgressView>(this, "Progress");
  keysTitle_ = Label(this, "LKeys", "Klawisze w ćwiczeniu:");
  keysTitle_->Font().SetBold(true);
  for (std::size_t i = 0; i < KeyLegend().size(); ++i)
    keys_.push_back(Label(this, ("LKey" + std::to_string(i)).c_str(), KeyLegend()[i]));

  start_ = Button(this, "BStart", "Rozpocznij trening", [this] {
    if (OnStart) OnStart();
  });
  start_->SetDefault(true);
  start_->Font().SetSize(12);
  start_->Font().SetBold(true);
  for (int i = 0; i < 3; ++i) {
    TLabel* l = Label(this, ("LSummary" + std::to_string(i)).c_str(), "", true);
    l->Font().SetSize(13);
    l->Font().SetBold(i < 2);
    summary_.push_back(l);
  }
  proposal_ = Label(this, "LProposal", "", true);
  proposal_->Font().SetSize(11);
  applyProposal_ = Button(this, "BApplyProposal", "Zastosuj", [this] {
    if (OnApplyProposal) OnApplyProposal();
  });
  applyProposal_->SetVisible(false);
  note_ = Label(this, "LNote", "", true);
  status_ = Label(this, "LStatus", "", true);
  status_->SetWordWrap(true);

  trainingsLabel_ = Label(this, "LTrainings", "Dotychczasowe treningi (kliknięcie wybiera trening)");
  // list_ is created further down, but the handler reads it only when clicked.
  delete_ = Button(this, "BDelete", "Usuń wybrany trening...", [this] {
    if (OnDelete && list_->SelectedId()) OnDelete(list_->SelectedId(), list_->SelectedLine());
  });
  waiting_ = Label(this, "LWaiting", "", true);
  waiting_->SetAlignment(taRightJustify);
  waiting_->Font().SetColor(clMaroon);
  waiting_->Font().SetBold(true);
  report_ = Button(this, "BReport", "Karta pacjenta (PDF)", [this] {
    if (OnReport) OnReport();
  });
  spreadsheet_ = Button(this, "BSpreadsheet", "Arkusz (.xlsx)", [this] {
    if (OnSpreadsheet) OnSpreadsheet();
  });
  list_ = Make<TTrainingList>(this, "Trainings");
  // Shows the placeholder line until a patient's trainings are set.
  list_->SetTrainings({});
  progress_->SetData({}, "");

  // Sizing comes last because it can lead to Resized and so to Layout, which uses the controls
  // through their pointers.
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  Layout();
}

void THostWindow::Resized() {
  TForm::Resized();
  Layout();
}

void THostWindow::Layout() {
  // Below the smallest size the controls keep their places and the window cuts them off.
  const int w = std::max(ClientWidth(), kClientWidth), h = std::max(ClientHeight(), kClientHeight);
  const int m = kMargin, right = w - m;
  identity_->SetBounds(m, 8, identity_->Width(), identity_->Height());
  // Depends on the identity label's current width, which is why SetIdentity lays the window out
  // again.
  const int soundLeft = identity_->Left() + identity_->Width() + 24;
  sound_->SetBounds(soundLeft, 8, std::max(0, right - soundLeft), 16);

  // Each field right after its label, whatever the label's length.
  const int row = 32, rowHeight = 30;
  patientLabel_->SetBounds(m, row + 8, patientLabel_->Width(), patientLabel_->Height());
  int x = patientLabel_->Left() + patientLabel_->Width() + 8;
  patient_->SetBounds(x, row, 210, rowHeight);
  x += 210 + 16;
  earlierLabel_->SetBounds(x, row + 8, earlierLabel_->Width(), earlierLabel_->Height());
  x += earlierLabel_->Width() + 8;
  earlier_->SetBounds(x, row + 4, 140, 22);
  x += 140 + 20;
  newNameLabel_->SetBounds(x, row + 8, newNameLabel_->Width(), newNameLabel_->Height());
  x += newNameLabel_->Width() + 8;
  // The new name takes what is left of the row after the button, but at least 100 pixels.
  const int renameWidth = 100, nameWidth = std::max(100, right - renameWidth - 8 - x);
  newName_->SetBounds(x, row + 4, nameWidth, 22);
  rename_->SetBounds(x + nameWidth + 8, row + 2, renameWidth, 26);

  // The settings page keeps the module's geometry; the room around it goes to the plot
  // and the trainings table.
  const int top = row + rowHeight + 10;
  // Never negative, since h is at least kClientHeight. Half goes to the plot's column and the rest
  // reaches the trainings list: 101 extra pixels split into 50 and 51.
  const int extra = h - kClientHeight;
  const int upper = kPanelHeight + extra / 2;
  settings_->SetBounds(m, top, kPanelWidth, kPanelHeight);
  const int colLeft = m + kPanelWidth + 12, colWidth = right - colLeft;
  // Two columns of keys, rounded up, plus the title: nine keys need 15 * 10 / 2 = 75, and with 15
  // + 4 that makes 94 pixels.
  const int keysHeight = kLineHeight * static_cast<int>(keys_.size() + 1) / 2 + kLineHeight + 4;
  progressLabel_->SetBounds(colLeft, top - 2, progressLabel_->Width(), progressLabel_->Height());
  // Ends 4 pixels above the keys, so the plot takes up all the growth of this column.
  progress_->SetBounds(colLeft, top + 14, colWidth, upper - 14 - keysHeight - 4);
  int ky = top + upper - keysHeight;
  keysTitle_->SetBounds(colLeft, ky, keysTitle_->Width(), keysTitle_->Height());
  ky += kLineHeight + 2;
  const int half = colWidth / 2;
  // Even indexes go left and odd ones right: key 5 stands in the right column of the third row.
  for (std::size_t i = 0; i < keys_.size(); ++i)
    keys_[i]->SetBounds(colLeft + static_cast<int>(i % 2) * half, ky + static_cast<int>(i / 2) * kLineHeight,
                        keys_[i]->Width(), keys_[i]->Height());

  int y = top + upper + 8;
  start_->SetBounds(m, y, 200, kStartHeight);
  const int textLeft = m + 200 + 12, textWidth = right - textLeft;
  for (std::size_t i = 0; i < summary_.size(); ++i)
    summary_[i]->SetBounds(textLeft, y + static_cast<int>(i) * kSummaryLine, textWidth, kSummaryLine);
  y += std::max(kStartHeight, kSummaryLine * 3) + 4;
  applyProposal_->SetBounds(m, y, 200, 24);
  proposal_->SetBounds(textLeft, y + 3, textWidth, 20);
  y += 28;
  note_->SetBounds(m, y, right - m, 16);
  status_->SetBounds(m, y + 16, right - m, 16);
  y += 36;
  trainingsLabel_->SetBounds(m, y + 4, trainingsLabel_->Width(), trainingsLabel_->Height());
  // The buttons are placed from the right edge inwards, and the waiting text gets the gap left
  // beside the title, clamped to zero when there is none.
  delete_->SetBounds(right - 170, y, 170, 22);
  spreadsheet_->SetBounds(right - 170 - 8 - 120, y, 120, 22);
  report_->SetBounds(spreadsheet_->Left() - 8 - 150, y, 150, 22);
  const int waitingLeft = trainingsLabel_->Left() + trainingsLabel_->Width() + 12;
  waiting_->SetBounds(waitingLeft, y + 4, std::max(0, report_->Left() - 12 - waitingLeft), 16);
  y += 26;
  // Takes the remaining height, but at least 53 pixels, which Rows() counts as the heading and two
  // trainings.
  list_->SetBounds(m, y, right - m, std::max(3 * kLineHeight + 8, h - m - y));
}

void THostWindow::SetIdentity(const std::string& utf8) {
  identity_->SetCaption(Cp(utf8));
  Layout();
}

void THostWindow::EmbedPanel(TWinControl* panel, const std::string& whyNot) {
  noPanel_->SetCaption(Cp(whyNot));
  // Either the module's page or the reason for its absence is visible, never both.
  noPanel_->SetVisible(!panel);
  if (!panel) return;
  // Virtual calls only: the panel belongs to the module's copy of the window library.
  panel->SetParent(settings_);
  panel->SetBounds(0, 0, kPanelWidth, kPanelHeight);
  panel->SetVisible(true);
}

void THostWindow::SetPatients(const std::vector<std::string>& patients) {
  std::vector<AnsiString> items;
  for (const std::string& p : patients) items.push_back(Cp(p));
  earlier_->SetItems(std::move(items));
  // Leaves no earlier patient chosen after the list is replaced; the typed name is not touched.
  earlier_->SetItemIndex(-1);
}

// Trimmed, so blanks around a typed name do not reach the owner.
std::string THostWindow::Patient() const { return patient_->Text().Trim().ToUtf8(); }

void THostWindow::SetPatient(const std::string& utf8) { patient_->SetText(Cp(utf8)); }

// List, plot and buttons are set from the same trainings, so they cannot disagree. An empty list
// disables deleting, the report and the spreadsheet.
void THostWindow::ShowTrainings(const std::string& patient, const std::vector<TrainingRecord>& trainings) {
  list_->SetTrainings(trainings);
  progress_->SetData(ProgressFigures(trainings), patient.empty() ? "" : ProgressTitle(patient));
  delete_->SetEnabled(!trainings.empty());
  report_->SetEnabled(!trainings.empty());
  spreadsheet_->SetEnabled(!trainings.empty());
}

void THostWindow::SetStatus(const std::string& utf8) { status_->SetCaption(Cp(utf8)); }

void THostWindow::SetWaiting(const std::string& utf8) { waiting_->SetCaption(Cp(utf8)); }

void THostWindow::SetStartEnabled(bool enabled) { start_->SetEnabled(enabled); }

void THostWindow::ShowSummary(const std::vector<std::string>& lines) {
  // Labels without a line are blanked, so a shorter summary leaves nothing of the previous one;
  // lines beyond the labels are not shown.
  for (std::size_t i = 0; i < summary_.size(); ++i) summary_[i]->SetCaption(Cp(i < lines.size() ? lines[i] : ""));
}

void THostWindow::ShowProposal(const std::string& line) {
  proposal_->SetCaption(Cp(line));
  // The button shows only beside a proposal; an empty line hides it.
  applyProposal_->SetVisible(!line.empty());
}

void THostWindow::SetNote(const std::string& utf8) { note_->SetCaption(Cp(utf8)); }

void THostWindow::SetSoundWarning(const std::string& utf8) { sound_->SetCaption(Cp(utf8)); }

}  // namespace kalmira::host
