/*
 * Takes one module from loading to unloading. The constructor loads it, reads its identity,
 * initialises its forms and hands over the results callback; Close undoes this and drops the
 * module last. Calls into the module are gated by initialised_, while ready_ records whether
 * initialisation returned 0.
 */
#include "host/module_session.h"

#include "forms/form.h"
#include "platform/sound.h"

namespace kalmira::host {

ModuleSession::ModuleSession(const std::string& path, TApplication& app, TScreen& screen) : app_(app) {
  module_ = LoadedModule::Load(path, problem_);
  if (!module_) return;
  const ModuleEntryPoints& e = module_->Entry();
  SCRIPT_INIT info{};
  e.GetScriptInfo(&info);
  identity_ = ReadIdentity(info);
  // Set before the result is known, so Close finalises the module even when initialisation reports
  // failure.
  initialised_ = true;
  int rc = e.InitializeScriptForms(&app, &screen);
  e.SetCallbackFunction(ResultsKeeper::Callback());
  ready_ = rc == 0;
  if (!ready_)
    problem_ = "Moduł " + (identity_.title.empty() ? path : identity_.title) +
               " nie mógł przygotować ćwiczenia (brak pliku danych qel_Kalmira.dat obok kalmira-host "
               "albo nie da się go odczytać); nie można rozpocząć treningu.";
}

ModuleSession::~ModuleSession() { Close(); }

void ModuleSession::Close() {
  if (!module_) return;
  if (initialised_) {
    // The callback is withdrawn first, so the module no longer holds it while its forms are
    // finalised.
    module_->Entry().SetCallbackFunction(nullptr);
    module_->Entry().FinalizeScriptForms();
    // Whatever the module left for deferred freeing goes before its code does, and so does
    // the sound it last played (the device holds it, and the module's code frees it).
    app_.ProcessMessages();
    if (SoundDevice* sound = app_.GetBackend().Sound()) sound->Stop();
  }
  initialised_ = ready_ = false;
  // Comes last because the steps above still call the module's code. The null pointer makes a
  // second Close return at once.
  module_.reset();
}

TWinControl* ModuleSession::Panel() const {
  if (!initialised_) return nullptr;
  return static_cast<TWinControl*>(module_->Entry().GetPanelAddress());
}

TForm* ModuleSession::ExerciseWindow() const {
  if (!initialised_) return nullptr;
  return static_cast<TForm*>(module_->Entry().GetExerFormAddress());
}

int ModuleSession::RunTraining(int value1, int value2) {
  if (!initialised_) return -1;
  return module_->Entry().ShowExerForm(value1, value2);
}

}  // namespace kalmira::host
