// bench-links: kalmira_exercise kalmira_test_driver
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
//   TrainingOverFloor         the demo training against its floor, in turn in every
//                             iteration: the same training on the file without pictures
//                             plus every distinct picture it showed decoded once for its
//                             area (the decode alone, bytes already read). Both time the
//                             training itself (ShowModal), not the window's construction,
//                             whose resource check logs every missing picture of the
//                             floor's file. Counter "ratio" is demo / floor (goal at most
//                             1.5x); "decodes" the distinct pictures, "demo_decodes"
//                             the pictures the demo training decoded. The same training
//                             with the picture controls' cache taken away (every showing
//                             decodes) gives "uncached_ratio" and "uncached_decodes"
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
#include <set>
#include <stdexcept>
#include <tuple>
#include <string>

#include <benchmark/benchmark.h>

#include "content/cw_kalmira.h"
#include "exercise/kalmira_main_form.h"
#include "driver/test_driver.h"
#include "media/picture_loader.h"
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

enum class Variant { demo, no_pictures, no_sounds, no_media, painted, uncached };

// Copies the demo file into `folder`, leaving out the entries the variant drops.
void WriteData(const std::string& folder, Variant v) {
  const fs::path to = fs::path(folder) / "qel_Kalmira.dat";
  const bool dropPictures = v == Variant::no_pictures || v == Variant::no_media;
  const bool dropSounds = v == Variant::no_sounds || v == Variant::no_media;
  if (!dropPictures && !dropSounds) {
    fs::copy_file(DemoFile(), to, fs::copy_options::overwrite_existing);
    return;
  }
  RESDATFILE demo;
  demo.Open(AnsiString::FromUtf8(DemoFile().string()));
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

// A picture as shown: its data-file entry and the area it was decoded for.
using ShownPicture = std::tuple<int, int, int>;

struct TrainingFigures {
  int tasks = 0;
  double virtualMinutes = 0;
  double modalMs = 0;  // wall time of ShowModal alone
  int decodes = 0;     // pictures the two picture controls decoded
  std::set<ShownPicture> pictures;  // filled when asked for
};

// The entry ShowItem loads into `image` for `name` (the literal name, else its
// alternative), with the area it decodes for; nothing for no picture.
void NoteShown(const RESDATFILE& dat, const AnsiString& name, TMyImage& image, std::set<ShownPicture>& into) {
  if (name.empty()) return;
  int index = dat.FindEntry(name);
  if (index < 0) index = dat.FindEntry(AlternativePictureName(name));
  if (index < 0 || !image.Picture().Visible()) return;
  const JpegDecodeOptions area = DecodeAreaFor(image.Picture());
  into.insert({index, area.areaWidth, area.areaHeight});
}

// The window as the module makes it: the content loaded from the folder's data file
// (its daily log in the folder too), then handed over.
TKalmiraMainForm* MakeWindow(TApplication& app, const std::string& folder) {
  auto content = std::make_unique<CThisScenario>();
  content->Load(AnsiString::FromUtf8(folder + "/qel_Kalmira.dat"));
  return new TKalmiraMainForm(&app, std::move(content));
}

// 30 minutes of supervised naming from level 1: the patient answers 1 s after the buttons,
// three of every four right, and presses Space once on every fifth task.
TrainingFigures RunTraining(const std::string& folder, Variant v, int width = 1024, int height = 768,
                            bool notePictures = false) {
  SetExeFolderOverride(folder);
  TestDriver d(EncodeDate(2026, 12, 31) + EncodeTime(9, 0, 0, 0));
  d.SetScreenSize(width, height);
  TrainingFigures f;
  {
    auto* form = MakeWindow(d.App(), folder);
    if (v == Variant::uncached)
      for (TMyImage* p : {form->Picture1, form->Picture2}) p->SetPictureCache(nullptr);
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
    const auto wall = std::chrono::steady_clock::now();
    d.Start([&]() -> TestScript {
      for (;;) {
        co_await d.Until([&] { return !form->Visible() || form->State() == tsAnswer; }, 3600, "an answer");
        if (!form->Visible()) break;
        ++f.tasks;
        if (notePictures) {
          const RESDATFILE& dat = form->Scenario->DataFile;
          NoteShown(dat, form->Task().Picture(), *form->Picture1, f.pictures);
          NoteShown(dat, form->Task().SecPicture(), *form->Picture2, f.pictures);
        }
        co_await d.Seconds(1);
        if (f.tasks % 5 == 0) d.PressKey(VK_SPACE);
        d.PressKey(f.tasks % 4 == 0 ? 'Z' : 'D');
        co_await d.Seconds(0.1);
      }
    });
    form->ShowModal();
    f.modalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    f.virtualMinutes = (d.NowMs() - start) / 60000.0;
    d.RunFor(0.5);  // the patient sees the window gone
    f.decodes = form->Picture1->Decodes() + form->Picture2->Decodes();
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
  state.counters["decodes"] = f.decodes;
}
BENCHMARK_CAPTURE(Training30Min, demo, Variant::demo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, no_pictures, Variant::no_pictures)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, no_sounds, Variant::no_sounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, no_media, Variant::no_media)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Training30Min, painted, Variant::painted)->Unit(benchmark::kMillisecond);

