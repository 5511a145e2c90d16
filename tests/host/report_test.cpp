/*
 * Checks how training records turn into terminal table, CSV, one-line JSON and progress plot, and
 * how a JSON line turns back into a record. Several tests start from the same three records, so
 * changing their figures moves expected rows and a golden image together. Texts are compared whole
 * where layout matters and by fragments where only a field's presence counts. The JSON tests go
 * both ways: what is written must come back equal, and a damaged line must be refused with a
 * matching reason.
 */
#include "host/report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "forms/render/png.h"
#include "host/progress_plot.h"
#include "host_test_support.h"
#include "support/golden.h"

namespace kalmira::host {
namespace {

using testing::Results;

// Results takes the day of December 2026, right answers, all answers, then start and stop level:
// (8, 9, 10, 2, 4) becomes the row of 2026-12-08 with 9 right, 1 wrong and levels 2-4. The pair
// 100 and 0 marks a training that reached no level, which the table shows as "-".
std::vector<TrainingRecord> ThreeTrainings() {
  std::vector<TrainingRecord> t = {
      CopyResults(Results(1, 6, 10, 1, 2), "Anna"),
      CopyResults(Results(3, 0, 0, 100, 0), "Anna"),  // ended before any answer
      CopyResults(Results(8, 9, 10, 2, 4, "KalmiraRBPrzymiotniki=0; KalmiraRBPrzymiotnikiRzeczowniki=1; "), "Anna"),
  };
  // Ids run from 1; the CSV test expects the first one at the start of its row.
  for (std::size_t i = 0; i < t.size(); ++i) t[i].id = static_cast<std::int64_t>(i + 1);
  t[2].usrBreak = 1;
  // 3725 s is 1 h 2 min 5 s, so this row needs the form with hours, 1:02:05, while the other two
  // stay at 12:34.
  t[2].workTime = 3725 * kOneSecond;
  return t;
}

TEST(Report, TableShowsOneTrainingPerLine) {
  std::string table = HistoryTable(ThreeTrainings(), false);
  // Compared whole, because column widths are part of the result. The mean of 4.25 s is cut to one
  // decimal here, while CSV and JSON keep 4.25.
  EXPECT_EQ(table,
            "data              czas     materiał                  poziomy  dobrze  źle  po czasie  "
            "śr. reakcja [s]  przerwy  przerwany\n"
            "2026-12-01 09:30  12:34    przymiotniki                  1-2       6    4          1"
            "              4.2        2  nie\n"
            "2026-12-03 09:30  12:34    przymiotniki                    -       0    0          1"
            "              4.2        2  nie\n"
            "2026-12-08 09:30  1:02:05  przymiotniki-rzeczowniki      2-4       9    1          1"
            "              4.2        2  tak\n");
  // With every patient the name comes first.
  EXPECT_EQ(HistoryTable(ThreeTrainings(), true).rfind("pacjent  data", 0), 0u);
}

// A name goes to the terminal as it is stored: nothing in it may split the row or reach the
// terminal as a control.
TEST(Report, TableShowsControlCharactersAndBrokenBytesOfANameAsEscapes) {
  struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Ola\nNowak", "Ola\\nNowak"},
      {"Ola\r\tX", "Ola\\r\\tX"},
      {"\x1b[2J\x1b]0;x\x07Ola", "\\x1b[2J\\x1b]0;x\\x07Ola"},
      {"Ola\x7f\xc2\x9b", "Ola\\x7f\\u009b"},      // DEL and the one-character CSI
      {"Żaneta \xff\xc5", "Żaneta \\xff\\xc5"},     // bytes of no UTF-8 sequence
      {"Ola \xc0\xaf", "Ola \\xc0\\xaf"},           // an overlong "/"
      {"Zoë Łukasz", "Zoë Łukasz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(VisibleText(c.name), c.shown);
    // The second, plainly named patient gives a row to measure the first one's alignment against.
    std::vector<TrainingRecord> t = {CopyResults(Results(1, 6, 10, 1, 2), c.name),
                                     CopyResults(Results(2, 6, 10, 1, 2), "Jan")};
    const std::string table = HistoryTable(t, true);
    // One heading and two rows make three line ends; a fourth would mean that the name had split
    // its row.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3) << table;
    EXPECT_NE(table.find("\n" + std::string(c.shown) + "  2026-12-01 09:30"), std::string::npos) << table;
    EXPECT_TRUE(IsValidUtf8(table)) << table;
    // The loop variable is unsigned on purpose: as signed char, the bytes of "Ł" would be negative
    // and fail the comparison with 0x20.
    for (unsigned char ch : table) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << int{ch};
    // Columns stay aligned: the next row's date starts where this one's does.
    auto column = [&](const char* date) {
      // The heading above guarantees a line end before either date, so rfind lands on it and
      // adding 1 gives the start of the row.
      const std::size_t at = table.find(date), from = table.rfind('\n', at) + 1;
      // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "Łukasz"
      // has 7 bytes but counts as 6.
      return std::count_if(table.begin() + from, table.begin() + at, [](char ch) { return (ch & 0xC0) != 0x80; });
    };
    EXPECT_EQ(column("2026-12-01"), column("2026-12-02")) << table;
  }
  // These bytes have the right lead and continuation bits and would decode to U+D800, so checking
  // the bit pattern alone is not enough. The next case would give U+110000 in the same way.
  EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xe2\x82"));  // cut short
}

TEST(Report, CsvQuotesTextsAndDefusesFormulas) {
  auto t = ThreeTrainings();
  // With a single record, everything after the heading is one row that can be compared whole.
  t.resize(1);
  // A spreadsheet would evaluate a cell starting with "=", so an apostrophe is expected in front.
  // The comma and the quotes then force the field into quotes, with each inner quote doubled.
  t[0].patient = "=HYPERLINK(\"x\"), \"Kowal\"";
  // Byte B9 is "ą" in Windows-1250 and must leave as UTF-8. These settings name no material, so
  // that column is expected empty.
  t[0].props = "KalmiraEPoziom=1; KalmiraLNazwa=\xB9; ";
  // A negative number also starts with a character that can open a formula, yet it must stay bare,
  // without apostrophe or quotes.
  t[0].score = -55.56f;
  std::string csv = HistoryCsv(t);
  std::size_t eol = csv.find("\r\n");
  ASSERT_NE(eol, std::string::npos);
  EXPECT_EQ(csv.substr(0, eol),
            "id,patient,start,duration_s,pause_s,material,level_start,level_stop,correct,incorrect,total,time_exp,"
            "min_reaction_s,max_reaction_s,mean_reaction_s,pauses,sound_presentations,corrections,score,percent,"
            "user_break,settings");
  // Skips both bytes of the CRLF that ends the heading.
  EXPECT_EQ(csv.substr(eol + 2),
            "1,\"'=HYPERLINK(\"\"x\"\"), \"\"Kowal\"\"\",2026-12-01 09:30:00,754,12,,1,2,6,4,10,1,"
            "2,9,4.25,2,3,0,-55.56,99,0,KalmiraEPoziom=1; KalmiraLNazwa=ą; \r\n");
}

TEST(Report, JsonLineCarriesEveryField) {
  std::string j = TrainingJson(ThreeTrainings()[2]);
  // The history keeps one training per line, so a line end inside the object would break it in
  // two.
  EXPECT_EQ(j.find('\n'), std::string::npos);
  for (const char* part : {"\"patient\":\"Anna\"", "\"LevelStart\":2", "\"LevelStop\":4", "\"Correct\":9",
                           "\"Incorrect\":1", "\"Total\":10", "\"TimeExp\":1", "\"Pauses\":2", "\"SoundPresentations\":3",
                           "\"AvgReaction\":4.25", "\"Percent\":99", "\"UsrBreak\":1", "\"HostValue2\":8",
                           "\"material\":\"przymiotniki-rzeczowniki\"", "\"start\":\"2026-12-08 09:30:00\""})
    EXPECT_NE(j.find(part), std::string::npos) << part << " in " << j;
}

// The JSON-lines history reads its lines back: every field survives, and a line that is not
// a whole training is refused with a reason.
TEST(Report, JsonLineReadsBackIntoTheSameTraining) {
  TrainingRecord t = ThreeTrainings()[2];
  // Covers a quote, a backslash, a line end, a two-byte letter and a character beyond U+FFFF,
  // which JSON escapes would need a surrogate pair for.
  t.patient = "Zofia \"Ł.\"\n\\ 😀";
  t.props = "KalmiraLNazwa=\xB9\xEA; KalmiraRBPrzymiotnikiRzeczowniki=1; ";  // "ąę" in Windows-1250
  t.script = "skrypt\t1";
  // The smallest int, written as a subtraction because 2147483648 alone does not fit an int.
  t.hostValue1 = -2147483647 - 1;
  // 0.1 has no exact binary form, so the line must carry enough digits to give back the same
  // float.
  t.score = 0.1f;
  t.simulated = true;
  t.uid = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  std::string why;
  std::optional<TrainingRecord> back = ParseTrainingJson(TrainingJson(t, true), why);
  ASSERT_TRUE(back) << why;
  // The record read back has id 0, although the one written had 3; all other fields must match.
  t.id = 0;
  EXPECT_EQ(*back, t);

  // JSON has no infinity. The null comes back as NaN, which is unequal to itself, so this case
  // checks one field instead of comparing records.
  t.workTime = std::numeric_limits<double>::infinity();  // written as null
  back = ParseTrainingJson(TrainingJson(t), why);
  ASSERT_TRUE(back) << why;
  EXPECT_TRUE(std::isnan(back->workTime));
}

TEST(Report, BrokenJsonLinesAreRefused) {
  const std::string good = TrainingJson(ThreeTrainings()[0]);
  // Damages a copy of the good line at the first place where `from` occurs. The text must be
  // there: otherwise find returns npos and replace throws.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // `why` is only a fragment of the expected reason. The numbers sit just past their limits:
  // 2147483648 is one above the largest int and 256 one above the largest byte. In the last case
  // 1e999 overflows a double, and the added "x" key takes over the old value so that the object
  // stays well formed.
  const struct {
    std::string line;
    const char* why;
  } cases[] = {
      {good.substr(0, good.size() / 2), "JSON"},              // cut off by a crash
      {good + "}", "JSON"},                                   // text after the object
      {"[1, 2]", "JSON"},
      {with("\"Correct\":6", "\"Correct\":[6]"), "JSON"},     // nested
      {with("\"Correct\":6", "\"Correct\":6,\"Correct\":7"), "JSON"},  // a key twice
      {with("\"patient\":\"Anna\"", "\"patient\":\"An\\qna\""), "JSON"},  // bad escape
      {with("\"Correct\":6,", ""), "brak pola Correct"},
      {with("\"Correct\":6", "\"Correct\":\"6\""), "Correct ma złą wartość"},
      {with("\"Correct\":6", "\"Correct\":6.5"), "Correct ma złą wartość"},
      {with("\"Correct\":6", "\"Correct\":2147483648"), "Correct ma złą wartość"},
      {with("\"UsrBreak\":0", "\"UsrBreak\":256"), "UsrBreak ma złą wartość"},
      {with("\"WorkTime\":", "\"WorkTime\":1e999,\"x\":"), "JSON"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseTrainingJson(c.line, why)) << c.line;
    EXPECT_NE(why.find(c.why), std::string::npos) << why << " for " << c.line;
  }
}

// Lines the previous release wrote (Windows host, tests/fixtures/win32) have no simulated
// flag and no uid: they read back as real trainings, every other field as written.
TEST(Report, JsonLinesOfThePreviousReleaseReadBack) {
  std::ifstream in(std::string(KALMIRA_SOURCE_DIR) + "/tests/fixtures/win32/history_previous_release.jsonl",
                   std::ios::binary);
  ASSERT_TRUE(in);
  std::vector<TrainingRecord> read;
  for (std::string line; std::getline(in, line);) {
    std::string why;
    std::optional<TrainingRecord> t = ParseTrainingJson(line, why);
    ASSERT_TRUE(t) << why << " in " << line;
    read.push_back(*t);
  }
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].patient, "Zofia Łęcka");
  // Outer spaces and lower case come back as written: reading neither trims nor folds a name.
  EXPECT_EQ(read[2].patient, "  zofia  łęcka ");
  for (const TrainingRecord& t : read) {
    EXPECT_FALSE(t.simulated);
    EXPECT_TRUE(t.uid.empty());
    EXPECT_GT(t.total, 0);
    EXPECT_NE(t.props.find("KalmiraEPoziom="), std::string::npos) << t.props;
  }
}

