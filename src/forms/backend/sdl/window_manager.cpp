// What the X server behind SDL does for us and against us: whether a window manager looks
// after our windows (without one nobody acts on a request for full screen, and a window
// only goes where it is put), and errors that are no fault of ours. The X headers stay here.
#include "forms/backend/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace kalmira {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
XErrorHandler beforeOurs = nullptr;  // where other errors go
XErrorHandler setAfterOurs = nullptr;  // a handler set after ours, asked first
int tolerating = 0;
bool passingOn = false;

// SDL wakes its own wait with an event sent, over a second connection, to its newest
// window; when that window is destroyed meanwhile the server answers BadWindow, which
// Xlib's default handler turns into the end of the process. The answer may be read as late
// as SDL's closing of that connection.
int OnError(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  // SDL's own handler hands errors back to the one it found, ours: on to the one before.
  if (setAfterOurs && !passingOn) {
    passingOn = true;
    const int r = setAfterOurs(d, e);
    passingOn = false;
    return r;
  }
  return beforeOurs ? beforeOurs(d, e) : 0;
}

// The window a window manager names on `on` through the check property (0: none).
Window CheckWindow(Display* d, Window on, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (XGetWindowProperty(d, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    found = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return found;
}
}  // namespace
#endif

bool WindowManagerRuns(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!w || !SDL_GetWindowWMInfo(w, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    Display* d = info.info.x11.display;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // A window manager that went away leaves the property on the root behind; its own
    // window, which names itself, goes with it.
    const Window wm = CheckWindow(d, DefaultRootWindow(d), check);
    return wm && CheckWindow(d, wm, check) == wm;
  }
#endif
  return true;  // other platforms always have a compositor that places windows
}

void KeepToleratingGoneWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (tolerating == 0) return;
  // A handler set after ours that put back one from before would leave the next such error
  // to Xlib's default again, which ends the process.
  XErrorHandler current = XSetErrorHandler(OnError);
  if (current != OnError) setAfterOurs = current;
#endif
}

void TolerateGoneWindows(bool on) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Set before SDL's video starts: SDL puts back the handler it found just before it closes
  // its connections, and that must be ours.
  if (on) {
    if (tolerating++ == 0) {
      beforeOurs = XSetErrorHandler(OnError);
      setAfterOurs = nullptr;
    }
    return;
  }
  if (tolerating == 0 || --tolerating > 0) return;
  // Xlib may outlive this library: no handler of ours stays behind.
  XErrorHandler current = XSetErrorHandler(beforeOurs);
  if (current != OnError) XSetErrorHandler(current);  // someone else's since: theirs stays
  beforeOurs = setAfterOurs = nullptr;
#else
  (void)on;
#endif
}

}  // namespace kalmira
