/*
 * Builds the test environment for a whole training, drives it on a simulated clock and gathers
 * what a test compares. MakeForm writes a data file of texts, generated sounds and pictures, then
 * creates the exercise window and connects the settings page to its scenario. Configure must
 * follow, since it fills in the controls of that page. Train shows the window modally while a
 * script of waits and key presses runs against it. The readers then turn the reported records,
 * ticks, played sounds and daily logs into plain values, with times counted in milliseconds from
 * shownAtMs.
 */
#include "e2e/training_fixture.h"

#include <cmath>
#include <ostream>

#include "clock_art.h"
#include "image_io.h"
#include "media/event_log.h"
#include "media/picture_fixtures.h"
#include "platform/exe_folder.h"
#include "platform/files.h"
#include "screen/control_button.h"
#include "settings_page/param_list.h"

namespace kalmira::testing {

std::ostream& operator<<(std::ostream& os, const HeardSound& s) { return os << s.name << " @" << s.atMs; }

std::ostream& operator<<(std::ostream& os, const ScreenState& s) {
  os << TaskStateName(s.state) << " buttons[";
  for (const std::string& b : s.buttons) os << b << " ";
  return os << "] banner '" << s.banner << "' centre '" << s.centre << "'";
}

namespace {
// Kept outside the fixture because Callback is handed to the form without an object; SetUp empties
// it so that no test sees the reports of another.
std::vector<ReportedTraining> g_reports;
}

std::vector<ReportedTraining>& TrainingTest::Reports() { return g_reports; }

// The texts are copied here, during the call, because the form resets its record once the host has
// had it. Afterwards read props and script, not the pointers that remain in the copied record.
void TrainingTest::Callback(TRN_RESULTS* r) {
  ReportedTraining rep;
  rep.record = *r;
  rep.props = r->Props ? AnsiString(r->Props).ToUtf8() : "";
  rep.script = r->Script ? AnsiString(r->Script).ToUtf8() : "";
  g_reports.push_back(rep);
}

void TrainingTest::SetUp() {
  g_reports.clear();
  SetExeFolderOverride(tmp.native());
  StartAt(EncodeDate(2026, 12, 31) + EncodeTime(10, 0, 0, 0));
}

// The windows were created on the driver's App(), so they are deleted before it. The old driver is
// also gone before the new one is built; plain assignment would have both alive for a moment. Any
// form made earlier is lost, so MakeForm has to be called after this.
void TrainingTest::StartAt(TDateTime start) {
  delete form;
  form = nullptr;
  delete page;
  page = nullptr;
  driver.reset();
  driver = std::make_unique<TestDriver>(start);
  driver->OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  startedAt = start;
}

void TrainingTest::TearDown() {
  delete form;
  form = nullptr;
  delete page;
  page = nullptr;
  // Asked after both windows are deleted and while the driver still exists, so a form left over
  // from the test shows up here.
  if (driver) EXPECT_TRUE(driver->NoFormsLeft());
  driver.reset();
  SetExeFolderOverride("");
}

// Fills the map that Heard reads backwards: a recorded sound of 800 ms is reported as
// "p:\czerwony.wav". A new sound therefore needs a length no other sound has.
void TrainingTest::AddSound(ResDatWriter& w, const std::string& utf8Name, int ms) {
  // Each sound its own length: the recorder knows lengths, not names.
  EXPECT_TRUE(soundByLength.emplace(ms, utf8Name).second) << "two sounds of " << ms << " ms";
  w.Add(AnsiString::FromUtf8(utf8Name), 255, testpics::MakeWav(ms));
}

// The adjectives and nouns texts are read here, so a test that wants its own lists sets them
// before this call.
TKalmiraMainForm& TrainingTest::MakeForm(const DataOptions& data) {
  ResDatWriter w;
  w.Add("qel_Kalmira.txt", resdat::kKindText, AnsiString::FromUtf8(adjectives).bytes());
  w.Add("qel_KalmiraRzecz.txt", resdat::kKindText, AnsiString::FromUtf8(nouns).bytes());
  soundByLength.clear();
  if (data.signalSounds) {
    AddSound(w, "Proszę powiedzieć, jakie to jest.wav", 2500);
    AddSound(w, "_silence_0_5.wav", 500);
    AddSound(w, "_ping_dobrze.wav", 400);
    AddSound(w, "_ping_zle.wav", 300);
    AddSound(w, "minął czas.wav", 1100);
    AddSound(w, "jaki.wav", 600);
    AddSound(w, "co.wav", 700);
  }
  if (data.itemSounds) {
    // Some under the list's own names, some only under the alternative folder.
    AddSound(w, "p:\\czerwony.wav", 800);
    AddSound(w, "p:\\jabłko.wav", 900);
    AddSound(w, "wav\\przymiotniki\\mały.wav", 810);
    AddSound(w, "p:\\dom.wav", 910);
    AddSound(w, "p:\\zielony.wav", 820);
    AddSound(w, "p:\\liść.wav", 920);
    AddSound(w, "p:\\duży.wav", 830);
    AddSound(w, "p:\\kot.wav", 930);
    AddSound(w, "p:\\duży kot.wav", 1230);
    AddSound(w, "p:\\samochód.wav", 940);
    AddSound(w, "p:\\czerwony samochód.wav", 1240);
  }
  if (data.pictures) {
    auto jpeg = [](testpics::Rgb a, testpics::Rgb b) {
      // A checkerboard of 60-pixel squares, 8 by 6: pixel (70, 10) gives 1 + 0, odd, so colour a;
      // pixel (0, 0) gives 0, so colour b.
      return testpics::EncodeJpeg(480, 360, [a, b](int x, int y) { return (x / 60 + y / 60) % 2 ? a : b; });
    };
    w.Add("v:\\czerwone jablko.jpg", 255, jpeg({200, 30, 30}, {250, 240, 220}));
    w.Add("fot\\maly dom.jpg", 255, jpeg({120, 80, 40}, {230, 230, 255}));
    w.Add("v:\\zielony lisc.jpg", 255, jpeg({40, 160, 40}, {255, 255, 230}));
    w.Add("v:\\duzy.jpg", 255, jpeg({60, 60, 200}, {240, 240, 240}));
    w.Add("v:\\kot.jpg", 255, jpeg({90, 90, 90}, {250, 220, 180}));
    w.Add("v:\\samochod.jpg", 255, jpeg({30, 30, 30}, {200, 220, 250}));
    // "v:\czerwony.jpg" is a colour name: a red swatch, no entry needed.
  }
  // The bar's bitmaps, drawn as in the demo content.
  for (const auto& [name, bmp] : demo::ClockTiles(96)) w.Add(AnsiString(name), 255, demo::EncodeBmp24(bmp));
  w.Add("std\\_głośnik.bmp"_cp, 255, demo::EncodeBmp24(demo::DrawLoudspeaker(96)));

  std::string error;
  EXPECT_TRUE(w.WriteFile(ExeFolder() + "\\qel_Kalmira.dat", error)) << error;
  // The data file has to be in ExeFolder() by now, as the scenario is loaded from beside the
  // executable.
  form = new TKalmiraMainForm(&driver->App(), CThisScenario::LoadedBesideExecutable());
  form->SetCallback(&TrainingTest::Callback);
  if (!page) page = new TKalmiraPanelForm(&driver->App());
  page->ConnectScenario(*form->Scenario);
  return *form;
}

void TrainingTest::Configure(const TrainingSettings& s) {
  auto find = [this](const char* name) {
    TControl* c = page->Panel_Kalmira->FindControl(AnsiString("Kalmira") + name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  };
  auto text = [&](const char* name, int v) { find(name)->SetText(IntToStr(v)); };
  auto check = [&](const char* name, bool v) { static_cast<TCheckBox*>(find(name))->SetChecked(v); };
  auto radio = [&](const char* name) { static_cast<TRadioButton*>(find(name))->SetChecked(true); };
  auto list = [&](const char* name, int index) { static_cast<TComboBox*>(find(name))->SetItemIndex(index); };
  // With kNoTimeLimit the box is unchecked and the edit field keeps its earlier text.
  check("CkCzasTreningu", s.trainingMinutes != kNoTimeLimit);
  if (s.trainingMinutes != kNoTimeLimit) text("ECzasTreningu", s.trainingMinutes);
  check("CkCzasReakcji", s.reactionSeconds != kNoTimeLimit);
  if (s.reactionSeconds != kNoTimeLimit) text("ECzasReakcji", s.reactionSeconds);
  radio(s.material == 0 ? "RBPrzymiotniki" : "RBPrzymiotnikiRzeczowniki");
  text("EPoziom", s.level);
  text("EPoziomNizszy", s.lower);
  text("EPoziomWyzszy", s.upper);
  check("CkInformacjaWzrokowa", s.visual);
  check("CkInformacjaSluchowa", s.auditory);
  check("CkInformacjaZmianyPoziomu", s.levelInfo);
  check("CkKlawiatura", s.keyboard);
  check("CkMysz", s.mouse);
  check("CkEkran", s.touch);
  check("CkPanel", false);
  list("CBInfoPanel", s.infoMode);
  list("CBSzybkosc", s.tempo - 1);  // tempo 0: nothing selected
  check("CkPrzymiotnik", s.captionAdjective);
  check("CkRzeczownik", s.captionNoun);
  check("CkPoprawnaPrezentacja", s.correctPresentation);
  check("CkPytaniePrzymiotnik", s.questionAdjective);
  check("CkPytanieRzeczownik", s.questionNoun);
  radio(s.naming ? "RBNazywanie" : "RBPowtarzanie");
  check("CkPrezentacjaPrzymiotnika", s.presentAdjective);
  check("CkPrezentacjaNazwy", s.presentNoun);
  // The list starts at two presentations, so 3 selects index 1.
  list("CBLiczbaPowtorzen", s.presentations - 2);
  radio(s.supervised ? "RBNadzorowany" : "RBSamodzielny");
}

std::string TrainingTest::PageText() const { return PageParameterText(page->Panel_Kalmira).ToUtf8(); }

// Rewrites the page text the way the log holds it, with no space after a semicolon and no
// "Kalmira" (7 characters): "KalmiraA=1; KalmiraB=2" becomes "A=1;B=2".
std::string TrainingTest::LoggedPageText() const {
  std::string t = PageText();
  for (std::size_t at; (at = t.find("; ")) != std::string::npos;) t.erase(at + 1, 1);
  for (std::size_t at; (at = t.find("Kalmira")) != std::string::npos;) t.erase(at, 7);
  return t;
}

void TrainingTest::Show() {
  shownAtMs = driver->NowMs();
  form->Show();
}

// ShowModal returns only when the window has closed, so the script is started first and runs
// inside the modal loop. closedAtMs is taken before the extra second below, which would otherwise
// be counted as training time.
void TrainingTest::Train(std::function<TestScript()> script) {
  shownAtMs = driver->NowMs();
  driver->Start(std::move(script));
  form->ShowModal();
  closedAtMs = ElapsedMs();
  // A script's last wait may reach past the closing.
  if (!driver->ScriptsDone()) driver->RunFor(1);
}

// A time already past gives a wait of zero: At(12200) waits 0.2 s at 12000 and not at all at
// 13000.
TestDriver::SecondsAwaiter TrainingTest::At(std::int64_t ms) {
  const std::int64_t left = shownAtMs + ms - driver->NowMs();
  return driver->Seconds(left > 0 ? static_cast<double>(left) / 1000.0 : 0.0);
}

TestDriver::UntilAwaiter TrainingTest::InState(TaskState s, double limitSeconds) {
  return driver->Until([this, s] { return form->State() == s; }, limitSeconds, TaskStateName(s));
}

// The short wait lets the window act on the key before the script goes on, so each press also
// moves the script 0.1 s ahead.
TestScript TrainingTest::Press(Word key) {
  driver->PressKey(key);
  co_await driver->Seconds(0.1);
}

TestScript TrainingTest::Click(const char* name) {
  EXPECT_TRUE(driver->Click(form, name)) << name << " not shown";
  co_await driver->Seconds(0.1);
}

// Wraps the form's own timer handler, so call it once, after MakeForm and before Train; a second
// call would record each tick twice. The time is the tick's start, but state and screen are what
// the tick left behind.
void TrainingTest::TraceTicks() {
  auto inner = form->TimerSec->OnTimer;
  form->TimerSec->OnTimer = [this, inner](TObject* sender) {
    const std::int64_t at = ElapsedMs();  // a blocking sound in the tick moves the clock on
    inner(sender);
    ticks.push_back({at, form->State(), form->Task().Countdown});
    tickScreens.emplace_back(at, Screen());
  };
}

// Only neighbouring ticks are merged, so a state entered again later gets a run of its own, as
// tsAnswer does at closing.
std::vector<std::pair<TaskState, int>> TrainingTest::TickRuns() const {
  std::vector<std::pair<TaskState, int>> runs;
  for (const Tick& t : ticks) {
    if (runs.empty() || runs.back().first != t.state) runs.emplace_back(t.state, 0);
    ++runs.back().second;
  }
  return runs;
}

void TrainingTest::RunFor(double seconds) { driver->RunFor(seconds); }

void TrainingTest::RunUntilClosed(double limitSeconds) {
  EXPECT_TRUE(driver->RunUntil([this] { return !form->Visible(); }, limitSeconds)) << "the window did not close";
}

std::int64_t TrainingTest::ElapsedMs() const { return driver->NowMs() - shownAtMs; }

void TrainingTest::RunToMs(std::int64_t ms) {
  const std::int64_t left = ms - ElapsedMs();
  if (left > 0) driver->RunFor(static_cast<double>(left) / 1000.0);
}

ScreenState TrainingTest::Screen() const {
  ScreenState s;
  s.state = form->State();
  if (ControlPanel* bar = form->ControlBar; bar && bar->Visible()) {
    for (int i = 0; i < bar->ControlCount(); ++i) {
      TControl* c = bar->Controls(i);
      if (c->ClassName() == "ControlButton" && c->Visible()) s.buttons.push_back(c->Name().ToUtf8());
    }
    if (TLabel* banner = bar->BannerLabel(); banner && banner->Visible()) s.banner = banner->Caption().ToUtf8();
  }
  // The centre text counts only while PCenter is hidden; otherwise centre stays empty whatever
  // Line1 holds.
  if (!form->PCenter->Visible()) s.centre = form->Line1->Caption().ToUtf8();
  return s;
}

std::vector<HeardSound> TrainingTest::Heard() const {
  std::vector<HeardSound> out;
  for (const RecordedSound& r : driver->Sounds()) {
    auto it = soundByLength.find(r.lengthMs);
    // A length missing from the map appears as "?" and its milliseconds, for example "?1234", so
    // the comparison fails with a useful hint.
    out.push_back({it == soundByLength.end() ? "?" + std::to_string(r.lengthMs) : it->second, r.startMs - shownAtMs});
  }
  return out;
}

std::vector<std::string> TrainingTest::HeardNames() const {
  std::vector<std::string> out;
  for (const HeardSound& s : Heard()) out.push_back(s.name);
  return out;
}

std::vector<std::string> TrainingTest::LogMessages() const {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // A training across midnight writes into two daily logs.
  for (TDateTime day : {startedAt, driver->Now()}) {
    const AnsiString path = DailyLogPath("qel_Kalmira", day);
    // On a training within one day both dates give the same path, and its lines must not be listed
    // twice.
    if (!seen.insert(path.ToUtf8()).second) continue;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes)) continue;
    const std::string text = AnsiString(std::string(bytes.begin(), bytes.end())).ToUtf8();
    std::size_t pos = 0;
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
      std::string line = text.substr(pos, end - pos);
      const std::size_t sep = line.find(" > ");
      // A line with " > " at position 8 loses those 8 characters and the 3 of the separator. A
      // first " > " anywhere else belongs to the message, and the line is kept whole.
      out.push_back(sep == 8 ? line.substr(11) : line);
    }
  }
  return out;
}

// Keeps the messages that begin with the prefix, in log order; one that merely contains it further
// on is left out.
std::vector<std::string> TrainingTest::LogLines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& m : LogMessages())
    if (m.rfind(prefix, 0) == 0) out.push_back(m);
  return out;
}

}  // namespace kalmira::testing
