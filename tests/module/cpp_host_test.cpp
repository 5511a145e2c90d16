// A host built on its own copy of the window library: it passes its headless application
// and screen to the built libqel_Kalmira.so, embeds the settings page in a form of its
// own, changes settings there the way a therapist does, and runs whole trainings through
// ShowExerForm. Everything of the module is reached through the eight exported names and
// ClassName(), never through the module's type information.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/backend/headless/headless_backend.h"
#include "driver/test_driver.h"
#include "driver/test_script.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/std_ctrls.h"
#include "kalmira/host_abi.h"
#include "media/resdat_writer.h"
#include "platform/files.h"

// In the sanitizer build: unloading drops what the module's copy keeps for the whole
// process (its default application and screen, fonts), which the leak check at exit
// would report. The check runs before the first unload instead, while all the module
// still holds is reachable.
extern "C" const char* __asan_default_options() { return "leak_check_at_exit=0"; }
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace kalmira {
namespace {

// The module loaded by path and its eight entry points.
class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      error_ = dlerror();
      return;
    }
    Look(Initialize, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS);
    Look(Show, KALMIRA_NAME_SHOW_EXER_FORM);
    Look(ExerForm, KALMIRA_NAME_GET_EXER_FORM_ADDRESS);
    Look(PropForm, KALMIRA_NAME_GET_PROP_FORM_ADDRESS);
    Look(Panel, KALMIRA_NAME_GET_PANEL_ADDRESS);
    Look(Finalize, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS);
    Look(ScriptInfo, KALMIRA_NAME_GET_SCRIPT_INFO);
    Look(SetCallback, KALMIRA_NAME_SET_CALLBACK_FUNCTION);
  }
  ~LoadedModule() { Unload(); }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  bool Ok() const { return handle_ && error_.empty(); }
  const std::string& Error() const { return error_; }
  void Unload() {
    if (!handle_) return;
    static bool unloadedBefore = false;
    if (!unloadedBefore && __lsan_do_recoverable_leak_check)
      EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks while the module was loaded (above)";
    unloadedBefore = true;
    dlclose(handle_);
    handle_ = nullptr;
  }

  KALMIRA_INITIALIZE_SCRIPT_FORMS_FN Initialize = nullptr;
  KALMIRA_SHOW_EXER_FORM_FN Show = nullptr;
  KALMIRA_GET_ADDRESS_FN ExerForm = nullptr, PropForm = nullptr, Panel = nullptr;
  KALMIRA_FINALIZE_SCRIPT_FORMS_FN Finalize = nullptr;
  KALMIRA_GET_SCRIPT_INFO_FN ScriptInfo = nullptr;
  KALMIRA_SET_CALLBACK_FUNCTION_FN SetCallback = nullptr;

 private:
  template <class Fn>
  void Look(Fn& fn, const char* name) {
    void* sym = dlsym(handle_, name);
    if (!sym) error_ += std::string("missing \"") + name + "\" ";
    fn = reinterpret_cast<Fn>(sym);
  }
  void* handle_ = nullptr;
  std::string error_;
};

// What the host keeps of each training: the record and a copy of its texts, taken while
// the callback runs (the texts are valid only then).
struct Reported {
  TRN_RESULTS record{};
  std::string props, script;
};
std::vector<Reported> g_reports;
void OnResults(TRN_RESULTS* r) {
  Reported rep;
  rep.record = *r;
  rep.props = r->Props ? r->Props : "";
  rep.script = r->Script ? r->Script : "";
  rep.record.Props = rep.record.Script = nullptr;
  g_reports.push_back(rep);
}

LoadedModule* g_finalizeFromCallback = nullptr;
void FinalizeInCallback(TRN_RESULTS* r) {
  OnResults(r);
  g_finalizeFromCallback->Finalize();
}

std::string LibraryPath() { return (std::filesystem::path(KALMIRA_MODULE_DIR) / "libqel_Kalmira.so").string(); }

bool Shown(TControl* c) { return c && c->Visible(); }

