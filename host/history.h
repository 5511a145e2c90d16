#pragma once
// The results history: every training the host received, kept in one SQLite file.
//
// A training is stored in its own transaction, committed before Store returns, so a host
// killed later loses nothing already stored. The file carries an application id and a
// schema version: a file of another program or of a newer host is reported and left
// untouched.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/history_store.h"
#include "kalmira/host_abi.h"

struct sqlite3;

namespace kalmira::host {

// The host's own copy of one training's results (texts copied out of the module's record).
struct TrainingRecord {
  std::int64_t id = 0;      // row id once stored
  std::string patient;      // UTF-8
  double startDateTime = 0;  // days since 1899-12-30, local time
  double workTime = 0;       // days
  double pauseTime = 0;      // days
  std::int32_t hostValue1 = 0, hostValue2 = 0;
  std::int32_t levelStart = 0, levelStop = 0;
  std::int32_t correct = 0, incorrect = 0, total = 0, timeExp = 0, pauses = 0,
               soundPresentations = 0, corrections = 0;
  float score = 0, minReaction = 0, maxReaction = 0, avgReaction = 0;
  std::string script;  // Windows-1250 bytes, as the module gave them
  std::string props;   // Windows-1250 bytes, as the module gave them
  double percent = 0;
  std::uint8_t usrBreak = 0;
  bool simulated = false;  // a simulated patient's training (kalmira-host --simulate)
  std::string uid;         // made when the host received it; a store keeps one copy per uid

  // The exercise material named in the settings text ("" when it names none).
  std::string Material() const;
  // Share of right answers, 0..1; nullopt without answers.
  std::optional<double> ShareRight() const;
  friend bool operator==(const TrainingRecord&, const TrainingRecord&) = default;
};

// Copies every field and both texts out of a record (the texts are valid only now).
TrainingRecord CopyResults(const TRN_RESULTS& results, const std::string& patient);

enum class HistoryFault {
  None,
  CannotOpen,    // folder or file cannot be created or opened
  Locked,        // another program holds the file
  NotADatabase,  // the file is not an SQLite database (or is damaged)
  NotOurs,       // an SQLite database of some other program
  NewerSchema,   // written by a newer host
  WriteFailed,   // a training could not be stored
  Unreachable,   // the history server does not answer
  Refused,       // the history server answers but refuses (no rights, no such database)
};

enum class RenameOutcome {
  Renamed,        // the patient has the new name
  Merged,         // the patient's trainings now belong to the patient of that name
  WouldMerge,     // another patient has that name; nothing changed (ask, then merge)
  NoSuchPatient,  // nobody of the old name
  EmptyName,      // the new name has nothing but blanks
  Failed,         // the history refused (Message says why)
};

struct HistoryEvent;  // report.h

// The SQLite file of one workstation.
class History : public HistoryStore {
 public:
  // 2: patients keyed by the folded name, trainings marked simulated or deleted.
  // 3: each training carries the uid made when it was received, one copy per uid.
  static constexpr int kSchemaVersion = 3;
  static constexpr std::int32_t kApplicationId = 0x4B4C4D48;  // "KLMH"

  // $XDG_DATA_HOME/kalmira/history.sqlite, else ~/.local/share/kalmira/history.sqlite.
  static std::string DefaultPath();
  // Where simulated trainings go when no history file is named: simulated.sqlite beside
  // the default history.
  static std::string SimulatedPath();

  // ReadWrite creates the folder and the file when missing; ReadOnly never creates
  // anything (a missing file is CannotOpen). Waits up to busyMs for another writer.
  explicit History(std::string path, Mode mode = Mode::ReadWrite, int busyMs = 2000);
  ~History() override;
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Where() const override { return path_; }
  bool Ok() const override { return db_ != nullptr; }
  HistoryFault Fault() const override { return fault_; }
  // One sentence naming the file and what is wrong ("" when nothing is). While Ok() it may
  // still carry a notice about earlier results that could not be read back.
  const std::string& Message() const override { return message_; }

  // Stores one training and commits; returns its id, or 0 (Fault/Message say why; what
  // was stored before is untouched).
  std::int64_t Store(const TrainingRecord& record) override;
  // Trainings in the order they were held (all patients when patient is empty; a name
  // matches in any case and spacing). Deleted trainings never, simulated ones on request.
  std::vector<TrainingRecord> Trainings(const std::string& patient = {}, bool includeSimulated = false) override;
  // Patients with stored trainings, the most recently trained first, as first written.
  std::vector<std::string> Patients(bool includeSimulated = false) override;
  // The stored spelling of a known patient's name ("" when unknown).
  std::string PatientName(const std::string& patient) override;
  // A stable number for the patient (the host passes it to the module), creating it when
  // new; 0 when the history is not usable or the name is blank.
  std::int32_t PatientNumber(const std::string& patient) override;

  // Renames a patient; merging into another patient's name only when allowed.
  RenameOutcome RenamePatient(const std::string& from, const std::string& to, bool mergeAllowed) override;
  // A mistaken training is set aside (false when no such training is in the lists).
  bool DeleteTraining(std::int64_t id) override;
  // Brings a deleted training back (false when no training of that id was deleted).
  bool UndeleteTraining(std::int64_t id) override;
  // The trainings set aside, in the order they were held.
  std::vector<TrainingRecord> DeletedTrainings() override;

 private:
  bool Fail(HistoryFault fault, const std::string& what);
  bool FailSql(int rc, const std::string& doing);
  bool Prepare();
  bool CreateSchema();
  bool ReadCopyInMemory();
  std::int64_t FindPatient(const std::string& folded);
  bool Exec(const char* sql);
#ifdef _WIN32
  void Load();  // the JSON-lines file's earlier trainings and changes
  void Keep(TrainingRecord t);
  RenameOutcome Rename(const HistoryEvent& e);
  bool Record(const HistoryEvent& e, const char* doing);
  bool SetAside(std::int64_t id, bool aside);
#endif
  std::string path_;
  Mode mode_ = Mode::ReadWrite;
  sqlite3* db_ = nullptr;
  HistoryFault fault_ = HistoryFault::None;
  std::string message_;
};

}  // namespace kalmira::host
