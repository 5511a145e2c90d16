// The task cycle's rules without a window: a state and an input in, the screen's commands
// and the next state out, for every state of the cycle at each of the three tempos.
#include "exercise/training_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/exe_folder.h"
#include "platform/temp_folder.h"
#include "text/cp1250.h"

namespace kalmira {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A value at tempo 1, 2 and 3.
using PerTempo = std::array<int, 3>;
// For counts that the tempo does not divide, and for starting values that a row wants alike at all
// three tempos.
constexpr PerTempo Same(int n) { return {n, n, n}; }

// A TDateTime counts days from 1899-12-30, with the time of day as the fraction, so 10.0 / 24 is
// ten in the morning.
constexpr TDateTime kShown = 46387.0 + 10.0 / 24;  // 2026-12-31 10:00:00
// Ten seconds into a training of 30 minutes, which is why the bar's information in the expected
// commands reads 00:00:10 worked and 00:29:50 left.
constexpr TDateTime kNow = kShown + 10 * kOneSecond;

// Tests begin a training, then overwrite the task's state, countdown and times directly and make
// one call on the session. So a rule deep in the cycle can be checked without playing through the
// steps before it.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExeFolderOverride(tmp.native());
    // The lambda captures this fixture and reads its clock at each call, so a test moves time by
    // assigning to the member. TearDown has to take the source away again before the fixture is
    // gone.
    SetClockSource([this] { return clock; });
    scenario = std::make_unique<CThisScenario>();  // no data file: the session plays nothing itself
    // Two levels of two items that sound alike, whichever is drawn: "jaki?", "co?", the
    // words "red" and "apple".
    for (int l = 0; l < 2; ++l) {
      levels.emplace_back();
      for (const char* picture : {"v:\\a.jpg", "v:\\b.jpg"}) {
        // The two items of a level differ only in their picture. The draw may pick either of them,
        // and the sounds and question words in the expected commands stay the same.
        CCwKalmira item;
        item.Question = "jaki?";
        item.SecQuestion = "co?";
        item.Picture = picture;
        item.Sound = "p:\\red.wav";
        item.SecSound = "p:\\apple.wav";
        levels.back().AddItem(item);
      }
    }
    CThisProperties& s = scenario->Settings;
    s.Nadzorowany = true;
    s.Samodzielny = false;
    s.Nazywanie = true;
    s.InformacjaWzrokowa = s.InformacjaSluchowa = true;
    s.PoprPrez = s.PytaniePrzym = s.PytanieRzecz = s.PrezPrzym = s.PrezRzecz = true;
    s.LiczbaPowtorzen = 2;
    s.Klawiatura = s.Mysz = true;
    s.CzasReakcji = 3;
    s.CzasTreningu = 30;
    // A copy of the finished settings. Begin puts it back each time, so what a table row or a test
    // changes in the scenario's settings does not reach the next training.
    settings = s;
    // The session works on the fixture's own scenario and not on a copy: tests change the scenario
    // between calls and expect the session to follow.
    session = std::make_unique<TrainingSession>(*scenario);
  }
  void TearDown() override {
    // The session goes first because it refers to the scenario. The clock source and the folder
    // override are global, so they are reset here and do not leak into the next test.
    session.reset();
    scenario.reset();
    SetClockSource({});
    SetExeFolderOverride("");
  }

  // A training shown at kShown at `tempo`, with one item drawn; the clock then at kNow.
  void Begin(int tempo) {
    // The clock stands at the showing while the training begins and moves to kNow only after an
    // item is drawn. Levels and settings are restored before the session begins, since earlier
    // runs may have changed or cleared them; the tempo must be in the settings by then because the
    // session takes it over when it begins.
    clock = kShown;
    scenario->Levels[0] = levels;
    scenario->Settings = settings;
    scenario->Settings.Szybkosc = tempo;
    session->Begin(kShown);
    ASSERT_TRUE(scenario->NextItem());
    clock = kNow;
  }

  CThisCwiczenie& Task() { return scenario->Task; }
  // Only the state number changes. None of the work that normally goes with entering a state is
  // done, so the countdown, the start time and the flags keep their values until a test sets them.
  void SetState(TaskState s) { Task().State = static_cast<int>(s); }

  testing::TempFolder tmp;
  // The untouched word lists. Begin copies them into the scenario, and a row that empties the
  // scenario's levels leaves these as they were.
  std::vector<CThisScenario::Level> levels;
  CThisProperties settings;  // as each training starts
  TDateTime clock = kShown;
  // Declared before the session, so that it would also be destroyed after it.
  std::unique_ptr<CThisScenario> scenario;
  std::unique_ptr<TrainingSession> session;
};

