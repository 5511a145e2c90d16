#pragma once
// Receives the module's results callback and keeps every training: stored in the history
// at once, or, when the history cannot take it, held and reported so nothing is lost.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/history.h"
#include "host/history_store.h"
#include "kalmira/host_abi.h"

namespace kalmira::host {

class ResultsKeeper {
 public:
  // `history` may be unusable (its fault was reported); it must outlive the keeper.
  explicit ResultsKeeper(HistoryStore* history);
  ~ResultsKeeper();
  ResultsKeeper(const ResultsKeeper&) = delete;
  ResultsKeeper& operator=(const ResultsKeeper&) = delete;

  // The callback to hand to the module; it reaches the keeper installed last.
  static TRN_RESULTS_CALLBACK Callback();

  void SetPatient(std::string patient) { patient_ = std::move(patient); }
  const std::string& Patient() const { return patient_; }
  // Trainings of a simulated patient are marked as such.
  void SetSimulated(bool simulated) { simulated_ = simulated; }

  // The trainings received since the keeper was made, in order, with their row ids
  // (0 for those the history could not take, negative for those waiting in a spool).
  const std::vector<TrainingRecord>& Received() const { return received_; }
  // Trainings not stored (the history was unusable or refused them).
  std::vector<TrainingRecord> Unsaved() const;
  // The last problem in storing ("" when none since the last call). A history that could
  // not be opened is its opener's to report: trainings meant for it are only in Unsaved().
  std::string TakeProblem();
  // Runs after each training was kept (stored or not).
  std::function<void(const TrainingRecord&)> OnReceived;

  // What the callback does: copy, store, commit.
  void Receive(const TRN_RESULTS& results);

 private:
  HistoryStore* history_;
  std::string patient_;
  bool simulated_ = false;
  std::vector<TrainingRecord> received_;
  std::string problem_;
  ResultsKeeper* previous_;
};

}  // namespace kalmira::host
