// The results history of the Windows build, which has no SQLite: every training is
// appended at once, as one JSON line, to a text file (kalmira-history.jsonl in the
// user's application data unless --history names another), so nothing received is
// lost. The lines already there are read back when the file is opened; one that cannot
// be read is skipped (and reported once) but stays in the file as it was.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "host/history.h"
#include "host/patient_name.h"
#include "host/report.h"
#include "platform/exe_folder.h"
#include "platform/files.h"

// Last: its macros must not reach our headers.
#include <shlobj.h>
#include <windows.h>
#undef DeleteFile  // ours, from platform/files.h

// This build's own stand-in for the database handle the header names.
struct sqlite3 {
  std::vector<kalmira::host::TrainingRecord> stored;
  std::vector<std::size_t> owner;     // each stored training's place in patients
  std::vector<bool> deleted;          // each stored training's: set aside
  std::vector<std::string> patients;  // folded names in order of first use ("" once merged away); the number is the place + 1
  std::vector<std::string> names;     // as first written, or as last renamed
};

namespace kalmira::host {

namespace {

// The user's application data folder (%APPDATA%\Kalmira): the program's own folder under
// Program Files is no place for results a standard user writes, nor would an uninstall
// leave them alone there. Empty when the system names none.
std::string DataFolder() {
  wchar_t buf[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf))) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, buf, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(static_cast<std::size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buf, -1, utf8.data(), n, nullptr, nullptr);
  return utf8 + "\\Kalmira";
}

// A history file in the data folder; a file of that name beside the program (where the
// previous release kept it) stays in use while the data folder has none, so no earlier
// training goes missing.
std::string HistoryFile(const char* name) {
  const std::string beside = NativePath(ExeFolder() + "\\" + name);
  const std::string folder = DataFolder();
  if (folder.empty()) return beside;
  const std::string path = folder + "\\" + name;
  if (!FileExists(ModulePath(path)) && FileExists(ModulePath(beside))) return beside;
  return path;
}

}  // namespace

std::string History::DefaultPath() { return HistoryFile("kalmira-history.jsonl"); }
std::string History::SimulatedPath() { return HistoryFile("kalmira-simulated.jsonl"); }

History::History(std::string path, Mode mode, int) : path_(std::move(path)), mode_(mode) {
  const AnsiString file = ModulePath(path_);
  if (mode == Mode::ReadOnly && !FileExists(file)) {
    Fail(HistoryFault::CannotOpen, "Historia wyników " + path_ + ": plik nie istnieje (nie zapisano w nim jeszcze żadnego treningu).");
    return;
  }
  if (mode == Mode::ReadWrite) {
    // Its folder (the data folder's Kalmira, on first use) made when missing.
    const std::size_t slash = path_.find_last_of("\\/");
    if (slash != std::string::npos && slash > 0) {
      const AnsiString parent = ModulePath(path_.substr(0, slash));
      if (!DirectoryExists(parent)) CreateDir(parent);
    }
  }
  // Opened for appending once now, so a file that cannot be written is reported at start.
  if (mode == Mode::ReadWrite && !AppendToFile(file, "")) {
    Fail(HistoryFault::CannotOpen, "Historia wyników " + path_ + ": nie można zapisywać do tego pliku.");
    return;
  }
  db_ = new sqlite3;
  Load();
}

