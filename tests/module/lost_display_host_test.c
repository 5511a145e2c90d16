/* A C host that passes no application and trains on the module's own window on an X
 * server of the test's own, which the test kills at several moments: before the
 * training, during the opening instruction and its sound, during the tasks. Every time
 * the host must end within 5 s, normally: the training ends as an interruption (its
 * record once, UsrBreak 1), ShowExerForm returns -1 now and for any later showing, and
 * FinalizeScriptForms and the unload return without touching the dead connection.
 *
 *   kalmira_module_lost_display_host LIBRARY */
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include "c_check.h"
#include "c_module.h"
#include "c_process.h"
#include "c_xserver.h"

/* Unloading after the loss leaves SDL's state of the dead display behind on purpose. */
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "leak_check_at_exit=0"; }

static int toParent = -1;
static void Tell(const char* s) {
  if (write(toParent, s, strlen(s)) != (ssize_t)strlen(s)) _exit(90);
}
static void Callback(TRN_RESULTS* r) { Tell(r->UsrBreak ? "c1" : "c0"); }

/* The host: "r" with its windows ready; on the parent's go a training, then "e" and
 * its result ("-" for -1), a second showing ("x" and its result), "f" after
 * FinalizeScriptForms, "u" after unloading. */
static int Host(const char* library, int fromParent) {
  Module m;
  if (!Load(&m, library)) return 2;
  if (m.InitializeScriptForms(NULL, NULL) != 0) return 3;
  m.SetCallbackFunction(Callback);
  Tell("r");
  if (ReadByte(fromParent, 30000) != 'g') return 4;
  Tell(m.ShowExerForm(1, 2) == -1 ? "e-" : "e0");
  Tell(m.ShowExerForm(1, 2) == -1 ? "x-" : "x0");
  m.FinalizeScriptForms();
  Tell("f");
  if (dlclose(m.handle) != 0) return 5;
  Tell("u");
  return 0;
}

int main(int argc, char** argv) {
  /* Milliseconds into the training; -1: before it, between Initialize and the showing.
   * The server is terminated or, every other time, killed outright. */
  static const long moments[] = {-1, 300, 2500, 7000, 12000};
  size_t i;
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  HostOnX11();
  for (i = 0; i < sizeof moments / sizeof moments[0]; ++i) {
    int up[2], down[2], status = 0, ended;
    char display[32], said[64];
    size_t n = 0;
    int b;
    long killed;
    pid_t pid, xvfb = StartXvfb(display, sizeof display);
    if (!xvfb) {
      fprintf(stderr, "Xvfb did not start (kalmira.sh installs it)\n");
      return 1;
    }
    setenv("DISPLAY", display, 1);
    if (pipe(up) != 0 || pipe(down) != 0) return 1;
    fflush(NULL);
    pid = fork();
    if (pid == 0) {
      close(up[0]);
      close(down[1]);
      toParent = up[1];
      _exit(Host(argv[1], down[0]));
    }
    close(up[1]);
    close(down[0]);
    CHECK(ReadByte(up[0], 30000) == 'r');
    if (moments[i] >= 0) {
      CHECK(write(down[1], "g", 1) == 1);
      SleepMs(moments[i]);
    }
    kill(xvfb, i % 2 ? SIGKILL : SIGTERM);
    waitpid(xvfb, NULL, 0);
    killed = NowMs();
    if (i % 2) RemoveServerFiles(display);
    if (moments[i] < 0) CHECK(write(down[1], "g", 1) == 1);
    ended = WaitEnd(pid, 5000, &status);
    while (n + 1 < sizeof said && (b = ReadByte(up[0], 0)) >= 0) said[n++] = (char)b;
    said[n] = 0;
    /* One record at most, and an interrupted one; then everything returns. */
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        (strcmp(said, "c1e-x-fu") != 0 && !(moments[i] < 0 && strcmp(said, "e-x-fu") == 0))) {
      fprintf(stderr, "X server killed %ld ms into the training: host %s after %ld ms (status %#x), told \"%s\"\n",
              moments[i], ended ? "ended" : "still ran", NowMs() - killed, status, said);
      ++failures;
    }
    close(up[0]);
    close(down[1]);
  }
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
