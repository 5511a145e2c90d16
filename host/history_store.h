#pragma once
// One interface for the results history, whichever store keeps it: the SQLite file of one
// workstation (the default) or a PostgreSQL server that the workstations of a clinic share.
// Both have the same tables, schema version and migrations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kalmira::host {

struct TrainingRecord;
enum class HistoryFault;
enum class RenameOutcome;

class HistoryStore {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  virtual ~HistoryStore() = default;
  // The file or the server as it may be shown (a server's address never with a password).
  virtual const std::string& Where() const = 0;
  virtual bool Ok() const = 0;
  virtual HistoryFault Fault() const = 0;
  // One sentence naming the store and what is wrong ("" when nothing is).
  virtual const std::string& Message() const = 0;

  // Stores one training and commits; returns its id, or 0 (Fault/Message say why). A
  // training whose uid is already stored is not stored again: its id comes back. A store
  // with a spool answers a negative number for a training kept there to be sent later.
  virtual std::int64_t Store(const TrainingRecord& record) = 0;
  // Trainings in the order they were held (all patients when patient is empty; a name
  // matches in any case and spacing). Deleted trainings never, simulated ones on request.
  virtual std::vector<TrainingRecord> Trainings(const std::string& patient = {}, bool includeSimulated = false) = 0;
  // Patients with stored trainings, the most recently trained first, as first written.
  virtual std::vector<std::string> Patients(bool includeSimulated = false) = 0;
  // The stored spelling of a known patient's name ("" when unknown).
  virtual std::string PatientName(const std::string& patient) = 0;
  // A stable number for the patient, creating it when new; 0 when the store is not usable
  // or the name is blank.
  virtual std::int32_t PatientNumber(const std::string& patient) = 0;
  // Renames a patient; merging into another patient's name only when allowed.
  virtual RenameOutcome RenamePatient(const std::string& from, const std::string& to, bool mergeAllowed) = 0;
  // A mistaken training is set aside / brought back (false when there is no such training).
  virtual bool DeleteTraining(std::int64_t id) = 0;
  virtual bool UndeleteTraining(std::int64_t id) = 0;
  // The trainings set aside, in the order they were held.
  virtual std::vector<TrainingRecord> DeletedTrainings() = 0;

  // A store that keeps trainings aside while its server cannot take them: how many wait,
  // sending them (true when none is left), and a problem to tell once ("" when nothing new).
  virtual int Waiting() { return 0; }
  virtual bool SendWaiting() { return true; }
  virtual std::string TakeNotice() { return {}; }
};

// A libpq connection URI ("postgresql://…" or "postgres://…") rather than a file name.
bool IsServerAddress(const std::string& where);
// The store `where` names: a server address or an SQLite file.
std::unique_ptr<HistoryStore> OpenHistory(const std::string& where, HistoryStore::Mode mode = HistoryStore::Mode::ReadWrite);
// A new training id: 32 hex digits from the system's random source, made when the host
// receives the training, so that a copy sent twice is recognised.
std::string NewTrainingUid();
// "3 treningi czekają na wysłanie" (UTF-8), with the Polish plural; "" for none.
std::string WaitingText(int count);

}  // namespace kalmira::host
