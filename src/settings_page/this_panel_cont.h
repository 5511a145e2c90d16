#pragma once
// This module's settings page: the shared groups with the module's choices (reaction
// time in seconds, no corrections row) and four groups of its own: the exercise
// material, the hints of each task, the form of expression and the work mode. The page
// is what the scenario reads before a training and writes the level reached back into.
#include "content/settings_page_link.h"
#include "content/value_tree.h"
#include "settings_page/base_panel_cont.h"

namespace kalmira {

class CThisPanelCont : public CBasePanelCont, public CSettingsPageLink {
 public:
  static constexpr TColor kPageColor = 14264716;    // 0xD9A98C
  static constexpr TColor kAccentColor = 15780518;  // 0xF0CAA6

  explicit CThisPanelCont(TComponent* owner);
  AnsiString ClassName() const override { return "CThisPanelCont"; }

  // Builds every group on `page`, renames the controls with the module's prefix and adds
  // the dialog buttons to `form`.
  void BuildModulePage(TWinControl* page, TComponent* owner, TForm* form, bool keepColour, TColor accent);
  // The level spinner's maximum follows the material; a level above it comes down.
  void LimitLevelToMaterial();
  void UpdateDependentControls();
  void OnMaterialChosen(TObject* sender);
  void OnNamingChosen(TObject* sender);
  void OnRepetitionChosen(TObject* sender);

  // ---- CSettingsPageLink ----
  void ReadProperties(CThisProperties& settings) override;
  void WriteLevelAndTempo(int shownLevel, int tempo) override;
  std::optional<bool> ReactionTimeChecked() const override;

  // ---- material ----
  TPanel* PMaterial = nullptr;
  TRadioButton *RBPrzymiotniki = nullptr, *RBPrzymiotnikiRzeczowniki = nullptr;
  // ---- hints ----
  TPanel* PPodpowiedzi = nullptr;
  TCheckBox *CkPrzymiotnik = nullptr, *CkRzeczownik = nullptr, *CkPoprawnaPrezentacja = nullptr,
            *CkPytaniePrzymiotnik = nullptr, *CkPytanieRzeczownik = nullptr;
  // ---- expression form ----
  TPanel* PFormaEkspresji = nullptr;
  TRadioButton *RBNazywanie = nullptr, *RBPowtarzanie = nullptr;
  TCheckBox *CkPrezentacjaPrzymiotnika = nullptr, *CkPrezentacjaNazwy = nullptr;
  TLabel *LPrzymiotnika = nullptr, *LNazwy = nullptr, *LLiczbaPowtorzen = nullptr;
  TShape* SKreska = nullptr;
  TComboBox* CBLiczbaPowtorzen = nullptr;
  // ---- work mode ----
  TPanel* PTrybPracy = nullptr;
  TRadioButton *RBNadzorowany = nullptr, *RBSamodzielny = nullptr;

  // Highest level of each material (index = material).
  CWezel<int> LevelCounts;

 private:
  void BuildMaterial(TWinControl* page, TComponent* owner, TColor accent);
  void BuildHints(TWinControl* page, TComponent* owner, TColor accent);
  void BuildExpressionForm(TWinControl* page, TComponent* owner, TColor accent);
  void BuildWorkMode(TWinControl* page, TComponent* owner, TColor accent);
  void EnablePresentations(bool enabled);
};

}  // namespace kalmira
