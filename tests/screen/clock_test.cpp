/*
 * Runs CClock on data files made on the spot and checks which tile bitmaps it loads, keeps or
 * drops as its fraction changes. ClockData writes the file, a RESDATFILE opens it, and the clock
 * takes its tiles from there. The evidence is the clock's load counter together with the bitmap
 * name held for a tile, compared before and after a step. The last suite compares the drawn clock
 * with reference images.
 */
#include "screen/clock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/test_driver.h"
#include "forms/form.h"
#include "media/picture_fixtures.h"
#include "media/resdat_writer.h"
#include "platform/temp_folder.h"
#include "support/golden.h"

namespace kalmira {
namespace {

using testpics::AsString;
using testpics::Rgb;

// A tile bitmap that shows its tile and code: a pale tile colour with a dark edge, filled
// from the left in proportion to the code.
std::vector<unsigned char> TileBitmap(int tile, int code) {
  static const Rgb tileColours[8] = {{200, 60, 60},  {60, 160, 60},  {60, 60, 200},  {180, 160, 30},
                                     {200, 60, 200}, {40, 170, 170}, {110, 110, 110}, {240, 130, 30}};
  const Rgb c = tileColours[tile];
  // A quarter of a channel is at most 63, so adding 190 gives at most 253 and the narrowing casts
  // lose nothing.
  const Rgb pale{static_cast<unsigned char>(c.r / 4 + 190), static_cast<unsigned char>(c.g / 4 + 190),
                 static_cast<unsigned char>(c.b / 4 + 190)};
  return testpics::MakeBmp(16, 16, 24, [=](int x, int y) {
    if (x == 0 || y == 0 || x == 15 || y == 15) return Rgb{40, 40, 40};
    // Code 30 fills x below 8, half of the 16 columns, and 60 fills them all. Column 0 belongs to
    // the edge and column 1 needs 60 < code x 16, so codes 0 to 3 look the same.
    return x * 60 < code * 16 ? c : pale;
  });
}

// Writes the clock's data file. Names in leaveOut are not stored at all, so looking them up fails;
// names in broken are stored with bytes that are no bitmap, so they are found but do not decode.
struct ClockData {
  explicit ClockData(const kalmira::testing::TempFolder& tmp, const std::set<std::string>& leaveOut = {},
                     const std::set<std::string>& broken = {}) {
    ResDatWriter w;
    // Many states share a tile name, and the set makes sure each one is added only once.
    std::set<std::string> names;
    for (int n = 0; n < clockface::kStates; ++n)
      for (int i = 0; i < clockface::kTiles; ++i) names.insert(std::string(clockface::TileName(n, i)));
    for (const std::string& name : names) {
      if (leaveOut.count(name)) continue;
      // Fixed positions in the 18-character name: in std\clock_5_3A.bmp index 10 is the tile, 5,
      // and the two characters from index 12 are the code, 3A, which is 58.
      const int tile = name[10] - '0';
      const int code = std::stoi(name.substr(12, 2), nullptr, 16);
      w.Add(name, 255, broken.count(name) ? std::string("BM broken") : AsString(TileBitmap(tile, code)));
    }
    path = ModulePath(tmp / "clock.dat");
    std::string error;
    EXPECT_TRUE(w.WriteFile(path, error)) << error;
  }
  AnsiString path;
};

class Clock : public ::testing::Test {
 protected:
  Clock() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    form = new TForm(&d.App());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 200);
  }
  ~Clock() override { delete form; }

  // Which tiles the last step reloaded, as digits.
  static std::string Reloaded(const std::array<AnsiString, 8>& before, CClock& c) {
    std::string out;
    for (int i = 0; i < 8; ++i)
      if (c.TileBitmapName(i) != before[static_cast<std::size_t>(i)]) out += static_cast<char>('0' + i);
    return out;
  }
  // Takes copies of the names before a step, so that Reloaded can compare them with what the clock
  // holds afterwards.
  static std::array<AnsiString, 8> Names(CClock& c) {
    std::array<AnsiString, 8> a;
    for (int i = 0; i < 8; ++i) a[static_cast<std::size_t>(i)] = c.TileBitmapName(i);
    return a;
  }

  TestDriver d;
  kalmira::testing::TempFolder tmp;
  TForm* form;
};

TEST_F(Clock, StartsFullAndLoadsEveryTileOnce) {
  ClockData data(tmp);
  RESDATFILE f;
  f.Open(data.path);
  // The clock is a local declared after the file: it is destroyed first, and before the fixture
  // deletes the form that owns it.
  CClock clock(form, f);
  EXPECT_EQ(clock.Parent(), form);
  EXPECT_EQ(clock.State(), 60);
  EXPECT_EQ(clock.Fraction(), 1.0f);
  EXPECT_EQ(clock.BitmapLoads(), 8);
  EXPECT_EQ(clock.Width(), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(clock.TileBitmapName(i), AnsiString(clockface::TileName(60, i)));
    EXPECT_EQ(clock.Tile(i).Picture().Width(), 16);
    EXPECT_TRUE(clock.Tile(i).Stretch());
    EXPECT_FALSE(clock.Tile(i).Proportional());
    EXPECT_EQ(clock.Tile(i).Parent(), &clock);
  }
  EXPECT_TRUE(clock.ParentColor());
  EXPECT_EQ(clock.BevelOuter(), bvNone);
}

