/*
 * Writes patient reports as PDF files into a scratch folder and checks them from outside:
 * pdftotext gives the words, pdfinfo the page count, and pdftoppm a picture to compare with a
 * golden image. Generated trainings with predictable dates feed the writer, so the expected pages
 * and periods follow from their number. The last two tests write no file and check date parsing,
 * the choice of trainings by period, and the totals directly.
 */
#include "host/report_pdf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "forms/render/png.h"
#include "host/report.h"
#include "host_test_support.h"
#include "run_program.h"
#include "support/golden.h"

namespace kalmira::host {
namespace {

namespace fs = std::filesystem;
using testing::Results;
using testing::RunProgram;
using testing::ScratchFolder;

const std::string kPatient = "Zofia Łęcka-Żółć";

// `n` trainings from 2026-01-05 on, every other day, levels and answers varying.
std::vector<TrainingRecord> Trainings(int n) {
  std::vector<TrainingRecord> out;
  for (int i = 0; i < n; ++i) {
    // The remainders give 5 to 10 right answers of 10, start levels 1 to 4 and end levels 2 to 6.
    TrainingRecord t = CopyResults(Results(1, 5 + i % 6, 10, 1 + i % 4, 2 + i % 5), kPatient);
    t.id = i + 1;
    // Dates count in days, so 2 * i gives every other day. i % 40 keeps the minutes between 15 and
    // 54 however large n is.
    t.startDateTime = EncodeDate(2026, 1, 5) + 2 * i + EncodeTime(9, 15 + i % 40, 0, 0);
    out.push_back(t);
  }
  return out;
}

std::string PdfText(const std::string& pdf, int page = 0) {
  std::vector<std::string> args = {"pdftotext", "-enc", "UTF-8"};
  if (page > 0) args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
  args.insert(args.end(), {pdf, "-"});
  auto r = RunProgram(args, true);
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

int Pages(const std::string& pdf) {
  auto r = RunProgram({"pdfinfo", pdf}, true);
  auto at = r.output.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(r.output.substr(at + 6));
}

// A reader finds the name with its Polish letters and every training's date, on as many
// A4 pages as the table needs, each numbered.
TEST(ReportPdf, TextIsSearchableOnEveryPage) {
  ScratchFolder dir;
  const auto trainings = Trainings(80);
  std::string error;
  ASSERT_TRUE(WritePatientReport(kPatient, {}, trainings, dir / "r.pdf", error)) << error;
  const std::string text = PdfText(dir / "r.pdf");
  EXPECT_NE(text.find(kPatient), std::string::npos) << text.substr(0, 400);
  for (const char* heading : {"Karta pacjenta", "Postępy", "Data", "Materiał", "Źle", "Śr. reakcja [s]", "Razem",
                              "Odsetek poprawnych odpowiedzi"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  for (const TrainingRecord& t : trainings)
    EXPECT_NE(text.find(FormatWhen(t.startDateTime)), std::string::npos) << FormatWhen(t.startDateTime);
  // With no period given the dates are those of the first and last training: the 80th falls 2 * 79
  // = 158 days after January 5, on June 12.
  EXPECT_NE(text.find("Okres: 2026-01-05 – 2026-06-12"), std::string::npos);
  // 21 rows on the first page, 52 on the next: 80 need three.
  ASSERT_EQ(Pages(dir / "r.pdf"), 3);
  EXPECT_NE(PdfText(dir / "r.pdf", 2).find("Strona 2 z 3"), std::string::npos);
  // The first two pages hold 21 + 52 = 73 rows, so the third has 7 left and room for the totals.
  const std::string last = PdfText(dir / "r.pdf", 3);
  EXPECT_NE(last.find(FormatWhen(trainings.back().startDateTime)), std::string::npos);
  EXPECT_NE(last.find("Podsumowanie"), std::string::npos);
}

// Where the last rows leave no room for the totals they go on a page of their own; with no
// training at all the report still says so rather than failing.
TEST(ReportPdf, TotalsAndEmptyPeriods) {
  ScratchFolder dir;
  std::string error;
  ASSERT_TRUE(WritePatientReport(kPatient, {}, Trainings(20), dir / "full.pdf", error)) << error;
  // Twenty rows fit the 21 of the first page but leave no space for the totals, hence the second
  // page.
  ASSERT_EQ(Pages(dir / "full.pdf"), 2);
  EXPECT_NE(PdfText(dir / "full.pdf", 2).find("Podsumowanie"), std::string::npos);
  EXPECT_EQ(PdfText(dir / "full.pdf", 1).find("Podsumowanie"), std::string::npos);

  ReportPeriod may{EncodeDate(2026, 5, 1), EncodeDate(2026, 5, 31)};
  ASSERT_TRUE(WritePatientReport(kPatient, may, {}, dir / "none.pdf", error)) << error;
  const std::string text = PdfText(dir / "none.pdf");
  EXPECT_NE(text.find("Okres: 2026-05-01 – 2026-05-31"), std::string::npos) << text;
  EXPECT_NE(text.find("Brak treningów w tym okresie."), std::string::npos) << text;
  EXPECT_EQ(Pages(dir / "none.pdf"), 1);
}

TEST(ReportPdf, FirstPageLooksAsDesigned) {
  ScratchFolder dir;
  auto trainings = Trainings(12);
  trainings[3].total = trainings[3].correct = trainings[3].incorrect = 0;  // ended before any answer
  // Levels 100 and 0 belong to a training that reached no level, as in the totals test below.
  trainings[3].levelStart = 100;
  trainings[3].levelStop = 0;
  trainings[5].usrBreak = 1;
  trainings[7].props = "KalmiraRBPrzymiotniki=0; KalmiraRBPrzymiotnikiRzeczowniki=1; ";
  std::string error;
  ASSERT_TRUE(WritePatientReport(kPatient, {EncodeDate(2026, 1, 1), EncodeDate(2026, 2, 28)}, trainings,
                                 dir / "r.pdf", error))
      << error;
  // -singlefile keeps the page number out of the name, so the picture is exactly p1.png. At 50
  // dots per inch an A4 page is about 413 by 585 pixels.
  auto r = RunProgram({"pdftoppm", "-r", "50", "-png", "-f", "1", "-l", "1", "-singlefile", dir / "r.pdf", dir / "p1"},
                      true);
  ASSERT_EQ(r.status, 0) << r.output;
  render::Bitmap page;
  ASSERT_TRUE(render::LoadPng(dir / "p1.png", page));
  kalmira::testing::ExpectMatchesGolden(page, "host/report_page1", {.tolerance = 24, .maxDifferingPixels = 150});
}

TEST(ReportPdf, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  ScratchFolder dir;
  fs::create_directory(dir / "ro");
  std::string error;
  EXPECT_FALSE(WritePatientReport(kPatient, {}, Trainings(2), dir / "missing/r.pdf", error));
  EXPECT_NE(error.find(dir / "missing/r.pdf"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  // An existing report stays as it was when the new one cannot replace it.
  fs::create_directory(dir / "r.pdf");
  // A directory under the report's name blocks the replacement even for root, whom permission bits
  // would not stop.
  EXPECT_FALSE(WritePatientReport(kPatient, {}, Trainings(2), dir / "r.pdf", error));
  EXPECT_TRUE(fs::is_directory(dir / "r.pdf"));
  std::size_t left = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) left += e.path().filename().string().find(".tmp") != std::string::npos;
  EXPECT_EQ(left, 0u);
}

TEST(ReportPdf, PeriodDatesAreCalendarDates) {
  // 2000 is a leap year as a multiple of 400; 1900, a multiple of 100 only, is not. Month and day
  // need two digits, the year four, with nothing after them.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"2026-12-31", true}, {"2024-02-29", true}, {"2026-02-29", false}, {"2000-02-29", true},
               {"1900-02-29", false}, {"2026-13-01", false}, {"2026-00-10", false}, {"2026-1-01", false},
               {"26-01-01", false},   {"2026-01-01x", false}, {"2026/01/01", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(ParseIsoDate(c.text).has_value(), c.valid) << c.text;
  EXPECT_EQ(*ParseIsoDate("2026-12-31"), EncodeDate(2026, 12, 31));

  // The last day counts whole; a training without a readable date falls outside any bound.
  auto t = Trainings(5);  // Jan 5, 7, 9, 11, 13
  // NaN compares false with every bound, so a filter that only rejected dates before or after the
  // period would let this one in.
  t[2].startDateTime = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(InPeriod(t, {}).size(), 5u);
  // Id 4 starts at 9:18 on January 11, later than the midnight EncodeDate gives, and must still
  // count; id 3 has lost its date.
  auto some = InPeriod(t, {EncodeDate(2026, 1, 7), EncodeDate(2026, 1, 11)});
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(some[0].id, 2);
  EXPECT_EQ(some[1].id, 4);
}

TEST(ReportPdf, TotalsWeighTheReactionByTheAnswersInTime) {
  auto t = Trainings(3);
  t[0].total = 10, t[0].timeExp = 0, t[0].avgReaction = 2, t[0].correct = 8, t[0].incorrect = 2;
  // Two of these 4 answers ran out of time, so the reaction of 5 weighs 2 against 10: 30 / 12 =
  // 2.5, where a plain mean would give 3.5.
  t[1].total = 4, t[1].timeExp = 2, t[1].avgReaction = 5, t[1].correct = 1, t[1].incorrect = 3;
  // Counts as a training but adds no answers, and its 0 must not become the last level.
  t[2].total = 0, t[2].timeExp = 0, t[2].correct = t[2].incorrect = 0, t[2].levelStart = 100, t[2].levelStop = 0;
  ReportTotals s = Totals(t);
  EXPECT_EQ(s.trainings, 3);
  EXPECT_EQ(s.correct, 9);
  EXPECT_EQ(s.incorrect, 5);
  ASSERT_TRUE(s.shareRight && s.meanReaction);
  EXPECT_DOUBLE_EQ(*s.shareRight, 9.0 / 14.0);
  EXPECT_DOUBLE_EQ(*s.meanReaction, (2.0 * 10 + 5.0 * 2) / 12.0);
  // Levels from the first and the last training that reached one.
  EXPECT_EQ(*s.firstLevel, t[0].levelStart);
  EXPECT_EQ(*s.lastLevel, t[1].levelStop);
  // Without answers there is no share, rather than a division by zero.
  EXPECT_FALSE(Totals({}).shareRight);
}

}  // namespace
}  // namespace kalmira::host
