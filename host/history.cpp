#include "host/history.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/history_store.h"
#include "host/patient_name.h"

namespace kalmira::host {

namespace {

// One prepared statement, finalised on every path.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int PrepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return st_; }
  void Bind(int i, std::int64_t v) { sqlite3_bind_int64(st_, i, v); }
  void Bind(int i, double v) { sqlite3_bind_double(st_, i, v); }
  void BindText(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int i, const std::string& v) {
    sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(st_); }
  std::int64_t Int(int c) const { return sqlite3_column_int64(st_, c); }
  double Real(int c) const { return sqlite3_column_double(st_, c); }
  std::string Bytes(int c) const {
    const void* p = sqlite3_column_blob(st_, c);
    int n = sqlite3_column_bytes(st_, c);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// Patients are one row per folded name (see patient_name.h); the name is kept as first
// written. A deleted training stays in its table with the time it was set aside.
#define KALMIRA_TRAINING_COLUMNS(table, patients) \
  "CREATE TABLE " table "(\n" \
  "  id INTEGER PRIMARY KEY,\n" \
  "  patient_id INTEGER NOT NULL REFERENCES " patients "(id),\n" \
  "  stored_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),\n" \
  "  start_datetime REAL NOT NULL,\n" \
  "  work_time REAL NOT NULL,\n" \
  "  pause_time REAL NOT NULL,\n" \
  "  host_value1 INTEGER NOT NULL,\n" \
  "  host_value2 INTEGER NOT NULL,\n" \
  "  level_start INTEGER NOT NULL,\n" \
  "  level_stop INTEGER NOT NULL,\n" \
  "  correct INTEGER NOT NULL,\n" \
  "  incorrect INTEGER NOT NULL,\n" \
  "  total INTEGER NOT NULL,\n" \
  "  time_exp INTEGER NOT NULL,\n" \
  "  pauses INTEGER NOT NULL,\n" \
  "  sound_presentations INTEGER NOT NULL,\n" \
  "  corrections INTEGER NOT NULL,\n" \
  "  score REAL NOT NULL,\n" \
  "  min_reaction REAL NOT NULL,\n" \
  "  max_reaction REAL NOT NULL,\n" \
  "  avg_reaction REAL NOT NULL,\n" \
  "  script BLOB NOT NULL,\n" \
  "  props BLOB NOT NULL,\n" \
  "  percent REAL NOT NULL,\n" \
  "  usr_break INTEGER NOT NULL,\n" \
  "  simulated INTEGER NOT NULL DEFAULT 0,\n" \
  "  deleted_at TEXT\n" \
  ");\n"

#define KALMIRA_PATIENTS_TABLE \
  "CREATE TABLE patients(\n" \
  "  id INTEGER PRIMARY KEY,\n" \
  "  folded TEXT NOT NULL UNIQUE,\n" \
  "  name TEXT NOT NULL\n" \
  ");\n"

// Version 3: the id each training got when the host received it, so that a copy sent again
// (from the spool, by history --copy-to) is recognised. Trainings stored before get one now.
#define KALMIRA_UID_STEP \
  "ALTER TABLE training ADD COLUMN uid TEXT;\n" \
  "UPDATE training SET uid = lower(hex(randomblob(16))) WHERE uid IS NULL;\n" \
  "CREATE UNIQUE INDEX training_uid ON training(uid);\n"

constexpr const char* kSqliteSchema =
    KALMIRA_PATIENTS_TABLE
    KALMIRA_TRAINING_COLUMNS("training", "patients")
    "CREATE INDEX training_by_patient ON training(patient_id, start_datetime);\n"
    KALMIRA_UID_STEP;

constexpr const char* kOldColumns =
    "stored_at, start_datetime, work_time, pause_time, host_value1, host_value2, level_start, level_stop,"
    " correct, incorrect, total, time_exp, pauses, sound_presentations, corrections, score, min_reaction,"
    " max_reaction, avg_reaction, script, props, percent, usr_break";

// kMigrations[v - 1] takes a file from version v to v + 1. Version 1 kept one patient row
// per name without regard to ASCII case only; names that fold alike become one patient
// (the earliest row's number and spelling), so "Łęcka" and "łęcka" are one.
const std::string kMigrations[] = {
    std::string(KALMIRA_PATIENTS_TABLE) +
        "INSERT INTO patients(id, folded, name)"
        " SELECT min(id), kalmira_fold(name), name FROM patient GROUP BY kalmira_fold(name);" +
        KALMIRA_TRAINING_COLUMNS("training_v2", "patients") +
        "INSERT INTO training_v2(id, patient_id, " + kOldColumns + ")"
        " SELECT t.id, (SELECT q.id FROM patients q WHERE q.folded = kalmira_fold(p.name)), " + kOldColumns +
        " FROM training t JOIN patient p ON p.id = t.patient_id;"
        "DROP TABLE training; DROP TABLE patient;"
        "ALTER TABLE training_v2 RENAME TO training;"
        "CREATE INDEX training_by_patient ON training(patient_id, start_datetime);",
    KALMIRA_UID_STEP,
};

constexpr const char* kSelectTrainings =
    "SELECT t.id, p.name, t.start_datetime, t.work_time, t.pause_time, t.host_value1, t.host_value2,"
    " t.level_start, t.level_stop, t.correct, t.incorrect, t.total, t.time_exp, t.pauses,"
    " t.sound_presentations, t.corrections, t.score, t.min_reaction, t.max_reaction, t.avg_reaction,"
    " t.script, t.props, t.percent, t.usr_break, t.simulated, t.uid"
    " FROM training t JOIN patients p ON p.id = t.patient_id";

// The folding of patient_name.h as an SQL function, for the migration.
void FoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const unsigned char* text = sqlite3_value_text(argv[0]);
  std::string folded = FoldPatientName(text ? reinterpret_cast<const char*>(text) : "");
  sqlite3_result_text(ctx, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

void InstallFold(sqlite3* db) {
  sqlite3_create_function_v2(db, "kalmira_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &FoldFunction,
                             nullptr, nullptr, nullptr);
}

}  // namespace

std::string History::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
  else base = ".";
  return (base / "kalmira" / "history.sqlite").string();
}

std::string History::SimulatedPath() {
  return (std::filesystem::path(DefaultPath()).parent_path() / "simulated.sqlite").string();
}

History::History(std::string path, Mode mode, int busyMs) : path_(std::move(path)), mode_(mode) {
  namespace fs = std::filesystem;
  if (mode == Mode::ReadWrite) {
    fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) {
        Fail(HistoryFault::CannotOpen, "nie można utworzyć jej folderu (" + ec.message() + ")");
        return;
      }
    }
  } else {
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
      Fail(HistoryFault::CannotOpen, "plik nie istnieje (nie zapisano w nim jeszcze żadnego treningu)");
      return;
    }
  }
  std::error_code ec;
  const fs::file_type type = fs::status(path_, ec).type();
  if (type == fs::file_type::directory) {
    Fail(HistoryFault::CannotOpen, "to jest folder, a nie plik");
    return;
  }
  // A pipe would block the first read forever, a device is no history.
  if (type != fs::file_type::regular && type != fs::file_type::not_found) {
    Fail(HistoryFault::CannotOpen, "to nie jest zwykły plik (tylko plik może być historią wyników)");
    return;
  }
  int flags = (mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
              SQLITE_OPEN_NOMUTEX;
  // A host killed inside its transaction leaves a journal that the next reader has to roll
  // back, which takes write access; the file is still only read (and never created).
  if (mode == Mode::ReadOnly && fs::exists(path_ + "-journal", ec)) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    FailSql(rc, "otwierania");
    return;
  }
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, busyMs);
  InstallFold(db_);
  if (!Prepare()) return;
}

