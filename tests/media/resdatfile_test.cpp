/*
 * Checks how resdat containers are opened, searched and read. ResDatWriter builds most of the
 * files, while I32 and WriteBytes compose by hand the directories that must be refused. Open loads
 * the directory and sets status and problem, FindEntry turns a name into an index, and ReadEntry
 * turns that index into bytes. A missing name passes through as -1: ReadEntry answers that index
 * with -1 as well, while memistream hands over a single empty line. The later tests cover text
 * read from disk, the hook run on destruction and a name the writer refuses.
 */
#include "media/resdatfile.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "media/resdat_writer.h"
#include "platform/temp_folder.h"

using namespace kalmira;
using kalmira::testing::TempFolder;

namespace {

class ResDatFileTest : public ::testing::Test {
 protected:
  // Writes the writer's file and returns its module path.
  AnsiString Write(const ResDatWriter& w, const char* name = "t.dat") {
    std::string error;
    AnsiString path = ModulePath(tmp / name);
    EXPECT_TRUE(w.WriteFile(path, error)) << error;
    return path;
  }
  // Puts the bytes on disk exactly as given, so a test can change a built image or supply a
  // damaged directory.
  AnsiString WriteBytes(const std::string& bytes, const char* name = "t.dat") {
    return ModulePath(tmp.Write(name, bytes));
  }
  // getline drops the '\n' but keeps a '\r' before it. A stream without any bytes gives no lines
  // at all, so a result of one empty string means that the stream held a lone line end.
  static std::vector<std::string> Lines(memistream& ms) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(ms.stream, line);) lines.push_back(line);
    return lines;
  }
  TempFolder tmp;
};

// Encodes one directory word through the writer's own helper, which takes it unsigned; the cast
// lets negative counts through with their bit pattern kept.
std::string I32(std::int32_t v) {
  std::string s;
  resdat::AppendI32(s, static_cast<std::uint32_t>(v));
  return s;
}

}  // namespace

TEST_F(ResDatFileTest, LooksUpWholeNamesIgnoringWindows1250Case) {
  // Added out of order and in mixed case, so the checks below show that the opened directory is
  // sorted and its names are in lower case.
  ResDatWriter w;
  w.Add("std\\clock_0_00.bmp", 255, "BM");
  w.Add("ŻÓŁTY.JPG"_cp, 255, "jpeg");
  w.Add("b", 1, "");
  w.Add("ab", 1, "");
  w.Add("a", 1, "");
  RESDATFILE f;
  f.Open(Write(w));
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.EntryCount(), 5);

  struct Case {
    AnsiString key;
    AnsiString found;  // empty: not found
  } cases[] = {
      {"Std\\Clock_0_00.BMP", "std\\clock_0_00.bmp"},
      {"std/clock_0_00.bmp", ""},
      {"std\\clock_0_00.bmp ", ""},
      {" std\\clock_0_00.bmp", ""},
      {"żółty.jpg"_cp, "żółty.jpg"_cp},
      {"ŻóŁtY.jPg"_cp, "żółty.jpg"_cp},
      {"a", "a"},
      {"AB", "ab"},
      {"b", "b"},
      {"", ""},
      {"c", ""},
  };
  for (const Case& c : cases) {
    int i = f.FindEntry(c.key);
    if (c.found.empty()) {
      EXPECT_EQ(i, -1) << c.key;
    } else {
      ASSERT_GE(i, 0) << c.key;
      // Entry names come back in lower case whatever the key looked like: "ŻóŁtY.jPg" finds the
      // entry added as "ŻÓŁTY.JPG" and reads "żółty.jpg".
      EXPECT_EQ(f.Entry(i).name, c.found);
    }
  }
  // Sorted as unsigned bytes: a prefix first, Polish letters (>= 0x80) after ASCII.
  for (int i = 1; i < f.EntryCount(); ++i) EXPECT_LT(f.Entry(i - 1).name, f.Entry(i).name);
  EXPECT_EQ(f.Entry(0).name, AnsiString("a"));
  EXPECT_EQ(f.Entry(4).name, AnsiString("żółty.jpg"_cp));
}

