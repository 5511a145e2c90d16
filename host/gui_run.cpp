/*
 * Runs the interactive window from the display check to the exit status. RunWindow sets up the
 * backend, the application and the history, shows the window, and loads the module from a timer
 * that starts after the first frame. The window's events are handled by lambdas that capture
 * RunWindow's locals by reference, so they may run only while that function does. They share the
 * module session, the results keeper and three notes: whose settings the page holds, whose
 * training the summary shows, and the proposal on offer. HostBackend feeds the screen trace and
 * turns a stop signal into an orderly end of the application.
 */
#include "host/gui_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>

#include "forms/application.h"
#include "host/history.h"
#include "host/history_store.h"
#include "host/main_window.h"
#include "host/module_session.h"
#include "host/page_settings.h"
#include "host/patient_name.h"
#include "host/real_backend.h"
#include "host/report.h"
#include "host/results_keeper.h"
#include "host/trace.h"
#include "host/training_summary.h"
#ifndef _WIN32
#include "host/window_exports.h"
#endif
#include "text/datetime.h"

namespace kalmira::host {

namespace {

using Clock = std::chrono::steady_clock;

// SIGTERM and SIGINT end the host the way closing its window does: a training under way
// ends and is stored, and results the history could not take are printed.
volatile std::sig_atomic_t stopRequested = 0;

#ifdef _WIN32
struct StopOnSignals {};  // the window's own close message does it there
#else
// Sets a flag and nothing more, since little else is allowed inside a signal handler;
// HostBackend::Poll acts on it.
extern "C" void RequestStop(int) { stopRequested = 1; }

// Installs the handler for as long as the object lives and puts the previous actions back
// afterwards.
class StopOnSignals {
 public:
  StopOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = RequestStop;
    // System calls that a signal interrupts are restarted where the system can do so, rather than
    // failing with EINTR in code that does not expect it.
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &term_);
    sigaction(SIGINT, &sa, &int_);
  }
  ~StopOnSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &int_, nullptr);
  }

 private:
  struct sigaction term_ {}, int_ {};
};
#endif

// The real window, reporting what reaches the screen.
class HostBackend : public RealBackend {
 public:
  HostBackend(ScreenTrace& trace, Clock::time_point start)
      : trace_(trace), start_(start), sound_(RealBackend::Sound(), trace) {}
  // Set by RunWindow once the window exists; until then no form matches it and Present reports no
  // "ready".
  TForm* mainWindow = nullptr;
  // The tracing wrapper stands in front of the real device only when tracing is on; otherwise the
  // real device is handed out directly.
  SoundDevice* Sound() override { return trace_.Enabled() ? &sound_ : RealBackend::Sound(); }
#ifndef _WIN32
  // Why nothing will be heard ("" when the audio device works).
  std::string SoundProblem() {
    Audio().Probe();
    return Audio().Problem();
  }
#else
  std::string SoundProblem() { return ""; }
#endif
  // Called once, from inside Present, so it should do little itself: RunWindow uses it to start a
  // timer.
  std::function<void()> afterFirstFrame;
  void Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) override {
    RealBackend::Present(form, frame, changed);
    if (&form == mainWindow && !readyReported_) {
      // Set before the callback, so a further frame presented during it would not report "ready" a
      // second time.
      readyReported_ = true;
      auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
      trace_.Line("ready " + std::to_string(static_cast<int>(ms)));
      if (afterFirstFrame) afterFirstFrame();
    }
    trace_.Presented(form);
  }
  bool Poll() override {
    bool any = RealBackend::Poll();
    // The flag is not cleared, so every later Poll asks for the end again while an application is
    // installed.
    if (stopRequested && App()) App()->Terminate();
    // The control under the mouse, once it changes: a script knows its pointer has arrived.
    if (trace_.Enabled() && App()) {
      TForm* f = App()->ActiveForm();
      TControl* h = f ? f->HoverControl() : nullptr;
      std::string name = h ? h->Name().ToUtf8() : "";
      // Left and back onto the same control since the last look counts as arriving again.
      const unsigned changes = f ? f->HoverChanges() : 0;
      // Names alone would miss a pointer that leaves a button and returns between two polls; the
      // change count shows it. Counts are compared only within one form, as another form has its
      // own.
      if (name != hover_ || (f == hoverForm_ && changes != hoverChanges_)) {
        if (!name.empty()) trace_.Line("hover " + name);
      }
      hover_ = name;
      hoverForm_ = f;
      hoverChanges_ = changes;
    }
    return any;
  }
  void FormHidden(TForm& form) override {
    // The trace hears of it first, while the form is still whole; FormDestroyed keeps the same
    // order.
    trace_.FormGone(form);
    RealBackend::FormHidden(form);
  }
  void FormDestroyed(TForm& form) override {
    trace_.FormGone(form);
    RealBackend::FormDestroyed(form);
  }

 private:
  ScreenTrace& trace_;
  Clock::time_point start_;
  TracedSound sound_;
  bool readyReported_ = false;
  std::string hover_;
  // Compared with the active form but never dereferenced, so it may outlive the form it points to.
  TForm* hoverForm_ = nullptr;
  unsigned hoverChanges_ = 0;
};

