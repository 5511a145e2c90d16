#pragma once
// The demo pictures: simple, high-contrast drawings on a plain background, each showing
// one property beyond doubt.
#include <string>

#include "forms/render/painter.h"

namespace kalmira::demo {

// A colour by its Polish masculine name ("c:" prefix optional); false when unknown. The
// nine colours the picture control paints as swatches keep the control's own values.
bool ColourByName(const std::string& name, render::TColor& out);

// The picture of `drawing` showing `property` (names as in data/demo/vocabulary.txt),
// 480 x 480. False with a reason for a drawing or property the generator cannot draw.
bool DrawPicture(const std::string& drawing, const std::string& property, render::Bitmap& out, std::string& error);

// The first picture of a material 1 item: the property alone.
bool DrawCard(const std::string& property, render::Bitmap& out, std::string& error);

}  // namespace kalmira::demo
