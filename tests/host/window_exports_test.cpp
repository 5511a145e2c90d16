/*
 * Checks the files written from the window's export buttons: first how a path is built from title,
 * patient and date, then whole exports from a history database into a scratch folder. Each export
 * returns a line for the user and puts the path in `written`.
 */
#include "host/window_exports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/history.h"
#include "host_test_support.h"
#include "run_program.h"

namespace kalmira::host {
namespace {

namespace fs = std::filesystem;
using testing::Results;
using testing::ScratchFolder;

TEST(WindowExports, FileNamesHoldTheNameSafelyAndNeverOverwrite) {
  ScratchFolder dir;
  // Slashes, backslashes and line ends become "_", and the leading dots of "../../etc/x" are
  // dropped. An empty name leaves no double space.
  const struct {
    const char* patient;
    const char* file;
  } cases[] = {{"Zofia Łęcka", "Karta pacjenta Zofia Łęcka 2026-12-31.pdf"},
               {"../../etc/x", "Karta pacjenta _.._etc_x 2026-12-31.pdf"},
               {"a\nb\\c", "Karta pacjenta a_b_c 2026-12-31.pdf"},
               {"", "Karta pacjenta 2026-12-31.pdf"}};
  for (const auto& c : cases)
    EXPECT_EQ(ExportPath(dir.path(), "Karta pacjenta", c.patient, "2026-12-31", ".pdf"), dir / c.file) << c.patient;
  // The plain name and "(2)" are both taken, so the next free number is 3.
  std::ofstream(dir / "Karta pacjenta Ola 2026-12-31.pdf") << "x";
  std::ofstream(dir / "Karta pacjenta Ola 2026-12-31 (2).pdf") << "x";
  EXPECT_EQ(ExportPath(dir.path(), "Karta pacjenta", "Ola", "2026-12-31", ".pdf"),
            dir / "Karta pacjenta Ola 2026-12-31 (3).pdf");
  // A long name is cut on a whole letter.
  std::string name = ExportPath(dir.path(), "T", std::string(119, 'x') + "ł", "d", ".pdf");
  // The name has 121 bytes, the last two being "ł", which must go whole instead of leaving half a
  // letter.
  EXPECT_EQ(name, dir / ("T " + std::string(119, 'x') + " d.pdf"));
}

TEST(WindowExports, TheButtonsWriteThePatientsFiles) {
  ScratchFolder dir;
  History h(dir / "h.sqlite");
  ASSERT_TRUE(h.Ok()) << h.Message();
  h.Store(CopyResults(Results(1, 6, 10, 1, 2), "Zofia Łęcka"));
  h.Store(CopyResults(Results(2, 7, 10, 2, 3), "Jan"));
  std::string written;
  // The patient is found despite the lower case, and the file carries the spelling from the
  // history.
  std::string line = ExportFromWindow(WindowExport::Report, h, "zofia łęcka", false, dir.path(), "2026-12-31", written);
  EXPECT_EQ(written, dir / "Karta pacjenta Zofia Łęcka 2026-12-31.pdf");
  EXPECT_EQ(line, "Zapisano kartę pacjenta: " + written);
  std::string text = testing::RunProgram({"pdftotext", written, "-"}).output;
  EXPECT_NE(text.find("Zofia Łęcka"), std::string::npos) << text;
  // Jan's training is the one dated 2026-12-02.
  EXPECT_EQ(text.find("2026-12-02"), std::string::npos) << "only this patient's trainings";

  line = ExportFromWindow(WindowExport::Spreadsheet, h, "Jan", false, dir.path(), "2026-12-31", written);
  EXPECT_EQ(written, dir / "Treningi Jan 2026-12-31.xlsx");
  EXPECT_TRUE(fs::file_size(written) > 1000) << line;

  line = ExportFromWindow(WindowExport::Report, h, "Nikt", false, dir.path(), "2026-12-31", written);
  // The path of the previous export must be cleared, or a failure would look like a written file.
  EXPECT_EQ(written, "");
  EXPECT_EQ(line, "Pacjent Nikt nie ma zapisanych treningów.");
  // The folder "none" does not exist, so writing fails although Jan has a training.
  line = ExportFromWindow(WindowExport::Report, h, "Jan", false, dir / "none", "2026-12-31", written);
  EXPECT_EQ(written, "");
  EXPECT_NE(line.find("Karty pacjenta nie zapisano: nie można zapisać"), std::string::npos) << line;
}

}  // namespace
}  // namespace kalmira::host
