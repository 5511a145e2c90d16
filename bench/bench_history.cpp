// The history on both stores: storing one training (at most 5 ms on a local server), and
// listing and plotting one patient out of 10,000 trainings (at most 100 ms on either store).
// The PostgreSQL server is started here (a temporary one, waiting on its disk like a real
// one) and stopped at the end.
// bench-links: kalmira_host_core
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "forms/render/painter.h"
#include "host/history.h"
#include "host/history_pg.h"
#include "host/pg_support.h"  // tests/host: the server the history tests use
#include "host/progress_plot.h"
#include "text/datetime.h"

namespace {

using namespace kalmira;
using namespace kalmira::host;

// Both benchmarks take 0 for the SQLite store or 1 for the PostgreSQL store and work through the
// common store interface, so the same loop measures either one. They share one lazily built
// fixture that owns a scratch folder, the server and a filled history on each store. Storing
// writes to a separate database, so the filled ones keep the row counts that the listing benchmark
// checks. When the server or a store is not available, that case is skipped with a message and the
// others still run.
constexpr int kTrainings = 10000, kPatients = 40;

// Everything but the uid follows from i, and Fill repeats the same formulas in SQL, so a change
// here needs the same change there. For i = 47: patient "Pacjent 7", start 4.7 days after the base
// date, 37 correct and 13 incorrect of 50.
TrainingRecord Training(int i) {
  TrainingRecord t;
  t.patient = "Pacjent " + std::to_string(i % kPatients);
  t.startDateTime = EncodeDate(2024, 1, 2) + i * 0.1;
  t.workTime = 1500 * kOneSecond;
  t.levelStart = 1 + i % 5;
  t.levelStop = 2 + i % 7;
  t.total = 50;
  t.correct = 30 + i % 20;
  t.incorrect = t.total - t.correct;
  t.avgReaction = 3.5f;
  t.props = "KalmiraRBPrzymiotniki=1; KalmiraRBPrzymiotnikiRzeczowniki=0; KalmiraEPoziom=3; KalmiraECzasReakcji=30; ";
  t.uid = NewTrainingUid();
  return t;
}

struct Stores {
  std::string dir;
  std::unique_ptr<testing::PgServer> server;
  // postgresql stays empty when the server did not start; Fill and the listing benchmark test for
  // that before using it.
  std::string sqlite, postgresql;  // where each full history is
  Stores() {
    char tmpl[] = "/tmp/kalmira-bench-history-XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    // Set before the server object is made, so that the setting is already in the environment when
    // the server starts.
    setenv("KALMIRA_PG_DURABLE", "1", 1);
    server = std::make_unique<testing::PgServer>(dir + "/server.state");
    sqlite = dir + "/full.sqlite";
    postgresql = server->Ok() ? server->NewDatabase() : "";
    Fill();
  }
  ~Stores() {
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // 10,000 trainings of 40 patients, written in bulk (the benchmark is reading them).
  void Fill() {
    {
      // Storing one training per patient through the class itself leaves the tables and the 40
      // patients in place for the raw INSERT. The inner scope closes this history before the file
      // is opened again below.
      History h(sqlite);
      for (int p = 0; p < kPatients; ++p) h.Store(Training(p));
    }
    sqlite3* db = nullptr;
    sqlite3_open(sqlite.c_str(), &db);
    // Continues at i = 40 and ends at 9999, adding 9,960 rows to the 40 stored above. The patient
    // id 1 + i % 40 relies on ids having been given from 1 in storing order: i = 47 gets id 8, the
    // eighth patient stored, "Pacjent 7".
    sqlite3_exec(db,
                 ("BEGIN; INSERT INTO training(patient_id, start_datetime, work_time, pause_time, host_value1,"
                  " host_value2, level_start, level_stop, correct, incorrect, total, time_exp, pauses,"
                  " sound_presentations, corrections, score, min_reaction, max_reaction, avg_reaction, script, props,"
                  " percent, usr_break, simulated, uid)"
                  " WITH RECURSIVE n(i) AS (SELECT " + std::to_string(kPatients) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(kTrainings - 1) +
                  ") SELECT 1 + i % " + std::to_string(kPatients) +
                  ", 45293 + i * 0.1, 0.0174, 0, 0, 0, 1 + i % 5, 2 + i % 7, 30 + i % 20, 20 - i % 20, 50, 0, 0, 0, 0,"
                  " 20, 1, 9, 3.5, x'', x'4B616C6D697261524250727A796D696F746E696B693D313B20', 99, 0, 0,"
                  " lower(hex(randomblob(16))) FROM n; COMMIT;")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (postgresql.empty()) return;
    {
      PgHistory h(postgresql);
      for (int p = 0; p < kPatients; ++p) h.Store(Training(p));
    }
    // The same rows as in SQLite; generate_series includes both ends, 40 and 9999.
    server->Query(postgresql,
                  "INSERT INTO training(patient_id, start_datetime, work_time, pause_time, host_value1, host_value2,"
                  " level_start, level_stop, correct, incorrect, total, time_exp, pauses, sound_presentations,"
                  " corrections, score, min_reaction, max_reaction, avg_reaction, script, props, percent, usr_break,"
                  " simulated, uid)"
                  " SELECT 1 + i % " + std::to_string(kPatients) +
                      ", 45293 + i * 0.1, 0.0174, 0, 0, 0, 1 + i % 5, 2 + i % 7, 30 + i % 20, 20 - i % 20, 50, 0, 0, 0,"
                      " 0, 20, 1, 9, 3.5, '', 'KalmiraRBPrzymiotniki=1; ', 99, 0, 0, md5(i::text)"
                      " FROM generate_series(" + std::to_string(kPatients) + ", " + std::to_string(kTrainings - 1) + ") i");
  }
};

// Built on the first call and kept until the program exits, so repeated runs of a benchmark
// function don't fill the stores again.
Stores& Shared() {
  static Stores stores;
  return stores;
}

std::unique_ptr<HistoryStore> Open(bool server, const std::string& where) {
  if (server) return std::make_unique<PgHistory>(where);
  return std::make_unique<History>(where);
}

void BM_StoreOneTraining(benchmark::State& state) {
  const bool server = state.range(0) == 1;
  Stores& s = Shared();
  const std::string where = server ? s.server->NewDatabase() : s.dir + "/store.sqlite";
  if (where.empty()) return state.SkipWithError("no server");
  auto h = Open(server, where);
  if (!h->Ok()) return state.SkipWithError(h->Message().c_str());
  int i = 0;
  // Opening the store is left out of the timing, while building the record is part of it.
  for (auto _ : state) {
    TrainingRecord t = Training(i++);
    if (h->Store(t) <= 0) return state.SkipWithError(h->Message().c_str());
  }
}
BENCHMARK(BM_StoreOneTraining)->ArgName("postgresql")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ListAndPlotOnePatientOf10000(benchmark::State& state) {
  const bool server = state.range(0) == 1;
  Stores& s = Shared();
  if (server && s.postgresql.empty()) return state.SkipWithError("no server");
  auto h = Open(server, server ? s.postgresql : s.sqlite);
  if (!h->Ok()) return state.SkipWithError(h->Message().c_str());
  render::Bitmap bmp(800, 450, 0xFFFFFFFFu);
  std::size_t listed = 0;
  for (auto _ : state) {
    auto trainings = h->Trainings("Pacjent 7");
    render::Painter p(bmp);
    DrawProgress(p, {0, 0, 800, 450}, ProgressFigures(trainings), ProgressTitle("Pacjent 7"));
    listed = trainings.size();
  }
  // Each patient has 10000 / 40 = 250 trainings, so an incomplete fill or listing is reported as
  // an error instead of passing for a fast result.
  if (listed != kTrainings / kPatients) state.SkipWithError("the patient's trainings are not all there");
  state.counters["trainings"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListAndPlotOnePatientOf10000)->ArgName("postgresql")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
