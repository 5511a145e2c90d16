#pragma once
// TLInfo: a large line of text across the exercise window (the question, the instruction,
// the end of the training). The window sets its text, font, colour and top itself.
#include "forms/std_ctrls.h"

namespace kalmira {

class TLInfo : public TLabel {
 public:
  // The owner must be a windowed control; it becomes the parent.
  explicit TLInfo(TComponent* owner);
  AnsiString ClassName() const override { return "TLInfo"; }
  // A band a sixth of the parent's height, across its whole width, centred vertically.
  void FitToParent();
};

}  // namespace kalmira
