/*
 * Runs one training of the module on the headless backend, with a random patient pressing the
 * answer buttons. While RunTraining runs, a function rescheduled every 100 ms of backend time
 * looks for those buttons and plans a click after a drawn reaction time. The ResultsKeeper takes
 * in the result, which is then printed as JSON and turned into an exit status. SimulationBackend
 * draws changed windows only if snapshots or the trace need them. The application and backend must
 * outlive the history, keeper and module session, which is why these live in an inner block.
 */
#include "host/simulate.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <random>

#include "forms/application.h"
#include "forms/backend/headless/headless_backend.h"
#include "forms/dialogs.h"
#include "forms/std_ctrls.h"
#include "host/history.h"
#include "host/history_store.h"
#include "host/module_session.h"
#include "host/output_file.h"
#include "host/report.h"
#include "host/results_keeper.h"
#include "host/trace.h"
#include "text/datetime.h"

namespace kalmira::host {

namespace {

// Frames are made only when asked for: with snapshots on, every change is drawn and kept.
class SimulationBackend : public HeadlessBackend {
 public:
  // The base class's Sound() is named outright: the override would return sound_ itself, which is
  // just being built here.
  SimulationBackend(TDateTime start, std::string dir, ScreenTrace& trace)
      : HeadlessBackend(start), dir_(std::move(dir)), trace_(trace), sound_(HeadlessBackend::Sound(), trace) {}
  SoundDevice* Sound() override { return trace_.Enabled() ? &sound_ : HeadlessBackend::Sound(); }
  bool Poll() override {
    // The base does its work first, so the frames drawn below show the state after it.
    bool any = HeadlessBackend::Poll();
    if ((dir_.empty() && !trace_.Enabled()) || !App()) return any;
    for (TForm* f : App()->ShownForms()) {
      // Unchanged windows are skipped, so each picture in the series stands for a repaint.
      if (!f->NeedsPaint()) continue;
      const render::Bitmap& frame = f->RenderFrame();
      // Told before the folder is checked, so the trace goes on without snapshots and after a
      // failed write.
      trace_.Presented(*f);
      if (dir_.empty() || failed_) continue;
      char name[32];
      std::snprintf(name, sizeof name, "/%05d.png", count_ + 1);
      // After the first failure the series has a hole: no more screens are written.
      std::string error;
      if (SavePngFile(frame, dir_ + name, error)) {
        // Counted only once written, so the names run from 00001 without gaps and Snapshots()
        // gives the number of files.
        ++count_;
      } else {
        failed_ = true;
        std::cerr << "kalmira-host: " << error << " Dalszych obrazów ekranu nie zapisano.\n";
      }
    }
    return any;
  }
  int Snapshots() const { return count_; }
  bool SnapshotsFailed() const { return failed_; }

 private:
  std::string dir_;
  ScreenTrace& trace_;
  TracedSound sound_;
  int count_ = 0;
  bool failed_ = false;
};

// The same numbers from the same seed on every machine: the generator's raw output is fixed
// by the standard, the distributions' is not, so the shapes are made here.
class Patient {
 public:
  Patient(double shareRight, unsigned seed) : share_(shareRight), gen_(seed) {}
  // The shift leaves 27 bits, and adding 0.5 before dividing by 2^27 keeps the result off both 0
  // and 1. ReactionSeconds takes its logarithm, which has no finite value at 0.
  double Uniform() { return ((gen_() >> 5) + 0.5) / 134217728.0; }  // (0, 1)
  // A share of 1 makes every answer right and a share of 0 none, since Uniform() reaches neither
  // end.
  bool AnswersRight() { return Uniform() < share_; }
  // Seconds from the question to the answer: mostly 1.5 to 5 s, now and then longer.
  double ReactionSeconds() {
    // The Box-Muller transform: two uniform numbers give one normally distributed z around 0.
    double z = std::sqrt(-2.0 * std::log(Uniform())) * std::cos(6.283185307179586 * Uniform());
    // z = 0 gives 2.8 s, z = -2 about 1.6 s and z = 2 about 5.7 s. The result stays above 0.8 s
    // and is capped at 25 s.
    return std::min(25.0, 0.8 + 2.0 * std::exp(0.45 * z));
  }

