#pragma once
// The patient file: a PDF of A4 pages with the patient, the period, the progress plot (as
// vectors), the table of trainings and the totals. Text is real text in the embedded
// Liberation fonts, so a reader finds the name with its Polish letters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/history.h"

namespace kalmira::host {

// A period of whole days; either end may be open. `to` is the last day included.
struct ReportPeriod {
  std::optional<double> from, to;  // date-time values of midnight
};

// "YYYY-MM-DD" as a date-time value; nullopt unless it is a real calendar date.
std::optional<double> ParseIsoDate(std::string_view text);
// The trainings started within the period, in their order.
std::vector<TrainingRecord> InPeriod(const std::vector<TrainingRecord>& trainings, const ReportPeriod& period);

// Totals over a patient's trainings, as the report prints them.
struct ReportTotals {
  int trainings = 0;
  double workTime = 0;  // days
  long long correct = 0, incorrect = 0, timeExp = 0, pauses = 0;
  std::optional<double> shareRight;     // 0..1, none without answers
  std::optional<double> meanReaction;   // seconds, over the trainings with answers in time
  std::optional<int> firstLevel, lastLevel;
};
ReportTotals Totals(const std::vector<TrainingRecord>& trainings);

// Writes the report of `trainings` (already limited to the period) to `path`; the file
// appears whole or not at all. False and one Polish sentence in `error` when it cannot.
bool WritePatientReport(const std::string& patient, const ReportPeriod& period,
                        const std::vector<TrainingRecord>& trainings, const std::string& path, std::string& error);

}  // namespace kalmira::host