class CppHost : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    hostForm = new TForm(&d.App());
    hostForm->SetName("HostForm");
    hostForm->SetBounds(0, 0, 900, 700);
    hostButton = new TButton(hostForm);
    hostButton->SetName("BHost");
    hostButton->SetParent(hostForm);
    hostButton->SetBounds(620, 600, 100, 30);
    hostButton->OnClick = [this](TObject*) { ++hostClicks; };
    hostForm->Show();
    ASSERT_TRUE(module.Ok()) << module.Error();
  }
  void TearDown() override {
    // A test that stopped half-way leaves windows whose code goes with the library.
    if (module.Ok()) module.Finalize();
    module.Unload();
    delete hostForm;
    EXPECT_TRUE(d.NoFormsLeft());
  }

  TForm* ExerciseWindow() const { return static_cast<TForm*>(module.ExerForm()); }
  TControl* ModuleControl(const char* name) const { return d.Find(ExerciseWindow(), name); }

  // A therapist who marks every answer right until the window closes.
  TestScript MarkEveryAnswerRight() {
    while (ExerciseWindow()->Visible()) {
      co_await d.Until([this] { return Shown(ModuleControl("PDobrze")) || !ExerciseWindow()->Visible(); }, 120,
                       "the answer buttons or the end");
      if (!ExerciseWindow()->Visible()) break;
      d.Click(ModuleControl("PDobrze"));
      co_await d.Until([this] { return !Shown(ModuleControl("PDobrze")); }, 30, "the mark taken");
    }
  }

  // A patient who signals two answers given, then the therapist ends with Escape at the
  // third task.
  TestScript TwoAnswersThenEscape() {
    for (int i = 0; i < 2; ++i) {
      co_await d.Until([this] { return Shown(ModuleControl("PDalej")); }, 120, "the answer button");
      d.PressKey(VK_RETURN);
      co_await d.Until([this] { return !Shown(ModuleControl("PDalej")); }, 30, "the answer taken");
    }
    // The second answer is recorded once the next task begins.
    co_await d.Until([this] { return Shown(ModuleControl("PDalej")); }, 120, "the third task");
    d.PressKey(VK_ESCAPE);
  }

  TestScript EscapeAtOnce() {
    co_await d.Seconds(2);
    d.PressKey(VK_ESCAPE);
  }

  TestDriver d;
  TForm* hostForm = nullptr;
  TButton* hostButton = nullptr;
  int hostClicks = 0;
  LoadedModule module{LibraryPath()};
};

