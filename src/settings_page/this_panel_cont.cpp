/*
 * Builds the module's settings page and carries its values to and from the scenario.
 * BuildModulePage lays the module's ranges over the shared controls, adds four groups and then
 * brings the dependent controls into line with the starting choices. Afterwards the click handlers
 * keep that state: the material drives the level limit and the noun question, the expression form
 * drives the presentation boxes. ReadProperties copies the page into the settings and
 * WriteLevelAndTempo puts a level and tempo back; both check PageAlive before touching a control.
 */
#include "settings_page/this_panel_cont.h"

#include "content/properties.h"
#include "forms/application.h"

namespace kalmira {

CThisPanelCont::CThisPanelCont(TComponent* owner)
    : CBasePanelCont(owner, false, false, false, false, true, false, true) {
  // The child order is the material number LimitLevelToMaterial looks up: child 0 (adjectives)
  // allows levels up to 16, child 1 (adjectives with nouns) up to 13. Clearing first makes the
  // numbering start at 0.
  LevelCounts.Clear();
  LevelCounts.AddChild(CWezel<int>(16));
  LevelCounts.AddChild(CWezel<int>(13));
}

void CThisPanelCont::BuildModulePage(TWinControl* page, TComponent* owner, TForm* form, bool keepColour,
                                     TColor accent) {
  if (!page) return;
  if (!keepColour) page->SetColor(kPageColor);
  if (page->ClassName() == "TPanel") static_cast<TPanel*>(page)->SetBevelOuter(bvNone);
  page->Font().SetName("Arial");
  page->Font().SetSize(10);

  // Has to run first: the lines below use the shared controls without a null test,
  // UDMinLiczbaZadan excepted.
  BuildBasicSettings(page, owner, accent);
  UDCzasTreningu->SetMin(5);
  UDCzasTreningu->SetMax(60);
  UDCzasTreningu->SetPosition(30);
  UDCzasTreningu->SetIncrement(1);
  CkCzasReakcji->SetCaption("Czas reakcji [s]");
  UDCzasReakcji->SetMin(10);
  UDCzasReakcji->SetMax(120);
  UDCzasReakcji->SetPosition(30);
  ECzasReakcji->SetText("30");
  UDCzasReakcji->SetIncrement(1);
  LLiczbaPoprawek->SetEnabled(false);
  ELiczbaPoprawek->SetEnabled(false);
  UDLiczbaPoprawek->SetEnabled(false);
  if (UDMinLiczbaZadan) {
    UDMinLiczbaZadan->SetMin(1);
    UDMinLiczbaZadan->SetMax(100);
    UDMinLiczbaZadan->SetPosition(1);
    UDMinLiczbaZadan->SetIncrement(1);
  }

  BuildMaterial(page, owner, accent);
  BuildHints(page, owner, accent);
  BuildExpressionForm(page, owner, accent);
  BuildWorkMode(page, owner, accent);
  BuildThresholds(page, owner, accent);
  BuildFeedback(page, owner, accent);
  BuildPeripherals(page, owner, accent);

  // Both calls read radio buttons, so they wait until the groups exist. PrefixNames also needs the
  // finished groups on the page; the dialog buttons are added only after it.
  LimitLevelToMaterial();
  UpdateDependentControls();
  PrefixNames(page, "Kalmira");
  AddDialogButtons(page, form);
  if (form) {
    form->SetWidth(630);
    form->SetHeight(445);
    // The form sizes itself to its content, and a size set from outside does not hold
    // against that: 445 would leave the buttons' lower part under the frame.
    form->SetAutoSize(true);
  }
}

// Positions are whole-number fractions of the group's size: the left edge is 200 / 18 = 11, the
// rows 61 * 7 / 20 = 21 and 61 * 13 / 20 = 39. The shared click handler captures this, so the
// object has to outlive the buttons' clicks.
void CThisPanelCont::BuildMaterial(TWinControl* page, TComponent* owner, TColor accent) {
  constexpr int W = 200, H = 61;
  PMaterial = MakeGroup(page, owner, accent, 15, 195, W, H, "Materiał ćwiczeniowy"_cp, {});
  RBPrzymiotniki = MakeRadioButton(PMaterial, owner, accent, "RBPrzymiotniki", "przymiotniki", W / 18, H * 7 / 20,
                                   160, true);
  RBPrzymiotnikiRzeczowniki = MakeRadioButton(PMaterial, owner, accent, "RBPrzymiotnikiRzeczowniki",
                                              "przymiotniki-rzeczowniki", W / 18, H * 13 / 20, 180, false);
  for (TRadioButton* r : {RBPrzymiotniki, RBPrzymiotnikiRzeczowniki})
    r->OnClick = [this](TObject* sender) { OnMaterialChosen(sender); };
}

void CThisPanelCont::BuildHints(TWinControl* page, TComponent* owner, TColor accent) {
  constexpr int W = 200, H = 110;
  PPodpowiedzi = MakeGroup(page, owner, accent, 15, page->ClientHeight() - H - 15, W, H, "Podpowiedzi", {});
  auto make = [&](const char* name, const AnsiString& caption, int width, int k) {
    return MakeCheckBox(PPodpowiedzi, owner, accent, name, caption, W / 8, H * k / 20, width, true);
  };
  CkPrzymiotnik = make("CkPrzymiotnik", "podpis - przymiotnik", 160, 5);
  CkRzeczownik = make("CkRzeczownik", "podpis - rzeczownik", 160, 8);
  // Shares row 11 with CkPytaniePrzymiotnik, so it must stay hidden or the two would overlap. It
  // has to exist all the same, because ReadProperties reads its check without a null test.
  CkPoprawnaPrezentacja = make("CkPoprawnaPrezentacja", "poprawna prez. słuchowa"_cp, 168, 11);
  CkPoprawnaPrezentacja->SetVisible(false);
  CkPoprawnaPrezentacja->SetEnabled(false);
  CkPytaniePrzymiotnik = make("CkPytaniePrzymiotnik", "prez.dźw.pytania przym."_cp, 168, 11);
  CkPytanieRzeczownik = make("CkPytanieRzeczownik", "prez.dźw.pytania rzecz."_cp, 168, 14);
}

void CThisPanelCont::BuildExpressionForm(TWinControl* page, TComponent* owner, TColor accent) {
  // u is 190 / 32 cut to 5, so 14 * u puts a row at 70. Any H from 160 to 191 gives the same rows.
  constexpr int W = 185, H = 190, u = H / 32;
  PFormaEkspresji = MakeGroup(page, owner, accent, 225, 15, W, H, "Forma ekspresji", {});
  TPanel* g = PFormaEkspresji;
  RBNazywanie = MakeRadioButton(g, owner, accent, "RBNazywanie", "Nazywanie", 15, 5 * u, 111, true);
  RBPowtarzanie = MakeRadioButton(g, owner, accent, "RBPowtarzanie", "Powtarzanie", 15, 9 * u, 111, false);
  CkPrezentacjaPrzymiotnika = MakeCheckBox(g, owner, accent, "CkPrezentacjaPrzymiotnika",
                                           "prezentacja słuchowa"_cp, 15, 14 * u, 148, true);
  LPrzymiotnika = MakeLabel(g, owner, accent, "przymiotnika", 34, 17 * u);
  LPrzymiotnika->SetName("LPrzymiotnika");
  CkPrezentacjaNazwy = MakeCheckBox(g, owner, accent, "CkPrezentacjaNazwy", "prezentacja słuchowa"_cp, 15, 21 * u,
                                    148, true);
  LNazwy = MakeLabel(g, owner, accent, "rzeczownika", 34, 24 * u);
  LNazwy->SetName("LNazwy");
  SKreska = MakeShape(g, owner, accent, 0, 29 * u, W, 1);
  SKreska->SetName("SKreska");
  LLiczbaPowtorzen = MakeLabel(g, owner, accent, "Prezentacji sł.:"_cp, 30, 31 * u);
  LLiczbaPowtorzen->SetName("LLiczbaPowtorzen");
  CBLiczbaPowtorzen = MakeList(g, owner, "CBLiczbaPowtorzen", {"1", "2", "3", "4", "5"}, 2, 126, 30 * u + 2, 40, 16);
  RBNazywanie->OnClick = [this](TObject* sender) { OnNamingChosen(sender); };
  RBPowtarzanie->OnClick = [this](TObject* sender) { OnRepetitionChosen(sender); };
}

void CThisPanelCont::BuildWorkMode(TWinControl* page, TComponent* owner, TColor accent) {
  constexpr int W = 175, H = 64;
  PTrybPracy = MakeGroup(page, owner, accent, 420, 141, W, H, "Tryb pracy", {});
  RBNadzorowany = MakeRadioButton(PTrybPracy, owner, accent, "RBNadzorowany", "nadzorowany", 25, (H / 6) * 2 + 3,
                                  W * 4 / 5, true);
  RBSamodzielny = MakeRadioButton(PTrybPracy, owner, accent, "RBSamodzielny", "samodzielny", 25, (H / 6) * 4,
                                  W * 4 / 5, false);
}

// Going from material 0 at level 15 to material 1 sets the maximum to 13 and brings field and
// spinner down to 13; level 10 would stay. Going back raises the maximum to 16 but does not
// restore the old level.
void CThisPanelCont::LimitLevelToMaterial() {
  if (!UDPoziom || !EPoziom) return;
  const int material = RBPrzymiotnikiRzeczowniki && RBPrzymiotnikiRzeczowniki->Checked() ? 1 : 0;
  const int max = LevelCounts.GetChild(material).Value;
  UDPoziom->SetMax(max);
  if (FieldValue(EPoziom, 0) > max) {
    EPoziom->SetText(IntToStr(max));
    UDPoziom->SetPosition(max);
  }
}

// Disabling leaves the check marks alone, and ReadProperties stores the marks whether or not a box
// is enabled.
void CThisPanelCont::EnablePresentations(bool enabled) {
  for (TControl* c : {static_cast<TControl*>(CkPrezentacjaPrzymiotnika), static_cast<TControl*>(LPrzymiotnika),
                      static_cast<TControl*>(CkPrezentacjaNazwy), static_cast<TControl*>(LNazwy)})
    if (c) c->SetEnabled(enabled);
}

void CThisPanelCont::UpdateDependentControls() {
  if (RBNazywanie) RBNazywanie->SetEnabled(true);
  if (CkRzeczownik) CkRzeczownik->SetEnabled(true);
  EnablePresentations(RBNazywanie && RBNazywanie->Checked());
  // The check is cleared along with the enabling because ReadProperties would store it even from a
  // disabled box. Choosing a material therefore overwrites what the user had ticked here.
  if (CkPytanieRzeczownik) {
    const bool withNouns = RBPrzymiotnikiRzeczowniki && RBPrzymiotnikiRzeczowniki->Checked();
    CkPytanieRzeczownik->SetEnabled(withNouns);
    CkPytanieRzeczownik->SetChecked(withNouns);
  }
}

void CThisPanelCont::OnMaterialChosen(TObject*) {
  LimitLevelToMaterial();
  UpdateDependentControls();
}

void CThisPanelCont::OnNamingChosen(TObject*) { EnablePresentations(true); }
void CThisPanelCont::OnRepetitionChosen(TObject*) { EnablePresentations(false); }

// ---- the scenario's view of the page ------------------------------------------------

std::optional<bool> CThisPanelCont::ReactionTimeChecked() const {
  if (!CkCzasReakcji || !PageAlive()) return std::nullopt;  // not built or gone
  return CkCzasReakcji->Checked();
}

void CThisPanelCont::ReadProperties(CThisProperties& s) {
  if (!CkCzasReakcji || !RBNazywanie || !PageAlive()) return;  // not built or gone: nothing to read
  // A false result ends the reading before anything in s has changed.
  if (!FinishPendingEntry()) return;
  // Numbers in page order; the first unreadable one stops the reading there.
  struct Number {
    TEdit* field;
    int* value;
    int offset;
  };
  // The level is shown from 1 and stored from 0, so "5" becomes 4; the other numbers are stored as
  // shown. A field that was not built is skipped and its setting keeps the value passed in.
  const Number numbers[] = {{EPoziom, &s.Poziom, -1},           {ECzasTreningu, &s.CzasTreningu, 0},
                            {ECzasReakcji, &s.CzasReakcji, 0},  {EMinLiczbaZadan, &s.MinLiczbaZadan, 0},
                            {EPoziomNizszy, &s.PoziomNizszy, 0}, {EPoziomWyzszy, &s.PoziomWyzszy, 0}};
  bool unreadable = false;
  for (const Number& n : numbers) {
    if (!n.field) continue;
    try {
      *n.value = n.field->Text().ToInt() + n.offset;
    } catch (const EConvertError&) {
      // ToInt throws before the assignment, so this setting and the later numbers keep their old
      // values while the earlier ones are already new. After the message the remaining choices are
      // still read.
      unreadable = true;
      break;
    }
  }
  if (unreadable) {
    // Taken before the message and tested first after it, so that PageAlive is not called on an
    // object already destroyed.
    TAliveToken alive = AliveToken();
    Application->MessageBox("qel_Kalmira - błąd w PropertiesFromForm()."_cp, "", MB_OK);
    // The host may close its window, and the page with it, while the message is open.
    if (alive.expired() || !PageAlive()) return;
  }
  // Has to follow the number loop, since it replaces what was just read: a field showing 30 with
  // its box unticked gives kNoTimeLimit.
  if (!CkCzasReakcji->Checked()) s.CzasReakcji = kNoTimeLimit;
  if (!CkCzasTreningu->Checked()) s.CzasTreningu = kNoTimeLimit;
  if (RBPrzymiotniki->Checked()) s.MaterialCw = 0;
  else if (RBPrzymiotnikiRzeczowniki->Checked()) s.MaterialCw = 1;

  s.Klawiatura = CkKlawiatura->Checked();
  s.EkranDotykowy = CkEkran->Checked();
  s.PanelWejsciowy = CkPanel->Checked();
  s.Mysz = CkMysz->Checked();
  s.InformacjaWzrokowa = CkInformacjaWzrokowa->Checked();
  s.InformacjaSluchowa = CkInformacjaSluchowa->Checked();
  s.InformacjaZmianyPoziomu = CkInformacjaZmianyPoziomu->Checked();
  s.InformacjaNaPasku = CBInfoPanel->ItemIndex();
  s.Szybkosc = CBSzybkosc->ItemIndex() + 1;
  // Works on the plain checks read above, so it must come after them. With only the touch screen
  // ticked, Mysz becomes true and Klawiatura stays false; the input panel turns both on.
  s.Mysz = s.Mysz || s.PanelWejsciowy || s.EkranDotykowy;
  s.Klawiatura = s.Klawiatura || s.PanelWejsciowy;

  s.Przymiotnik = CkPrzymiotnik->Checked();
  s.Rzeczownik = CkRzeczownik->Checked();
  s.PoprPrez = CkPoprawnaPrezentacja->Checked();
  s.PytaniePrzym = CkPytaniePrzymiotnik->Checked();
  s.PytanieRzecz = CkPytanieRzeczownik->Checked();
  s.Nazywanie = RBNazywanie->Checked();
  s.Powtarzanie = RBPowtarzanie->Checked();
  s.PrezPrzym = CkPrezentacjaPrzymiotnika->Checked();
  s.PrezRzecz = CkPrezentacjaNazwy->Checked();
  s.LiczbaPowtorzen = CBLiczbaPowtorzen->ItemIndex() + 2;
  s.Nadzorowany = RBNadzorowany->Checked();
  s.Samodzielny = RBSamodzielny->Checked();
}

// shownLevel counts from 1, matching the -1 offset in ReadProperties, and tempo does too: tempo 2
// selects list index 1.
void CThisPanelCont::WriteLevelAndTempo(int shownLevel, int tempo) {
  if (!PageAlive()) return;
  if (EPoziom) EPoziom->SetText(IntToStr(shownLevel));
  // The spinner keeps to its range and writes what it holds into the field.
  if (UDPoziom) UDPoziom->SetPosition(shownLevel);
  // The list has the three tempos only; anything else leaves it as it is.
  if (CBSzybkosc && tempo >= 1 && tempo <= static_cast<int>(CBSzybkosc->Items().size()))
    CBSzybkosc->SetItemIndex(tempo - 1);
}

}  // namespace kalmira
