/*
 * Keeps trainings in a local SQLite table until a PostgreSQL server takes them, and presents table
 * and server together as one history. Storing first sends what already waits, then offers the new
 * training to the server; if either step fails, the training is inserted into the table under the
 * server's showable address. A waiting row is removed only after the server has answered with an
 * id, so a break between the two steps leads to a second sending, which the uid makes harmless.
 * Server problems are gathered into a notice that the caller takes once.
 */
#include "host/history_spool.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "host/patient_name.h"
#include "host/report.h"

namespace kalmira::host {

namespace {

// AUTOINCREMENT keeps the seq of a removed row from being given out again, so a negative id once
// returned to a caller never comes to mean another training. The unique uid is what Add's conflict
// clause relies on.
constexpr const char* kSpoolSchema =
    "CREATE TABLE IF NOT EXISTS spool("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " target TEXT NOT NULL,"
    " uid TEXT NOT NULL UNIQUE,"
    " training TEXT NOT NULL,"
    " queued_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')));";

// When preparing fails, st stays null: stepping it then gives an error code and finalizing it does
// nothing, so callers need only check the result of the step.
struct Stmt {
  sqlite3_stmt* st = nullptr;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Stmt() { sqlite3_finalize(st); }
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once; Add binds the temporary string from
  // TrainingJson, which is gone before the step.
  void Text(int i, const std::string& v) { sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  std::string Column(int c) const {
    // The text is fetched before its length, so that the byte count belongs to the UTF-8 form. A
    // NULL column reads as "".
    const unsigned char* p = sqlite3_column_text(st, c);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, c)))
             : std::string();
  }
};

}  // namespace

std::string Spool::DefaultPath() {
  return (std::filesystem::path(History::DefaultPath()).parent_path() / "spool.sqlite").string();
}

