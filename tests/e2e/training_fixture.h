#pragma once
// Whole trainings on the virtual clock: a small data file written by the test (word lists,
// pictures, sounds of distinct lengths so that each played sound can be named, the bar's
// bitmaps), the exercise window on the headless driver, and readers for what the patient
// sees and hears, the results the host receives and the daily log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercise/kalmira_main_form.h"
#include "driver/test_driver.h"
#include "media/resdat_writer.h"
#include "platform/temp_folder.h"
#include "settings_page/kalmira_panel_form.h"

namespace kalmira {
inline void PrintTo(TaskState s, std::ostream* os) { *os << TaskStateName(s); }
}  // namespace kalmira

namespace kalmira::testing {

// One sound as the patient heard it: its entry name (UTF-8) and virtual start, in ms from
// the showing of the window.
struct HeardSound {
  std::string name;
  std::int64_t atMs = 0;
  bool operator==(const HeardSound&) const = default;
};
std::ostream& operator<<(std::ostream& os, const HeardSound& s);

// What the screen shows at one moment.
struct ScreenState {
  TaskState state = tsAnswer;
  std::vector<std::string> buttons;  // bar buttons shown, in the bar's order
  std::string banner;                // the bar's banner text, empty when none is shown
  std::string centre;                // Line1 when the item panel is hidden, else empty
  bool operator==(const ScreenState&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ScreenState& s);

// The therapist's choices for one training (the settings page's values).
struct TrainingSettings {
  int level = 1;  // 1-based
  int trainingMinutes = 30;  // kNoTimeLimit: none
  int reactionSeconds = 3;   // kNoTimeLimit: none
  bool supervised = true;
  bool naming = true;
  int material = 0;
  bool visual = true, auditory = true, levelInfo = false;
  bool keyboard = true, mouse = true, touch = false;
  bool captionAdjective = true, captionNoun = true, correctPresentation = true;
  bool questionAdjective = true, questionNoun = true, presentAdjective = true, presentNoun = true;
  int presentations = 2;  // LiczbaPowtorzen
  int tempo = 1;
  int infoMode = 2;
  int lower = 60, upper = 80;
};

// Which parts of the data file to leave out.
struct DataOptions {
  bool pictures = true;
  bool itemSounds = true;
  bool signalSounds = true;  // pings, time-out, instruction, silence, question words
};

// The callback's copy of a training record and its texts (copied during the call).
struct ReportedTraining {
  TRN_RESULTS record{};
  std::string props, script;
};

class TrainingTest : public ::testing::Test {
 protected:
  // Virtual time starts at 2026-12-31 10:00:00 unless a test starts elsewhere.
  void SetUp() override;
  void TearDown() override;

  // A fresh driver starting at another date and time (before MakeForm).
  void StartAt(TDateTime start);

  // The word lists: material 0 and material 1, one "POZIOM" line per level.
  std::string adjectives =
      "POZIOM 1\n"
      "1 czerwony jabłko czerwone_jablko jaki? x\n"
      "POZIOM 2\n"
      "2 mały dom maly_dom jaki? x\n"
      "2 zielony liść zielony_lisc jaki? x\n";
  std::string nouns =
      "POZIOM 1\n"
      "1 duży kot duzy kot jaki? co?\n"
      "POZIOM 2\n"
      "2 czerwony samochód czerwony samochod jaki? co?\n";

  // Writes qel_Kalmira.dat into the executable folder and makes the window on it.
  TKalmiraMainForm& MakeForm(const DataOptions& data = {});
  // Sets the settings page's controls, which the window reads at its showing.
  void Configure(const TrainingSettings& s);
  // The page's parameter text now (what a training's Props carries), UTF-8.
  std::string PageText() const;
  // The same as the daily log writes it (the log drops "; " spaces and the module name).
  std::string LoggedPageText() const;
  // Shows the window (one training begins); times below count from here.
  void Show();
  // One training through the modal showing the module uses, with `script` running beside
  // it: the steps of therapist and patient, top-down.
  void Train(std::function<TestScript()> script);
  // co_await At(ms): resumes `ms` after the showing (at once when that has passed).
  TestDriver::SecondsAwaiter At(std::int64_t ms);
  // co_await InState(s): resumes when the task cycle reaches state s.
  TestDriver::UntilAwaiter InState(TaskState s, double limitSeconds = 60);
  // co_await Press(key): the key pressed and delivered.
  TestScript Press(Word key);
  TestScript Click(const char* name);

  // The state after each tick of the task cycle, with its time.
  struct Tick {
    std::int64_t atMs;
    TaskState state;
    int countdown;
  };
  std::vector<Tick> ticks;
  // The screen after each tick, with the tick's time.
  std::vector<std::pair<std::int64_t, ScreenState>> tickScreens;
  // Records `ticks` from now on (after MakeForm).
  void TraceTicks();
  // Consecutive ticks that ended in each state, in order: {state, count}.
  std::vector<std::pair<TaskState, int>> TickRuns() const;
  // Runs the virtual clock; ms since the showing.
  void RunFor(double seconds);
  void RunUntilClosed(double limitSeconds = 4 * 3600);
  std::int64_t ElapsedMs() const;
  // Runs to the next whole tick of the task cycle after `tickMs` (ms since the showing).
  void RunToMs(std::int64_t ms);

  ScreenState Screen() const;
  std::vector<HeardSound> Heard() const;
  std::vector<std::string> HeardNames() const;
  // The daily log's messages (time prefix removed), UTF-8.
  std::vector<std::string> LogMessages() const;
  // Log messages that start with `prefix`.
  std::vector<std::string> LogLines(const std::string& prefix) const;

  static std::vector<ReportedTraining>& Reports();

  TempFolder tmp;
  std::unique_ptr<TestDriver> driver;
  TKalmiraMainForm* form = nullptr;
  TKalmiraPanelForm* page = nullptr;  // the settings page, connected to the window's scenario
  std::int64_t shownAtMs = 0;
  std::int64_t closedAtMs = -1;  // when Train's showing ended, ms since the showing
  TDateTime startedAt = 0;
  std::map<std::int64_t, std::string> soundByLength;

  // The host's callback: keeps a copy of each record in Reports().
  static void Callback(TRN_RESULTS* r);

 private:
  void AddSound(ResDatWriter& w, const std::string& utf8Name, int ms);
};

// Expected screens at given moments: a step of a road.
struct RoadStep {
  std::int64_t atMs;
  ScreenState screen;
};

}  // namespace kalmira::testing
