/* A C host that passes no application and chose SDL's dummy video driver, so the module
 * trains on its own window: a SIGTERM or SIGINT acts on the host exactly as it would
 * without the module, between trainings and during one, whether the host leaves the
 * signal's default action or has a handler of its own.
 *
 *   kalmira_module_signal_host LIBRARY */
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include "c_check.h"
#include "c_module.h"
#include "c_process.h"

enum When { kBetween, kDuring };

static int toParent = -1;
static void Callback(TRN_RESULTS* r) {
  (void)r;
  if (write(toParent, "c", 1) != 1) _exit(90);
}

static void OwnHandler(int sig) { _exit(100 + sig); }

/* The host: 'r' once the windows are ready, then either idles or runs a training ('e'
 * when it returns). Exit codes below 10 say what went wrong before the signal came. */
static int Host(const char* library, int sig, int own, enum When when) {
  Module m;
  struct sigaction sa, now;
  int i;
  if (own) {
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OwnHandler;
    sigaction(sig, &sa, NULL);
  }
  if (!Load(&m, library)) return 2;
  if (m.InitializeScriptForms(NULL, NULL) != 0) return 3;
  m.SetCallbackFunction(Callback);
  sigaction(sig, NULL, &now);
  if (now.sa_handler != (own ? OwnHandler : SIG_DFL)) return 4;
  if (write(toParent, "r", 1) != 1) return 5;
  if (when == kBetween) {
    for (i = 0; i < 200; ++i) SleepMs(50);
    return 0;
  }
  m.ShowExerForm(1, 2);
  if (write(toParent, "e", 1) != 1) return 6;
  return 0;
}

int main(int argc, char** argv) {
  static const struct {
    int sig, own;
    enum When when;
  } cases[] = {
      {SIGTERM, 0, kBetween}, {SIGTERM, 0, kDuring}, {SIGINT, 0, kDuring},
      {SIGTERM, 1, kDuring},  {SIGINT, 1, kBetween},
  };
  size_t i;
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    int fds[2], status = 0, ended, ready;
    pid_t pid;
    const char* what = cases[i].when == kBetween ? "between trainings" : "during a training";
    if (pipe(fds) != 0) return 1;
    fflush(NULL);
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      toParent = fds[1];
      _exit(Host(argv[1], cases[i].sig, cases[i].own, cases[i].when));
    }
    close(fds[1]);
    ready = ReadByte(fds[0], 30000) == 'r';
    CHECK(ready);
    if (ready) {
      if (cases[i].when == kDuring) SleepMs(1500); /* the opening instruction is on */
      kill(pid, cases[i].sig);
    }
    ended = WaitEnd(pid, 5000, &status);
    if (!ended || (cases[i].own ? !(WIFEXITED(status) && WEXITSTATUS(status) == 100 + cases[i].sig)
                                : !(WIFSIGNALED(status) && WTERMSIG(status) == cases[i].sig))) {
      fprintf(stderr, "signal %d %s with %s: %s (status %#x)\n", cases[i].sig, what,
              cases[i].own ? "the host's handler" : "the default action",
              ended ? "the host ended otherwise" : "the host still ran 5 s later", status);
      ++failures;
    }
    /* Nothing of the module ran on: no record, no return from the training. */
    CHECK(CountLeft(fds[0], -1) == 0);
    close(fds[0]);
  }
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
