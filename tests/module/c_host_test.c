/* A host written in C against host_abi.h alone: loads the built module by path, looks
 * every entry point up by its exact name and walks the calling order with no
 * application objects of its own (the module then runs its own, and this test gives it
 * no display).
 *
 *   kalmira_module_c_host LIBRARY            all cases
 *   kalmira_module_c_host --no-data LIBRARY  the missing-data case (run from a copy of
 *                                            this program in a folder without data) */
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "c_check.h"
#include "c_module.h"

/* In the sanitizer build: unloading the library drops what its copy keeps for the whole
 * process (default application and screen, fonts, the window system's state), which any
 * later leak check would report. So the check runs before the first dlclose, while the
 * library is loaded and all it still holds is reachable: the rest is a real leak. The
 * reloaded copy runs the same code. */
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "leak_check_at_exit=0"; }
int __lsan_do_recoverable_leak_check(void) __attribute__((weak));

static void Unload(void* handle) {
  static int unloaded = 0;
  if (!unloaded++ && __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0) {
    fprintf(stderr, "leaks while the module was loaded (above)\n");
    ++failures;
  }
  if (dlclose(handle) != 0) {
    fprintf(stderr, "dlclose: %s\n", dlerror());
    ++failures;
  }
}

static int NoWindows(const Module* m) {
  return !m->GetExerFormAddress() && !m->GetPropFormAddress() && !m->GetPanelAddress();
}
static int BothWindows(const Module* m) {
  return m->GetExerFormAddress() && m->GetPropFormAddress() && m->GetPanelAddress();
}

static int callbackCalls = 0;
static void Callback(TRN_RESULTS* results) {
  (void)results;
  ++callbackCalls;
}

/* ---- what stderr received during a call -------------------------------------------- */
static int savedStderr = -1;
static char capturePath[64];

static void CaptureStderr(void) {
  int fd;
  strcpy(capturePath, "/tmp/kalmira-c-host-XXXXXX");
  fd = mkstemp(capturePath);
  fflush(stderr);
  savedStderr = dup(2);
  dup2(fd, 2);
  close(fd);
}

/* Returns the captured text (static buffer). */
static const char* CapturedStderr(void) {
  static char text[4096];
  FILE* f;
  size_t n;
  fflush(stderr);
  dup2(savedStderr, 2);
  close(savedStderr);
  f = fopen(capturePath, "rb");
  n = f ? fread(text, 1, sizeof text - 1, f) : 0;
  if (f) fclose(f);
  text[n] = 0;
  unlink(capturePath);
  return text;
}

static int CountLines(const char* s) {
  int n = 0;
  for (; *s; ++s)
    if (*s == '\n') ++n;
  return n;
}

/* ---- the library file's dynamic symbol table ---------------------------------------- */
/* Counts the defined global or weak symbols of .dynsym and how many of them are the
 * eight names; -1 when the file cannot be read. */
static int DefinedDynamicSymbols(const char* path, int* ours) {
  FILE* f = fopen(path, "rb");
  long size;
  unsigned char* b;
  Elf64_Ehdr eh;
  int i, defined = 0;
  *ours = 0;
  if (!f) return -1;
  fseek(f, 0, SEEK_END);
  size = ftell(f);
  fseek(f, 0, SEEK_SET);
  b = malloc((size_t)size);
  if (!b || fread(b, 1, (size_t)size, f) != (size_t)size || size < (long)sizeof eh) {
    fclose(f);
    free(b);
    return -1;
  }
  fclose(f);
  memcpy(&eh, b, sizeof eh);
  if (memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) {
    free(b);
    return -1;
  }
  for (i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh, str;
    size_t k, count;
    memcpy(&sh, b + eh.e_shoff + (size_t)i * sizeof sh, sizeof sh);
    if (sh.sh_type != SHT_DYNSYM) continue;
    memcpy(&str, b + eh.e_shoff + (size_t)sh.sh_link * sizeof str, sizeof str);
    count = sh.sh_size / sizeof(Elf64_Sym);
    for (k = 1; k < count; ++k) {
      Elf64_Sym s;
      const char* name;
      int j, bind;
      memcpy(&s, b + sh.sh_offset + k * sizeof s, sizeof s);
      bind = ELF64_ST_BIND(s.st_info);
      if (s.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE)) continue;
      ++defined;
      name = (const char*)b + str.sh_offset + s.st_name;
      for (j = 0; j < 8; ++j)
        if (strcmp(name, kNames[j]) == 0) ++*ours;
      if (*ours != defined) fprintf(stderr, "exported beyond the eight: \"%s\"\n", name);
    }
  }
  free(b);
  return defined;
}

