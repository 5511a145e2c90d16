#include "screen/clock.h"

#include <stdexcept>

#include "media/resdat_pictures.h"

namespace kalmira {
namespace {
TComponent* RequireWindowed(TComponent* owner) {
  if (!owner || !owner->AsWinControl()) throw std::invalid_argument("CClock needs a windowed owner");
  return owner;
}
}  // namespace

CClock::CClock(TComponent* owner, RESDATFILE& container) : TPanel(RequireWindowed(owner)), container_(container) {
  SetParent(owner->AsWinControl());
  SetParentColor(true);
  SetBevelOuter(bvNone);
  SetBounds(Left(), Top(), 0, 0);
  // The tiles belong to the clock, so they go with it whichever of the two the owner
  // destroys first.
  for (TImage*& tile : tiles_) {
    tile = new TImage(this);
    tile->SetParent(this);
    tile->SetAutoSize(false);
    tile->SetStretch(true);
    tile->SetProportional(false);
    tile->SetCenter(true);
  }
  SetFraction(1);
}

void CClock::SetClockSize(int side) {
  SetBounds(Left(), Top(), side, side);
  for (int i = 0; i < clockface::kTiles; ++i) {
    const Rect r = clockface::TileRect(side, i);
    tiles_[static_cast<std::size_t>(i)]->SetBounds(r.left, r.top, r.Width(), r.Height());
  }
}

void CClock::SetFraction(float fraction) {
  fraction_ = clockface::ClampFraction(fraction);
  state_ = clockface::StateForFraction(fraction_);
  for (int i = 0; i < clockface::kTiles; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const AnsiString name(clockface::TileName(state_, i));
    if (name == tileNames_[k]) continue;
    const int index = container_.FindEntry(name);
    // A missing bitmap keeps the old one; it is looked up again at the next state change.
    if (index < 0) continue;
    LoadBitmapEntry(container_, index, *tiles_[k]);
    ++loads_;
    tileNames_[k] = name;
  }
}

}  // namespace kalmira
