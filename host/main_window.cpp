#include "host/main_window.h"

#include <algorithm>

#include "host/report.h"

namespace kalmira::host {

namespace {
AnsiString Cp(const std::string& utf8) { return AnsiString::FromUtf8(utf8); }

template <class T>
T* Make(TWinControl* parent, const char* name, int l, int t, int w, int h) {
  T* c = new T(parent);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

TLabel* Label(TWinControl* parent, const char* name, int l, int t, const std::string& text) {
  TLabel* c = new TLabel(parent);
  c->SetName(name);
  c->SetParent(parent);
  c->SetLeft(l);
  c->SetTop(t);
  c->SetCaption(Cp(text));
  return c;
}
}  // namespace

TTrainingList::TTrainingList(TComponent* owner) : TGraphicControl(owner) { SetColor(clWindow); }

void TTrainingList::SetTrainings(const std::vector<TrainingRecord>& trainings) {
  lines_.clear();
  std::string table = HistoryTable(trainings, false);
  for (std::size_t pos = 0; pos < table.size();) {
    std::size_t nl = table.find('\n', pos);
    lines_.push_back(table.substr(pos, nl - pos));
    pos = nl == std::string::npos ? table.size() : nl + 1;
  }
  if (trainings.empty()) lines_.push_back("(brak treningów)");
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
  const int lh = 15;
  const int rows = std::max(1, (r.Height() - 8) / lh);
  if (lines_.empty()) return;
  p->TextOut(6, 4, Cp(lines_[0]), ColorToRGB(clGrayText));
  // The newest trainings, ending at the bottom.
  std::size_t first = lines_.size() > static_cast<std::size_t>(rows) ? lines_.size() - (rows - 1) : 1;
  int y = 4 + lh;
  for (std::size_t i = first; i < lines_.size(); ++i, y += lh) p->TextOut(6, y, Cp(lines_[i]), ColorToRGB(clWindowText));
}

THostWindow::THostWindow(TComponent* owner) : TForm(owner) {
  SetName("HostWindow");
  SetCaption(Cp(std::string("Kalmira") + kCaptionSuffix));
  SetPosition(poScreenCenter);
  SetClientWidth(1000);
  SetClientHeight(696);
  Font().SetName("Arial");
  Font().SetSize(9);

  identity_ = Label(this, "LIdentity", 8, 8, "Brak modułu");
  identity_->Font().SetBold(true);

  // Each field right after its label, whatever the label's length.
  TLabel* patientLabel = Label(this, "LPatient", 8, 38, "Pacjent (imię lub kod):");
  const int editLeft = patientLabel->Left() + patientLabel->Width() + 8;
  patient_ = Make<TEdit>(this, "EPatient", editLeft, 34, 200, 22);
  TLabel* earlierLabel = Label(this, "LEarlier", editLeft + 200 + 16, 38, "Wcześniejsi pacjenci:");
  const int comboLeft = earlierLabel->Left() + earlierLabel->Width() + 8;
  earlier_ = Make<TComboBox>(this, "CBEarlier", comboLeft, 34, std::max(120, 8 + kPanelWidth - comboLeft), 22);
  earlier_->SetStyle(csDropDownList);
  earlier_->OnChange = [this](TObject*) {
    if (earlier_->ItemIndex() >= 0) patient_->SetText(earlier_->Text());
    if (OnPatientChanged) OnPatientChanged();
  };
  patient_->OnChange = [this](TObject*) {
    if (OnPatientChanged) OnPatientChanged();
  };

  settings_ = Make<TPanel>(this, "PSettings", 8, 66, kPanelWidth, kPanelHeight);
  settings_->SetBevelOuter(bvLowered);
  noPanel_ = Label(settings_, "LNoPanel", 16, 16, "");
  noPanel_->SetWordWrap(true);
  noPanel_->SetAutoSize(false);
  noPanel_->SetBounds(16, 16, kPanelWidth - 32, kPanelHeight - 32);

  start_ = Make<TButton>(this, "BStart", 8, 462, 180, 32);
  start_->SetCaption("Rozpocznij trening"_cp);
  start_->SetDefault(true);
  start_->OnClick = [this](TObject*) {
    if (OnStart) OnStart();
  };
  status_ = Label(this, "LStatus", 200, 470, "");
  status_->SetAutoSize(false);
  status_->SetBounds(200, 464, 792, 32);
  status_->SetWordWrap(true);

  waiting_ = Label(this, "LWaiting", 628, 504, "");
  waiting_->SetAutoSize(false);
  waiting_->SetBounds(628, 504, 364, 16);
  waiting_->SetAlignment(taRightJustify);
  waiting_->Font().SetColor(clMaroon);
  waiting_->Font().SetBold(true);
  Label(this, "LProgress", 628, 44, "Postępy");
  progress_ = Make<TProgressView>(this, "Progress", 628, 66, 364, 385);
  Label(this, "LTrainings", 8, 504, "Dotychczasowe treningi");
  list_ = Make<TTrainingList>(this, "Trainings", 8, 522, 984, 166);
  list_->SetTrainings({});
  progress_->SetData({}, "");
}

void THostWindow::SetIdentity(const std::string& utf8) { identity_->SetCaption(Cp(utf8)); }

void THostWindow::EmbedPanel(TWinControl* panel, const std::string& whyNot) {
  noPanel_->SetCaption(Cp(whyNot));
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
  earlier_->SetItemIndex(-1);
}

std::string THostWindow::Patient() const { return patient_->Text().Trim().ToUtf8(); }

void THostWindow::SetPatient(const std::string& utf8) { patient_->SetText(Cp(utf8)); }

void THostWindow::ShowTrainings(const std::string& patient, const std::vector<TrainingRecord>& trainings) {
  list_->SetTrainings(trainings);
  progress_->SetData(ProgressFigures(trainings), patient.empty() ? "" : ProgressTitle(patient));
}

void THostWindow::SetStatus(const std::string& utf8) { status_->SetCaption(Cp(utf8)); }

void THostWindow::SetWaiting(const std::string& utf8) { waiting_->SetCaption(Cp(utf8)); }

void THostWindow::SetStartEnabled(bool enabled) { start_->SetEnabled(enabled); }

}  // namespace kalmira::host
