/*
 * Runs the program's event loop over a replaceable backend and keeps the clock and sound service
 * pointed at it. A loop step polls input, fires due timers, frees deferred components, presents
 * changed forms and shows deferred exceptions; HandleMessage then waits if nothing was delivered
 * or fired. The shown and modal lists, both latest last, decide which form is active and which may
 * take input. Exceptions caught by Guarded or deferred for later end in HandleException.
 */
#include "forms/application.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "forms/form.h"
#include "forms/no_window_backend.h"
#include "platform/exe_folder.h"
#include "platform/sound.h"

namespace kalmira {

AnsiString Backend::ExeFolder() { return kalmira::ExeFolder(); }

namespace {
// The application whose backend this copy's clock and sound service point at.
TApplication* g_clockOwner = nullptr;

// The clock closure keeps a reference to the backend, so this has to run again whenever the
// backend is replaced. GetBackend may create one and re-enter here through SetBackend; backend_ is
// set by then, so the nesting stops at one level.
void PointServicesAt(TApplication* app) {
  g_clockOwner = app;
  if (!app) {
    SetClockSource({});
    SetSoundDevice(nullptr);
    return;
  }
  Backend& b = app->GetBackend();
  SetClockSource([&b] { return b.Now(); });
  SetSoundDevice(b.Sound());
}

TApplication* DefaultApplication() {
  static TApplication* app = new TApplication();  // lives as long as the process
  return app;
}
TScreen* DefaultScreen() {
  static TScreen* screen = new TScreen(nullptr, nullptr);
  return screen;
}
}  // namespace

TApplication* Application = DefaultApplication();
TScreen* Screen = DefaultScreen();

// Null selects this copy's default object. Handing the returned pair back to this function undoes
// the swap, clock and sound included.
InstalledObjects InstallApplication(TApplication* app, TScreen* screen) {
  InstalledObjects before{Application, Screen};
  Application = app ? app : DefaultApplication();
  Screen = screen ? screen : DefaultScreen();
  PointServicesAt(Application);
  return before;
}

// ---- TApplication ---------------------------------------------------------------------
TApplication::TApplication(std::unique_ptr<Backend> backend) : TComponent(nullptr) {
  // Asks for the backend at each reading, so the timers follow a later SetBackend.
  timers_.SetClock([this] { return GetBackend().NowMs(); });
  if (backend) SetBackend(std::move(backend));
}

TApplication::~TApplication() {
  MarkDestroying();
  DestroyComponents();
  // Forms owned elsewhere outlive us: they must not call back.
  for (TForm* f : std::vector<TForm*>(forms_)) f->app_ = nullptr;
  forms_.clear();
  shown_.clear();
  modals_.clear();
  // Forms owned elsewhere but registered here must not point back at us.
  if (g_clockOwner == this) PointServicesAt(nullptr);
  if (backend_) backend_->Detach();
}

Backend& TApplication::GetBackend() {
  if (!backend_) SetBackend(std::make_unique<NoWindowBackend>());
  return *backend_;
}

void TApplication::SetBackend(std::unique_ptr<Backend> backend) {
  // Detached here because the assignment below destroys the old backend.
  if (backend_) backend_->Detach();
  backend_ = std::move(backend);
  if (!backend_) backend_ = std::make_unique<NoWindowBackend>();
  backend_->Attach(*this);
  if (Application == this || g_clockOwner == this) PointServicesAt(this);
}

void TApplication::Run() {
  if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
  ++loopDepth_;
  // Watched, because a handler may free the main form during a step. If there is no main form at
  // this point, one created later does not end the loop by closing.
  const TWatched<TForm> main = mainForm_;
  const bool hadMain = mainForm_ != nullptr;
  while (!terminated_) {
    if (!HandleMessage()) break;
    // Closing or freeing the main form ends the program.
    if (hadMain && (!main.Get() || !mainForm_ || !mainForm_->Visible())) terminated_ = true;
  }
  --loopDepth_;
}

void TApplication::ProcessMessages() {
  Backend& b = GetBackend();
  ++loopDepth_;
  b.Poll();
  timers_.RunDue(b.NowMs());
  FreeDeferred();
  PresentChanged();
  ShowDeferredExceptions();
  --loopDepth_;
}

bool TApplication::HandleMessage() {
  Backend& b = GetBackend();
  ++loopDepth_;
  bool any = b.Poll();
  int fired = timers_.RunDue(b.NowMs());
  FreeDeferred();
  PresentChanged();
  // Comes after PresentChanged so that an exception deferred while a frame was painted is shown in
  // this step, not after a wait.
  ShowDeferredExceptions();
  bool ok = true;
  if (!any && fired == 0) ok = b.Wait(timers_.NextDue());
  --loopDepth_;
  return ok;
}

namespace {
// The display itself failed: nothing is left to show it with, so it goes to the backend
// (a test fails there) and to the error stream.
void ReportUnshown(Backend& b, const char* what) {
  std::fprintf(stderr, "kalmira: an exception could not be shown: %s\n", what);
  b.ExceptionShown(AnsiString(what));
}
}  // namespace

void TApplication::HandleException(TObject* sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    try {
      if (OnException) OnException(sender, e);
      else ShowException(e);
    } catch (const std::exception& inner) {
      ReportUnshown(GetBackend(), inner.what());
    } catch (...) {
      ReportUnshown(GetBackend(), e.what());
    }
  } catch (...) {
    // Something not derived from std::exception has no what() to read; this stands in for it so
    // that OnException still gets the type it takes.
    std::runtime_error wrapped("");
    try {
      if (OnException) OnException(sender, wrapped);
      else ShowException(wrapped);
    } catch (const std::exception& inner) {
      ReportUnshown(GetBackend(), inner.what());
    } catch (...) {
      ReportUnshown(GetBackend(), "an exception of unknown type");
    }
  }
}

