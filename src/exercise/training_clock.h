#pragma once
// The time rules of a training, on full date-time values so that a training or a task
// that runs across midnight measures the same as one within a day.
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

// Whole seconds of a duration in days; a negative duration (the clock stepped back) is 0.
int WholeSeconds(TDateTime duration);

// The training limit of `minutes` (1380: no limit, 23 hours) as a duration.
TDateTime TrainingLimit(int minutes);
// Worked time: from the training's start to now, pauses not counted.
TDateTime WorkedTime(TDateTime now, TDateTime trainingStart, TDateTime pauseTotal);
// The worked time is past the limit.
bool TrainingTimeOver(TDateTime now, TDateTime trainingStart, TDateTime pauseTotal, int limitMinutes);

// The time the control bar counts down from: the limit under an hour, else one hour.
TDateTime TrainingTimeShown(int limitMinutes);

// Reaction time so far: now - start - excluded.
TDateTime ReactionSoFar(TDateTime now, TDateTime start, TDateTime excluded);
// The reaction time of `limitSeconds` has run out (start + limit + excluded < now).
bool ReactionTimeOver(TDateTime now, TDateTime start, TDateTime excluded, int limitSeconds);
// The share of the reaction time left for the clock, 1 - elapsed / limit; 0 for a limit
// of 0 or less.
float ClockFractionLeft(int elapsedSeconds, int limitSeconds);

// A duration in the long time format; below zero shows as 00:00:00.
AnsiString DurationText(TDateTime duration);

// The tempo divisor of the state durations: 1 slow, 2 normal, 3 fast. `TempoOr`
// answers `fallback` for anything else (a page without a tempo, a dialog closed with
// nothing chosen), so no count is ever divided by 0.
inline bool ValidTempo(int tempo) { return tempo >= 1 && tempo <= 3; }
inline int TempoOr(int tempo, int fallback) { return ValidTempo(tempo) ? tempo : fallback; }
// n div tempo, truncating toward zero; the tempo taken as 1 when it is not valid.
inline int TempoTicks(int n, int tempo) { return n / TempoOr(tempo, 1); }

}  // namespace kalmira
