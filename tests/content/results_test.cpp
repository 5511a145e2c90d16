/*
 * Checks the path of an answer into the results record. ResultFromTask makes one answer from a
 * task, SummarizeBlock turns a block of answers into a record, and MergeResults folds that record
 * into a running total. The total goes through ResetResults first, because its minimum fields need
 * a high starting value. The log texts are built from the same kind of record.
 */
#include "content/results.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "text/datetime.h"

using namespace kalmira;

namespace {

CWyniki Answer(bool correct, int seconds, int timeExceeded = 0, int level = 1) {
  CWyniki r;
  r.Correct = correct;
  r.ReactionTime = seconds * kOneSecond + 0.25 * kOneSecond;  // milliseconds are dropped
  r.TimeExceeded = timeExceeded;
  r.Level = level;
  return r;
}

TEST(HostRecordTest, ResetKeepsEveryPaddingByteZero) {
  TRN_RESULTS r{};
  std::memset(&r, 0xAB, sizeof r);  // garbage, as a host's callback may leave it
  r.HostValue1 = 7;
  // Assigning fields does not write the bytes between them, so garbage there would survive unless
  // the reset clears it. HostValue1 has to come through the same call unchanged.
  ResetResults(r);
  EXPECT_EQ(r.HostValue1, 7);
  MergeResults(r, SummarizeBlock({Answer(true, 2)}));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  EXPECT_EQ(r.Reserved1, 0);
  // Each gap runs from the end of one field to the offset of the next; where the layout leaves no
  // gap, the loop runs zero times.
  for (std::size_t i = offsetof(TRN_RESULTS, AvgReaction) + 4; i < offsetof(TRN_RESULTS, Script); ++i)
    EXPECT_EQ(bytes[i], 0) << i;
  for (std::size_t i = offsetof(TRN_RESULTS, Props) + sizeof(char*); i < offsetof(TRN_RESULTS, Percent); ++i)
    EXPECT_EQ(bytes[i], 0) << i;
  for (std::size_t i = offsetof(TRN_RESULTS, UsrBreak) + 1; i < sizeof r; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(HandleText(r.Props), "");
  EXPECT_EQ(HandleText("abc"), "abc");
}

TEST(ResetResultsTest, StartValuesButHostValuesPercentAndBreakKept) {
  SetClockSource([] { return 46000.25; });
  TRN_RESULTS r{};
  r.HostValue1 = 5;
  r.HostValue2 = 6;
  r.Percent = 99;
  r.UsrBreak = 1;
  r.Total = r.Correct = 4;
  r.LevelStart = 2;
  r.MinReaction = 3;
  r.Score = 50;
  r.Props = "x";
  // The record cannot simply be zeroed: the host values, Percent and UsrBreak stay. LevelStart 100
  // and MinReaction 60 are high starting points for values that are lowered later.
  ResetResults(r);
  SetClockSource({});
  EXPECT_EQ(r.StartDateTime, 46000.25);
  EXPECT_EQ(r.HostValue1, 5);
  EXPECT_EQ(r.HostValue2, 6);
  EXPECT_EQ(r.Percent, 99);
  EXPECT_EQ(r.UsrBreak, 1);
  EXPECT_EQ(r.Total, 0);
  EXPECT_EQ(r.Correct, 0);
  EXPECT_EQ(r.LevelStart, 100);
  EXPECT_EQ(r.LevelStop, 0);
  EXPECT_EQ(r.MinReaction, 60.0f);
  EXPECT_EQ(r.MaxReaction, 0.0f);
  EXPECT_EQ(r.Score, 0.0f);
  EXPECT_EQ(r.Props, nullptr);
}

TEST(ScoreTest, FormulaOverRightAnswersCorrectionsAndTimeOuts) {
  // The score is (share right - 0.5) * 200 divided by a term that grows with time-outs and
  // corrections, which pull it towards 0 from either side. Three of four right give 50, but 38.46
  // with a time-out and two corrections; all wrong gives -100, but -55.56 when all timed out.
  struct Case {
    int right, wrongInTime, timedOutWrong, corrections;
    float score;
  } cases[] = {
      {3, 1, 0, 0, 50.0f},       // 3 of 4
      {4, 0, 0, 0, 100.0f},      // all right in time
      {0, 0, 3, 0, -55.5556f},   // all timed out and wrong: (0 - 0.5) / 1.8 * 200
      {0, 4, 0, 0, -100.0f},     // all wrong in time
      {1, 1, 0, 0, 0.0f},        // half
      {3, 0, 1, 2, 38.4615f},    // (0.75 - 0.5) / (1 + 0.1 + 0.2) * 200
  };
  for (const Case& c : cases) {
    std::vector<CWyniki> block;
    for (int i = 0; i < c.right; ++i) block.push_back(Answer(true, 2));
    for (int i = 0; i < c.wrongInTime; ++i) block.push_back(Answer(false, 2));
    for (int i = 0; i < c.timedOutWrong; ++i) block.push_back(Answer(false, 3, 1));
    if (c.corrections) block.front().Corrections = c.corrections;
    TRN_RESULTS b = SummarizeBlock(block);
    EXPECT_NEAR(b.Score, c.score, 1e-3) << c.right << "/" << block.size();
    EXPECT_EQ(b.Total, static_cast<int>(block.size()));
    EXPECT_EQ(b.Correct, c.right);
    EXPECT_EQ(b.Incorrect, c.wrongInTime + c.timedOutWrong);
    EXPECT_EQ(b.TimeExp, c.timedOutWrong);
    EXPECT_EQ(b.Corrections, c.corrections);
  }
}

TEST(BlockSummaryTest, ReactionTimesCountOnlyAnswersWithinTheReactionTime) {
  // The third answer timed out, so its 10 s count towards WorkTime but not the reaction times: the
  // average is (2 + 4) / 2 = 3.
  std::vector<CWyniki> block = {Answer(true, 2, 0, 3), Answer(false, 4, 0, 3), Answer(false, 10, 1, 4)};
  block[0].Pauses = 2;
  block[1].SoundPresentations = 3;
  block[2].ExcludedTime = 5 * kOneSecond;
  TRN_RESULTS b = SummarizeBlock(block);
  EXPECT_EQ(b.MinReaction, 2.0f);
  EXPECT_EQ(b.MaxReaction, 4.0f);
  EXPECT_EQ(b.AvgReaction, 3.0f);  // right and wrong answers in time alike
  EXPECT_EQ(b.LevelStart, 3);
  EXPECT_EQ(b.LevelStop, 4);
  EXPECT_EQ(b.Pauses, 2);
  EXPECT_EQ(b.SoundPresentations, 3);
  EXPECT_NEAR(b.WorkTime, block[0].ReactionTime + block[1].ReactionTime + block[2].ReactionTime, 1e-12);
  EXPECT_NEAR(b.PauseTime, 5 * kOneSecond, 1e-12);

  // With no answer in time there is nothing to average: the average is 0, and minimum and maximum
  // keep their start values.
  TRN_RESULTS late = SummarizeBlock({Answer(false, 9, 1), Answer(false, 9, 1)});
  EXPECT_EQ(late.MinReaction, 60.0f);
  EXPECT_EQ(late.MaxReaction, 0.0f);
  EXPECT_EQ(late.AvgReaction, 0.0f);

  // The minimum starts at 60, so one slow answer leaves it there.
  TRN_RESULTS slow = SummarizeBlock({Answer(true, 75)});
  EXPECT_EQ(slow.MinReaction, 60.0f);
  EXPECT_EQ(slow.MaxReaction, 75.0f);
  EXPECT_EQ(slow.AvgReaction, 75.0f);
}

TEST(MergeTest, CountersAddUpAndLevelsSpanTheBlocks) {
  TRN_RESULTS t{};
  ResetResults(t);
  TRN_RESULTS a = SummarizeBlock({Answer(true, 2, 0, 3), Answer(true, 5, 0, 3)});
  TRN_RESULTS b = SummarizeBlock({Answer(false, 3, 1, 2), Answer(true, 1, 0, 2)});
  MergeResults(t, a);
  MergeResults(t, b);
  // LevelStart is the lowest level met and LevelStop that of the last block: levels 3 then 2 give
  // 2 and 2.
  EXPECT_EQ(t.LevelStart, 2);
  EXPECT_EQ(t.LevelStop, 2);
  EXPECT_EQ(t.Total, 4);
  EXPECT_EQ(t.Correct, 3);
  EXPECT_EQ(t.Incorrect, 1);
  EXPECT_EQ(t.TimeExp, 1);
  EXPECT_EQ(t.MinReaction, 1.0f);
  EXPECT_EQ(t.MaxReaction, 5.0f);
  // Scores are just added here; SummarizeTraining turns the sum into an average over the blocks.
  EXPECT_NEAR(t.Score, a.Score + b.Score, 1e-4);
}

TEST(MergeTest, NoAnswerInTimeGivesOneSecondUntilARealMinimumArrives) {
  TRN_RESULTS t{};
  ResetResults(t);
  MergeResults(t, SummarizeBlock({Answer(false, 3, 1)}));
  EXPECT_EQ(t.MinReaction, 1.0f);
  EXPECT_EQ(t.MaxReaction, 0.0f);
  // The placeholder is no reaction time: the first real block's minimum replaces it.
  MergeResults(t, SummarizeBlock({Answer(true, 5), Answer(true, 7)}));
  EXPECT_EQ(t.MinReaction, 5.0f);
  EXPECT_EQ(t.MaxReaction, 7.0f);
  // A block without answers in time carries its start value of 60, which must neither replace the
  // 5 nor bring back the 1.
  MergeResults(t, SummarizeBlock({Answer(false, 3, 1)}));
  EXPECT_EQ(t.MinReaction, 5.0f);
}

TEST(ResultFromTaskTest, ReactionTimeExcludesPausesAndIsAtLeastOneSecond) {
  CBaseProperties settings;
  settings.Poziom = 4;
  settings.LiczbaPoprawek = 2;
  CThisCwiczenie task;
  task.StartTime = EncodeTime(10, 0, 0, 0);
  task.ExcludedTime = 3 * kOneSecond;
  task.PauseCount = 1;
  task.Corrections = 5;
  task.Correct = true;
  task.TimeExceeded = 1;
  task.SoundPresentations = 2;
  // 7.5 s have passed and 3 s are excluded, which leaves 4.5 s. The 5 corrections are capped at
  // the 2 allowed by LiczbaPoprawek, and Poziom 4 becomes level 5.
  CWyniki r = ResultFromTask(task, settings, EncodeTime(10, 0, 7, 500));
  EXPECT_NEAR(r.ReactionTime, 4.5 * kOneSecond, 1e-12);
  EXPECT_EQ(r.Corrections, 2);
  EXPECT_EQ(r.Level, 5);
  EXPECT_EQ(r.Pauses, 1);
  EXPECT_TRUE(r.Correct);
  EXPECT_EQ(r.TimeExceeded, 1);
  EXPECT_EQ(r.SoundPresentations, 2);
  EXPECT_NEAR(r.ExcludedTime, 3 * kOneSecond, 1e-12);

  task.ExcludedTime = 0;
  EXPECT_DOUBLE_EQ(ResultFromTask(task, settings, EncodeTime(10, 0, 0, 400)).ReactionTime, kOneSecond);
  task.ExcludedTime = 10 * kOneSecond;  // more excluded than elapsed
  EXPECT_DOUBLE_EQ(ResultFromTask(task, settings, EncodeTime(10, 0, 5, 0)).ReactionTime, kOneSecond);
}

TEST(ResultFromTaskTest, OnlyAStepBackOfMoreThanHalfADayCrossesMidnight) {
  // Any other step back (a time correction, the end of summer time) gives one second,
  // never a reaction time of about a day.
  struct Case { int startH, startM, startS, endH, endM, endS; double seconds; };
  // StartTime holds no date, so the size of a negative difference has to decide. Below minus half
  // a day, a whole day is added: 23:59:58 to 0:00:03 is -86395 s, which becomes 5 s.
  const Case cases[] = {
      {23, 59, 58, 0, 0, 3, 5},              // across midnight
      {18, 0, 0, 5, 59, 0, 11 * 3600 + 59 * 60},  // back by 12 h 1 min: midnight
      {18, 0, 0, 6, 0, 0, 1},                // back by exactly half a day
      {2, 30, 0, 2, 10, 0, 1},               // summer time ended during the task
      {10, 0, 5, 10, 0, 0, 1},               // a small correction
  };
  CBaseProperties settings;
  CThisCwiczenie task;
  for (const Case& c : cases) {
    task.StartTime = EncodeTime(c.startH, c.startM, c.startS, 0);
    const double got = ResultFromTask(task, settings, EncodeTime(c.endH, c.endM, c.endS, 0)).ReactionTime;
    EXPECT_NEAR(got, c.seconds * kOneSecond, 1e-9) << c.startH << ":" << c.startM << " to " << c.endH << ":" << c.endM;
  }
}

TEST(LogLinesTest, ClosingAndLevelsTexts) {
  TRN_RESULTS r{};
  r.Total = 3;
  r.WorkTime = EncodeTime(0, 12, 5, 0);
  r.LevelStart = 2;
  r.LevelStop = 4;
  r.Correct = 2;
  r.Incorrect = 1;
  r.TimeExp = 1;
  EXPECT_EQ(ClosingLogLine(r, 99.0, false).ToUtf8(),
            "Zamknięcie: Ekranow=3;CzasPracy=00:12:05;Percent=99;UsrBreak=0;Props=Script=;");
  // The Props text brings its own separators, so Script= follows directly with or without it.
  // Percent and UsrBreak come from the arguments, not from the record.
  r.Props = "CkB=1; EA=7; ";
  EXPECT_EQ(ClosingLogLine(r, 0.0, true).ToUtf8(),
            "Zamknięcie: Ekranow=3;CzasPracy=00:12:05;Percent=0;UsrBreak=1;Props=CkB=1; EA=7; Script=;");
  EXPECT_EQ(LevelsLogLine(r), "Ustawienia: LevelStart=2;LevelStop=4;Correct=2;Incorrect=1;Total=3;TimeExp=1;");
}

}  // namespace
