// Picture decoding and showing, and the clock's step.
//
//   ShowScaled/g   a 1600x1600 JPEG of the data file into a 640x640 picture area through
//                  the picture control: DCT-scaled decode, then shrunk to fit and painted;
//                  g is the picture's grain (0 drawn, 8 photo-like detail)
//   CodecScaled/g  the floor: libjpeg-turbo alone decoding the same bytes with the same DCT
//                  scaling into one reused buffer (nothing shrunk, nothing painted)
//   ShowFullSize/g the same picture decoded at full size and shrunk by the painter
//   ShownOverCodec/g both in turn per iteration; its counter "ratio" is shown / floor
//                  (goals: within 1.15x for the photo-like picture, 1.3x for the drawn one)
//   At the end the run prints those ratios and, for the drawn picture, ShowFullSize /
//   ShowScaled (goal 3x; a grainy photo's entropy decoding no scaling shortens).
//   DecodedOverCodec/g  decoding for the area against the codec alone, in turn ("ratio"):
//                  the shrink's share without the painting
//   DemoOverCodec  the demo file's pictures (480 x 480) as the exercise shows them at
//                  1024 x 768, in a 325 x 325 area, against the codec's own full decode of
//                  the same bytes, in turn: "decoded" is DecodeJpegForArea alone, "loaded"
//                  the picture control's whole load from the data file (no cache, no
//                  painting); both are ratios to the floor in this thread's processor
//                  time (goal at most 1.3x)
//   Shrink         the final shrink alone, 800 x 800 to 640 x 640
//   ClockStep      the clock from state 60 to 59 and from 59 to 58; tile_reads counts the
//                  bitmaps read from the data file per step
// bench-links: kalmira_screen kalmira_media kalmira_test_driver JPEG::JPEG
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>
#include <string>
#include <vector>


#include "forms/application.h"
#include "driver/test_driver.h"
#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "media/jpeg_decoder.h"
#include "media/picture_fixtures.h"
#include "media/my_image.h"
#include "media/picture_loader.h"
#include "media/picture_shrink.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/exe_folder.h"
#include "platform/files.h"
#include "screen/clock.h"

namespace kalmira {
namespace {

// Smooth shading and checks, with `grain` levels of fine texture on top: 0 is like a
// drawn picture, 8 like a photo with detail everywhere.
std::vector<unsigned char> PhotoJpeg(int w, int h, int grain) {
  unsigned seed = 12345;
  auto px = [&seed, w, h, grain](int x, int y) {
    seed = seed * 1103515245u + 12345u;
    const int noise = grain ? static_cast<int>((seed >> 16) % (2 * grain + 1)) - grain : 0;
    auto level = [](int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); };
    return testpics::Rgb{level(x * 255 / w + noise), level(y * 255 / h + noise),
                         level(((x / 40 + y / 40) % 2) * 160 + noise + 40)};
  };
  return testpics::EncodeJpeg(w, h, px, testpics::JpegKind::Rgb, 85);
}

std::vector<unsigned char> SolidBmp(int w, int h, unsigned char v) {
  return testpics::MakeBmp(w, h, 24, [v](int, int) { return testpics::Rgb{v, v, v}; });
}

struct Fixture {
  Fixture() {
    folder = std::filesystem::temp_directory_path() / ("kalmira-bench-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ResDatWriter w;
    for (int grain : {0, 8}) {
      jpeg[grain] = PhotoJpeg(1600, 1600, grain);
      w.Add("fot\\duzy" + std::to_string(grain) + ".jpg", 255, std::string(jpeg[grain].begin(), jpeg[grain].end()));
    }
    std::set<std::string> names;
    for (int n = 0; n < clockface::kStates; ++n)
      for (int i = 0; i < clockface::kTiles; ++i) names.insert(std::string(clockface::TileName(n, i)));
    for (const std::string& name : names) {
      auto bmp = SolidBmp(48, 48, static_cast<unsigned char>(name[12] * 3));
      w.Add(name, 255, std::string(bmp.begin(), bmp.end()));
    }
    std::string error;
    path = ModulePath((folder / "bench.dat").string());
    if (!w.WriteFile(path, error)) std::fprintf(stderr, "cannot write the data file: %s\n", error.c_str());
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::map<int, std::vector<unsigned char>> jpeg;
  AnsiString path;
};

Fixture& Data() {
  static Fixture f;
  return f;
}

// A form with a picture control whose picture area is 640 x 640.
struct PictureScreen {
  PictureScreen() {
    form = new TForm(&driver.App());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1024, 700);
    image = new TMyImage(form);  // frame 1024 div 128 = 8
    image->setWidth(640 + 2 * image->FrameWidth());
    image->setPosition();
    form->Show();
    form->RenderFull();
  }
  ~PictureScreen() { delete form; }
  TestDriver driver;
  TForm* form;
  TMyImage* image;
};

AnsiString PictureName(const benchmark::State& state) { return "fot\\duzy" + std::to_string(state.range(0)) + ".jpg"; }

void ShowScaled(benchmark::State& state) {
  RESDATFILE data;
  data.Open(Data().path);
  PictureScreen screen;
  const AnsiString name = PictureName(state);
  for (auto _ : state) {
    screen.image->Free();
    if (!screen.image->LoadJpgFromResDat(name, data)) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(screen.form->RenderFrame().Pixels().data());
  }
  state.counters["decoded_width"] = screen.image->Picture().Picture().Width();
  state.counters["shown_width"] = screen.image->Picture().DestRect().Width();
  state.counters["jpeg_kb"] = static_cast<double>(Data().jpeg[static_cast<int>(state.range(0))].size()) / 1024;
}
BENCHMARK(ShowScaled)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// libjpeg-turbo alone: the same DCT scaling for a square area of that side (0: full
// size), into one reused buffer.
class CodecDecoder {
 public:
  explicit CodecDecoder(int area = 640) : area_(area) {
    cinfo_.err = jpeg_std_error(&err_);
    jpeg_create_decompress(&cinfo_);
  }
  ~CodecDecoder() { jpeg_destroy_decompress(&cinfo_); }
  int Decode(const std::vector<unsigned char>& bytes) {
    jpeg_mem_src(&cinfo_, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo_, TRUE);
    cinfo_.out_color_space = JCS_EXT_RGBA;
    cinfo_.scale_num = 1;
    cinfo_.scale_denom = static_cast<unsigned>(JpegScaleDenominator(static_cast<int>(cinfo_.image_width),
                                                                    static_cast<int>(cinfo_.image_height), area_, area_));
    jpeg_start_decompress(&cinfo_);
    const std::size_t stride = static_cast<std::size_t>(cinfo_.output_width) * 4;
    pixels_.resize(stride * cinfo_.output_height);
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW row = pixels_.data() + stride * cinfo_.output_scanline;
      jpeg_read_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_decompress(&cinfo_);
    benchmark::DoNotOptimize(pixels_.data());
    return static_cast<int>(cinfo_.output_width);
  }