// Last resort for results that reached neither the history nor a waiting list: they are printed as
// JSON on stderr, one training per line.
void ReportUnsaved(const ResultsKeeper& keeper) {
  for (const TrainingRecord& t : keeper.Unsaved())
    std::cerr << "kalmira-host: trening nie został zapisany w historii, jego wyniki: " << TrainingJson(t) << "\n";
}

// The text the exercise window showed last in its centre line: how the training ended.
std::string LastCentreText(ModuleSession& session) {
  // Gives "" when the exercise window or its line is missing. OnStart passes the text to EndOf
  // together with the record.
  TForm* w = session.ExerciseWindow();
  TControl* line = w ? w->FindControl("Line1") : nullptr;
  return line ? line->Caption().ToUtf8() : "";
}

// The smallest value the page's field (with its spinner) takes; 0 when it has none.
int SmallestValue(TWinControl* page, const std::string& field) {
  TControl* c = page ? page->FindControl(AnsiString(field)) : nullptr;
  // The class name is checked before the static_cast below, which checks nothing itself.
  if (!c || c->ClassName() != "TEdit") return 0;
  TUpDown* ud = static_cast<TEdit*>(c)->UpDown();
  // A spinner's limits may be given in reverse: Min 100 and Max 1 yield 1.
  return ud ? std::min(ud->Min(), ud->Max()) : 0;
}

}  // namespace

