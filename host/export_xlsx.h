#pragma once
// The history as a spreadsheet (.xlsx): one row per training with real dates, durations and
// numbers under Polish headings, so a spreadsheet in any locale opens it without asking how
// to read it. The CSV stays for scripts.
#include <string>
#include <vector>

#include "host/history.h"

namespace kalmira::host {

// Writes the trainings to `path` (the file appears whole or not at all); false and one
// Polish sentence in `error` when it cannot.
bool WriteHistoryXlsx(const std::vector<TrainingRecord>& trainings, const std::string& path, std::string& error);

}  // namespace kalmira::host
