/*
 * Pins the arithmetic behind the clock without any window: a fraction is turned into one of the
 * states 0 to 60, a state and a tile number into a bitmap name, and a side length into the tile's
 * rectangle. The name checks also fix how few tiles differ between neighbouring states, which is
 * what keeps a clock step cheap.
 */
#include "screen/clock_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kalmira::clockface {
namespace {

// The state is fraction x 60 plus 0.49, truncated: 0.99 gives 59.4 + 0.49 = 59.89, so 59, while
// 0.992 gives 59.52 + 0.49 = 60.01, so 60. NaN counts as 0, and the infinities end at the nearest
// limit.
TEST(ClockFace, FractionPicksTheNearestState) {
  struct Case {
    float fraction;
    int state;
  } cases[] = {
      {1.0f, 60}, {0.5f, 30}, {0.0f, 0}, {0.99f, 59}, {0.992f, 60}, {-0.3f, 0}, {1.7f, 60},
      {std::numeric_limits<float>::quiet_NaN(), 0}, {-std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::infinity(), 60},
      {1.0f / 60, 1}, {0.5f / 60, 0},  // 0.49 rounds a half state down
  };
  for (const Case& c : cases) EXPECT_EQ(StateForFraction(c.fraction), c.state) << c.fraction;
  EXPECT_EQ(ClampFraction(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(ClampFraction(1.7f), 1.0f);
  EXPECT_EQ(ClampFraction(0.25f), 0.25f);
}

// The digit after clock_ is the tile and the last two characters are a code in hexadecimal, so 3C
// is 60. A tile may keep one code over several states: tile 7 stays at 33 (51) from state 55 down
// to 51.
TEST(ClockFace, NameTableFollowsEachQuarterThroughItsStates) {
  struct Case {
    int state, tile;
    const char* name;
  } cases[] = {
      {0, 0, "std\\clock_0_00.bmp"}, {60, 0, "std\\clock_0_3C.bmp"}, {59, 0, "std\\clock_0_00.bmp"},
      {60, 1, "std\\clock_1_00.bmp"}, {60, 3, "std\\clock_3_00.bmp"},
      {15, 4, "std\\clock_4_0F.bmp"}, {16, 4, "std\\clock_4_10.bmp"}, {60, 4, "std\\clock_4_3C.bmp"},
      {45, 5, "std\\clock_5_00.bmp"}, {46, 5, "std\\clock_5_2E.bmp"}, {59, 5, "std\\clock_5_3B.bmp"},
      {15, 6, "std\\clock_6_00.bmp"}, {16, 6, "std\\clock_6_10.bmp"}, {30, 6, "std\\clock_6_1E.bmp"},
      {31, 6, "std\\clock_6_1F.bmp"}, {59, 6, "std\\clock_6_1F.bmp"},
      {30, 7, "std\\clock_7_00.bmp"}, {31, 7, "std\\clock_7_1F.bmp"}, {49, 7, "std\\clock_7_31.bmp"},
      {50, 7, "std\\clock_7_31.bmp"}, {51, 7, "std\\clock_7_33.bmp"}, {55, 7, "std\\clock_7_33.bmp"},
      {56, 7, "std\\clock_7_38.bmp"}, {59, 7, "std\\clock_7_38.bmp"}, {60, 7, "std\\clock_7_3C.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(TileName(c.state, c.tile), c.name) << c.state << "/" << c.tile;
}

// Which tiles change name between two states: what a step of the clock reloads.
std::string Changed(int from, int to) {
  std::string out;
  for (int i = 0; i < kTiles; ++i)
    if (TileName(from, i) != TileName(to, i)) out += static_cast<char>('0' + i);
  return out;
}

// Leaving the full clock swaps five tiles, because state 60 has 3C bitmaps of its own. Below it a
// second tile joins only where a run of shared names ends, as at 46 to 45 or 31 to 30.
TEST(ClockFace, AStepChangesOnlyOneOrTwoTilesBelowTheFullClock) {
  EXPECT_EQ(Changed(60, 59), "04567");
  EXPECT_EQ(Changed(59, 58), "5");
  EXPECT_EQ(Changed(46, 45), "57");
  EXPECT_EQ(Changed(50, 49), "5");
  EXPECT_EQ(Changed(31, 30), "67");
  EXPECT_EQ(Changed(16, 15), "46");
  EXPECT_EQ(Changed(1, 0), "4");
  for (int n = 59; n > 0; --n) EXPECT_LE(Changed(n, n - 1).size(), 2u) << n;
  // Every slot holds its name with room for the end zero.
  for (int n = 0; n < kStates; ++n)
    for (int i = 0; i < kTiles; ++i) EXPECT_EQ(TileName(n, i).size(), 18u);
}

// The pieces must meet without gaps whatever the rounding. At side 85 the columns are 13 + 29 + 29
// + 14 and the rows 14 + 28 + 29 + 14, both 85, so left and top margins may differ by a pixel.
TEST(ClockFace, TilesTileTheSquare) {
  struct Case {
    int tile, left, top, width, height;
  } side85[] = {
      {0, 0, 0, 85, 14},  {1, 0, 71, 85, 14},  {2, 0, 14, 13, 57},  {3, 71, 14, 14, 57},
      {4, 13, 14, 29, 28}, {5, 42, 14, 29, 28}, {6, 13, 42, 29, 29}, {7, 42, 42, 29, 29},
  };
  for (const Case& c : side85) EXPECT_EQ(TileRect(85, c.tile), render::Rect::XYWH(c.left, c.top, c.width, c.height)) << c.tile;
  EXPECT_EQ(TileRect(192, 2).Width(), 30);  // trunc(192 x C), not 31
  EXPECT_EQ(TileRect(192, 0).Height(), 32);
  EXPECT_EQ(TileRect(192, 1).top, 161);
  EXPECT_EQ(TileRect(0, 7), render::Rect{});
}

}  // namespace
}  // namespace kalmira::clockface
