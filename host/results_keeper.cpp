#include "host/results_keeper.h"

#include <cstdio>
#include <exception>

namespace kalmira::host {

namespace {
ResultsKeeper* g_keeper = nullptr;

void KALMIRA_CDECL OnTrainingResults(TRN_RESULTS* results) {
  // Nothing may unwind into the module.
  try {
    if (g_keeper && results) g_keeper->Receive(*results);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kalmira-host: błąd przy odbiorze wyników treningu: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kalmira-host: błąd przy odbiorze wyników treningu (nieznany wyjątek)\n");
  }
}
}  // namespace

ResultsKeeper::ResultsKeeper(HistoryStore* history) : history_(history), previous_(g_keeper) { g_keeper = this; }

ResultsKeeper::~ResultsKeeper() {
  if (g_keeper == this) g_keeper = previous_;
}

TRN_RESULTS_CALLBACK ResultsKeeper::Callback() { return &OnTrainingResults; }

void ResultsKeeper::Receive(const TRN_RESULTS& results) {
  // The record's texts live only during this call: copy first.
  TrainingRecord t = CopyResults(results, patient_);
  t.simulated = simulated_;
  // Made now, so that a copy sent again later is known for the same training.
  t.uid = NewTrainingUid();
  if (history_ && history_->Ok()) {
    t.id = history_->Store(t);
    if (t.id == 0) problem_ = history_->Message();
    else if (std::string notice = history_->TakeNotice(); !notice.empty())
      problem_ = notice + " Trening zapisano na tym komputerze; zostanie wysłany, gdy serwer odpowie.";
  } else if (!history_) {
    problem_ = "Historia wyników nie jest otwarta; ten trening nie został zapisany.";
  }
  // A history that could not be opened was reported once by whoever opened it; saying so
  // again with every training would only repeat it.
  received_.push_back(t);
  if (OnReceived) OnReceived(received_.back());
}

std::vector<TrainingRecord> ResultsKeeper::Unsaved() const {
  std::vector<TrainingRecord> out;
  for (const TrainingRecord& t : received_)
    if (t.id == 0) out.push_back(t);
  return out;
}

std::string ResultsKeeper::TakeProblem() {
  std::string p = std::move(problem_);
  problem_.clear();
  return p;
}

}  // namespace kalmira::host