TEST_F(ResDatFileTest, KindComesFromTheNameOnlyWhenStoredAs255) {
  ResDatWriter w;
  w.Add("A.JPEG", 255, "");
  w.Add("notes.jpeg.txt", 255, "");
  w.Add("readme", 255, "");
  w.Add("x.wav", 255, "");
  w.Add("Y.BMP", 255, "");
  w.Add("z.jpg", 255, "");
  // No entry has data, so the built image ends with the directory and its last four bytes can be
  // patched below.
  w.Add("seven.wav", 7, "");
  std::string image, error;
  ASSERT_TRUE(w.Build(image, error));
  // Only the lowest byte of the kind word counts.
  std::size_t kindPos = image.size() - 4;  // last record's kind word ends the directory
  // The lowest byte of this word is 3, so seven.wav, added with kind 7, is reported as 3 and the
  // upper bytes are ignored.
  image.replace(kindPos, 4, I32(0x7E5A0003));
  RESDATFILE f;
  f.Open(WriteBytes(image));
  ASSERT_EQ(f.status, 0);
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"a.jpeg", 2}, {"notes.jpeg.txt", 1}, {"readme", 255}, {"x.wav", 3},
               {"y.bmp", 4},  {"z.jpg", 2},          {"seven.wav", 3}};
  for (const Case& c : cases) {
    int i = f.FindEntry(c.name);
    ASSERT_GE(i, 0) << c.name;
    EXPECT_EQ(f.Entry(i).kind, c.kind) << c.name;
  }
  // The same entry unpatched: a stored 7 stays 7, although the ending .wav would give 3 had 255
  // been stored.
  ResDatWriter w7;
  w7.Add("seven.wav", 7, "");
  RESDATFILE f7;
  f7.Open(Write(w7, "7.dat"));
  EXPECT_EQ(f7.Entry(0).kind, 7);
}

TEST_F(ResDatFileTest, EmptyDirectoriesOpenWithNoEntries) {
  // A count of zero or less is a valid empty directory with status 0, unlike a count cut short,
  // and the bytes behind it are not taken for records.
  for (std::int32_t count : {0, -1, INT32_MIN}) {
    RESDATFILE f;
    f.Open(WriteBytes(I32(count) + "garbage behind"));
    EXPECT_EQ(f.status, 0) << count;
    EXPECT_EQ(f.EntryCount(), 0);
    EXPECT_EQ(f.FindEntry(""), -1);
    EXPECT_EQ(f.FindEntry("garbage"), -1);
  }
}

// Never opened, or opened on a path with no file: a container with nothing in it.
TEST_F(ResDatFileTest, UnopenedOrMissingFileHasNothingAndSaysWhy) {
  RESDATFILE unopened;
  RESDATFILE missing;
  EXPECT_FALSE(missing.Open(ModulePath(tmp / "nope.dat")));
  EXPECT_EQ(unopened.problem, "not opened");
  EXPECT_EQ(missing.problem, "cannot open " + (tmp / "nope.dat"));
  for (RESDATFILE* f : {&unopened, &missing}) {
    EXPECT_EQ(f->status, -1);
    EXPECT_EQ(f->FindEntry("a"), -1);
    // Starts non-empty, although index 0 must be refused whatever the buffer holds: neither
    // container has an entry.
    std::vector<unsigned char> buf{1, 2};
    EXPECT_EQ(f->ReadEntry(0, buf), -1);
    memistream ms(*f, "qel_Kalmira.txt");
    EXPECT_EQ(Lines(ms), std::vector<std::string>{""});
  }
}

