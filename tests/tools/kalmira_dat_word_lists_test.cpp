// A therapist's own folder through kalmira-dat: word lists written in UTF-8 are packed
// as Windows-1250, and check names what the lists ask for that the file lacks.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/resdatfile.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

// POSIX leaves the declaration of environ to the program; it is handed to posix_spawn so that the
// tool inherits this environment.
extern char** environ;

using namespace kalmira;
using kalmira::testing::TempFolder;

namespace {

// A status of -1 means that the tool did not start or did not exit normally, which no expected
// exit code matches.
struct ToolResult {
  int status = -1;
  std::string out, err;
};

// Starts the tool directly, without a shell, so names with spaces and Polish letters need no
// quoting. Its output files lie in tmp beside the "moje" folder, not inside it, and so are not
// packed.
class TherapistFolder : public ::testing::Test {
 protected:
  ToolResult Tool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {KALMIRA_DAT_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, which must therefore stay unchanged until the tool
    // has been spawned.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = tmp / "out.txt", err = tmp / "err.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC matters because one test runs the tool several times: without it, the tail of a
    // longer earlier output would remain behind a shorter one.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ToolResult r;
    // posix_spawn returns an error number, not -1. After a failure there is no child, and waitpid
    // with pid -1 would wait for any child at all.
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
      int st = 0;
      // The output files are complete only once the tool has ended, so the wait comes before they
      // are read.
      waitpid(pid, &st, 0);
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = TempFolder::Read(out);
    r.err = TempFolder::Read(err);
    return r;
  }
  std::string Entry(const std::string& dat, const AnsiString& name) {
    RESDATFILE f;
    f.Open(ModulePath(dat));
    const int i = f.FindEntry(name);
    // A marker instead of an empty string, so that a missing entry differs from an empty one.
    if (i < 0) return "<missing>";
    std::vector<char> b;
    f.ReadEntry(i, b);
    return std::string(b.begin(), b.end());
  }
  TempFolder tmp;
};

const char kList0[] =
    "POZIOM 1\r\n"
    "1 czerwony kubek czerwony_kubek jaki? co?\r\n"
    "2 duży pies duży_pies jaki? co?\r\n"
    "POZIOM\r\n"
    "3 mały kot\r\n";
// Unlike the first list, this one starts with a byte-order mark and ends its lines with a bare LF,
// which packing must keep.
const char kList1[] =
    "\xEF\xBB\xBFPOZIOM 1\n"
    "1 żółta piłka żółty piłka jaka? co?\n";

// Writes all that both lists need except "fot/duży pies.jpg", so check finds exactly one problem
// until a test adds that picture.
void WriteFolder(const TempFolder& tmp) {
  tmp.Write("moje/qel_Kalmira.txt", kList0);
  tmp.Write("moje/qel_KalmiraRzecz.txt", kList1);
  tmp.Write("moje/fot/czerwony kubek.jpg", "jpeg");
  tmp.Write("moje/fot/żółty.jpg", "jpeg");
  tmp.Write("moje/fot/piłka.jpg", "jpeg");
  // Each single word has a recording, and so does each two-word phrase.
  for (const char* w : {"czerwony", "kubek", "czerwony kubek", "duży", "pies", "duży pies", "żółta", "piłka", "żółta piłka"})
    tmp.Write(std::string("moje/wav/przymiotniki/") + w + ".wav", "RIFF");
}

TEST_F(TherapistFolder, Utf8ListsArePackedAsWindows1250AndCheckNamesTheMissingPicture) {
  WriteFolder(tmp);
  const std::string dat = tmp / "qel_Kalmira.dat";
  ToolResult pack = Tool({"pack", tmp / "moje", dat});
  ASSERT_EQ(pack.status, 0) << pack.err;
  EXPECT_EQ(Entry(dat, "qel_Kalmira.txt"), AnsiString::FromUtf8(kList0).bytes());
  // The byte-order mark goes, the letters become single Windows-1250 bytes.
  EXPECT_EQ(Entry(dat, "qel_KalmiraRzecz.txt"), "POZIOM 1\n1 \xBF\xF3\xB3ta pi\xB3ka \xBF\xF3\xB3ty pi\xB3ka jaka? co?\n");

  ToolResult check = Tool({"check", dat});
  EXPECT_EQ(check.status, 1) << check.out << check.err;
  EXPECT_NE(check.err.find("qel_Kalmira.txt, level 1, item 2 (duży pies): no picture \"fot\\duży pies.jpg\""),
            std::string::npos)
      << check.err;
  EXPECT_NE(check.err.find("1 problem(s)"), std::string::npos) << check.err;
  // Lines the exercise would take otherwise than meant are pointed out, without failing.
  EXPECT_NE(check.err.find("qel_Kalmira.txt, line 4: POZIOM alone"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("qel_Kalmira.txt, line 5: fewer than 5 words"), std::string::npos) << check.err;

  tmp.Write("moje/fot/duży pies.jpg", "jpeg");
  ASSERT_EQ(Tool({"pack", tmp / "moje", dat}).status, 0);
  check = Tool({"check", dat});
  // Status 0 although the two faulty lines are still in the list.
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("OK"), std::string::npos);
}

TEST_F(TherapistFolder, MissingRecordingsAndListsAreNamed) {
  WriteFolder(tmp);
  // With the picture in place, the two recordings removed below are the only problems left.
  tmp.Write("moje/fot/duży pies.jpg", "jpeg");
  std::filesystem::remove(tmp / "moje/wav/przymiotniki/żółta piłka.wav");
  // This is a single word and the file above a whole phrase; check words the two messages
  // differently.
  std::filesystem::remove(tmp / "moje/wav/przymiotniki/pies.wav");
  const std::string dat = tmp / "a.dat";
  ASSERT_EQ(Tool({"pack", tmp / "moje", dat}).status, 0);
  ToolResult check = Tool({"check", dat});
  EXPECT_EQ(check.status, 1);
  for (const char* expected : {"level 1, item 2 (duży pies): no recording \"wav\\przymiotniki\\pies.wav\"",
                               "qel_KalmiraRzecz.txt, level 1, item 1 (żółta piłka): no recording of the phrase "
                               "\"wav\\przymiotniki\\żółta piłka.wav\"",
                               "2 problem(s)"})
    EXPECT_NE(check.err.find(expected), std::string::npos) << expected << "\n" << check.err;

  std::filesystem::remove(tmp / "moje/qel_KalmiraRzecz.txt");
  ASSERT_EQ(Tool({"pack", tmp / "moje", dat}).status, 0);
  check = Tool({"check", dat});
  EXPECT_NE(check.err.find("the word list qel_KalmiraRzecz.txt is missing"), std::string::npos) << check.err;
}

TEST_F(TherapistFolder, AListWithACharacterOutsideTheCodePageIsRefused) {
  WriteFolder(tmp);
  tmp.Write("moje/qel_Kalmira.txt", "POZIOM 1\n1 czerwony kubek czerwony_kubek jaki? co?\n2 \xE2\x98\xBA kot kot jaki? co?\n");
  ToolResult pack = Tool({"pack", tmp / "moje", tmp / "b.dat"});
  EXPECT_EQ(pack.status, 1);
  EXPECT_NE(pack.err.find("qel_Kalmira.txt, line 3: the character"), std::string::npos) << pack.err;
  EXPECT_FALSE(std::filesystem::exists(tmp / "b.dat"));
}

}  // namespace
