// A 32-bit Windows host of qel_Kalmira.dll, on its own copy of the window library and
// the headless backend: LoadLibraryA, the eight names through GetProcAddress, a whole
// scripted training, the callback's record field by field and the daily log in
// Windows-1250 under the host's folder's "Log" folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "driver/test_driver.h"
#include "driver/test_script.h"
#include "forms/form.h"
#include "forms/backend/win32/regional_win32.h"
#include "kalmira/host_abi.h"
#include "media/event_log.h"
#include "platform/exe_folder.h"
#include "platform/files.h"

// Last: its macros must not reach our headers.
#include <windows.h>
#undef DeleteFile  // ours, from platform/files.h

namespace kalmira {
namespace {

static_assert(sizeof(void*) == 4, "a 32-bit host");
static_assert(sizeof(SCRIPT_INIT) == 160 && sizeof(TRN_RESULTS) == 112);

struct Dll {
  Dll() {
    module = LoadLibraryA("qel_Kalmira.dll");  // beside this program
    if (!module) return;
    auto look = [this](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
          reinterpret_cast<void*>(GetProcAddress(module, name)));
      if (!fn) missing += std::string(name) + " ";
    };
    look(Initialize, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS);
    look(Show, KALMIRA_NAME_SHOW_EXER_FORM);
    look(ExerForm, KALMIRA_NAME_GET_EXER_FORM_ADDRESS);
    look(PropForm, KALMIRA_NAME_GET_PROP_FORM_ADDRESS);
    look(Panel, KALMIRA_NAME_GET_PANEL_ADDRESS);
    look(Finalize, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS);
    look(ScriptInfo, KALMIRA_NAME_GET_SCRIPT_INFO);
    look(SetCallback, KALMIRA_NAME_SET_CALLBACK_FUNCTION);
  }
  ~Dll() {
    if (module) FreeLibrary(module);
  }
  HMODULE module = nullptr;
  std::string missing;
  KALMIRA_INITIALIZE_SCRIPT_FORMS_FN Initialize = nullptr;
  KALMIRA_SHOW_EXER_FORM_FN Show = nullptr;
  KALMIRA_GET_ADDRESS_FN ExerForm = nullptr, PropForm = nullptr, Panel = nullptr;
  KALMIRA_FINALIZE_SCRIPT_FORMS_FN Finalize = nullptr;
  KALMIRA_GET_SCRIPT_INFO_FN ScriptInfo = nullptr;
  KALMIRA_SET_CALLBACK_FUNCTION_FN SetCallback = nullptr;
};

struct Reported {
  TRN_RESULTS record{};
  std::string props;
  bool scriptEmpty = false;
};
std::vector<Reported> g_reports;
void KALMIRA_CDECL OnResults(TRN_RESULTS* r) {
  Reported rep;
  rep.record = *r;
  rep.props = r->Props ? r->Props : "";
  rep.scriptEmpty = !r->Script || !*r->Script;
  g_reports.push_back(rep);
}

bool Shown(TControl* c) { return c && c->Visible(); }

TEST(DllHost, AWholeTrainingThroughTheEightExportedNames) {
  ASSERT_TRUE(FileExists(ExeFolder() + "\\qel_Kalmira.dat")) << "the demo data file belongs beside the DLL";
  Dll dll;
  ASSERT_NE(dll.module, nullptr) << "LoadLibraryA failed: " << GetLastError();
  ASSERT_TRUE(dll.missing.empty()) << "not exported: " << dll.missing;

  SCRIPT_INIT info;
  std::memset(&info, 0x55, sizeof info);
  dll.ScriptInfo(&info);
  EXPECT_STREQ(info.ScriptName, "Kalmira");
  EXPECT_STREQ(info.ScriptId, "Kalmira");
  for (std::size_t i = std::strlen(info.ScriptTitle); i < sizeof info.ScriptTitle; ++i) EXPECT_EQ(info.ScriptTitle[i], 0);

  // The day's log starts empty; this host reads the system's regional formats, as the
  // module's copy does for itself, so both name the log file alike.
  for (const FoundFile& f : FindFiles(LogFolder("qel_Kalmira") + "\\*.log")) DeleteFile(f.path);
  ASSERT_TRUE(win32::InstallSystemRegional());

  g_reports.clear();
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  auto* hostForm = new TForm(&d.App());
  hostForm->SetBounds(0, 0, 900, 700);
  hostForm->Show();
  ASSERT_EQ(dll.Initialize(&d.App(), Screen), 0);
  ASSERT_EQ(dll.SetCallback(OnResults), 0);
  auto* exer = static_cast<TForm*>(dll.ExerForm());
  auto* panel = static_cast<TWinControl*>(dll.Panel());
  ASSERT_TRUE(exer && panel && dll.PropForm());
  EXPECT_EQ(exer->ClassName(), "TKalmiraMainForm");
  panel->SetParent(hostForm);
  panel->SetBounds(0, 0, 608, 385);
  d.Type(hostForm, "KalmiraECzasTreningu", "5");
  d.RunFor(1);

  // The therapist marks every answer right until the training time is over.
  const TDateTime start = Now();
  d.Start([&]() -> TestScript {
    while (exer->Visible()) {
      co_await d.Until([&] { return Shown(d.Find(exer, "PDobrze")) || !exer->Visible(); }, 120, "a mark or the end");
      if (!exer->Visible()) break;
      d.Click(d.Find(exer, "PDobrze"));
      co_await d.Until([&] { return !Shown(d.Find(exer, "PDobrze")); }, 30, "the mark taken");
    }
  });
  EXPECT_EQ(dll.Show(7, -8), 0);
  const TDateTime end = Now();
  d.RunFor(1);  // the script sees the window gone
  ASSERT_EQ(g_reports.size(), 1u);

  const TRN_RESULTS& r = g_reports[0].record;
  EXPECT_NEAR(r.StartDateTime, start, 2.0 / 86400);
  EXPECT_GE(r.WorkTime, 5.0 / 1440);  // the training time, and the task it ended in
  EXPECT_LT(r.WorkTime, 6.0 / 1440);
  EXPECT_EQ(r.PauseTime, 0.0);
  EXPECT_EQ(r.HostValue1, 7);
  EXPECT_EQ(r.HostValue2, -8);
  EXPECT_GE(r.LevelStart, 1);
  EXPECT_GE(r.LevelStop, r.LevelStart);
  EXPECT_GT(r.Total, 3);
  EXPECT_EQ(r.Correct, r.Total);
  EXPECT_EQ(r.Incorrect, 0);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_EQ(r.Pauses, 0);
  EXPECT_EQ(r.Corrections, 0);
  EXPECT_EQ(r.Score, 100.0f);
  EXPECT_GE(r.MinReaction, 1.0f);
  EXPECT_GE(r.MaxReaction, r.MinReaction);
  EXPECT_GE(r.AvgReaction, r.MinReaction);
  EXPECT_LE(r.AvgReaction, r.MaxReaction);
  EXPECT_TRUE(g_reports[0].scriptEmpty);
  EXPECT_NE(g_reports[0].props.find("KalmiraECzasTreningu=5; "), std::string::npos) << g_reports[0].props;
  EXPECT_EQ(r.Reserved1, 0);
  EXPECT_TRUE(r.Percent == 0.0 || r.Percent == 99.0);
  EXPECT_EQ(r.UsrBreak, 0);
  for (unsigned char b : r.Reserved2) EXPECT_EQ(b, 0);

  // The day's log beside the host, in Windows-1250.
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(ReadWholeFile(DailyLogPath("qel_Kalmira", start), bytes));
  const std::string log(bytes.begin(), bytes.end());
  EXPECT_NE(DailyLogPath("qel_Kalmira", start).bytes().find("\\Log\\qel_Kalmira\\"), std::string::npos);
  // Each line starts with the time in the system's long time format.
  const std::string closing =
      FormatLongTime(end).bytes() + " > Zamkni\xEA" + "cie: Ekranow=" + std::to_string(r.Total) + ";";
  EXPECT_NE(log.find(closing), std::string::npos) << log.substr(log.size() > 600 ? log.size() - 600 : 0);
  EXPECT_NE(log.find("Ustawienia: LevelStart=" + std::to_string(r.LevelStart) + ";"), std::string::npos);

  dll.Finalize();
  EXPECT_EQ(dll.ExerForm(), nullptr);
  EXPECT_EQ(dll.PropForm(), nullptr);
  delete hostForm;
  EXPECT_EQ(Application, &d.App());
  EXPECT_TRUE(d.NoFormsLeft());
  SetRegional(RegionalFormats{});
}

}  // namespace
}  // namespace kalmira