void History::Load() {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(ModulePath(path_), bytes)) {
    message_ = "Historia wyników " + path_ + ": nie można odczytać wcześniejszych treningów.";
    return;
  }
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  int skipped = 0, lineNo = 0, firstBad = 0;
  std::string firstWhy;
  for (std::size_t pos = 0; pos < all.size();) {
    std::size_t nl = all.find('\n', pos);
    if (nl == std::string_view::npos) nl = all.size();
    std::string_view line = all.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (std::optional<HistoryEvent> e = ParseHistoryEvent(line)) {
      if (e->kind == HistoryEvent::Kind::Rename) Rename(*e);
      else if (e->id <= static_cast<std::int64_t>(db_->stored.size())) db_->deleted[e->id - 1] = e->kind == HistoryEvent::Kind::Delete;
      continue;
    }
    std::string why;
    std::optional<TrainingRecord> t = ParseTrainingJson(line, why);
    if (!t) {
      if (skipped++ == 0) firstBad = lineNo, firstWhy = why;
      continue;
    }
    Keep(std::move(*t));
  }
  if (skipped)
    message_ = "Historia wyników " + path_ + ": pominięte wiersze, których nie da się odczytać: " +
               std::to_string(skipped) + " (pierwszy: wiersz " + std::to_string(firstBad) + ", " + firstWhy +
               "); pozostają w pliku bez zmian.";
}

History::~History() { delete db_; }

bool History::Fail(HistoryFault fault, const std::string& what) {
  fault_ = fault;
  message_ = what;
  return false;
}

bool History::FailSql(int, const std::string& doing) { return Fail(HistoryFault::WriteFailed, doing); }
bool History::Prepare() { return db_ != nullptr; }
bool History::CreateSchema() { return db_ != nullptr; }

std::int64_t History::Store(const TrainingRecord& record) {
  if (!db_) return 0;
  // One copy per uid: a training handed over again is the one already kept.
  if (!record.uid.empty())
    for (const TrainingRecord& s : db_->stored)
      if (s.uid == record.uid) return s.id;
  TrainingRecord t = record;
  t.id = static_cast<std::int64_t>(db_->stored.size()) + 1;
  if (!AppendToFile(ModulePath(path_), TrainingJson(t, true) + "\r\n")) {
    Fail(HistoryFault::WriteFailed, "Historia wyników " + path_ + ": nie udało się zapisać treningu.");
    return 0;
  }
  Keep(std::move(t));
  if (fault_ == HistoryFault::WriteFailed) message_.clear();
  fault_ = HistoryFault::None;
  return static_cast<std::int64_t>(db_->stored.size());
}

void History::Keep(TrainingRecord t) {
  t.id = static_cast<std::int64_t>(db_->stored.size()) + 1;
  db_->owner.push_back(static_cast<std::size_t>(PatientNumber(t.patient) - 1));
  db_->deleted.push_back(false);
  db_->stored.push_back(std::move(t));
}

std::vector<TrainingRecord> History::Trainings(const std::string& patient, bool includeSimulated) {
  std::vector<TrainingRecord> out;
  if (!db_) return out;
  const std::string folded = FoldPatientName(patient);
  for (std::size_t i = 0; i < db_->stored.size(); ++i) {
    const TrainingRecord& t = db_->stored[i];
    const std::size_t who = db_->owner[i];
    if (db_->deleted[i] || (t.simulated && !includeSimulated)) continue;
    if (!patient.empty() && db_->patients[who] != folded) continue;
    out.push_back(t);
    out.back().patient = db_->names[who];
  }
  return out;
}