// Opening again replaces the directory and the identity that caches key on, whether the
// new file opens or not.
TEST_F(ResDatFileTest, OpeningAgainReplacesWhatWasOpen) {
  ResDatWriter a, b;
  a.Add("a", 1, "first");
  b.Add("b", 1, "second");
  const AnsiString pathA = Write(a, "a.dat"), pathB = Write(b, "b.dat");
  RESDATFILE f;
  ASSERT_TRUE(f.Open(pathA));
  const std::uint64_t first = f.serial;
  ASSERT_TRUE(f.Open(pathB));
  EXPECT_NE(f.serial, first);
  EXPECT_EQ(f.FindEntry("a"), -1);
  std::vector<char> bytes;
  EXPECT_EQ(f.ReadEntry(f.FindEntry("b"), bytes), 6);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  // A failed Open does not fall back on the file opened before: b.dat's entry is gone as well.
  EXPECT_FALSE(f.Open(ModulePath(tmp / "nope.dat")));
  EXPECT_EQ(f.EntryCount(), 0);
  EXPECT_EQ(f.ReadEntry(0, bytes), -1);
}

TEST_F(ResDatFileTest, BrokenDirectoriesAreRefusedWithoutReadingPastThem) {
  // A whole record of 18 bytes: a reserved word, the name with its zero byte, two more words and
  // the kind. The explicit length 2 keeps the zero byte, which a plain literal would lose.
  std::string record = I32(0) + std::string("a\0", 2) + I32(0) + I32(0) + I32(1);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"count cut short", "\x01\x00"},
      {"count larger than the records present", I32(2) + record},
      {"huge count", I32(INT32_MAX) + record},
      {"name without its zero byte", I32(1) + I32(0) + "abc"},
      {"record cut short behind the name", I32(1) + I32(0) + std::string("abc\0", 4) + I32(0)},
      {"reserved field cut short", I32(1) + "\x01"},
  };
  for (const Case& c : cases) {
    RESDATFILE f;
    f.Open(WriteBytes(c.bytes));
    EXPECT_EQ(f.status, -1) << c.what;
    EXPECT_EQ(f.EntryCount(), 0) << c.what;
    // A refused file must not stay open, so the handle is released although opening the file
    // itself may have succeeded.
    EXPECT_FALSE(f.file.IsOpen()) << c.what;
    EXPECT_FALSE(f.problem.empty()) << c.what;
    memistream ms(f, "a");
    EXPECT_EQ(Lines(ms), std::vector<std::string>{""}) << c.what;
  }
}

TEST_F(ResDatFileTest, DirectoryMustLieInTheFirstBlock) {
  // One record whose name fills the block up to exactly 262,144 bytes is accepted...
  std::size_t nameLen = resdat::kDirectoryBlock - 4 - resdat::kRecordOverhead;
  // The count takes 4 bytes of the block and kRecordOverhead stands for the record's bytes beside
  // the name, so nameLen is the longest name that still fits.
  ResDatWriter fits;
  fits.Add(AnsiString(std::string(nameLen, 'n')), 1, "data");
  EXPECT_TRUE(fits.DirectoryFits());
  RESDATFILE f;
  f.Open(Write(fits));
  ASSERT_EQ(f.status, 0) << f.problem;
  std::vector<unsigned char> buf;
  // The directory fills the whole block, so these four bytes lie behind it: the limit binds the
  // directory, not the data.
  EXPECT_EQ(f.ReadEntry(0, buf), 4);

  // ...one byte more is refused by the writer...
  ResDatWriter big;
  big.Add(AnsiString(std::string(nameLen + 1, 'n')), 1, "data");
  std::string image, error;
  EXPECT_FALSE(big.Build(image, error));
  EXPECT_NE(error.find("262144"), std::string::npos) << error;

  // ...and by the reader, even though the file goes on behind the block.
  std::string bytes = I32(1) + I32(0) + std::string(nameLen + 1, 'n') + '\0' + I32(0) + I32(0) + I32(1);
  // Beside the name there are 21 bytes here: count 4, reserved word 4, zero byte 1 and three words
  // of 12. The name is one byte too long, so the record ends just outside the block.
  RESDATFILE g;
  g.Open(WriteBytes(bytes, "big.dat"));
  EXPECT_EQ(g.status, -1);
}

