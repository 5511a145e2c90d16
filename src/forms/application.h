#pragma once
// TApplication (backend, timer queue, event loop, modal loops, exceptions) and TScreen.
// Both are reached through replaceable global pointers: a module installs its host's
// objects for as long as it runs inside the host.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "forms/backend.h"
#include "forms/component.h"
#include "forms/timer.h"
#include "forms/types.h"

namespace kalmira {

class TForm;
class TScreen;

class TApplication : public TComponent {
 public:
  // Whoever starts the application installs its backend; until then (or given null) it
  // runs on a NoWindowBackend: real clock, nothing shown, no input, no sound.
  explicit TApplication(std::unique_ptr<Backend> backend = nullptr);
  ~TApplication() override;
  AnsiString ClassName() const override { return "TApplication"; }

  Backend& GetBackend();
  // Replaces the backend (null: a NoWindowBackend); the old one is destroyed.
  void SetBackend(std::unique_ptr<Backend> backend);
  TimerQueue& Timers() { return timers_; }
  std::int64_t NowMs() { return GetBackend().NowMs(); }

  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& t) { title_ = t; }
  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* f) { mainForm_ = f; }
  template <class T>
  T* CreateForm() {
    T* f = new T(this);
    if (!mainForm_) mainForm_ = f;
    return f;
  }
  // Runs the main loop until Terminate or the main form closes.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles everything pending now (input, due timers, deferred frees), without waiting.
  void ProcessMessages();
  // One step of a loop: process what is pending, else wait for the next input or timer.
  // False when nothing can ever happen again (a headless stall).
  bool HandleMessage();
  int LoopDepth() const { return loopDepth_; }

  // Hints.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v) { showHint_ = v; }
  int HintPause() const { return hintPause_; }
  void SetHintPause(int ms) { hintPause_ = ms; }
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int ms) { hintHidePause_ = ms; }
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor c) { hintColor_ = c; }

  // Exceptions: an exception from an event handler is caught by the loop and shown.
  std::function<void(TObject* sender, const std::exception& e)> OnException;
  void HandleException(TObject* sender);  // call inside a catch block
  // An exception caught where it cannot be shown at once (while a frame is painted): the
  // loop's next step shows it, as it would one from an event handler.
  void DeferException(TComponent* sender, std::exception_ptr e);
  void ShowDeferredExceptions();
  void ShowException(const std::exception& e);
  // A message box of our own: MB_* flags, returns IDOK...
  int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);

  // ---- forms (the library's bookkeeping) ----
  const std::vector<TForm*>& Forms() const { return forms_; }
  // Top-level forms shown now, the latest shown last.
  std::vector<TForm*> ShownForms() const;
  TForm* ActiveForm() const;
  TForm* TopModal() const { return modals_.empty() ? nullptr : modals_.back(); }
  // Input for a form goes through here: ignored while another form is modal.
  bool AcceptsInput(const TForm& form) const;
  void RegisterForm(TForm* f);
  void UnregisterForm(TForm* f);
  void FormVisibilityChanged(TForm& f, bool shown);
  void PushModal(TForm* f);
  void PopModal(TForm* f);
  void DeferFree(TComponent* c);
  // Runs fn and shows any exception it throws, as the event loop does for handlers.
  void Guarded(TObject* sender, const std::function<void()>& fn);
  // Recomputes the mouse cursor (the screen's override, else the hovered control's).
  void UpdateCursor();
  // Presents forms that changed, where the backend presents eagerly.
  void PresentChanged();

 private:
  void FreeDeferred();
  std::unique_ptr<Backend> backend_;
  TimerQueue timers_;
  AnsiString title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int loopDepth_ = 0;
  bool showHint_ = true;
  int hintPause_ = 500, hintHidePause_ = 2500;
  TColor hintColor_ = clInfoBk;
  std::vector<TForm*> forms_;
  std::vector<TForm*> shown_;
  std::vector<TForm*> modals_;
  std::vector<TWatched<TComponent>> deferred_;
  struct PendingException {
    TWatched<TComponent> sender;
    std::exception_ptr error;
  };
  std::vector<PendingException> pendingExceptions_;
  friend class TScreen;
};

class TScreen : public TComponent {
 public:
  // The screen of `app` (null: whatever Application is at the time of asking).
  explicit TScreen(TComponent* owner = nullptr, TApplication* app = nullptr);
  AnsiString ClassName() const override { return "TScreen"; }
  int Width() const;
  int Height() const;
  TCursor Cursor() const { return cursor_; }
  // crNone makes the mouse cursor invisible everywhere.
  void SetCursor(TCursor c);
  TForm* ActiveForm() const;
  int FormCount() const;
  TApplication* App() const;

 private:
  TApplication* app_;
  TCursor cursor_ = crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;

// Swaps in another application and screen (a host's) and points this copy's clock and sound
// service at that application's backend. Returns the objects that were installed before.
struct InstalledObjects {
  TApplication* application = nullptr;
  TScreen* screen = nullptr;
};
InstalledObjects InstallApplication(TApplication* app, TScreen* screen);

// Installs an application and screen for its lifetime and then puts back what was
// installed before, however the scope is left. Restore() does it earlier, once.
class ScopedApplication {
 public:
  ScopedApplication(TApplication* app, TScreen* screen) : previous_(InstallApplication(app, screen)) {}
  ~ScopedApplication() { Restore(); }
  ScopedApplication(const ScopedApplication&) = delete;
  ScopedApplication& operator=(const ScopedApplication&) = delete;
  void Restore() {
    if (restored_) return;
    restored_ = true;
    InstallApplication(previous_.application, previous_.screen);
  }
  // Installs other objects in this scope's place; what is put back stays what was there
  // before the scope began.
  void Replace(TApplication* app, TScreen* screen) {
    restored_ = false;
    InstallApplication(app, screen);
  }
  // What was installed before the scope began.
  const InstalledObjects& Previous() const { return previous_; }

 private:
  InstalledObjects previous_;
  bool restored_ = false;
};

// Message box flags and results.
inline constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2,
                          MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
                          MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
                          MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                          MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
                          MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6,
                     IDNO = 7;

}  // namespace kalmira
