/* A C host that passes no application: the module runs a training on its own
 * application and a real SDL window (SDL's dummy video driver here, so no display is
 * needed). A second thread plays the therapist's keyboard through SDL's event queue:
 * Escape twice, which ends the training at once. SDL is used for that input only.
 *
 *   kalmira_module_own_window_host LIBRARY */
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "c_check.h"
#include "kalmira/host_abi.h"

/* Leaks are checked while the library is loaded (unloading drops its process-lifetime
 * objects; see c_host_test.c). */
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "leak_check_at_exit=0"; }
int __lsan_do_recoverable_leak_check(void) __attribute__((weak));

static int reports = 0;
static TRN_RESULTS last;
static void Callback(TRN_RESULTS* r) {
  ++reports;
  last = *r;
}

static void PushKey(SDL_Keycode key, Uint32 type) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.windowID = 1; /* the only window shown: the exercise window */
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

static int done = 0; /* set by the main thread when the training is over */

/* Sleeps `ms`, or less when the main thread is done; 0 then. */
static int Wait(int ms) {
  for (; ms > 0; ms -= 50) {
    if (__atomic_load_n(&done, __ATOMIC_SEQ_CST)) return 0;
    SDL_Delay(50);
  }
  return 1;
}

static void* Therapist(void* arg) {
  int i;
  (void)arg;
  for (i = 0; i < 2; ++i) {
    if (!Wait(1500)) return NULL;
    PushKey(SDLK_ESCAPE, SDL_KEYDOWN);
    PushKey(SDLK_ESCAPE, SDL_KEYUP);
  }
  /* Should the training not have ended, close it rather than hang. */
  if (Wait(20000)) {
    SDL_Event q;
    memset(&q, 0, sizeof q);
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
  }
  return NULL;
}

int main(int argc, char** argv) {
  void* h;
  void *init, *show, *setcb, *finalize;
  KALMIRA_INITIALIZE_SCRIPT_FORMS_FN Initialize;
  KALMIRA_SHOW_EXER_FORM_FN ShowExerForm;
  KALMIRA_SET_CALLBACK_FUNCTION_FN SetCallbackFunction;
  KALMIRA_FINALIZE_SCRIPT_FORMS_FN Finalize;
  pthread_t thread;
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  init = dlsym(h, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS);
  show = dlsym(h, KALMIRA_NAME_SHOW_EXER_FORM);
  setcb = dlsym(h, KALMIRA_NAME_SET_CALLBACK_FUNCTION);
  finalize = dlsym(h, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS);
  if (!init || !show || !setcb || !finalize) return 1;
  memcpy(&Initialize, &init, sizeof init);
  memcpy(&ShowExerForm, &show, sizeof show);
  memcpy(&SetCallbackFunction, &setcb, sizeof setcb);
  memcpy(&Finalize, &finalize, sizeof finalize);

  CHECK(Initialize(NULL, NULL) == 0);
  CHECK(SetCallbackFunction(Callback) == 0);
  /* The module has started SDL's video; the thread only queues events. */
  CHECK(pthread_create(&thread, NULL, Therapist, NULL) == 0);
  CHECK(ShowExerForm(41, 42) == 0);
  CHECK(reports == 1);
  CHECK(last.HostValue1 == 41 && last.HostValue2 == 42);
  CHECK(last.UsrBreak == 1);
  __atomic_store_n(&done, 1, __ATOMIC_SEQ_CST);
  pthread_join(thread, NULL);
  Finalize();
  if (__lsan_do_recoverable_leak_check) CHECK(__lsan_do_recoverable_leak_check() == 0);
  dlclose(h);
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