TEST(Report, MaterialIsReadFromTheSettingsText) {
  // One setting's name is the beginning of the other's, so a bare search for the shorter would
  // also hit the longer. The value must match whole too: "=10" does not count as 1.
  struct {
    const char* props;
    const char* material;
  } cases[] = {
      {"KalmiraRBPrzymiotniki=1; KalmiraRBPrzymiotnikiRzeczowniki=0; ", "przymiotniki"},
      {"KalmiraRBPrzymiotniki=0; KalmiraRBPrzymiotnikiRzeczowniki=1; ", "przymiotniki-rzeczowniki"},
      {"KalmiraRBPrzymiotnikiRzeczowniki=1; KalmiraRBPrzymiotniki=0; ", "przymiotniki-rzeczowniki"},
      {"", ""},
      {"KalmiraRBPrzymiotniki=10; ", ""},
      {"KalmiraRBPrzymiotniki=1", "przymiotniki"},  // last entry without its separator
  };
  for (const auto& c : cases) {
    TrainingRecord t;
    t.props = c.props;
    EXPECT_EQ(t.Material(), c.material) << c.props;
  }
}

TEST(Report, ProgressFiguresLeaveGapsForTrainingsWithoutAnswers) {
  auto p = ProgressFigures(ThreeTrainings());
  ASSERT_EQ(p.size(), 3u);
  // The level plotted is the one the training stopped at: 2 for levels 1-2, and 4 for levels 2-4
  // below.
  EXPECT_EQ(p[0].level, 2);
  EXPECT_DOUBLE_EQ(*p[0].shareRight, 0.6);
  // No answers means no value at all rather than 0, which would draw a false drop in the curve.
  EXPECT_FALSE(p[1].level);
  EXPECT_FALSE(p[1].shareRight);
  EXPECT_EQ(p[2].level, 4);
  EXPECT_DOUBLE_EQ(*p[2].shareRight, 0.9);
  EXPECT_DOUBLE_EQ(p[2].when, ThreeTrainings()[2].startDateTime);
}

TEST(Report, ProgressPlot) {
  render::Bitmap bmp(640, 360, 0xFFFFFFFFu);
  {
    // The inner block ends the painter's life before the bitmap is compared.
    render::Painter p(bmp);
    DrawProgress(p, {0, 0, 640, 360}, ProgressFigures(ThreeTrainings()), "Anna");
  }
  kalmira::testing::ExpectMatchesGolden(bmp, "host/progress_three_trainings", {.tolerance = 8, .maxDifferingPixels = 40});
  render::Bitmap empty(320, 200, 0xFFFFFFFFu);
  {
    render::Painter p(empty);
    // A patient without trainings still gets a plot, so an empty list of figures must be accepted.
    DrawProgress(p, {0, 0, 320, 200}, {}, "Nowy");
  }
  kalmira::testing::ExpectMatchesGolden(empty, "host/progress_empty", {.tolerance = 8, .maxDifferingPixels = 40});
}

}  // namespace
}  // namespace kalmira::host
