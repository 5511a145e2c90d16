// What interrupts the cycle: Escape, the pause, the reaction and training time limits, the
// keypad skip, the input devices, missing resources and the touch-screen cursor.
#include <cstdio>
#include <gmock/gmock.h>

#include "e2e/training_fixture.h"
#include "forms/application.h"

namespace kalmira::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class InterruptsTest : public TrainingTest {};

// The single item of level 1 shows its buttons at 12 s (the question sounds hold the loop
// up from 6 s to 11.3 s); the reaction time is 3 s.

TEST_F(InterruptsTest, EscapeDuringTheInstructionEndsAfterTheEndMessage) {
  MakeForm();
  Configure({});
  ScreenState during;
  Train([&]() -> TestScript {
    co_await At(1500);
    co_await Press(VK_ESCAPE);
    during = Screen();
  });
  EXPECT_EQ(during, (ScreenState{tsEnding, {}, "", "KONIEC TRENINGU"}));
  EXPECT_EQ(closedAtMs, 9000);  // 7 ticks, then the closing tick
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Total, 0);
  EXPECT_EQ(r.LevelStart, 100);
  EXPECT_EQ(r.LevelStop, 0);
  EXPECT_EQ(r.MinReaction, 60.0f);
  EXPECT_EQ(r.UsrBreak, 1);
  EXPECT_EQ(r.Percent, 0.0);
  EXPECT_THAT(LogLines("Zamknięcie: "), ElementsAre("Zamknięcie: Ekranow=0;CzasPracy=00:00:09;Percent=0;UsrBreak=1;Props=" + LoggedPageText() + "Script=;"));
  EXPECT_EQ(Reports()[0].props, PageText());
  EXPECT_THAT(LogLines("Ustawienia: "),
              ElementsAre("Ustawienia: LevelStart=100;LevelStop=0;Correct=0;Incorrect=0;Total=0;TimeExp=0;"));
}

TEST_F(InterruptsTest, EscapeDuringTheEndMessageClosesAtOnce) {
  MakeForm();
  Configure({});
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press(VK_ESCAPE);
    co_await At(14500);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_EQ(closedAtMs, 14500);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].record.UsrBreak, 1);
  EXPECT_EQ(Reports()[0].record.Total, 0);  // the task on screen is not recorded
}

TEST_F(InterruptsTest, PauseHoldsTheTaskAndItsReactionTime) {
  MakeForm();
  Configure({});
  std::vector<ScreenState> seen;
  bool summaryShown = false;
  int pauseInMarked = -1;
  Train([&]() -> TestScript {
    co_await At(12500);
    co_await Press(VK_PAUSE);
    seen.push_back(Screen());
    summaryShown = form->SummaryPanel->Visible();
    co_await At(30500);  // far past the 3-second reaction time
    seen.push_back(Screen());
    co_await Press(VK_PAUSE);
    seen.push_back(Screen());
    co_await Press('D');
    co_await Press(VK_PAUSE);  // no pause once the answer is marked
    pauseInMarked = static_cast<int>(form->State());
    co_await InState(tsItemShown);  // level 2: the answer is recorded
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_TRUE(summaryShown);
  EXPECT_EQ(seen[0], (ScreenState{tsPaused, {}, "", "PAUZA"}));
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], (ScreenState{tsAnswer, {"PDobrze", "PZle"}, "", ""}));
  EXPECT_FALSE(form->SummaryPanel->Visible());
  EXPECT_EQ(pauseInMarked, static_cast<int>(tsMarked));
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Pauses, 1);
  EXPECT_EQ(r.Correct, 1);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_NEAR(r.PauseTime * 86400, 18.0, 1e-6);  // ticks 13 .. 30 s
}

// The summary of a pause shows the training so far, not the record the end will fill.
TEST_F(InterruptsTest, PauseSummaryShowsTheTrainingSoFar) {
  MakeForm();
  TrainingSettings s;
  s.level = 2;
  s.reactionSeconds = 30;
  Configure(s);
  std::vector<std::string> values;
  TRN_RESULTS recordInPause{};
  std::size_t resultsInPause = 0, blocksInPause = 0;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press('D');
    co_await InState(tsAnswer, 30);  // the second item of level 2
    co_await Press(VK_PAUSE);
    for (InfoPanel::Value v : {InfoPanel::vLevelStart, InfoPanel::vLevelNow, InfoPanel::vCorrect,
                               InfoPanel::vCorrectShare, InfoPanel::vIncorrect, InfoPanel::vDuration})
      values.push_back(form->SummaryPanel->ValueLabel(v).Caption().ToUtf8());
    recordInPause = form->Scenario->Training;
    resultsInPause = form->Scenario->Results.size();
    blocksInPause = form->Scenario->LevelBlocks.size();
    co_await Press(VK_PAUSE);
    co_await Press(VK_PAUSE);  // a second summary counts nothing twice
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[0], "2");
  EXPECT_EQ(values[1], "2");
  EXPECT_EQ(values[2], "1");
  EXPECT_EQ(values[3], "100,00");
  EXPECT_EQ(values[4], "0");
  EXPECT_NE(values[5], "00:00:00");
  // The pause wrote only the levels into the record; the summary worked on copies, and the
  // counters came at the end, once.
  EXPECT_EQ(recordInPause.LevelStart, 2);
  EXPECT_EQ(recordInPause.LevelStop, 2);
  EXPECT_EQ(recordInPause.Correct, 0);
  EXPECT_EQ(recordInPause.Total, 0);
  EXPECT_EQ(recordInPause.WorkTime, 0.0);
  EXPECT_EQ(resultsInPause, 1u);
  EXPECT_EQ(blocksInPause, 0u);
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Correct, 1);
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Pauses, 0);  // the paused task was not recorded
  EXPECT_EQ(r.LevelStart, 2);
  EXPECT_EQ(r.LevelStop, 2);
  EXPECT_THAT(LogLines("Ustawienia: "),
              ElementsAre("Ustawienia: LevelStart=2;LevelStop=2;Correct=1;Incorrect=0;Total=1;TimeExp=0;"));
  EXPECT_THAT(LogLines("Zamknięcie: "), ElementsAre(::testing::StartsWith("Zamknięcie: Ekranow=1;")));
}

