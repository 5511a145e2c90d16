#pragma once
// BMP bitmaps from memory into a bitmap, for the clock tiles and the bar's loudspeaker.
// Only BMP files are accepted: the decoder behind it knows other formats, which have no
// business in a bitmap entry. It takes the headers' word for the size, so they are
// checked against the bytes present before it runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/render/painter.h"

namespace kalmira {

inline constexpr int kMaxBmpSide = 16384;
inline constexpr std::int64_t kMaxBmpPixels = 50'000'000;

// True when the bytes start with the BMP file signature "BM".
bool IsBmpSignature(const unsigned char* data, std::size_t size);

// Decodes into `out` as an opaque picture (the platform draws bitmaps without their
// alpha). False with a reason in `error` for anything that is no complete, sane BMP:
// another format, a truncated file, a size out of bounds; `out` is then left empty.
bool DecodeBmp(const unsigned char* data, std::size_t size, render::Bitmap& out, std::string* error = nullptr);

}  // namespace kalmira
