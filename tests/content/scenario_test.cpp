// Level decision, item draw and the training's results in the scenario.
#include "content/scenario.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/random.h"
#include "content_fixture.h"

using namespace kalmira;

namespace {

CWyniki AnswerOnLevel(bool correct, int level = 1) {
  CWyniki r;
  r.Correct = correct;
  r.ReactionTime = 2 * kOneSecond;
  r.Level = level;
  return r;
}

// ---- level decision ------------------------------------------------------------------

TEST(DecideLevelTest, ShareOfRightAnswersMovesTheLevel) {
  // A share goes up when it is above upper - 1, and down when it is below lower. Up wins where
  // both hold, as in the row with lower 60 and upper INT_MIN, where 0 % gives N. The mark tells
  // the direction even when the step is refused at either end; result is then false and Poziom
  // stays.
  struct Case {
    int right, total, lower, upper, levels, start;
    char mark;
    bool result;
    int end;
  } cases[] = {
      {3, 4, 60, 80, 16, 2, 'C', true, 2},     // 75 %
      {5, 5, 60, 80, 16, 2, 'N', true, 3},     // 100 %
      {4, 5, 60, 80, 16, 2, 'N', true, 3},     // 80 > 79
      {79, 100, 60, 80, 16, 2, 'C', true, 2},  // 79 is not above 79
      {3, 5, 60, 80, 16, 2, 'C', true, 2},     // 60 is not below 60
      {2, 5, 60, 80, 16, 2, 'P', true, 1},     // 40 %
      {5, 5, 60, 80, 16, 15, 'N', false, 15},  // top level passed
      {0, 5, 60, 80, 16, 0, 'P', false, 0},    // first level failed
      {0, 0, 60, 80, 16, 3, 'P', true, 2},     // every item skipped: 0 %
      {0, 0, 0, 80, 16, 3, 'C', true, 3},      // ... unless the lower threshold is 0
      {1, 1, 60, 80, 1, 0, 'N', false, 0},     // a list of one level
      // Extreme thresholds from the page: no overflow, every share goes up.
      {0, 4, INT_MIN, INT_MIN, 16, 3, 'N', true, 4},
      {0, 0, 60, INT_MIN, 16, 3, 'N', true, 4},
      {4, 4, INT_MAX, INT_MAX, 16, 3, 'P', true, 2},
  };
  for (const Case& c : cases) {
    CBaseScenario s;
    CBaseProperties p;
    p.PoziomNizszy = c.lower;
    p.PoziomWyzszy = c.upper;
    p.Poziom = c.start;
    for (int i = 0; i < c.total; ++i) s.AddResult(AnswerOnLevel(i < c.right));
    bool result = s.DecideLevel(c.levels, p);
    std::string what = std::to_string(c.right) + "/" + std::to_string(c.total);
    EXPECT_EQ(s.LevelChangeMark, c.mark) << what;
    EXPECT_EQ(result, c.result) << what;
    EXPECT_EQ(p.Poziom, c.end) << what;
    EXPECT_TRUE(s.Results.empty()) << what;
    // The answers are folded into one block record and then dropped; a pass without answers adds
    // no record.
    EXPECT_EQ(s.LevelBlocks.size(), c.total > 0 ? 1u : 0u) << what;
  }
}

TEST(LevelChangeMessageTest, OneMessagePerMark) {
  EXPECT_EQ(LevelChangeMessage('C').ToUtf8(), "Proszę poćwiczyć podobne zadania.");
  EXPECT_EQ(LevelChangeMessage('N').ToUtf8(), "Następne zadania będą trudniejsze.");
  EXPECT_EQ(LevelChangeMessage('P').ToUtf8(), "Następne zadania będą łatwiejsze.");
  EXPECT_EQ(LevelChangeMessage(0), "");
}

// ---- generator -----------------------------------------------------------------------

TEST(RandomTest, SameSequenceOnEveryMachineWithinFifteenBits) {
  CRandom r(1);
  // Fixed numbers pin the sequence for seed 1, so a change to the generator cannot go unnoticed.
  EXPECT_EQ(r.Next(), 16838);
  EXPECT_EQ(r.Next(), 5758);
  EXPECT_EQ(r.Next(), 10113);
  CRandom a(12345), b(12345);
  for (int i = 0; i < 10000; ++i) {
    int x = a.Next();
    ASSERT_EQ(x, b.Next());
    ASSERT_GE(x, 0);
    ASSERT_LE(x, CRandom::kMax);
  }
}

TEST(RandomTest, SeedComesFromTheApplicationClockInSeconds) {
  SetClockSource([] { return 25569.0 + 1000.0 * kOneSecond + 0.4 * kOneSecond; });  // 1970-01-01 00:16:40.4
  CRandom fromClock;
  fromClock.SeedFromClock();
  SetClockSource({});
  // The seed is whole seconds since 1970: the clock stands at 1000.4, and the 0.4 is dropped.
  CRandom expected(1000);
  EXPECT_EQ(fromClock.Next(), expected.Next());
}

// ---- item draw -----------------------------------------------------------------------

class DrawTest : public kalmira::testing::ContentTest {
 protected:
  void SetUp() override {
    // The base sets the temporary folder and the clock, which have to be in place before
    // MakeScenario writes the data file and opens the log.
    ContentTest::SetUp();
    s = MakeScenario();
  }
  // Levels of the given sizes; item i of level l has the picture "l.i".
  void Fill(int material, std::vector<int> sizes) {
    auto& table = s->Levels[static_cast<std::size_t>(material)];
    // Filling must not add to an earlier list, as some tests fill the same table twice.
    table.clear();
    for (std::size_t l = 0; l < sizes.size(); ++l) {
      // The level exists even when its size is 0, which the test of empty levels relies on.
      table.emplace_back();
      for (int i = 0; i < sizes[l]; ++i) {
        CCwKalmira item;
        item.Picture = IntToStr(static_cast<long long>(l)) + "." + IntToStr(i);
        table.back().AddItem(item);
      }
    }
  }
  // The picture of the drawn item names its level and index, both from 0, so 1.2 is the third item
  // of the second level.
  std::string Drawn() const { return s->Task.Picture().bytes(); }

  std::unique_ptr<kalmira::CThisScenario> s;
};

TEST_F(DrawTest, EveryItemOncePerPassThenTheLevelIsDecided) {
  Fill(0, {3, 3});
  s->Random.Seed(7);
  s->ResetTraining();
  std::set<int> pass;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(s->NextItem());
    EXPECT_EQ(Drawn(), "0." + std::to_string(s->CurrentIndex));
    pass.insert(s->CurrentIndex);
    s->AddResult(AnswerOnLevel(true));
  }
  EXPECT_EQ(pass, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(s->LevelChangeMark, 0);  // decided only when the next item is asked for
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(s->LevelChangeMark, 'N');
  EXPECT_EQ(s->Settings.Poziom, 1);
  EXPECT_EQ(Drawn().substr(0, 2), "1.");
  // The new pass has started: the list of used items holds just the one drawn now.
  EXPECT_EQ(s->UsedItems, std::vector<int>{s->CurrentIndex});
  EXPECT_EQ(s->LevelBlocks.size(), 1u);
}

TEST_F(DrawTest, OneItemLevelDecidesBeforeEveryFurtherItem) {
  Fill(0, {1, 2});
  // No answers are added, so the share is 0 % at each decision: not below 0 and not above 100,
  // hence C from the second draw on.
  s->Settings.PoziomNizszy = 0;  // never down
  s->Settings.PoziomWyzszy = 101;  // never up
  s->ResetTraining();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(s->NextItem());
    EXPECT_EQ(Drawn(), "0.0");
    EXPECT_EQ(s->LevelChangeMark, i == 0 ? 0 : 'C');
    s->LevelChangeMark = 0;
  }
}

TEST_F(DrawTest, SeededTrainingRunsTheSamePassesAndEndsAtTheTop) {
  // Passes: level 1 (2 items) all right -> up; level 2 (3 items) 1 of 3 -> down;
  // level 1 all right -> up; level 2 all right -> up; level 3 (1 item) right -> the
  // top is passed and the training ends.
  auto run = [&](std::uint32_t seed) {
    Fill(0, {2, 3, 1});
    s->Settings.Poziom = 0;
    s->Random.Seed(seed);
    s->ResetTraining();
    std::vector<std::string> drawn;
    std::vector<char> marks;
    int inPass = 0;
    int pass = 0;
    const std::vector<int> passSizes = {2, 3, 2, 3, 1};
    while (s->NextItem()) {
      // A mark seen here was set by the draw that opened this pass and judges the pass before it.
      if (s->LevelChangeMark) marks.push_back(s->LevelChangeMark);
      s->LevelChangeMark = 0;
      drawn.push_back(Drawn());
      // In the second pass just the first answer is right: 1 of 3 is 33 %, below the lower
      // threshold of 60.
      bool right = !(pass == 1 && inPass > 0);
      s->AddResult(AnswerOnLevel(right, s->Settings.Poziom + 1));
      if (++inPass == passSizes[static_cast<std::size_t>(pass)]) {
        inPass = 0;
        ++pass;
      }
      if (drawn.size() > 50) break;
    }
    // The last mark comes from the draw that returned false: the single item was answered right,
    // but there is no level above.
    marks.push_back(s->LevelChangeMark);
    EXPECT_EQ(marks, (std::vector<char>{'N', 'P', 'N', 'N', 'N'}));
    EXPECT_EQ(s->Settings.Poziom, 2);
    EXPECT_TRUE(s->UsedItems.empty());
    EXPECT_EQ(s->LevelBlocks.size(), 5u);
    return drawn;
  };
  std::vector<std::string> first = run(2026);
  ASSERT_EQ(first.size(), 11u);
  // Each pass is a permutation of its level.
  auto sorted = [&](std::size_t from, std::size_t n) {
    std::vector<std::string> v(first.begin() + static_cast<long>(from), first.begin() + static_cast<long>(from + n));
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(0, 2), (std::vector<std::string>{"0.0", "0.1"}));
  EXPECT_EQ(sorted(2, 3), (std::vector<std::string>{"1.0", "1.1", "1.2"}));
  EXPECT_EQ(sorted(5, 2), (std::vector<std::string>{"0.0", "0.1"}));
  EXPECT_EQ(sorted(7, 3), (std::vector<std::string>{"1.0", "1.1", "1.2"}));
  EXPECT_EQ(sorted(10, 1), (std::vector<std::string>{"2.0"}));
  // The run fills, seeds and resets everything itself, so a repeat with one seed must give the
  // same order.
  EXPECT_EQ(run(2026), first);

  // The training record then spans the levels reached.
  s->SummarizeTraining();
  EXPECT_EQ(s->Training.LevelStart, 1);
  EXPECT_EQ(s->Training.LevelStop, 3);
  EXPECT_EQ(s->Training.Total, 11);
  // Right answers per pass are 2, 1, 2, 3 and 1, out of 2, 3, 2, 3 and 1 asked. The second run
  // alone is counted, as its reset dropped the first.
  EXPECT_EQ(s->Training.Correct, 9);
}

TEST_F(DrawTest, FailedDecisionLeavesTheDrawStateAsItWas) {
  Fill(0, {2});
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  ASSERT_TRUE(s->NextItem());
  const int last = s->CurrentIndex;
  const std::string item = Drawn();
  s->Task.Correct = true;
  s->AddResult(AnswerOnLevel(false));
  s->AddResult(AnswerOnLevel(false));
  EXPECT_FALSE(s->NextItem());
  EXPECT_EQ(s->LevelChangeMark, 'P');
  // The pass is over, so its used items are gone, although no new item has been drawn.
  EXPECT_TRUE(s->UsedItems.empty());
  EXPECT_EQ(s->CurrentIndex, last);
  EXPECT_EQ(Drawn(), item);
  EXPECT_FALSE(s->Task.Correct);  // the task itself is reset
}

TEST_F(DrawTest, LevelBeyondTheListStartsAtTheHighestLevel) {
  Fill(0, {1, 1, 2});
  // Index 15 lies past a list of three, so the draw lowers it to 2; the log counts from 1 and
  // names them 16 and 3.
  s->Settings.Poziom = 15;  // the page allows 16 levels
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(s->Settings.Poziom, 2);
  EXPECT_EQ(Drawn().substr(0, 2), "2.");
  EXPECT_EQ(LogMessages().back(), "Poziom 16 spoza listy, ćwiczenie na poziomie 3.");

  s->Settings.Poziom = -1;  // "0" typed on the page
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(s->Settings.Poziom, 0);
  EXPECT_EQ(Drawn(), "0.0");
}

TEST_F(DrawTest, MaterialWithoutLevelsEndsTheTrainingAtOnce) {
  Fill(0, {2});
  s->Levels[1].clear();
  s->Settings.MaterialCw = 1;
  s->ResetTraining();
  EXPECT_FALSE(s->NextItem());
  s->Settings.MaterialCw = 2;  // never set by the page; still no out-of-range table
  EXPECT_FALSE(s->NextItem());
  s->Settings.MaterialCw = 0;
  EXPECT_TRUE(s->NextItem());
}

TEST_F(DrawTest, LevelWithoutItemsEndsTheTrainingInsteadOfDividingByZero) {
  Fill(0, {1, 0});
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  // One right of one moves the level up, so Poziom is already 1 when the empty level is found.
  s->AddResult(AnswerOnLevel(true));
  EXPECT_FALSE(s->NextItem());  // up to the empty level: nothing to draw
  EXPECT_EQ(s->Settings.Poziom, 1);

  Fill(0, {0});
  s->Settings.Poziom = 0;
  s->ResetTraining();
  EXPECT_FALSE(s->NextItem());
}

TEST_F(DrawTest, MaterialSelectsItsOwnTable) {
  Fill(0, {2});
  Fill(1, {1});
  // Fill gives both tables the same names, 0.0 among them, so this item is renamed to tell the
  // materials apart. GetItem hands out the stored item itself, which is why the change reaches the
  // draw.
  s->Levels[1][0].GetItem(0).Picture = "material 1";
  s->Settings.MaterialCw = 1;
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  EXPECT_EQ(Drawn(), "material 1");
}

TEST_F(DrawTest, VeryLargeLevelReachesItemsBeyondFifteenBits) {
  Fill(0, {40000});
  // One 15-bit number ends at 32767, so taken modulo the level size it could not reach indexes
  // 32768 to 39999. The fixed seed makes the 60 draws the same on each run, and at least one of
  // them must land there.
  s->Random.Seed(3);
  s->ResetTraining();
  int highest = 0;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(s->NextItem());
    highest = std::max(highest, s->CurrentIndex);
  }
  EXPECT_GT(highest, CRandom::kMax);
  EXPECT_LT(highest, 40000);
}

TEST_F(DrawTest, ResetTrainingStartsAFreshPass) {
  Fill(0, {3});
  s->ResetTraining();
  ASSERT_TRUE(s->NextItem());
  ASSERT_TRUE(s->NextItem());
  s->AddResult(AnswerOnLevel(true));
  s->LevelChangeMark = 'N';
  s->PauseTotal = 5 * kOneSecond;
  // A day later, so that start times left over from the first reset would differ.
  now += 1.0;
  s->ResetTraining();
  EXPECT_TRUE(s->UsedItems.empty());
  EXPECT_EQ(s->CurrentIndex, 0);
  EXPECT_EQ(s->LevelChangeMark, 0);
  EXPECT_EQ(s->PauseTotal, 0);
  EXPECT_EQ(s->TrainingStart, now);
  EXPECT_EQ(s->Training.StartDateTime, now);
  EXPECT_TRUE(s->Results.empty());
}

// ---- the training's results ----------------------------------------------------------

using TrainingResultsTest = kalmira::testing::ContentTest;

TEST_F(TrainingResultsTest, EndedBeforeAnyAnswer) {
  CBaseScenario s;
  s.Training.HostValue1 = 11;
  s.SummarizeLevelBlock();
  s.SummarizeTraining();
  EXPECT_EQ(s.Training.Total, 0);
  EXPECT_EQ(s.Training.LevelStart, 100);
  EXPECT_EQ(s.Training.LevelStop, 0);
  // No block was merged, so the start value 60 remains and the 1 s placeholder of MergeResults
  // does not appear.
  EXPECT_EQ(s.Training.MinReaction, 60.0f);
  EXPECT_EQ(s.Training.MaxReaction, 0.0f);
  EXPECT_EQ(s.Training.AvgReaction, 0.0f);
  EXPECT_EQ(s.Training.Score, 0.0f);
  EXPECT_EQ(s.Training.HostValue1, 11);
  EXPECT_EQ(s.Training.Props, nullptr);
}

TEST_F(TrainingResultsTest, BlocksAreAveragedUnweightedAndTimesTakenFromTheTraining) {
  CBaseScenario s;
  s.TrainingStart = now;
  CThisCwiczenie task;
  // Each call adds a second both to the task's excluded time and to the scenario's pause total.
  // The answers below are not made from this task, so PauseTime has to come from the scenario's
  // total.
  for (int i = 0; i < 3; ++i) s.AddPauseSecond(task);
  EXPECT_NEAR(task.ExcludedTime, 3 * kOneSecond, 1e-12);
  // Score 50 over 4 answers, then 100 over 1.
  for (bool right : {true, true, true, false}) s.AddResult(AnswerOnLevel(right, 1));
  EXPECT_EQ(s.CountAnswers().right, 3);
  EXPECT_EQ(s.CountAnswers().wrong, 1);
  s.SummarizeLevelBlock();
  EXPECT_EQ(s.CountAnswers().right, 0);
  s.AddResult(AnswerOnLevel(true, 2));
  s.SummarizeLevelBlock();
  now += 10 * 60 * kOneSecond;
  s.SummarizeTraining();
  // The two blocks weigh the same: (50 + 100) / 2 = 75, where weighting by answers, (4 * 50 + 100)
  // / 5, would give 60.
  EXPECT_FLOAT_EQ(s.Training.Score, 75.0f);
  EXPECT_FLOAT_EQ(s.Training.AvgReaction, 2.0f);
  EXPECT_EQ(s.Training.Total, 5);
  EXPECT_NEAR(s.Training.PauseTime, 3 * kOneSecond, 1e-12);
  // Measured from the training's start to now, not summed from the answers, which took 5 * 2 s.
  EXPECT_NEAR(s.Training.WorkTime, 600 * kOneSecond, 1e-9);
  EXPECT_TRUE(s.LevelBlocks.empty());
  // A second summary finds nothing more to fold in.
  s.SummarizeLevelBlock();
  s.SummarizeTraining();
  EXPECT_FLOAT_EQ(s.Training.Score, 75.0f);
  EXPECT_EQ(s.Training.Total, 5);
}

// Bytes of the host record that belong to no field: 0 whenever the host sees them.
std::vector<std::size_t> PaddingBytes() {
  std::vector<std::size_t> at;
  // The gaps are worked out from the offsets of the neighbouring fields, so they follow the layout
  // whatever the size of a pointer.
  for (std::size_t i = offsetof(TRN_RESULTS, AvgReaction) + sizeof(float); i < offsetof(TRN_RESULTS, Script); ++i)
    at.push_back(i);
  for (std::size_t i = offsetof(TRN_RESULTS, Props) + sizeof(char*); i < offsetof(TRN_RESULTS, Percent); ++i)
    at.push_back(i);
  for (std::size_t i = offsetof(TRN_RESULTS, UsrBreak) + 1; i < sizeof(TRN_RESULTS); ++i) at.push_back(i);
  return at;
}

TEST_F(TrainingResultsTest, HostRecordPaddingIsZeroEvenOverReusedMemory) {
  // The scenario is built where garbage lay before, as in a host's reused heap.
  alignas(CBaseScenario) unsigned char storage[sizeof(CBaseScenario)];
  std::memset(storage, 0xAB, sizeof storage);
  // Without parentheses, new does not zero the memory beforehand, so the padding can be 0 only if
  // the construction itself clears it.
  auto* s = new (storage) CBaseScenario;
  auto bytes = [&] { return reinterpret_cast<const unsigned char*>(&s->Training); };
  for (std::size_t i : PaddingBytes()) EXPECT_EQ(bytes()[i], 0) << "after construction, byte " << i;
  s->AddResult(AnswerOnLevel(true, 2));
  s->SummarizeLevelBlock();
  s->SummarizeTraining();
  s->ResetResults();
  for (std::size_t i : PaddingBytes()) EXPECT_EQ(bytes()[i], 0) << "after a training, byte " << i;
  // The object lives in a local array, so nothing else would run its destructor.
  s->~CBaseScenario();
}

TEST_F(TrainingResultsTest, PropsComeFromTheSettingsPageOnlyWhenThereIsOne) {
  CBaseScenario s;
  int calls = 0;
  s.ParameterText = [&](TWinControl*) {
    ++calls;
    return AnsiString("CkB=1; ");
  };
  s.SummarizeTraining();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(s.Training.Props, nullptr);
  // A pointer that is not null counts as a page here; the callback above ignores its argument.
  s.SettingsPanel = reinterpret_cast<TWinControl*>(&s);  // never dereferenced here
  s.SummarizeTraining();
  EXPECT_EQ(calls, 1);
  ASSERT_NE(s.Training.Props, nullptr);
  EXPECT_STREQ(s.Training.Props, "CkB=1; ");
  s.ResetResults();
  EXPECT_EQ(s.Training.Props, nullptr);
}

}  // namespace
