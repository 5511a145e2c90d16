/* Waits until the window manager on $DISPLAY looks after new windows.
 *
 * Openbox names itself on the root window before its start is over, and a window mapped
 * in that gap is never shown: the request is dropped and the client (SDL waits for its
 * window to appear) hangs. So a test starts its program only once a probe window of ours
 * has been framed and shown by the manager; a probe lost in the gap is tried again.
 *
 *   kalmira_wm_ready [SECONDS]    exit 0: ready; 1: not within SECONDS (default 30) */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Whether the manager framed and mapped the probe within `ms`. */
static int ProbeShown(Display* d, long ms) {
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
  int framed = 0, shown = 0;
  long end = NowMs() + ms;
  XSelectInput(d, w, StructureNotifyMask);
  XMapWindow(d, w);
  XFlush(d);
  while (!(framed && shown) && NowMs() < end) {
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    if (!XPending(d) && poll(&p, 1, (int)(end - NowMs())) <= 0) continue;
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ReparentNotify && e.xreparent.window == w) framed = 1;
      if (e.type == MapNotify && e.xmap.window == w) shown = 1;
    }
  }
  XDestroyWindow(d, w);
  XSync(d, False);
  return framed && shown;
}

int main(int argc, char** argv) {
  long seconds = argc > 1 ? atol(argv[1]) : 30;
  long end = NowMs() + (seconds > 0 ? seconds : 30) * 1000;
  Display* d = NULL;
  int ready = 0;
  while (!d && NowMs() < end) {
    if (!(d = XOpenDisplay(NULL))) {
      struct timespec t = {0, 100 * 1000000};
      nanosleep(&t, NULL);
    }
  }
  if (!d) {
    fprintf(stderr, "kalmira_wm_ready: no X server on %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    return 1;
  }
  while (!ready && NowMs() < end) ready = ProbeShown(d, end - NowMs() < 1000 ? end - NowMs() : 1000);
  XCloseDisplay(d);
  if (!ready) fprintf(stderr, "kalmira_wm_ready: no window manager showed a window within %ld s\n", seconds);
  return ready ? 0 : 1;
}