void TrainingOverFloor(benchmark::State& state) {
  Folder demo, bare;
  WriteData(demo.path(), Variant::demo);
  WriteData(bare.path(), Variant::no_pictures);
  const std::set<ShownPicture> shown = RunTraining(demo.path(), Variant::demo, 1024, 768, true).pictures;
  RESDATFILE dat;
  dat.Open(AnsiString::FromUtf8(DemoFile().string()));
  struct Decode {
    std::vector<unsigned char> bytes;
    JpegDecodeOptions area;
  };
  std::vector<Decode> decodes;
  for (const auto& [index, w, h] : shown) {

    Decode one{{}, {w, h}};
    dat.ReadEntry(index, one.bytes);
    decodes.push_back(std::move(one));
  }
  double demoMs = 0, uncachedMs = 0, floorMs = 0;
  int tasks = 0, floorTasks = 0, demoDecodes = 0, uncachedDecodes = 0;
  render::Bitmap out;
  for (auto _ : state) {
    const TrainingFigures f = RunTraining(demo.path(), Variant::demo);
    const TrainingFigures u = RunTraining(demo.path(), Variant::uncached);
    const TrainingFigures b = RunTraining(bare.path(), Variant::no_pictures);
    const auto t0 = std::chrono::steady_clock::now();
    for (const Decode& one : decodes) {
      // A fresh bitmap each time, as a first showing has.
      out = render::Bitmap();
      DecodeJpegForArea(one.bytes.data(), one.bytes.size(), one.area, out);
      benchmark::DoNotOptimize(out.Pixels().data());
    }
    demoMs += f.modalMs;
    uncachedMs += u.modalMs;
    uncachedDecodes = u.decodes;
    floorMs += b.modalMs + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    tasks = f.tasks;
    floorTasks = b.tasks;
    demoDecodes = f.decodes;
  }
  if (tasks != floorTasks) state.SkipWithError("the floor's training ran other tasks");
  state.counters["ratio"] = floorMs > 0 ? demoMs / floorMs : 0;
  state.counters["demo_ms"] = demoMs / static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorMs / static_cast<double>(state.iterations());
  state.counters["decodes"] = static_cast<double>(decodes.size());
  state.counters["demo_decodes"] = demoDecodes;
  state.counters["uncached_ratio"] = floorMs > 0 ? uncachedMs / floorMs : 0;
  state.counters["uncached_decodes"] = uncachedDecodes;
  state.counters["tasks"] = tasks;
}
BENCHMARK(TrainingOverFloor)->Unit(benchmark::kMillisecond);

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
    auto* form = MakeWindow(d.App(), folder.path());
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