TEST_F(CppHost, EmbeddedPageSettingsReachTwoWholeTrainingsAndTheHostIsUntouchedAfterUnload) {
  TApplication* app = &d.App();
  TScreen* screen = Screen;
  ASSERT_EQ(module.Initialize(app, screen), 0);
  ASSERT_EQ(module.SetCallback(OnResults), 0);

  auto* exer = ExerciseWindow();
  auto* propForm = static_cast<TForm*>(module.PropForm());
  auto* panel = static_cast<TWinControl*>(module.Panel());
  ASSERT_TRUE(exer && propForm && panel);
  EXPECT_EQ(exer->ClassName(), "TKalmiraMainForm");
  EXPECT_EQ(propForm->ClassName(), "TKalmiraPanelForm");
  EXPECT_EQ(panel->ClassName(), "TPanel");
  // The settings form is the host application's, the exercise window the module's own;
  // both are on the host application's list of forms and run on its loop.
  EXPECT_EQ(propForm->Owner(), app);
  ASSERT_NE(exer->Owner(), nullptr);
  EXPECT_NE(exer->Owner(), app);
  EXPECT_EQ(exer->Owner()->ClassName(), "TApplication");
  const auto& forms = app->Forms();
  EXPECT_NE(std::find(forms.begin(), forms.end(), propForm), forms.end());
  EXPECT_NE(std::find(forms.begin(), forms.end(), exer), forms.end());

  // The therapist's page inside the host's window.
  panel->SetParent(hostForm);
  panel->SetBounds(0, 0, 608, 385);
  d.Type(hostForm, "KalmiraECzasTreningu", "5");
  d.Click(hostForm, "KalmiraCkInformacjaSluchowa");  // off on a fresh page
  d.RunFor(1);

  // First training: supervised, every answer right, ended by the training time.
  d.Start([this] { return MarkEveryAnswerRight(); });
  EXPECT_EQ(module.Show(11, 22), 0);
  ASSERT_EQ(g_reports.size(), 1u);
  const TRN_RESULTS& first = g_reports[0].record;
  EXPECT_EQ(first.HostValue1, 11);
  EXPECT_EQ(first.HostValue2, 22);
  EXPECT_GT(first.Total, 0);
  EXPECT_EQ(first.Correct, first.Total);
  EXPECT_EQ(first.UsrBreak, 0);
  EXPECT_NE(g_reports[0].props.find("KalmiraECzasTreningu=5; "), std::string::npos) << g_reports[0].props;
  EXPECT_NE(g_reports[0].props.find("KalmiraCkInformacjaSluchowa=1; "), std::string::npos) << g_reports[0].props;
  EXPECT_NE(g_reports[0].props.find("KalmiraRBNadzorowany=1; "), std::string::npos) << g_reports[0].props;

  // Second training: the page switched to independent work; ended with Escape.
  d.Click(hostForm, "KalmiraRBSamodzielny");
  d.RunFor(1);
  d.Start([this] { return TwoAnswersThenEscape(); });
  EXPECT_EQ(module.Show(11, 22), 0);
  ASSERT_EQ(g_reports.size(), 2u);
  const TRN_RESULTS& second = g_reports[1].record;
  EXPECT_EQ(second.HostValue1, 11);
  EXPECT_EQ(second.HostValue2, 22);
  EXPECT_EQ(second.Total, 2);
  EXPECT_EQ(second.UsrBreak, 1);
  EXPECT_NE(g_reports[1].props.find("KalmiraRBSamodzielny=1; "), std::string::npos) << g_reports[1].props;
  EXPECT_NE(g_reports[1].props.find("KalmiraECzasTreningu=5; "), std::string::npos) << g_reports[1].props;

  // Without a callback a training still runs and ends, and nothing is reported.
  ASSERT_EQ(module.SetCallback(nullptr), 0);
  d.Start([this] { return EscapeAtOnce(); });
  EXPECT_EQ(module.Show(1, 2), 0);
  EXPECT_EQ(g_reports.size(), 2u);
  for (const auto& box : d.MessageBoxes()) ADD_FAILURE() << "message box: " << box.text.ToUtf8();

  module.Finalize();
  EXPECT_EQ(module.ExerForm(), nullptr);
  EXPECT_EQ(module.Panel(), nullptr);
  module.Unload();

  // The host's objects are its own again and keep working.
  EXPECT_EQ(Application, app);
  EXPECT_EQ(Screen, screen);
  ASSERT_EQ(app->Forms().size(), 1u);
  EXPECT_EQ(app->Forms()[0], hostForm);
  ASSERT_EQ(hostForm->ControlCount(), 1);
  EXPECT_EQ(hostForm->Controls(0), hostButton);
  d.RunFor(5);
  EXPECT_TRUE(d.Click(hostForm, "BHost"));
  EXPECT_EQ(hostClicks, 1);
}

TEST_F(CppHost, FinalizeFromInsideTheCallbackWaitsForTheTrainingToEnd) {
  ASSERT_EQ(module.Initialize(&d.App(), Screen), 0);
  g_finalizeFromCallback = &module;
  module.SetCallback(FinalizeInCallback);
  d.Start([this] { return EscapeAtOnce(); });
  EXPECT_EQ(module.Show(5, 6), 0);
  EXPECT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(module.ExerForm(), nullptr);
  EXPECT_EQ(module.PropForm(), nullptr);
  EXPECT_EQ(module.Show(5, 6), -1);
  g_finalizeFromCallback = nullptr;
}

