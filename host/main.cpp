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
#include "host/history_store.h"
#include "host/host_config.h"
#include "host/progress_plot.h"
#include "host/report.h"
#include "host/simulate.h"
#ifndef _WIN32
#include "host/export_xlsx.h"
#include "host/history_pg.h"
#include "host/report_pdf.h"
#endif

using namespace kalmira::host;

namespace {

// --history, else the history host.conf names, else the default file.
std::string HistoryPathOf(const Options& o) {
  if (!o.historyPath.empty()) return o.historyPath;
  static const HostConfig config = [] {
    HostConfig c = ReadHostConfig();
    if (!c.problem.empty()) std::cerr << "kalmira-host: " << c.problem << "\n";
    return c;
  }();
  return config.history.empty() ? History::DefaultPath() : config.history;
}

int Report(const HistoryStore& h) {
  std::cerr << "kalmira-host: " << h.Message() << "\n";
  return h.Fault() == HistoryFault::CannotOpen ? kExitNoHistoryFile : kExitFailed;
}

// The trainings history and progress show; with --include-simulated and no --history, the
// simulated history beside the default one is read too.
bool Gather(const Options& o, std::vector<TrainingRecord>& out, std::string& knownAs, int& status) {
  std::unique_ptr<HistoryStore> store = OpenHistory(HistoryPathOf(o), HistoryStore::Mode::ReadOnly);
  HistoryStore& h = *store;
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
  std::unique_ptr<HistoryStore> store = OpenHistory(HistoryPathOf(o));
  HistoryStore& h = *store;
  if (!h.Ok()) return Report(h);
  if (!h.UndeleteTraining(o.undeleteId)) {
    if (h.Fault() == HistoryFault::WriteFailed) return Report(h);
    std::cerr << "kalmira-host: w historii " << h.Where() << " nie ma usuniętego treningu nr " << o.undeleteId << ".\n";
    return kExitNotFound;
  }
  std::cout << "Przywrócono trening nr " << o.undeleteId << ".\n";
  return kExitOk;
}

// A workstation's SQLite history into a server, as often as wanted: each training keeps its
// uid, so one copied before is not copied again.
int CopyTo(const Options& o) {
#ifdef _WIN32
  std::cerr << "kalmira-host: kopiowanie na serwer działa tylko w wersji dla Linuksa.\n";
  return kExitFailed;
#else
  const std::string from = HistoryPathOf(o);
  if (IsServerAddress(from)) {
    std::cerr << "kalmira-host: --copy-to kopiuje plik historii; wskaż go przez --history PLIK.\n";
    return kExitUsage;
  }
  History source(from, History::Mode::ReadOnly);
  if (!source.Ok()) return Report(source);
  PgHistory target(o.copyTo);
  if (!target.Ok()) return Report(target);
  std::vector<TrainingRecord> all = source.Trainings({}, true);
  const std::size_t setAside = source.DeletedTrainings().size();
  std::size_t copied = 0;
  for (const TrainingRecord& t : all) {
    if (target.Store(t) <= 0) {
      std::cerr << "kalmira-host: " << target.Message() << " Skopiowano " << copied << " z " << all.size()
                << " treningów; ponowienie dokończy resztę bez podwójnych wpisów.\n";
      return kExitFailed;
    }
    ++copied;
  }
  std::cout << "Skopiowano " << copied << " treningów z " << from << " do " << target.Where() << ".";
  if (setAside) std::cout << " Usuniętych (" << setAside << ") nie kopiowano.";
  std::cout << "\n";
  return kExitOk;
#endif
}

int ShowHistory(const Options& o) {
  if (o.undeleteId) return Undelete(o);
  if (!o.copyTo.empty()) return CopyTo(o);
  std::vector<TrainingRecord> trainings;
  std::string knownAs;
  int status = kExitOk;
  if (o.listDeleted) {
    std::unique_ptr<HistoryStore> store = OpenHistory(HistoryPathOf(o), HistoryStore::Mode::ReadOnly);
    HistoryStore& h = *store;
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
