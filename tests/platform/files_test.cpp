/*
 * Exercises the platform file layer against real folders and files on disk. Module paths, with
 * backslashes and in the Windows-1250 code page, go into the calls under test, while TempFolder
 * works with native UTF-8 paths, so a test that prepares or checks a file with one and reaches it
 * through the other also checks the conversion. Tests that touch the disk get a TempFolder of
 * their own and share no files. The executable folder's override outlives a single call, so its
 * test has to clear it again.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/exe_folder.h"
#include "platform/temp_folder.h"

using namespace kalmira;
using kalmira::testing::TempFolder;

namespace {
AnsiString M(const std::string& native) { return ModulePath(native); }
}  // namespace

// This system's separator in an expected native path written with "/".
std::string Sep(std::string s) {
#ifdef _WIN32
  std::replace(s.begin(), s.end(), '/', '\\');
#endif
  return s;
}

// Both separators may be mixed in one input, and the letters change encoding along with them; an
// empty path stays empty.
TEST(NativePath, MapsBackslashesAndCodePage) {
  struct Case {
    AnsiString in;
    std::string out;
  } cases[] = {
      {"\\tmp\\x\\Log\\qel_Kalmira", "/tmp/x/Log/qel_Kalmira"},
      {"/tmp/x\\qel_Kalmira.dat", "/tmp/x/qel_Kalmira.dat"},
      {"std\\_głośnik.bmp"_cp, "std/_głośnik.bmp"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NativePath(c.in), Sep(c.out)) << c.in;
  }
  EXPECT_EQ(ModulePath("żółty.jpg"), AnsiString("żółty.jpg"_cp));
}

TEST(ExeFolder, ComesFromTheRunningExecutableUnlessOverridden) {
#ifdef _WIN32
  // The test program itself lies in the folder.
  const AnsiString exe = ExeFolder();
  EXPECT_TRUE(FileExists(exe + "\\kalmira_tests_platform.exe")) << exe;
#else
  // The expected folder is worked out from the /proc link, not from ExeFolder itself, so the two
  // can disagree.
  const AnsiString exe = ModulePath(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  EXPECT_EQ(ExeFolder(), exe);
#endif
  SetExeFolderOverride("/tmp/somewhere/");
  EXPECT_EQ(ExeFolder(), AnsiString("/tmp/somewhere"));
  EXPECT_EQ(NativePath(ExeFolder() + "\\qel_Kalmira.dat"), Sep("/tmp/somewhere/qel_Kalmira.dat"));
  // An empty override brings the real folder back, and leaves it so for tests that run later in
  // this process.
  SetExeFolderOverride("");
  EXPECT_EQ(ExeFolder(), exe);
}

TEST(Folders, CreateIsSingleLevelAndTestsTellFilesFromFolders) {
  TempFolder tmp;
  AnsiString root = M(tmp.native());
  EXPECT_TRUE(CreateDir(root + "\\Log"));
  EXPECT_FALSE(CreateDir(root + "\\Log"));  // already there
  EXPECT_FALSE(CreateDir(root + "\\a\\b"));  // parent missing: one level only
  // The refused call must not leave the parent half made.
  EXPECT_FALSE(DirectoryExists(root + "\\a"));
  EXPECT_TRUE(DirectoryExists(root + "\\Log"));
  EXPECT_FALSE(FileExists(root + "\\Log"));

  tmp.Write("f.txt", "x");
  EXPECT_TRUE(FileExists(root + "\\f.txt"));
  EXPECT_FALSE(DirectoryExists(root + "\\f.txt"));
  EXPECT_FALSE(DeleteFile(root + "\\Log"));  // folders are not deleted as files
  EXPECT_TRUE(DeleteFile(root + "\\f.txt"));
  EXPECT_FALSE(FileExists(root + "\\f.txt"));
  EXPECT_FALSE(DeleteFile(root + "\\f.txt"));
}

TEST(Files, AppendKeepsBytesAndCreatesTheFile) {
  TempFolder tmp;
  AnsiString path = M(tmp.native()) + "\\a\xB3.log";  // ł in Windows-1250
  EXPECT_TRUE(AppendToFile(path, "one\n"));
  // The length is given because the text starts with a NUL, at which a plain literal would end as
  // empty.
  EXPECT_TRUE(AppendToFile(path, std::string_view("\x00\r\n", 3)));
  EXPECT_EQ(TempFolder::Read(tmp / "ał.log"), std::string("one\n\x00\r\n", 7));
  EXPECT_FALSE(AppendToFile(M(tmp.native()) + "\\missing\\x.log", "x"));
  EXPECT_FALSE(AppendToFile(M(tmp.native()), "x"));  // a folder

  std::vector<unsigned char> bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes.size(), 7u);
  // The vector still holds the 7 bytes read before, so this shows that a failed read empties it.
  EXPECT_FALSE(ReadWholeFile(M(tmp.native()) + "\\nope", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(FindFiles, ListsOrdinaryMatchingFilesWithLocalWriteTimes) {
  TempFolder tmp;
  tmp.Write("2026-01-02.log", "a");
  tmp.Write("OLD.LOG", "b");
  tmp.Write("żółw.log", "c");
  tmp.Write("notes.txt", "d");
  tmp.Write(".hidden.log", "e");
  tmp.Write("sub.log/inner.log", "f");  // a folder named like a log
  ASSERT_TRUE(TempFolder::SetLocalWriteTime(tmp / "2026-01-02.log", EncodeDate(2026, 1, 2) + EncodeTime(13, 45, 10, 0)));

  auto found = FindFiles(M(tmp.native()) + "\\*.log");
  std::vector<AnsiString> names;
  for (auto& f : found) names.push_back(f.name);
  // The pattern ignores case, as OLD.LOG shows; the hidden file and the folder sub.log stay out.
  // The comparison also fixes the order.
  EXPECT_EQ(names, (std::vector<AnsiString>{"2026-01-02.log", "OLD.LOG", "żółw.log"_cp}));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].lastWrite, EncodeDate(2026, 1, 2) + EncodeTime(13, 45, 10, 0));
  EXPECT_EQ(found[0].path, M(tmp.native()) + "\\2026-01-02.log");
  EXPECT_TRUE(FileExists(found[2].path));

  EXPECT_EQ(FindFiles(M(tmp.native()) + "\\20?\?-*.log").size(), 1u);
  // The three logs and notes.txt.
  EXPECT_EQ(FindFiles(M(tmp.native()) + "\\*").size(), 4u);
  EXPECT_TRUE(FindFiles(M(tmp.native()) + "\\missing\\*.log").empty());
}

TEST(BinaryFile, PositionedReadsStayInsideTheFile) {
  TempFolder tmp;
  tmp.Write("d.bin", "0123456789");
  BinaryFile f;
  ASSERT_TRUE(f.Open(M(tmp / "d.bin")));
  EXPECT_EQ(f.Size(), 10);
  char buf[16] = {};
  EXPECT_EQ(f.ReadAt(7, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(f.ReadAt(8, buf, 16), 2);  // cut at the end
  EXPECT_EQ(f.ReadAt(10, buf, 4), 0);
  EXPECT_EQ(f.ReadAt(1000, buf, 4), 0);
  // A negative offset is an error, unlike one past the end, which reads 0 bytes.
  EXPECT_EQ(f.ReadAt(-1, buf, 4), -1);

  BinaryFile moved = std::move(f);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(moved.ReadAt(0, buf, 1), 1);
  // The handle outlives the file's name.
  std::filesystem::remove(tmp / "d.bin");
  EXPECT_EQ(moved.ReadAt(0, buf, 10), 10);
}

TEST(BinaryFile, OnlyOrdinaryFilesOpen) {
  TempFolder tmp;
  BinaryFile f;
  EXPECT_FALSE(f.Open(M(tmp.native())));
  EXPECT_FALSE(f.Open(M(tmp / "missing")));
#ifndef _WIN32
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(f.Open(M(tmp / "fifo")));  // would block forever if opened blocking
#else
  EXPECT_FALSE(f.Open(AnsiString("NUL")));  // a device, not a file
#endif
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Size(), -1);
}
