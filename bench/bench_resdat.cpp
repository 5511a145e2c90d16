// Data file against a zip archive of the same 5,000 entries: opening the file and
// finding every name in mixed letter case.
// bench-links: kalmira_media PkgConfig::LIBZIP
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "media/resdat_writer.h"
#include "media/resdatfile.h"

namespace {

// Compares the data file with a zip archive holding the same names and contents, for opening and
// for case-insensitive lookup. The fixture writes both files once and checks that every key is
// found in each; the four benchmarks then only read them. The reporter collects their times as
// they finish, and main prints the zip / data file ratios from those.
constexpr int kEntries = 5000;

struct Fixture {
  std::filesystem::path folder;
  std::string dat, zip;
  std::vector<std::string> keys;  // every name, letters in mixed case

  Fixture() {
    // A writable array, because mkdtemp replaces the X's in place with the name it picked.
    char tmpl[] = "/tmp/bench_resdat-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    folder = tmpl;
    dat = (folder / "bench.dat").string();
    zip = (folder / "bench.zip").string();

    kalmira::ResDatWriter writer;
    int zerr = 0;
    zip_t* za = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!za) std::abort();
    static const char* folders[] = {"obrazki\\", "dzwieki\\", "std\\", ""};
    static const char* exts[] = {".jpg", ".wav", ".bmp", ".txt"};
    // libzip keeps pointers into these strings and reads them only in zip_close, so the vector is
    // sized up front and must outlive that call.
    std::vector<std::string> payloads(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      char name[96];
      // 7919 shares no factor with 10000, so the numbers don't repeat within 5000 entries, yet
      // come out of order: 0, 7919, 5838 and so on.
      std::snprintf(name, sizeof name, "%sSlowo_%04d_przymiotnik%s", folders[i % 4], (i * 7919) % 10000, exts[i % 4]);
      payloads[i] = std::string(64 + i % 64, static_cast<char>('a' + i % 26));
      writer.Add(name, 255, payloads[i]);
      zip_source_t* src = zip_source_buffer(za, payloads[i].data(), payloads[i].size(), 0);
      // The raw flag takes the name's bytes as they are, and the lookups pass it too. Once the add
      // succeeds, the archive owns src.
      if (!src || zip_file_add(za, name, src, ZIP_FL_ENC_RAW) < 0) std::abort();
      // i is the right archive index only because the archive starts empty and every add before
      // this one succeeded.
      zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
      std::string key = name;
      for (std::size_t k = 0; k < key.size(); ++k) {
        char& c = key[k];
        // Even positions become upper case and odd ones lower, so "obrazki\Slowo" turns into
        // "ObRaZkI\SlOwO"; digits and punctuation stay.
        if (k % 2 == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (k % 2 == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      keys.push_back(key);
    }
    // The archive is written to disk here, so this must come before it is opened again for the
    // check below.
    if (zip_close(za) < 0) std::abort();
    std::string error;
    if (!writer.WriteFile(kalmira::ModulePath(dat), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    // Both sides must really find every name, or the figures mean nothing.
    kalmira::RESDATFILE f;
    f.Open(kalmira::ModulePath(dat));
    zip_t* zr = zip_open(zip.c_str(), ZIP_RDONLY, &zerr);
    if (f.status != 0 || !zr) std::abort();
    for (const std::string& k : keys) {
      if (f.FindEntry(k) < 0 || zip_name_locate(zr, k.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW) < 0) std::abort();
    }
    zip_discard(zr);
  }
  ~Fixture() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(folder, ec);
  }
};

Fixture& Data() {
  // Built on the first call and shared by all benchmarks; main makes that call before any of them
  // runs, which keeps the setup out of their times.
  static Fixture fixture;
  return fixture;
}

void BM_OpenResDat(benchmark::State& state) {
  kalmira::AnsiString path = kalmira::ModulePath(Data().dat);
  for (auto _ : state) {
    // f lives for one iteration, so its destruction is timed along with Open, just as the zip side
    // times zip_discard.
    kalmira::RESDATFILE f;
    f.Open(path);
    benchmark::DoNotOptimize(f.status);
  }
}
BENCHMARK(BM_OpenResDat)->Unit(benchmark::kMicrosecond);

void BM_OpenZip(benchmark::State& state) {
  const std::string& path = Data().zip;
  for (auto _ : state) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    benchmark::DoNotOptimize(za);
    zip_discard(za);
  }
}
BENCHMARK(BM_OpenZip)->Unit(benchmark::kMicrosecond);

void BM_LookupResDat(benchmark::State& state) {
  kalmira::RESDATFILE f;
  f.Open(kalmira::ModulePath(Data().dat));
  const auto& keys = Data().keys;
  for (auto _ : state) {
    for (const std::string& k : keys) benchmark::DoNotOptimize(f.FindEntry(k));
  }
  // One iteration looks up all 5000 keys, so the items per second are single lookups.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_LookupResDat)->Unit(benchmark::kMicrosecond);

void BM_LookupZipNoCase(benchmark::State& state) {
  int err = 0;
  zip_t* za = zip_open(Data().zip.c_str(), ZIP_RDONLY, &err);
  const auto& keys = Data().keys;
  for (auto _ : state) {
    for (const std::string& k : keys) benchmark::DoNotOptimize(zip_name_locate(za, k.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
  zip_discard(za);
}
BENCHMARK(BM_LookupZipNoCase)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration to print the comparisons at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With repetitions, the mean is reported after the single runs and overwrites them; other
      // aggregates are passed over. Times are in each benchmark's own unit, so the four must stay
      // in microseconds to match the "us" that main prints.
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Data();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* zip, const char* dat, const char* what) {
    auto z = reporter.times.find(zip), d = reporter.times.find(dat);
    // A benchmark left out by a command-line filter has no time, so its comparison is dropped; the
    // last test avoids dividing by zero.
    if (z == reporter.times.end() || d == reporter.times.end() || d->second <= 0) return;
    std::printf("%s: data file %.1f us, zip %.1f us, zip / data file = %.2fx\n", what, d->second, z->second,
                z->second / d->second);
  };
  ratio("BM_OpenZip", "BM_OpenResDat", "open (5000 entries)");
  ratio("BM_LookupZipNoCase", "BM_LookupResDat", "5000 mixed-case lookups");
  benchmark::Shutdown();
  return 0;
}
