// bench-links: kalmira_content
// Loading both word lists and checking their resources against a 20,000-entry
// directory; the goal is under 20 ms for 10,000 item lines per list, linear in the
// number of lines.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "content/scenario.h"
#include "media/resdat_writer.h"
#include "platform/exe_folder.h"

using namespace kalmira;

namespace {

constexpr int kAdjectives = 100;
constexpr int kNouns = 99;
constexpr int kDirectoryEntries = 20000;

std::string Adjective(int i) { return "przym" + std::to_string(i % kAdjectives) + "y"; }
std::string Noun(int i) { return "rzecz" + std::to_string(i % kNouns); }

std::string List(int lines, int material) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (i % 20 == 0) text += "POZIOM " + std::to_string(i / 20 + 1) + "\r\n";
    text += std::to_string(i) + " " + Adjective(i) + " " + Noun(i) + " obraz_" + std::to_string(i);
    text += material == 0 ? " jaki? x\r\n" : " " + Noun(i) + " jaki? co?\r\n";
  }
  return text;
}

// A scenario over a data file holding both lists of `lines` items each, with the
// directory grown in memory to 20,000 resource entries (the file format's directory
// block cannot hold that many names): every word sound (half under the alternative
// folder), the nouns' pictures, the phrase sounds and as many item pictures as fit.
class Fixture {
 public:
  explicit Fixture(int lines) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kalmira-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = tmpl;
    SetExeFolderOverride(folder_);
    ResDatWriter w;
    w.Add("qel_Kalmira.txt", resdat::kKindText, List(lines, 0));
    w.Add("qel_KalmiraRzecz.txt", resdat::kKindText, List(lines, 1));
    std::string error;
    if (!w.WriteFile(ExeFolder() + "\\qel_Kalmira.dat", error)) throw std::runtime_error(error);
    scenario = std::make_unique<CThisScenario>();
    scenario->Open(ExeFolder() + "\\qel_Kalmira.dat");
    scenario->OpenLog();

    auto& header = scenario->DataFile.header;
    auto add = [&](const std::string& name) { header.push_back(FILEENTRY{AnsiString(name).LowerCase(), 1, 0, 255}); };
    for (int i = 0; i < kAdjectives; ++i) add((i % 2 ? "p:\\" : "wav\\przymiotniki\\") + Adjective(i) + ".wav");
    for (int i = 0; i < kNouns; ++i) add((i % 2 ? "p:\\" : "wav\\przymiotniki\\") + Noun(i) + ".wav");
    for (int i = 0; i < kNouns; ++i) add("v:\\" + Noun(i) + ".jpg");
    for (int i = 0; i < kAdjectives * kNouns; ++i) add("p:\\" + Adjective(i) + " " + Noun(i) + ".wav");
    for (int i = 0; header.size() < kDirectoryEntries; ++i)
      add((i % 2 ? "v:\\obraz " : "fot\\obraz ") + std::to_string(i) + ".jpg");
    std::sort(header.begin(), header.end(), [](const FILEENTRY& a, const FILEENTRY& b) { return a.name < b.name; });
    directory_ = header;
  }
  // A scenario as the exercise window makes it: nothing loaded yet.
  void Renew() {
    scenario.reset();
    scenario = std::make_unique<CThisScenario>();
    scenario->Open(ExeFolder() + "\\qel_Kalmira.dat");
    scenario->OpenLog();
    scenario->DataFile.header = directory_;
  }
  ~Fixture() {
    scenario.reset();
    SetExeFolderOverride("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::unique_ptr<CThisScenario> scenario;

 private:
  std::string folder_;
  RESDATFILEHDR directory_;
};

// Reloading into a scenario that holds the lists already (the old tables go too).
void BM_LoadContent(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!f.scenario->LoadContent()) state.SkipWithError("lists did not load");
    benchmark::DoNotOptimize(f.scenario->Levels[1].size());
  }
  state.SetComplexityN(state.range(0));
}

void BM_CheckResources(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  f.scenario->LoadContent();
  for (auto _ : state) f.scenario->CheckResources();
  state.SetComplexityN(state.range(0));
}

// What the exercise window does once: both lists into a fresh scenario, then the check.
void BM_LoadAndCheck(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.Renew();
    state.ResumeTiming();
    if (!f.scenario->LoadContent()) state.SkipWithError("lists did not load");
    f.scenario->CheckResources();
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LoadContent)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CheckResources)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadAndCheck)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
