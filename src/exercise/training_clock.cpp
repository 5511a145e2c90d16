#include "exercise/training_clock.h"

#include <cmath>

#include "content/clock_time.h"

namespace kalmira {

int WholeSeconds(TDateTime duration) {
  if (!(duration > 0)) return 0;
  // Days count too: a duration is not a time of day.
  const double days = std::floor(duration);
  return static_cast<int>(days) * 86400 + TimeToSeconds(duration - days);
}

TDateTime TrainingLimit(int minutes) { return minutes <= 0 ? 0 : SecondsToTime(minutes * 60); }

TDateTime WorkedTime(TDateTime now, TDateTime trainingStart, TDateTime pauseTotal) {
  return (now - trainingStart) - pauseTotal;
}

bool TrainingTimeOver(TDateTime now, TDateTime trainingStart, TDateTime pauseTotal, int limitMinutes) {
  return WorkedTime(now, trainingStart, pauseTotal) > TrainingLimit(limitMinutes);
}

TDateTime TrainingTimeShown(int limitMinutes) {
  return limitMinutes < 60 ? TrainingLimit(limitMinutes) : SecondsToTime(3600);
}

TDateTime ReactionSoFar(TDateTime now, TDateTime start, TDateTime excluded) { return now - start - excluded; }

bool ReactionTimeOver(TDateTime now, TDateTime start, TDateTime excluded, int limitSeconds) {
  return start + SecondsToTime(limitSeconds) + excluded < now;
}

float ClockFractionLeft(int elapsedSeconds, int limitSeconds) {
  if (limitSeconds <= 0) return 0.0f;
  return 1.0f - static_cast<float>(elapsedSeconds) / static_cast<float>(limitSeconds);
}

AnsiString DurationText(TDateTime duration) { return FormatLongTime(duration > 0 ? duration : 0.0); }

}  // namespace kalmira
