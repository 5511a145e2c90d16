#pragma once
// PNG files of bitmaps, for golden images, snapshots and tools.
#include <string>

#include "forms/render/painter.h"

namespace kalmira::render {

// Writes an RGBA PNG; false (and nothing left behind) when the file cannot be written.
bool SavePng(const Bitmap& bitmap, const std::string& path);
// Reads any PNG into an RGBA bitmap; false and an empty bitmap when the file is missing or
// not a readable picture.
bool LoadPng(const std::string& path, Bitmap& out);

}  // namespace kalmira::render
