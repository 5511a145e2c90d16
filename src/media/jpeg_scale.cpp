// The DCT scale choice, shared by every JPEG decoder of the build.
#include "media/jpeg_decoder.h"

namespace kalmira {

int JpegScaleDenominator(int w, int h, int aw, int ah) {
  if (aw <= 0 || ah <= 0 || w <= 0 || h <= 0) return 1;
  for (int d : {8, 4, 2}) {
    // The codec rounds scaled sides up.
    const int sw = (w + d - 1) / d, sh = (h + d - 1) / d;
    // Shown with proportions kept, the scaled picture is still shrunk (or fits
    // exactly) as long as one of its sides reaches the area's.
    if (sw >= aw || sh >= ah) return d;
  }
  return 1;
}

}  // namespace kalmira
