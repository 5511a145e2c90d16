// Feeds arbitrary bytes to the JPEG and BMP decoders: header reading, full decodes and
// decodes scaled and shrunk for a display area. Every input must end in a picture or a refusal.
// fuzz-links: kalmira_media
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "media/bmp_decoder.h"
#include "media/jpeg_decoder.h"
#include "media/picture_shrink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kalmira;
  JpegInfo info;
  if (ReadJpegInfo(data, size, info)) {
    // Large declared pictures cost memory even when they fail; keep runs quick.
    if (static_cast<std::int64_t>(info.width) * info.height <= 4'000'000) {
      render::Bitmap full;
      if (DecodeJpeg(data, size, {}, full) && (full.Width() != info.width || full.Height() != info.height))
        __builtin_trap();
    }
    const int area = size > 0 ? 1 + data[0] % 200 : 1;
    render::Bitmap scaled;
    if (DecodeJpeg(data, size, {area, area}, scaled)) {
      if (scaled.Width() > info.width || scaled.Height() > info.height) __builtin_trap();
      // Then shrunk to fit the area, as a picture control gets it.
      render::Bitmap shown = ShrinkToFit(std::move(scaled), area, area);
      if (shown.Empty() || shown.Width() > area || shown.Height() > area) __builtin_trap();
    } else if (!scaled.Empty()) {
      __builtin_trap();
    }
  }
  render::Bitmap bmp;
  std::string error;
  if (DecodeBmp(data, size, bmp, &error)) {
    if (bmp.Empty()) __builtin_trap();
  } else if (!bmp.Empty() || error.empty()) {
    __builtin_trap();
  }
  return 0;
}