/* ---- the cases ------------------------------------------------------------------------ */

/* Whether the file's bytes hold `text` (class names stay in the type information of
 * whatever was linked in). */
static int FileContains(const char* path, const char* text) {
  FILE* f = fopen(path, "rb");
  static char buf[1 << 16];
  size_t len = strlen(text), keep = 0, n;
  int found = 0;
  if (!f) return 0;
  while (!found && (n = fread(buf + keep, 1, sizeof buf - keep, f)) > 0) {
    size_t total = keep + n, i;
    for (i = 0; i + len <= total && !found; ++i)
      if (memcmp(buf + i, text, len) == 0) found = 1;
    keep = total < len ? total : len - 1;
    memmove(buf, buf + total - keep, keep);
  }
  fclose(f);
  return found;
}

static void Exports(const char* path, const Module* m) {
  int ours = 0;
  int defined = DefinedDynamicSymbols(path, &ours);
  CHECK(defined == 8);
  CHECK(ours == 8);
  /* What ships links the real window backend only. */
  CHECK(FileContains(path, "SdlBackend"));
  CHECK(!FileContains(path, "HeadlessBackend"));
  CHECK(!FileContains(path, "TestDriver"));
  /* The placeholders the module is linked with are gone. */
  CHECK(dlsym(m->handle, "_ShowExerForm_qll") == NULL);
  CHECK(dlsym(m->handle, "_GetScriptInfo_qp11SCRIPT_INIT") == NULL);
}

static void Identity(const Module* m) {
  static const size_t starts[3] = {0, 50, 130}, ends[3] = {50, 130, 160};
  SCRIPT_INIT info;
  const unsigned char* bytes = (const unsigned char*)&info;
  size_t f, i;
  m->GetScriptInfo(NULL); /* changes nothing, does not fail */
  memset(&info, 0xAA, sizeof info);
  m->GetScriptInfo(&info);
  for (f = 0; f < 3; ++f) {
    CHECK(memcmp(bytes + starts[f], "Kalmira", 7) == 0);
    for (i = starts[f] + 7; i < ends[f]; ++i) CHECK(bytes[i] == 0);
  }
}

static void BeforeInitialisation(const Module* m) {
  CHECK(NoWindows(m));
  CaptureStderr();
  CHECK(m->ShowExerForm(1, 2) == -1);
  CHECK(CapturedStderr()[0] == 0); /* nothing shown, nothing said */
  m->FinalizeScriptForms();        /* nothing to destroy */
  CHECK(m->SetCallbackFunction(Callback) == 0);
  CHECK(m->SetCallbackFunction(NULL) == 0);
}

/* Initialisation with the demo data beside this program, no display: the windows exist,
 * a training cannot be shown, one clear line says why. */
static void CycleWithoutDisplay(const Module* m) {
  const char* err;
  fprintf(stderr, "without a display, SDL_VIDEODRIVER %s\n", getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "unset");
  CHECK(m->InitializeScriptForms(NULL, NULL) == 0);
  CHECK(BothWindows(m));
  CHECK(m->SetCallbackFunction(Callback) == 0);
  CHECK(m->InitializeScriptForms(NULL, NULL) == -1); /* only once; the windows stay */
  CHECK(BothWindows(m));

  callbackCalls = 0;
  CaptureStderr();
  alarm(20); /* a training nobody sees would run for half an hour */
  CHECK(m->ShowExerForm(7, 8) == -1);
  alarm(0);
  err = CapturedStderr();
  CHECK(strstr(err, "no display") != NULL);
  CHECK(CountLines(err) == 1);
  CHECK(callbackCalls == 0);

  CHECK(m->SetCallbackFunction(NULL) == 0);
  m->FinalizeScriptForms();
  CHECK(NoWindows(m));
  m->FinalizeScriptForms(); /* the second call does nothing */
  CHECK(NoWindows(m));
  CHECK(m->ShowExerForm(7, 8) == -1);

  /* A host may start over without unloading. */
  CHECK(m->InitializeScriptForms(NULL, NULL) == 0);
  CHECK(BothWindows(m));
  m->FinalizeScriptForms();
  CHECK(NoWindows(m));
}

