#pragma once
// What the host makes of stored trainings: the text table, CSV for a spreadsheet, one JSON
// line per training, and the figures of the progress plot.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/history.h"

namespace kalmira::host {

// "yyyy-mm-dd hh:nn" of a date-time.
std::string FormatWhen(double dateTime);
// Whole seconds of a duration in days, "m:ss" or "h:mm:ss".
std::string FormatDuration(double days);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view s);
// The text as it may go to a terminal: control characters as visible escapes ("\n", "\t",
// "\x1b", "\u0085") and bytes that are not UTF-8 as "\xff", so a name cannot split a row
// or drive the terminal.
std::string VisibleText(std::string_view utf8);

// Aligned columns: date, duration, material, levels from and to, right, wrong, time-outs,
// mean reaction, pauses, break (and the patient first, the training's number before it,
// when asked).
std::string HistoryTable(const std::vector<TrainingRecord>& trainings, bool withPatient, bool withNumber = false);
// RFC 4180 CSV with a header line; texts in UTF-8. Texts a spreadsheet would take for a
// formula are prefixed with an apostrophe.
std::string HistoryCsv(const std::vector<TrainingRecord>& trainings);
// Every field of one training as a JSON object on one line; the uid (made anew for every
// training received, so two equal runs would differ) only where the line is kept.
std::string TrainingJson(const TrainingRecord& t, bool withUid = false);
// The training back out of such a line (its id is left 0); nullopt and a short reason in
// Polish in `why` when the line is not one.
std::optional<TrainingRecord> ParseTrainingJson(std::string_view line, std::string& why);

// A change to what the JSON-lines history (Windows) already holds, kept as a line of its
// own after the trainings: {"event":"rename","from":..,"to":..,"merge":..},
// {"event":"delete","id":..} or {"event":"undelete","id":..}.
struct HistoryEvent {
  enum class Kind { Rename, Delete, Undelete } kind = Kind::Rename;
  std::string from, to;  // UTF-8, as the therapist typed them
  bool merge = false;
  std::int64_t id = 0;
};
std::string HistoryEventJson(const HistoryEvent& e);
// nullopt when the line is not an event (a training, or nothing readable).
std::optional<HistoryEvent> ParseHistoryEvent(std::string_view line);

// One training on the progress plot.
struct ProgressPoint {
  double when = 0;                    // start date-time
  std::optional<int> level;           // level reached, 1-based (none when no task was done)
  std::optional<double> shareRight;   // 0..1 (none without answers)
};
std::vector<ProgressPoint> ProgressFigures(const std::vector<TrainingRecord>& trainings);

}  // namespace kalmira::host
