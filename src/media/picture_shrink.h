#pragma once
// Shrinking decoded pictures to the size they are shown at.
#include <cstdint>
#include <memory>
#include <vector>

#include "forms/render/painter.h"

namespace kalmira {

// src brought down to w x h by area averaging: every output pixel is the mean of the
// source pixels it covers. A flat colour stays exactly that colour. Sizes not smaller
// than the source's give a copy.
render::Bitmap ShrinkPicture(const render::Bitmap& src, int w, int h);

// A picture larger than w x h shrunk to fit with its proportions kept, as a control that
// shrinks pictures to fit would show it; a picture that fits is returned unchanged.
render::Bitmap ShrinkToFit(render::Bitmap src, int w, int h);

// The same shrinking for a picture that arrives row by row, as a decoder gives it: no
// copy of the whole source is kept, and the result is pixel for pixel ShrinkPicture's.
// dst is sized (w x h, neither larger than the source's) before; each output row is
// written once its last source row has been pushed.
class RowShrinker {
 public:
  RowShrinker(int sourceWidth, int sourceHeight, render::Bitmap& dst);
  ~RowShrinker();
  RowShrinker(const RowShrinker&) = delete;
  RowShrinker& operator=(const RowShrinker&) = delete;
  // The next source row (sourceWidth pixels); rows past the source's height are ignored.
  void Push(const std::uint32_t* row);

 private:
  struct Plan;
  render::Bitmap& dst_;
  int sw_, sh_;
  int next_ = 0;  // source rows pushed
  int out_ = 0;   // output rows written
  std::unique_ptr<Plan> plan_;
  std::vector<std::uint16_t> acc_[2];  // the open output rows' sums (channel x weight)
};

}  // namespace kalmira