std::vector<std::string> History::Patients(bool includeSimulated) {
  if (!db_) return {};
  std::vector<std::string> out;
  for (std::size_t i = db_->stored.size(); i-- > 0;) {
    if (db_->deleted[i] || (db_->stored[i].simulated && !includeSimulated)) continue;
    const std::string& name = db_->names[db_->owner[i]];
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

std::string History::PatientName(const std::string& patient) {
  if (!db_) return {};
  const std::string folded = FoldPatientName(patient);
  if (folded.empty()) return {};
  auto it = std::find(db_->patients.begin(), db_->patients.end(), folded);
  return it == db_->patients.end() ? std::string() : db_->names[static_cast<std::size_t>(it - db_->patients.begin())];
}

std::int32_t History::PatientNumber(const std::string& patient) {
  const std::string folded = FoldPatientName(patient);
  if (!db_ || folded.empty()) return 0;
  auto it = std::find(db_->patients.begin(), db_->patients.end(), folded);
  if (it == db_->patients.end()) {
    db_->names.push_back(TidyPatientName(patient));
    it = db_->patients.insert(db_->patients.end(), folded);
  }
  return static_cast<std::int32_t>(it - db_->patients.begin()) + 1;
}

// A rename does to the patients what the SQLite history's does, with the same outcome.
RenameOutcome History::Rename(const HistoryEvent& e) {
  const std::string folded = FoldPatientName(e.to);
  if (folded.empty()) return RenameOutcome::EmptyName;
  const std::string source = FoldPatientName(e.from);
  auto from = source.empty() ? db_->patients.end() : std::find(db_->patients.begin(), db_->patients.end(), source);
  if (from == db_->patients.end()) return RenameOutcome::NoSuchPatient;
  auto to = std::find(db_->patients.begin(), db_->patients.end(), folded);
  const std::size_t f = static_cast<std::size_t>(from - db_->patients.begin());
  if (to == db_->patients.end() || to == from) {
    db_->patients[f] = folded;
    db_->names[f] = TidyPatientName(e.to);
    return RenameOutcome::Renamed;
  }
  if (!e.merge) return RenameOutcome::WouldMerge;
  const std::size_t target = static_cast<std::size_t>(to - db_->patients.begin());
  for (std::size_t& who : db_->owner)
    if (who == f) who = target;
  db_->patients[f].clear();  // the name is free for a new patient
  return RenameOutcome::Merged;
}

// A change is one more line after the trainings, so the file is still only appended to.
bool History::Record(const HistoryEvent& e, const char* doing) {
  if (AppendToFile(ModulePath(path_), HistoryEventJson(e) + "\r\n")) return true;
  Fail(HistoryFault::WriteFailed, "Historia wyników " + path_ + ": nie udało się " + doing + ".");
  return false;
}

RenameOutcome History::RenamePatient(const std::string& from, const std::string& to, bool mergeAllowed) {
  if (!db_ || mode_ != Mode::ReadWrite) return RenameOutcome::Failed;
  HistoryEvent e;
  e.from = from, e.to = to, e.merge = mergeAllowed;
  // Tried on a copy first: only a change that happens is written down.
  const auto patients = db_->patients, names = db_->names;
  const auto owner = db_->owner;
  const RenameOutcome outcome = Rename(e);
  if (outcome != RenameOutcome::Renamed && outcome != RenameOutcome::Merged) return outcome;
  if (!Record(e, "zmienić nazwy pacjenta")) {
    db_->patients = patients, db_->names = names, db_->owner = owner;
    return RenameOutcome::Failed;
  }
  return outcome;
}

bool History::SetAside(std::int64_t id, bool aside) {
  if (!db_ || mode_ != Mode::ReadWrite || id < 1 || id > static_cast<std::int64_t>(db_->stored.size())) return false;
  const std::size_t i = static_cast<std::size_t>(id - 1);
  if (db_->deleted[i] == aside) return false;
  HistoryEvent e;
  e.kind = aside ? HistoryEvent::Kind::Delete : HistoryEvent::Kind::Undelete;
  e.id = id;
  if (!Record(e, aside ? "usunąć treningu" : "przywrócić treningu")) return false;
  db_->deleted[i] = aside;
  return true;
}

bool History::DeleteTraining(std::int64_t id) { return SetAside(id, true); }
bool History::UndeleteTraining(std::int64_t id) { return SetAside(id, false); }

std::vector<TrainingRecord> History::DeletedTrainings() {
  std::vector<TrainingRecord> out;
  if (!db_) return out;
  for (std::size_t i = 0; i < db_->stored.size(); ++i)
    if (db_->deleted[i]) {
      out.push_back(db_->stored[i]);
      out.back().patient = db_->names[db_->owner[i]];
    }
  return out;
}

}  // namespace kalmira::host
