// kalmira-host: runs the exercise module for a therapist and keeps the results.
#include <cstdio>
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

int ShowHistory(const Options& o) {
  History h(HistoryPathOf(o), History::Mode::ReadOnly);
  if (!h.Ok()) {
    std::cerr << "kalmira-host: " << h.Message() << "\n";
    return h.Fault() == HistoryFault::CannotOpen ? 1 : 2;
  }
  if (!h.Message().empty()) std::cerr << "kalmira-host: " << h.Message() << "\n";
  auto trainings = h.Trainings(o.patient);
  if (!o.xlsxPath.empty()) {
#ifdef _WIN32
    std::cerr << "kalmira-host: arkusz .xlsx zapisuje tylko wersja dla Linuksa; użyj --csv.\n";
    return 2;
#else
    std::string error;
    if (!WriteHistoryXlsx(trainings, o.xlsxPath, error)) {
      std::cerr << "kalmira-host: " << error << "\n";
      return 2;
    }
    std::cout << o.xlsxPath << ": treningów: " << trainings.size() << "\n";
#endif
  } else if (o.csv) {
    std::cout << HistoryCsv(trainings);
  } else if (trainings.empty()) {
    std::cout << (o.patient.empty() ? "Brak zapisanych treningów.\n" : "Brak zapisanych treningów pacjenta " + o.patient + ".\n");
  } else {
    std::cout << HistoryTable(trainings, o.patient.empty());
  }
  return 0;
}

int WriteProgress(const Options& o) {
  History h(HistoryPathOf(o), History::Mode::ReadOnly);
  if (!h.Ok()) {
    std::cerr << "kalmira-host: " << h.Message() << "\n";
    return 2;
  }
  if (!h.Message().empty()) std::cerr << "kalmira-host: " << h.Message() << "\n";
  auto trainings = h.Trainings(o.patient);
  if (trainings.empty()) std::cerr << "kalmira-host: brak zapisanych treningów pacjenta " << o.patient << "; wykres jest pusty.\n";
  if (!SaveProgressPng(ProgressFigures(trainings), ProgressTitle(o.patient), o.pngWidth, o.pngHeight, o.pngPath)) {
    std::cerr << "kalmira-host: nie można zapisać " << o.pngPath << ".\n";
    return 2;
  }
  std::cout << o.pngPath << ": treningów: " << trainings.size() << "\n";
  return 0;
}

int WriteReport(const Options& o) {
#ifdef _WIN32
  std::cerr << "kalmira-host: kartę pacjenta (PDF) tworzy tylko wersja dla Linuksa.\n";
  return 2;
#else
  ReportPeriod period;
  for (auto [text, end] : {std::pair{&o.fromDate, &period.from}, std::pair{&o.toDate, &period.to}}) {
    if (text->empty()) continue;
    *end = ParseIsoDate(*text);
    if (!*end) {
      std::cerr << "kalmira-host: --from i --to przyjmują datę RRRR-MM-DD, a nie \"" << *text << "\".\n";
      return 64;
    }
  }
  if (period.from && period.to && *period.to < *period.from) {
    std::cerr << "kalmira-host: --to jest wcześniej niż --from.\n";
    return 64;
  }
  History h(HistoryPathOf(o), History::Mode::ReadOnly);
  if (!h.Ok()) {
    std::cerr << "kalmira-host: " << h.Message() << "\n";
    return 2;
  }
  if (!h.Message().empty()) std::cerr << "kalmira-host: " << h.Message() << "\n";
  auto all = h.Trainings(o.patient);
  if (all.empty()) {
    std::cerr << "kalmira-host: brak zapisanych treningów pacjenta " << o.patient << ".\n";
    return 1;
  }
  auto trainings = InPeriod(all, period);
  std::string error;
  if (!WritePatientReport(all.front().patient, period, trainings, o.pdfPath, error)) {
    std::cerr << "kalmira-host: " << error << "\n";
    return 2;
  }
  std::cout << o.pdfPath << ": treningów: " << trainings.size() << "\n";
  return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "kalmira-host: " << error << "\n" << Usage();
    return 64;
  }
  switch (options->command) {
    case Command::Help: std::cout << Usage(); return 0;
    case Command::History: return ShowHistory(*options);
    case Command::Progress: return WriteProgress(*options);
    case Command::Report: return WriteReport(*options);
    case Command::Simulate: return RunSimulation(*options, HistoryPathOf(*options));
    case Command::Window: return RunWindow(*options, HistoryPathOf(*options));
  }
  return 0;
}
