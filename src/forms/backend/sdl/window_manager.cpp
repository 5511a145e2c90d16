// Whether a window manager looks after our windows: without one nobody acts on a request
// for full screen, and a window only goes where it is put. The X headers stay in this file.
#include "forms/backend/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace kalmira {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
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

}  // namespace kalmira
