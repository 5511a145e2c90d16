/*
 * Builds the module's page on one panel that fills the form, and hands that panel, the form and a
 * source of parameter text to a scenario.
 */
#include "settings_page/kalmira_panel_form.h"

#include "content/scenario.h"
#include "settings_page/param_list.h"

namespace kalmira {

TKalmiraPanelForm::TKalmiraPanelForm(TComponent* owner) : CThisPanelCont(owner) {
  SetCaption("Kalmira: Ustawienia");
  SetBorderStyle(bsNone);
  SetClientWidth(608);
  SetClientHeight(385);
  SetColor(clBtnFace);
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetPosition(poDefault);
  SetShowHint(true);

  Panel_Kalmira = new TPanel(this);
  Panel_Kalmira->SetName("Panel_Kalmira");
  Panel_Kalmira->SetParent(this);
  Panel_Kalmira->SetBounds(0, 0, 608, 385);
  Panel_Kalmira->SetBevelInner(bvLowered);
  Panel_Kalmira->SetBevelOuter(bvLowered);
  Panel_Kalmira->SetColor(kPageColor);
  Panel_Kalmira->SetCtl3D(false);
  Panel_Kalmira->Font().SetName("Arial");
  Panel_Kalmira->Font().SetSize(10);
  SetAutoSize(true);

  // Comes last because groups placed from the bottom edge read the panel's client height, and
  // labels measure themselves with the font inherited from it.
  BuildModulePage(Panel_Kalmira, this, this, false, kAccentColor);
}

void TKalmiraPanelForm::ConnectScenario(CThisScenario& scenario) {
  scenario.SetSettingsPanel(PageAlive() ? Panel_Kalmira : nullptr);
  scenario.SetSettingsPage(this);
  // The host may destroy the window it embedded the page in while the scenario holds it.
  scenario.ParameterText = [this, alive = AliveToken()](TWinControl* panel) {
    // The token is tested first: once the form is gone, even PageAlive() would read a destroyed
    // object. Either loss gives an empty text.
    return alive.expired() || !PageAlive() ? AnsiString() : PageParameterText(panel);
  };
}

}  // namespace kalmira
