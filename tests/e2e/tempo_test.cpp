// How many ticks each state lasts at the three tempos, and a tempo that is none of them.
#include <gmock/gmock.h>

#include "e2e/training_fixture.h"

namespace kalmira::testing {
namespace {

using ::testing::ElementsAreArray;
using Runs = std::vector<std::pair<TaskState, int>>;

class TempoTest : public TrainingTest {
 protected:
  TestDriver::UntilAwaiter DialogClosed() {
    return driver->Until([&] { return driver->App().TopModal() == form; }, 5, "the tempo dialog closed");
  }
  // One item answered right as soon as the buttons show, then the end below... above the
  // top level. No sound holds the loop up.
  Runs OneTask(bool supervised, int tempo) {
    adjectives = "POZIOM 1\n1 czerwony jabłko czerwone_jablko jaki? x\n";
    MakeForm({.signalSounds = false});
    TrainingSettings s;
    s.supervised = supervised;
    s.tempo = tempo;
    s.auditory = false;
    s.questionAdjective = s.questionNoun = false;
    s.correctPresentation = false;
    Configure(s);
    TraceTicks();
    Train([&]() -> TestScript {
      co_await InState(tsAnswer);
      co_await Press(supervised ? 'D' : VK_RETURN);
    });
    return TickRuns();
  }
};

// Ticks that end in each state, from the first tick of the instruction to the closing.
struct TempoCase {
  int tempo;
  Runs supervised, independent;
};

class TempoTicks : public TempoTest, public ::testing::WithParamInterface<TempoCase> {};

TEST_P(TempoTicks, StateDurations) {
  const TempoCase& c = GetParam();
  EXPECT_THAT(OneTask(true, c.tempo), ElementsAreArray(c.supervised));
}

TEST_P(TempoTicks, StateDurationsIndependent) {
  const TempoCase& c = GetParam();
  EXPECT_THAT(OneTask(false, c.tempo), ElementsAreArray(c.independent));
}

// Instruction 4 ticks at every tempo; the item 1; before the buttons (1 or 3) div tempo
// more; a mark 1 tick before its feedback; the feedback 6 div tempo after the tick that
// entered it; the correct answer 6 div tempo after it is played; the end 7 div tempo.
INSTANTIATE_TEST_SUITE_P(
    AllTempos, TempoTicks,
    ::testing::Values(
        TempoCase{1,
                  {{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 2}, {tsAnswer, 1}, {tsMarked, 1}, {tsFeedback, 7},
                   {tsBetween, 1}, {tsEnding, 8}, {tsAnswer, 1}},
                  {{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 4}, {tsAnswer, 1}, {tsShowCorrect, 7}, {tsBetween, 1},
                   {tsEnding, 8}, {tsAnswer, 1}}},
        TempoCase{2,
                  {{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 1}, {tsAnswer, 1}, {tsMarked, 1}, {tsFeedback, 4},
                   {tsBetween, 1}, {tsEnding, 4}, {tsAnswer, 1}},
                  {{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 2}, {tsAnswer, 1}, {tsShowCorrect, 4}, {tsBetween, 1},
                   {tsEnding, 4}, {tsAnswer, 1}}},
        TempoCase{3,
                  {{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 1}, {tsAnswer, 1}, {tsMarked, 1}, {tsFeedback, 3},
                   {tsBetween, 1}, {tsEnding, 3}, {tsAnswer, 1}},
                  {{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 2}, {tsAnswer, 1}, {tsShowCorrect, 3}, {tsBetween, 1},
                   {tsEnding, 3}, {tsAnswer, 1}}}),
    [](const ::testing::TestParamInfo<TempoCase>& i) { return "Tempo" + std::to_string(i.param.tempo); });

// A page without a tempo gives 0: the training runs at the slow tempo and the keypad's
// tempo dialog closed with nothing chosen keeps it.
TEST_F(TempoTest, TempoZeroTrainsSlowly) {
  EXPECT_THAT(OneTask(true, 0), ElementsAreArray(Runs{{tsInstruction, 4}, {tsItemShown, 1}, {tsPresented, 2},
                                                      {tsAnswer, 1}, {tsMarked, 1}, {tsFeedback, 7}, {tsBetween, 1},
                                                      {tsEnding, 8}, {tsAnswer, 1}}));
  EXPECT_EQ(form->Tempo, 1);
}

// Keypad "*" opens the tempo dialog; what is chosen there is the tempo from then on, and
// goes to the settings.
TEST_F(TempoTest, KeypadStarChoosesTheTempo) {
  MakeForm();
  Configure({});
  std::vector<int> chosen;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    driver->OnModal = [&](TForm& dialog) {
      driver->Start([&, d = &dialog]() -> TestScript {
        driver->Click(d, "RBNormalne");
        co_await driver->Seconds(0.2);
        driver->Click(d, "OK");
      });
    };
    co_await Press(VK_MULTIPLY);
    co_await DialogClosed();
    chosen.push_back(form->Tempo);
    driver->OnModal = [&](TForm& dialog) { driver->Click(&dialog, "OK"); };
    co_await Press(VK_MULTIPLY);  // closed as it was opened: normal stays
    co_await DialogClosed();
    chosen.push_back(form->Tempo);
    co_await Press('D');
    co_await InState(tsFeedback);
    chosen.push_back(form->Task().Countdown);  // 6 div 2
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_THAT(chosen, ElementsAreArray({2, 2, 3}));
  EXPECT_EQ(form->Settings().Szybkosc, 2);
}

}  // namespace
}  // namespace kalmira::testing
