/*
 * Picks a decoder from the leading bytes, not the file name: JPEG, then BMP, then whatever the
 * picture's own loader accepts. Once a signature matches, a failed decode ends the load without
 * trying the next. Only JPEGs use the area.
 */
#include "media/picture_loader.h"

#include <mutex>

#include "forms/ext_ctrls.h"
#include "media/bmp_decoder.h"
#include "media/picture_shrink.h"
#include "platform/files.h"

namespace kalmira {

JpegDecodeOptions DecodeAreaFor(const TImage& image) {
  if (!image.Proportional() || image.Width() <= 0 || image.Height() <= 0) return {};
  return {image.Width(), image.Height()};
}

bool IsJpegSignature(const unsigned char* data, std::size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpegForArea(const unsigned char* data, std::size_t size, const JpegDecodeOptions& area, render::Bitmap& out,
                       std::string* why, JpegInfo* info) {
  // Without an area the flag has no effect. For 600 x 600, a 3000 x 2000 JPEG is scaled to 750 x
  // 500, then shrunk to 600 x 400.
  JpegDecodeOptions fit = area;
  fit.shrinkToFit = true;
  return DecodeJpeg(data, size, fit, out, why, info);
}

bool LoadPictureBytes(const unsigned char* data, std::size_t size, TPicture& picture, const JpegDecodeOptions& area) {
  // Cleared first, so a failed JPEG or BMP leaves no earlier picture.
  picture.Clear();
  if (IsJpegSignature(data, size)) {
    render::Bitmap bmp;
    if (!DecodeJpegForArea(data, size, area, bmp)) return false;
    picture.Assign(std::move(bmp));
    return true;
  }
  if (IsBmpSignature(data, size)) {
    render::Bitmap bmp;
    if (!DecodeBmp(data, size, bmp)) return false;
    picture.Assign(std::move(bmp));
    return true;
  }
  return picture.LoadFromMemory(data, size);
}

bool LoadPictureFile(const AnsiString& path, TPicture& picture, const JpegDecodeOptions& area) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) {
    picture.Clear();
    return false;
  }
  return LoadPictureBytes(bytes.data(), bytes.size(), picture, area);
}

void RegisterJpegPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The hook gets no area, so JPEGs decode at full size here.
    TPicture::SetExtraDecoder([](const unsigned char* data, std::size_t size, render::Bitmap& out) {
      return IsJpegSignature(data, size) && DecodeJpeg(data, size, {}, out);
    });
  });
}

}  // namespace kalmira
