#pragma once
// The module-wide state behind the eight entry points: the two windows, the
// application and screen objects set aside while the host's stand in their place,
// and the states loaded / ready / training. Every operation catches what it raises:
// nothing crosses to the host.
#include <optional>
#include <string>

#include "forms/application.h"
#include "kalmira/host_abi.h"

namespace kalmira {

class TForm;
class TWinControl;
class TKalmiraMainForm;
class TKalmiraPanelForm;

class CModule {
 public:
  enum class State { Loaded, Ready, Training };

  CModule() = default;
  // At exit, whichever comes first of this and the library's unloading puts the objects
  // back and closes our own window.
  ~CModule() { Unload(); }
  CModule(const CModule&) = delete;
  CModule& operator=(const CModule&) = delete;

  // Installs the host's application and screen (null: this module's own, on a real
  // window) and creates both windows. 0 when both are ready, -1 otherwise; windows
  // made before a failure stay until Finalize.
  int Initialize(TApplication* application, TScreen* screen);
  // One training, modally. 0 when it was shown and has ended, -1 when nothing was
  // shown or the showing failed.
  int ShowExerForm(int value1, int value2);
  TForm* ExerForm() const;
  TForm* PropForm() const;
  TWinControl* Panel() const;
  // Destroys both windows; a second call does nothing.
  void Finalize();
  // Kept by the module as well, so a callback set before the windows exist reaches
  // the exercise window made later.
  int SetCallback(TRN_RESULTS_CALLBACK callback);

  // The library is being unloaded: this copy's own application and screen go back in
  // place; the host's objects are not touched.
  void Unload();

  State CurrentState() const { return state_; }

 private:
  void InstallHostObjects(TApplication* application, TScreen* screen);
  // This copy's own application with a real window; false without a display.
  bool StartOwnApplication();
  void CreateWindows();
  int ReadyResult() const;

  // The host's application owns it and may free it first.
  TWatched<TKalmiraPanelForm> settingsForm_;
  TKalmiraMainForm* exerForm_ = nullptr;
  TRN_RESULTS_CALLBACK callback_ = nullptr;

  // The host's objects in place of this copy's own, from the first Initialize to Unload;
  // it keeps this copy's own objects to put back.
  std::optional<ScopedApplication> installation_;
  bool ownApplication_ = false;  // the host passed no application
  bool ownBackend_ = false;      // our own application runs on a real window we started
  bool display_ = true;          // false: no display for our own application
  std::string noDisplayReason_;
  bool finalizePending_ = false;  // FinalizeScriptForms came during a training
  State state_ = State::Loaded;
};

// The one instance, for the entry points.
CModule& Module();

}  // namespace kalmira
