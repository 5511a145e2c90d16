#pragma once
// The page form of this module. A host embeds its panel, Panel_Kalmira, in a window of
// its own, or shows the whole form as a dialog with "&Zastosuj" and "&Anuluj".
#include "settings_page/this_panel_cont.h"

namespace kalmira {

class CThisScenario;

class TKalmiraPanelForm : public CThisPanelCont {
 public:
  // The page with its default values; every control is owned by the form.
  explicit TKalmiraPanelForm(TComponent* owner);
  AnsiString ClassName() const override { return "TKalmiraPanelForm"; }

  TPanel* Panel_Kalmira = nullptr;

  // The scenario reads this page, writes the level reached and the tempo back into it,
  // and takes the parameter text of the results from it.
  void ConnectScenario(CThisScenario& scenario);
};

}  // namespace kalmira
