#include "content/results.h"

#include <cstring>

#include "content/clock_time.h"

namespace kalmira {

AnsiString HandleText(const char* handle) { return handle ? AnsiString(handle) : AnsiString(); }

CWyniki ResultFromTask(const CThisCwiczenie& task, const CBaseProperties& settings, TDateTime timeOfDay) {
  CWyniki r;
  r.Pauses = task.PauseCount;
  r.Corrections = task.Corrections < settings.LiczbaPoprawek ? task.Corrections : settings.LiczbaPoprawek;
  r.ExcludedTime = task.ExcludedTime;
  // A task that began before midnight and ended after it. A clock set back by less than
  // half a day (a correction, the end of summer time) is no midnight: the result below
  // comes out at 0 or less and counts as one second.
  if (task.StartTime - timeOfDay > 0.5) timeOfDay += 1.0;
  r.ReactionTime = (timeOfDay - task.StartTime) - task.ExcludedTime;
  if (r.ReactionTime <= 0 || TimeToSeconds(r.ReactionTime) <= 0) r.ReactionTime = kOneSecond;
  r.Correct = task.Correct;
  r.TimeExceeded = task.TimeExceeded;
  r.Level = settings.Poziom + 1;
  r.SoundPresentations = task.SoundPresentations;
  return r;
}

void ResetResults(TRN_RESULTS& r) {
  // Every byte the host sees starts at zero, padding and reserved fields included,
  // whatever its callback wrote into the record last time.
  const std::int32_t host1 = r.HostValue1, host2 = r.HostValue2;
  const double percent = r.Percent;
  const std::uint8_t userBreak = r.UsrBreak;
  std::memset(&r, 0, sizeof r);
  r.HostValue1 = host1;
  r.HostValue2 = host2;
  r.Percent = percent;
  r.UsrBreak = userBreak;
  r.StartDateTime = Now();
  r.WorkTime = 0;
  r.PauseTime = 0;
  r.LevelStart = 100;
  r.LevelStop = 0;
  r.Correct = r.Incorrect = r.Total = r.TimeExp = r.Pauses = r.SoundPresentations = r.Corrections = 0;
  r.Score = 0;
  r.MinReaction = 60.0f;
  r.MaxReaction = 0;
  r.AvgReaction = 0;
  r.Script = nullptr;
  r.Props = nullptr;
}

TRN_RESULTS SummarizeBlock(const std::vector<CWyniki>& results) {
  TRN_RESULTS b{};
  ResetResults(b);
  if (results.empty()) return b;
  b.LevelStart = results.front().Level;
  int inTime = 0;
  float inTimeSeconds = 0;
  for (const CWyniki& r : results) {
    int s = TimeToSeconds(r.ReactionTime);
    b.WorkTime += r.ReactionTime;
    b.PauseTime += r.ExcludedTime;
    if (r.Correct)
      ++b.Correct;
    else
      ++b.Incorrect;
    if (r.TimeExceeded == 0) {
      if (static_cast<float>(s) < b.MinReaction) b.MinReaction = static_cast<float>(s);
      if (static_cast<float>(s) > b.MaxReaction) b.MaxReaction = static_cast<float>(s);
      ++inTime;
      inTimeSeconds += static_cast<float>(s);
    }
    ++b.Total;
    b.Pauses += r.Pauses;
    b.Corrections += r.Corrections;
    b.SoundPresentations += r.SoundPresentations;
    b.TimeExp += r.TimeExceeded;
    b.LevelStop = r.Level;
  }
  // Every answer given within the reaction time counts, right or wrong.
  b.AvgReaction = inTime > 0 ? inTimeSeconds / static_cast<float>(inTime) : 0.0f;
  const float total = static_cast<float>(b.Total);
  b.Score = ((static_cast<float>(b.Correct) / total) - 0.5f) /
            (1.0f + 0.2f * static_cast<float>(b.Corrections) / total + 0.8f * static_cast<float>(b.TimeExp) / total) *
            200.0f;
  return b;
}

void MergeResults(TRN_RESULTS& t, const TRN_RESULTS& b) {
  t.WorkTime += b.WorkTime;
  t.PauseTime += b.PauseTime;
  if (b.LevelStart < t.LevelStart) t.LevelStart = b.LevelStart;
  t.LevelStop = b.LevelStop;
  t.Correct += b.Correct;
  t.Incorrect += b.Incorrect;
  t.Total += b.Total;
  t.TimeExp += b.TimeExp;
  t.Pauses += b.Pauses;
  t.SoundPresentations += b.SoundPresentations;
  t.Corrections += b.Corrections;
  t.Score += b.Score;
  t.AvgReaction += b.AvgReaction;
  // Every in-time answer lasts at least one second, so a maximum of 0 means "none
  // yet"; the 1.0 placeholder below must not hide the first real minimum.
  if (t.MaxReaction <= 0 && b.MaxReaction > 0) {
    t.MinReaction = b.MinReaction;
  } else if (t.MinReaction > b.MinReaction) {
    t.MinReaction = b.MinReaction;
  }
  if (t.MaxReaction < b.MaxReaction) t.MaxReaction = b.MaxReaction;
  if (t.MinReaction > t.MaxReaction) t.MinReaction = 1.0f;
}

TRN_RESULTS TrainingRecord(const TRN_RESULTS& record, const std::vector<TRN_RESULTS>& blocks,
                           const std::vector<CWyniki>& openBlock, TDateTime start, TDateTime pauseTotal,
                           TDateTime now) {
  TRN_RESULTS t = record;
  for (const TRN_RESULTS& block : blocks) MergeResults(t, block);
  if (!openBlock.empty()) MergeResults(t, SummarizeBlock(openBlock));
  const std::size_t merged = blocks.size() + (openBlock.empty() ? 0 : 1);
  if (merged > 0) {
    // Unweighted means over the blocks.
    t.AvgReaction /= static_cast<float>(merged);
    t.Score /= static_cast<float>(merged);
  }
  t.PauseTime = pauseTotal;
  t.WorkTime = now - start;
  return t;
}

AnsiString ClosingLogLine(const TRN_RESULTS& r, double percent, bool userBreak) {
  AnsiString line = "Zamknięcie: "_cp;
  line += "Ekranow=" + IntToStr(r.Total) + ";";
  line += "CzasPracy=" + FormatLongTime(r.WorkTime) + ";";
  line += "Percent=" + FloatToStr(percent) + ";";
  line += "UsrBreak=" + IntToStr(userBreak ? 1 : 0) + ";";
  line += "Props=" + HandleText(r.Props);
  line += "Script=" + HandleText(r.Script) + ";";
  return line;
}

AnsiString LevelsLogLine(const TRN_RESULTS& r) {
  AnsiString line = "Ustawienia: ";
  line += "LevelStart=" + IntToStr(r.LevelStart) + ";";
  line += "LevelStop=" + IntToStr(r.LevelStop) + ";";
  line += "Correct=" + IntToStr(r.Correct) + ";";
  line += "Incorrect=" + IntToStr(r.Incorrect) + ";";
  line += "Total=" + IntToStr(r.Total) + ";";
  line += "TimeExp=" + IntToStr(r.TimeExp) + ";";
  return line;
}

}  // namespace kalmira
