// The host's copy of one training, apart from where it is kept (the SQLite history, or
// the Windows build's JSON lines).
#include <string_view>

#include "host/history.h"
#include "host/page_settings.h"

namespace kalmira::host {

std::string TrainingRecord::Material() const {
  // The page's names carry a prefix.
  std::string found;
  for (const auto& [name, value] : ParseParameterText(props)) {
    if (value != "1") continue;
    if (name.ends_with("RBPrzymiotnikiRzeczowniki")) return "przymiotniki-rzeczowniki";
    if (name.ends_with("RBPrzymiotniki")) found = "przymiotniki";
  }
  return found;
}

std::optional<double> TrainingRecord::ShareRight() const {
  if (total <= 0) return std::nullopt;
  return static_cast<double>(correct) / total;
}

TrainingRecord CopyResults(const TRN_RESULTS& r, const std::string& patient) {
  TrainingRecord t;
  t.patient = patient;
  t.startDateTime = r.StartDateTime;
  t.workTime = r.WorkTime;
  t.pauseTime = r.PauseTime;
  t.hostValue1 = r.HostValue1;
  t.hostValue2 = r.HostValue2;
  t.levelStart = r.LevelStart;
  t.levelStop = r.LevelStop;
  t.correct = r.Correct;
  t.incorrect = r.Incorrect;
  t.total = r.Total;
  t.timeExp = r.TimeExp;
  t.pauses = r.Pauses;
  t.soundPresentations = r.SoundPresentations;
  t.corrections = r.Corrections;
  t.score = r.Score;
  t.minReaction = r.MinReaction;
  t.maxReaction = r.MaxReaction;
  t.avgReaction = r.AvgReaction;
  if (r.Script) t.script = r.Script;
  if (r.Props) t.props = r.Props;
  t.percent = r.Percent;
  t.usrBreak = r.UsrBreak;
  return t;
}

}  // namespace kalmira::host
