/*
 * Runs the kalmira-dat program as a separate process and judges it by exit status, printed text
 * and the files it leaves. Data files come either from the tool's own pack command, read back
 * through RESDATFILE, or from ResDatWriter, whose AddRaw can describe entries that pack would not
 * produce. Status 0 means success, 1 a problem with the data or paths, and 2 a wrong command line.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "tools/kalmira_dat_run.h"

using namespace kalmira;
using kalmira::testing::TempFolder;
using kalmira::testing::ToolRun;
namespace fs = std::filesystem;

namespace {

// The captured stdout and stderr files lie directly in tmp, so a folder to be packed must be a
// subfolder or a TempFolder of its own; otherwise they would be packed too and change the entry
// count.
class KalmiraDatTest : public ::testing::Test {
 protected:
  ToolRun Tool(std::initializer_list<std::string> args) { return RunKalmiraDat(tmp, args); }
  std::string Dat(const ResDatWriter& w, const char* name = "t.dat") { return WriteDat(tmp, w, name); }
  TempFolder tmp;
};

}  // namespace

TEST_F(KalmiraDatTest, PackedFolderReadsBackThroughTheModuleReader) {
  tmp.Write("in/qel_Kalmira.txt", "POZIOM 1\r\nczerwony czerwony.jpg\r\n");
  tmp.Write("in/std/clock_0_00.bmp", "BM");
  tmp.Write("in/obrazki/Żółty.JPG", "jpeg bytes");
  tmp.Write("in/dźwięki/minął czas.wav", "RIFF");
  tmp.Write("in/readme", "");
  ToolRun pack = Tool({"pack", tmp / "in", tmp / "out.dat"});
  ASSERT_EQ(pack.status, 0) << pack.err;
  EXPECT_NE(pack.out.find("5 entries"), std::string::npos) << pack.out;

  RESDATFILE f;
  f.Open(ModulePath(tmp / "out.dat"));
  ASSERT_EQ(f.status, 0) << f.problem;
  // The expected kind follows the file's extension whatever its case, so "Żółty.JPG" is 2, and a
  // name without an extension gets 255. Some lookup names differ in case from the files written
  // above, because FindEntry must ignore it, for accented letters too.
  struct Case {
    AnsiString name;
    int kind;
    std::string bytes;
  } cases[] = {
      {"qel_Kalmira.txt", 1, "POZIOM 1\r\nczerwony czerwony.jpg\r\n"},
      {"STD\\clock_0_00.bmp", 4, "BM"},
      {"obrazki\\żółty.jpg"_cp, 2, "jpeg bytes"},
      {"dźwięki\\minął czas.wav"_cp, 3, "RIFF"},
      {"readme", 255, ""},
  };
  for (const Case& c : cases) {
    int i = f.FindEntry(c.name);
    // Asserted, because a negative index must not reach Entry or ReadEntry.
    ASSERT_GE(i, 0) << c.name;
    EXPECT_EQ(f.Entry(i).kind, c.kind) << c.name;
    std::vector<unsigned char> bytes;
    f.ReadEntry(i, bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name;
  }

  ToolRun list = Tool({"list", tmp / "out.dat"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("obrazki\\Żółty.JPG"), std::string::npos) << list.out;  // shown as UTF-8, case kept
  EXPECT_NE(list.out.find("5 entries"), std::string::npos);
  ToolRun check = Tool({"check", tmp / "out.dat"});
  EXPECT_EQ(check.status, 0) << check.err;

  ToolRun extract = Tool({"extract", tmp / "out.dat", "Obrazki\\ŻÓŁTY.jpg", tmp / "x.jpg"});
  EXPECT_EQ(extract.status, 0) << extract.err;
  EXPECT_EQ(TempFolder::Read(tmp / "x.jpg"), "jpeg bytes");

  // Packing again over the old output inside the folder does not pack the output itself.
  ToolRun again = Tool({"pack", tmp / "in", tmp / "in/self.dat"});
  ASSERT_EQ(again.status, 0) << again.err;
  // Only this second run finds self.dat already in the folder; taking it in would make 6 entries.
  ToolRun twice = Tool({"pack", tmp / "in", tmp / "in/self.dat"});
  EXPECT_NE(twice.out.find("5 entries"), std::string::npos) << twice.out;
}

TEST_F(KalmiraDatTest, PackRefusesWhatTheModuleCouldNotRead) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* message;
  } cases[] = {
      {"name outside Windows-1250", {{"ok.txt", "x"}, {"日本.txt", "x"}}, "Windows-1250"},
      {"names differing in case only", {{"A.txt", "1"}, {"a.txt", "2"}}, "letter case"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so that files of the previous one cannot cause the refusal.
    TempFolder in;
    for (auto& [name, bytes] : c.files) in.Write(name, bytes);
    ToolRun r = Tool({"pack", in.native(), tmp / "refused.dat"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // A refusal must leave no output, not even a partial file.
    EXPECT_FALSE(fs::exists(tmp / "refused.dat")) << c.what;
  }

  // A directory larger than the first 262,144 bytes.
  TempFolder big;
  // The names alone come to 1100 * 234 + 3290 digits = 260,690 bytes, just under the limit; what
  // the directory stores besides each name takes it over. Each name stays below the 255 bytes that
  // common file systems allow.
  for (int i = 0; i < 1100; ++i) big.Write(std::to_string(i) + std::string(230, 'n') + ".wav", "");
  ToolRun r = Tool({"pack", big.native(), tmp / "big.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("262144"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(tmp / "big.dat"));

  ToolRun notAFolder = Tool({"pack", tmp / "missing", tmp / "x.dat"});
  EXPECT_EQ(notAFolder.status, 1);
  EXPECT_NE(notAFolder.err.find("not a folder"), std::string::npos);
}

TEST_F(KalmiraDatTest, CheckNamesEveryProblem) {
  ResDatWriter w;
  w.Add("good.txt", 255, "0123");
  // AddRaw takes offset and size as given, with no data behind them: 10 + 1000 gives the end 1010
  // in the message.
  w.AddRaw("past_end.wav", 255, 10, 1000);
  w.AddRaw("negative.wav", 255, -4, -1);
  w.Add("Good.TXT", 255, "dup");
  std::string file = Dat(w);
  ToolRun r = Tool({"check", file});
  EXPECT_EQ(r.status, 1);
  // Three bad entries make four problems, since negative.wav is reported for its offset and for
  // its size.
  for (const char* expected : {"past_end.wav\": bytes 10..1010 reach past the end", "negative offset -4",
                               "negative size -1", "Good.TXT\": name occurs more than once", "4 problem(s)"}) {
    EXPECT_NE(r.err.find(expected), std::string::npos) << expected << "\n" << r.err;
  }

  // The explicit length 4 keeps the zero bytes; built from the bare literal, the string would end
  // after the first byte.
  tmp.Write("broken.dat", std::string("\x05\x00\x00\x00", 4) + "abc");
  for (const char* command : {"check", "list"}) {
    ToolRun b = Tool({command, tmp / "broken.dat"});
    EXPECT_EQ(b.status, 1) << command;
    EXPECT_NE(b.err.find("broken directory"), std::string::npos) << command << ": " << b.err;
  }
  ToolRun missing = Tool({"check", tmp / "none.dat"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}

TEST_F(KalmiraDatTest, ExtractReportsMissingAndShortEntries) {
  ResDatWriter w;
  w.Add("std\\a.bmp", 255, "BM");
  w.AddRaw("short.wav", 255, 4, 1 << 20);
  std::string file = Dat(w);
  // Entry names are separated by a backslash, so the slash form is not found, and the message must
  // show the quoted backslash as a hint.
  ToolRun slash = Tool({"extract", file, "std/a.bmp", tmp / "o"});
  EXPECT_EQ(slash.status, 1);
  EXPECT_NE(slash.err.find("no entry named"), std::string::npos) << slash.err;
  EXPECT_NE(slash.err.find("\"\\\""), std::string::npos) << slash.err;

  ToolRun shortRun = Tool({"extract", file, "short.wav", tmp / "s"});
  EXPECT_EQ(shortRun.status, 1);
  EXPECT_NE(shortRun.err.find("cut short"), std::string::npos) << shortRun.err;
  // The entry starts at offset 4 and claims 1,048,576 bytes, so all that can be copied is the rest
  // of the file after its first 4 bytes.
  EXPECT_EQ(fs::file_size(tmp / "s"), fs::file_size(file) - 4);  // what there is, kept
}

TEST_F(KalmiraDatTest, UsageErrorsExitWithTwo) {
  // In turn: no command, a command without its file, an unknown command, and pack without an
  // output name.
  for (auto args : {std::initializer_list<std::string>{}, {"list"}, {"frobnicate", "x"}, {"pack", "a"}}) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: kalmira-dat"), std::string::npos);
  }
  // Help that was asked for goes to stdout with status 0, while the same usage text after an error
  // goes to stderr.
  ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("extract FILE NAME OUT"), std::string::npos);
}
