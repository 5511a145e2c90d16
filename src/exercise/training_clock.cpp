#include "exercise/training_clock.h"

#include <cmath>

#include "content/clock_time.h"

namespace kalmira {

namespace {
// Durations compared in whole milliseconds: a difference of two date-times some 46,000
// days from the epoch carries an error far below one, and must not tip a comparison at
// exactly the limit.
long long Ms(TDateTime days) { return std::llround(days * kMSecsPerDay); }
}  // namespace

int WholeSeconds(TDateTime duration) {
  if (!(duration > 0)) return 0;
  // Days count too: a duration is not a time of day.
  return static_cast<int>(Ms(duration) / 1000);
}

TDateTime TrainingLimit(int minutes) { return minutes <= 0 ? 0 : minutes * 60.0 / 86400.0; }

TDateTime WorkedTime(TDateTime now, TDateTime trainingStart, TDateTime pauseTotal) {
  return (now - trainingStart) - pauseTotal;
}

bool TrainingTimeOver(TDateTime now, TDateTime trainingStart, TDateTime pauseTotal, int limitMinutes) {
  return Ms(WorkedTime(now, trainingStart, pauseTotal)) > Ms(TrainingLimit(limitMinutes));
}

TDateTime TrainingTimeShown(int limitMinutes) {
  return limitMinutes < 60 ? TrainingLimit(limitMinutes) : SecondsToTime(3600);
}

TDateTime ReactionSoFar(TDateTime now, TDateTime start, TDateTime excluded) { return now - start - excluded; }

bool ReactionTimeOver(TDateTime now, TDateTime start, TDateTime excluded, int limitSeconds) {
  return Ms(ReactionSoFar(now, start, excluded)) > Ms(SecondsToTime(limitSeconds));
}

float ClockFractionLeft(int elapsedSeconds, int limitSeconds) {
  if (limitSeconds <= 0) return 0.0f;
  return 1.0f - static_cast<float>(elapsedSeconds) / static_cast<float>(limitSeconds);
}

AnsiString DurationText(TDateTime duration) { return FormatLongTime(duration > 0 ? duration : 0.0); }

}  // namespace kalmira
