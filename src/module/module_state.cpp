#include "module/module_state.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "exercise/kalmira_main_form.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "module/caught.h"
#include "module/own_backend.h"
#include "settings_page/kalmira_panel_form.h"

namespace kalmira {

CModule& Module() {
  static CModule module;
  return module;
}

void CModule::InstallHostObjects(TApplication* application, TScreen* screen) {
  // Only the first installation sees this copy's own objects; later ones would save
  // the host's.
  if (installation_) installation_->Replace(application, screen);
  else installation_.emplace(application, screen);
  ownApplication_ = application == nullptr;
}

bool CModule::StartOwnApplication() {
  if (ownBackend_) return display_;
  std::unique_ptr<Backend> backend = MakeOwnBackend(noDisplayReason_);
  display_ = backend != nullptr;
  // Message boxes of our own application carry the module's name.
  Application->SetTitle("Kalmira");
  if (display_) {
    ownBackend_ = true;
    Application->SetBackend(std::move(backend));
  }
  return display_;
}

void CModule::CreateWindows() {
  // The host's application owns the settings form, this copy's own the exercise window;
  // both run on the installed (host's) application's loop and backend.
  settingsForm_ = new TKalmiraPanelForm(Application);
  // The window opens nothing itself.
  exerForm_ = new TKalmiraMainForm(installation_->Previous().application, CThisScenario::LoadedBesideExecutable());
  exerForm_->SetCallback(callback_);
}

int CModule::ReadyResult() const {
  if (!exerForm_ || !settingsForm_.Get() || !exerForm_->Scenario) return -1;
  if (exerForm_->Scenario->DataFile.status == -1 || exerForm_->ContentFailed) return -1;
  return 0;
}

int CModule::Initialize(TApplication* application, TScreen* screen) {
  // Called again while the windows exist: they stay as they are (the host may have
  // embedded the page).
  if (exerForm_ || settingsForm_.Get() || state_ != State::Loaded) return -1;
  try {
    InstallHostObjects(application, screen);
    ReadPlatformSettings();
    if (ownApplication_) StartOwnApplication();
    state_ = State::Ready;
    CreateWindows();
    return ReadyResult();
  } catch (...) {
    state_ = State::Ready;
    // The host application's exception display; anything that is no std::exception is
    // shown wrapped with an empty message.
    try {
      Application->HandleException(nullptr);
    } catch (...) {
      LogCaught("InitializeScriptForms (exception display)");
    }
    return -1;
  }
}

TForm* CModule::ExerForm() const { return exerForm_; }

TForm* CModule::PropForm() const { return settingsForm_.Get(); }

TWinControl* CModule::Panel() const {
  TForm* form = PropForm();
  if (!form) return nullptr;
  // Looked up, not remembered: a host that destroyed the window it embedded the panel
  // in has destroyed the panel with it.
  TComponent* panel = form->FindComponent("Panel_Kalmira");
  return panel ? panel->AsWinControl() : nullptr;
}

int CModule::SetCallback(TRN_RESULTS_CALLBACK callback) {
  callback_ = callback;
  if (exerForm_) exerForm_->SetCallback(callback);
  return 0;
}

namespace {
void ShowPlainMessage(const std::exception* e) {
  try {
    ShowMessage(e ? AnsiString(e->what()) : AnsiString());
  } catch (...) {
    LogCaught("ShowExerForm (message)");
  }
}
}  // namespace

int CModule::ShowExerForm(int value1, int value2) {
  if (!exerForm_) return -1;
  if (state_ == State::Training) return -1;  // called from inside a training
  if (ownApplication_ && !display_) {
    std::fprintf(stderr, "Kalmira: the exercise window cannot be shown: no display (%s)\n",
                 noDisplayReason_.empty() ? "no video device" : noDisplayReason_.c_str());
    return -1;
  }
  // The modal loop hides the window on its way out, but a training it had started would
  // go on ticking and sounding unseen: closing ends it as any closing does. Once its
  // timers are off (a closing was under way) nothing is closed twice.
  auto closeWindow = [this] {
    try {
      const bool running = exerForm_ && (exerForm_->Visible() || exerForm_->TimerSec->Enabled() ||
                                         exerForm_->TimerOpoznienie->Enabled());
      if (running) exerForm_->Close();
      if (exerForm_ && exerForm_->Visible()) exerForm_->SetVisible(false);
    } catch (...) {
      LogCaught("ShowExerForm (closing)");
    }
  };
  int result = -1;
  try {
    CThisScenario& scenario = *exerForm_->Scenario;
    scenario.Training.HostValue1 = value1;
    scenario.Training.HostValue2 = value2;
    scenario.SetVersionText(" (wersja z dn. 2006-08-24)");
    // The page the training reads, writes the level back into and reports as Props. A
    // page whose panel went with a host window is left alone: the training keeps the
    // settings it last read.
    TWinControl* panel = Panel();
    if (panel) {
      settingsForm_.Get()->ConnectScenario(scenario);
    } else {
      scenario.SetSettingsPage(nullptr);
    }
    scenario.SetSettingsPanel(panel);
    if (exerForm_->ContentFailed) {
      MessageDlg("Kalmira:\nBłąd ładowania danych tekstowych."_cp, mtError, mbCancel);
      return -1;
    }
    state_ = State::Training;
    exerForm_->ShowModal();
    result = 0;
    if (Application->GetBackend().DisplayLost()) {
      // The training ended as an interruption; no later one can be shown.
      std::fprintf(stderr, "Kalmira: the training was broken off: the display was lost\n");
      display_ = false;
      noDisplayReason_ = "the display was lost";
      result = -1;
    }
  } catch (const std::exception& e) {
    ShowPlainMessage(&e);
    closeWindow();
  } catch (...) {
    ShowPlainMessage(nullptr);
    closeWindow();
  }
  state_ = State::Ready;
  if (finalizePending_) Finalize();
  return result;
}

void CModule::Finalize() {
  // From inside a training (the host's callback): the windows go once it has ended.
  if (state_ == State::Training) {
    finalizePending_ = true;
    return;
  }
  finalizePending_ = false;
  try {
    delete settingsForm_.Get();
  } catch (...) {
    LogCaught("FinalizeScriptForms (settings page)");
  }
  settingsForm_ = nullptr;
  try {
    delete exerForm_;
  } catch (...) {
    LogCaught("FinalizeScriptForms (exercise window)");
  }
  exerForm_ = nullptr;
  state_ = State::Loaded;
}

void CModule::Unload() {
  if (!installation_) return;
  try {
    // Our own real window closes with the library; the host's backend is not ours.
    TApplication* own = installation_->Previous().application;
    if (ownBackend_ && own) own->SetBackend(nullptr);
    ownBackend_ = false;
    installation_->Restore();
  } catch (...) {
    LogCaught("unloading");
  }
  installation_.reset();
}

}  // namespace kalmira