/* Runs in a copy of this program in a folder without a data file. */
static int NoDataChild(const char* library) {
  Module m;
  if (!Load(&m, library)) return 1;
  CHECK(m.InitializeScriptForms(NULL, NULL) == -1);
  CHECK(m.GetExerFormAddress() != NULL); /* made before the failure: stays until finalised */
  CHECK(m.ShowExerForm(1, 1) == -1);
  m.FinalizeScriptForms();
  CHECK(NoWindows(&m));
  Unload(m.handle);
  return failures ? 1 : 0;
}

static int CopyFile(const char* from, const char* to) {
  char buf[65536];
  size_t n;
  int ok = 1;
  FILE* in = fopen(from, "rb");
  FILE* out = fopen(to, "wb");
  if (!in || !out) ok = 0;
  while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
    if (fwrite(buf, 1, n, out) != n) ok = 0;
  if (in) fclose(in);
  if (out && fclose(out) != 0) ok = 0;
  return ok && chmod(to, 0755) == 0;
}

static void RemoveTree(const char* dir) {
  char cmd[512];
  snprintf(cmd, sizeof cmd, "rm -rf '%s'", dir);
  if (system(cmd) != 0) fprintf(stderr, "could not remove %s\n", dir);
}

static void MissingDataFile(const char* library) {
  char dir[] = "/tmp/kalmira-no-data-XXXXXX";
  char exe[600], self[512];
  ssize_t n;
  pid_t pid;
  int status = -1;
  CHECK(mkdtemp(dir) != NULL);
  n = readlink("/proc/self/exe", self, sizeof self - 1);
  CHECK(n > 0);
  if (n <= 0) return;
  self[n] = 0;
  snprintf(exe, sizeof exe, "%s/host", dir);
  CHECK(CopyFile(self, exe));
  fflush(NULL);
  pid = fork();
  if (pid == 0) {
    execl(exe, exe, "--no-data", library, (char*)NULL);
    _exit(127);
  }
  CHECK(pid > 0 && waitpid(pid, &status, 0) == pid);
  CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  RemoveTree(dir);
}

/* Unloading really unloads, and a second load works through a whole cycle again. */
static void Reload(Module* m, const char* path) {
  Unload(m->handle);
  CHECK(dlopen(path, RTLD_NOW | RTLD_NOLOAD) == NULL);
  CHECK(Load(m, path));
  if (!m->handle) return;
  CHECK(NoWindows(m));
  CHECK(m->InitializeScriptForms(NULL, NULL) == 0);
  CHECK(BothWindows(m));
  m->FinalizeScriptForms();
  CHECK(NoWindows(m));
  Unload(m->handle);
}

int main(int argc, char** argv) {
  Module m;
  const char* library;
  /* No display, whatever the machine has: the module must manage without one. */
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  if (argc == 3 && strcmp(argv[1], "--no-data") == 0) return NoDataChild(argv[2]);
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  library = argv[1];
  if (!Load(&m, library)) return 1;
  Exports(library, &m);
  Identity(&m);
  BeforeInitialisation(&m);
  CycleWithoutDisplay(&m); /* SDL would fall back on a driver that shows nothing */
  setenv("SDL_VIDEODRIVER", "x11", 1);
  CycleWithoutDisplay(&m); /* the host chose X11, which has no display */
  MissingDataFile(library);
  Reload(&m, library);
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
