/*
 * Checks what is worked out from a finished training: a tighter reaction time to propose, the
 * Polish summary lines, and the reason it ended. The proposal comes from the answers, their mean
 * time and the settings text; the reason comes from the last text shown, the break flag and the
 * last level.
 */
#include "host/training_summary.h"

#include <gtest/gtest.h>

#include "host_test_support.h"

namespace kalmira::host {
namespace {

// The levels are fixed at 2 and 3, which the summary test expects as "od 2 do 3".
TrainingRecord Training(int correct, int total, float avg, const std::string& props) {
  TrainingRecord t = CopyResults(testing::Results(4, correct, total, 2, 3), "Ola");
  t.avgReaction = avg;
  t.props = props;
  return t;
}

// Limit and threshold are each written under two names, always with equal values.
std::string Props(const char* limitOn, const char* limit, const char* upper) {
  return std::string("KalmiraCkCzasReakcji=") + limitOn + "; KalmiraECzasReakcji=" + limit +
         "; KalmiraEPoziomWyzszy=" + upper + "; KalmiraUDCzasReakcji=" + limit + "; KalmiraUDPoziomWyzszy=" + upper +
         "; ";
}

TEST(Proposal, ReactionTimeShrinksWithTheSpeedOfRightAnswers) {
  // The expected seconds are twice the mean, rounded up: 2.9 gives 5.8 and so 6, while 3.0 gives
  // exactly 6. The result is raised to `smallest`, so 1.0 gives 2 and then 3. With a mean of 9.0
  // the 18 s would exceed the current limit of 12, so nothing is proposed.
  struct {
    const char* what;
    int correct, total;
    float avg;
    std::string props;
    int smallest;
    int expected;  // 0: nothing proposed
  } cases[] = {
      {"85 % right, mean 2.9 s", 17, 20, 2.9f, Props("1", "30", "80"), 3, 6},
      {"the upper threshold just reached", 8, 10, 4.2f, Props("1", "30", "80"), 3, 9},
      {"below the upper threshold", 7, 10, 2.0f, Props("1", "30", "80"), 3, 0},
      {"no limit on", 10, 10, 2.0f, Props("0", "30", "80"), 3, 0},
      {"never below 3 s", 10, 10, 1.0f, Props("1", "30", "80"), 3, 3},
      {"never below what the page takes", 10, 10, 2.9f, Props("1", "30", "80"), 10, 10},
      {"never above the current limit", 10, 10, 9.0f, Props("1", "12", "80"), 3, 0},
      {"an exact mean is not rounded up", 10, 10, 3.0f, Props("1", "30", "80"), 3, 6},
      {"no answers", 0, 0, 0.0f, Props("1", "30", "80"), 3, 0},
      {"a text without the fields", 10, 10, 2.0f, "KalmiraRBPrzymiotniki=1; ", 3, 0},
      {"a higher threshold not reached", 9, 10, 2.0f, Props("1", "30", "95"), 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = ProposeReactionTime(Training(c.correct, c.total, c.avg, c.props), c.smallest);
    ASSERT_EQ(p.has_value(), c.expected != 0);
    if (!p) continue;
    EXPECT_EQ(p->seconds, c.expected);
    EXPECT_EQ(p->control, "KalmiraECzasReakcji");
  }
  auto p = ProposeReactionTime(Training(17, 20, 2.9f, Props("1", "30", "80")), 3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->line, "Proponowany czas reakcji: 6 s (średnia reakcja 2,9 s, 85 % dobrze)");
}

TEST(Summary, SaysHowItWentAndWhyItEnded) {
  TrainingRecord t = Training(6, 10, 3.0f, "");
  // Late answers are counted apart: 6 right and 4 wrong already make up all 10.
  t.timeExp = 1;
  t.pauses = 2;
  EXPECT_EQ(SummaryLines(t, TrainingEnd::TimeOver),
            (std::vector<std::string>{"Dobrze: 6 (60 %)   Źle: 4 (40 %)   Po czasie: 1 (10 %)",
                                      "Poziom: od 2 do 3   Czas: 12:34   Przerwy: 2 (0:12)",
                                      "Koniec: minął czas treningu."}));
  // The break flag decides for Escape even when the text is empty. Without it, the same closing
  // text means the lowest level at 1 and finished material at 16, and any other word means a
  // closed window.
  struct {
    const char* shown;
    int usrBreak, levelStop;
    TrainingEnd end;
  } ends[] = {
      {"MINĄŁ CZAS TRENINGU", 0, 3, TrainingEnd::TimeOver},
      {"KONIEC TRENINGU", 1, 3, TrainingEnd::Escape},
      {"", 1, 3, TrainingEnd::Escape},  // Escape during the time-up screen
      {"KONIEC TRENINGU", 0, 1, TrainingEnd::LowestLevel},
      {"KONIEC TRENINGU", 0, 16, TrainingEnd::MaterialDone},
      {"czerwony", 0, 4, TrainingEnd::WindowClosed},
  };
  for (const auto& e : ends) {
    t.usrBreak = static_cast<std::uint8_t>(e.usrBreak);
    t.levelStop = e.levelStop;
    EXPECT_EQ(EndOf(e.shown, t), e.end) << e.shown << " " << e.usrBreak;
  }
  // With a total of 0 there is nothing to divide by, so the percentages are left out.
  TrainingRecord none = Training(0, 0, 0, "");
  none.levelStart = 100;
  none.levelStop = 0;
  none.timeExp = 0;
  EXPECT_EQ(SummaryLines(none, TrainingEnd::Escape)[0], "Dobrze: 0   Źle: 0   Po czasie: 0");
  EXPECT_EQ(SummaryLines(none, TrainingEnd::Escape)[1].substr(0, 10), "Poziom: - ");
}

}  // namespace
}  // namespace kalmira::host
