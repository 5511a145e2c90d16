#pragma once
// The control bar's bitmaps: the clock's tiles for all its states and the loudspeaker.
#include <map>
#include <string>

#include "forms/render/painter.h"

namespace kalmira::demo {

// The whole clock face in state n (0..60: sixtieths of the answer time left), side x side.
render::Bitmap DrawClockFace(int state, int side);

// Every tile bitmap the clock names, cut from the face of a state that shows it, by entry
// name ("std\clock_<tile>_<XX>.bmp", ASCII).
std::map<std::string, render::Bitmap> ClockTiles(int side);

render::Bitmap DrawLoudspeaker(int side);

}  // namespace kalmira::demo