// Paused time is not worked time: the time left that the summary shows is the limit less
// the worked time, so a second pause shows as much time left as the first.
TEST_F(InterruptsTest, PausedTimeDoesNotShortenTheTimeLeftInTheSummary) {
  MakeForm();
  TrainingSettings s;
  s.reactionSeconds = 1380;
  Configure(s);
  std::string leftFirst, leftSecond, durationSecond;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press(VK_PAUSE);
    leftFirst = form->SummaryPanel->ValueLabel(InfoPanel::vTimeLeft).Caption().ToUtf8();
    co_await At(ElapsedMs() + 20000);  // 20 s paused
    co_await Press(VK_PAUSE);
    co_await Press(VK_PAUSE);
    leftSecond = form->SummaryPanel->ValueLabel(InfoPanel::vTimeLeft).Caption().ToUtf8();
    durationSecond = form->SummaryPanel->ValueLabel(InfoPanel::vDuration).Caption().ToUtf8();
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  auto seconds = [](const std::string& hms) {
    int h = 0, m = 0, sec = 0;
    return std::sscanf(hms.c_str(), "%d:%d:%d", &h, &m, &sec) == 3 ? h * 3600 + m * 60 + sec : -1;
  };
  // The two pauses are a few key presses apart in worked time.
  EXPECT_GT(seconds(leftFirst), 29 * 60);
  EXPECT_LE(seconds(leftFirst) - seconds(leftSecond), 1);
  EXPECT_GE(seconds(leftFirst) - seconds(leftSecond), 0);
  EXPECT_GE(seconds(durationSecond), 20);  // the duration still counts the pause
}

TEST_F(InterruptsTest, ReactionTimeOutRunsTheClockDownAndMarksTheTask) {
  MakeForm();
  Configure({});
  float clockDuring = -1;
  bool clockShownAfter = true;
  int interval = 0;
  Train([&]() -> TestScript {
    co_await At(16300);  // timed out at 16 s: 20 steps of 15 ms so far
    clockDuring = form->ControlBar->Clock()->Fraction();
    interval = form->TimerOpoznienie->Interval();
    co_await At(16900);  // 51 steps: the clock has gone
    clockShownAfter = form->ControlBar->Clock()->Visible();
  });
  EXPECT_EQ(interval, 15);
  EXPECT_NEAR(clockDuring, 1.0f - 20 * 0.02f, 0.021f);
  EXPECT_FALSE(clockShownAfter);
  EXPECT_EQ(form->TimerOpoznienie->Interval(), 200);
  EXPECT_THAT(Heard(), Contains(HeardSound{"minął czas.wav", 17000}));
  // Nobody marked it: recorded late and wrong; the correct answer is not played.
  EXPECT_THAT(HeardNames(), Not(Contains("p:\\czerwony.wav")));
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Incorrect, 1);
  EXPECT_EQ(r.TimeExp, 1);
  EXPECT_EQ(r.MinReaction, 1.0f);  // no answer in time: the placeholder of the merge
  EXPECT_EQ(r.MaxReaction, 0.0f);
  EXPECT_EQ(r.AvgReaction, 0.0f);
  EXPECT_NEAR(r.Score, -0.5 / 1.8 * 200, 1e-3);
}

TEST_F(InterruptsTest, TimeOutMarkedWithMPresentsTheCorrectAnswer) {
  MakeForm();
  Configure({});
  std::vector<std::string> buttons;
  Train([&]() -> TestScript {
    co_await At(16500);
    buttons = Screen().buttons;
    co_await At(18500);
    co_await Press('M');
  });
  // The answer buttons stay, but only the time-out mark is taken now.
  EXPECT_THAT(buttons, ElementsAre("PMinalCzas", "PDobrze", "PZle"));
  EXPECT_THAT(Heard(), Contains(HeardSound{"p:\\czerwony.wav", 19000}));
  EXPECT_THAT(Heard(), Contains(HeardSound{"p:\\jabłko.wav", 19800}));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].record.TimeExp, 1);
  EXPECT_EQ(Reports()[0].record.Incorrect, 1);
}