// An exception that leaves the modal showing once the training has started (here from
// the host's own modal hook, as a backend failing to show the window would) is shown in
// a plain message box, wrapped with an empty message when it is no std::exception, and
// the window is closed: nothing of that training goes on ticking or sounding behind the
// host's back.
TEST_F(CppHost, AnExceptionDuringAShowingIsShownAndEndsThatTraining) {
  ASSERT_EQ(module.Initialize(&d.App(), Screen), 0);
  module.SetCallback(OnResults);
  // Question sounds from the first task on, so a training left running is heard.
  static_cast<TWinControl*>(module.Panel())->SetParent(hostForm);
  d.Click(hostForm, "KalmiraCkInformacjaSluchowa");
  const struct {
    const char* name;
    void (*raise)();
    const char* shown;
  } cases[] = {
      {"std::exception", [] { throw std::runtime_error("Brak okna"); }, "Brak okna"},
      {"anything else", [] { throw 7; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool armed = true;
    d.OnModal = [&](TForm& f) {
      if (armed && f.ClassName() == "TKalmiraMainForm") {
        armed = false;
        c.raise();
      }
    };
    const std::size_t boxes = d.MessageBoxes().size();
    EXPECT_EQ(module.Show(1, 2), -1);
    ASSERT_EQ(d.MessageBoxes().size(), boxes + 1);
    const MessageBoxRecord& box = d.MessageBoxes().back();
    EXPECT_EQ(box.text.ToUtf8(), c.shown);
    EXPECT_EQ(box.type, static_cast<int>(mtCustom));
    EXPECT_EQ(box.buttons, static_cast<unsigned>(mbOK));
    EXPECT_FALSE(ExerciseWindow()->Visible());
    EXPECT_EQ(ModuleControl("ControlBar"), nullptr);

    const std::size_t sounds = d.Sounds().size(), reports = g_reports.size();
    d.RunFor(30);
    EXPECT_EQ(d.Sounds().size(), sounds);
    EXPECT_EQ(g_reports.size(), reports);
  }
  d.OnModal = nullptr;
}

// The module's daily log, all days together (the clock is the host's, virtual here).
std::string ModuleLogs() {
  std::string all;
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(KALMIRA_MODULE_DIR) / "Log/qel_Kalmira", ec))
    if (f.path().extension() == ".log") {
      std::ifstream in(f.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), {});
    }
  return all;
}

// When the message that would tell of a failed showing cannot be shown either, what the
// guard caught goes to the module's daily log and nothing unwinds into the host.
TEST_F(CppHost, WhatTheMessageOfAFailedShowingCouldNotShowGoesToTheDailyLog) {
  ASSERT_EQ(module.Initialize(&d.App(), Screen), 0);
  module.SetCallback(OnResults);
  const std::string unique = "okno komunikatu zablokowane " + std::to_string(::getpid());
  bool armed = true;
  d.OnModal = [&](TForm& f) {
    if (armed && f.ClassName() == "TKalmiraMainForm") {
      armed = false;
      throw std::runtime_error("Brak okna");
    }
  };
  d.AnswerMessageBox = [&](const MessageBoxRecord&) -> TModalResult { throw std::runtime_error(unique); };
  EXPECT_EQ(module.Show(1, 2), -1);
  d.OnModal = nullptr;
  d.AnswerMessageBox = nullptr;
  EXPECT_FALSE(ExerciseWindow()->Visible());
  EXPECT_NE(ModuleLogs().find("ShowExerForm (message): " + unique), std::string::npos);
  // The module goes on: the next training is shown and reported.
  const std::size_t reports = g_reports.size();
  d.Start([this] { return EscapeAtOnce(); });
  EXPECT_EQ(module.Show(3, 4), 0);
  ASSERT_EQ(g_reports.size(), reports + 1);
  EXPECT_EQ(g_reports.back().record.HostValue1, 3);
}

TEST_F(CppHost, APanelThatWentWithAHostWindowIsNoLongerHandedOutOrRead) {
  ASSERT_EQ(module.Initialize(&d.App(), Screen), 0);
  module.SetCallback(OnResults);
  auto* other = new TForm(&d.App());
  other->SetBounds(0, 0, 700, 500);
  static_cast<TWinControl*>(module.Panel())->SetParent(other);
  other->Show();
  d.RunFor(1);
  delete other;  // without giving the panel back first
  EXPECT_EQ(module.Panel(), nullptr);
  EXPECT_NE(module.PropForm(), nullptr);

  d.Start([this] { return EscapeAtOnce(); });
  EXPECT_EQ(module.Show(3, 4), 0);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].record.HostValue1, 3);
  EXPECT_EQ(g_reports[0].props, "");
}

