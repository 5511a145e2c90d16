/* An X server of the test's own for the C hosts, on a display number nobody holds. */
#ifndef KALMIRA_TESTS_C_XSERVER_H
#define KALMIRA_TESTS_C_XSERVER_H

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "c_process.h"

/* The host finds its display the way a user's session gives it (DISPLAY, set once the
 * server runs), with no driver chosen for it; sound goes nowhere. */
static inline void HostOnX11(void) {
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/* The server's own files, which it leaves behind when killed outright. */
static inline void RemoveServerFiles(const char* display) {
  char path[64];
  snprintf(path, sizeof path, "/tmp/.X%s-lock", display + 1);
  unlink(path);
  snprintf(path, sizeof path, "/tmp/.X11-unix/X%s", display + 1);
  unlink(path);
}

/* An X server on a free display number of a high random range (the lock file says which
 * are taken; a number taken meanwhile makes the server give up, and the next is tried);
 * its pid, 0 when none started. The server reports the number once it accepts clients. */
static inline pid_t StartXvfb(char* display, size_t size) {
  int tries;
  srand((unsigned)getpid() ^ (unsigned)NowMs());
  for (tries = 0; tries < 20; ++tries) {
    int fds[2], number = 1000 + rand() % 29000;
    char fd[16], buf[16], lock[64];
    ssize_t n;
    pid_t pid;
    snprintf(lock, sizeof lock, "/tmp/.X%d-lock", number);
    if (access(lock, F_OK) == 0 || pipe(fds) != 0) continue;
    snprintf(display, size, ":%d", number);
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      snprintf(fd, sizeof fd, "%d", fds[1]);
      execlp("Xvfb", "Xvfb", display, "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
             (char*)NULL);
      _exit(127);
    }
    close(fds[1]);
    /* Up to the newline: the server ends when it cannot write all of it. */
    memset(buf, 0, sizeof buf);
    for (n = 0; pid > 0 && n < (ssize_t)sizeof buf - 1 && read(fds[0], buf + n, 1) == 1 && buf[n] != '\n';) ++n;
    close(fds[0]);
    if (n > 0 && buf[n] == '\n') return pid;
    if (pid > 0) kill(pid, SIGKILL), waitpid(pid, NULL, 0);
  }
  return 0;
}

#endif
