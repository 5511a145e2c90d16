/*
 * Turns the record of a finished training into Polish text and, where the results allow it, one
 * proposed setting. EndOf works out why the training ended, and SummaryLines puts that reason into
 * words through EndText. ProposeReactionTime stands apart from them: it looks up the page's
 * settings in the record's props and weighs them against the results. Nothing is kept between
 * calls.
 */
#include "host/training_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/page_settings.h"
#include "host/report.h"

namespace kalmira::host {

namespace {

// Empty for a total of 0, which also avoids the division. Each share is rounded by itself, so
// three of them need not add up to 100: 1 of 3 gives 33 % each time.
std::string Share(int part, int total) {
  if (total <= 0) return "";
  return " (" + std::to_string(static_cast<int>(std::lround(100.0 * part / total))) + " %)";
}

// A stored setting by the page's name without its prefix ("" when the text has none).
std::string Setting(const TrainingRecord& t, const std::string& suffix, std::string* fullName = nullptr) {
  // The first name with this ending wins. fullName is written only on a match.
  for (auto& [name, value] : ParseParameterText(t.props))
    if (name.ends_with(suffix)) {
      if (fullName) *fullName = name;
      return value;
    }
  return "";
}

// Digits only, so -1 can stand for "no number". Nine digits always fit an int, which keeps stoi
// from throwing.
int Number(const std::string& s) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(s);
}

}  // namespace

// The break flag outranks the text. The texts must match exactly; anything else counts as
// WindowClosed.
TrainingEnd EndOf(const std::string& lastCentreText, const TrainingRecord& t) {
  if (t.usrBreak) return TrainingEnd::Escape;
  if (lastCentreText == "MINĄŁ CZAS TRENINGU") return TrainingEnd::TimeOver;
  // One text covers two endings, so the last level tells them apart.
  if (lastCentreText == "KONIEC TRENINGU")
    return t.levelStop <= 1 ? TrainingEnd::LowestLevel : TrainingEnd::MaterialDone;
  return TrainingEnd::WindowClosed;
}

std::string EndText(TrainingEnd end) {
  switch (end) {
    case TrainingEnd::TimeOver: return "minął czas treningu";
    case TrainingEnd::Escape: return "przerwany klawiszem Esc";
    case TrainingEnd::LowestLevel: return "na pierwszym poziomie za mało dobrych odpowiedzi (poniżej dolnego progu)";
    case TrainingEnd::MaterialDone: return "przerobiony cały materiał (zaliczony najwyższy poziom)";
    case TrainingEnd::WindowClosed: return "okno ćwiczenia zamknięte z zewnątrz (np. utracony ekran)";
  }
  return "";
}

std::vector<std::string> SummaryLines(const TrainingRecord& t, TrainingEnd end) {
  std::vector<std::string> lines;
  lines.push_back("Dobrze: " + std::to_string(t.correct) + Share(t.correct, t.total) +
                  "   Źle: " + std::to_string(t.incorrect) + Share(t.incorrect, t.total) +
                  "   Po czasie: " + std::to_string(t.timeExp) + Share(t.timeExp, t.total));
  std::string levels = t.total == 0 && t.levelStop == 0 ? "-"
                                                        : "od " + std::to_string(t.levelStart) + " do " +
                                                              std::to_string(t.levelStop);
  lines.push_back("Poziom: " + levels + "   Czas: " + FormatDuration(t.workTime) +
                  "   Przerwy: " + std::to_string(t.pauses) + " (" + FormatDuration(t.pauseTime) + ")");
  lines.push_back("Koniec: " + EndText(end) + ".");
  return lines;
}

std::optional<Proposal> ProposeReactionTime(const TrainingRecord& t, int smallestLimit) {
  if (t.total <= 0 || Setting(t, "CkCzasReakcji") != "1") return std::nullopt;
  Proposal p;
  // Also fetches the control's full name, prefix included, for the proposal.
  const int limit = Number(Setting(t, "ECzasReakcji", &p.control));
  const int upper = Number(Setting(t, "EPoziomWyzszy"));
  if (limit <= 0 || upper < 0 || p.control.empty()) return std::nullopt;
  // Compared without division, so no rounding decides: with a threshold of 85, 17 of 20 passes
  // (1700 against 1700) and 16 of 20 does not.
  if (100LL * t.correct < static_cast<long long>(upper) * t.total) return std::nullopt;
  // A mean read back from null is NaN, which must not reach the cast to int.
  if (!std::isfinite(t.avgReaction) || t.avgReaction < 0) return std::nullopt;
  // Float noise in the stored mean must not cost a whole second.
  const int twice = static_cast<int>(std::ceil(2.0 * t.avgReaction - 1e-4));
  // A mean of 2.9 gives 6; a mean of 1.0 gives 2, raised to at least 3. If that does not get below
  // the current limit, nothing is proposed.
  p.seconds = std::min(limit, std::max({3, twice, smallestLimit}));
  if (p.seconds >= limit) return std::nullopt;
  char avg[32];
  std::snprintf(avg, sizeof avg, "%.1f", t.avgReaction);
  for (char& c : avg)
    if (c == '.') c = ',';
  p.line = "Proponowany czas reakcji: " + std::to_string(p.seconds) + " s (średnia reakcja " + avg + " s, " +
           std::to_string(static_cast<int>(std::lround(100.0 * t.correct / t.total))) + " % dobrze)";
  return p;
}

}  // namespace kalmira::host
