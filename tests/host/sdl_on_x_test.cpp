// The SDL backend on a real X server: xvfb_gtest.sh runs these with DISPLAY set to a
// virtual screen of its own; without a display they are skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "forms/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace kalmira {
namespace {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// An event to a window destroyed just before: the server answers BadWindow.
void SendToAGoneWindow(Display* d) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.format = 8;
  XSendEvent(d, w, False, NoEventMask, &e);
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
  SendToAGoneWindow(d);
  XSync(d, False);  // the error arrives here
  XCloseDisplay(d);
}

// Such an answer may still be unread when the backend goes: SDL reads it as it closes its
// connections, and that must not end the program either (a host ending after a dialog).
TEST(SdlOnX, AnAnswerStillUnreadWhenTheBackendGoesDoesNotEndTheProgram) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SdlBackend backend;
    ASSERT_TRUE(backend.Ok()) << backend.Problem();
    // SDL's own connection, from a window of its own.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    ASSERT_NE(probe, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(probe, &info)) << SDL_GetError();
    Display* d = info.info.x11.display;
    SDL_DestroyWindow(probe);
    SendToAGoneWindow(d);
    XFlush(d);  // sent, and its answer left unread
  }
  SUCCEED() << "still running after the backend closed its connections";
}

}  // namespace
}  // namespace kalmira