// One minute of training with an unlimited reaction time: the task waiting at 61 s times
// out, "MINĄŁ CZAS TRENINGU" follows its blank pause, and no key acts any more.
TEST_F(InterruptsTest, TrainingTimeOverBlocksEveryKey) {
  MakeForm();
  TrainingSettings s;
  s.trainingMinutes = 1;
  s.reactionSeconds = kNoTimeLimit;
  Configure(s);
  std::vector<ScreenState> seen;
  Train([&]() -> TestScript {
    co_await At(60500);
    seen.push_back(Screen());
    co_await At(61500);
    seen.push_back(Screen());
    co_await At(65500);
    seen.push_back(Screen());
    co_await Press(VK_ESCAPE);
    co_await Press(VK_PAUSE);
    co_await Press('D');
    seen.push_back(Screen());
  });
  EXPECT_EQ(seen[0].state, tsAnswer);
  EXPECT_EQ(seen[1], (ScreenState{tsTimeUp, {"PMinalCzas", "PDobrze", "PZle"}, "", ""}));
  EXPECT_EQ(seen[2], (ScreenState{tsTrainingOver, {}, "", "MINĄŁ CZAS TRENINGU"}));
  EXPECT_EQ(seen[3], seen[2]);
  EXPECT_EQ(closedAtMs, 73000);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].record.UsrBreak, 0);
  EXPECT_EQ(Reports()[0].record.Total, 0);
}

// Keypad "+" skips the task on screen: the pass holds fewer answers than items.
TEST_F(InterruptsTest, KeypadPlusSkipsWithoutRecording) {
  MakeForm();
  TrainingSettings s;
  s.level = 2;  // two items
  Configure(s);
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press(VK_ADD);
    co_await InState(tsAnswer);
    co_await Press('D');
  });
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.Total, 1);  // 100 % of one answer: up past the top level, the end
  EXPECT_EQ(r.Correct, 1);
  EXPECT_EQ(r.LevelStop, 2);
}

TEST_F(InterruptsTest, KeysAndClicksOnlyFromTheDevicesInUse) {
  struct Case {
    const char* what;
    bool keyboard, mouse;
    TaskState afterKeys, afterClick;
  } cases[] = {
      {"keyboard only", true, false, tsMarked, tsAnswer},
      {"mouse only", false, true, tsAnswer, tsMarked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAt(startedAt);  // a fresh window and driver per case
    Reports().clear();
    MakeForm();
    TrainingSettings s;
    s.keyboard = c.keyboard;
    s.mouse = c.mouse;
    s.reactionSeconds = 30;
    Configure(s);
    TaskState afterKeys = tsAnswer, afterClick = tsAnswer;
    Train([&]() -> TestScript {
      co_await InState(tsAnswer);
      co_await Press(VK_SPACE);
      co_await Press('D');
      afterKeys = form->State();
      if (afterKeys == tsAnswer) {
        co_await Click("PDobrze");
        afterClick = form->State();
      }
      co_await Press(VK_ESCAPE);  // Escape acts whatever the devices
      co_await Press(VK_ESCAPE);
    });
    EXPECT_EQ(afterKeys, c.afterKeys);
    EXPECT_EQ(afterClick, c.afterClick);
    // Space played nothing without the keyboard; with it, one presentation.
    const std::vector<std::string> heard = HeardNames();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "p:\\czerwony.wav"), c.keyboard ? 1 : 0);
    EXPECT_EQ(Reports().size(), 1u);
  }
}

TEST_F(InterruptsTest, MissingPicturesAndSoundsLeaveTheCycleAsItIs) {
  MakeForm({.pictures = false, .itemSounds = false, .signalSounds = false});
  Configure({});
  TraceTicks();
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    co_await Press('D');
  });
  EXPECT_THAT(Heard(), IsEmpty());
  EXPECT_FALSE(form->Picture1->Picture().Visible());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].record.Correct, 1);
  // Nothing held the loop up: one tick per second.
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].atMs, 1000 * static_cast<std::int64_t>(i + 1));
}

TEST_F(InterruptsTest, TouchScreenHidesTheCursorForTheTraining) {
  MakeForm();
  TrainingSettings s;
  s.touch = true;
  s.keyboard = false;
  Configure(s);
  kalmira::Screen->SetCursor(crHandPoint);
  TCursor during = crDefault;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    during = kalmira::Screen->Cursor();
    co_await Click("PDobrze");  // the touch screen clicks
    co_await InState(tsFeedback, 5);
    co_await Press(VK_ESCAPE);
    co_await Press(VK_ESCAPE);
  });
  EXPECT_EQ(during, crNone);
  EXPECT_EQ(kalmira::Screen->Cursor(), crHandPoint);
}

}  // namespace
}  // namespace kalmira::testing