TEST_F(ResDatFileTest, DuplicateNamesFindOneOfThem) {
  ResDatWriter w;
  w.Add("Dup.txt", 255, "first");
  w.Add("other", 1, "");
  w.Add("dup.TXT", 255, "second");
  RESDATFILE f;
  f.Open(Write(w));
  // Both names fold to "dup.txt". Which of the two is found is left open, so callers must not rely
  // on the order of adding.
  int i = f.FindEntry("DUP.txt");
  ASSERT_GE(i, 0);
  std::vector<unsigned char> buf;
  f.ReadEntry(i, buf);
  std::string got(buf.begin(), buf.end());
  EXPECT_TRUE(got == "first" || got == "second") << got;
}

TEST_F(ResDatFileTest, ReadsOnlyTheBytesPresent) {
  ResDatWriter w;
  w.Add("data", 1, "0123456789");
  // AddRaw stores the offset and size as given, without data behind them, which is how the ranges
  // outside the file get into the directory.
  w.AddRaw("past_end", 1, 0, 1 << 30);
  w.AddRaw("beyond", 1, 1 << 30, 10);
  w.AddRaw("negative_size", 1, 0, -5);
  w.AddRaw("negative_offset", 1, -100, 10);
  RESDATFILE f;
  f.Open(Write(w));
  ASSERT_EQ(f.status, 0);
  std::vector<unsigned char> buf;
  EXPECT_EQ(f.ReadEntry(f.FindEntry("data"), buf), 10);
  EXPECT_EQ(std::string(buf.begin(), buf.end()), "0123456789");

  std::int64_t fileSize = static_cast<std::int64_t>(std::filesystem::file_size(tmp / "t.dat"));
  // Offset 0 with a size of 1 << 30 is cut to the file's end, so the entry yields the whole file,
  // directory included.
  EXPECT_EQ(f.ReadEntry(f.FindEntry("past_end"), buf), fileSize);
  EXPECT_EQ(static_cast<std::int64_t>(buf.size()), fileSize);
  for (const char* name : {"beyond", "negative_size", "negative_offset"}) {
    // Filled beforehand to show that a read without bytes empties the buffer and leaves nothing
    // from an earlier entry. Such a read returns 0; -1 is kept for an index outside the directory.
    buf.assign(3, 'x');
    EXPECT_EQ(f.ReadEntry(f.FindEntry(name), buf), 0) << name;
    EXPECT_TRUE(buf.empty()) << name;
  }
  EXPECT_EQ(f.ReadEntry(-1, buf), -1);
  EXPECT_EQ(f.ReadEntry(f.EntryCount(), buf), -1);
}

TEST_F(ResDatFileTest, KeepsReadingFromTheOpenHandle) {
  ResDatWriter w;
  w.Add("a.txt", 255, "alpha");
  AnsiString path = Write(w);
  RESDATFILE f;
  f.Open(path);
  // On POSIX systems a removed file stays readable through handles already open, so this read
  // succeeds only if the container kept its handle and does not reopen the path.
  std::filesystem::remove(tmp / "t.dat");
  std::vector<unsigned char> buf;
  EXPECT_EQ(f.ReadEntry(f.FindEntry("A.TXT"), buf), 5);
}

