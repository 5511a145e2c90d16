/*
 * Turns a fraction of time left into a state number, and a side length into whole-pixel tile
 * rectangles.
 */
#include "screen/clock_face.h"

#include <cmath>

namespace kalmira::clockface {

namespace {
constexpr float kRound = 0.49f;
static_assert(std::bit_cast<std::uint32_t>(kRound) == 0x3EFAE148u);

// The product of a side and a share, taken wide and truncated toward zero.
int Scaled(int side, float share) { return static_cast<int>(std::trunc(static_cast<long double>(side) * share)); }
}  // namespace

float ClampFraction(float fraction) {
  if (!(fraction >= 0)) return 0;
  return fraction > 1 ? 1.0f : fraction;
}

int StateForFraction(float fraction) {
  const long double x = ClampFraction(fraction);
  // An exact half goes down: 1.5 + 0.49 truncates to 1, while 1.6 + 0.49 gives 2.
  return static_cast<int>(std::trunc(60.0L * x + static_cast<long double>(kRound)));
}

render::Rect TileRect(int side, int tile) {
  const Share& s = kTileShares[static_cast<std::size_t>(tile)];
  const int left = Scaled(side, s.left), top = Scaled(side, s.top);
  // Sizes are differences of truncated edges, so tiles that share an edge value meet without a
  // gap.
  return render::Rect::XYWH(left, top, Scaled(side, s.right) - left, Scaled(side, s.bottom) - top);
}

}  // namespace kalmira::clockface
