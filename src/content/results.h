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

// The host's record with C++ start values; the layout is the host's, byte for byte.
struct TRN_RESULTS {
  TDateTime StartDateTime = 0;
  double WorkTime = 0;
  double PauseTime = 0;
  std::int32_t HostValue1 = 0;
  std::int32_t HostValue2 = 0;
  std::int32_t LevelStart = 100;
  std::int32_t LevelStop = 0;
  std::int32_t Correct = 0;
  std::int32_t Incorrect = 0;
  std::int32_t Total = 0;
  std::int32_t TimeExp = 0;
  std::int32_t Pauses = 0;
  std::int32_t SoundPresentations = 0;
  std::int32_t Corrections = 0;
  float Score = 0;
  float MinReaction = 60.0f;
  float MaxReaction = 0;
  float AvgReaction = 0;
  const char* Script = nullptr;  // null: empty text
  const char* Props = nullptr;
  std::int32_t Reserved1 = 0;
  double Percent = 0;
  std::uint8_t UsrBreak = 0;
  std::uint8_t Reserved2[7] = {};
};

#define KALMIRA_SAME_FIELD(f) \
  static_assert(offsetof(TRN_RESULTS, f) == offsetof(::TRN_RESULTS, f), "TRN_RESULTS." #f " moved")
KALMIRA_SAME_FIELD(StartDateTime);
KALMIRA_SAME_FIELD(WorkTime);
KALMIRA_SAME_FIELD(PauseTime);
KALMIRA_SAME_FIELD(HostValue1);
KALMIRA_SAME_FIELD(HostValue2);
KALMIRA_SAME_FIELD(LevelStart);
KALMIRA_SAME_FIELD(LevelStop);
KALMIRA_SAME_FIELD(Correct);
KALMIRA_SAME_FIELD(Incorrect);
KALMIRA_SAME_FIELD(Total);
KALMIRA_SAME_FIELD(TimeExp);
KALMIRA_SAME_FIELD(Pauses);
KALMIRA_SAME_FIELD(SoundPresentations);
KALMIRA_SAME_FIELD(Corrections);
KALMIRA_SAME_FIELD(Score);
KALMIRA_SAME_FIELD(MinReaction);
KALMIRA_SAME_FIELD(MaxReaction);
KALMIRA_SAME_FIELD(AvgReaction);
KALMIRA_SAME_FIELD(Script);
KALMIRA_SAME_FIELD(Props);
KALMIRA_SAME_FIELD(Reserved1);
KALMIRA_SAME_FIELD(Percent);
KALMIRA_SAME_FIELD(UsrBreak);
KALMIRA_SAME_FIELD(Reserved2);
#undef KALMIRA_SAME_FIELD
static_assert(sizeof(TRN_RESULTS) == sizeof(::TRN_RESULTS));

// The host's view of a record: every field copied, every padding byte zero.
::TRN_RESULTS ToHostRecord(const TRN_RESULTS& record);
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
// One level block summarised; `results` must not be empty.
TRN_RESULTS SummarizeBlock(const std::vector<CWyniki>& results);
// Folds a block record into the training record.
void MergeResults(TRN_RESULTS& training, const TRN_RESULTS& block);

// "Zamknięcie: Ekranow=...;" and "Ustawienia: LevelStart=...;" for the daily log.
AnsiString ClosingLogLine(const TRN_RESULTS& record, double percent, bool userBreak);
AnsiString LevelsLogLine(const TRN_RESULTS& record);

}  // namespace kalmira