TEST_F(ResDatFileTest, TextStreamHandsOverLinesUntranslated) {
  ResDatWriter w;
  w.Add("list.txt", 255, "POZIOM 1\r\nczerwony czerwony.jpg\r\n\r\nlast");
  w.Add("empty.txt", 255, "");
  w.Add("bin", 1, std::string("a\0b", 3));
  RESDATFILE f;
  f.Open(Write(w));

  memistream list(f, "LIST.TXT");
  // Counted with the line ends untouched: 10 + 23 + 2 + 4 = 39 bytes.
  EXPECT_EQ(list.size, 39);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"POZIOM 1\r", "czerwony czerwony.jpg\r", "\r", "last"}));

  memistream empty(f, "empty.txt");
  // An entry that exists but is empty gives a stream at its end, while a missing one has size 1
  // and yields one empty line; callers can tell them apart by size.
  EXPECT_EQ(empty.size, 0);
  EXPECT_EQ(empty.stream.get(), std::char_traits<char>::eof());

  memistream missing(f, "missing.txt");
  EXPECT_EQ(missing.size, 1);
  EXPECT_EQ(Lines(missing), std::vector<std::string>{""});

  memistream bin(f, "bin");
  std::string all(std::istreambuf_iterator<char>(bin.stream), {});
  EXPECT_EQ(all, std::string("a\0b", 3));
  // The stream can be rewound like any other.
  bin.stream.clear();
  bin.stream.seekg(1);
  EXPECT_EQ(bin.stream.tellg(), 1);
  // The zero byte at position 1 is data and does not end the stream.
  EXPECT_EQ(bin.stream.get(), 0);
  bin.stream.seekg(0, std::ios_base::end);
  EXPECT_EQ(bin.stream.tellg(), 3);
  // Position 5 lies behind the end at 3, so the seek sets the fail state.
  bin.stream.seekg(5);
  EXPECT_TRUE(bin.stream.fail());
}

TEST_F(ResDatFileTest, TextStreamFromDiskAddsAZeroByteBehind) {
  AnsiString path = ModulePath(tmp.Write("ó.txt", "x\r\ny"));
  memistream ms;
  EXPECT_TRUE(ms.ReadDiskFile(path));
  // The text has 4 bytes and the buffer 5: the zero byte behind the text is not counted in size
  // and does not show up in the last line.
  EXPECT_EQ(ms.size, 4);
  ASSERT_EQ(ms.buffer.size(), 5u);
  EXPECT_EQ(ms.buffer[4], '\0');
  EXPECT_EQ(Lines(ms), (std::vector<std::string>{"x\r", "y"}));

  memistream missing;
  EXPECT_FALSE(missing.ReadDiskFile(ModulePath(tmp / "absent.txt")));
  EXPECT_EQ(Lines(missing), std::vector<std::string>{""});
  memistream folder;
  EXPECT_FALSE(folder.ReadDiskFile(ModulePath(tmp.native())));
  EXPECT_EQ(Lines(folder), std::vector<std::string>{""});
  // A stream that held a file and then fails to read another holds the empty line.
  EXPECT_FALSE(ms.ReadDiskFile(ModulePath(tmp / "absent.txt")));
  EXPECT_EQ(Lines(ms), std::vector<std::string>{""});
}

TEST_F(ResDatFileTest, DestructorRunsTheReleaseHookFirst) {
  ResDatWriter w;
  AnsiString path = Write(w);
  // Declared outside the block so that it outlives f, whose destructor runs the hook that writes
  // to it. The hook also reads soundBuffer, so it has to run before the members are destroyed.
  bool bufferAlive = false;
  {
    RESDATFILE f;
    f.Open(path);
    f.soundBuffer.assign(16, 1);
    f.beforeRelease = [&] { bufferAlive = f.soundBuffer.size() == 16; };
  }
  EXPECT_TRUE(bufferAlive);
}

// A zero byte ends a name in the directory, so "a\0b" would be read back as "a" and the fields
// behind it would shift.
TEST(ResDatWriter, RefusesNamesHoldingAZeroByte) {
  ResDatWriter w;
  w.Add(AnsiString(std::string("a\0b", 3)), 1, "");
  std::string image, error;
  EXPECT_FALSE(w.Build(image, error));
  EXPECT_FALSE(error.empty());
}
