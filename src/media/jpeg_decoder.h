#pragma once
// JPEG pictures from memory into a bitmap. This is the one place that knows the codec:
// libjpeg-turbo on Linux (jpeg_decoder.cpp); the Windows build, which has no libjpeg,
// puts stb_image behind the same calls (jpeg/jpeg_decoder_stb.cpp).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "forms/render/painter.h"

namespace kalmira {

// A picture that cannot be decoded, where an interface reports it as an exception (the
// data file's LoadJpgEntry); the decoder itself returns false.
class EJpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pictures declaring more than this are refused before any pixel memory is taken.
inline constexpr int kMaxJpegSide = 16384;
inline constexpr std::int64_t kMaxJpegPixels = 50'000'000;

struct JpegInfo {
  int width = 0, height = 0;  // as declared in the frame header
  int components = 0;         // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
  bool progressive = false;
};

struct JpegDecodeOptions {
  // The area the picture will be shown in, shrunk to fit with proportions kept. When
  // set, the codec's DCT scaling (1/2, 1/4, 1/8) brings the picture down to the
  // smallest size that still covers the fitted picture, so nothing is enlarged later.
  // 0 x 0 decodes at full size.
  int areaWidth = 0, areaHeight = 0;
  // With an area, the scaled picture is also shrunk to fit it (proportions kept, as
  // ShrinkToFit does), row by row while it is decoded: no full-size copy is made.
  bool shrinkToFit = false;
};

// The header alone; false (with the reason in `why`) when it is broken or declares a size
// out of bounds.
bool ReadJpegInfo(const unsigned char* data, std::size_t size, JpegInfo& info, std::string* why = nullptr);

// The scale denominator (1, 2, 4 or 8) the decoder uses for a picture of w x h shown in
// an area of aw x ah.
int JpegScaleDenominator(int w, int h, int aw, int ah);

// Decodes the picture into `out`, an opaque bitmap (grey and CMYK pictures become RGB),
// reusing its pixel memory when it already has the resulting size; `info`, when given,
// receives the header. False with the reason in `why` for a broken, truncated, non-JPEG
// or too large picture; `out` is then empty, never half written.
bool DecodeJpeg(const unsigned char* data, std::size_t size, const JpegDecodeOptions& options, render::Bitmap& out,
                std::string* why = nullptr, JpegInfo* info = nullptr);

}  // namespace kalmira