History::~History() {
  if (db_) sqlite3_close_v2(db_);
}

bool History::Fail(HistoryFault fault, const std::string& what) {
  fault_ = fault;
  message_ = "Historia wyników " + path_ + ": " + what + ".";
  if (db_ && fault != HistoryFault::WriteFailed) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  return false;
}

bool History::FailSql(int rc, const std::string& doing) {
  std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fail(HistoryFault::Locked, "plik jest zablokowany przez inny program (może działa drugi kalmira-host?)");
    case SQLITE_NOTADB:
      return Fail(HistoryFault::NotADatabase, "plik nie jest historią wyników (to nie jest baza danych SQLite); pozostawiono go bez zmian");
    case SQLITE_CORRUPT:
      return Fail(HistoryFault::NotADatabase, "plik jest uszkodzony (" + detail + "); pozostawiono go bez zmian");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      // The system's own reason says more than the library's summary.
      if (int sys = db_ ? sqlite3_system_errno(db_) : 0) detail += ": " + std::string(std::strerror(sys));
      return Fail(HistoryFault::CannotOpen, "brak dostępu do pliku podczas " + doing + " (" + detail + ")");
    default:
      return Fail(HistoryFault::CannotOpen, "błąd podczas " + doing + " (" + detail + ")");
  }
}

