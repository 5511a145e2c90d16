// The Windows build's JPEG decoder (stb_image behind the decoder interface), built here
// from its own sources: header reading, full decodes and decodes scaled and shrunk for a
// display area. Every input must end in a picture or a refusal.
// fuzz-seconds: 15
// fuzz-links: kalmira_render
// fuzz-sources: src/media/jpeg/jpeg_decoder_stb.cpp src/media/jpeg_scale.cpp src/media/picture_shrink.cpp
#include <cstddef>
#include <cstdint>
#include <utility>

#include "media/jpeg_decoder.h"
#include "media/picture_shrink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kalmira;
  JpegInfo info;
  if (!ReadJpegInfo(data, size, info)) return 0;
  // Large declared pictures cost memory even when they fail; keep runs quick.
  if (static_cast<std::int64_t>(info.width) * info.height > 4'000'000) return 0;
  render::Bitmap full;
  if (DecodeJpeg(data, size, {}, full) && (full.Width() != info.width || full.Height() != info.height))
    __builtin_trap();
  const int area = 1 + data[size - 1] % 200;
  render::Bitmap shown;
  if (DecodeJpeg(data, size, {area, area, true}, shown)) {
    if (shown.Empty() || shown.Width() > area || shown.Height() > area) __builtin_trap();
  } else if (!shown.Empty()) {
    __builtin_trap();
  }
  return 0;
}
