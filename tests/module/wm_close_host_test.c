/* A C host that passes no application and trains on the module's own window, on an X
 * server of the test's own with a real window manager (openbox): the therapist closes
 * the exercise window the desktop's way (the window manager's close, as its close button
 * and Alt+F4 ask for it). That training ends with its record,
 * and the next showing runs a training of its own until it too is closed; closing the
 * only window must not leave the module's application quitting.
 *
 *   kalmira_module_wm_close_host LIBRARY WM_TOOL */
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include "c_check.h"
#include "c_module.h"
#include "c_process.h"
#include "c_xserver.h"

static int toParent = -1;
static const char* wmTool = NULL;
static pid_t wm = -1;
static char wmLog[] = "/tmp/kalmira-openbox-XXXXXX";
static void Tell(const char* s) {
  if (write(toParent, s, strlen(s)) != (ssize_t)strlen(s)) _exit(90);
}
static void Callback(TRN_RESULTS* r) {
  (void)r;
  Tell("c");
}

/* "r" when ready, then two trainings, each followed by "e" and "0" or "-". */
static int Host(const char* library) {
  Module m;
  if (!Load(&m, library)) return 2;
  if (m.InitializeScriptForms(NULL, NULL) != 0) return 3;
  m.SetCallbackFunction(Callback);
  Tell("r");
  Tell(m.ShowExerForm(1, 2) == 0 ? "e0" : "e-");
  Tell(m.ShowExerForm(1, 2) == 0 ? "e0" : "e-");
  m.FinalizeScriptForms();
  return 0;
}

/* What the host says within `ms`, up to `n` bytes. */
static void Heard(int fd, long ms, char* out, size_t n) {
  size_t got = 0;
  long end = NowMs() + ms;
  int b;
  while (got + 1 < n && (b = ReadByte(fd, end - NowMs() > 0 ? end - NowMs() : 0)) >= 0) out[got++] = (char)b;
  out[got] = 0;
}

/* Asks the window manager to close the host's window. Keys pressed through the X test
 * extension (xdotool's Alt+F4) were lost now and then on a loaded machine before they
 * reached the manager; its close request is what both end in. */
static void CloseTheWindow(pid_t host) {
  char cmd[4200];
  snprintf(cmd, sizeof cmd, "'%s' close %d", wmTool, (int)host);
  /* A loaded machine may show the window later than the wait before this call. */
  for (int i = 0; i < 100; ++i) {
    if (system(cmd) == 0) return;
    SleepMs(100);
  }
  fprintf(stderr, "no window of the host to close; what the server holds:\n");
  fflush(stderr);
  snprintf(cmd, sizeof cmd,
           "xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST _NET_ACTIVE_WINDOW >&2; "
           "for w in $(xdotool search --pid %d); do xwininfo -id $w | grep -E 'xwininfo|Map State|geometry' >&2; done; "
           "xwininfo -root -tree | head -n 30 >&2",
           (int)host);
  if (system(cmd) != 0) fprintf(stderr, "(the listing failed)\n");
  snprintf(cmd, sizeof cmd,
           "command -v gdb >/dev/null && gdb -q -batch -p %d -ex 'thread apply all bt 12' 2>/dev/null | grep '^#' >&2",
           (int)host);
  if (system(cmd) != 0) fprintf(stderr, "(no stack of the host)\n");
  fprintf(stderr, "the window manager %s; it said:\n", waitpid(wm, NULL, WNOHANG) == 0 ? "runs" : "has ended");
  snprintf(cmd, sizeof cmd, "cat %s >&2", wmLog);
  if (system(cmd) != 0) fprintf(stderr, "(nothing)\n");
}

int main(int argc, char** argv) {
  char display[32], said[16], ready[4096];
  int up[2], status = 0;
  pid_t xvfb, pid;
  int log;
  if (argc != 3) {
    fprintf(stderr, "usage: %s LIBRARY WM_TOOL\n", argv[0]);
    return 2;
  }
  HostOnX11();
  xvfb = StartXvfb(display, sizeof display);
  if (!xvfb) {
    fprintf(stderr, "Xvfb did not start (kalmira.sh installs it)\n");
    return 1;
  }
  setenv("DISPLAY", display, 1);
  log = mkstemp(wmLog);
  if (log < 0) return 1;
  wm = fork();
  if (wm == 0) {
    if (dup2(log, 1) < 0 || dup2(log, 2) < 0) _exit(126);
    execlp("openbox", "openbox", "--sm-disable", (char*)NULL);
    _exit(127);
  }
  /* Openbox names itself before it looks after windows, and a window mapped in between is
   * never shown: the host starts once a probe window was. */
  wmTool = argv[2];
  snprintf(ready, sizeof ready, "'%s' ready 30", wmTool);
  CHECK(system(ready) == 0);
  if (pipe(up) != 0) return 1;
  fflush(NULL);
  pid = fork();
  if (pid == 0) {
    close(up[0]);
    toParent = up[1];
    _exit(Host(argv[1]));
  }
  close(up[1]);
  CHECK(ReadByte(up[0], 30000) == 'r');
  SleepMs(2500); /* the opening instruction is on */
  CloseTheWindow(pid);
  Heard(up[0], 5000, said, 4);
  if (strcmp(said, "ce0") != 0) fprintf(stderr, "after the first close the host said \"%s\"\n", said);
  CHECK(strcmp(said, "ce0") == 0); /* the first training's record; the second one starts */
  /* The second training runs on until its window is closed too. */
  Heard(up[0], 3000, said, sizeof said);
  if (said[0]) fprintf(stderr, "the second training ended by itself: \"%s\"\n", said);
  CHECK(said[0] == 0);
  CloseTheWindow(pid);
  Heard(up[0], 5000, said, 4);
  CHECK(strcmp(said, "ce0") == 0);
  CHECK(WaitEnd(pid, 5000, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(up[0]);
  kill(wm, SIGTERM);
  waitpid(wm, NULL, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, NULL, 0);
  close(log);
  unlink(wmLog);
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