TEST_F(Clock, ReloadsOnlyTheTilesWhoseBitmapChanges) {
  ClockData data(tmp);
  RESDATFILE f;
  f.Open(data.path);
  CClock clock(form, f);
  // The steps build on each other, so their order matters. From 58 to 30 tile 4 keeps its bitmap,
  // and from 30 to 0 only tiles 4 and 6 change, since 5 and 7 are already at code 00.
  struct Step {
    float fraction;
    int state;
    const char* reloaded;
  } steps[] = {
      {0.99f, 59, "04567"}, {58.0f / 60, 58, "5"}, {58.0f / 60, 58, ""}, {0.9667f, 58, ""},
      {0.5f, 30, "567"},    {0.0f, 0, "46"},       {-0.3f, 0, ""},       {0.992f, 60, "04567"},
      {1.7f, 60, ""},
  };
  for (const Step& s : steps) {
    const auto before = Names(clock);
    const int loadsBefore = clock.BitmapLoads();
    clock.SetFraction(s.fraction);
    EXPECT_EQ(clock.State(), s.state) << s.fraction;
    EXPECT_EQ(Reloaded(before, clock), s.reloaded) << s.fraction;
    // The name comparison alone would miss a tile that was loaded again under the same name; the
    // counter catches that.
    EXPECT_EQ(clock.BitmapLoads() - loadsBefore, static_cast<int>(std::string(s.reloaded).size())) << s.fraction;
  }
  EXPECT_EQ(clock.Fraction(), 1.0f);
}

TEST_F(Clock, AMissingBitmapKeepsTheOldOneUntilAnotherStateAsks) {
  // Tile 5 asks for 3B, 3A and 39 at states 59, 58 and 57: the first is good, the second missing,
  // the third broken.
  ClockData data(tmp, {"std\\clock_5_3A.bmp"}, {"std\\clock_5_39.bmp"});
  RESDATFILE f;
  f.Open(data.path);
  CClock clock(form, f);
  clock.SetFraction(59.0f / 60);
  clock.SetFraction(58.0f / 60);  // tile 5's bitmap is missing here
  EXPECT_EQ(clock.TileBitmapName(5), "std\\clock_5_3B.bmp");
  EXPECT_FALSE(clock.Tile(5).Picture().Empty());
  const int loads = clock.BitmapLoads();
  clock.SetFraction(58.0f / 60);  // asked again for the same state: looked up again, still missing
  EXPECT_EQ(clock.BitmapLoads(), loads);
  // A bitmap that does not decode empties the tile but becomes its name.
  clock.SetFraction(57.0f / 60);
  EXPECT_EQ(clock.TileBitmapName(5), "std\\clock_5_39.bmp");
  EXPECT_TRUE(clock.Tile(5).Picture().Empty());
  clock.SetFraction(57.0f / 60);
  // The broken bitmap counted as one load. Its name now matches the state, so the second request
  // does not try it again.
  EXPECT_EQ(clock.BitmapLoads(), loads + 1);
}

TEST_F(Clock, AFailedContainerLeavesEveryTileEmpty) {
  RESDATFILE f;
  f.Open(ModulePath(tmp / "missing.dat"));
  CClock clock(form, f);
  clock.SetClockSize(85);
  clock.SetFraction(0.3f);
  // The state follows the fraction even with no bitmaps to show: 0.3 x 60 = 18.
  EXPECT_EQ(clock.State(), 18);
  EXPECT_EQ(clock.BitmapLoads(), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(clock.Tile(i).Picture().Empty());
    EXPECT_TRUE(clock.TileBitmapName(i).IsEmpty());
  }
}

TEST_F(Clock, TilesArePlacedOnTheSquare) {
  RESDATFILE f;
  f.Open(ModulePath(tmp / "missing.dat"));
  CClock clock(form, f);
  clock.SetClockSize(85);
  EXPECT_EQ(clock.Width(), 85);
  EXPECT_EQ(clock.Height(), 85);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(clock.Tile(i).BoundsRect(), clockface::TileRect(85, i)) << i;
  EXPECT_EQ(clock.Tile(2).BoundsRect(), Rect::XYWH(0, 14, 13, 57));
}

TEST_F(Clock, NeedsAWindowedOwner) {
  RESDATFILE f;
  f.Open(ModulePath(tmp / "missing.dat"));
  // The application object can own components but has no window to hold the clock, so the
  // constructor refuses it.
  EXPECT_THROW(CClock(&d.App(), f), std::invalid_argument);
}

class ClockLooks : public Clock, public ::testing::WithParamInterface<int> {};

TEST_P(ClockLooks, DrawnFromTheTileBitmaps) {
  ClockData data(tmp);
  RESDATFILE f;
  f.Open(data.path);
  form->SetBounds(0, 0, 112, 112);
  form->SetColor(clWhite);
  // Allocated on the heap and left to the form, which frees it as its owner. A side of 96 placed
  // at 8, 8 leaves an equal margin of 8 in the 112-pixel window.
  auto* clock = new CClock(form, f);
  clock->SetBounds(8, 8, 0, 0);
  clock->SetClockSize(96);
  clock->SetFraction(GetParam() / 60.0f);
  ASSERT_EQ(clock->State(), GetParam());
  form->Show();
  kalmira::testing::ExpectMatchesGolden(form->RenderFull(), "clock_state_" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(States, ClockLooks, ::testing::Values(60, 30, 0));

}  // namespace
}  // namespace kalmira