 private:
  double share_;
  std::mt19937 gen_;
};

// `out` is null when there is no form or no such control. It may be set even when the answer is
// false, so callers go by the return value.
bool ShowingControl(TForm* form, const char* name, TControl*& out) {
  out = form ? form->FindControl(name) : nullptr;
  return out && out->Showing() && out->EnabledInTree();
}

}  // namespace

int RunSimulation(const Options& options, const std::string& historyPath) {
  // Used for the patient and, if given in the options, for the start time as well: seed 4000
  // leaves 4000 % 3600 = 400 seconds, so the run starts at 09:06:40.
  const unsigned seed = options.seed ? *options.seed : std::random_device{}();
  // A seeded run starts at a fixed time of today's date, so the module's own order of items
  // repeats too; otherwise at the wall clock's time.
  TDateTime start = options.seed ? Date() + EncodeTime(9, 0, 0, 0) + (seed % 3600) * kOneSecond : SystemNow();
  // A folder that already exists is no error. Failing here ends the run before any training
  // starts.
  if (!options.snapshotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.snapshotsDir, ec);
    if (ec) {
      std::cerr << "kalmira-host: nie można utworzyć " << options.snapshotsDir << ": " << ec.message() << ".\n";
      return kExitFailed;
    }
  }
  ScreenTrace trace(options.trace);
  auto owned = std::make_unique<SimulationBackend>(start, options.snapshotsDir, trace);
  // Ownership moves into the application on the next line; this plain pointer is valid for as long
  // as `app` lives.
  SimulationBackend* backend = owned.get();
  TApplication app(std::move(owned));
  app.SetTitle("Kalmira");
  TScreen screen(nullptr, &app);
  ScopedApplication installed(&app, &screen);

