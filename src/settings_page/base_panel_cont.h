#pragma once
// The settings page builder every exercise module shares: the basic settings, level
// thresholds, feedback and input-device groups, the entry checks of the numeric fields,
// the couplings between controls, the dialog buttons and the renaming with the module's
// prefix. A module's page form derives from it and adds its own groups.
#include <functional>
#include <vector>

#include "forms/dialogs.h"
#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "forms/std_ctrls.h"
#include "text/ansi_string.h"

namespace kalmira {

class CBasePanelCont : public TForm {
 public:
  // The five flags pick, for the basic rows 1 .. 5, a check box (set) or a plain label
  // with the same caption. The information row is always present.
  CBasePanelCont(TComponent* owner, bool soundPresentationRow, bool minTasksRow, bool check1, bool check2,
                 bool check3, bool check4, bool check5);
  AnsiString ClassName() const override { return "CBasePanelCont"; }

  // A negative height or step is computed from the number of rows present.
  void BuildBasicSettings(TWinControl* page, TComponent* owner, TColor accent, int height = -1, int step = -1);
  void BuildThresholds(TWinControl* page, TComponent* owner, TColor accent);
  void BuildFeedback(TWinControl* page, TComponent* owner, TColor accent);
  void BuildPeripherals(TWinControl* page, TComponent* owner, TColor accent);
  // "&Zastosuj" and "&Anuluj" on `form` below the page panel; nothing without either.
  void AddDialogButtons(TWinControl* page, TForm* form);
  // Every control below `container` gets `prefix` before its name; unnamed ones get the
  // prefix and the next number of the page's counter.
  void PrefixNames(TWinControl* container, const AnsiString& prefix);

  // ---- handlers the builders install ----
  void SaveEditText(TObject* sender);
  void CheckNumberField(TObject* sender);
  void CheckUpperThreshold(TObject* sender);
  void CheckLowerThreshold(TObject* sender);
  void KeepLowerBelowUpper(TObject* sender, TUDBtnType button);
  void KeepUpperAboveLower(TObject* sender, TUDBtnType button);
  void EnableRowByCheck(TObject* sender);
  void EnsureOnePeripheral(TObject* sender);

  // The numeric field being edited (focus entered, not yet left) gets its entry check
  // now, as if the focus had left it: whoever reads the page sees only checked values.
  // False when the page is gone, before or while its message was shown.
  bool FinishPendingEntry();

  // ---- basic settings ----
  TPanel* PUstawieniaPodstawowe = nullptr;
  TCheckBox *CkPoziom = nullptr, *CkCzasTreningu = nullptr, *CkCzasReakcji = nullptr,
            *CkLiczbaPoprawek = nullptr, *CkLiczbaPowtPrez = nullptr;
  TLabel *LPoziom = nullptr, *LCzasTreningu = nullptr, *LCzasReakcji = nullptr, *LLiczbaPoprawek = nullptr,
         *LLiczbaPowtPrez = nullptr;
  TEdit *EPoziom = nullptr, *ECzasTreningu = nullptr, *ECzasReakcji = nullptr, *ELiczbaPoprawek = nullptr,
        *ELiczbaPowtPrez = nullptr, *EMinLiczbaZadan = nullptr;
  TUpDown *UDPoziom = nullptr, *UDCzasTreningu = nullptr, *UDCzasReakcji = nullptr,
          *UDLiczbaPoprawek = nullptr, *UDLiczbaPowtPrez = nullptr, *UDMinLiczbaZadan = nullptr;
  TLabel *LMinLiczbaZadan = nullptr, *LInformacja = nullptr, *LSzybkosc = nullptr;
  TComboBox *CBInfoPanel = nullptr, *CBSzybkosc = nullptr;
  // ---- level thresholds ----
  TPanel* PRegulacjaPoziomuTrudnosci = nullptr;
  TEdit *EPoziomWyzszy = nullptr, *EPoziomNizszy = nullptr, *EPoziomAktualny = nullptr;
  TUpDown *UDPoziomWyzszy = nullptr, *UDPoziomNizszy = nullptr;
  // ---- feedback and input devices ----
  TPanel *PInformacjaZwrotna = nullptr, *PUrzadzenia = nullptr;
  TCheckBox *CkInformacjaWzrokowa = nullptr, *CkInformacjaSluchowa = nullptr,
            *CkInformacjaZmianyPoziomu = nullptr;
  TCheckBox *CkKlawiatura = nullptr, *CkPanel = nullptr, *CkMysz = nullptr, *CkEkran = nullptr;
  // ---- dialog ----
  TButton *BZastosuj = nullptr, *BAnuluj = nullptr;

