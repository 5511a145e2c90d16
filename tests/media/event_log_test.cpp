/*
 * Tests the daily event log against real files in a temporary folder. The fixture redirects the
 * exe folder there and replaces the clock, so file names, time stamps and file ages are all
 * predictable. Tests create the log folders first, then write messages and compare the day's file
 * byte for byte, or age files and run the cleanup. Both overrides outlive a test unless undone, so
 * they are reset at its end.
 */
#include "media/event_log.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/exe_folder.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

using namespace kalmira;
using kalmira::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

const AnsiString kName = "qel_Kalmira";

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExeFolderOverride(tmp.native());
    SetNow(2026, 6, 15, 10, 20, 30);
  }
  // The clock source holds a pointer to this fixture, so it must be replaced before the fixture is
  // destroyed.
  void TearDown() override {
    SetClockSource({});
    SetExeFolderOverride("");
  }
  // The clock reads the member at each call and stands still between calls to SetNow. A TDateTime
  // counts days, so date and time of day simply add up.
  void SetNow(int y, int mo, int d, int h, int mi, int s) {
    now = EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
    SetClockSource([this] { return now; });
  }
  std::string LogDir() const { return tmp / "Log/qel_Kalmira"; }
  std::string Today(const char* date) const { return TempFolder::Read(LogDir() + "/" + date + ".log"); }
  // A failed ASSERT returns from this helper only; the calling test goes on.
  void TouchLocal(const std::string& native, TDateTime when) {
    ASSERT_TRUE(TempFolder::SetLocalWriteTime(native, when)) << native;
  }

  TempFolder tmp;
  TDateTime now = 0;
};

}  // namespace

TEST_F(EventLogTest, WritesTimedLinesWithCrLfIntoTodaysFile) {
  CreateLogFolders(kName);
  ASSERT_TRUE(fs::is_directory(LogDir()));
  WriteLog(kName, "Rozpoczęcie ładowania zasobów."_cp);
  SetNow(2026, 6, 15, 10, 20, 31);
  WriteLog(kName, "Ładowanie zasobów zakończone pomyślnie."_cp);
  // Built from the strings' own bytes, so the text must reach the file unconverted.
  std::string expected = std::string("10:20:30 > ") + AnsiString("Rozpoczęcie ładowania zasobów."_cp).bytes() +
                         "\r\n10:20:31 > " + AnsiString("Ładowanie zasobów zakończone pomyślnie."_cp).bytes() +
                         "\r\n";
  EXPECT_EQ(Today("2026-06-15"), expected);
}

// Cleaning drops one space after a semicolon, removes the log's name without its qel_ prefix in
// any letter case, and turns a line feed into CR LF. Percent signs pass through unformatted, and
// an empty message still gets its stamped line.
TEST_F(EventLogTest, CleansTheMessage) {
  CreateLogFolders(kName);
  struct Case {
    AnsiString message;
    std::string written;
  } cases[] = {
      {"Poziom=2; CzasTreningu=30;", "Poziom=2;CzasTreningu=30;"},
      {"Script=Kalmira;", "Script=;"},
      {"Script=kALMIRA; x=KalmiraKalmira", "Script=;x="},
      {"100% right %s %d", "100% right %s %d"},
      {"a;  b", "a; b"},  // one pass: the second space stays
      {"two\nlines", "two\r\nlines"},
      {"", ""},
  };
  std::string expected;
  for (const Case& c : cases) {
    WriteLog(kName, c.message);
    expected += "10:20:30 > " + c.written + "\r\n";
  }
  EXPECT_EQ(Today("2026-06-15"), expected);
}

// Writing never makes the folder: a message without one is dropped quietly. Deleting the folder
// between writes shows that an earlier success does not change this.
TEST_F(EventLogTest, WritesNothingWithoutTheFolderAndNeverCreatesIt) {
  WriteLog(kName, "lost");
  EXPECT_FALSE(fs::exists(tmp / "Log"));
  CreateLogFolders(kName);
  WriteLog(kName, "kept");
  fs::remove_all(LogDir());
  WriteLog(kName, "lost too");
  EXPECT_FALSE(fs::exists(LogDir()));
  CreateLogFolders(kName);
  WriteLog(kName, "back");
  EXPECT_EQ(Today("2026-06-15"), "10:20:30 > back\r\n");
}