  int status = 0;
  {
    // The locals of this block go in reverse order, also on an early return: first the session,
    // then the keeper, then the store the keeper points to.
    std::unique_ptr<HistoryStore> store = OpenHistory(historyPath);
    HistoryStore& history = *store;
    // An unusable history does not stop the training. Its record keeps id 0, which later gives
    // kExitNotStored.
    if (!history.Ok()) std::cerr << "kalmira-host: " << history.Message() << " Trening odbędzie się bez zapisu.\n";
    else if (std::string notice = history.TakeNotice(); !notice.empty()) std::cerr << "kalmira-host: " << notice << "\n";
    else if (!history.Message().empty()) std::cerr << "kalmira-host: " << history.Message() << "\n";
    ResultsKeeper keeper(&history);
    keeper.SetPatient(options.patient);
    keeper.SetSimulated(true);

    // Message boxes are answered with their default button and reported.
    backend->OnModal = [&](TForm& f) {
      // The cast below relies on this test of the class name; other modal forms are left alone.
      if (f.ClassName() != "TMessageForm") return;
      std::cerr << "kalmira-host: komunikat: " << static_cast<TMessageForm&>(f).MessageText().ToUtf8() << "\n";
      // The box may be gone by the time the answer is due, so the scheduled code checks the token
      // before touching the form.
      TAliveToken alive = f.AliveToken();
      TForm* form = &f;
      backend->Schedule(backend->NowMs() + 500, [form, alive] {
        if (alive.expired()) return;
        for (int i = 0; i < form->ControlCount(); ++i)
          if (TButton* b = form->Controls(i)->AsButton(); b && b->Default()) {
            form->SetModalResult(b->ModalResult());
            return;
          }
        // A box without a default button is closed with mrOk, so it cannot hold up the run.
        form->SetModalResult(mrOk);
      });
    };
    backend->OnStall = [&](const std::string& what) {
      std::cerr << "kalmira-host: symulowany trening utknął: " << what << ".\n";
      // Later steps set the status only while it is still 0, so a stall is what the caller gets to
      // see.
      status = kExitStalled;
    };

    const std::string modulePath = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
    ModuleSession session(modulePath, app, screen);
    if (!session.Ready()) {
      std::cerr << "kalmira-host: " << session.Problem() << "\n";
      return kExitFailed;
    }
    if (TWinControl* panel = session.Panel()) (void)panel;  // the page keeps its settings in the module's form

    // The simulated patient looks at the screen ten times a second; when an answer button
    // shows, it answers after its reaction time (supervised: the therapist marks what it said).
    Patient patient(options.shareRight, seed);
    // `pending` allows one planned answer at a time; without it every look during the reaction
    // time would plan another click.
    bool done = false, pending = false;
    std::function<void()> look = [&] {
      if (done) return;
      TForm* w = session.ExerciseWindow();
      TControl *yes = nullptr, *no = nullptr, *next = nullptr;
      // Both marking buttons must be usable for a supervised exercise; only otherwise is the
      // single "next" button considered.
      bool supervised = ShowingControl(w, "PDobrze", yes) && ShowingControl(w, "PZle", no);
      bool independent = !supervised && ShowingControl(w, "PDalej", next);
      if ((supervised || independent) && !pending) {
        pending = true;
        const bool right = patient.AnswersRight();
        const auto delay = static_cast<std::int64_t>(patient.ReactionSeconds() * 1000);
        // `w`, `right` and `supervised` are copied because this call of `look` is over when the
        // click runs; the variables taken by reference belong to RunSimulation.
        backend->Schedule(backend->NowMs() + delay, [&, w, right, supervised] {
          pending = false;
          TControl* target = nullptr;
          // Looked up again, as the buttons may have gone during the delay. Then nothing is
          // clicked, and a later look can plan a new answer.
          if (!ShowingControl(w, supervised ? (right ? "PDobrze" : "PZle") : "PDalej", target)) return;
          // The click goes to the middle of the button in form coordinates: origin 100 and width
          // 80 give x = 140.
          Point o = target->FormOrigin();
          const int x = o.x + target->Width() / 2, y = o.y + target->Height() / 2;
          // Any of these events may close the window, so the token is checked before each further
          // one.
          TAliveToken alive = w->AliveToken();
          w->DispatchMouseMove(0, x, y);
          if (!alive.expired()) w->DispatchMouseDown(mbLeft, ssLeft, x, y);
          if (!alive.expired()) w->DispatchMouseUp(mbLeft, 0, x, y);
        });
      }
      backend->Schedule(backend->NowMs() + 100, look);
    };
    backend->Schedule(backend->NowMs() + 100, look);

    const int number = history.PatientNumber(options.patient);
    int rc = session.RunTraining(number, 1);
    // Stops `look` from answering and from scheduling itself again.
    done = true;
    if (rc != 0) {
      std::cerr << "kalmira-host: nie udało się wyświetlić ćwiczenia.\n";
      status = status ? status : kExitFailed;
    } else if (keeper.Received().empty()) {
      std::cerr << "kalmira-host: trening zakończył się bez wyników.\n";
      status = status ? status : kExitNoResults;
    } else {
      const TrainingRecord& t = keeper.Received().back();
      std::cout << TrainingJson(t) << std::endl;
      // A positive id is a row in the history, a negative one a place in the spool, printed
      // without its sign; 0 means the record was not stored.
      if (t.id > 0) trace.Line("stored " + std::to_string(t.id));
      if (t.id < 0) trace.Line("spooled " + std::to_string(-t.id));
      if (std::string p = keeper.TakeProblem(); !p.empty()) std::cerr << "kalmira-host: " << p << "\n";
      if (t.id == 0) status = status ? status : kExitNotStored;
      if (std::string w = WaitingText(history.Waiting()); !w.empty()) std::cerr << "kalmira-host: " << w << ".\n";
    }
    if (!options.snapshotsDir.empty())
      std::cerr << "kalmira-host: " << backend->Snapshots() << " obrazów ekranu w " << options.snapshotsDir << "\n";
    // Missing pictures decide the status only if the training itself ended without a problem.
    if (backend->SnapshotsFailed()) status = status ? status : 2;
    session.Close();
  }
  // Runs after the block above has released the session, keeper and history, while the application
  // still exists.
  installed.Restore();
  return status;
}

}  // namespace kalmira::host
