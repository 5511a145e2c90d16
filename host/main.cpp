// kalmira-host: runs the exercise module for a therapist and keeps the results.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
  // Read at most once in a run, on the first call without --history, so its problem is printed
  // once. With --history the file is not opened at all.
  static const HostConfig config = [] {
    HostConfig c = ReadHostConfig();
    if (!c.problem.empty()) std::cerr << "kalmira-host: " << c.problem << "\n";
    return c;
  }();
  return config.history.empty() ? History::DefaultPath() : config.history;
}

int Report(const HistoryStore& h) {
  std::cerr << "kalmira-host: " << h.Message() << "\n";
  // Only a history that cannot be opened has its own exit code; the other faults share
  // kExitFailed.
  return h.Fault() == HistoryFault::CannotOpen ? kExitNoHistoryFile : kExitFailed;
}

// The trainings history and progress show; with --include-simulated and no --history, the
// simulated history beside the default one is read too.
bool Gather(const Options& o, std::vector<TrainingRecord>& out, std::string& knownAs, int& status) {
  std::unique_ptr<HistoryStore> store = OpenHistory(HistoryPathOf(o), HistoryStore::Mode::ReadOnly);
  HistoryStore& h = *store;
  // The comma sets the exit status and then returns false; callers pass that status on unchanged.
  if (!h.Ok()) return status = Report(h), false;
  // A store can be usable and still have something to say; that goes to stderr and the command
  // continues.
  if (!h.Message().empty()) std::cerr << "kalmira-host: " << h.Message() << "\n";
  out = h.Trainings(o.patient, o.includeSimulated);
  // Asked separately from the trainings, so that callers can tell a known patient with an empty
  // list from an unknown one.
  if (!o.patient.empty()) knownAs = h.PatientName(o.patient);
  if (o.includeSimulated && o.historyPath.empty() && std::filesystem::exists(History::SimulatedPath())) {
    History sim(History::SimulatedPath(), History::Mode::ReadOnly);
    if (!sim.Ok()) return status = Report(sim), false;
    for (TrainingRecord& t : sim.Trainings(o.patient, true)) out.push_back(std::move(t));
    // The spelling in the main history wins; the simulated one serves only when the patient is
    // unknown there.
    if (knownAs.empty() && !o.patient.empty()) knownAs = sim.PatientName(o.patient);
    // Each list arrives in order, but the simulated one was appended whole, so the two are merged
    // by start time. At equal times the main history's trainings stay first.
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
    // False can mean a missing training or a failed write; the fault tells them apart, so a write
    // error is not reported as "not found".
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
  // Only a file can be the source, and the address may have come from host.conf, so the message
  // points to --history.
  if (IsServerAddress(from)) {
    std::cerr << "kalmira-host: --copy-to kopiuje plik historii; wskaż go przez --history PLIK.\n";
    return kExitUsage;
  }
  // Opened for writing so that a file of an older schema is upgraded in place: the uids its
  // trainings get then are kept, and a second copy finds them again.
  if (std::error_code ec; !std::filesystem::is_regular_file(from, ec)) {
    // A directory ends here as well as a missing path, before anything is opened for writing.
    std::cerr << "kalmira-host: Historia wyników " << from << ": plik nie istnieje.\n";
    return kExitNoHistoryFile;
  }
  History source(from);
  if (!source.Ok()) return Report(source);
  // Uses the server store directly, not the spooling one: a training the server refuses must stop
  // the copy and be reported, not wait in the local spool.
  PgHistory target(o.copyTo);
  if (!target.Ok()) return Report(target);
  // Simulated trainings are copied too. Those set aside are only counted, for the closing message.
  std::vector<TrainingRecord> all = source.Trainings({}, true);
  const std::size_t setAside = source.DeletedTrainings().size();
  std::size_t copied = 0;
  for (const TrainingRecord& t : all) {
    // A training copied earlier returns its existing id and so counts as copied. If the 41st of
    // 100 fails, the message says 40 of 100; a new run starts from the first again and passes over
    // those 40 without doubling them.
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
  // Restoring and copying are tried before the listings and end the command, so the options for
  // table, CSV or spreadsheet have no effect with them.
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
  // Checked after the output: an unknown patient still gets the empty table, CSV or spreadsheet,
  // but the exit code says so. A known patient without trainings ends with kExitOk.
  if (!o.patient.empty() && knownAs.empty()) return kExitNotFound;
  return kExitOk;
}

int WriteProgress(const Options& o) {
  std::vector<TrainingRecord> trainings;
  std::string knownAs;
  int status = kExitOk;
  if (!Gather(o, trainings, knownAs, status)) return status;
  // An unknown patient gets no file, while a known one without trainings gets an empty plot and a
  // warning.
  if (knownAs.empty()) {
    std::cerr << "kalmira-host: w historii nie ma pacjenta " << VisibleText(o.patient) << "; wykresu nie zapisano.\n";
    return kExitNotFound;
  }
  if (trainings.empty()) std::cerr << "kalmira-host: brak zapisanych treningów pacjenta " << VisibleText(knownAs) << "; wykres jest pusty.\n";
  std::string why;
  // The title carries the stored spelling of the name, not the one typed.
  if (!SaveProgressPng(ProgressFigures(trainings), ProgressTitle(knownAs), o.pngWidth, o.pngHeight, o.pngPath, &why)) {
    std::cerr << "kalmira-host: " << why << "\n";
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
  // Pairs each option's text with the end of the period it fills; they are pointers, so the parsed
  // date lands in `period` itself. An empty text leaves that end open. Both dates are checked
  // before the history is opened.
  for (auto [text, end] : {std::pair{&o.fromDate, &period.from}, std::pair{&o.toDate, &period.to}}) {
    if (text->empty()) continue;
    *end = ParseIsoDate(*text);
    if (!*end) {
      std::cerr << "kalmira-host: --from i --to przyjmują datę RRRR-MM-DD, a nie \"" << VisibleText(*text) << "\".\n";
      return kExitUsage;
    }
  }
  // Only a strictly earlier end is refused, so the same day for both gives a period of one day.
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
  // Narrowed only after the patient is known to exist, so a patient with nothing in the period
  // still gets a report instead of "not found".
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

#ifndef _WIN32
// std::cout's bytes go to descriptor 1 through checked writes, so a table or CSV sent into a
// file on a full disk is reported with the system's reason. Each flush and each full buffer
// is written at once, keeping the order with the trace lines that go through stdio.
class CheckedStdout : public std::streambuf {
 public:
  // Takes the place of std::cout's own buffer and remembers it. The destructor must put it back,
  // or output at program exit would reach a destroyed object.
  CheckedStdout() : previous_(std::cout.rdbuf(this)) { setp(buf_, buf_ + sizeof buf_); }
  ~CheckedStdout() override {
    Drain();
    std::cout.rdbuf(previous_);
  }
  // The first write error's errno after writing what is left; 0 when all was written.
  int Finish() {
    // Needed because the last bytes may still sit in the buffer, and an error shows only when they
    // are written.
    Drain();
    return error_;
  }

 protected:
  // Called when the buffer is full: the 8193rd character causes the first 8192 to be written and
  // is then stored at the start of the emptied buffer. An eof argument asks only for the writing.
  // On failure the returned eof puts std::cout in a bad state, so later output is dropped.
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    // Start and length are taken before setp resets the pointers; the bytes themselves stay in
    // buf_ until written. After an error they are discarded, and error_ keeps the first reason.
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    setp(buf_, buf_ + sizeof buf_);
    while (left > 0 && error_ == 0) {
      // A write may take only part: if 5000 of 8192 bytes go out, the loop continues with the
      // remaining 3192.
      ssize_t n = ::write(1, p, left);
      if (n < 0 && errno == EINTR) continue;
      // A write of zero bytes counts as an input/output error, as retrying it could loop forever.
      if (n <= 0) error_ = n < 0 ? errno : EIO;
      else p += n, left -= static_cast<std::size_t>(n);
    }
    return error_ == 0;
  }
  std::streambuf* previous_;
  char buf_[8192];
  int error_ = 0;
};
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
  // Created before anything is printed, so that the help text and every table pass through the
  // checked writes.
  CheckedStdout checkedStdout;
#endif
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "kalmira-host: " << error << " Pomoc: kalmira-host --help\n";
    return kExitUsage;
  }
  int status = kExitOk;
  switch (options->command) {
    case Command::Help: std::cout << Usage(); break;
    case Command::History: status = ShowHistory(*options); break;
    case Command::Progress: status = WriteProgress(*options); break;
    case Command::Report: status = WriteReport(*options); break;
    case Command::Simulate:
      // Without --history a simulation goes to its own file and does not ask HistoryPathOf, which
      // keeps simulated trainings out of a history named in host.conf.
      status = RunSimulation(*options, options->historyPath.empty() ? History::SimulatedPath() : options->historyPath);
      break;
    case Command::Window: status = RunWindow(*options, HistoryPathOf(*options)); break;
  }
  // A table, CSV or JSON line sent into a file on a full disk is lost as surely as a file of
  // our own: say so instead of ending as if it had been written.
#ifdef _WIN32
  const int lost = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout ? EIO : 0;
#else
  // Called here and not left to the destructor, which runs after the exit status is fixed.
  const int lost = checkedStdout.Finish();
#endif
  if (lost) {
    std::cerr << "kalmira-host: nie można zapisać wyniku na standardowe wyjście (" << std::strerror(lost) << ").\n";
    // A command that already failed keeps its own, more exact code.
    if (status == kExitOk) status = kExitFailed;
  }
  return status;
}