  // Row layout of the basic group as built (for the optional rows' placement).
  int BasicHeight() const { return basicHeight_; }
  int BasicStep() const { return basicStep_; }

 protected:
  // A group: a page-coloured container, the accent-filled shape with its thin frame and
  // the underlined title centred at the top. The hint goes on the whole group.
  TPanel* MakeGroup(TWinControl* page, TComponent* owner, TColor accent, int left, int top, int width,
                    int height, const AnsiString& title, const AnsiString& hint,
                    const std::function<void(TPanel*)>& shapes = {});
  TShape* MakeShape(TWinControl* parent, TComponent* owner, TColor accent, int left, int top, int width,
                    int height);
  TLabel* MakeLabel(TWinControl* parent, TComponent* owner, TColor accent, const AnsiString& caption, int left,
                    int top, const AnsiString& hint = {});
  // A width of 0 keeps the check box's own.
  TCheckBox* MakeCheckBox(TWinControl* parent, TComponent* owner, TColor accent, const AnsiString& name,
                          const AnsiString& caption, int left, int top, int width, bool checked,
                          const AnsiString& hint = {});
  TRadioButton* MakeRadioButton(TWinControl* parent, TComponent* owner, TColor accent, const AnsiString& name,
                                const AnsiString& caption, int left, int top, int width, bool checked);
  // A flat numeric field on the info background.
  TEdit* MakeNumberField(TWinControl* parent, TComponent* owner, const AnsiString& name, const AnsiString& text,
                         int left, int top, int width, const AnsiString& hint);
  TUpDown* MakeUpDown(TWinControl* parent, TComponent* owner, const AnsiString& name, TEdit* field, int min,
                      int max, int position, int left, int top, const AnsiString& hint);
  // A fixed drop-down list on the info background.
  TComboBox* MakeList(TWinControl* parent, TComponent* owner, const AnsiString& name,
                      std::vector<AnsiString> items, int selected, int left, int top, int width, int height);

  // The page's controls go with it: a host that destroys the window it embedded the
  // page in destroys them all, and the page form is left without them.
  bool PageAlive() const { return !pageAlive_.expired(); }

  // The number a field holds, or `fallback` when it holds no whole number.
  static int FieldValue(const TEdit* field, int fallback);
  // EPoziomAktualny shows the band in which the level stays.
  void RefreshBand();

 private:
  struct Row {
    TCheckBox* check = nullptr;
    TLabel* label = nullptr;
    TEdit* field = nullptr;
    TUpDown* upDown = nullptr;
  };
  // Steps 1-3 of the entry check; false when the text was rejected (and restored).
  bool CheckEntry(TEdit* field, TUpDown* upDown);
  void Restore(TEdit* field, TUpDown* upDown, const AnsiString& saved);
  TUpDown* UpDownOf(const TObject* field) const;
  Row MakeRow(TWinControl* group, TComponent* owner, TColor accent, bool withCheck, const AnsiString& suffix,
              const AnsiString& caption, bool checked, const AnsiString& text, int min, int max, int position,
              int top, const AnsiString& hint);
  void InstallEntryCheck(TEdit* field, void (CBasePanelCont::*exit)(TObject*));

  bool soundRow_, minTasksRow_, infoRow_ = true;
  bool checkFlags_[5];
  Row rows_[5];
  TAliveToken pageAlive_;
  AnsiString savedText_;
  TEdit* editing_ = nullptr;  // focus entered and not yet left
  int nameCounter_ = 0;
  int basicHeight_ = 0, basicStep_ = 0;
};

}  // namespace kalmira
