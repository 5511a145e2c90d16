// bench-links: kalmira_exercise kalmira_headless
// Whole trainings on the virtual clock with a simulated patient.
//
//   Training30Min/demo        30 minutes of supervised naming on the generated demo data
//                             file (goal: under 200 ms of wall time)
//   Training30Min/no_pictures the same file without its JPEG entries (the pictures are then
//                             silently missing): the difference is picture decoding
//   Training30Min/no_sounds   without its WAV entries (no sound holds the loop up, so more
//                             tasks fit in the 30 minutes: compare ms_per_task)
//   Training30Min/no_media    without either: no_pictures less no_media, per task, is
//                             sound preparation
//   Training30Min/painted     a frame painted at every tick, as a window presenting would:
//                             the difference is painting (the headless backend itself
//                             paints nothing nobody looks at)
//   ConstructWindow/2000      the window made on word lists of 2,000 items each (goal:
//                             under 50 ms)
//   PeakMemory1920x1080       a painted 30-minute training at 1920 x 1080 in a child
//                             process; its peak resident size (goal: under 64 MB)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "exercise/kalmira_main_form.h"
#include "forms/backend/headless/test_driver.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/exe_folder.h"

using namespace kalmira;
namespace fs = std::filesystem;

namespace {

// A scratch executable folder holding a data file.
class Folder {
 public:
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "kalmira-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The demo data file beside this program, as built (kind 1 text, 2 JPEG, 3 BMP, 4 WAV).
fs::path DemoFile() { return fs::path(ExeFolder().ToUtf8()) / "qel_Kalmira.dat"; }

enum class Variant { demo, no_pictures, no_sounds, no_media, painted };

// Copies the demo file into `folder`, leaving out the entries the variant drops.
void WriteData(const std::string& folder, Variant v) {
  const fs::path to = fs::path(folder) / "qel_Kalmira.dat";
  const bool dropPictures = v == Variant::no_pictures || v == Variant::no_media;
  const bool dropSounds = v == Variant::no_sounds || v == Variant::no_media;
  if (!dropPictures && !dropSounds) {
    fs::copy_file(DemoFile(), to, fs::copy_options::overwrite_existing);
    return;
  }
  RESDATFILE demo(AnsiString::FromUtf8(DemoFile().string()));
  if (demo.status != 0) throw std::runtime_error("no demo data file: " + demo.problem);
  ResDatWriter w;
  std::vector<unsigned char> bytes;
  for (int i = 0; i < demo.EntryCount(); ++i) {
    const FILEENTRY& e = demo.Entry(i);
    const bool jpeg = e.name.view().ends_with(".jpg"), wav = e.name.view().ends_with(".wav");
    if ((dropPictures && jpeg) || (dropSounds && wav)) continue;
    demo.ReadEntry(i, bytes);
    w.Add(e.name, e.kind, bytes);
  }
  std::string error;
  if (!w.WriteFile(AnsiString::FromUtf8(to.string()), error)) throw std::runtime_error(error);
}

struct TrainingFigures {
  int tasks = 0;
  double virtualMinutes = 0;
};

// 30 minutes of supervised naming from level 1: the patient answers 1 s after the buttons,
// three of every four right, and presses Space once on every fifth task.
TrainingFigures RunTraining(const std::string& folder, Variant v, int width = 1024, int height = 768) {
  SetExeFolderOverride(folder);
  TestDriver d(EncodeDate(2026, 12, 31) + EncodeTime(9, 0, 0, 0));
  d.SetScreenSize(width, height);
  TrainingFigures f;
  {
    auto* form = new TKalmiraMainForm(&d.App());
    CThisProperties& s = form->Settings();
    s.Poziom = 0;
    s.CzasTreningu = 30;
    s.CzasReakcji = 5;
    s.InformacjaWzrokowa = true;
    s.InformacjaSluchowa = true;
    s.Klawiatura = true;
    s.Mysz = true;
    s.InformacjaNaPasku = 2;
    s.Szybkosc = 1;
    s.Przymiotnik = s.Rzeczownik = s.PoprPrez = s.PytaniePrzym = s.PytanieRzecz = true;
    s.Nazywanie = true;
    s.Powtarzanie = false;
    s.PrezPrzym = s.PrezRzecz = true;
    s.LiczbaPowtorzen = 2;
    s.Nadzorowany = true;
    s.Samodzielny = false;
    s.MaterialCw = 0;
    if (v == Variant::painted) {
      auto tick = form->TimerSec->OnTimer;
      form->TimerSec->OnTimer = [form, tick](TObject* sender) {
        tick(sender);
        if (form->Visible()) form->RenderFrame();
      };
    }
    const std::int64_t start = d.NowMs();
    d.Start([&]() -> TestScript {
      for (;;) {
        co_await d.Until([&] { return !form->Visible() || form->State() == tsAnswer; }, 3600, "an answer");
        if (!form->Visible()) break;
        ++f.tasks;
        co_await d.Seconds(1);
        if (f.tasks % 5 == 0) d.PressKey(VK_SPACE);
        d.PressKey(f.tasks % 4 == 0 ? 'Z' : 'D');
        co_await d.Seconds(0.1);
      }
    });
    form->ShowModal();
    f.virtualMinutes = (d.NowMs() - start) / 60000.0;
    d.RunFor(0.5);  // the patient sees the window gone
    delete form;
  }
  SetExeFolderOverride("");
  return f;
}

void Training30Min(benchmark::State& state, Variant v) {
  Folder folder;
  WriteData(folder.path(), v);
  TrainingFigures f;
  double ms = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f = RunTraining(folder.path(), v);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["tasks"] = f.tasks;
  // Per task, so that variants whose sounds no longer hold the loop up (more tasks in the
  // same 30 minutes) compare.
  state.counters["ms_per_task"] = f.tasks > 0 ? ms / static_cast<double>(state.iterations()) / f.tasks : 0;
  state.counters["virtual_min"] = f.virtualMinutes;
}
BENCHMARK_CAPTURE(Training30Min, demo, Variant::demo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, no_pictures, Variant::no_pictures)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, no_sounds, Variant::no_sounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, no_media, Variant::no_media)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, painted, Variant::painted)->Unit(benchmark::kMillisecond);

