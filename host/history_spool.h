#pragma once
// Trainings that wait for the history server: committed to a local SQLite file before the
// module's callback returns, and sent in the order they came, once, when the server answers
// again. Each carries the uid made when it was received, so a copy the server already took
// (it went down after committing, or two hosts of one workstation sent it) is not doubled.
#include <cstdint>
#include <string>
#include <vector>

#include "host/history_pg.h"

struct sqlite3;

namespace kalmira::host {

class Spool {
 public:
  // $XDG_DATA_HOME/kalmira/spool.sqlite, beside the default history.
  static std::string DefaultPath();
  explicit Spool(std::string path);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  bool Ok() const { return db_ != nullptr; }
  const std::string& Message() const { return message_; }
  // Keeps the training for `target` (a server's showable address); committed on return.
  bool Add(const std::string& target, const TrainingRecord& t);
  struct Entry {
    std::int64_t seq = 0;
    TrainingRecord training;
  };
  // What waits for `target`, oldest first.
  std::vector<Entry> Waiting(const std::string& target);
  int Count(const std::string& target);
  bool Remove(std::int64_t seq);

 private:
  bool Fail(const std::string& what);
  std::string path_, message_;
  sqlite3* db_ = nullptr;
};

// The server's history for a host that stores trainings: what the server cannot take
// (unreachable, or answering with an error) goes to the spool and is sent later.
class SpooledHistory : public HistoryStore {
 public:
  explicit SpooledHistory(const std::string& uri, const std::string& spoolPath = Spool::DefaultPath());

  const std::string& Where() const override { return server_.Where(); }
  // Usable while either the server or the spool is: a training is never refused for an
  // outage alone.
  bool Ok() const override { return server_.Ok() || spool_.Ok(); }
  HistoryFault Fault() const override { return server_.Fault(); }
  const std::string& Message() const override { return server_.Ok() ? spool_.Message() : server_.Message(); }

  // The server's id, or the negative of the spool's number while the training waits; 0
  // only when neither could take it.
  std::int64_t Store(const TrainingRecord& record) override;
  // The server's trainings and those waiting to be sent.
  std::vector<TrainingRecord> Trainings(const std::string& patient = {}, bool includeSimulated = false) override;
  std::vector<std::string> Patients(bool includeSimulated = false) override { return server_.Patients(includeSimulated); }
  std::string PatientName(const std::string& patient) override;
  std::int32_t PatientNumber(const std::string& patient) override { return server_.PatientNumber(patient); }
  RenameOutcome RenamePatient(const std::string& from, const std::string& to, bool mergeAllowed) override {
    return server_.RenamePatient(from, to, mergeAllowed);
  }
  bool DeleteTraining(std::int64_t id) override { return server_.DeleteTraining(id); }
  bool UndeleteTraining(std::int64_t id) override { return server_.UndeleteTraining(id); }
  std::vector<TrainingRecord> DeletedTrainings() override { return server_.DeletedTrainings(); }

  int Waiting() override { return spool_.Count(server_.Where()); }
  bool SendWaiting() override;
  std::string TakeNotice() override;

 private:
  void Note();
  PgHistory server_;
  Spool spool_;
  std::string notice_, lastReported_;
};

}  // namespace kalmira::host