// What the screen gets when the next item is drawn after a blank pause.
const std::vector<std::string> kNextItem = {
    "clear item", "clock shown", "clock 1.00", "show item", "tick on", "bar forced",
    "PDobrze hidden", "PZle hidden", "PMinalCzas hidden", "PDalej hidden"};
// The bar's information in the watch, 10 s after the showing.
const std::vector<std::string> kWatchInfo = {
    "info worked 00:00:10", "info left 00:29:50", "info level 1", "info right 0", "info wrong 0",
    "info level number 1"};
// All four are expected whichever of them was on screen, because the session hides the whole set
// at once.
const std::vector<std::string> kAnswerButtonsHidden = {"PDobrze hidden", "PZle hidden", "PMinalCzas hidden",
                                                       "PDalej hidden"};
// Each question word is followed by four silences, so a word takes five entries. The row for the
// repeating form cuts this list at entry 5 to put the item's word between the two questions; a
// change in the number of silences must be carried over there.
const std::vector<std::string> kQuestionSounds = {
    "play item jaki.wav", "play _silence_0_5.wav", "play _silence_0_5.wav", "play _silence_0_5.wav",
    "play _silence_0_5.wav", "play item co.wav", "play _silence_0_5.wav", "play _silence_0_5.wav",
    "play _silence_0_5.wav", "play _silence_0_5.wav"};

const std::vector<std::string> kRedSilences = {"play item p:\\red.wav", "play _silence_0_5.wav",
                                               "play _silence_0_5.wav", "play _silence_0_5.wav",
                                               "play _silence_0_5.wav"};
const std::vector<std::string> kAppleSilences = {"play item p:\\apple.wav", "play _silence_0_5.wav",
                                                 "play _silence_0_5.wav", "play _silence_0_5.wav",
                                                 "play _silence_0_5.wav"};

