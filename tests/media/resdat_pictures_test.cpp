/*
 * Checks that pictures stored in a container file, or lying on disk, load into an image control,
 * and that a failed load does not leave an old picture showing. The fixture writes a fresh
 * container of good and damaged pictures for each test, which then opens it and loads entries by
 * index or by name. JPEG entries report failure by throwing EJpegError, bitmaps by their result: 1
 * loaded, 0 found but not loaded, -1 name not found. The last test loads JPEGs straight into a
 * picture, without a container.
 */
#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "forms/ext_ctrls.h"
#include "media/jpeg_decoder.h"
#include "media/picture_loader.h"
#include "media/picture_fixtures.h"
#include "media/resdat_pictures.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/temp_folder.h"

namespace kalmira {
namespace {

using testpics::AsString;

class ResDatPictures : public ::testing::Test {
 protected:
  // Runs anew before each test, so no test sees another's container. ASSERT macros cannot be used
  // in a constructor: if the write fails, the test is marked failed but its body still runs.
  ResDatPictures() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    ResDatWriter w;
    w.Add("fot\\small.jpg", 255, AsString(testpics::QuadrantJpeg(4, 4)));
    w.Add("fot\\big.jpg", 255, AsString(testpics::QuadrantJpeg(800, 600)));
    auto broken = testpics::QuadrantJpeg(64, 64);
    // Keeps the front half, so the data still starts as a JPEG and only breaks off later.
    broken.resize(broken.size() / 2);
    w.Add("fot\\broken.jpg", 255, AsString(broken));
    w.Add("std\\red.bmp", 255, AsString(testpics::SolidBmp(3, 2, {200, 10, 20})));
    w.Add("std\\jpeg.bmp", 255, AsString(testpics::QuadrantJpeg(8, 8)));
    auto cut = testpics::SolidBmp(30, 20, {1, 2, 3});
    // The full file is 54 header bytes plus 20 rows of 92 (90 padded to a multiple of 4), 1894 in
    // all. The header still declares that size, but only 1694 bytes remain.
    cut.resize(cut.size() - 200);
    w.Add("std\\cut.bmp", 255, AsString(cut));
    std::string error;
    path = ModulePath(tmp / "q.dat");
    EXPECT_TRUE(w.WriteFile(path, error)) << error;
  }
  TestDriver d;
  // Declared before the path and so destroyed after it; the container lives in this folder.
  kalmira::testing::TempFolder tmp;
  AnsiString path;
};

TEST_F(ResDatPictures, JpegEntriesDecodeIntoTheControl) {
  RESDATFILE f;
  f.Open(path);
  TImage image(nullptr);
  EXPECT_EQ(LoadJpgEntry(f, f.FindEntry("FOT\\SMALL.JPG"), image), 1);
  EXPECT_EQ(image.Picture().Width(), 4);
  EXPECT_EQ(image.Picture().Height(), 4);
  EXPECT_EQ(image.Picture().Bitmap().At(0, 0) >> 24, 0xFFu);
}

TEST_F(ResDatPictures, ABrokenJpegIsAnErrorAndLeavesTheControlEmpty) {
  RESDATFILE f;
  f.Open(path);
  TImage image(nullptr);
  // A good picture goes in first, so that finding the control empty afterwards proves the failed
  // load cleared it.
  ASSERT_EQ(LoadJpgEntry(f, f.FindEntry("fot\\small.jpg"), image), 1);
  EXPECT_THROW(LoadJpgEntry(f, f.FindEntry("fot\\broken.jpg"), image), EJpegError);
  EXPECT_TRUE(image.Picture().Empty());
  EXPECT_THROW(LoadJpgEntry(f, f.FindEntry("std\\red.bmp"), image), EJpegError);
  EXPECT_THROW(LoadJpgEntry(f, -1, image), EJpegError);
  EXPECT_TRUE(image.Picture().Empty());
}

TEST_F(ResDatPictures, LargeJpegsArriveShrunkToFitAControlThatShrinksPictures) {
  RESDATFILE f;
  f.Open(path);
  const int big = f.FindEntry("fot\\big.jpg");
  struct Case {
    bool proportional;
    // The box the control offers, then the size expected. For 180 x 180 a decode at 1/8 would give
    // 100 x 75, less than the 180 x 135 wanted, hence 1/4.
    int w, h, pictureW, pictureH;
  } cases[] = {
      {true, 180, 180, 180, 135},    // decoded at 1/4 (200 x 150), then shrunk
      {true, 100, 100, 100, 75},     // 1/8 fits exactly
      {true, 1000, 1000, 800, 600},  // never enlarged
      {false, 100, 100, 800, 600},   // shown at its own size: the whole picture
  };
  for (const Case& c : cases) {
    TImage image(nullptr);
    image.SetProportional(c.proportional);
    // Mode and bounds are set before loading, because the load picks the picture's size from them.
    image.SetBounds(0, 0, c.w, c.h);
    ASSERT_EQ(LoadJpgEntry(f, big, image), 1);
    EXPECT_EQ(image.Picture().Width(), c.pictureW) << c.w;
    EXPECT_EQ(image.Picture().Height(), c.pictureH) << c.w;
  }
}

TEST_F(ResDatPictures, BitmapEntriesLoadOrLeaveTheControlEmpty) {
  RESDATFILE f;
  f.Open(path);
  TImage image(nullptr);
  EXPECT_EQ(LoadBitmap(f, "STD\\Red.bmp", image), 1);
  ASSERT_EQ(image.Picture().Width(), 3);
  // Red is the lowest byte: 200, 10, 20 are C8, 0A, 14. The file has 24 bits per pixel, so the
  // opaque FF on top comes from loading.
  EXPECT_EQ(image.Picture().Bitmap().At(2, 1), 0xFF140AC8u);
  for (const char* name : {"std\\jpeg.bmp", "std\\cut.bmp"}) {
    // Reloaded on each round, or the second name would find the control already empty and prove
    // nothing.
    ASSERT_EQ(LoadBitmap(f, "std\\red.bmp", image), 1);
    EXPECT_EQ(LoadBitmap(f, name, image), 0) << name;
    EXPECT_TRUE(image.Picture().Empty()) << name;
  }
  // Not found: nothing is touched.
  ASSERT_EQ(LoadBitmap(f, "std\\red.bmp", image), 1);
  // A forward slash does not match the backslash in the stored name, though letter case is
  // ignored.
  EXPECT_EQ(LoadBitmap(f, "std/red.bmp", image), -1);
  EXPECT_EQ(image.Picture().Width(), 3);
  // One past the last valid index. By index the answer is 0, not the -1 of an unknown name.
  EXPECT_EQ(LoadBitmapEntry(f, f.EntryCount(), image), 0);
}

TEST_F(ResDatPictures, BitmapsFromDisk) {
  RESDATFILE f;
  f.Open(path);
  TImage image(nullptr);
  const AnsiString good = ModulePath(tmp.Write("pic/g.bmp", AsString(testpics::SolidBmp(5, 4, {0, 0, 255}))));
  const AnsiString bad = ModulePath(tmp.Write("pic/bad.bmp", "BM this is no bitmap"));
  EXPECT_EQ(LoadBitmap(f, good, image, true), 1);
  EXPECT_EQ(image.Picture().Width(), 5);
  EXPECT_EQ(LoadBitmap(f, ModulePath(tmp / "none.bmp"), image, true), -1);
  EXPECT_EQ(LoadBitmap(f, "std\\red.bmp", image, true), -1);  // an entry name is no disk path
  // A file that is there but does not decode is reported, not passed off as loaded.
  EXPECT_EQ(LoadBitmap(f, bad, image, true), 0);
  EXPECT_TRUE(image.Picture().Empty());
}

TEST_F(ResDatPictures, AFailedContainerLoadsNothing) {
  RESDATFILE f;
  f.Open(ModulePath(tmp / "missing.dat"));
  TImage image(nullptr);
  EXPECT_EQ(LoadBitmap(f, "std\\red.bmp", image), -1);
  EXPECT_EQ(LoadBitmapEntry(f, 0, image), 0);
  EXPECT_THROW(LoadJpgEntry(f, 0, image), EJpegError);
}

}  // namespace
}  // namespace kalmira

namespace kalmira {
namespace {

TEST(PictureLoader, JpegFilesLoadIntoAnyPictureOnceRegistered) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  kalmira::testing::TempFolder tmp;
  const AnsiString jpg = ModulePath(tmp.Write("a.jpg", AsString(testpics::QuadrantJpeg(12, 10))));
  RegisterJpegPictures();
  RegisterJpegPictures();  // once is enough, twice does no harm
  TPicture picture;
  EXPECT_TRUE(picture.LoadFromFile(jpg));
  EXPECT_EQ(picture.Width(), 12);
  auto broken = testpics::QuadrantJpeg(12, 10);
  broken.resize(broken.size() / 2);
  // Damaged data gives false here instead of an exception, and the 12 x 10 picture loaded before
  // must be gone.
  EXPECT_FALSE(picture.LoadFromMemory(broken.data(), broken.size()));
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
}  // namespace kalmira
