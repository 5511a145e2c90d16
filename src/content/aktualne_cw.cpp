/*
 * Puts the state of the current task back to its start, either in full or for the reaction time
 * alone.
 */
#include "content/aktualne_cw.h"

namespace kalmira {

void CBaseAktualneCw::Reset() {
  State = 0;
  TimeExceeded = 0;
  Countdown = 0;
  PauseCount = 0;
  SavedState = 0;
  SavedCountdown = 0;
  Correct = false;
  Corrections = 0;
  PresentationsMade = 0;
  TimeUpTicks = 0;
  StartTime = Time();
  ExcludedTime = 0;
  SavedCaption.clear();
}

void CBaseAktualneCw::RestartTiming() {
  StartTime = Time();
  SavedState = 0;
  SavedCountdown = 0;
  TimeExceeded = 0;
  TimeUpTicks = 0;
}

void CThisCwiczenie::Reset() {
  // The base constructor reaches only the base Reset, so SoundPresentations gets its first zero
  // from its own initializer.
  CBaseAktualneCw::Reset();
  SoundPresentations = 0;
}

}  // namespace kalmira
