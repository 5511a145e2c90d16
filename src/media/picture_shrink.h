#pragma once
// Shrinking decoded pictures to the size they are shown at.
#include "forms/render/painter.h"

namespace kalmira {

// src brought down to w x h by area averaging: every output pixel is the mean of the
// source pixels it covers. A flat colour stays exactly that colour. Sizes not smaller
// than the source's give a copy.
render::Bitmap ShrinkPicture(const render::Bitmap& src, int w, int h);

// A picture larger than w x h shrunk to fit with its proportions kept, as a control that
// shrinks pictures to fit would show it; a picture that fits is returned unchanged.
render::Bitmap ShrinkToFit(render::Bitmap src, int w, int h);

}  // namespace kalmira
