#include "host/export_xlsx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "host_test_support.h"
#include "run_program.h"

namespace kalmira::host {
namespace {

namespace fs = std::filesystem;
using testing::Results;
using testing::RunProgram;
using testing::ScratchFolder;

// Reads the file back as a spreadsheet user's tools do and prints one line per cell:
// "B2 s Zofia" with openpyxl's cell type and the value as Python shows it.
constexpr const char* kReadBack = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("sheets", wb.sheetnames)
ws = wb.active
print("frozen", ws.freeze_panes)
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print(c.coordinate, c.data_type, c.number_format, repr(c.value))
)py";

std::string ReadBack(const std::string& xlsx) {
  // Debian's interpreter, where python3-openpyxl lives (not whatever python3 is first).
  auto r = RunProgram({"/usr/bin/python3", "-c", kReadBack, xlsx}, true);
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

bool Has(const std::string& dump, const std::string& line) { return ("\n" + dump).find("\n" + line + "\n") != std::string::npos; }

TEST(ExportXlsx, CellsAreRealDatesDurationsAndNumbersUnderPolishHeadings) {
  ScratchFolder dir;
  std::vector<TrainingRecord> t = {CopyResults(Results(1, 6, 10, 1, 2), "Zofia Łęcka"),
                                   CopyResults(Results(3, 0, 0, 100, 0), "=Jan+1")};
  t[0].id = 4;
  t[0].workTime = 3725 * kOneSecond;
  t[0].props = "KalmiraRBPrzymiotniki=1; KalmiraLNazwa=\xB9; ";  // "ą" in Windows-1250
  t[1].id = 9;
  t[1].usrBreak = 1;
  t[1].timeExp = 0;
  std::string error;
  ASSERT_TRUE(WriteHistoryXlsx(t, dir / "h.xlsx", error)) << error;
  const std::string d = ReadBack(dir / "h.xlsx");
  for (const char* line : {
           "sheets ['Treningi']", "frozen A2",
           "A1 s General 'Nr'", "B1 s General 'Pacjent'", "C1 s General 'Data'", "D1 s General 'Czas pracy'",
           "F1 s General 'Materiał'", "J1 s General 'Źle'", "P1 s General 'Śr. reakcja [s]'",
           "A2 n 0 4", "B2 s General 'Zofia Łęcka'",
           "C2 d yyyy-mm-dd hh:mm datetime.datetime(2026, 12, 1, 9, 30)",
           "D2 d [h]:mm:ss datetime.timedelta(seconds=3725)", "E2 d [h]:mm:ss datetime.timedelta(seconds=12)",
           "F2 s General 'przymiotniki'", "G2 n 0 1", "H2 n 0 2", "I2 n 0 6", "J2 n 0 4", "K2 n 0 10",
           "L2 n 0 1", "M2 n 0% 0.6", "N2 n 0 2", "O2 n 0 9", "P2 n 0.00 4.25", "T2 n 0.00 37.5", "U2 n 0 99",
           "V2 s General 'nie'", "W2 s General 'KalmiraRBPrzymiotniki=1; KalmiraLNazwa=ą; '",
           // A name that looks like a formula stays text; no level or share without answers.
           "B3 s General '=Jan+1'", "K3 n 0 0", "V3 s General 'tak'"})
    EXPECT_TRUE(Has(d, line)) << line << "\n" << d;
  for (const char* cell : {"G3 ", "H3 ", "M3 ", "N3 ", "O3 ", "P3 "})
    EXPECT_EQ(d.find(std::string("\n") + cell), std::string::npos) << cell << " should be empty\n" << d;
}

// Values the format cannot hold leave the cell empty; names that are not valid UTF-8 or
// are too long for a cell still give a file the spreadsheet opens.
TEST(ExportXlsx, OddValuesStillGiveAReadableFile) {
  ScratchFolder dir;
  TrainingRecord t = CopyResults(Results(1, 6, 10, 1, 2), std::string("Ann\xE9\x01 ") + std::string(40000, 'x'));
  t.startDateTime = std::numeric_limits<double>::quiet_NaN();
  t.workTime = -1;
  t.avgReaction = std::numeric_limits<float>::infinity();
  std::string error;
  ASSERT_TRUE(WriteHistoryXlsx({t}, dir / "odd.xlsx", error)) << error;
  const std::string d = ReadBack(dir / "odd.xlsx");
  EXPECT_NE(d.find("B2 s General 'Ann\uFFFD_x0001_ xxx"), std::string::npos) << d.substr(d.find("A2 "), 300);
  for (const char* cell : {"\nC2 ", "\nD2 ", "\nP2 "}) EXPECT_EQ(d.find(cell), std::string::npos) << cell;
  EXPECT_TRUE(Has(d, "I2 n 0 6")) << d.substr(d.find("A2 "), 300);
}

TEST(ExportXlsx, AFileThatCannotBeWrittenIsReported) {
  ScratchFolder dir;
  std::string error;
  EXPECT_FALSE(WriteHistoryXlsx({}, dir / "no/h.xlsx", error));
  EXPECT_NE(error.find(dir / "no/h.xlsx"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace kalmira::host
