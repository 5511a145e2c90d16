/*
 * Converts between bitmaps and PNG files through stb, handing pixels over as one block since
 * neither side pads its rows.
 */
#include "forms/render/png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace kalmira::render {

bool SavePng(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) return false;
  // Pixels are R, G, B, A in memory already: the PNG's own byte order.
  const int stride = bitmap.Width() * 4;
  // Written beside the target and renamed at the end, so a failed write leaves an existing file at
  // path as it was.
  const std::string tmp = path + ".tmp";
  if (!stbi_write_png(tmp.c_str(), bitmap.Width(), bitmap.Height(), 4, bitmap.Pixels().data(), stride)) {
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool LoadPng(const std::string& path, Bitmap& out) {
  out = Bitmap();
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  // The product is taken in 64 bits and held to what fits an int as bytes: 23170 x 23170 passes,
  // 23171 x 23171 does not.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > std::numeric_limits<int>::max() / 4) {
    stbi_image_free(data);
    return false;
  }
  Bitmap b(w, h);
  std::memcpy(b.Pixels().data(), data, static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  out = std::move(b);
  return true;
}

}  // namespace kalmira::render