// The file is chosen by the clock at each write, so one second across midnight is enough to
// switch.
TEST_F(EventLogTest, ANewDayStartsANewFile) {
  CreateLogFolders(kName);
  SetNow(2026, 6, 15, 23, 59, 59);
  WriteLog(kName, "late");
  SetNow(2026, 6, 16, 0, 0, 0);
  WriteLog(kName, "early");
  EXPECT_EQ(Today("2026-06-15"), "23:59:59 > late\r\n");
  EXPECT_EQ(Today("2026-06-16"), "00:00:00 > early\r\n");
}

TEST_F(EventLogTest, CreatesOnlyWhatIsMissingOneLevelAtATime) {
  CreateLogFolders(kName);
  tmp.Write("Log/qel_Kalmira/keep.log", "x");
  CreateLogFolders(kName);  // existing folders and their files are left alone
  EXPECT_EQ(TempFolder::Read(LogDir() + "/keep.log"), "x");

  // An exe folder that does not exist: single-level creation fails quietly.
  SetExeFolderOverride(tmp / "no/such");
  CreateLogFolders(kName);
  WriteLog(kName, "nowhere");
  EXPECT_FALSE(fs::exists(tmp / "no"));
}

// Age is counted in calendar days from the file's write time, not its name. The files
// 92-days-midnight and 93-days-late were written one second apart, yet only the second goes. The
// extension matches in any case, and folders stay.
TEST_F(EventLogTest, RemovesDailyFilesOlderThan92Days) {
  CreateLogFolders(kName);
  TDateTime today = EncodeDate(2026, 6, 15);
  struct Case {
    const char* file;
    TDateTime written;
    bool stays;
  } cases[] = {
      {"92-days-midnight.log", today - 92, true},
      {"92-days-evening.log", today - 92 + EncodeTime(23, 59, 59, 0), true},
      {"93-days-late.log", today - 93 + EncodeTime(23, 59, 59, 0), false},
      {"old.LOG", today - 400, false},
      {"today.log", today + EncodeTime(9, 0, 0, 0), true},
      {"old.txt", today - 400, true},
  };
  // The time is set after writing, since writing the file would renew it.
  for (const Case& c : cases) TouchLocal(tmp.Write(std::string("Log/qel_Kalmira/") + c.file, "x"), c.written);
  fs::create_directory(LogDir() + "/old-folder.log");
  TouchLocal(LogDir() + "/old-folder.log", today - 400);
  // Another module's files are not ours to remove.
  TouchLocal(tmp.Write("Log/qel_Other/old.log", "x"), today - 400);

  RemoveOldLogs(kName);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(LogDir() + "/" + c.file), c.stays) << c.file;
  EXPECT_TRUE(fs::exists(LogDir() + "/old-folder.log"));
  EXPECT_TRUE(fs::exists(tmp / "Log/qel_Other/old.log"));
  RemoveOldLogs("qel_Missing");  // no folder: nothing happens
}

// Nothing is left of these names once a four-character prefix is taken off, so there is no name to
// remove from the message. The call must still return, and for qel_ still clean and write the
// line.
TEST_F(EventLogTest, ShortLogNamesDoNotHang) {
  for (AnsiString name : {"", "q", "qel_"}) {
    CreateLogFolders(name);
    WriteLog(name, "x; y");
  }
  EXPECT_EQ(TempFolder::Read(tmp / "Log/qel_/2026-06-15.log"), "10:20:30 > x;y\r\n");
}

// The half day added to the date is noon and must not affect the file name. The path keeps
// backslashes after the folder as given; NativePath turns all separators into the platform's.
TEST(EventLogPaths, DateFileNameUnderTheExeFolder) {
  SetExeFolderOverride("/opt/host");
  EXPECT_EQ(DailyLogPath(kName, EncodeDate(2027, 1, 2) + 0.5), AnsiString("/opt/host\\Log\\qel_Kalmira\\2027-01-02.log"));
#ifdef _WIN32
  EXPECT_EQ(NativePath(DailyLogPath(kName, EncodeDate(2027, 1, 2))), "\\opt\\host\\Log\\qel_Kalmira\\2027-01-02.log");
#else
  EXPECT_EQ(NativePath(DailyLogPath(kName, EncodeDate(2027, 1, 2))), "/opt/host/Log/qel_Kalmira/2027-01-02.log");
#endif
  // No fixture here, so the test undoes its own override.
  SetExeFolderOverride("");
}