// Keeps the parts in the order given, which matters because the commands are compared in order.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One row holds a starting situation, a single tick or input, and what must follow from it. Rows
// use designated initializers, so the fields they name must keep the order of declaration here,
// and a field left out takes its default. Countdowns are given per tempo, while the other
// expectations hold for all three.
struct Row {
  const char* what;
  TaskState state;
  PerTempo countdown;
  // When set, the input is sent in place of a tick, not in addition to one.
  std::optional<TrainingInput> input = std::nullopt;  // none: a tick
  // The task and the training as they are.
  bool independent = false;
  bool repeating = false;  // else the naming form
  int material = 0;
  bool correct = false;
  bool pending = false;
  // Set against the reaction limit of 3 seconds. The default of 1 leaves two thirds, shown as
  // clock 0.67; a value of 4 is one second too late and gives clock -0.33.
  int secondsSinceStart = 1;  // of the task's reaction time
  bool trainingOver = false;
  // A mark other than 0 also switches on the setting for level messages, since the row expects the
  // message to be shown.
  char levelMark = 0;
  bool keyboard = true, mouse = true;
  bool noItemLeft = false;
  // What follows.
  TaskState next = tsAnswer;
  // A row that leaves this out expects a countdown of exactly 0 at every tempo; it does not mean
  // that the countdown goes unchecked.
  PerTempo nextCountdown = Same(0);
  std::vector<std::string> commands = {};
  // Compared with the whole size of the results, so it relies on each beginning training starting
  // with none, although one session runs all three tempos.
  int recorded = 0;  // answers added to the results
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Row. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class CycleTable : public SessionTest, public ::testing::WithParamInterface<Row> {};

// The three tempos run one after another on the same session and scenario. Begin has to come first
// in each round, because it overwrites the settings that the row then adjusts.
TEST_P(CycleTable, EveryTempo) {
  const Row& row = GetParam();
  for (int tempo = 1; tempo <= 3; ++tempo) {
    SCOPED_TRACE("tempo " + std::to_string(tempo));
    Begin(tempo);
    CThisProperties& s = scenario->Settings;
    // The two flags are set as opposites, and so are the naming and repeating forms below, so that
    // a row cannot leave both on or both off.
    s.Nadzorowany = !row.independent;
    s.Samodzielny = row.independent;
    s.Nazywanie = !row.repeating;
    s.Powtarzanie = row.repeating;
    s.MaterialCw = row.material;
    s.Klawiatura = row.keyboard;
    s.Mysz = row.mouse;
    if (row.levelMark) {
      s.InformacjaZmianyPoziomu = true;
      scenario->LevelChangeMark = row.levelMark;
    }
    // 31 minutes of training against a limit of 30. This has to follow Begin, which sets the start
    // of the training itself.
    if (row.trainingOver) scenario->TrainingStart = kNow - 31 * 60 * kOneSecond;
    // Emptied only after Begin has drawn an item: the current task is intact, and it is the next
    // draw that finds nothing.
    if (row.noItemLeft) scenario->Levels[0].clear();
    SetState(row.state);
    Task().Countdown = row.countdown[tempo - 1];
    Task().Correct = row.correct;
    Task().CorrectPresentationPending = row.pending;
    // The start time is counted back from kNow, the same moment that is handed to the session
    // below, so the reaction time is exactly the row's number of seconds.
    Task().StartTime = kNow - row.secondsSinceStart * kOneSecond;

    // Everything the row describes must be in place before this one call. The checks after it see
    // the result of a single step, never of several.
    const ScreenCommands out = row.input ? session->Input(*row.input, kNow) : session->Tick(kNow);
    // The match is exact in number and order, so an extra or a swapped command fails the row as
    // well as a missing one.
    EXPECT_THAT(Describe(out), ElementsAreArray(row.commands));
    // Names are compared instead of numbers so that a failure says which state was reached.
    EXPECT_EQ(TaskStateName(session->State()), std::string(TaskStateName(row.next)));
    EXPECT_EQ(Task().Countdown, row.nextCountdown[tempo - 1]);
    EXPECT_EQ(static_cast<int>(scenario->Results.size()), row.recorded);
  }
}

using enum TrainingInput;
// A message's seven ticks divided by the tempo and cut: 7, 7 div 2 = 3, 7 div 3 = 2.
constexpr PerTempo kSeven = {7, 3, 2};
// The count that follows the feedback lies below zero and is divided in the same way, toward zero:
// -6, -3, -2.
constexpr PerTempo kAfterFeedback = {-6, -3, -2};

// Counting rows lose one per tick, such as 3 to 2 in the feedback. A new wait is given in full:
// feedback after a mark starts at 6, 3 or 2. In the feedback a right answer jumps from 1 to
// kAfterFeedback even with a presentation pending, while a wrong one first plays the item's words;
// the tick that starts at kAfterFeedback leads to the blank pause. The answer is recorded when the
// next item is drawn, so a level message delays the recording until the message is over.
const Row kTicks[] = {
    {.what = "answer awaited",
     .state = tsAnswer, .countdown = Same(0),
     .next = tsAnswer,
     .commands = Join({{"clock 0.67"}, kWatchInfo})},
    {.what = "reaction time over",
     .state = tsAnswer, .countdown = Same(0), .secondsSinceStart = 4,
     .next = tsTimeUp, .nextCountdown = Same(2),
     .commands = Join({{"clock -0.33", "PMinalCzas shown", "line1 ", "line2 ", "animation start"}, kWatchInfo})},
    {.what = "reaction time over, independent",
     .state = tsAnswer, .countdown = Same(0), .independent = true, .secondsSinceStart = 4,
     .next = tsTimeUp, .nextCountdown = Same(1),
     .commands = Join({{"clock -0.33", "line1 ", "line2 ", "animation start"}, kWatchInfo})},
    {.what = "training time over while the answer is awaited",
     .state = tsAnswer, .countdown = Same(0), .trainingOver = true,
     .next = tsTimeUp, .nextCountdown = Same(2),
     .commands = Join({{"PMinalCzas shown", "line1 ", "line2 ", "animation start"}, kWatchInfo})},
    {.what = "paused",
     .state = tsPaused, .countdown = Same(0),
     .next = tsPaused},
    {.what = "right answer's feedback ends",
     .state = tsFeedback, .countdown = Same(1), .correct = true, .pending = true,
     .next = tsFeedback, .nextCountdown = kAfterFeedback},
    {.what = "wrong answer's feedback presents the correct answer",
     .state = tsFeedback, .countdown = Same(1), .pending = true,
     .next = tsFeedback,
     .commands = {"banner PRAWIDLOWE", "repaint", "play item p:\\red.wav", "play item p:\\apple.wav"}},
    {.what = "wrong answer's feedback, adjective with noun: the phrase",
     .state = tsFeedback, .countdown = Same(1), .material = 1, .pending = true,
     .next = tsFeedback,
     .commands = {"banner PRAWIDLOWE", "repaint", "play item p:\\red apple.wav"}},
    {.what = "feedback counting",
     .state = tsFeedback, .countdown = Same(3),
     .next = tsFeedback, .nextCountdown = Same(2)},
    {.what = "feedback past its limit",
     .state = tsFeedback, .countdown = kAfterFeedback,
     .next = tsBetween,
     .commands = {"panel hidden", "banner blank", "line1 ", "line2 "}},
    {.what = "blank pause counting",
     .state = tsBetween, .countdown = Same(1),
     .next = tsBetween,
     .commands = {"panel hidden"}},
    {.what = "blank pause ends: the answer recorded, the next item",
     .state = tsBetween, .countdown = Same(0),
     .next = tsItemShown,
     .commands = Join({{"panel hidden", "panel shown"}, kNextItem}), .recorded = 1},
    {.what = "blank pause ends after the training time",
     .state = tsBetween, .countdown = Same(0), .trainingOver = true,
     .next = tsTrainingOver, .nextCountdown = kSeven,
     .commands = {"panel hidden", "panel shown", "panel hidden", "banner blank", "place line1",
                  "line1 MINĄŁ CZAS TRENINGU", "line2 "}},
    {.what = "blank pause ends with a level message",
     .state = tsBetween, .countdown = Same(0), .levelMark = 'N',
     .next = tsLevelMessage, .nextCountdown = kSeven,
     .commands = {"panel hidden", "panel shown", "panel hidden", "place line1",
                  "line1 Następne zadania będą trudniejsze."}},
    {.what = "marked, counting",
     .state = tsMarked, .countdown = Same(1),
     .next = tsMarked},
    {.what = "marked right: the feedback",
     .state = tsMarked, .countdown = Same(0), .correct = true,
     .next = tsFeedback, .nextCountdown = {6, 3, 2},
     .commands = {"banner DOBRZE", "repaint", "play _ping_dobrze.wav"}},
    {.what = "marked wrong: the feedback",
     .state = tsMarked, .countdown = Same(0),
     .next = tsFeedback, .nextCountdown = {6, 3, 2},
     .commands = {"banner ZLE", "repaint", "play _ping_zle.wav"}},
    {.what = "correct answer presented",
     .state = tsShowCorrect, .countdown = Same(1), .independent = true, .pending = true,
     .next = tsShowCorrect,
     .commands = {"banner PRAWIDLOWE", "repaint", "play item p:\\red.wav", "play item p:\\apple.wav"}},
    {.what = "correct answer already presented",
     .state = tsShowCorrect, .countdown = Same(1), .independent = true,
     .next = tsShowCorrect, .nextCountdown = kAfterFeedback},
    {.what = "correct answer past its limit",
     .state = tsShowCorrect, .countdown = kAfterFeedback, .independent = true,
     .next = tsBetween,
     .commands = {"panel hidden", "banner blank", "line1 ", "line2 "}},
    {.what = "time up: the sound",
     .state = tsTimeUp, .countdown = Same(2),
     .next = tsTimeUp, .nextCountdown = Same(1),
     .commands = {"play minął czas.wav"}},
    {.what = "time up ends, supervised: recorded late",
     .state = tsTimeUp, .countdown = Same(0),
     .next = tsBetween, .nextCountdown = Same(-1),
     .commands = Join({{"panel shown", "animation reset", "clock hidden"}, kAnswerButtonsHidden})},
    {.what = "time up ends, independent: the correct answer",
     .state = tsTimeUp, .countdown = Same(0), .independent = true,
     .next = tsShowCorrect, .nextCountdown = Same(1),
     .commands = Join({{"panel shown", "animation reset", "clock hidden"}, kAnswerButtonsHidden})},
    {.what = "end message counting",
     .state = tsEnding, .countdown = Same(1),
     .next = tsEnding,
     .commands = {"panel hidden"}},
    {.what = "end message over: the window closes",
     .state = tsEnding, .countdown = Same(0),
     .next = tsAnswer, .nextCountdown = Same(-1),
     .commands = {"panel hidden", "close"}},
    {.what = "instruction counting",
     .state = tsInstruction, .countdown = Same(1),
     .next = tsInstruction,
     .commands = {"panel hidden"}},
    {.what = "instruction over: the first item",
     .state = tsInstruction, .countdown = Same(0),
     .next = tsItemShown,
     .commands = Join({{"panel hidden", "panel shown"}, kNextItem})},
    {.what = "instruction over, no item left: the end",
     .state = tsInstruction, .countdown = Same(0), .noItemLeft = true,
     .next = tsEnding, .nextCountdown = kSeven,
     .commands = {"panel hidden", "panel shown", "clear item", "clock shown", "clock 1.00", "place line1",
                  "panel hidden", "banner blank", "line1 KONIEC TRENINGU", "line2 ", "banner blank"}},
    {.what = "item shown: the question words",
     .state = tsItemShown, .countdown = Same(0),
     .next = tsPresented, .nextCountdown = {1, 0, 0},
     .commands = Join({kQuestionSounds, {"loudspeaker shown"}})},
    {.what = "item shown, independent",
     .state = tsItemShown, .countdown = Same(0), .independent = true,
     .next = tsPresented, .nextCountdown = {3, 1, 1},
     .commands = Join({kQuestionSounds, {"loudspeaker shown"}})},
    {.what = "item shown, repeating form: the words, then the reaction time",
     .state = tsItemShown, .countdown = Same(0), .repeating = true,
     .next = tsPresented, .nextCountdown = {1, 0, 0},
     .commands = Join({{kQuestionSounds.begin(), kQuestionSounds.begin() + 5}, kRedSilences,
                       {kQuestionSounds.begin() + 5, kQuestionSounds.end()}, kAppleSilences,
                       {"reaction starts", "loudspeaker shown"}})},
    {.what = "training-over message counting",
     .state = tsTrainingOver, .countdown = Same(1),
     .next = tsTrainingOver,
     .commands = {"panel hidden"}},
    {.what = "training-over message over",
     .state = tsTrainingOver, .countdown = Same(0),
     .next = tsTrainingOver, .nextCountdown = Same(-1),
     .commands = {"panel hidden", "close"}},
    {.what = "presented, counting",
     .state = tsPresented, .countdown = Same(1),
     .next = tsPresented},
    {.what = "presented: the answer buttons",
     .state = tsPresented, .countdown = Same(0),
     .next = tsAnswer, .nextCountdown = Same(-1),
     .commands = {"PDobrze shown", "PZle shown", "clock 1.00"}},
    {.what = "presented, independent: the next button",
     .state = tsPresented, .countdown = Same(0), .independent = true,
     .next = tsAnswer, .nextCountdown = Same(-1),
     .commands = {"PDalej shown", "clock 1.00"}},
    {.what = "a value no state uses",
     .state = static_cast<TaskState>(3), .countdown = Same(1),
     .next = static_cast<TaskState>(3), .nextCountdown = Same(1)},
    {.what = "level message counting",
     .state = tsLevelMessage, .countdown = Same(1),
     .next = tsLevelMessage,
     .commands = {"panel hidden"}},
    {.what = "level message over: the answer recorded, the next item",
     .state = tsLevelMessage, .countdown = Same(0),
     .next = tsItemShown,
     .commands = Join({{"panel hidden", "panel shown"}, kNextItem}), .recorded = 1},
};

// Many inputs appear twice, once where they count and once where they must be ignored; an ignored
// input leaves state and countdown alone and gives no commands. An accepted answer leads to
// tsMarked when supervised and to tsShowCorrect when independent, with a countdown of 1 at every
// tempo. Escape works with the keyboard setting off, unlike the answer keys. The time-out key
// needs tsTimeUp, but the time-out click also works from the blank pause.
const Row kInputs[] = {
    {.what = "Escape",
     .state = tsAnswer, .countdown = Same(0), .input = kEscape,
     .next = tsEnding, .nextCountdown = kSeven,
     .commands = {"summary hidden", "place line1", "panel hidden", "banner blank", "line1 KONIEC TRENINGU", "line2 ",
                  "banner blank"}},
    {.what = "Escape during the end message",
     .state = tsEnding, .countdown = Same(3), .input = kEscape,
     .next = tsEnding, .nextCountdown = Same(3),
     .commands = {"summary hidden", "close"}},
    {.what = "Escape counts without the keyboard",
     .state = tsMarked, .countdown = Same(1), .input = kEscape, .keyboard = false,
     .next = tsEnding, .nextCountdown = kSeven,
     .commands = {"summary hidden", "place line1", "panel hidden", "banner blank", "line1 KONIEC TRENINGU", "line2 ",
                  "banner blank"}},
    {.what = "pause while the answer is awaited",
     .state = tsAnswer, .countdown = Same(0), .input = kPause,
     .next = tsPaused,
     .commands = {"summary shown", "panel hidden", "place line1", "line1 PAUZA", "line2 ", "banner blank"}},
    {.what = "pause only while the answer is awaited",
     .state = tsMarked, .countdown = Same(1), .input = kPause,
     .next = tsMarked, .nextCountdown = Same(1)},
    {.what = "right, supervised",
     .state = tsAnswer, .countdown = Same(0), .input = kRightKey,
     .next = tsMarked, .nextCountdown = Same(1), .commands = kAnswerButtonsHidden},
    {.what = "right too late, supervised",
     .state = tsTimeUp, .countdown = Same(1), .input = kRightKey,
     .next = tsTimeUp, .nextCountdown = Same(1)},
    {.what = "right too late, independent",
     .state = tsTimeUp, .countdown = Same(1), .input = kRightClick, .independent = true,
     .next = tsShowCorrect, .nextCountdown = Same(1), .commands = kAnswerButtonsHidden},
    {.what = "right without the keyboard",
     .state = tsAnswer, .countdown = Same(0), .input = kRightKey, .keyboard = false,
     .next = tsAnswer},
    {.what = "right click without the mouse",
     .state = tsAnswer, .countdown = Same(0), .input = kRightClick, .mouse = false,
     .next = tsAnswer},
    {.what = "Enter, supervised",
     .state = tsAnswer, .countdown = Same(0), .input = kEnter,
     .next = tsAnswer},
    {.what = "Enter, independent",
     .state = tsAnswer, .countdown = Same(0), .input = kEnter, .independent = true,
     .next = tsShowCorrect, .nextCountdown = Same(1), .commands = kAnswerButtonsHidden},
    {.what = "wrong key, supervised",
     .state = tsAnswer, .countdown = Same(0), .input = kWrongKey,
     .next = tsMarked, .nextCountdown = Same(1), .commands = kAnswerButtonsHidden},
    {.what = "wrong key, independent, counts as given",
     .state = tsAnswer, .countdown = Same(0), .input = kWrongKey, .independent = true,
     .next = tsShowCorrect, .nextCountdown = Same(1), .commands = kAnswerButtonsHidden},
    {.what = "wrong click",
     .state = tsAnswer, .countdown = Same(0), .input = kWrongClick,
     .next = tsMarked, .nextCountdown = Same(1), .commands = kAnswerButtonsHidden},
    {.what = "time-out key, supervised",
     .state = tsTimeUp, .countdown = Same(1), .input = kTimeOutKey,
     .next = tsShowCorrect, .nextCountdown = Same(1),
     .commands = Join({kAnswerButtonsHidden, {"loudspeaker hidden"}})},
    {.what = "time-out key only after a time-out",
     .state = tsAnswer, .countdown = Same(0), .input = kTimeOutKey,
     .next = tsAnswer},
    {.what = "time-out click in any state",
     .state = tsBetween, .countdown = Same(2), .input = kTimeOutClick,
     .next = tsShowCorrect, .nextCountdown = Same(1),
     .commands = Join({kAnswerButtonsHidden, {"loudspeaker hidden"}})},
    {.what = "Space: the item's words again",
     .state = tsAnswer, .countdown = Same(0), .input = kSpace,
     .next = tsAnswer,
     .commands = Join({kRedSilences, kAppleSilences, {"reaction starts", "loudspeaker shown"}})},
    {.what = "Space while marked",
     .state = tsMarked, .countdown = Same(1), .input = kSpace,
     .next = tsMarked, .nextCountdown = Same(1)},
    {.what = "keypad +: skipped, nothing recorded",
     .state = tsAnswer, .countdown = Same(0), .input = kSkipKey,
     .next = tsItemShown, .commands = kNextItem},
    {.what = "keypad + while marked",
     .state = tsMarked, .countdown = Same(1), .input = kSkipKey,
     .next = tsMarked, .nextCountdown = Same(1)},
};

// Tests are numbered by a row's position in the array, so a row inserted in the middle renumbers
// those after it. The text in a row's first field is the steadier way to find it.
INSTANTIATE_TEST_SUITE_P(Ticks, CycleTable, ::testing::ValuesIn(kTicks));
INSTANTIATE_TEST_SUITE_P(Inputs, CycleTable, ::testing::ValuesIn(kInputs));

// ---- the rest of the session's steps --------------------------------------------------

TEST_F(SessionTest, BeginShowsTheInstructionAndTakesTheTempoOnce) {
  // Page values 0 and 7 lie outside 1 to 3 and are taken as tempo 1.
  struct Case {
    int page;
    int tempo;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {7, 1}};
  for (const Case& c : cases) {
    // Has to be set before Begin, which reads the page's value; afterwards the test asks the
    // session and not the settings.
    scenario->Settings.Szybkosc = c.page;
    const ScreenCommands out = session->Begin(kShown);
    EXPECT_THAT(Describe(out), ElementsAre("clear item", "panel hidden", "line1 Proszę powiedzieć,",
                                           "line2 jakie to jest.", "start Proszę powiedzieć, jakie to jest.wav",
                                           "tick on"));
    EXPECT_EQ(session->State(), tsInstruction);
    // The instruction's count of 4 is not divided: at tempo 3 it would otherwise be 1.
    EXPECT_EQ(Task().Countdown, 4) << "whatever the tempo";
    EXPECT_EQ(session->Tempo(), c.tempo) << c.page;
  }
}

TEST_F(SessionTest, TheTempoDialogsAnswerIsTheOneTempo) {
  Begin(1);
  SetState(tsAnswer);
  // The key only produces a request that carries the present tempo. Nothing changes until the
  // window hands the choice back through TempoChosen.
  EXPECT_THAT(Describe(session->Input(kTempoKey, kNow)), ElementsAre("ask tempo 1"));
  session->TempoChosen(3);
  EXPECT_EQ(session->Tempo(), 3);
  EXPECT_EQ(scenario->Settings.Szybkosc, 3) << "the page gets it back";
  session->TempoChosen(0);  // closed with nothing chosen
  EXPECT_EQ(session->Tempo(), 3);
  // The durations follow it at once.
  SetState(tsMarked);
  // At 0 the next tick leaves tsMarked and sets the feedback's count, which shows the tempo now in
  // force.
  Task().Countdown = 0;
  session->Tick(kNow);
  EXPECT_EQ(Task().Countdown, 2);  // 6 div 3
}

TEST_F(SessionTest, TimeUpAnimationRunsTheClockDownInFiftySteps) {
  Begin(1);
  SetState(tsAnswer);
  // Four seconds against a limit of 3, so the tick below ends the reaction time and starts the
  // animation by the session's own route.
  Task().StartTime = kNow - 4 * kOneSecond;
  session->Tick(kNow);
  ASSERT_EQ(session->State(), tsTimeUp);
  std::vector<std::string> last;
  // Only the commands of the 50th step are kept. It brings the clock to 0.00, and the step after
  // it stops the animation and hides the clock.
  for (int i = 1; i <= 50; ++i) last = Describe(session->AnimationTick());
  EXPECT_THAT(last, ElementsAre("clock 0.00"));
  EXPECT_THAT(Describe(session->AnimationTick()), ElementsAre("animation stop", "clock 0.00", "clock hidden"));
  SetState(tsBetween);
  // Outside tsTimeUp a late animation step only stops the animation and leaves the clock alone, so
  // it cannot disturb the next task.
  EXPECT_THAT(Describe(session->AnimationTick()), ElementsAre("animation stop"));
}

TEST_F(SessionTest, AfterTheTrainingTimeOnlyClicksCount) {
  Begin(1);
  // 31 minutes ago, past the limit of 30. The blank pause with its count at 0 is where the session
  // then turns to the message that the time is over.
  scenario->TrainingStart = kNow - 31 * 60 * kOneSecond;
  SetState(tsBetween);
  Task().Countdown = 0;
  session->Tick(kNow);
  ASSERT_EQ(session->State(), tsTrainingOver);
  EXPECT_TRUE(session->InputBlocked());
  // Even Escape is refused here: each key gives no commands and leaves the state as it is.
  for (TrainingInput key : {kEscape, kPause, kRightKey, kSkipKey})
    EXPECT_TRUE(session->Input(key, kNow).empty()) << static_cast<int>(key);
  EXPECT_EQ(session->State(), tsTrainingOver);
  // The refused Escape must not mark the training as broken off by the user, since it ended by its
  // time.
  EXPECT_FALSE(session->UserBreak());
}

TEST_F(SessionTest, ReactionTimeStartsWhenTheSoundsHaveEnded) {
  Begin(1);
  SetState(tsAnswer);
  Task().ExcludedTime = 5 * kOneSecond;
  const ScreenCommands out = session->Input(kSpace, kNow);
  ASSERT_FALSE(out.empty());
  // The settings allow two presentations per item. This press is the first, the next Space below
  // is the second, and the third finds none left and only hides the loudspeaker.
  EXPECT_EQ(Task().SoundPresentations, 1);
  // The window hands over the time after the blocking sounds.
  session->ReactionStartsNow(kNow + 4 * kOneSecond);
  // The start is the moment handed over, 4 seconds after the key press, so the time the sounds
  // take is not charged to the patient.
  EXPECT_EQ(Task().StartTime, kNow + 4 * kOneSecond);
  session->Input(kSpace, kNow);
  EXPECT_THAT(Describe(session->Input(kSpace, kNow)), ElementsAre("loudspeaker hidden")) << "no presentation left";
}

// The pause summary and the end build the record with the same function: what the summary
// shows is what the host then gets, when nothing happens in between.
TEST_F(SessionTest, PauseSummaryIsTheRecordTheEndReports) {
  // The callback is a lambda without captures, so it can reach only a static list. That list
  // outlives the test and is therefore cleared before use.
  static std::vector<TRN_RESULTS> reported;
  reported.clear();
  // The record is copied during the call, because the session resets its training once the
  // callback has returned.
  session->SetCallback([](TRN_RESULTS* r) { reported.push_back(*r); });
  Begin(1);
  // Set after Begin, which would otherwise put the saved settings back over it.
  scenario->Settings.MinLiczbaZadan = 1;
  // A finished block of two answers and one open answer, at two reaction times.
  auto answer = [&](bool right, int seconds) {
    CWyniki r;
    r.Correct = right;
    r.ReactionTime = seconds * kOneSecond;
    r.Level = 1;
    scenario->AddResult(r);
  };
  answer(true, 2);
  answer(false, 4);
  // Closes a block of the first two answers and takes them out of the results. The third answer,
  // added afterwards, stays open, so both the summary and the end have to combine a closed block
  // with a loose answer.
  scenario->SummarizeLevelBlock();
  answer(true, 3);
  scenario->PauseTotal = 7 * kOneSecond;
  SetState(tsAnswer);
  const ScreenCommands out = session->Input(kPause, kNow);
  // The checks below read the first command's record, so the test stops here if that command is
  // something else.
  ASSERT_EQ(out.front().kind, ScreenCommand::kSummary);
  const TRN_RESULTS shown = out.front().record;
  // The pause total is added to the limit: 1800 + 7 = 1807 seconds.
  EXPECT_EQ(out.front().timeLimit, 30 * 60 * kOneSecond + 7 * kOneSecond);
  EXPECT_EQ(scenario->Results.size(), 1u) << "the summary worked on a copy";
  // Building the summary must leave the running totals at zero, or the end would count the same
  // answers twice.
  EXPECT_EQ(scenario->Training.Total, 0);

  // The clock has not moved since the pause, so work time and pause time must agree exactly with
  // the summary as well.
  session->End(false);
  ASSERT_EQ(reported.size(), 1u);
  const TRN_RESULTS& end = reported[0];
  // Two answers from the closed block and the open one.
  EXPECT_EQ(shown.Total, 3);
  EXPECT_EQ(shown.Correct, end.Correct);
  EXPECT_EQ(shown.Incorrect, end.Incorrect);
  EXPECT_EQ(shown.Total, end.Total);
  EXPECT_EQ(shown.Score, end.Score);
  EXPECT_EQ(shown.AvgReaction, end.AvgReaction);
  EXPECT_EQ(shown.MinReaction, end.MinReaction);
  EXPECT_EQ(shown.MaxReaction, end.MaxReaction);
  EXPECT_EQ(shown.LevelStart, end.LevelStart);
  EXPECT_EQ(shown.WorkTime, end.WorkTime);
  EXPECT_EQ(shown.PauseTime, end.PauseTime);
  EXPECT_EQ(end.Percent, 99.0);
  EXPECT_EQ(end.UsrBreak, 0);
  EXPECT_EQ(scenario->Training.Total, 0) << "reset after the callback";
  EXPECT_FALSE(session->Running());
  EXPECT_TRUE(session->Tick(kNow).empty()) << "nothing runs after the end";
}

TEST_F(SessionTest, EscapeOrALostDisplayIsAUserBreak) {
  // Static for the callback, which captures nothing, and cleared because it keeps its content
  // between runs.
  static std::vector<int> breaks;
  breaks.clear();
  session->SetCallback([](TRN_RESULTS* r) { breaks.push_back(r->UsrBreak); });
  // The first round ends after Escape with the display intact, the second loses the display
  // without any Escape. Each cause alone must be reported as a break.
  for (bool lost : {false, true}) {
    Begin(1);
    SetState(tsAnswer);
    if (!lost) session->Input(kEscape, kNow);
    session->End(lost);
  }
  // A third training on the same session ends with neither cause. Its 0 shows that the mark of the
  // earlier trainings is not carried over.
  Begin(1);
  session->End(false);
  EXPECT_THAT(breaks, ElementsAre(1, 1, 0));
}

}  // namespace
}  // namespace kalmira
