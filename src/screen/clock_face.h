#pragma once
// The clock's fixed data: which bitmap each of its eight tiles shows in each of the 61
// states, where the tiles lie, and which state a fraction of time left gives.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "forms/render/painter.h"

namespace kalmira::clockface {

inline constexpr int kTiles = 8;
inline constexpr int kStates = 61;  // 0 (time up) .. 60 (full clock)
inline constexpr std::size_t kNameSlot = 30;

namespace detail {
using Slot = std::array<char, kNameSlot>;
using Table = std::array<std::array<Slot, kTiles>, kStates>;

// The two-digit code of tile `tile` in state n: a quarter of the face counts down
// through its own stretch of states and holds its last picture outside it.
consteval int Code(int n, int tile) {
  if (n == 60) return tile <= 0 || tile >= 4 ? 0x3C : 0;
  switch (tile) {
    case 4: return n <= 15 ? n : 0x10;
    case 5: return n <= 45 ? 0 : n;
    case 6: return n <= 15 ? 0 : n <= 30 ? n : 0x1F;
    case 7: return n <= 30 ? 0 : n <= 49 ? n : n == 50 ? 0x31 : n <= 55 ? 0x33 : 0x38;
    default: return 0;
  }
}

consteval Table MakeTable() {
  Table t{};
  constexpr char hex[] = "0123456789ABCDEF";
  constexpr std::string_view prefix = "std\\clock_";
  for (int n = 0; n < kStates; ++n)
    for (int i = 0; i < kTiles; ++i) {
      Slot& s = t[n][i];
      std::size_t k = 0;
      for (char c : prefix) s[k++] = c;
      s[k++] = static_cast<char>('0' + i);
      s[k++] = '_';
      const int code = Code(n, i);
      s[k++] = hex[code >> 4];
      s[k++] = hex[code & 15];
      for (char c : std::string_view(".bmp")) s[k++] = c;
    }
  return t;
}
inline constexpr Table kNames = MakeTable();
}  // namespace detail

// "std\clock_<tile>_<XX>.bmp"; state and tile must be in range.
inline std::string_view TileName(int state, int tile) {
  const detail::Slot& s = detail::kNames[state][tile];
  // Bounded by the slot, so a name that filled it could never be read past its end.
  return {s.data(), static_cast<std::size_t>(std::find(s.begin(), s.end(), '\0') - s.begin())};
}

// A fraction of time left brought into 0..1; a negative one or NaN is 0.
float ClampFraction(float fraction);
// The state nearest to a fraction of time left (clamped first).
int StateForFraction(float fraction);

// Tile rectangles as shares of the clock's side (left, top, right, bottom).
inline constexpr float kA = std::bit_cast<float>(0x3E2AAAABu);  // 0.16666667
inline constexpr float kB = std::bit_cast<float>(0x3F56AAABu);  // 0.8385417
inline constexpr float kC = std::bit_cast<float>(0x3E255555u);  // 0.16145833
inline constexpr float kD = std::bit_cast<float>(0x3F56AAABu);
inline constexpr float kE = static_cast<float>((static_cast<double>(kC) + kD) / 2);
inline constexpr float kF = static_cast<float>((static_cast<double>(kA) + kB) / 2);
static_assert(kE == 0.5f && std::bit_cast<std::uint32_t>(kF) == 0x3F00AAABu);

struct Share {
  float left, top, right, bottom;
};
inline constexpr std::array<Share, kTiles> kTileShares = {{
    {0, 0, 1, kA},     // top strip
    {0, kB, 1, 1},     // bottom strip
    {0, kA, kC, kB},   // left strip
    {kD, kA, 1, kB},   // right strip
    {kC, kA, kE, kF},  // quarters of the face
    {kE, kA, kD, kF},
    {kC, kF, kE, kB},
    {kE, kF, kD, kB},
}};

// The tile's rectangle on a clock of the given side, as (left, top, width, height).
render::Rect TileRect(int side, int tile);

}  // namespace kalmira::clockface
