/*
 * Checks what a task forgets on a full reset and what it keeps when just its timing restarts. The
 * fixture feeds the clock from a member that the tests move by hand, so a start time ten seconds
 * later shows that the clock was read again. Each test first dirties the fields, then calls the
 * method and compares.
 */
#include "content/aktualne_cw.h"

#include <gtest/gtest.h>

#include "text/datetime.h"

using namespace kalmira;

class CurrentTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads now through the fixture at each call, so TearDown has to put the wall clock
    // back before the fixture is gone.
    SetClockSource([this] { return now; });
  }
  void TearDown() override { SetClockSource({}); }
  TDateTime now = EncodeDate(2026, 12, 31) + EncodeTime(9, 30, 0, 0);
};

TEST_F(CurrentTaskTest, ResetClearsTheTaskButNotThePendingPresentation) {
  CThisCwiczenie task;
  EXPECT_NEAR(task.StartTime, EncodeTime(9, 30, 0, 0), 1e-9);  // time of day only
  task.State = 5;
  task.TimeExceeded = 1;
  task.PauseCount = 2;
  task.Correct = true;
  task.SoundPresentations = 3;
  task.AddExcludedTime(2 * kOneSecond);
  task.SetSavedCaption("PAUZA");
  task.CorrectPresentationPending = true;
  task.Item.AddForm("czerwony");
  now += 10 * kOneSecond;
  task.Reset();
  EXPECT_EQ(task.State, 0);
  EXPECT_EQ(task.TimeExceeded, 0);
  EXPECT_EQ(task.PauseCount, 0);
  EXPECT_FALSE(task.Correct);
  EXPECT_EQ(task.SoundPresentations, 0);
  EXPECT_EQ(task.ExcludedTime, 0);
  EXPECT_EQ(task.SavedCaption, "");
  EXPECT_NEAR(task.StartTime, EncodeTime(9, 30, 10, 0), 1e-9);
  EXPECT_TRUE(task.CorrectPresentationPending);
  EXPECT_EQ(task.GetForm(0), "czerwony");  // the item changes only with the next draw
}

TEST_F(CurrentTaskTest, RestartTimingKeepsTheCounters) {
  CThisCwiczenie task;
  task.State = 4;
  task.PauseCount = 1;
  task.SavedState = 3;
  task.SavedCountdown = 2;
  task.TimeExceeded = 1;
  task.TimeUpTicks = 6;
  task.AddExcludedTime(kOneSecond);
  now += 5 * kOneSecond;
  task.RestartTiming();
  EXPECT_EQ(task.State, 4);
  EXPECT_EQ(task.PauseCount, 1);
  // Excluded time survives here, while Reset sets it to 0.
  EXPECT_NEAR(task.ExcludedTime, kOneSecond, 1e-12);
  EXPECT_EQ(task.SavedState, 0);
  EXPECT_EQ(task.SavedCountdown, 0);
  EXPECT_EQ(task.TimeExceeded, 0);
  EXPECT_EQ(task.TimeUpTicks, 0);
  EXPECT_NEAR(task.StartTime, EncodeTime(9, 30, 5, 0), 1e-9);
}
