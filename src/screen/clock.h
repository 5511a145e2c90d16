#pragma once
// CClock: the small square clock on the control bar that shows how much answer time is
// left. Eight image tiles show bitmaps of the data file; each of 61 states names one
// bitmap per tile, and only the tiles whose bitmap changes are reloaded.
#include <array>

#include "forms/ext_ctrls.h"
#include "media/resdatfile.h"
#include "screen/clock_face.h"

namespace kalmira {

class CClock : public TPanel {
 public:
  // The owner must be a windowed control; it becomes the parent. The container is not
  // owned and must outlive the clock. Starts as the full clock, with zero size.
  CClock(TComponent* owner, RESDATFILE& container);
  AnsiString ClassName() const override { return "CClock"; }

  // A square of that side with every tile placed inside.
  void SetClockSize(int side);
  // Shows the state nearest to that fraction of time left (clamped to 0..1).
  void SetFraction(float fraction);

  float Fraction() const { return fraction_; }
  int State() const { return state_; }
  TImage& Tile(int i) { return *tiles_[static_cast<std::size_t>(i)]; }
  const AnsiString& TileBitmapName(int i) const { return tileNames_[static_cast<std::size_t>(i)]; }
  // Bitmaps read from the container since construction.
  int BitmapLoads() const { return loads_; }

 private:
  std::array<TImage*, clockface::kTiles> tiles_{};
  float fraction_ = 0;
  int state_ = 0;
  std::array<AnsiString, clockface::kTiles> tileNames_;
  RESDATFILE& container_;
  int loads_ = 0;
};

}  // namespace kalmira
