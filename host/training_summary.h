#pragma once
// What the host says after a training: the summary the therapist reads from a step back,
// why the training ended, and the settings it proposes for the next one.
#include <optional>
#include <string>
#include <vector>

#include "host/history.h"

namespace kalmira::host {

enum class TrainingEnd {
  TimeOver,      // the training time ran out
  Escape,        // the therapist or patient pressed Escape
  LowestLevel,   // the share of right answers fell below the lower threshold at level 1
  MaterialDone,  // the highest level was passed
  WindowClosed,  // the exercise window went away otherwise (the display was lost)
};

// From the end text the exercise window showed last and the record.
TrainingEnd EndOf(const std::string& lastCentreText, const TrainingRecord& t);
std::string EndText(TrainingEnd end);

// Lines of the summary (UTF-8): answers with shares, levels, duration and pauses, the end.
std::vector<std::string> SummaryLines(const TrainingRecord& t, TrainingEnd end);

// The reaction-time limit proposed after a training held under a limit in which the share
// of right answers reached the upper threshold: the larger of 3 s, twice the mean reaction
// (rounded up) and the smallest limit the page takes, never above the current limit.
struct Proposal {
  std::string control;  // the page's reaction-time field (its name in the stored text)
  int seconds = 0;
  std::string line;     // "Proponowany czas reakcji: 6 s (średnia reakcja 2,9 s, 85 % dobrze)"
};
std::optional<Proposal> ProposeReactionTime(const TrainingRecord& t, int smallestLimit);

}  // namespace kalmira::host