 private:
  jpeg_decompress_struct cinfo_;
  jpeg_error_mgr err_;
  int area_;
  std::vector<unsigned char> pixels_;
};

void CodecScaled(benchmark::State& state) {
  CodecDecoder codec;
  int width = 0;
  for (auto _ : state) width = codec.Decode(Data().jpeg[static_cast<int>(state.range(0))]);
  state.counters["decoded_width"] = width;
}
BENCHMARK(CodecScaled)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration, so that a busy machine slows both alike: the ratio of
// their summed times is what the goals are about.
void ShownOverCodec(benchmark::State& state) {
  RESDATFILE data;
  data.Open(Data().path);
  PictureScreen screen;
  CodecDecoder codec;
  const AnsiString name = PictureName(state);
  const std::vector<unsigned char>& bytes = Data().jpeg[static_cast<int>(state.range(0))];
  using Clock = std::chrono::steady_clock;
  Clock::duration shown{}, floor{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    codec.Decode(bytes);
    const auto t1 = Clock::now();
    screen.image->Free();
    if (!screen.image->LoadJpgFromResDat(name, data)) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(screen.form->RenderFrame().Pixels().data());
    const auto t2 = Clock::now();
    floor += t1 - t0;
    shown += t2 - t1;
  }
  state.counters["ratio"] = floor.count() > 0 ? static_cast<double>(shown.count()) / static_cast<double>(floor.count()) : 0;
}
BENCHMARK(ShownOverCodec)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

void ShowFullSize(benchmark::State& state) {
  RESDATFILE data;
  data.Open(Data().path);
  PictureScreen screen;
  const int index = data.FindEntry(PictureName(state));
  for (auto _ : state) {
    screen.image->Free();
    std::vector<unsigned char> bytes;
    data.ReadEntry(index, bytes);
    render::Bitmap full;
    DecodeJpeg(bytes.data(), bytes.size(), {}, full);
    screen.image->Picture().Picture().Assign(std::move(full));
    screen.image->Picture().Show();
    benchmark::DoNotOptimize(screen.form->RenderFrame().Pixels().data());
  }
  state.counters["decoded_width"] = screen.image->Picture().Picture().Width();
  state.counters["shown_width"] = screen.image->Picture().DestRect().Width();
}
BENCHMARK(ShowFullSize)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// Decoding for the area (scaled, then shrunk while decoding) against the codec alone, in
// turn: what the shrink adds, without the painting.
void DecodedOverCodec(benchmark::State& state) {
  CodecDecoder codec;
  const std::vector<unsigned char>& bytes = Data().jpeg[static_cast<int>(state.range(0))];
  render::Bitmap out;
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, floor{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    codec.Decode(bytes);
    const auto t1 = Clock::now();
    DecodeJpegForArea(bytes.data(), bytes.size(), {640, 640}, out);
    benchmark::DoNotOptimize(out.Pixels().data());
    const auto t2 = Clock::now();
    floor += t1 - t0;
    ours += t2 - t1;
  }
  state.counters["ratio"] = floor.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(floor.count()) : 0;
}
BENCHMARK(DecodedOverCodec)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

void DemoOverCodec(benchmark::State& state) {
  RESDATFILE demo;
  demo.Open(ExeFolder() + "\\qel_Kalmira.dat");
  std::vector<int> entries;
  std::vector<std::vector<unsigned char>> pictures;
  for (int i = 0; i < demo.EntryCount(); ++i) {
    if (!demo.Entry(i).name.view().ends_with(".jpg")) continue;
    entries.push_back(i);
    demo.ReadEntry(i, pictures.emplace_back());
  }
  if (entries.empty()) {
    state.SkipWithError("no demo data file beside the benchmark");
    return;
  }
  TestDriver driver;
  auto* form = new TForm(&driver.App());
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 1024, 768);
  auto* image = new TMyImage(form);
  image->setWidth(1024 / 3);  // as the exercise lays it out: a 325 x 325 picture area
  const JpegDecodeOptions area = DecodeAreaFor(image->Picture());
  CodecDecoder codec(0);
  render::Bitmap out;
  // This thread's processor time: on a shared machine a picture's half millisecond is
  // often cut by another process, which wall time would count against one side or the other.
  struct Clock {
    using duration = std::chrono::nanoseconds;
    static duration now() {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
  };
  Clock::duration floor{}, decoded{}, loaded{};
  for (auto _ : state) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const auto t0 = Clock::now();
      codec.Decode(pictures[k]);
      const auto t1 = Clock::now();
      DecodeJpegForArea(pictures[k].data(), pictures[k].size(), area, out);
      benchmark::DoNotOptimize(out.Pixels().data());
      const auto t2 = Clock::now();
      image->Free();
      image->LoadJpgFromResDat(demo.Entry(entries[k]).name, demo);
      const auto t3 = Clock::now();
      floor += t1 - t0;
      decoded += t2 - t1;
      loaded += t3 - t2;
    }
  }
  auto ratio = [&floor](Clock::duration d) {
    return floor.count() > 0 ? static_cast<double>(d.count()) / static_cast<double>(floor.count()) : 0.0;
  };
  state.counters["decoded"] = ratio(decoded);
  state.counters["loaded"] = ratio(loaded);
  state.counters["pictures"] = static_cast<double>(entries.size());
  const double per = static_cast<double>(state.iterations()) * static_cast<double>(entries.size());
  state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floor).count() / per;
  state.counters["area"] = area.areaWidth;
  state.counters["shown_width"] = image->Picture().Picture().Width();
  delete form;
}
BENCHMARK(DemoOverCodec)->Unit(benchmark::kMillisecond);