bool History::Prepare() {
  // Checking and creating the schema is one transaction: a host starting at the same moment
  // on a new file sees either no schema or all of it, never a half-made one. Reading the
  // header is the first access to the file: this is where a foreign file, a lock or a
  // missing permission shows.
  const bool writer = mode_ == Mode::ReadWrite && sqlite3_db_readonly(db_, "main") != 1;
  if (int rc = sqlite3_exec(db_, writer ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return FailSql(rc, "otwierania");
  std::int64_t appId = 0, version = 0, objects = 0;
  for (auto [sql, out] : {std::pair{"PRAGMA application_id", &appId}, std::pair{"PRAGMA user_version", &version},
                          std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
    Statement s(db_, sql);
    int rc = s.PrepareResult() == SQLITE_OK ? s.Step() : s.PrepareResult();
    if (rc != SQLITE_ROW) return FailSql(rc, "odczytu");
    *out = s.Int(0);
  }
  // Every failure below closes the connection, which ends the transaction unchanged.
  if (appId == 0 && version == 0 && objects == 0) {
    // An empty file: nothing stored yet.
    if (writer && !CreateSchema()) return false;
  } else if (appId != kApplicationId) {
    return Fail(HistoryFault::NotOurs, "plik jest bazą danych innego programu; pozostawiono go bez zmian");
  } else if (version > kSchemaVersion) {
    return Fail(HistoryFault::NewerSchema, "plik zapisała nowsza wersja kalmira-host (schemat " +
                                               std::to_string(version) + ", ta wersja zna " +
                                               std::to_string(kSchemaVersion) + "); pozostawiono go bez zmian");
  } else if (version < 1) {
    return Fail(HistoryFault::NotOurs, "plik nie ma numeru wersji schematu; pozostawiono go bez zmian");
  } else if (version < kSchemaVersion) {
    // A reader never writes the file: it upgrades a copy in memory.
    if (!writer) {
      if (!ReadCopyInMemory()) return false;
      if (!Exec("BEGIN")) return FailSql(sqlite3_errcode(db_), "odczytu");
    }
    for (std::int64_t v = version; v < kSchemaVersion; ++v) {
      std::string sql = kMigrations[v - 1] + "PRAGMA user_version = " + std::to_string(v + 1) + ";";
      if (int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FailSql(rc, "aktualizacji schematu");
    }
  }
  if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return FailSql(rc, writer ? "tworzenia" : "odczytu");
  return true;
}

bool History::ReadCopyInMemory() {
  sqlite3* mem = nullptr;
  if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(mem);
    return Fail(HistoryFault::CannotOpen, "brak pamięci na odczyt starszego schematu");
  }
  sqlite3_backup* b = sqlite3_backup_init(mem, "main", db_, "main");
  int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(mem);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    sqlite3_close_v2(mem);
    return FailSql(rc, "odczytu");
  }
  sqlite3_close_v2(db_);
  db_ = mem;
  sqlite3_extended_result_codes(db_, 0);
  InstallFold(db_);
  return true;
}

bool History::CreateSchema() {
  std::string sql = std::string(kSqliteSchema) + "PRAGMA application_id = " + std::to_string(kApplicationId) +
                    ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || FailSql(rc, "tworzenia");
}

std::int64_t History::FindPatient(const std::string& folded) {
  Statement s(db_, "SELECT id FROM patients WHERE folded = ?1");
  s.BindText(1, folded);
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

bool History::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::int32_t History::PatientNumber(const std::string& patient) {
  if (!db_) return 0;
  const std::string folded = FoldPatientName(patient);
  if (folded.empty()) return 0;
  if (std::int64_t id = FindPatient(folded)) return static_cast<std::int32_t>(id);
  if (mode_ != Mode::ReadWrite) return 0;  // a reader may hold a writable connection for recovery only
  Statement ins(db_, "INSERT INTO patients(folded, name) VALUES (?1, ?2)");
  ins.BindText(1, folded);
  ins.BindText(2, TidyPatientName(patient));
  if (ins.Step() != SQLITE_DONE) return 0;
  return static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_));
}

std::string History::PatientName(const std::string& patient) {
  if (!db_) return {};
  Statement s(db_, "SELECT name FROM patients WHERE folded = ?1");
  s.BindText(1, FoldPatientName(patient));
  return s.Step() == SQLITE_ROW ? s.Bytes(0) : std::string();
}

RenameOutcome History::RenamePatient(const std::string& from, const std::string& to, bool mergeAllowed) {
  if (!db_ || mode_ != Mode::ReadWrite) return RenameOutcome::Failed;
  const std::string name = TidyPatientName(to), folded = FoldPatientName(to);
  if (folded.empty()) return RenameOutcome::EmptyName;
  if (!Exec("BEGIN IMMEDIATE")) {
    fault_ = HistoryFault::WriteFailed;
    message_ = "Historia wyników " + path_ + ": nie udało się zmienić nazwy pacjenta (" + sqlite3_errmsg(db_) + ").";
    return RenameOutcome::Failed;
  }
  RenameOutcome outcome = RenameOutcome::Failed;
  bool ok = true;
  const std::int64_t source = FindPatient(FoldPatientName(from));
  const std::int64_t target = FindPatient(folded);
  if (!source) {
    outcome = RenameOutcome::NoSuchPatient;
  } else if (!target || target == source) {
    Statement s(db_, "UPDATE patients SET folded = ?1, name = ?2 WHERE id = ?3");
    s.BindText(1, folded);
    s.BindText(2, name);
    s.Bind(3, source);
    ok = s.Step() == SQLITE_DONE;
    outcome = RenameOutcome::Renamed;
  } else if (!mergeAllowed) {
    outcome = RenameOutcome::WouldMerge;
  } else {
    Statement move(db_, "UPDATE training SET patient_id = ?1 WHERE patient_id = ?2");
    move.Bind(1, target);
    move.Bind(2, source);
    Statement drop(db_, "DELETE FROM patients WHERE id = ?1");
    drop.Bind(1, source);
    ok = move.Step() == SQLITE_DONE && drop.Step() == SQLITE_DONE;
    outcome = RenameOutcome::Merged;
  }
  if (ok && Exec("COMMIT")) return outcome;
  const std::string why = sqlite3_errmsg(db_);
  Exec("ROLLBACK");
  fault_ = HistoryFault::WriteFailed;
  message_ = "Historia wyników " + path_ + ": nie udało się zmienić nazwy pacjenta (" + why + ").";
  return RenameOutcome::Failed;
}

bool History::DeleteTraining(std::int64_t id) {
  if (!db_ || mode_ != Mode::ReadWrite) return false;
  Statement s(db_,
              "UPDATE training SET deleted_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now')"
              " WHERE id = ?1 AND deleted_at IS NULL");
  s.Bind(1, id);
  return s.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool History::UndeleteTraining(std::int64_t id) {
  if (!db_ || mode_ != Mode::ReadWrite) return false;
  Statement s(db_, "UPDATE training SET deleted_at = NULL WHERE id = ?1 AND deleted_at IS NOT NULL");
  s.Bind(1, id);
  return s.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

std::int64_t History::Store(const TrainingRecord& r) {
  if (!db_ || mode_ != Mode::ReadWrite) return 0;
  // The first error is the one to tell: after it SQLite may have rolled back by itself, and
  // what a later statement says is only about that.
  std::string why;
  auto failed = [&](int rc) {
    if (why.empty()) why = rc == sqlite3_errcode(db_) ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  };
  std::int64_t id = 0;
  if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    failed(rc);
  } else if (std::int32_t patientId = PatientNumber(r.patient); patientId == 0) {
    failed(sqlite3_errcode(db_));
  } else {
    Statement s(db_,
                "INSERT INTO training(patient_id, start_datetime, work_time, pause_time, host_value1, host_value2,"
                " level_start, level_stop, correct, incorrect, total, time_exp, pauses, sound_presentations,"
                " corrections, score, min_reaction, max_reaction, avg_reaction, script, props, percent, usr_break,"
                " simulated, uid)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,"
                " ?20, ?21, ?22, ?23, ?24, ?25) ON CONFLICT(uid) DO NOTHING");
    int i = 1;
    s.Bind(i++, std::int64_t{patientId});
    for (double v : {r.startDateTime, r.workTime, r.pauseTime}) s.Bind(i++, v);
    for (std::int32_t v : {r.hostValue1, r.hostValue2, r.levelStart, r.levelStop, r.correct, r.incorrect, r.total,
                           r.timeExp, r.pauses, r.soundPresentations, r.corrections})
      s.Bind(i++, std::int64_t{v});
    for (float v : {r.score, r.minReaction, r.maxReaction, r.avgReaction}) s.Bind(i++, static_cast<double>(v));
    s.BindBlob(i++, r.script);
    s.BindBlob(i++, r.props);
    s.Bind(i++, r.percent);
    s.Bind(i++, std::int64_t{r.usrBreak});
    s.Bind(i++, std::int64_t{r.simulated ? 1 : 0});
    const std::string uid = r.uid.empty() ? NewTrainingUid() : r.uid;
    s.BindText(i++, uid);
    if (int rc = s.PrepareResult() == SQLITE_OK ? s.Step() : s.PrepareResult(); rc != SQLITE_DONE) {
      failed(rc);
    } else if (sqlite3_changes(db_) == 1) {
      id = sqlite3_last_insert_rowid(db_);
    } else {
      // Stored before (sent again after an outage or copied twice): that copy's id.
      Statement same(db_, "SELECT id FROM training WHERE uid = ?1");
      same.BindText(1, uid);
      if (same.Step() == SQLITE_ROW) id = same.Int(0);
      else failed(sqlite3_errcode(db_));
    }
  }
  if (id != 0)
    if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) failed(rc), id = 0;
  if (id == 0) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    fault_ = HistoryFault::WriteFailed;
    message_ = "Historia wyników " + path_ + ": błąd zapisu (" + why + "); ten trening nie został zapisany.";
    return 0;
  }
  return id;
}

