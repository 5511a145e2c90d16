/* A Windows host in C that passes no application: the DLL runs the training on its own
 * application and a real window of its own Win32 backend. A second thread plays the
 * therapist's keyboard into that window as Windows delivers it (WM_KEYDOWN with the
 * virtual key): Escape twice, which ends the training at once.
 *
 *   kalmira_tests_win32_own_window.exe   (qel_Kalmira.dll and the data file beside it) */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "c_check.h"
#include "kalmira/host_abi.h"

static int reports = 0;
static TRN_RESULTS last;
static void KALMIRA_CDECL Callback(TRN_RESULTS* r) {
  ++reports;
  last = *r;
}

static volatile LONG done = 0;

/* The visible top-level window of this process that the module made. */
static BOOL CALLBACK FindOurs(HWND h, LPARAM out) {
  DWORD pid = 0;
  char cls[64] = {0};
  GetWindowThreadProcessId(h, &pid);
  GetClassNameA(h, cls, sizeof cls);
  if (pid == GetCurrentProcessId() && IsWindowVisible(h) && strcmp(cls, "KalmiraForm") == 0) {
    *(HWND*)out = h;
    return FALSE;
  }
  return TRUE;
}

static int Wait(int ms) {
  for (; ms > 0; ms -= 50) {
    if (InterlockedCompareExchange(&done, 0, 0)) return 0;
    Sleep(50);
  }
  return 1;
}

static DWORD WINAPI Therapist(LPVOID arg) {
  int presses = 0, waited = 0;
  (void)arg;
  while (presses < 2 && waited < 400 && Wait(50)) {
    HWND w = NULL;
    EnumWindows(FindOurs, (LPARAM)&w);
    ++waited;
    if (!w || waited < 30) continue; /* let the window settle for a moment */
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(w, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    ++presses;
    waited = 0;
  }
  /* Should the training not have ended, close the window rather than hang. */
  if (Wait(20000)) {
    HWND w = NULL;
    EnumWindows(FindOurs, (LPARAM)&w);
    if (w) PostMessageA(w, WM_CLOSE, 0, 0);
  }
  return 0;
}

int main(void) {
  HMODULE h = LoadLibraryA("qel_Kalmira.dll");
  FARPROC init, show, setcb, finalize, exer;
  KALMIRA_INITIALIZE_SCRIPT_FORMS_FN Initialize;
  KALMIRA_SHOW_EXER_FORM_FN ShowExerForm;
  KALMIRA_SET_CALLBACK_FUNCTION_FN SetCallbackFunction;
  KALMIRA_FINALIZE_SCRIPT_FORMS_FN Finalize;
  KALMIRA_GET_ADDRESS_FN ExerForm;
  HANDLE thread;
  if (!h) {
    fprintf(stderr, "LoadLibraryA: error %lu\n", GetLastError());
    return 1;
  }
  init = GetProcAddress(h, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS);
  show = GetProcAddress(h, KALMIRA_NAME_SHOW_EXER_FORM);
  setcb = GetProcAddress(h, KALMIRA_NAME_SET_CALLBACK_FUNCTION);
  finalize = GetProcAddress(h, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS);
  exer = GetProcAddress(h, KALMIRA_NAME_GET_EXER_FORM_ADDRESS);
  if (!init || !show || !setcb || !finalize || !exer) return 1;
  memcpy(&Initialize, &init, sizeof init);
  memcpy(&ShowExerForm, &show, sizeof show);
  memcpy(&SetCallbackFunction, &setcb, sizeof setcb);
  memcpy(&Finalize, &finalize, sizeof finalize);
  memcpy(&ExerForm, &exer, sizeof exer);

  CHECK(Initialize(NULL, NULL) == 0);
  CHECK(SetCallbackFunction(Callback) == 0);
  thread = CreateThread(NULL, 0, Therapist, NULL, 0, NULL);
  CHECK(thread != NULL);
  CHECK(ShowExerForm(41, 42) == 0);
  InterlockedExchange(&done, 1);
  if (thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  CHECK(reports == 1);
  CHECK(last.HostValue1 == 41 && last.HostValue2 == 42);
  CHECK(last.UsrBreak == 1);
  Finalize();
  CHECK(ExerForm() == NULL);
  {
    /* Unloading takes the module's window class along: a class left behind would point
     * at the unloaded code when the host loads the module again. */
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    CHECK(GetClassInfoExA(h, "KalmiraForm", &wc));
    FreeLibrary(h);
    CHECK(!GetClassInfoExA(h, "KalmiraForm", &wc));
  }
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  else printf("a training on the module's own window, ended by Escape\n");
  return failures ? 1 : 0;
}