// The final shrink alone: the codec's 800 x 800 into the 640 x 640 area.
void Shrink(benchmark::State& state) {
  render::Bitmap scaled;
  DecodeJpeg(Data().jpeg[8].data(), Data().jpeg[8].size(), {640, 640}, scaled);
  for (auto _ : state) benchmark::DoNotOptimize(ShrinkPicture(scaled, 640, 640).Pixels().data());
  state.counters["from_width"] = scaled.Width();
}
BENCHMARK(Shrink)->Unit(benchmark::kMicrosecond);

void ClockStep(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  RESDATFILE data;
  data.Open(Data().path);
  TestDriver driver;
  auto* form = new TForm(&driver.App());
  auto* clock = new CClock(form, data);
  clock->SetClockSize(96);
  int reads = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clock->SetFraction(from / 60.0f);
    const int before = clock->BitmapLoads();
    state.ResumeTiming();
    clock->SetFraction((from - 1) / 60.0f);
    reads += clock->BitmapLoads() - before;
    ++steps;
  }
  state.counters["tile_reads"] = steps ? static_cast<double>(reads) / steps : 0;
  delete form;
}
BENCHMARK(ClockStep)->Arg(60)->Arg(59)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration to print the comparisons at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration && r.aggregate_name != "mean") continue;
      times[r.run_name.str()] = r.GetAdjustedRealTime();
      if (auto c = r.counters.find("ratio"); c != r.counters.end()) ratios[r.run_name.str()] = c->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times, ratios;
};

}  // namespace
}  // namespace kalmira

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kalmira::Data();
  kalmira::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto paired = [&](const std::string& run, const char* what, double goal) {
    if (auto r = reporter.ratios.find(run); r != reporter.ratios.end())
      std::printf("%s: shown / codec's scaled decode = %.2fx (goal within %.2fx)\n", what, r->second, goal);
  };
  paired("ShownOverCodec/8", "photo-like picture", 1.15);
  paired("ShownOverCodec/0", "drawn picture", 1.3);
  auto s = reporter.times.find("ShowFullSize/0"), f = reporter.times.find("ShowScaled/0");
  if (s != reporter.times.end() && f != reporter.times.end() && f->second > 0)
    std::printf("drawn picture: full decode / shown = %.2fx (goal at least 3x)\n", s->second / f->second);
  benchmark::Shutdown();
  return 0;
}