// A host whose clock fails while the module makes its windows: the exception unwinds
// through the module and reaches the host application's exception display (wrapped with
// an empty message when it is no std::exception); what was made stays until finalised.
class FailingClock : public HeadlessBackend {
 public:
  void (*raise)() = nullptr;
  TDateTime Now() override {
    if (raise) raise();
    return HeadlessBackend::Now();
  }
};

TEST(CppHostInitialisation, AnExceptionIsShownByTheHostApplicationAndGivesMinusOne) {
  const struct {
    const char* name;
    void (*raise)();
    const char* shown;
  } cases[] = {
      {"std::exception", [] { throw std::runtime_error("Zegar stoi"); }, "Zegar stoi"},
      {"anything else", [] { throw 7; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto backend = std::make_unique<FailingClock>();
    FailingClock* clock = backend.get();
    TApplication app(std::move(backend));
    TScreen screen(nullptr, &app);
    std::vector<std::string> shown;
    app.OnException = [&](TObject*, const std::exception& e) { shown.push_back(e.what()); };
    {
      LoadedModule module(LibraryPath());
      ASSERT_TRUE(module.Ok()) << module.Error();
      clock->raise = c.raise;
      EXPECT_EQ(module.Initialize(&app, &screen), -1);
      clock->raise = nullptr;
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.shown);
      EXPECT_EQ(module.Initialize(&app, &screen), -1);  // once only, even after a failure
      module.Finalize();
      EXPECT_EQ(module.ExerForm(), nullptr);
      EXPECT_EQ(module.PropForm(), nullptr);
    }
    EXPECT_TRUE(app.Forms().empty());
  }
}

// The module reads the data file beside the host's executable, so this case runs in a
// copy of this program in a folder whose data file holds no word lists.
constexpr const char* kNoListsChild = "KALMIRA_NO_LISTS_CHILD";

void NoListsChild() {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  LoadedModule module(LibraryPath());
  ASSERT_TRUE(module.Ok()) << module.Error();
  EXPECT_EQ(module.Initialize(&d.App(), Screen), -1);
  // Both windows were made and stay until finalised.
  EXPECT_NE(module.ExerForm(), nullptr);
  EXPECT_NE(module.Panel(), nullptr);
  module.SetCallback(OnResults);
  EXPECT_EQ(module.Show(1, 2), -1);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  const MessageBoxRecord& box = d.MessageBoxes()[0];
  EXPECT_EQ(box.text.ToUtf8(), "Kalmira:\nBłąd ładowania danych tekstowych.");
  EXPECT_EQ(box.type, static_cast<int>(mtError));
  EXPECT_EQ(box.buttons, static_cast<unsigned>(mbCancel));
  EXPECT_FALSE(static_cast<TForm*>(module.ExerForm())->Visible());
  EXPECT_TRUE(g_reports.empty());
  module.Finalize();
  EXPECT_EQ(module.ExerForm(), nullptr);
  EXPECT_EQ(module.PropForm(), nullptr);
}

TEST(CppHostWithoutWordLists, InitialisationFailsAndAShowingSaysWhyWithoutShowingTheWindow) {
  if (std::getenv(kNoListsChild)) return NoListsChild();
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/kalmira-no-lists-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  ResDatWriter w;
  w.Add("inne.txt", resdat::kKindText, std::string("nic\r\n"));
  std::string error;
  ASSERT_TRUE(w.WriteFile(ModulePath((dir / "qel_Kalmira.dat").string()), error)) << error;
  fs::copy_file(fs::read_symlink("/proc/self/exe"), dir / "host");
  const std::string cmd = std::string(kNoListsChild) + "=1 " + (dir / "host").string() +
                          " --gtest_filter=CppHostWithoutWordLists.* > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::string out;
  if (std::FILE* f = std::fopen((dir / "out.txt").c_str(), "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  EXPECT_EQ(status, 0) << out;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalmira
