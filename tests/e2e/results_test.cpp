// Levels moving through a training and the record the host receives, field by field,
// against values worked out by hand.
#include <gmock/gmock.h>

#include "e2e/training_fixture.h"

namespace kalmira::testing {
namespace {

using ::testing::ElementsAre;

class ResultsTest : public TrainingTest {};

// Supervised naming from level 2 (two items): both wrong, down to level 1 with its message
// after the first task there; right, up to level 2 with its message; Escape during it.
TEST_F(ResultsTest, SupervisedLevelDownThenUpWithMessages) {
  MakeForm();
  TrainingSettings s;
  s.level = 2;
  s.levelInfo = true;
  s.reactionSeconds = 30;
  Configure(s);
  std::vector<std::string> messages;
  std::vector<int> levels;
  Train([&]() -> TestScript {
    for (Word key : {'Z', 'Z', 'D', 'D'}) {
      co_await InState(tsAnswer);
      levels.push_back(form->Settings().Poziom + 1);
      co_await Press(key);
      if (levels.size() >= 3) {
        co_await InState(tsLevelMessage, 30);
        messages.push_back(Screen().centre);
      }
    }
    co_await Press(VK_ESCAPE);  // during the second message: that task is not recorded
  });
  EXPECT_THAT(levels, ElementsAre(2, 2, 1, 2));
  EXPECT_THAT(messages, ElementsAre("Następne zadania będą łatwiejsze.", "Następne zadania będą trudniejsze."));
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  // Blocks: level 2, two wrong (score -100); level 1, one right (score 100).
  EXPECT_EQ(r.LevelStart, 1);
  EXPECT_EQ(r.LevelStop, 1);
  EXPECT_EQ(r.Correct, 1);
  EXPECT_EQ(r.Incorrect, 2);
  EXPECT_EQ(r.Total, 3);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_EQ(r.Pauses, 0);
  EXPECT_EQ(r.SoundPresentations, 0);
  EXPECT_EQ(r.Corrections, 0);
  EXPECT_FLOAT_EQ(r.Score, 0.0f);
  // Marked half a second after the buttons; the mark, feedback and blank are excluded.
  EXPECT_EQ(r.MinReaction, 1.0f);
  EXPECT_EQ(r.MaxReaction, 1.0f);
  EXPECT_EQ(r.AvgReaction, 1.0f);
  EXPECT_EQ(r.Percent, 99.0);
  EXPECT_EQ(r.UsrBreak, 1);
  EXPECT_NEAR(r.WorkTime * 86400, closedAtMs / 1000.0, 1e-3);
  EXPECT_NEAR(r.StartDateTime, startedAt, 1e-9);
  EXPECT_EQ(Reports()[0].script, "");
  EXPECT_THAT(LogLines("Ustawienia: "),
              ElementsAre("Ustawienia: LevelStart=1;LevelStop=1;Correct=1;Incorrect=2;Total=3;TimeExp=0;"));
  ASSERT_EQ(LogLines("Zamknięcie: ").size(), 1u);
  EXPECT_THAT(LogLines("Zamknięcie: ")[0], ::testing::HasSubstr("Ekranow=3;"));
  EXPECT_THAT(LogLines("Zamknięcie: ")[0], ::testing::HasSubstr(";Percent=99;UsrBreak=1;"));
}

// Independent naming of adjectives with nouns: level 1 done 2.5 s after the button, level 2
// done ("N" counts as done) 4.5 s after it, then past the top level.
TEST_F(ResultsTest, IndependentTrainingRecordFieldByField) {
  MakeForm();
  TrainingSettings s;
  s.supervised = false;
  s.material = 1;
  s.reactionSeconds = 30;
  Configure(s);
  std::vector<std::int64_t> buttonsAt;
  Train([&]() -> TestScript {
    co_await InState(tsAnswer);
    buttonsAt.push_back(ElapsedMs());
    co_await driver->Seconds(2.4);
    co_await Press(VK_RETURN);
    co_await InState(tsAnswer, 60);
    buttonsAt.push_back(ElapsedMs());
    co_await driver->Seconds(4.4);
    co_await Press('N');
  });
  // Three ticks before the button after the question sounds (5.3 s from the 6th tick).
  EXPECT_THAT(buttonsAt, ElementsAre(14000, 34000));
  EXPECT_EQ(closedAtMs, 55000);
  EXPECT_THAT(HeardNames(), ::testing::Contains("p:\\duży kot.wav"));
  EXPECT_THAT(HeardNames(), ::testing::Contains("p:\\czerwony samochód.wav"));
  ASSERT_EQ(Reports().size(), 1u);
  const TRN_RESULTS& r = Reports()[0].record;
  EXPECT_EQ(r.LevelStart, 1);
  EXPECT_EQ(r.LevelStop, 2);
  EXPECT_EQ(r.Correct, 2);
  EXPECT_EQ(r.Incorrect, 0);
  EXPECT_EQ(r.Total, 2);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_FLOAT_EQ(r.Score, 100.0f);
  // 11 s and 13 s from the button to the recording, 9 s of them excluded each time.
  EXPECT_EQ(r.MinReaction, 2.0f);
  EXPECT_EQ(r.MaxReaction, 4.0f);
  EXPECT_FLOAT_EQ(r.AvgReaction, 3.0f);  // the mean of the blocks' means
  EXPECT_NEAR(r.WorkTime * 86400, 55.0, 1e-3);
  EXPECT_EQ(r.PauseTime, 0.0);
  EXPECT_EQ(r.Percent, 0.0);  // two tasks, three needed
  EXPECT_EQ(r.UsrBreak, 0);
  EXPECT_THAT(LogLines("Zamknięcie: "), ElementsAre("Zamknięcie: Ekranow=2;CzasPracy=00:00:55;Percent=0;UsrBreak=0;Props=" + LoggedPageText() + "Script=;"));
  EXPECT_EQ(Reports()[0].props, PageText());
  EXPECT_THAT(LogLines("Ustawienia: "),
              ElementsAre("Ustawienia: LevelStart=1;LevelStop=2;Correct=2;Incorrect=0;Total=2;TimeExp=0;"));
  // The record is reset once the host has had it.
  EXPECT_EQ(form->Scenario->Training.Total, 0);
  EXPECT_EQ(form->Scenario->Training.Props, nullptr);
}

// Two trainings on one window: each its own record; the second continues at the level the
// first reached (the page keeps it).
TEST_F(ResultsTest, TwoTrainingsInARow) {
  MakeForm();
  Configure({});
  for (int i = 0; i < 2; ++i) {
    Train([&]() -> TestScript {
      co_await InState(tsAnswer);
      co_await Press('D');
      co_await InState(tsItemShown, 30);
      co_await Press(VK_ESCAPE);
      co_await Press(VK_ESCAPE);
    });
  }
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0].record.Total, 1);
  EXPECT_EQ(Reports()[1].record.Total, 1);
  EXPECT_EQ(Reports()[0].record.LevelStop, 1);
  EXPECT_EQ(Reports()[1].record.LevelStart, 2);
}

}  // namespace
}  // namespace kalmira::testing
