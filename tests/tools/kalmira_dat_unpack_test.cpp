// kalmira-dat unpack: a data file back into a folder that pack turns into the same file.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "media/resdat_writer.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "tools/kalmira_dat_run.h"

using namespace kalmira;
using kalmira::testing::TempFolder;
using kalmira::testing::ToolRun;
namespace fs = std::filesystem;

namespace {

class UnpackTest : public ::testing::Test {
 protected:
  ToolRun Tool(std::initializer_list<std::string> args) { return RunKalmiraDat(tmp, args); }
  std::string Dat(const ResDatWriter& w, const std::string& name = "t.dat") { return WriteDat(tmp, w, name); }
  // unpack FILE, pack the folder again: the same bytes.
  void ExpectRoundTrip(const std::string& file, bool utf8, const std::string& folder = "unpacked") {
    ToolRun un = utf8 ? Tool({"unpack", file, tmp / folder, "--utf8"}) : Tool({"unpack", file, tmp / folder});
    ASSERT_EQ(un.status, 0) << un.err;
    EXPECT_NE(un.out.find("byte for byte"), std::string::npos) << un.out << un.err;
    ToolRun pack = Tool({"pack", tmp / folder, tmp / (folder + ".dat")});
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_TRUE(TempFolder::Read(file) == TempFolder::Read(tmp / (folder + ".dat"))) << file;
  }
  TempFolder tmp;
};

// Entries in no name order, kinds that differ from what the names say, folders, Polish
// names, an empty entry.
ResDatWriter Mixed(const std::string& list) {
  ResDatWriter w;
  w.Add("qel_Kalmira.txt", 1, AnsiString::FromUtf8(list).bytes());
  w.Add("v:\\żółty kot.jpg"_cp, 2, std::string("\xFF\xD8\xFF jpeg", 8));
  w.Add("Proszę powiedzieć.wav"_cp, 3, "RIFF....WAVE");
  w.Add("std\\zegar\\a.bmp", 255, "BM");
  w.Add("notatka", 7, "");
  w.Add("a.txt", 1, "tekst");
  return w;
}

TEST_F(UnpackTest, PackMakesTheSameFileAgainWithListsInEitherForm) {
  const std::string file = Dat(Mixed("POZIOM 1\r\n1 żółty kot żółty_kot jaki? co?\r\n"));
  ExpectRoundTrip(file, false, "raw");
  ExpectRoundTrip(file, true, "utf8");
  // The list as the therapist's editor shows it, and every entry a file of its own.
  EXPECT_EQ(TempFolder::Read(tmp / "utf8/qel_Kalmira.txt"), "POZIOM 1\r\n1 żółty kot żółty_kot jaki? co?\r\n");
  EXPECT_EQ(TempFolder::Read(tmp / "raw/qel_Kalmira.txt"), AnsiString::FromUtf8("POZIOM 1\r\n1 żółty kot żółty_kot jaki? co?\r\n").bytes());
  EXPECT_TRUE(fs::is_regular_file(tmp / "raw/v:/żółty kot.jpg"));
  EXPECT_TRUE(fs::is_regular_file(tmp / "raw/std/zegar/a.bmp"));
  EXPECT_EQ(fs::file_size(tmp / "raw/notatka"), 0u);

  // A new file in the folder joins after the listed entries.
  tmp.Write("raw/fot/nowy.jpg", "jpeg");
  ASSERT_EQ(Tool({"pack", tmp / "raw", tmp / "more.dat"}).status, 0);
  ToolRun list = Tool({"list", tmp / "more.dat"});
  EXPECT_NE(list.out.find("6     2"), std::string::npos) << list.out;  // index 6, kind 2
}

TEST_F(UnpackTest, AListPackWouldMisreadIsWrittenSoThatItComesBack) {
  // Windows-1250 bytes that are also valid UTF-8 ("Ä…" reads as "ą"), and bytes with no
  // character at all: in neither case does the round trip lose a byte.
  ResDatWriter looksUtf8, undefinedBytes;
  looksUtf8.Add("qel_Kalmira.txt", 1, "POZIOM 1\n\xC4\x85 kot\n");
  undefinedBytes.Add("qel_Kalmira.txt", 1, "POZIOM 1\n\x81\x98 kot \xB9\n");
  ExpectRoundTrip(Dat(looksUtf8, "a.dat"), false, "a");
  ExpectRoundTrip(Dat(undefinedBytes, "b.dat"), true, "b");
}

TEST_F(UnpackTest, NamesThatCannotComeBackWriteNothing) {
  struct Case {
    const char* what;
    std::vector<AnsiString> names;
    const char* message;
  } cases[] = {
      {"climbs out of the folder", {"..\\..\\x.txt"}, "\"..\""},
      {"empty part", {"fot\\\\x.jpg"}, "empty"},
      {"slash", {"fot/x.jpg"}, "\"/\""},
      {"same but for case", {"Kot.jpg", "kot.jpg"}, "more than once"},
      {"file and folder", {"fot", "fot\\x.jpg"}, "also the folder"},
  };
  for (const Case& c : cases) {
    ResDatWriter w;
    for (const AnsiString& n : c.names) w.Add(n, 255, "x");
    ToolRun un = Tool({"unpack", Dat(w), tmp / "out"});
    EXPECT_EQ(un.status, 1) << c.what;
    EXPECT_NE(un.err.find(c.message), std::string::npos) << c.what << ": " << un.err;
    EXPECT_FALSE(fs::exists(tmp / "out")) << c.what;
    EXPECT_FALSE(fs::exists(tmp.path().parent_path() / "x.txt")) << c.what;
  }
  // Nor into a folder that holds something already: pack would take that in too.
  tmp.Write("full/mine.txt", "keep");
  ResDatWriter w;
  w.Add("a.txt", 1, "a");
  ToolRun un = Tool({"unpack", Dat(w), tmp / "full"});
  EXPECT_EQ(un.status, 1);
  EXPECT_NE(un.err.find("not an empty folder"), std::string::npos) << un.err;
  EXPECT_FALSE(fs::exists(tmp / "full/a.txt"));
}

TEST_F(UnpackTest, AFileLaidOutOtherwiseIsSaidToDifferAndACutEntryFails) {
  ResDatWriter reserved;
  reserved.Add("a.txt", 1, "a");
  reserved.SetReserved(5);
  ToolRun un = Tool({"unpack", Dat(reserved), tmp / "r"});
  EXPECT_EQ(un.status, 0) << un.err;
  EXPECT_EQ(un.out.find("byte for byte"), std::string::npos) << un.out;
  EXPECT_NE(un.err.find("other bytes"), std::string::npos) << un.err;
  EXPECT_EQ(TempFolder::Read(tmp / "r/a.txt"), "a");

  ResDatWriter cut;
  cut.Add("a.txt", 1, "a");
  cut.AddRaw("b.jpg", 2, 4, 1 << 20);  // reaches far past the end
  un = Tool({"unpack", Dat(cut, "c.dat"), tmp / "c"});
  EXPECT_EQ(un.status, 1);
  EXPECT_NE(un.err.find("\"b.jpg\" is cut short"), std::string::npos) << un.err;
  EXPECT_TRUE(fs::exists(tmp / "c/b.jpg"));
}

#ifdef KALMIRA_DEMO_DAT
TEST_F(UnpackTest, TheDemoFileComesBackByteForByte) {
  ExpectRoundTrip(KALMIRA_DEMO_DAT, true, "demo");
  // A therapist's start: the lists readable in UTF-8, and the check still passes.
  EXPECT_NE(TempFolder::Read(tmp / "demo/qel_Kalmira.txt").find("POZIOM"), std::string::npos);
  EXPECT_EQ(Tool({"check", tmp / "demo.dat"}).status, 0);
}
#endif

}  // namespace