Spool::Spool(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // A bare file name has no parent to create. The error code is not looked at, as a missing
  // directory makes the open below fail.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails; the reason is read from it, and
    // Fail then closes it.
    Fail(db_ ? sqlite3_errmsg(db_) : "brak pamięci");
    return;
  }
  // Hosts of one workstation share the spool.
  sqlite3_busy_timeout(db_, 5000);
  if (sqlite3_exec(db_, kSpoolSchema, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
}

Spool::~Spool() {
  if (db_) sqlite3_close_v2(db_);
}

// Ends the use of the spool: with db_ null, Ok() is false and the other methods return their empty
// answers. The text is built before the close because path and reason must outlive the connection.
bool Spool::Fail(const std::string& what) {
  message_ = "Kolejka treningów do wysłania " + path_ + ": " + what + ".";
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  return false;
}

bool Spool::Add(const std::string& target, const TrainingRecord& t) {
  if (!db_) return false;
  // A uid already queued inserts nothing, yet the step still ends in SQLITE_DONE, so adding twice
  // counts as success. With no open transaction the statement commits by itself.
  Stmt s(db_, "INSERT INTO spool(target, uid, training) VALUES (?1, ?2, ?3) ON CONFLICT(uid) DO NOTHING");
  s.Text(1, target);
  s.Text(2, t.uid);
  s.Text(3, TrainingJson(t));
  if (sqlite3_step(s.st) != SQLITE_DONE) {
    // Unlike Fail, this leaves the connection open, so the next training can still be tried.
    message_ = "Kolejka treningów do wysłania " + path_ + ": " + sqlite3_errmsg(db_) + ".";
    return false;
  }
  return true;
}

std::vector<Spool::Entry> Spool::Waiting(const std::string& target) {
  std::vector<Entry> out;
  if (!db_) return out;
  Stmt s(db_, "SELECT seq, uid, training FROM spool WHERE target = ?1 ORDER BY seq");
  s.Text(1, target);
  while (sqlite3_step(s.st) == SQLITE_ROW) {
    std::string why;
    auto t = ParseTrainingJson(s.Column(2), why);
    if (!t) continue;  // written by this code; a line it cannot read stays for a look by hand
    Entry e;
    e.seq = sqlite3_column_int64(s.st, 0);
    e.training = std::move(*t);
    // The uid column wins over whatever the JSON held. The id is the negated seq, so row 7 is
    // listed as -7 and cannot be mistaken for a server's positive id.
    e.training.uid = s.Column(1);
    e.training.id = -e.seq;
    out.push_back(std::move(e));
  }
  return out;
}

// Counts rows without parsing them, so one that Waiting skips as unreadable is included.
int Spool::Count(const std::string& target) {
  if (!db_) return 0;
  Stmt s(db_, "SELECT count(*) FROM spool WHERE target = ?1");
  s.Text(1, target);
  return sqlite3_step(s.st) == SQLITE_ROW ? sqlite3_column_int(s.st, 0) : 0;
}

// Also true when the row is already gone, since a DELETE that matches nothing still completes.
bool Spool::Remove(std::int64_t seq) {
  if (!db_) return false;
  Stmt s(db_, "DELETE FROM spool WHERE seq = ?1");
  sqlite3_bind_int64(s.st, 1, seq);
  return sqlite3_step(s.st) == SQLITE_DONE;
}

SpooledHistory::SpooledHistory(const std::string& uri, const std::string& spoolPath)
    : server_(uri, Mode::ReadWrite), spool_(spoolPath) {
  Note();
  SendWaiting();
}

void SpooledHistory::Note() {
  // Each new problem once; the same outage is not told again at every training.
  const std::string now = server_.Ok() ? std::string() : server_.Message();
  // Example: a first outage A sets the notice, a second A does not. Once the server is usable,
  // lastReported_ becomes "", so a later A is told again.
  if (!now.empty() && now != lastReported_) notice_ = now;
  if (!spool_.Ok() && notice_.empty()) notice_ = spool_.Message();
  lastReported_ = now;
}

std::string SpooledHistory::TakeNotice() {
  std::string n = std::move(notice_);
  notice_.clear();
  return n;
}

bool SpooledHistory::SendWaiting() {
  std::vector<Spool::Entry> waiting = spool_.Waiting(server_.Where());
  // True here means only that nothing waits; the server has not been asked.
  if (waiting.empty()) return true;
  if (!server_.Ok() && !server_.Reconnect()) {
    Note();
    return false;
  }
  for (const Spool::Entry& e : waiting) {
    TrainingRecord t = e.training;
    // Drops the negative local number, which means nothing to the server.
    t.id = 0;
    if (server_.Store(t) <= 0) {
      Note();
      return false;  // the rest keep their order for the next try
    }
    spool_.Remove(e.seq);
  }
  Note();
  return true;
}

std::int64_t SpooledHistory::Store(const TrainingRecord& record) {
  TrainingRecord t = record;
  // Made before the server is tried, because the spooled copy must carry the same uid as one the
  // server may have committed before failing.
  if (t.uid.empty()) t.uid = NewTrainingUid();
  // Behind earlier trainings that still wait, never before them.
  if (server_.Ok() && SendWaiting()) {
    if (std::int64_t id = server_.Store(t); id > 0) return id;
  }
  Note();
  if (!spool_.Add(server_.Where(), t)) {
    if (notice_.empty()) notice_ = spool_.Message();
    return 0;
  }
  // Add does not return the row's seq, so it is looked up by uid; this also finds a row that was
  // queued earlier.
  for (const Spool::Entry& e : spool_.Waiting(server_.Where()))
    if (e.training.uid == t.uid) return -e.seq;
  return 0;
}

std::vector<TrainingRecord> SpooledHistory::Trainings(const std::string& patient, bool includeSimulated) {
  std::vector<TrainingRecord> out = server_.Trainings(patient, includeSimulated);
  const std::string folded = FoldPatientName(patient);
  for (Spool::Entry& e : spool_.Waiting(server_.Where())) {
    if (!includeSimulated && e.training.simulated) continue;
    if (!patient.empty() && FoldPatientName(e.training.patient) != folded) continue;
    // Sent by another host of this workstation meanwhile: the server's copy is listed.
    if (std::any_of(out.begin(), out.end(), [&](const TrainingRecord& s) { return s.uid == e.training.uid; })) continue;
    out.push_back(std::move(e.training));
  }
  // Stable, so at equal start times the server's trainings stay ahead of the waiting ones.
  std::stable_sort(out.begin(), out.end(),
                   [](const TrainingRecord& a, const TrainingRecord& b) { return a.startDateTime < b.startDateTime; });
  return out;
}

// The server's spelling comes first; otherwise the oldest waiting training supplies it, so a
// patient whose first training is still queued is already known.
std::string SpooledHistory::PatientName(const std::string& patient) {
  if (std::string n = server_.PatientName(patient); !n.empty()) return n;
  const std::string folded = FoldPatientName(patient);
  for (const Spool::Entry& e : spool_.Waiting(server_.Where()))
    if (FoldPatientName(e.training.patient) == folded) return TidyPatientName(e.training.patient);
  return {};
}

}  // namespace kalmira::host
