// The patient file: a year of trainings (250) as the PDF report, and the whole history as
// a spreadsheet. Target: the report in at most 1 s.
// bench-links: kalmira_host_core
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/export_xlsx.h"
#include "host/report_pdf.h"
#include "text/datetime.h"

namespace {

using namespace kalmira;
using namespace kalmira::host;

// Times writing one patient's training history as a PDF report and as a spreadsheet. AYear builds
// the same made-up records for both before timing starts, and each iteration writes the whole
// document again to one scratch path, which is removed after the loop. A failed write marks the
// benchmark as skipped with the writer's error text.
std::vector<TrainingRecord> AYear(int n) {
  std::vector<TrainingRecord> out;
  for (int i = 0; i < n; ++i) {
    TrainingRecord t;
    t.id = i + 1;
    t.patient = "Zofia Łęcka";
    // Spreads the n trainings evenly over 365 days: with n = 250 the step is 1.46 days, so the
    // second one starts on 3 January at 20:02:24.
    t.startDateTime = EncodeDate(2026, 1, 2) + i * 365.0 / n + EncodeTime(9, 0, 0, 0);
    t.workTime = (1200 + i % 600) * kOneSecond;
    t.levelStart = 1 + i % 8;
    t.levelStop = 2 + i % 9;
    t.total = 40 + i % 20;
    // Integer division rounds down, and incorrect takes the rest so that the two always add up to
    // total: 41 gives 30 and 11.
    t.correct = t.total * 3 / 4;
    t.incorrect = t.total - t.correct;
    t.timeExp = i % 3;
    t.avgReaction = 2.5f + (i % 7) * 0.25f;
    t.props = "KalmiraRBPrzymiotniki=1; KalmiraRBPrzymiotnikiRzeczowniki=0; KalmiraEPoziom=3; ";
    out.push_back(t);
  }
  return out;
}

std::string Scratch(const char* name) {
  // The process id keeps benchmark runs going on at the same time from writing to each other's
  // file.
  return (std::filesystem::temp_directory_path() / ("kalmira-bench-" + std::to_string(getpid()) + name)).string();
}

void BM_ReportOfAYear(benchmark::State& state) {
  const auto trainings = AYear(static_cast<int>(state.range(0)));
  const std::string path = Scratch(".pdf");
  std::string error;
  for (auto _ : state)
    if (!WritePatientReport("Zofia Łęcka", {}, trainings, path, error)) state.SkipWithError(error.c_str());
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReportOfAYear)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_SpreadsheetOfAYear(benchmark::State& state) {
  const auto trainings = AYear(static_cast<int>(state.range(0)));
  const std::string path = Scratch(".xlsx");
  std::string error;
  for (auto _ : state)
    if (!WriteHistoryXlsx(trainings, path, error)) state.SkipWithError(error.c_str());
  std::filesystem::remove(path);
}
BENCHMARK(BM_SpreadsheetOfAYear)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
