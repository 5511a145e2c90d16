#include "screen/info_label.h"

#include <stdexcept>

namespace kalmira {
namespace {
TComponent* RequireWindowed(TComponent* owner) {
  if (!owner || !owner->AsWinControl()) throw std::invalid_argument("TLInfo needs a windowed owner");
  return owner;
}
}  // namespace

TLInfo::TLInfo(TComponent* owner) : TLabel(RequireWindowed(owner)) {
  SetParent(owner->AsWinControl());
  // A long text must not change the band: no sizing to the text.
  SetAutoSize(false);
  SetTransparent(true);
  SetAlignment(taCenter);
  SetLayout(tlCenter);
  SetLeft(0);
}

void TLInfo::FitToParent() {
  TWinControl* p = Parent();
  if (!p) return;
  const int h = p->Height() / 6;
  SetBounds(Left(), (p->Height() - h) / 2, p->Width(), h);
}

}  // namespace kalmira
