// bench-links: kalmira_headless
// Frame rendering of an exercise-like screen: a 1920x1080 form with a scaled picture, two
// large text lines and a bar of buttons. Goals: a full frame within 4 ms; repainting one
// invalidated button at least 20 times cheaper than the full frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "forms/backend/headless/test_driver.h"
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

}  // namespace

BENCHMARK_MAIN();
