// Frame painting of an exercise-sized screen: a full frame and a one-button repaint.
// bench-links: kalmira_render
#include <benchmark/benchmark.h>

#include "forms/render/painter.h"
#include "forms/render/scale.h"

namespace {
using namespace kalmira;
using namespace kalmira::render;

// Measures three costs of drawing a 1920 x 1080 screen: painting all of it, repainting one button
// through a clip, and scaling its picture alone. Screen owns the frame and the 1600 x 1600
// picture, both built before timing starts, and its Paint draws back to front, skipping items that
// miss the clip. Each frame iteration puts a new Painter on the same bitmap, so a clip is set
// again every time.
Bitmap MakePicture() {
  Bitmap pic(1600, 1600, ToPixel(RGB(255, 255, 255)));
  Painter p(pic);
  for (int x = 0; x < 1600; x += 80) p.FillRect({x, 0, x + 40, 1600}, RGB(30, 90, 200));
  p.FillEllipse({300, 300, 1300, 1300}, RGB(250, 200, 0));
  return pic;
}

struct Screen {
  Bitmap frame{1920, 1080};
  Bitmap picture = MakePicture();
  Rect buttons[5];
  Screen() {
    for (int i = 0; i < 5; ++i) buttons[i] = Rect::XYWH(360 + i * 250, 960, 220, 90);
  }

  // Paints everything that meets the painter's clip.
  void Paint(Painter& p) {
    const Rect clip = p.ClipBounds();
    auto visible = [&](const Rect& r) { return !r.Intersect(clip).Empty(); };
    p.FillRect({0, 0, 1920, 1080}, RGB(236, 233, 216));
    const Rect pic = Rect::XYWH(640, 180, 640, 640);
    if (visible(pic)) {
      // The union of the two shifted copies grows the picture's rectangle by 8 pixels on each
      // side, from 640..1280 across to 632..1288.
      p.FrameRect(pic.Offset(-8, -8).Union(pic.Offset(8, 8)), RGB(0, 128, 0), 8);
      p.DrawImage(picture, pic, ImageFit::Proportional);
    }
    FontSpec big;
    big.Name = "Arial";
    big.Height = -45;
    big.Bold = true;
    p.SetFont(big);
    const AnsiString lines[2] = {AnsiString::FromUtf8("Proszę powiedzieć, jakie to jest?"),
                                 AnsiString::FromUtf8("PRAWIDŁOWE WYKONANIE: żółty")};
    for (int i = 0; i < 2; ++i) {
      const Rect r = Rect::XYWH(200, 40 + i * 60, 1520, 56);
      if (visible(r)) p.TextOut(200 + (1520 - p.TextWidth(lines[i])) / 2, r.top, lines[i], RGB(0, 0, 128));
    }
    FontSpec small;
    small.Name = "MS Sans Serif";
    small.Height = -20;
    p.SetFont(small);
    const char* captions[5] = {"Dobrze", "Źle", "Powtórz", "Pauza", "Koniec"};
    p.FillRect({0, 940, 1920, 1080}, RGB(212, 208, 200));
    for (const Rect& b : buttons) {
      if (!visible(b)) continue;
      p.FillRect(b, RGB(240, 240, 240));
      p.FrameRect(b, RGB(64, 64, 64), 2);
      // The address difference gives the caption's index, which works only while b is a reference
      // into buttons and not a copy.
      const AnsiString c = AnsiString::FromUtf8(captions[&b - buttons]);
      const TextSize s = p.TextExtent(c);
      p.TextOut(b.left + (b.Width() - s.cx) / 2, b.top + (b.Height() - s.cy) / 2, c, 0);
    }
  }
};

void BM_FullFrame(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    Painter p(screen.frame);
    screen.Paint(p);
    benchmark::DoNotOptimize(screen.frame.Pixels().data());
  }
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_OneButtonRepaint(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    Painter p(screen.frame);
    // This button spans 860..1080 by 960..1050, clear of the picture, both text lines and the
    // other buttons, so Paint skips all of those.
    p.ClipTo(screen.buttons[2]);
    screen.Paint(p);
    benchmark::DoNotOptimize(screen.frame.Pixels().data());
  }
}
BENCHMARK(BM_OneButtonRepaint)->Unit(benchmark::kMicrosecond);

// What the first frame after a new picture (or a new size) pays once.
void BM_ScalePicture(benchmark::State& state) {
  const Bitmap pic = MakePicture();
  for (auto _ : state) {
    Bitmap out = Scale(pic, 640, 640);
    benchmark::DoNotOptimize(out.Pixels().data());
  }
}
BENCHMARK(BM_ScalePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
