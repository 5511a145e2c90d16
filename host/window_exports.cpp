/*
 * Turns a patient's stored trainings into a PDF or an xlsx file and a Polish status line.
 * ExportFromWindow looks the patient up in the history, asks ExportPath for a free name and hands
 * the trainings to the writer of the chosen format. Refusals and write errors come back as the
 * status text, with `written` left empty.
 */
#include "host/window_exports.h"

#include <cstdlib>
#include <filesystem>

#include "host/export_xlsx.h"
#include "host/history.h"
#include "host/report_pdf.h"

namespace kalmira::host {

namespace fs = std::filesystem;

std::string DocumentsFolder() {
  std::error_code ec;
  // A relative path, or one that is no directory, is passed over and the search goes on under
  // HOME. With ec a file system error does not throw; it counts as "no directory".
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d == '/' && fs::is_directory(d, ec)) return d;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return ".";
  for (const char* sub : {"Dokumenty", "Documents"})
    if (fs::is_directory(fs::path(home) / sub, ec)) return (fs::path(home) / sub).string();
  return home;
}

std::string ExportPath(const std::string& folder, const std::string& what, const std::string& patient,
                       const std::string& day, const char* extension) {
  // A name is data: no folder separators, no control characters, no leading dot.
  std::string name;
  // The unsigned type matters: as signed values the bytes of UTF-8 letters such as ł would be
  // negative, fall below 0x20 and turn into '_'.
  for (unsigned char c : patient) name += (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) ? '_' : static_cast<char>(c);
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(0, 1);
  if (name.size() > 120) name.resize(120);
  while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
  if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
  // An empty name drops its space too, so `what` and `day` stay one space apart.
  const std::string base = what + (name.empty() ? "" : " " + name) + " " + day;
  std::error_code ec;
  for (int n = 1;; ++n) {
    fs::path p = fs::path(folder) / (base + (n > 1 ? " (" + std::to_string(n) + ")" : "") + extension);
    if (!fs::exists(p, ec)) return p.string();
  }
}

std::string ExportFromWindow(WindowExport what, HistoryStore& history, const std::string& patient,
                             bool includeSimulated, const std::string& folder, const std::string& day,
                             std::string& written) {
  written.clear();
  if (patient.empty()) return "Najpierw wpisz lub wybierz pacjenta.";
  // The name from the history, not the text passed in, goes into the file name and the report.
  std::string known = history.PatientName(patient);
  std::vector<TrainingRecord> trainings = history.Trainings(patient, includeSimulated);
  if (known.empty() || trainings.empty()) return "Pacjent " + patient + " nie ma zapisanych treningów.";
  std::string error;
  if (what == WindowExport::Report) {
    const std::string path = ExportPath(folder, "Karta pacjenta", known, day, ".pdf");
    if (!WritePatientReport(known, {}, trainings, path, error)) return "Karty pacjenta nie zapisano: " + error;
    // Set only after the writer has succeeded.
    written = path;
    return "Zapisano kartę pacjenta: " + path;
  }
  const std::string path = ExportPath(folder, "Treningi", known, day, ".xlsx");
  if (!WriteHistoryXlsx(trainings, path, error)) return "Arkusza nie zapisano: " + error;
  written = path;
  return "Zapisano arkusz z treningami: " + path;
}

}  // namespace kalmira::host
