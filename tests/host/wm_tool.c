/* The tests' errands to the window manager on $DISPLAY.
 *
 *   kalmira_wm_tool ready [SECONDS]   waits until the manager shows new windows; exit 1
 *                                     when not within SECONDS (default 30)
 *   kalmira_wm_tool close PID         asks the manager to close the window of process PID,
 *                                     as its close button does; exit 1 when it has none
 *
 * Openbox names itself on the root window before its start is over, and a window mapped
 * in that gap is never shown: the request is dropped and the client (SDL waits for its
 * window to appear) hangs. So a test starts its program only once a probe window of ours
 * has been framed and shown by the manager; a probe lost in the gap is tried again. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

/* `w`'s 32-bit property `name` of `type`: its values (XFree them) and their number. */
static unsigned long* Values(Display* d, Window w, const char* name, Atom type, unsigned long* n) {
  Atom got = 0;
  int format = 0;
  unsigned long after = 0;
  unsigned char* data = NULL;
  *n = 0;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &got, &format, n, &after, &data) !=
          Success ||
      !data || format != 32) {
    if (data) XFree(data);
    *n = 0;
    return NULL;
  }
  return (unsigned long*)data;
}

/* The manager's close request for the managed window of `pid`. */
static int Close(Display* d, unsigned long pid) {
  const Window root = DefaultRootWindow(d);
  unsigned long n = 0, i, found = 0;
  unsigned long* clients = Values(d, root, "_NET_CLIENT_LIST", XA_WINDOW, &n);
  for (i = 0; i < n && !found; ++i) {
    unsigned long k = 0;
    unsigned long* owner = Values(d, clients[i], "_NET_WM_PID", XA_CARDINAL, &k);
    if (k == 1 && owner[0] == pid) found = clients[i];
    if (owner) XFree(owner);
  }
  if (clients) XFree(clients);
  if (!found) return 0;
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = found;
  e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = 2; /* from a pager or task bar: the user's own request */
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d, False);
  return 1;
}

int main(int argc, char** argv) {
  const int ready = argc >= 2 && strcmp(argv[1], "ready") == 0;
  const int closing = argc == 3 && strcmp(argv[1], "close") == 0;
  long seconds = ready && argc > 2 ? atol(argv[2]) : 30;
  long end = NowMs() + (seconds > 0 ? seconds : 30) * 1000;
  Display* d = NULL;
  int ok = 0;
  if (!ready && !closing) {
    fprintf(stderr, "usage: %s ready [SECONDS] | close PID\n", argv[0]);
    return 2;
  }
  while (!d && NowMs() < end) {
    if (!(d = XOpenDisplay(NULL))) {
      struct timespec t = {0, 100 * 1000000};
      nanosleep(&t, NULL);
    }
  }
  if (!d) {
    fprintf(stderr, "kalmira_wm_tool: no X server on %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    return 1;
  }
  if (closing) {
    ok = Close(d, strtoul(argv[2], NULL, 10));
  } else {
    while (!ok && NowMs() < end) ok = ProbeShown(d, end - NowMs() < 1000 ? end - NowMs() : 1000);
    if (!ok) fprintf(stderr, "kalmira_wm_tool: no window manager showed a window within %ld s\n", seconds);
  }
  XCloseDisplay(d);
  return ok ? 0 : 1;
}
