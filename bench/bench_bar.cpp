// bench-links: kalmira_screen kalmira_test_driver
// The control bar of a 1920x1080 exercise window (1920x135, layout 11, loudspeaker, clock,
// the whole information panel) on the demo data file beside the binary: a full repaint of
// the bar, and one step of the answer clock, which reloads and repaints only the tiles
// whose bitmap changes.
#include <benchmark/benchmark.h>

#include "driver/test_driver.h"
#include "forms/forms.h"
#include "platform/exe_folder.h"
#include "screen/bar_dress.h"
#include "screen/control_panel.h"

using namespace kalmira;

namespace {

struct Bar1080 {
  TestDriver driver;
  TForm* form;
  ControlPanel* bar;

  Bar1080() {
    driver.SetScreenSize(1920, 1080);
    form = new TForm(&driver.App());
    form->SetBorderStyle(bsNone);
    form->SetColor(10801789);
    form->SetBounds(0, 0, 1920, 1080);
    bar = new ControlPanel(form);
    bar->OpenDataFile(ExeFolder() + "\\qel_Kalmira.dat");
    bar->SetParent(form);
    bar->SetBounds(0, 1080 - 135, 1920, 135);
    bartest::DressAsTheExerciseWindow(*bar, ControlPanel::Layout::RightWrongCentred, ControlPanel::InfoShown::Everything);
    form->Show();
    form->RenderFull();  // glyphs and scaled bitmaps cached
  }
  ~Bar1080() { delete form; }
  bool HasClockBitmaps() const { return bar->DataFile().status == 0 && !bar->Clock()->Tile(0).Picture().Empty(); }
};

void BM_BarFullRepaint(benchmark::State& state) {
  Bar1080 s;
  if (!s.HasClockBitmaps()) state.SkipWithError("no demo data file beside the benchmark");
  for (auto _ : state) {
    s.bar->Invalidate();
    const render::Bitmap& f = s.form->RenderFrame();
    benchmark::DoNotOptimize(f.Row(0));
  }
}
BENCHMARK(BM_BarFullRepaint)->Unit(benchmark::kMicrosecond);

// Between states 59 and 58 only the top-right quarter of the face changes.
void BM_BarClockStep(benchmark::State& state) {
  Bar1080 s;
  if (!s.HasClockBitmaps()) state.SkipWithError("no demo data file beside the benchmark");
  s.bar->SetClockFraction(59.0f / 60);
  s.form->RenderFrame();
  bool up = false;
  for (auto _ : state) {
    s.bar->SetClockFraction(up ? 59.0f / 60 : 58.0f / 60);
    up = !up;
    const render::Bitmap& f = s.form->RenderFrame();
    benchmark::DoNotOptimize(f.Row(0));
  }
  state.counters["tiles_loaded"] =
      benchmark::Counter(static_cast<double>(s.bar->Clock()->BitmapLoads()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BarClockStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
