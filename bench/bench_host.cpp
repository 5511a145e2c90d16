// The host on a real X display (Xvfb started here when there is none): from starting the
// program to its window's first frame, against a minimal SDL2 program timed in the same
// iterations, and from a key press to the exercise window's changed frame on screen.
// bench-links: kalmira_host_core kalmira_forms_sdl
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/backend/sdl/sdl_backend.h"
#include "forms/form.h"
#include "host/module_loader.h"
#include "host/module_session.h"
#include "host/results_keeper.h"
#include "platform/exe_folder.h"
#include "platform/files.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kalmira;

std::string BinFolder() { return NativePath(ExeFolder()); }

// A display for the whole run: the user's, or a private Xvfb on a free display number of a
// high random range (its lock file says which are taken).
bool EnsureDisplay() {
  static int state = 0;  // 0 unknown, 1 ok, -1 none
  if (state) return state > 0;
  if (const char* d = std::getenv("DISPLAY"); d && *d) return (state = 1) > 0;
  std::srand(static_cast<unsigned>(getpid()));
  for (int tries = 0; tries < 20; ++tries) {
    const std::string display = ":" + std::to_string(1000 + std::rand() % 29000);
    if (std::filesystem::exists("/tmp/.X" + display.substr(1) + "-lock")) continue;
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The whole line: the server ends when it cannot write its newline.
    std::string line;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    if (c != '\n') {
      if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
      continue;
    }
    setenv("DISPLAY", display.c_str(), 1);
    static pid_t xvfb = pid;
    std::atexit([] { kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0); });
    return (state = 1) > 0;
  }
  return (state = -1) > 0;
}

// Milliseconds from starting `argv` to the line it prints when its first frame is on
// screen (the host: "ready ..."); then the program is ended. Negative: no such line.
double StartToFirstFrame(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[512];
  bool ready = false;
  while (!ready && std::fgets(line, sizeof line, f)) ready = std::string(line).rfind("ready", 0) == 0;
  const auto t1 = Clock::now();
  kill(pid, SIGTERM);
  while (std::fgets(line, sizeof line, f)) {
  }
  std::fclose(f);
  waitpid(pid, nullptr, 0);
  return ready ? std::chrono::duration<double, std::milli>(t1 - t0).count() : -1;
}

// Start to the "ready" line the host prints when its first frame is on screen, against
// the floor timed in turn in the same iteration: a minimal SDL2 program opening one
// window of the same size and presenting one frame, as SDL starts by default ("ratio",
// goal at most 1.25) and asking for the plain window framebuffer as our backend does
// ("ratio_plain").
void BM_HostStartToFirstFrame(benchmark::State& state) {
  if (!EnsureDisplay()) return state.SkipWithError("no X display and no Xvfb");
  const std::string host = BinFolder() + "/kalmira-host";
  const std::string floor = BinFolder() + "/minimal_sdl_window";
  const std::string history = (std::filesystem::temp_directory_path() /
                               ("kalmira-bench-history-" + std::to_string(getpid()) + ".sqlite"))
                                  .string();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  double hostMs = 0, floorMs = 0, plainMs = 0;
  for (auto _ : state) {
    const double h = StartToFirstFrame({host, "--trace", "--history", history});
    const double f = StartToFirstFrame({floor});
    const double p = StartToFirstFrame({floor, "--plain-framebuffer"});
    if (h < 0) return state.SkipWithError("the host printed no ready line");
    if (f < 0 || p < 0) return state.SkipWithError("the minimal SDL2 program showed no frame");
    hostMs += h, floorMs += f, plainMs += p;
    state.SetIterationTime(h / 1000);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["host_ms"] = hostMs / n;
  state.counters["sdl_ms"] = floorMs / n;
  state.counters["sdl_plain_ms"] = plainMs / n;
  state.counters["ratio"] = hostMs / floorMs;
  state.counters["ratio_plain"] = hostMs / plainMs;
  std::filesystem::remove(history);
}
BENCHMARK(BM_HostStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Counts what reaches the screen.
class CountingBackend : public SdlBackend {
 public:
  int presents = 0;
  TForm* watched = nullptr;
  void Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) override {
    SdlBackend::Present(form, frame, changed);
    if (&form == watched) ++presents;
  }
};

void PushKey(SDL_Window* w, SDL_Keycode sym, SDL_Scancode sc) {
  SDL_Event e{};
  e.key.windowID = SDL_GetWindowID(w);
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.type = SDL_KEYDOWN;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
}

// Pause shows the summary over the exercise screen and takes it away again: each press
// changes the frame at once.
void BM_KeyToExerciseFrame(benchmark::State& state) {
  if (!EnsureDisplay()) return state.SkipWithError("no X display and no Xvfb");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto owned = std::make_unique<CountingBackend>();
  CountingBackend* backend = owned.get();
  if (!backend->Ok()) return state.SkipWithError("SDL video did not start");
  TApplication app(std::move(owned));
  TScreen screen(nullptr, &app);
  ScopedApplication installed(&app, &screen);
  {
    kalmira::host::ResultsKeeper keeper(nullptr);
    kalmira::host::ModuleSession session(kalmira::host::DefaultModulePath(), app, screen);
    if (!session.Ready()) return state.SkipWithError(session.Problem().c_str());
    std::string error;
    auto id = app.Timers().Create();
    app.Timers().Start(id, app.NowMs(), 8000, [&] {
      app.Timers().Stop(id);
      TForm* w = session.ExerciseWindow();
      SDL_Window* win = w ? backend->WindowOf(*w) : nullptr;
      if (!win) {
        error = "no exercise window on screen";
        return;
      }
      backend->watched = w;
      for (auto _ : state) {
        const int before = backend->presents;
        const auto t0 = Clock::now();
        PushKey(win, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
        while (backend->presents == before && Clock::now() - t0 < std::chrono::seconds(2)) app.ProcessMessages();
        const auto t1 = Clock::now();
        if (backend->presents == before) {
          state.SkipWithError("the key changed nothing on screen");
          break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
      }
      // Unpaused, then Escape twice ends the training at once.
      if (state.iterations() % 2) PushKey(win, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
      PushKey(win, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      PushKey(win, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    });
    session.RunTraining(1, 1);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_KeyToExerciseFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
