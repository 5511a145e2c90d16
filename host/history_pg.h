#pragma once
// The results history on a PostgreSQL server (libpq), shared by the workstations of a
// clinic: the tables, schema version and migrations of the SQLite file, every statement
// with parameters. The connection URI is libpq's own; a password never travels in it (libpq
// takes it from PGPASSFILE or ~/.pgpass) and never appears in a message.
#include <string>

#include "host/history.h"

typedef struct pg_conn PGconn;

namespace kalmira::host {

// The address as it may be shown: user, host, port and database, nothing else.
std::string ShowableAddress(const std::string& uri);
// Why the address cannot be used as given ("" when it can): not a URI libpq reads, or one
// that carries a password.
std::string AddressProblem(const std::string& uri);

class PgHistory : public HistoryStore {
 public:
  // Connects at once (waiting at most 5 s unless the URI says otherwise); ReadWrite creates
  // the tables in an empty database, ReadOnly never creates or changes anything.
  PgHistory(std::string uri, Mode mode = Mode::ReadWrite);
  ~PgHistory() override;
  PgHistory(const PgHistory&) = delete;
  PgHistory& operator=(const PgHistory&) = delete;

  const std::string& Where() const override { return where_; }
  bool Ok() const override { return conn_ != nullptr; }
  HistoryFault Fault() const override { return fault_; }
  const std::string& Message() const override { return message_; }
  // Connects again after the server could not be reached or went away; true once it answers
  // with a usable history.
  bool Reconnect();

  std::int64_t Store(const TrainingRecord& record) override;
  std::vector<TrainingRecord> Trainings(const std::string& patient = {}, bool includeSimulated = false) override;
  std::vector<std::string> Patients(bool includeSimulated = false) override;
  std::string PatientName(const std::string& patient) override;
  std::int32_t PatientNumber(const std::string& patient) override;
  RenameOutcome RenamePatient(const std::string& from, const std::string& to, bool mergeAllowed) override;
  bool DeleteTraining(std::int64_t id) override;
  bool UndeleteTraining(std::int64_t id) override;
  std::vector<TrainingRecord> DeletedTrainings() override;

 private:
  class Query;
  bool Connect();
  bool Prepare();
  void Exec(const char* sql);
  bool Fail(HistoryFault fault, const std::string& what);
  bool FailQuery(const Query& q, const std::string& doing);
  std::vector<TrainingRecord> Select(const std::string& where, const std::string& param);

  std::string uri_, where_;
  Mode mode_;
  PGconn* conn_ = nullptr;
  HistoryFault fault_ = HistoryFault::None;
  std::string message_;
};

}  // namespace kalmira::host
