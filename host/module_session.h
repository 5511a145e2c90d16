#pragma once
// One loaded module run in the calling order it is built for: identity, initialisation
// with the host's application and screen, the results callback, the settings panel,
// trainings, and finalisation before unloading.
#include <memory>
#include <string>

#include "forms/application.h"
#include "host/module_loader.h"
#include "host/results_keeper.h"

namespace kalmira::host {

class ModuleSession {
 public:
  ModuleSession(const std::string& path, TApplication& app, TScreen& screen);
  // Finalises the module's windows (the embedded panel leaves its host parent) and unloads.
  ~ModuleSession();
  ModuleSession(const ModuleSession&) = delete;
  ModuleSession& operator=(const ModuleSession&) = delete;

  // False when the module could not be loaded; Problem() says why.
  bool Loaded() const { return module_ != nullptr; }
  // True when the module's windows are ready for a training.
  bool Ready() const { return ready_; }
  const std::string& Problem() const { return problem_; }
  const ModuleIdentity& Identity() const { return identity_; }

  // The module's settings panel (an object of the module's copy of the window library:
  // only virtual calls and plain member reads on it, never a cast by type).
  TWinControl* Panel() const;
  // The exercise window while it exists.
  TForm* ExerciseWindow() const;
  // One training; the module's result (0 shown and ended, -1 not shown).
  int RunTraining(int value1, int value2);
  // Finalises and unloads now (idempotent).
  void Close();

 private:
  TApplication& app_;
  std::unique_ptr<LoadedModule> module_;
  ModuleIdentity identity_;
  std::string problem_;
  bool initialised_ = false, ready_ = false;
};

}  // namespace kalmira::host