namespace {
void ReadTrainings(Statement& s, std::vector<TrainingRecord>& out) {
  while (s.Step() == SQLITE_ROW) {
    TrainingRecord t;
    int c = 0;
    t.id = s.Int(c++);
    t.patient = s.Bytes(c++);
    t.startDateTime = s.Real(c++);
    t.workTime = s.Real(c++);
    t.pauseTime = s.Real(c++);
    for (std::int32_t* f : {&t.hostValue1, &t.hostValue2, &t.levelStart, &t.levelStop, &t.correct, &t.incorrect,
                            &t.total, &t.timeExp, &t.pauses, &t.soundPresentations, &t.corrections})
      *f = static_cast<std::int32_t>(s.Int(c++));
    for (float* f : {&t.score, &t.minReaction, &t.maxReaction, &t.avgReaction}) *f = static_cast<float>(s.Real(c++));
    t.script = s.Bytes(c++);
    t.props = s.Bytes(c++);
    t.percent = s.Real(c++);
    t.usrBreak = static_cast<std::uint8_t>(s.Int(c++));
    t.simulated = s.Int(c++) != 0;
    t.uid = s.Bytes(c++);
    out.push_back(std::move(t));
  }
}
}  // namespace

std::vector<TrainingRecord> History::Trainings(const std::string& patient, bool includeSimulated) {
  std::vector<TrainingRecord> out;
  if (!db_) return out;
  std::string sql = std::string(kSelectTrainings) + " WHERE t.deleted_at IS NULL";
  if (!includeSimulated) sql += " AND t.simulated = 0";
  if (!patient.empty()) sql += " AND p.folded = ?1";
  sql += " ORDER BY t.start_datetime, t.id";
  Statement s(db_, sql.c_str());
  if (s.PrepareResult() != SQLITE_OK) return out;
  if (!patient.empty()) s.BindText(1, FoldPatientName(patient));
  ReadTrainings(s, out);
  return out;
}

