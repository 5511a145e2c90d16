#pragma once
// Picture scaling: area average when shrinking (no aliasing in striped pictures), bilinear
// when enlarging, and a small cache of scaled copies for pictures drawn every frame.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "forms/render/painter.h"

namespace kalmira::render {

// The part `window` (in the coordinates of the whole scaled picture) of src scaled to
// w x h. Only the pixels of the window are computed.
Bitmap ScaleRegion(const Bitmap& src, int w, int h, const Rect& window);
inline Bitmap Scale(const Bitmap& src, int w, int h) { return ScaleRegion(src, w, h, Rect{0, 0, w, h}); }

// src scaled to w x h, kept in a process-wide cache of recently drawn sizes keyed by the
// source's Stamp(); null when the scaled picture is too large to keep.
std::shared_ptr<const Bitmap> CachedScale(const Bitmap& src, int w, int h);
void ClearScaleCache();
inline constexpr std::size_t kScaleCacheBytes = 48u << 20;

}  // namespace kalmira::render
