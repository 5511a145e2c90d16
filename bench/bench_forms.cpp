// bench-links: kalmira_test_driver
// Frame rendering of an exercise-like screen: a 1920x1080 form with a scaled picture, two
// large text lines and a bar of buttons. Goals: a full frame within 4 ms and within 2x of
// copying one frame; a full-screen fill within 1.5x of a plain fill of the same buffer;
// repainting one invalidated button at least 20 times cheaper than the full frame. The
// ratios are measured in the same run, side by side, so the machine's speed cancels out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "driver/test_driver.h"
#include "forms/forms.h"

using namespace kalmira;

namespace {

struct Screen1080 {
  TestDriver driver;
  TForm* form;
  std::vector<TSpeedButton*> buttons;

  Screen1080() {
    driver.SetScreenSize(1920, 1080);
    form = new TForm(&driver.App());
    form->SetBorderStyle(bsNone);
    form->SetColor(10801789);
    form->SetWindowState(wsMaximized);
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(640, 135, 640, 640);
    image->SetProportional(true);
    image->SetStretch(true);
    render::Bitmap pic(1024, 768);
    for (int y = 0; y < pic.Height(); ++y) {
      std::uint32_t* row = pic.Row(y);
      for (int x = 0; x < pic.Width(); ++x) row[x] = render::ToPixel(render::RGB(x / 4, y / 3, (x ^ y) & 0xFF));
    }
    image->Picture().Assign(std::move(pic));
    const char* lines[] = {"Proszę powiedzieć,", "jakie to jest."};
    for (int i = 0; i < 2; ++i) {
      auto* l = new TLabel(form);
      l->SetParent(form);
      l->SetAutoSize(false);
      l->SetTransparent(true);
      l->SetAlignment(taCenter);
      l->SetLayout(tlCenter);
      l->Font().SetName("Arial");
      l->Font().SetSize(45);
      l->SetBounds(0, 800 + i * 70, 1920, 70);
      l->SetCaption(AnsiString::FromUtf8(lines[i]));
    }
    auto* bar = new TPanel(form);
    bar->SetParent(form);
    bar->SetBounds(0, 945, 1920, 135);
    bar->SetColor(13871749);
    const char* captions[] = {"MINĄŁ CZAS", "DOBRZE", "ŹLE", "DALEJ"};
    for (int i = 0; i < 4; ++i) {
      auto* b = new TSpeedButton(form);
      b->SetParent(bar);
      b->SetBounds(620 + i * 180, 10, 170, 115);
      b->SetFlat(false);
      b->SetColor(clWhite);
      b->Font().SetName("Arial");
      b->Font().SetSize(20);
      b->Font().SetStyle(fsBold);
      b->SetCaption(AnsiString::FromUtf8(captions[i]));
      buttons.push_back(b);
    }
    form->Show();
    form->RenderFull();  // warm the picture cache and the glyphs
  }
  ~Screen1080() { delete form; }
};

void BM_FullFrame1080(benchmark::State& state) {
  Screen1080 s;
  for (auto _ : state) {
    const render::Bitmap& f = s.form->RenderFull();
    benchmark::DoNotOptimize(f.Row(0));
  }
}
BENCHMARK(BM_FullFrame1080)->Unit(benchmark::kMillisecond);

void BM_OneButtonRepaint(benchmark::State& state) {
  Screen1080 s;
  for (auto _ : state) {
    s.buttons[1]->Invalidate();
    const render::Bitmap& f = s.form->RenderFrame();
    benchmark::DoNotOptimize(f.Row(0));
  }
}
BENCHMARK(BM_OneButtonRepaint)->Unit(benchmark::kMicrosecond);

// Times a and b alternately, `rounds` each, and returns (mean a, mean b) in seconds.
template <class A, class B>
std::pair<double, double> SideBySide(int rounds, A a, B b) {
  using Clock = std::chrono::steady_clock;
  double ta = 0, tb = 0;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    a();
    auto t1 = Clock::now();
    b();
    auto t2 = Clock::now();
    ta += std::chrono::duration<double>(t1 - t0).count();
    tb += std::chrono::duration<double>(t2 - t1).count();
  }
  return {ta / rounds, tb / rounds};
}

// The painter's fill of the whole 1920x1080 frame against a plain fill of the same buffer.
void BM_Fill1080VsPlainFill(benchmark::State& state) {
  render::Bitmap frame(1920, 1080);
  const TColor colour = 10801789;  // the exercise window's colour: four different bytes
  const std::uint32_t pixel = render::ToPixel(colour);
  std::uint32_t* px = frame.Pixels().data();
  const std::size_t n = frame.Pixels().size();
  double fill = 0, plain = 0;
  int runs = 0;
  for (auto _ : state) {
    auto [f, p] = SideBySide(
        8,
        [&] {
          render::Painter painter(frame);
          painter.FillRect({0, 0, 1920, 1080}, colour);
          benchmark::DoNotOptimize(px[n / 2]);
        },
        [&] {
          std::memset(px, 0x7d, n * 4);
          benchmark::ClobberMemory();
        });
    fill += f, plain += p, ++runs;
  }
  state.counters["fill_ms"] = fill / runs * 1e3;
  state.counters["plain_fill_ms"] = plain / runs * 1e3;
  state.counters["ratio"] = fill / plain;  // goal: at most 1.5
}
BENCHMARK(BM_Fill1080VsPlainFill)->Unit(benchmark::kMillisecond);

// The whole exercise-like frame against copying one frame of the same size.
void BM_FullFrame1080VsCopy(benchmark::State& state) {
  Screen1080 s;
  const render::Bitmap& shown = s.form->RenderFull();
  std::vector<std::uint32_t> copy(shown.Pixels().size());
  double frame = 0, plain = 0;
  int runs = 0;
  for (auto _ : state) {
    auto [f, c] = SideBySide(
        8,
        [&] { benchmark::DoNotOptimize(s.form->RenderFull().Row(0)); },
        [&] {
          std::memcpy(copy.data(), shown.Pixels().data(), copy.size() * sizeof(std::uint32_t));
          benchmark::ClobberMemory();
        });
    frame += f, plain += c, ++runs;
  }
  state.counters["frame_ms"] = frame / runs * 1e3;
  state.counters["copy_ms"] = plain / runs * 1e3;
  state.counters["ratio"] = frame / plain;  // goal: at most 2
}
BENCHMARK(BM_FullFrame1080VsCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
