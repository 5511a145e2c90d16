#include "host/gui_run.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>

#include "forms/application.h"
#include "host/history.h"
#include "host/history_store.h"
#include "host/main_window.h"
#include "host/module_session.h"
#include "host/real_backend.h"
#include "host/report.h"
#include "host/results_keeper.h"
#include "host/trace.h"

namespace kalmira::host {

namespace {

using Clock = std::chrono::steady_clock;

// SIGTERM and SIGINT end the host the way closing its window does: a training under way
// ends and is stored, and results the history could not take are printed.
volatile std::sig_atomic_t stopRequested = 0;

#ifdef _WIN32
struct StopOnSignals {};  // the window's own close message does it there
#else
extern "C" void RequestStop(int) { stopRequested = 1; }

class StopOnSignals {
 public:
  StopOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = RequestStop;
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
  HostBackend(ScreenTrace& trace, Clock::time_point start) : trace_(trace), start_(start) {}
  TForm* mainWindow = nullptr;
  std::function<void()> afterFirstFrame;
  void Present(TForm& form, const render::Bitmap& frame, std::span<const Rect> changed) override {
    RealBackend::Present(form, frame, changed);
    if (&form == mainWindow && !readyReported_) {
      readyReported_ = true;
      auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
      trace_.Line("ready " + std::to_string(static_cast<int>(ms)));
      if (afterFirstFrame) afterFirstFrame();
    }
    trace_.Presented(form);
  }
  bool Poll() override {
    bool any = RealBackend::Poll();
    if (stopRequested && App()) App()->Terminate();
    // The control under the mouse, once it changes: a script knows its pointer has arrived.
    if (trace_.Enabled() && App()) {
      TForm* f = App()->ActiveForm();
      TControl* h = f ? f->HoverControl() : nullptr;
      std::string name = h ? h->Name().ToUtf8() : "";
      if (name != hover_) {
        hover_ = name;
        if (!name.empty()) trace_.Line("hover " + name);
      }
    }
    return any;
  }
  void FormHidden(TForm& form) override {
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
  bool readyReported_ = false;
  std::string hover_;
};

void ReportUnsaved(const ResultsKeeper& keeper) {
  for (const TrainingRecord& t : keeper.Unsaved())
    std::cerr << "kalmira-host: trening nie został zapisany w historii, jego wyniki: " << TrainingJson(t) << "\n";
}

}  // namespace

int RunWindow(const Options& options, const std::string& historyPath) {
  const auto start = Clock::now();
  ScreenTrace trace(options.trace);
  auto backendOwner = std::make_unique<HostBackend>(trace, start);
  HostBackend* backend = backendOwner.get();
  if (!backend->Ok()) {
    std::cerr << "kalmira-host: nie ma ekranu, na którym można otworzyć okno (DISPLAY nieustawione lub nieosiągalne).\n"
                 "Trening bez okna: kalmira-host --headless --simulate 0.8\n";
    return 3;
  }
  [[maybe_unused]] StopOnSignals stopOnSignals;
  TApplication app(std::move(backendOwner));
  app.SetTitle("Kalmira");
  TScreen screen(nullptr, &app);
  InstalledObjects previous = InstallApplication(&app, &screen);

  std::unique_ptr<HistoryStore> historyOwner = OpenHistory(historyPath);
  HistoryStore& history = *historyOwner;
  ResultsKeeper keeper(&history);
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
  std::unique_ptr<ModuleSession> session;
  window->SetIdentity("Wczytywanie modułu...");
  window->EmbedPanel(nullptr, "Wczytywanie " + modulePath + "...");
  window->SetStartEnabled(false);
  window->SetStatus(problems);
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
  };
  const TimerQueue::Id loadTimer = app.Timers().Create();
  backend->afterFirstFrame = [&] {
    app.Timers().Start(loadTimer, app.NowMs(), 1, [&] {
      app.Timers().Stop(loadTimer);
      loadModule();
      // Results that will not be kept are worth a word before the first training.
      if (!history.Ok())
        app.MessageBox(AnsiString::FromUtf8(history.Message() + "\n\nTreningi można prowadzić, ale ich wyniki nie "
                                                                "zostaną zapisane w historii."),
                       "Kalmira", MB_OK | MB_ICONWARNING);
    });
  };

  auto refresh = [&] {
    std::string p = window->Patient();
    std::vector<TrainingRecord> shown = p.empty() ? std::vector<TrainingRecord>{} : history.Trainings(p);
    if (!history.Ok())
      for (const TrainingRecord& t : keeper.Received())
        if (t.patient == p) shown.push_back(t);
    window->ShowTrainings(p, shown);
  };
  window->SetPatients(history.Patients());
  window->SetPatient(options.patient);
  refresh();
  window->OnPatientChanged = refresh;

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
    if (std::string notice = history.TakeNotice(); !notice.empty()) window->SetStatus(notice);
    else if (sent) window->SetStatus("Treningi czekające na wysłanie są już na serwerze.");
    showWaiting();
    refresh();
  });

  int trainingsRun = 0;
  window->OnStart = [&] {
    if (!session || !session->Ready()) return;
    std::string patient = window->Patient();
    if (patient.empty()) {
      window->SetStatus("Najpierw wpisz imię lub kod pacjenta.");
      window->PatientEdit()->SetFocus();
      return;
    }
    keeper.SetPatient(patient);
    const int number = history.PatientNumber(patient);
    const std::size_t before = keeper.Received().size();
    trace.Line("training " + patient);
    int rc = session->RunTraining(number, ++trainingsRun);
    std::string status;
    if (rc != 0) status = "Nie udało się wyświetlić ćwiczenia.";
    if (keeper.Received().size() > before) {
      const TrainingRecord& t = keeper.Received().back();
      if (t.id > 0) trace.Line("stored " + std::to_string(t.id));
      if (t.id < 0) trace.Line("spooled " + std::to_string(-t.id));
      status = "Ostatni trening: " + FormatWhen(t.startDateTime) + ", dobrze: " + std::to_string(t.correct) +
               ", źle: " + std::to_string(t.incorrect) + ".";
    }
    if (std::string p = keeper.TakeProblem(); !p.empty()) {
      status += (status.empty() ? "" : " ") + p;
      std::cerr << "kalmira-host: " << p << "\n";
      app.MessageBox(AnsiString::FromUtf8(p), "Kalmira", MB_OK | MB_ICONWARNING);
    }
    window->SetStatus(status);
    window->SetPatients(history.Patients());
    refresh();
    showWaiting();
  };

  window->Show();
  if (!problems.empty()) trace.Line("problem " + problems);
  app.Run();
  app.Timers().Stop(loadTimer);
  app.Timers().Stop(sendTimer);

  // The module's panel sits in our window: the module lets go of it before the window goes.
  session.reset();
  delete window;
  InstallApplication(previous.application, previous.screen);
  ReportUnsaved(keeper);
  return 0;
}

}  // namespace kalmira::host
