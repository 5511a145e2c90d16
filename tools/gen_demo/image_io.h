#pragma once
// Encoders for what the data file holds: JPEG pictures and 24-bit BMP bitmaps.
#include <string>

#include "forms/render/painter.h"

namespace kalmira::demo {

// Baseline JPEG, 4:2:0, of an opaque bitmap.
std::string EncodeJpeg(const render::Bitmap& bmp, int quality);
// Uncompressed 24-bit BMP, bottom-up rows padded to four bytes.
std::string EncodeBmp24(const render::Bitmap& bmp);
// Averages each factor x factor block: the pictures are drawn large and shrunk, which
// gives every edge a smooth border.
render::Bitmap Downsample(const render::Bitmap& big, int factor);
// The region r of a bitmap (clipped to it).
render::Bitmap Crop(const render::Bitmap& bmp, const render::Rect& r);

}  // namespace kalmira::demo
