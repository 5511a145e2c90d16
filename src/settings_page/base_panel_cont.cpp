/*
 * Lays out the groups of a settings page in code. Each Build method calls MakeGroup for the titled
 * box, fills it through the small Make builders and stores the controls in public members, which
 * stay null until then. Handlers are attached after a control has its starting value, so giving
 * that value does not run them. The Build methods do not use one another's controls and can run in
 * any order, but they need the same page, because pageAlive_ follows only the page passed last.
 * With a null page they return at once and change nothing.
 */
#include "settings_page/base_panel_cont.h"

#include <algorithm>
#include <utility>

namespace kalmira {

// Only stores the choices; no control exists until a Build method runs. The flags check1 to check5
// become checkFlags_[0] to checkFlags_[4] and match rows_ by index, so check5 has an effect only
// together with soundPresentationRow. infoRow_ is not a parameter and keeps its default of true.
CBasePanelCont::CBasePanelCont(TComponent* owner, bool soundPresentationRow, bool minTasksRow, bool check1,
                               bool check2, bool check3, bool check4, bool check5)
    : TForm(owner),
      soundRow_(soundPresentationRow),
      minTasksRow_(minTasksRow),
      checkFlags_{check1, check2, check3, check4, check5} {}

// ---- small builders -------------------------------------------------------------------

TShape* CBasePanelCont::MakeShape(TWinControl* parent, TComponent* owner, TColor accent, int left, int top,
                                  int width, int height) {
  // The owner frees the control and the parent shows it, so the builders hand out plain pointers
  // that nobody here deletes.
  auto* s = new TShape(owner);
  s->SetParent(parent);
  s->SetBounds(left, top, width, height);
  s->Brush().SetColor(accent);
  return s;
}

// The shapes callback runs before this method returns, so a lambda passed in may capture the
// caller's locals by reference. An empty function adds no further shapes.
TPanel* CBasePanelCont::MakeGroup(TWinControl* page, TComponent* owner, TColor accent, int left, int top,
                                  int width, int height, const AnsiString& title, const AnsiString& hint,
                                  const std::function<void(TPanel*)>& shapes) {
  // Overwritten by every group. PageAlive() therefore answers for the page of the latest group,
  // and before the first group it has no page to answer for.
  pageAlive_ = page->AliveToken();
  auto* box = new TPanel(owner);
  box->SetParent(page);
  box->SetBounds(left, top, width, height);
  box->SetParentColor(true);
  box->SetBevelOuter(bvNone);
  // Must come before the shapes callback: the one in BuildBasicSettings copies box->Hint() to the
  // shapes it adds.
  box->SetHint(hint);
  TShape* fill = MakeShape(box, owner, accent, 0, 0, width, height);
  fill->SetAlign(alClient);
  fill->SetHint(hint);
  // Further shapes go below the title, which stays readable over them.
  if (shapes) shapes(box);
  TLabel* caption = MakeLabel(box, owner, accent, title, 0, 2, hint);
  caption->SetTransparent(true);
  caption->Font().SetStyle(fsUnderline);
  // Centring has to wait until the caption and its font style are set, because both can change the
  // label's width. A caption 120 wide in a group 200 wide moves from 0 to 40.
  caption->SetLeft((width - caption->Width()) / 2);
  return box;
}

TLabel* CBasePanelCont::MakeLabel(TWinControl* parent, TComponent* owner, TColor accent, const AnsiString& caption,
                                  int left, int top, const AnsiString& hint) {
  auto* l = new TLabel(owner);
  l->SetParent(parent);
  l->SetColor(accent);
  l->SetCaption(caption);
  l->SetLeft(left);
  l->SetTop(top);
  l->SetHint(hint);
  return l;
}

TCheckBox* CBasePanelCont::MakeCheckBox(TWinControl* parent, TComponent* owner, TColor accent,
                                        const AnsiString& name, const AnsiString& caption, int left, int top,
                                        int width, bool checked, const AnsiString& hint) {
  auto* c = new TCheckBox(owner);
  // The name goes in before the caption, so a control that takes its name as default text still
  // ends up with the intended caption. The other named builders keep the same order.
  c->SetName(name);
  c->SetParent(parent);
  c->SetColor(accent);
  c->SetCaption(caption);
  c->SetBounds(left, top, width > 0 ? width : c->Width(), c->Height());
  c->SetChecked(checked);
  c->SetHint(hint);
  return c;
}

TRadioButton* CBasePanelCont::MakeRadioButton(TWinControl* parent, TComponent* owner, TColor accent,
                                              const AnsiString& name, const AnsiString& caption, int left, int top,
                                              int width, bool checked) {
  auto* r = new TRadioButton(owner);
  r->SetName(name);
  r->SetParent(parent);
  r->SetColor(accent);
  r->SetCaption(caption);
  r->SetBounds(left, top, width, r->Height());
  r->SetChecked(checked);
  return r;
}

// Nothing here limits what can be typed. A field the user may edit also needs InstallEntryCheck,
// which the Build methods call for each number field that is not read-only.
TEdit* CBasePanelCont::MakeNumberField(TWinControl* parent, TComponent* owner, const AnsiString& name,
                                       const AnsiString& text, int left, int top, int width,
                                       const AnsiString& hint) {
  auto* e = new TEdit(owner);
  e->SetName(name);
  e->SetParent(parent);
  e->SetColor(clInfoBk);
  e->SetCtl3D(false);
  e->SetBounds(left, top, width, e->Height());
  e->SetText(text);
  e->SetHint(hint);
  return e;
}

TUpDown* CBasePanelCont::MakeUpDown(TWinControl* parent, TComponent* owner, const AnsiString& name, TEdit* field,
                                    int min, int max, int position, int left, int top, const AnsiString& hint) {
  auto* u = new TUpDown(owner);
  u->SetName(name);
  u->SetParent(parent);
  // The size is fixed at 17 by 24. Callers centre the arrows in their row with the same 24, so a
  // change here must be made there too.
  u->SetBounds(left, top, 17, 24);
  // The range is set before the position, so the position meets its final bounds. Callers pass a
  // position equal to the field's starting text, for example 30 with "30".
  u->SetMin(min);
  u->SetMax(max);
  u->SetPosition(position);
  u->SetAssociate(field);
  u->SetHint(hint);
  return u;
}

TComboBox* CBasePanelCont::MakeList(TWinControl* parent, TComponent* owner, const AnsiString& name,
                                    std::vector<AnsiString> items, int selected, int left, int top, int width,
                                    int height) {
  auto* c = new TComboBox(owner);
  c->SetName(name);
  c->SetParent(parent);
  c->SetStyle(csDropDownList);
  c->SetColor(clInfoBk);
  c->SetBounds(left, top, width, height);
  // The items must be there before the selection, since the index refers to them.
  c->SetItems(std::move(items));
  c->SetItemIndex(selected);
  return c;
}

// Entering the field goes to SaveEditText and leaving it to the given member function, so a field
// can have its own check, as the two thresholds do. Both lambdas hold a bare pointer to this form,
// which must outlive the field's events.
void CBasePanelCont::InstallEntryCheck(TEdit* field, void (CBasePanelCont::*exit)(TObject*)) {
  field->OnEnter = [this](TObject* sender) { SaveEditText(sender); };
  field->OnExit = [this, exit](TObject* sender) { (this->*exit)(sender); };
}

// ---- basic settings -------------------------------------------------------------------

CBasePanelCont::Row CBasePanelCont::MakeRow(TWinControl* group, TComponent* owner, TColor accent, bool withCheck,
                                            const AnsiString& suffix, const AnsiString& caption, bool checked,
                                            const AnsiString& text, int min, int max, int position, int top,
                                            const AnsiString& hint) {
  constexpr int kWidth = 200;
  Row row;
  // Both the check box and the label are created and one is hidden, so both pointers are valid
  // whichever form the row takes. The hidden box still carries its checked state.
  row.check = MakeCheckBox(group, owner, accent, "Ck" + suffix, caption, kWidth / 12, top, kWidth * 4 / 6,
                           checked, hint);
  row.label = MakeLabel(group, owner, accent, caption, kWidth / 12, top, hint);
  row.label->SetName("L" + suffix);
  row.check->SetVisible(withCheck);
  row.label->SetVisible(!withCheck);
  // The visible control sets the row height. With a height of 17, the arrows get (17 - 24) / 2 =
  // -3, rounded toward zero, and so start 3 pixels above the row's top.
  const int rowHeight = withCheck ? row.check->Height() : row.label->Height();
  // The field spans 153 to 178 and the arrows start at 178 and end at 195, just inside the group's
  // width of 200.
  row.field = MakeNumberField(group, owner, "E" + suffix, text, kWidth - 47, 0, 25, hint);
  row.field->SetTop(top + (rowHeight - row.field->Height()) / 2);
  row.upDown = MakeUpDown(group, owner, "UD" + suffix, row.field, min, max, position, kWidth - 22,
                          top + (rowHeight - 24) / 2, hint);
  row.check->OnClick = [this](TObject* sender) { EnableRowByCheck(sender); };
  return row;
}

void CBasePanelCont::BuildBasicSettings(TWinControl* page, TComponent* owner, TColor accent, int height, int step) {
  if (!page) return;
  constexpr int kWidth = 200;
  // Five stands for the four fixed rows and the tempo row. With both optional rows and the
  // information row n is 8.
  const int n = 5 + (soundRow_ ? 1 : 0) + (minTasksRow_ ? 1 : 0) + (infoRow_ ? 1 : 0);
  // Single precision, as the layout was always computed.
  if (height < 0) height = static_cast<int>((static_cast<float>(n) + 1.1f) * 25.0f);
  // Uses the height settled above, whether given or computed. For n = 8 the height is 9.1 * 25 =
  // 227 after truncation and the step is 227 / 9.3 = 24, so the tempo row, in slot 8, has its list
  // at 196 to 220 and still fits.
  if (step < 0) step = static_cast<int>(static_cast<float>(height) / (static_cast<float>(n) + 1.3f));
  basicHeight_ = height;
  basicStep_ = step;

  TPanel* g = MakeGroup(page, owner, accent, 15, 15, kWidth, height, "Ustawienia podstawowe", "Ustawienia podstawowe.",
                        [&](TPanel* box) {
                          // Bands of 70 at the top and bottom are joined by a middle shape one
                          // pixel in from each side. For a height of 227 it runs from 45 to 215
                          // and overlaps both bands, and its accent-coloured pen keeps its outline
                          // from showing across them.
                          MakeShape(box, owner, accent, 0, 0, kWidth, 70)->SetHint(box->Hint());
                          MakeShape(box, owner, accent, 0, height - 70, kWidth, 70)->SetHint(box->Hint());
                          TShape* middle = MakeShape(box, owner, accent, 1, height / 5, 198, height * 3 / 4);
                          middle->Pen().SetColor(accent);
                          middle->SetHint(box->Hint());
                        });
  PUstawieniaPodstawowe = g;

  // Strings with Polish letters carry the _cp suffix and plain ASCII ones do not; new captions
  // should follow the same split.
  const AnsiString hintLevel = "Początkowy poziom trudności."_cp;
  const AnsiString hintTraining = "Ilość czasu przeznaczonego na trening."_cp;
  const AnsiString hintReaction = "Maksymalna ilość czasu przeznaczona\nna rozwiązanie pojedyńczego zadania."_cp;
  const AnsiString hintCorrections = "Maksymalna liczba dopuszczalnych poprawek\ndla pojedyńczego zadania."_cp;
  const AnsiString hintPresentations =
      "Maksymalna liczba dostępnych\nodtworzeń prezentacji dźwiękowej\ndla pojedyńczego zadania."_cp;
  const AnsiString hintMinTasks = "Minimalna liczba wykonanych zadań\npotrzebnych do kwalifikacji poziomu."_cp;

  // The suffix gives the four controls of a row their names, here CkPoziom, LPoziom, EPoziom and
  // UDPoziom, the same as the members that receive them below.
  rows_[0] = MakeRow(g, owner, accent, checkFlags_[0], "Poziom", "Poziom trudności"_cp, true, "1", 1, 100, 1,
                     step + 5, hintLevel);
  rows_[1] = MakeRow(g, owner, accent, checkFlags_[1], "CzasTreningu", "Czas treningu [min]", true, "30", 5, 60, 30,
                     2 * step + 5, hintTraining);
  rows_[2] = MakeRow(g, owner, accent, checkFlags_[2], "CzasReakcji", "Czas reakcji [min]", false, "3", 1, 5, 3,
                     3 * step + 5, hintReaction);
  rows_[3] = MakeRow(g, owner, accent, checkFlags_[3], "LiczbaPoprawek", "Liczba poprawień"_cp, true, "2", 1, 3, 2,
                     4 * step + 5, hintCorrections);
  // The optional rows take the next slots after row 4, in this order; the information
  // and tempo rows follow them.
  int slot = 5;
  if (soundRow_) {
    rows_[4] = MakeRow(g, owner, accent, checkFlags_[4], "LiczbaPowtPrez", "Dod. prez. słuch."_cp, true, "2", 0, 4,
                       2, slot * step + 5, hintPresentations);
    // The count can be changed only with the arrows, which is why this field gets no entry check.
    rows_[4].field->SetReadOnly(true);
    ++slot;
  }
  if (minTasksRow_) {
    const int top = slot * step + 5;
    // This row has no check box and is not part of rows_, so it sets its members and installs its
    // entry check itself. Its label is left without a name.
    LMinLiczbaZadan = MakeLabel(g, owner, accent, "Min. liczba zadań"_cp, kWidth / 12, top, hintMinTasks);
    LMinLiczbaZadan->SetAutoSize(false);
    LMinLiczbaZadan->SetWidth(kWidth * 4 / 5);
    const int h = LMinLiczbaZadan->Height();
    EMinLiczbaZadan = MakeNumberField(g, owner, "EMinLiczbaZadan", "1", kWidth - 47, 0, 25, hintMinTasks);
    EMinLiczbaZadan->SetTop(top + (h - EMinLiczbaZadan->Height()) / 2);
    UDMinLiczbaZadan = MakeUpDown(g, owner, "UDMinLiczbaZadan", EMinLiczbaZadan, 1, 100, 1, kWidth - 22,
                                  top + (h - 24) / 2, hintMinTasks);
    InstallEntryCheck(EMinLiczbaZadan, &CBasePanelCont::CheckNumberField);
    ++slot;
  }
  if (infoRow_) {
    const AnsiString hint = "Informacja wyswietlana na pasku\nkontrolnym cwiczenia.";
    LInformacja = MakeLabel(g, owner, accent, "Informacja", kWidth / 12, slot * step + 6, hint);
    LInformacja->SetAutoSize(false);
    LInformacja->SetWidth(kWidth * 4 / 5);
    CBInfoPanel = MakeList(g, owner, "CBInfoPanel", {"brak", "poziom", "wszystko"}, 1, LInformacja->Left() + 100,
                           slot * step + 4, 80, 24);
    CBInfoPanel->Font().SetSize(9);
    CBInfoPanel->SetHint(hint);
    ++slot;
  }
  const AnsiString hintTempo = "Opóźnienia pomiędzy zdarzeniami podczas zadania."_cp;
  LSzybkosc = MakeLabel(g, owner, accent, "Tempo zadania", kWidth / 12, slot * step + 6, hintTempo);
  LSzybkosc->SetName("LSzybkosc");
  CBSzybkosc = MakeList(g, owner, "CBSzybkosc", {"wolne", "normalne", "szybkie"}, 1, kWidth / 12 + 100,
                        slot * step + 4, 80, 24);
  CBSzybkosc->Font().SetSize(9);
  CBSzybkosc->SetHint(hintTempo);

  // Copies a row's pointers into the public members. Without the sound row rows_[4] was never
  // filled, so its four members stay null and code that uses them must test for that.
  auto take = [](const Row& r, TCheckBox*& check, TLabel*& label, TEdit*& field, TUpDown*& upDown) {
    check = r.check;
    label = r.label;
    field = r.field;
    upDown = r.upDown;
  };
  take(rows_[0], CkPoziom, LPoziom, EPoziom, UDPoziom);
  take(rows_[1], CkCzasTreningu, LCzasTreningu, ECzasTreningu, UDCzasTreningu);
  take(rows_[2], CkCzasReakcji, LCzasReakcji, ECzasReakcji, UDCzasReakcji);
  take(rows_[3], CkLiczbaPoprawek, LLiczbaPoprawek, ELiczbaPoprawek, UDLiczbaPoprawek);
  take(rows_[4], CkLiczbaPowtPrez, LLiczbaPowtPrez, ELiczbaPowtPrez, UDLiczbaPowtPrez);
  // Stops before rows_[4], which is either absent or read-only.
  for (int i = 0; i < 4; ++i) InstallEntryCheck(rows_[i].field, &CBasePanelCont::CheckNumberField);
  // The reaction time row starts unchecked, and its click handler has not run, so the matching
  // disabled state is set by hand. The other rows start checked and enabled.
  ECzasReakcji->SetEnabled(false);
  UDCzasReakcji->SetEnabled(false);
}

// ---- level thresholds, feedback, input devices ----------------------------------------

void CBasePanelCont::BuildThresholds(TWinControl* page, TComponent* owner, TColor accent) {
  if (!page) return;
  constexpr int W = 185, H = 120;
  const AnsiString title = "Progi poziomu trudności"_cp;
  // The left edge of 225 leaves a gap of 10 after the basic group, which ends at 15 + 200. The top
  // is counted from the page's bottom edge, so the page must have its final height by now: a
  // client height of 385 gives 250.
  TPanel* g = MakeGroup(page, owner, accent, 225, page->ClientHeight() - H - 15, W, H, title, title);
  g->SetName("PRegulacjaPoziomuTrudnosci");
  PRegulacjaPoziomuTrudnosci = g;
  const AnsiString hintUpper = "Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wyższy."_cp;
  const AnsiString hintLower =
      "Procent poprawnych odpowiedzi, poniżej którego\nnastępuje klasyfikacja na poziom niższy."_cp;
  auto line = [&](int k, const AnsiString& caption, const AnsiString& name, const AnsiString& text, int width,
                  const AnsiString& hint) {
    // Integer division spaces the three lines: k = 1, 2 and 3 give tops of 35, 60 and 86.
    const int top = (H - H / 5 - H / 6) * k / 3 + H / 12;
    TLabel* label = MakeLabel(g, owner, accent, caption, W / 5, top, hint);
    TEdit* field = MakeNumberField(g, owner, name, text, W * 3 / 5, 0, width, hint);
    field->SetTop(top + (label->Height() - field->Height()) / 2);
    MakeLabel(g, owner, accent, "%", W * 4 / 5 + 10, top);
    return std::pair{label, field};
  };
  auto [upperLabel, upper] = line(1, "wyższy"_cp, "EPoziomWyzszy", "80", 25, hintUpper);
  EPoziomWyzszy = upper;
  // The upper range is 15 to 100 and the lower one 0 to 85, so for every upper value there is a
  // lower value 15 beneath it.
  UDPoziomWyzszy = MakeUpDown(g, owner, "UDPoziomWyzszy", upper, 15, 100, 80, W * 3 / 5 + 25,
                              upperLabel->Top() + (upperLabel->Height() - 24) / 2, hintUpper);
  auto [lowerLabel, lower] = line(2, "niższy"_cp, "EPoziomNizszy", "60", 25, hintLower);
  EPoziomNizszy = lower;
  UDPoziomNizszy = MakeUpDown(g, owner, "UDPoziomNizszy", lower, 0, 85, 60, W * 3 / 5 + 25,
                              lowerLabel->Top() + (lowerLabel->Height() - 24) / 2, hintLower);
  // The width of 42 covers the field and the arrows of the lines above, 25 + 17. The text "60-80"
  // repeats the two starting thresholds and must change with them.
  EPoziomAktualny = line(3, "aktualny", "EPoziomAktualny", "60-80", 42, {}).second;
  EPoziomAktualny->SetReadOnly(true);

  // A threshold can change in two ways: typed values are handled when the focus leaves the field,
  // arrow clicks by the OnClick handlers below. Each side has its own handler because it is the
  // other threshold that may have to follow.
  InstallEntryCheck(EPoziomWyzszy, &CBasePanelCont::CheckUpperThreshold);
  InstallEntryCheck(EPoziomNizszy, &CBasePanelCont::CheckLowerThreshold);
  UDPoziomWyzszy->OnClick = [this](TObject* sender, TUDBtnType b) { KeepLowerBelowUpper(sender, b); };
  UDPoziomNizszy->OnClick = [this](TObject* sender, TUDBtnType b) { KeepUpperAboveLower(sender, b); };
}

void CBasePanelCont::BuildFeedback(TWinControl* page, TComponent* owner, TColor accent) {
  if (!page) return;
  constexpr int W = 175, H = 86;
  PInformacjaZwrotna = MakeGroup(page, owner, accent, 420, 15, W, H, "Inf. zwrotna o wykonaniu", {});
  // The tops work out to 25, 43 and 60. These boxes have no handlers, so any combination can be
  // chosen, including none.
  CkInformacjaWzrokowa = MakeCheckBox(PInformacjaZwrotna, owner, accent, "CkInformacjaWzrokowa", "wzrokowa", W / 8,
                                      H * 6 / 20, W * 4 / 5, true);
  CkInformacjaSluchowa = MakeCheckBox(PInformacjaZwrotna, owner, accent, "CkInformacjaSluchowa", "słuchowa"_cp,
                                      W / 8, H * 10 / 20, W * 4 / 5, false);
  CkInformacjaZmianyPoziomu = MakeCheckBox(PInformacjaZwrotna, owner, accent, "CkInformacjaZmianyPoziomu",
                                           "zmiana poziomu", W / 8, H * 14 / 20, W * 4 / 5, false);
}

void CBasePanelCont::BuildPeripherals(TWinControl* page, TComponent* owner, TColor accent) {
  if (!page) return;
  constexpr int W = 175, H = 120;
  PUrzadzenia = MakeGroup(page, owner, accent, 420, page->ClientHeight() - H - 15, W, H, "Urządzenia peryferyjne"_cp, {});
  // H / 12 is 10, so k = 3, 5, 7 and 9 give tops of 30, 50, 70 and 90. The width of 0 makes
  // MakeCheckBox keep the control's own width; only the longest caption is widened afterwards.
  auto make = [&](const char* name, const char* caption, int k, bool checked) {
    return MakeCheckBox(PUrzadzenia, owner, accent, name, caption, W / 5, H * k / 12, 0, checked);
  };
  CkKlawiatura = make("CkKlawiatura", "klawiatura", 3, true);
  CkPanel = make("CkPanel", "panel", 5, false);
  CkMysz = make("CkMysz", "mysz", 7, true);
  CkEkran = make("CkEkran", "ekran dotykowy", 9, false);
  CkEkran->SetWidth(110);
  // All four boxes share one handler, since any of them may be the one that clears the last
  // choice.
  for (TCheckBox* c : {CkKlawiatura, CkPanel, CkMysz, CkEkran})
    c->OnClick = [this](TObject* sender) { EnsureOnePeripheral(sender); };
}

}  // namespace kalmira
