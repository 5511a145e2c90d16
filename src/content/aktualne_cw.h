#pragma once
// The task on screen: a copy of the drawn item and the counters and times the task
// cycle keeps for it.
#include "content/cw_kalmira.h"
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

class CBaseAktualneCw {
 public:
  CBaseAktualneCw() { Reset(); }
  virtual ~CBaseAktualneCw() = default;

  int State = 0;
  int TimeExceeded = 0;
  int Countdown = 0;
  int PauseCount = 0;
  int SavedState = 0;
  int SavedCountdown = 0;
  bool Correct = false;
  int Corrections = 0;
  int PresentationsMade = 0;
  int TimeUpTicks = 0;
  TDateTime StartTime = 0;     // time of day the task started
  TDateTime ExcludedTime = 0;  // days not counted as reaction time
  AnsiString SavedCaption;

  // Every field to its start value, StartTime to the current time of day.
  virtual void Reset();
  // A new start of the reaction time; the counters of the task stay.
  void RestartTiming();
  void SetSavedCaption(const AnsiString& text) { SavedCaption = text; }
  void AddExcludedTime(double days) { ExcludedTime += days; }
};

class CThisCwiczenie : public CBaseAktualneCw {
 public:
  CThisCwiczenie() = default;

  bool CorrectPresentationPending = false;  // owned by the task cycle; Reset keeps it
  CCwKalmira Item;
  int SoundPresentations = 0;

  void Reset() override;
  void SetItem(const CCwKalmira& item) { Item = item; }

  AnsiString GetForm(int index) const { return Item.GetForm(index); }
  const AnsiString& Question() const { return Item.Question; }
  const AnsiString& SecQuestion() const { return Item.SecQuestion; }
  const AnsiString& Picture() const { return Item.Picture; }
  const AnsiString& SecPicture() const { return Item.SecPicture; }
  const AnsiString& BackDescr() const { return Item.BackDescr; }
  const AnsiString& InitDescr() const { return Item.InitDescr; }
  const AnsiString& Sound() const { return Item.Sound; }
  const AnsiString& SecSound() const { return Item.SecSound; }
};

}  // namespace kalmira
