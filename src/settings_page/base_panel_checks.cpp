// The settings page's entry checks, couplings, dialog buttons and renaming.
#include <algorithm>

#include "settings_page/base_panel_cont.h"

namespace kalmira {

namespace {
constexpr int kThresholdGap = 15;
constexpr long long kBeyondAnyRange = 1LL << 40;

bool OnlyDigits(const AnsiString& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

int CBasePanelCont::FieldValue(const TEdit* field, int fallback) {
  return field ? field->Text().ToIntDef(fallback) : fallback;
}

TUpDown* CBasePanelCont::UpDownOf(const TObject* field) const {
  for (const Row& r : rows_)
    if (r.field && r.field == field) return r.upDown;
  if (EMinLiczbaZadan && field == EMinLiczbaZadan) return UDMinLiczbaZadan;
  if (EPoziomWyzszy && field == EPoziomWyzszy) return UDPoziomWyzszy;
  if (EPoziomNizszy && field == EPoziomNizszy) return UDPoziomNizszy;
  return nullptr;
}

void CBasePanelCont::SaveEditText(TObject* sender) {
  for (TEdit* e : {rows_[0].field, rows_[1].field, rows_[2].field, rows_[3].field, EMinLiczbaZadan, EPoziomWyzszy,
                   EPoziomNizszy})
    if (e && e == sender) {
      savedText_ = e->Text().Trim();
      editing_ = e;
    }
}

void CBasePanelCont::Restore(TEdit* field, TUpDown* upDown, const AnsiString& saved) {
  // The arrows may have moved the spinner while the field was being edited: it goes
  // back with the text.
  upDown->SetPosition(saved.ToIntDef(upDown->Position()));
  field->SetText(saved);
}

bool CBasePanelCont::CheckEntry(TEdit* field, TUpDown* upDown) {
  // A message box runs a loop of its own in which the focus may enter another field:
  // what comes back is this field's text from its focus entry.
  const AnsiString saved = savedText_;
  if (editing_ == field) editing_ = nullptr;
  const AnsiString text = field->Text().Trim();
  field->SetText(text);
  TAliveToken alive = field->AliveToken();
  if (!OnlyDigits(text)) {
    MessageDlg("Nieprawidłowa wartość: "_cp + text + "." + "\nMusi być wprowadzona wartość numeryczna dodatnia."_cp,
               mtError, mbCancel);
    if (!alive.expired()) Restore(field, upDown, saved);
    return false;
  }
  const int min = upDown->Min(), max = upDown->Max();
  // Any number of digits: past the int range it only has to stay above every maximum.
  long long value = 0;
  for (char c : text) value = std::min(value * 10 + (c - '0'), kBeyondAnyRange);
  if (value < min || value > max) {
    MessageDlg("Wartość poza zakresem: "_cp + text + "." + "\nDopuszczalny zakres to: " + IntToStr(min) + " - " +
                   IntToStr(max) + ".",
               mtError, mbCancel);
    if (!alive.expired()) Restore(field, upDown, saved);
    return false;
  }
  // The arrows and the parameter text go by the position: it follows what was typed.
  upDown->SetPosition(static_cast<int>(value));
  field->SetText(text);
  return true;
}

void CBasePanelCont::CheckNumberField(TObject* sender) {
  for (TEdit* e : {rows_[0].field, rows_[1].field, rows_[2].field, rows_[3].field, EMinLiczbaZadan})
    if (e && e == sender) {
      CheckEntry(e, UpDownOf(e));
      return;
    }
}

void CBasePanelCont::RefreshBand() {
  if (!EPoziomAktualny) return;
  const int lower = UDPoziomNizszy->Position(), upper = UDPoziomWyzszy->Position();
  EPoziomAktualny->SetText(IntToStr(lower + 1) + "-" + IntToStr(upper - 1));
}

void CBasePanelCont::CheckUpperThreshold(TObject* sender) {
  if (!EPoziomWyzszy || sender != EPoziomWyzszy) return;
  TAliveToken alive = AliveToken();
  CheckEntry(EPoziomWyzszy, UDPoziomWyzszy);
  if (alive.expired() || !PageAlive()) return;
  const int upper = FieldValue(EPoziomWyzszy, UDPoziomWyzszy->Position());
  UDPoziomWyzszy->SetPosition(upper);
  const int lower = FieldValue(EPoziomNizszy, UDPoziomNizszy->Position());
  if (upper - kThresholdGap < lower) UDPoziomNizszy->SetPosition(upper - kThresholdGap);
  RefreshBand();
}

void CBasePanelCont::CheckLowerThreshold(TObject* sender) {
  if (!EPoziomNizszy || sender != EPoziomNizszy) return;
  TAliveToken alive = AliveToken();
  CheckEntry(EPoziomNizszy, UDPoziomNizszy);
  if (alive.expired() || !PageAlive()) return;
  const int lower = FieldValue(EPoziomNizszy, UDPoziomNizszy->Position());
  UDPoziomNizszy->SetPosition(lower);
  const int upper = FieldValue(EPoziomWyzszy, UDPoziomWyzszy->Position());
  if (lower + kThresholdGap > upper) UDPoziomWyzszy->SetPosition(lower + kThresholdGap);
  RefreshBand();
}

void CBasePanelCont::KeepLowerBelowUpper(TObject*, TUDBtnType) {
  if (!UDPoziomWyzszy || !UDPoziomNizszy) return;
  const int upper = UDPoziomWyzszy->Position();
  // The lower field may be half typed (its focus has not left it): its last good value.
  const int lower = editing_ == EPoziomNizszy ? UDPoziomNizszy->Position()
                                              : FieldValue(EPoziomNizszy, UDPoziomNizszy->Position());
  // Written only when it moves: a half-typed lower field is left to its own check.
  if (lower > upper - kThresholdGap) UDPoziomNizszy->SetPosition(upper - kThresholdGap);
  RefreshBand();
}

void CBasePanelCont::KeepUpperAboveLower(TObject*, TUDBtnType) {
  if (!UDPoziomWyzszy || !UDPoziomNizszy) return;
  const int lower = UDPoziomNizszy->Position();
  const int upper = editing_ == EPoziomWyzszy ? UDPoziomWyzszy->Position()
                                              : FieldValue(EPoziomWyzszy, UDPoziomWyzszy->Position());
  if (upper < lower + kThresholdGap) UDPoziomWyzszy->SetPosition(lower + kThresholdGap);
  RefreshBand();
}

bool CBasePanelCont::FinishPendingEntry() {
  TEdit* field = editing_;
  if (!field) return PageAlive();
  if (!PageAlive()) {
    editing_ = nullptr;
    return false;
  }
  // The message box runs a loop of its own, in which the host may close its window.
  TAliveToken alive = AliveToken();
  if (field == EPoziomWyzszy) CheckUpperThreshold(field);
  else if (field == EPoziomNizszy) CheckLowerThreshold(field);
  else CheckNumberField(field);
  if (alive.expired()) return false;
  editing_ = nullptr;
  if (!PageAlive()) return false;
  // Its focus exit comes later and checks again; what it finds now is good.
  savedText_ = field->Text().Trim();
  if (field->Focused()) editing_ = field;
  return true;
}

void CBasePanelCont::EnableRowByCheck(TObject* sender) {
  for (Row& r : rows_)
    if (r.check && r.check == sender) {
      r.field->SetEnabled(r.check->Checked());
      r.upDown->SetEnabled(r.check->Checked());
    }
}

void CBasePanelCont::EnsureOnePeripheral(TObject* sender) {
  TCheckBox* devices[] = {CkKlawiatura, CkPanel, CkMysz, CkEkran};
  if (std::any_of(std::begin(devices), std::end(devices), [](TCheckBox* c) { return c && c->Checked(); })) return;
  for (TCheckBox* c : devices)
    if (c && c == sender) c->SetChecked(true);
}

// ---- dialog buttons and names ---------------------------------------------------------

void CBasePanelCont::AddDialogButtons(TWinControl* page, TForm* form) {
  if (!page || !form) return;
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetBorderWidth(8);
  form->SetColor(clBtnFace);
  form->SetAutoSize(false);
  delete BZastosuj;
  delete BAnuluj;
  BZastosuj = BAnuluj = nullptr;
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetSize(8);
  auto make = [&](const char* caption, int left, TModalResult result) {
    auto* b = new TButton(form);
    b->SetParent(form);
    b->SetCaption(caption);
    b->SetBounds(left, page->Top() + page->Height() + 8, 80, b->Height());
    b->SetModalResult(result);
    b->SetFont(font);
    return b;
  };
  BZastosuj = make("&Zastosuj", page->Left() + page->Width() - 80, mrOk);
  BZastosuj->SetName("BZastosuj");
  BZastosuj->SetDefault(true);
  // Enter clicks it without the focus leaving the field: what is applied is checked.
  BZastosuj->OnClick = [this](TObject*) { FinishPendingEntry(); };
  BAnuluj = make("&Anuluj", BZastosuj->Left() - 80 - 8, mrCancel);
  BAnuluj->SetName("BAnuluj");
  BAnuluj->SetCancel(true);
  form->SetAutoSize(true);
  if (page->ClassName() == "TPanel") {
    auto* panel = static_cast<TPanel*>(page);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelOuter(bvNone);
  }
}

void CBasePanelCont::PrefixNames(TWinControl* container, const AnsiString& prefix) {
  if (!container) return;
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* c = container->Controls(i);
    AnsiString name = c->Name();
    if (name.empty()) name = IntToStr(nameCounter_++);
    c->SetName(prefix + name);
    const AnsiString kind = c->ClassName();
    if (kind == "TPanel" || kind == "TGroupBox") PrefixNames(c->AsWinControl(), prefix);
  }
}

}  // namespace kalmira