// The order of the locals matters. Each is destroyed before those declared above it, so the keeper
// goes before the history it points to, and the signal handlers stay until the application is
// gone.
int RunWindow(const Options& options, const std::string& historyPath) {
  const auto start = Clock::now();
  const char* kNoDisplay =
      "kalmira-host: nie ma ekranu, na którym można otworzyć okno (DISPLAY nieustawione lub nieosiągalne); "
      "trening bez okna: kalmira-host --headless --simulate 0.8\n";
#ifndef _WIN32
  // Without either variable no video driver can show a window: say so before one is tried.
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as not set.
  if ((!x || !*x) && (!wayland || !*wayland)) {
    std::cerr << kNoDisplay;
    return kExitNoDisplay;
  }
#endif
  ScreenTrace trace(options.trace);
  auto backendOwner = std::make_unique<HostBackend>(trace, start);
  // Ownership moves to the application below; this plain pointer stays valid as long as app lives,
  // which the DisplayLost check at the end relies on.
  HostBackend* backend = backendOwner.get();
  // The variables can be set while the display cannot be reached; that case ends with the same
  // message and status.
  if (!backend->Ok()) {
    std::cerr << kNoDisplay;
    return kExitNoDisplay;
  }
  [[maybe_unused]] StopOnSignals stopOnSignals;
  TApplication app(std::move(backendOwner));
  app.SetTitle("Kalmira");
  TScreen screen(nullptr, &app);
  ScopedApplication installed(&app, &screen);

  std::unique_ptr<HistoryStore> historyOwner = OpenHistory(historyPath);
  HistoryStore& history = *historyOwner;
  ResultsKeeper keeper(&history);
  // The cases are tried in this order: a notice that trainings wait here, a history that cannot be
  // used, then a usable one with something to tell. The text stays in problems, to which
  // loadModule may add its own.
  std::string problems = history.TakeNotice();
  if (!problems.empty()) {
    // A server that cannot take trainings now: they wait on this computer.
    problems += " Treningi zostaną zapisane na tym komputerze i wysłane, gdy serwer odpowie.";
    std::cerr << "kalmira-host: " << problems << "\n";
  } else if (!history.Ok()) {
    problems = history.Message() + " Treningi można prowadzić, ale ich wyniki nie zostaną w niej zapisane.";
    std::cerr << "kalmira-host: " << problems << "\n";
  } else if (!history.Message().empty()) {
    problems = history.Message();  // earlier results it could not read back
    std::cerr << "kalmira-host: " << problems << "\n";
  }

  auto* window = new THostWindow(&app);
  app.SetMainForm(window);
  backend->mainWindow = window;

  // The window comes first; the module (its data file, its settings page) loads right after
  // the first frame is on screen.
  const std::string modulePath = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
  // Null until the load timer has fired, though the window can already be used; the handlers
  // therefore test it first.
  std::unique_ptr<ModuleSession> session;
  window->SetIdentity("Wczytywanie modułu...");
  window->EmbedPanel(nullptr, "Wczytywanie " + modulePath + "...");
  window->SetStartEnabled(false);
  window->SetStatus(problems);
  // Filled in further down. loadModule sees the later value because it captures the variable by
  // reference and runs from the event loop.
  std::function<void()> afterModule;
  // A module can be loaded without being ready, or be ready without a settings page. Loaded
  // decides what the panel area shows, Ready decides whether Start is enabled.
  auto loadModule = [&] {
    session = std::make_unique<ModuleSession>(modulePath, app, screen);
    if (!session->Loaded()) {
      window->SetIdentity("Brak modułu");
      window->EmbedPanel(nullptr, session->Problem());
    } else {
      const ModuleIdentity& id = session->Identity();
      window->SetIdentity("Moduł: " + id.title + "   (nazwa " + id.name + ", id " + id.id + ")");
      window->SetCaption(AnsiString::FromUtf8(id.title + THostWindow::kCaptionSuffix));
      window->EmbedPanel(session->Panel(), session->Panel() ? "" : "Moduł nie ma strony ustawień.");
    }
    if (!session->Ready()) {
      std::cerr << "kalmira-host: " << session->Problem() << "\n";
      problems += (problems.empty() ? "" : " ") + session->Problem();
      trace.Line("problem " + problems);
    }
    window->SetStartEnabled(session->Ready());
    window->SetStatus(problems);
    auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    trace.Line((session->Ready() ? "module " : "module-failed ") + std::to_string(static_cast<int>(ms)));
    if (afterModule) afterModule();
  };
  const TimerQueue::Id loadTimer = app.Timers().Create();
  backend->afterFirstFrame = [&] {
    app.Timers().Start(loadTimer, app.NowMs(), 1, [&] {
      // Stopped before the slow work, so the load happens once even if the timer queue runs again
      // while the message box is open.
      app.Timers().Stop(loadTimer);
      loadModule();
      // Results that will not be kept are worth a word before the first training.
      if (!history.Ok())
        app.MessageBox(AnsiString::FromUtf8(history.Message() + "\n\nTreningi można prowadzić, ale ich wyniki nie "
                                                                "zostaną zapisane w historii."),
                       "Kalmira", MB_OK | MB_ICONWARNING);
    });
  };

  // The page's own values, for a patient without trainings; taken when the module loads.
  std::string pageDefaults;
  // Whose settings the page holds: a known patient's folded name, "" for the defaults.
  std::optional<std::string> settingsOf;
  // Whose training the summary shows.
  std::string summaryOf;
  // Filled after a training, used by OnApplyProposal, and dropped when it is applied, when another
  // training starts or when the patient changes.
  std::optional<Proposal> proposal;

  // The latest training by start time, stored or not. Received trainings with a nonzero id are
  // left out, as the history has already taken them; those with id 0 exist only in the keeper.
  auto lastTraining = [&](const std::string& known) -> std::optional<TrainingRecord> {
    std::vector<TrainingRecord> all = history.Trainings(known, options.includeSimulated);
    for (const TrainingRecord& t : keeper.Received())
      if (!t.id && FoldPatientName(t.patient) == FoldPatientName(known)) all.push_back(t);
    if (all.empty()) return std::nullopt;
    return *std::max_element(all.begin(), all.end(), [](const TrainingRecord& a, const TrainingRecord& b) {
      return a.startDateTime < b.startDateTime;
    });
  };
  // Gives the spelling on record for a typed name, or "" for a stranger. The history is asked
  // first, then the trainings received since the start, so a patient whose results could not be
  // stored is still known.
  auto knownName = [&](const std::string& p) {
    if (p.empty()) return std::string();
    std::string known = history.PatientName(p);
    if (known.empty())
      for (const TrainingRecord& t : keeper.Received())
        if (FoldPatientName(t.patient) == FoldPatientName(p)) known = t.patient;
    return known;
  };
  // Choosing or typing a known patient puts that patient's last settings on the page; any
  // other name gets the page's defaults, never the previous patient's values.
  auto applyPatientSettings = [&] {
    TWinControl* panel = session && session->Ready() ? session->Panel() : nullptr;
    if (!panel) return;
    const std::string known = knownName(window->Patient());
    std::optional<TrainingRecord> last = known.empty() ? std::nullopt : lastTraining(known);
    const std::string key = last ? FoldPatientName(known) : "";
    // Leaves the user's edits alone while the key is the same: going from one unknown name to
    // another keeps "" and changes nothing. The first call gets through even for "", because
    // settingsOf is still empty then.
    if (settingsOf == key) return;
    settingsOf = key;
    PageSettingsOutcome outcome =
        last ? ApplyPageSettings(panel, last->props, last->total > 0 ? last->levelStop : 0)
             : ApplyPageSettings(panel, pageDefaults, 0);
    window->SetNote(DescribeOutcome(outcome));
    trace.Line(last ? "settings " + known : "settings-defaults");
  };
  // Brings the list in line with the name in the window. With an unusable history the received
  // trainings are added from memory.
  auto refresh = [&] {
    std::string p = window->Patient();
    const std::string known = knownName(p);
    std::vector<TrainingRecord> shown = known.empty() ? std::vector<TrainingRecord>{}
                                                      : history.Trainings(known, options.includeSimulated);
    if (!history.Ok())
      for (const TrainingRecord& t : keeper.Received())
        if (FoldPatientName(t.patient) == FoldPatientName(p)) shown.push_back(t);
    window->ShowTrainings(known.empty() ? p : known, shown);
    // The summary and the proposal belong to one patient.
    if (FoldPatientName(p) != summaryOf) {
      window->ShowSummary({});
      window->ShowProposal("");
      proposal.reset();
    }
  };
  auto patientChanged = [&] {
    refresh();
    applyPatientSettings();
  };
  window->SetPatients(history.Patients(options.includeSimulated));
  window->SetPatient(options.patient);
  // The first fill is done by a direct call, before the handler is attached. The settings follow
  // in afterModule, since there is no page yet.
  refresh();
  window->OnPatientChanged = patientChanged;
  afterModule = [&] {
    if (!session->Ready() || !session->Panel()) return;
    // Read before a patient's settings are applied; the other way round, that patient's values
    // would become everyone's defaults.
    pageDefaults = PageSettingsText(session->Panel());
    applyPatientSettings();
  };

  // Trainings the server could not take yet: how many wait, sent again every 30 s.
  int waitingShown = -1;
  auto showWaiting = [&] {
    const int n = history.Waiting();
    if (n == waitingShown) return;
    waitingShown = n;
    window->SetWaiting(WaitingText(n));
    trace.Line("waiting " + std::to_string(n));
  };
  showWaiting();
  const TimerQueue::Id sendTimer = app.Timers().Create();
  app.Timers().Start(sendTimer, app.NowMs(), 30000, [&] {
    if (history.Waiting() == 0) return;
    const bool sent = history.SendWaiting();
    // A notice from the store takes precedence over the success text.
    if (std::string notice = history.TakeNotice(); !notice.empty()) window->SetStatus(notice);
    else if (sent) window->SetStatus("Treningi czekające na wysłanie są już na serwerze.");
    showWaiting();
    refresh();
  });

  int trainingsRun = 0;
  // Runs one training from start to finish: settles the name, clears the old summary, runs the
  // exercise, then reads from the keeper what came of it. The window's lists are brought up to
  // date last.
  window->OnStart = [&] {
    if (!session || !session->Ready()) return;
    std::string patient = TidyPatientName(window->Patient());
    if (patient.empty()) {
      window->SetStatus("Najpierw wpisz imię lub kod pacjenta.");
      window->PatientEdit()->SetFocus();
      return;
    }
    // A known patient keeps the spelling first written.
    if (std::string known = knownName(patient); !known.empty()) patient = known;
    keeper.SetPatient(patient);
    const int number = history.PatientNumber(patient);
    // Taken before the run, because RunTraining's return value does not tell whether results
    // arrived: a count going from 2 to 3 means that back() is this training.
    const std::size_t before = keeper.Received().size();
    window->ShowSummary({});
    window->ShowProposal("");
    proposal.reset();
    trace.Line("training " + patient);
    int rc = session->RunTraining(number, ++trainingsRun);
    std::string status;
    if (rc != 0) status = "Nie udało się wyświetlić ćwiczenia.";
    if (keeper.Received().size() > before) {
      const TrainingRecord& t = keeper.Received().back();
      // The id's sign tells where the training went: 12 is stored under that number, -4 waits as
      // number 4 to be sent, and 0 was not kept.
      if (t.id > 0) trace.Line("stored " + std::to_string(t.id));
      if (t.id < 0) trace.Line("spooled " + std::to_string(-t.id));
      // Has to be set before refresh() below, which would otherwise take the new summary for
      // another patient's and clear it.
      summaryOf = FoldPatientName(patient);
      window->ShowSummary(SummaryLines(t, EndOf(LastCentreText(*session), t)));
      // Asked twice: the first answer names the field concerned, the second respects the smallest
      // value which that field takes. The second may offer nothing, and then no proposal is shown.
      if (auto p = ProposeReactionTime(t, 0)) {
        proposal = ProposeReactionTime(t, SmallestValue(session->Panel(), p->control));
        window->ShowProposal(proposal ? proposal->line : "");
      }
      // The page holds what the training wrote back: it is this patient's now.
      settingsOf = FoldPatientName(patient);
      if (t.id == 0 && !history.Ok()) status = "Ostatni trening nie został zapisany w historii.";
    }
    // Asked even when no training arrived, and added to a status already set rather than replacing
    // it.
    if (std::string p = keeper.TakeProblem(); !p.empty()) {
      status += (status.empty() ? "" : " ") + p;
      std::cerr << "kalmira-host: " << p << "\n";
      app.MessageBox(AnsiString::FromUtf8(p), "Kalmira", MB_OK | MB_ICONWARNING);
    }
    window->SetStatus(status);
    window->SetPatients(history.Patients(options.includeSimulated));
    refresh();
    showWaiting();
  };

  // Writes the proposal to the page as a settings text with a single entry: a control C and 4
  // seconds give "C=4; ". If the page does not take it in full, the proposal stays on offer.
  window->OnApplyProposal = [&] {
    if (!proposal || !session || !session->Panel()) return;
    const std::string entry = proposal->control + "=" + std::to_string(proposal->seconds);
    PageSettingsOutcome o = ApplyPageSettings(session->Panel(), entry + "; ", 0);
    if (!o.Complete()) {
      window->SetStatus(DescribeOutcome(o));
      return;
    }
    window->SetStatus("Zastosowano czas reakcji " + std::to_string(proposal->seconds) + " s.");
    window->ShowProposal("");
    proposal.reset();
    trace.Line("applied " + entry);
  };

  window->OnRename = [&](const std::string& typed) {
    const std::string from = knownName(window->Patient());
    const std::string to = TidyPatientName(typed);
    if (from.empty() || !history.Ok()) {
      window->SetStatus("Zmiana nazwy: najpierw wybierz pacjenta z zapisanymi treningami.");
      return;
    }
    if (to.empty()) {
      window->SetStatus("Zmiana nazwy: wpisz nową nazwę w polu obok przycisku.");
      return;
    }
    // The first attempt forbids merging, so two patients' trainings are not joined without a
    // question; the second, with true, follows only after a yes.
    RenameOutcome r = history.RenamePatient(from, to, false);
    if (r == RenameOutcome::WouldMerge) {
      const std::string target = history.PatientName(to);
      const int answer = app.MessageBox(
          AnsiString::FromUtf8("Pacjent " + target + " ma już zapisane treningi.\n\nPołączyć treningi pacjenta " +
                               from + " z treningami pacjenta " + target + "? Będą odtąd treningami jednego pacjenta."),
          "Kalmira", MB_YESNO | MB_ICONQUESTION);
      if (answer != IDYES) {
        window->SetStatus("Nie zmieniono nazwy pacjenta " + from + ".");
        return;
      }
      r = history.RenamePatient(from, to, true);
    }
    if (r != RenameOutcome::Renamed && r != RenameOutcome::Merged) {
      window->SetStatus(r == RenameOutcome::Failed ? history.Message() : "Nie zmieniono nazwy pacjenta " + from + ".");
      return;
    }
    // Read back from the history, whose spelling of the name may differ from the one typed.
    const std::string now = history.PatientName(to);
    trace.Line("renamed " + from + " -> " + now);
    window->SetStatus(r == RenameOutcome::Merged ? "Połączono treningi pacjenta " + from + " z treningami pacjenta " + now + "."
                                                 : "Pacjent " + from + " nazywa się teraz " + now + ".");
    // After a merge settingsOf keeps the old name, so the next applyPatientSettings loads the
    // settings of the joined patient's latest training.
    if (r == RenameOutcome::Renamed) settingsOf = FoldPatientName(now);  // the page stays as it is
    // The summary follows its patient to the new name; otherwise the next refresh would clear it.
    summaryOf = summaryOf == FoldPatientName(from) ? FoldPatientName(now) : summaryOf;
    window->NewNameEdit()->SetText("");
    window->SetPatients(history.Patients(options.includeSimulated));
    window->SetPatient(now);
  };

  // The patient file and the spreadsheet, into the documents folder.
  auto exportFor = [&](int what) {
#ifdef _WIN32
    (void)what;
    window->SetStatus("Kartę pacjenta i arkusz zapisuje wersja dla Linuksa; tu: kalmira-host history --csv.");
#else
    std::string written;
    const std::string line = ExportFromWindow(what ? WindowExport::Spreadsheet : WindowExport::Report, history,
                                              window->Patient(), options.includeSimulated, DocumentsFolder(),
                                              FormatDateTime("yyyy-mm-dd", Now()).ToUtf8(), written);
    window->SetStatus(line);
    // An empty written means that no file was made; line holds the text for the user in both
    // cases.
    trace.Line(written.empty() ? "export-failed" : "exported " + written);
#endif
  };
  window->OnReport = [&] { exportFor(0); };
  window->OnSpreadsheet = [&] { exportFor(1); };

  // Asks first, and changes nothing on any answer but yes. Afterwards the list is refreshed, but
  // the settings on the page stay as they are.
  window->OnDelete = [&](std::int64_t id, const std::string& line) {
    const std::string who = knownName(window->Patient());
    const std::string ids = std::to_string(id);
    const int answer = app.MessageBox(
        AnsiString::FromUtf8("Usunąć ten trening pacjenta " + who + "?\n\n" + line +
                             "\n\nTrening zostanie odłożony na bok; przywraca go polecenie\n"
                             "kalmira-host history --undelete " + ids),
        "Kalmira", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
    if (!history.DeleteTraining(id)) {
      window->SetStatus(history.Message().empty() ? "Nie udało się usunąć treningu nr " + ids + "." : history.Message());
      return;
    }
    trace.Line("deleted " + ids);
    window->SetStatus("Usunięto trening nr " + ids + " (przywraca go: kalmira-host history --undelete " + ids + ").");
    window->SetPatients(history.Patients(options.includeSimulated));
    refresh();
  };

  // Prompts are spoken: a host that cannot be heard says so.
  if (std::string quiet = backend->SoundProblem(); !quiet.empty()) {
    window->SetSoundWarning("Brak dźwięku: " + quiet + "; polecenia i słowa ćwiczenia nie będą słyszalne.");
    std::cerr << "kalmira-host: brak dźwięku: " << quiet << ".\n";
  }
  window->Show();
  // Covers what was known before the module loads; loadModule writes its own line if the module
  // adds a problem.
  if (!problems.empty()) trace.Line("problem " + problems);
  // Returns when the window is closed or Terminate is called. The timers are stopped next, as
  // their callbacks use the session and the window deleted below.
  app.Run();
  app.Timers().Stop(loadTimer);
  app.Timers().Stop(sendTimer);

  // The module's panel sits in our window: the module lets go of it before the window goes.
  session.reset();
  delete window;
  installed.Restore();
  // Comes after the loop and the teardown, so a training that ended because the window closed is
  // counted too.
  ReportUnsaved(keeper);
  if (backend->DisplayLost()) {
    std::cerr << "kalmira-host: połączenie z ekranem zostało zerwane (serwer X zakończył pracę); przerwany trening "
                 "zapisano w historii.\n";
    return kExitNoDisplay;
  }
  return kExitOk;
}

}  // namespace kalmira::host
