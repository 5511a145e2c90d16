#pragma once
// What the window's two buttons write: the patient file (PDF) and the patient's trainings as
// a spreadsheet, into the user's documents folder under names that say what they are.
#include <string>

#include "host/history_store.h"

namespace kalmira::host {

// $XDG_DOCUMENTS_DIR, else ~/Dokumenty or ~/Documents when there, else the home folder.
std::string DocumentsFolder();
// "<folder>/Karta pacjenta Zofia Łęcka 2026-12-31.pdf": the name without characters a file
// name cannot hold; a second file of the same day gets " (2)" and so on, never overwriting.
std::string ExportPath(const std::string& folder, const std::string& what, const std::string& patient,
                       const std::string& day, const char* extension);

enum class WindowExport { Report, Spreadsheet };
// Writes the file for the patient (with the simulated trainings when the window lists
// them); returns the line for the window's status (UTF-8) and sets `written` to the file's
// path ("" when nothing was written).
std::string ExportFromWindow(WindowExport what, HistoryStore& history, const std::string& patient,
                             bool includeSimulated, const std::string& folder, const std::string& day,
                             std::string& written);

}  // namespace kalmira::host
