// The SDL backend on a real X server: xvfb_gtest.sh runs these with DISPLAY set to a
// virtual screen of its own; without a display they are skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "forms/backend/sdl/sdl_backend.h"

#include <X11/Xlib.h>

namespace kalmira {
namespace {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// SDL wakes its wait with an event sent over a second connection to its newest window; a
// window destroyed meanwhile made the server answer BadWindow, and Xlib end the host.
TEST(SdlOnX, AnEventSentToAWindowAlreadyGoneDoesNotEndTheProgram) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlBackend backend;
  ASSERT_TRUE(backend.Ok()) << backend.Problem();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.format = 8;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);  // the error arrives here
  XCloseDisplay(d);
}

}  // namespace
}  // namespace kalmira
