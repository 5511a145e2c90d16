#include "forms/backend/sdl/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace kalmira::display_watch {

namespace {
std::atomic<bool> lost{false};
Display* watched = nullptr;
XIOErrorHandler previous = nullptr;
int starts = 0;

// Xlib calls this first on a broken connection; then the exit handler, whose return
// leaves the connection marked dead, so that every later call on it returns at once.
int OnIoError(Display* d) {
  if (watched && d != watched) return previous ? previous(d) : 0;  // not ours: as before
  lost = true;
  return 0;
}

void OnIoExit(Display*, void*) { lost = true; }

// SDL hands out its X connection only through a window's platform info.
Display* SdlDisplay() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  Display* d = SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : nullptr;
  SDL_DestroyWindow(probe);
  return d;
}
}  // namespace

void Start() {
  if (starts++ > 0 || lost) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  watched = SdlDisplay();
  if (!watched) return;
  XSetIOErrorExitHandler(watched, OnIoExit, nullptr);
  previous = XSetIOErrorHandler(OnIoError);
}

void Stop() {
  if (starts == 0 || --starts > 0 || !watched) return;
  // Xlib may outlive this library: no handler of ours stays behind.
  XSetIOErrorExitHandler(watched, nullptr, nullptr);
  XIOErrorHandler current = XSetIOErrorHandler(previous);
  if (current != OnIoError) XSetIOErrorHandler(current);  // someone else's since: theirs stays
  watched = nullptr;
  previous = nullptr;
}

bool Lost() { return lost; }

}  // namespace kalmira::display_watch