// Word lists of n items per material, 20 per level, over a data file with no pictures or
// sounds (the resource check lists every one as missing).
void ConstructWindow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder folder;
  std::string adjectives, nouns;
  for (int i = 0; i < n; ++i) {
    if (i % 20 == 0) adjectives += "POZIOM " + std::to_string(i / 20 + 1) + "\r\n";
    if (i % 20 == 0) nouns += "POZIOM " + std::to_string(i / 20 + 1) + "\r\n";
    const std::string k = std::to_string(i);
    adjectives += k + " przym" + k + "y rzecz" + k + " obraz_" + k + " jaki? x\r\n";
    nouns += k + " przym" + k + "y rzecz" + k + " przym" + k + " rzecz" + k + " jaki? co?\r\n";
  }
  ResDatWriter w;
  w.Add("qel_Kalmira.txt", 1, adjectives);
  w.Add("qel_KalmiraRzecz.txt", 1, nouns);
  std::string error;
  if (!w.WriteFile(AnsiString::FromUtf8(folder.path() + "/qel_Kalmira.dat"), error)) throw std::runtime_error(error);
  SetExeFolderOverride(folder.path());
  TestDriver d;
  for (auto _ : state) {
    auto* form = new TKalmiraMainForm(&d.App());
    benchmark::DoNotOptimize(form->ContentFailed);
    state.PauseTiming();
    delete form;
    state.ResumeTiming();
  }
  SetExeFolderOverride("");
}
BENCHMARK(ConstructWindow)->Arg(2000)->Unit(benchmark::kMillisecond);

// In a child process, so that nothing run before counts towards the peak.
void PeakMemory1920x1080(benchmark::State& state) {
  Folder folder;
  WriteData(folder.path(), Variant::demo);
  double peakMb = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      RunTraining(folder.path(), Variant::painted, 1920, 1080);
      rusage u{};
      getrusage(RUSAGE_SELF, &u);
      const long kb = u.ru_maxrss;
      (void)!write(fds[1], &kb, sizeof kb);
      _exit(0);
    }
    close(fds[1]);
    long kb = 0;
    (void)!read(fds[0], &kb, sizeof kb);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    peakMb = kb / 1024.0;
  }
  state.counters["peak_MB"] = peakMb;
}
BENCHMARK(PeakMemory1920x1080)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
