#pragma once
// Results of a training: one CWyniki per answered task, one TRN_RESULTS per level
// block, and the training record that goes to the host.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/aktualne_cw.h"
#include "content/properties.h"
#include "kalmira/host_abi.h"
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

// The record exchanged with the host is the host header's own, so that no copy or
// cast stands between the scenario and the callback. A record the host sees is
// cleared byte by byte first (the scenario does so), padding included.
using ::TRN_RESULTS;
static_assert(sizeof(TRN_RESULTS) == (sizeof(void*) == 4 ? 112 : 128));

// The text behind a handle (empty for null).
AnsiString HandleText(const char* handle);

// One answered task.
struct CWyniki {
  int Pauses = 0;
  int Corrections = 0;
  double ExcludedTime = 0;  // days
  double ReactionTime = 0;  // days, at least one whole second
  bool Correct = false;
  int TimeExceeded = 0;
  int Level = 0;  // 1-based
  int SoundPresentations = 0;
};

// The result of the task on screen when its answer is recorded at `timeOfDay`.
CWyniki ResultFromTask(const CThisCwiczenie& task, const CBaseProperties& settings, TDateTime timeOfDay);

// Start values of a record; HostValue1/2, Percent and UsrBreak are kept.
void ResetResults(TRN_RESULTS& record);
// One level block summarised (an empty list gives a record at its start values).
TRN_RESULTS SummarizeBlock(const std::vector<CWyniki>& results);
// Folds a block record into the training record.
void MergeResults(TRN_RESULTS& training, const TRN_RESULTS& block);
// The training record as the training would report it at `now`: `record` with the
// finished level blocks folded in, then the answers of the open block as one block more,
// the means over the blocks, the pause total and the time since `start`. The end of a
// training and the pause summary both build their record here.
TRN_RESULTS TrainingRecord(const TRN_RESULTS& record, const std::vector<TRN_RESULTS>& blocks,
                           const std::vector<CWyniki>& openBlock, TDateTime start, TDateTime pauseTotal,
                           TDateTime now);

// "Zamknięcie: Ekranow=...;" and "Ustawienia: LevelStart=...;" for the daily log.
AnsiString ClosingLogLine(const TRN_RESULTS& record, double percent, bool userBreak);
AnsiString LevelsLogLine(const TRN_RESULTS& record);

}  // namespace kalmira
