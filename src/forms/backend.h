#pragma once
// The one place the platform shows through: presenting top-level forms, input, the clock,
// sound, the screen's size and the executable's folder. A backend is a folder beside
// backend/headless and backend/sdl; nothing above this interface changes for a new one.
#include <cstdint>
#include <optional>
#include <span>

#include "forms/render/painter.h"
#include "forms/types.h"
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

class TApplication;
class TForm;
class SoundDevice;

struct TSize {
  int cx = 0, cy = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  // The application takes the backend; input goes to it from now on.
  virtual void Attach(TApplication& app) { app_ = &app; }
  virtual void Detach() { app_ = nullptr; }
  TApplication* App() const { return app_; }

  // ---- clock ----
  // Milliseconds on a monotonic clock, for timers.
  virtual std::int64_t NowMs() = 0;
  // The date-time that Now() in text/datetime answers.
  virtual TDateTime Now() = 0;

  // ---- top-level forms ----
  virtual void FormShown(TForm& form) {}
  virtual void FormHidden(TForm& form) {}
  virtual void FormDestroyed(TForm& form) {}
  virtual void FormChanged(TForm& form) {}  // bounds, caption or window state
  // Real windows want every change on screen soon; a headless backend presents only when
  // a test asks for a snapshot.
  virtual bool PresentsEagerly() const = 0;
  virtual void Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) {}

  // ---- input ----
  // Delivers pending input to the application; true when anything was delivered.
  virtual bool Poll() = 0;
  // Sleeps until input arrives or the deadline (NowMs scale) passes. False when nothing can
  // ever happen (no input source and no deadline): the caller must not wait again.
  virtual bool Wait(std::optional<std::int64_t> deadlineMs) = 0;
  // A modal loop starts or ends (test drivers answer dialogs here).
  virtual void ModalStarted(TForm& form) {}
  virtual void ModalEnded(TForm& form) {}
  // An exception reached the event loop and is being shown.
  virtual void ExceptionShown(const AnsiString& message) {}

  // ---- the rest of the platform ----
  virtual void SetCursor(TCursor cursor) {}
  virtual TSize ScreenSize() = 0;
  virtual AnsiString ExeFolder();
  virtual SoundDevice* Sound() = 0;
  // The display went away (its server ended): nothing can be shown in this process again.
  virtual bool DisplayLost() const { return false; }

 protected:
  TApplication* app_ = nullptr;
};

}  // namespace kalmira