void TApplication::DeferException(TComponent* sender, std::exception_ptr e) {
  if (!e) return;
  pendingExceptions_.push_back({sender, std::move(e)});
}

void TApplication::ShowDeferredExceptions() {
  while (!pendingExceptions_.empty()) {
    // Taken off the queue before it is shown: showing it may run a nested loop that comes back
    // here, which would otherwise show it again.
    PendingException p = std::move(pendingExceptions_.front());
    pendingExceptions_.erase(pendingExceptions_.begin());
    TObject* sender = p.sender.Get();
    try {
      std::rethrow_exception(p.error);
    } catch (...) {
      HandleException(sender);
    }
  }
}

void TApplication::ShowException(const std::exception& e) {
  AnsiString msg(e.what());
  // Ends the text with a full stop unless its last character sorts at or below '.': "Disk full"
  // gains one, "Done." and "Done!" stay. The unsigned cast makes bytes above 127 count as letters,
  // not as negative values.
  if (!msg.empty() && static_cast<unsigned char>(msg[msg.size() - 1]) > '.') msg += '.';
  GetBackend().ExceptionShown(msg);
  MessageBox(msg, title_, MB_OK | MB_ICONERROR);
}

void TApplication::Guarded(TObject* sender, const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    HandleException(sender);
  }
}

std::vector<TForm*> TApplication::ShownForms() const { return shown_; }

TForm* TApplication::ActiveForm() const {
  if (!modals_.empty()) return modals_.back();
  return shown_.empty() ? nullptr : shown_.back();
}

bool TApplication::AcceptsInput(const TForm& form) const {
  if (modals_.empty()) return true;
  return &form == modals_.back();
}

void TApplication::RegisterForm(TForm* f) {
  if (std::find(forms_.begin(), forms_.end(), f) == forms_.end()) forms_.push_back(f);
}

void TApplication::UnregisterForm(TForm* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  shown_.erase(std::remove(shown_.begin(), shown_.end(), f), shown_.end());
  modals_.erase(std::remove(modals_.begin(), modals_.end(), f), modals_.end());
  if (mainForm_ == f) mainForm_ = nullptr;
}

void TApplication::FormVisibilityChanged(TForm& f, bool shown) {
  // Removed first in both cases, so a form is listed once and showing it again moves it to the
  // end, where ActiveForm looks.
  shown_.erase(std::remove(shown_.begin(), shown_.end(), &f), shown_.end());
  if (shown) shown_.push_back(&f);
}

void TApplication::PushModal(TForm* f) { modals_.push_back(f); }

void TApplication::PopModal(TForm* f) {
  // Searches from the innermost loop outwards: with A, B, A open, popping A leaves A, B.
  // next(it).base() is the forward iterator to the element that the reverse one refers to.
  auto it = std::find(modals_.rbegin(), modals_.rend(), f);
  if (it != modals_.rend()) modals_.erase(std::next(it).base());
}

void TApplication::DeferFree(TComponent* c) {
  if (!c) return;
  for (const TWatched<TComponent>& w : deferred_)
    if (w.Get() == c) return;
  deferred_.push_back(c);
}

void TApplication::FreeDeferred() {
  while (!deferred_.empty()) {
    // Null when something freed it first.
    TComponent* c = deferred_.back().Get();
    // Popped before the delete, since a destructor may defer further components; the loop runs
    // until those are gone too.
    deferred_.pop_back();
    delete c;
  }
}

void TApplication::UpdateCursor() {
  Backend& b = GetBackend();
  // The screen's override counts only for the application that the installed screen belongs to.
  TScreen* scr = Screen && Screen->App() == this ? Screen : nullptr;
  if (scr && scr->Cursor() != crDefault) {
    b.SetCursor(scr->Cursor());
    return;
  }
  // Without an override, the nearest control from the hovered one up through its parents that sets
  // a cursor decides; the arrow remains if none does.
  TCursor c = crArrow;
  if (TForm* f = ActiveForm())
    for (TControl* h = f->HoverControl(); h; h = h->Parent())
      if (h->Cursor() != crDefault) {
        c = h->Cursor();
        break;
      }
  b.SetCursor(c);
}

void TApplication::PresentChanged() {
  Backend& b = GetBackend();
  if (!b.PresentsEagerly()) return;
  // Walks a copy, because painting may show or hide forms and so change shown_.
  for (TForm* f : std::vector<TForm*>(shown_))
    if (f->NeedsPaint()) f->PresentNow();
}

// ---- TScreen --------------------------------------------------------------------------
TScreen::TScreen(TComponent* owner, TApplication* app) : TComponent(owner), app_(app) {}

TApplication* TScreen::App() const { return app_ ? app_ : Application; }
int TScreen::Width() const { return App()->GetBackend().ScreenSize().cx; }
int TScreen::Height() const { return App()->GetBackend().ScreenSize().cy; }
void TScreen::SetCursor(TCursor c) {
  // Stored first, because UpdateCursor reads it back through the global Screen.
  cursor_ = c;
  App()->UpdateCursor();
}
TForm* TScreen::ActiveForm() const { return App()->ActiveForm(); }
int TScreen::FormCount() const { return static_cast<int>(App()->Forms().size()); }

}  // namespace kalmira
