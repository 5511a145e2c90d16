// bench-links: kalmira_headless kalmira_media dl
// Module start-up as a host sees it: dlopen of the built libqel_Kalmira.so plus
// InitializeScriptForms with the host's own (headless) application, on the demo data
// file (goal under 50 ms) and on a data file whose two word lists hold 2,000 items
// each, over the demo's pictures and sounds (goal under 80 ms).
//
// The module reads the data file beside the host's executable, so the 2,000-item case
// runs in a copy of this program in a scratch folder holding that file.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "forms/application.h"
#include "forms/backend/headless/headless_backend.h"
#include "kalmira/host_abi.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/exe_folder.h"

namespace fs = std::filesystem;
using namespace kalmira;

namespace {

constexpr const char* kBigListsFlag = "--kalmira-big-lists=";
std::string g_library;  // the module's path

fs::path SelfPath() { return fs::read_symlink("/proc/self/exe"); }

// The host's objects, one set for the whole run (a host keeps its application).
struct Host {
  TApplication app{std::make_unique<HeadlessBackend>()};
  TScreen screen{nullptr, &app};
  ScopedApplication installed{&app, &screen};
};

void BM_LoadAndInitialize(benchmark::State& state) {
  static Host host;
  for (auto _ : state) {
    void* h = dlopen(g_library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      state.SkipWithError(dlerror());
      return;
    }
    auto init = reinterpret_cast<KALMIRA_INITIALIZE_SCRIPT_FORMS_FN>(dlsym(h, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS));
    int result = init(&host.app, &host.screen);
    state.PauseTiming();
    auto finalize = reinterpret_cast<KALMIRA_FINALIZE_SCRIPT_FORMS_FN>(dlsym(h, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS));
    finalize();
    dlclose(h);
    if (result != 0) {
      state.SkipWithError("InitializeScriptForms returned -1");
      return;
    }
    state.ResumeTiming();
  }
}

// `items` item lines cycled from the demo list's, twenty to a level.
std::string GrowList(const std::string& demo, int items) {
  std::vector<std::string> lines;
  std::istringstream in(demo);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t sp = line.find(' ');
    if (line.empty() || line.rfind("POZIOM", 0) == 0 || sp == std::string::npos) continue;
    lines.push_back(line.substr(sp + 1));  // without the item's number
  }
  if (lines.empty()) throw std::runtime_error("the demo list has no items");
  std::string out;
  for (int i = 0; i < items; ++i) {
    if (i % 20 == 0) out += "POZIOM " + std::to_string(i / 20 + 1) + "\r\n";
    out += std::to_string(i % 20 + 1) + " " + lines[static_cast<std::size_t>(i) % lines.size()] + "\r\n";
  }
  return out;
}

// The demo data file with both word lists grown to `items` items.
void WriteBigDataFile(const fs::path& demoFile, const fs::path& out, int items) {
  RESDATFILE demo;
  demo.Open(ModulePath(demoFile.string()));
  if (demo.status != 0) throw std::runtime_error("cannot open " + demoFile.string() + ": " + demo.problem);
  ResDatWriter w;
  for (int i = 0; i < demo.EntryCount(); ++i) {
    std::vector<unsigned char> bytes;
    demo.ReadEntry(i, bytes);
    const FILEENTRY& e = demo.Entry(i);
    if (e.name == "qel_kalmira.txt" || e.name == "qel_kalmirarzecz.txt") {
      std::string text(bytes.begin(), bytes.end());
      w.Add(e.name == "qel_kalmira.txt" ? "qel_Kalmira.txt" : "qel_KalmiraRzecz.txt", e.kind, GrowList(text, items));
    } else {
      w.Add(e.name, e.kind, bytes);
    }
  }
  std::string error;
  if (!w.WriteFile(ModulePath(out.string()), error)) throw std::runtime_error(error);
}

// Runs the 2,000-item case in a copy of this program beside the grown data file.
int RunBigListsCopy(int argc, char** argv) {
  char tmpl[] = "/tmp/kalmira-bench-module-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path dir = tmpl;
  int status = 1;
  try {
    WriteBigDataFile(SelfPath().parent_path() / "qel_Kalmira.dat", dir / "qel_Kalmira.dat", 2000);
    fs::copy_file(SelfPath(), dir / "bench_module");
    std::vector<std::string> args = {(dir / "bench_module").string(), kBigListsFlag + g_library};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      execv(cargs[0], cargs.data());
      _exit(127);
    }
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) status = WEXITSTATUS(status);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_module: %s\n", e.what());
  }
  fs::remove_all(dir);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  bool bigLists = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], kBigListsFlag, std::strlen(kBigListsFlag)) == 0) {
      bigLists = true;
      g_library = argv[i] + std::strlen(kBigListsFlag);
    } else {
      args.push_back(argv[i]);
    }
  }
  if (!bigLists) g_library = (SelfPath().parent_path() / "libqel_Kalmira.so").string();
  benchmark::RegisterBenchmark(bigLists ? "ModuleStart/word_lists_2000_items" : "ModuleStart/demo_data",
                               BM_LoadAndInitialize)
      ->Unit(benchmark::kMillisecond);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (bigLists) return 0;
  return RunBigListsCopy(argc, argv);
}
