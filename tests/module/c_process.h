/* A host process the test starts and watches: what it tells through a pipe, and how and
 * when it ends. */
#ifndef KALMIRA_TESTS_C_PROCESS_H
#define KALMIRA_TESTS_C_PROCESS_H

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static inline long NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static inline void SleepMs(long ms) {
  struct timespec t;
  t.tv_sec = ms / 1000;
  t.tv_nsec = (ms % 1000) * 1000000;
  while (nanosleep(&t, &t) != 0) {
  }
}

/* The next byte from `fd` within `ms`; -1 on timeout or end of the pipe. */
static inline int ReadByte(int fd, long ms) {
  struct pollfd p;
  unsigned char c;
  p.fd = fd;
  p.events = POLLIN;
  if (poll(&p, 1, (int)ms) <= 0) return -1;
  return read(fd, &c, 1) == 1 ? c : -1;
}

/* Waits up to `ms` for `pid` to end; 0 when it did not (it is then killed). */
static inline int WaitEnd(pid_t pid, long ms, int* status) {
  long end = NowMs() + ms;
  while (NowMs() < end) {
    if (waitpid(pid, status, WNOHANG) == pid) return 1;
    SleepMs(20);
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return 0;
}

/* Counts the bytes equal to `c` (-1: any byte) left in the pipe once the writer has ended. */
static inline int CountLeft(int fd, int c) {
  int n = 0, b;
  while ((b = ReadByte(fd, 0)) >= 0) n += c < 0 || b == c;
  return n;
}

#endif