std::vector<TrainingRecord> History::DeletedTrainings() {
  std::vector<TrainingRecord> out;
  if (!db_) return out;
  Statement s(db_, (std::string(kSelectTrainings) + " WHERE t.deleted_at IS NOT NULL ORDER BY t.start_datetime, t.id").c_str());
  if (s.PrepareResult() == SQLITE_OK) ReadTrainings(s, out);
  return out;
}

std::vector<std::string> History::Patients(bool includeSimulated) {
  std::vector<std::string> out;
  if (!db_) return out;
  Statement s(db_, includeSimulated ? "SELECT p.name FROM patients p JOIN training t ON t.patient_id = p.id"
                                      " WHERE t.deleted_at IS NULL"
                                      " GROUP BY p.id ORDER BY max(t.start_datetime) DESC, p.name"
                                    : "SELECT p.name FROM patients p JOIN training t ON t.patient_id = p.id"
                                      " WHERE t.deleted_at IS NULL AND t.simulated = 0"
                                      " GROUP BY p.id ORDER BY max(t.start_datetime) DESC, p.name");
  if (s.PrepareResult() != SQLITE_OK) return out;
  while (s.Step() == SQLITE_ROW) out.push_back(s.Bytes(0));
  return out;
}

}  // namespace kalmira::host
