/* The check of the C hosts (Linux and Windows): a failed condition is printed with its
 * place and counted, and the run goes on; main returns 1 when `failures` is not 0. */
#ifndef KALMIRA_TESTS_C_CHECK_H
#define KALMIRA_TESTS_C_CHECK_H

#include <stdio.h>

static int failures = 0;
#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

#endif
