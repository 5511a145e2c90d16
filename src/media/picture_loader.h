#pragma once
// Picture file images (JPEG or BMP bytes, from the data file or from disk) into the
// pictures of image controls.
#include <cstddef>
#include <string>
#include <vector>

#include "media/jpeg_decoder.h"

namespace kalmira {

class TImage;
class TPicture;

// The area a picture for this control is decoded for: its size when it shrinks pictures
// to fit with proportions kept (then a large JPEG is decoded straight to a smaller size),
// none otherwise.
JpegDecodeOptions DecodeAreaFor(const TImage& image);

bool IsJpegSignature(const unsigned char* data, std::size_t size);

// A JPEG as a control with that area shows it: decoded with DCT scaling to the smallest
// size still covering the area and shrunk to fit while decoding, so painting only copies
// it. Without an area, at full size. `out`'s memory is reused when the size matches.
// False (out empty, the reason in `why`) as DecodeJpeg.
bool DecodeJpegForArea(const unsigned char* data, std::size_t size, const JpegDecodeOptions& area, render::Bitmap& out,
                       std::string* why = nullptr, JpegInfo* info = nullptr);

// A JPEG (told by its signature) decoded for `area`, a BMP, or another picture the window
// library reads itself. False with the picture left empty when nothing could decode it.
bool LoadPictureBytes(const unsigned char* data, std::size_t size, TPicture& picture,
                      const JpegDecodeOptions& area = {});
// The same from a file on disk (module path); false when it cannot be read or decoded.
bool LoadPictureFile(const AnsiString& path, TPicture& picture, const JpegDecodeOptions& area = {});

// Lets every picture of the window library read JPEG files too (TPicture::LoadFromFile).
// Idempotent.
void RegisterJpegPictures();

}  // namespace kalmira
