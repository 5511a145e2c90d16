// kalmira-host: runs the exercise module for a therapist and keeps the results.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/cli.h"
#include "host/gui_run.h"
#include "host/history.h"
#include "host/progress_plot.h"
#include "host/report.h"
#include "host/simulate.h"
#ifndef _WIN32
#include "host/export_xlsx.h"
#include "host/report_pdf.h"
#endif

using namespace kalmira::host;

namespace {

std::string HistoryPathOf(const Options& o) { return o.historyPath.empty() ? History::DefaultPath() : o.historyPath; }

int Report(const History& h) {
  std::cerr << "kalmira-host: " << h.Message() << "\n";
  return h.Fault() == HistoryFault::CannotOpen ? kExitNoHistoryFile : kExitFailed;
}

// The trainings history and progress show; with --include-simulated and no --history, the
// simulated history beside the default one is read too.
bool Gather(const Options& o, std::vector<TrainingRecord>& out, std::string& knownAs, int& status) {
  History h(HistoryPathOf(o), History::Mode::ReadOnly);
  if (!h.Ok()) return status = Report(h), false;
  if (!h.Message().empty()) std::cerr << "kalmira-host: " << h.Message() << "\n";
  out = h.Trainings(o.patient, o.includeSimulated);
  if (!o.patient.empty()) knownAs = h.PatientName(o.patient);
  if (o.includeSimulated && o.historyPath.empty() && std::filesystem::exists(History::SimulatedPath())) {
    History sim(History::SimulatedPath(), History::Mode::ReadOnly);
    if (!sim.Ok()) return status = Report(sim), false;
    for (TrainingRecord& t : sim.Trainings(o.patient, true)) out.push_back(std::move(t));
    if (knownAs.empty() && !o.patient.empty()) knownAs = sim.PatientName(o.patient);
    std::stable_sort(out.begin(), out.end(),
                     [](const TrainingRecord& a, const TrainingRecord& b) { return a.startDateTime < b.startDateTime; });
  }
  return true;
}

int Undelete(const Options& o) {
  History h(HistoryPathOf(o));
  if (!h.Ok()) return Report(h);
  if (!h.UndeleteTraining(o.undeleteId)) {
    if (h.Fault() == HistoryFault::WriteFailed) return Report(h);
    std::cerr << "kalmira-host: w historii " << h.Path() << " nie ma usuniętego treningu nr " << o.undeleteId << ".\n";
    return kExitNotFound;
  }
  std::cout << "Przywrócono trening nr " << o.undeleteId << ".\n";
  return kExitOk;
}

int ShowHistory(const Options& o) {
  if (o.undeleteId) return Undelete(o);
  std::vector<TrainingRecord> trainings;
  std::string knownAs;
  int status = kExitOk;
  if (o.listDeleted) {
    History h(HistoryPathOf(o), History::Mode::ReadOnly);
    if (!h.Ok()) return Report(h);
    trainings = h.DeletedTrainings();
    if (trainings.empty()) std::cout << "Brak usuniętych treningów.\n";
    else std::cout << (o.csv ? HistoryCsv(trainings) : HistoryTable(trainings, true, true));
    return kExitOk;
  }
  if (!Gather(o, trainings, knownAs, status)) return status;
  if (!o.xlsxPath.empty()) {
#ifdef _WIN32
    std::cerr << "kalmira-host: arkusz .xlsx zapisuje tylko wersja dla Linuksa; użyj --csv.\n";
    return kExitFailed;
#else
    std::string error;
    if (!WriteHistoryXlsx(trainings, o.xlsxPath, error)) {
      std::cerr << "kalmira-host: " << error << "\n";
      return kExitFailed;
    }
    std::cout << o.xlsxPath << ": treningów: " << trainings.size() << "\n";
#endif
  } else if (o.csv) {
    std::cout << HistoryCsv(trainings);
  } else if (trainings.empty()) {
    std::cout << (o.patient.empty() ? "Brak zapisanych treningów.\n" : "Brak zapisanych treningów pacjenta " + VisibleText(o.patient) + ".\n");
  } else {
    std::cout << HistoryTable(trainings, o.patient.empty());
  }
  if (!o.patient.empty() && knownAs.empty()) return kExitNotFound;
  return kExitOk;
}

int WriteProgress(const Options& o) {
  std::vector<TrainingRecord> trainings;
  std::string knownAs;
  int status = kExitOk;
  if (!Gather(o, trainings, knownAs, status)) return status;
  if (knownAs.empty()) {
    std::cerr << "kalmira-host: w historii nie ma pacjenta " << VisibleText(o.patient) << "; wykresu nie zapisano.\n";
    return kExitNotFound;
  }
  if (trainings.empty()) std::cerr << "kalmira-host: brak zapisanych treningów pacjenta " << VisibleText(knownAs) << "; wykres jest pusty.\n";
  std::string why;
  if (!SaveProgressPng(ProgressFigures(trainings), ProgressTitle(knownAs), o.pngWidth, o.pngHeight, o.pngPath, &why)) {
    std::cerr << "kalmira-host: nie można zapisać " << o.pngPath << " (" << why << ").\n";
    return kExitFailed;
  }
  std::cout << o.pngPath << ": treningów: " << trainings.size() << "\n";
  return kExitOk;
}

int WriteReport(const Options& o) {
#ifdef _WIN32
  std::cerr << "kalmira-host: kartę pacjenta (PDF) tworzy tylko wersja dla Linuksa.\n";
  return kExitFailed;
#else
  ReportPeriod period;
  for (auto [text, end] : {std::pair{&o.fromDate, &period.from}, std::pair{&o.toDate, &period.to}}) {
    if (text->empty()) continue;
    *end = ParseIsoDate(*text);
    if (!*end) {
      std::cerr << "kalmira-host: --from i --to przyjmują datę RRRR-MM-DD, a nie \"" << VisibleText(*text) << "\".\n";
      return kExitUsage;
    }
  }
  if (period.from && period.to && *period.to < *period.from) {
    std::cerr << "kalmira-host: --to jest wcześniej niż --from.\n";
    return kExitUsage;
  }
  std::vector<TrainingRecord> trainings;
  std::string knownAs;
  int status = kExitOk;
  if (!Gather(o, trainings, knownAs, status)) return status;
  if (knownAs.empty()) {
    std::cerr << "kalmira-host: w historii nie ma pacjenta " << VisibleText(o.patient) << "; karty nie zapisano.\n";
    return kExitNotFound;
  }
  trainings = InPeriod(trainings, period);
  std::string error;
  if (!WritePatientReport(knownAs, period, trainings, o.pdfPath, error)) {
    std::cerr << "kalmira-host: " << error << "\n";
    return kExitFailed;
  }
  std::cout << o.pdfPath << ": treningów: " << trainings.size() << "\n";
  return kExitOk;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "kalmira-host: " << error << " Pomoc: kalmira-host --help\n";
    return kExitUsage;
  }
  switch (options->command) {
    case Command::Help: std::cout << Usage(); return kExitOk;
    case Command::History: return ShowHistory(*options);
    case Command::Progress: return WriteProgress(*options);
    case Command::Report: return WriteReport(*options);
    case Command::Simulate:
      return RunSimulation(*options, options->historyPath.empty() ? History::SimulatedPath() : options->historyPath);
    case Command::Window: return RunWindow(*options, HistoryPathOf(*options));
  }
  return kExitOk;
}
