// Pictures and bitmaps of the data file into image controls.
#include "forms/ext_ctrls.h"
#include "media/bmp_decoder.h"
#include "media/jpeg_decoder.h"
#include "media/picture_loader.h"
#include "media/resdat_pictures.h"
#include "media/resdatfile.h"
#include "platform/files.h"

namespace kalmira {

int LoadJpgEntry(const RESDATFILE& file, int index, TImage& image) {
  image.Picture().Clear();
  if (!file.ValidIndex(index)) throw EJpegError("no such picture entry");
  // A fresh buffer per picture, released once decoded.
  std::vector<unsigned char> bytes;
  if (file.ReadEntry(index, bytes) < 0) throw EJpegError("picture entry cannot be read");
  render::Bitmap shown;
  std::string why;
  // The one load that reports a failure as an exception: its callers take it that way.
  if (!DecodeJpegForArea(bytes.data(), bytes.size(), DecodeAreaFor(image), shown, &why)) throw EJpegError(why);
  image.Picture().Assign(std::move(shown));
  return 1;
}

int LoadBitmapEntry(const RESDATFILE& file, int index, TImage& image) {
  image.Picture().Clear();
  if (!file.ValidIndex(index)) return 0;
  std::vector<unsigned char> bytes;
  if (file.ReadEntry(index, bytes) < 0) return 0;
  render::Bitmap bmp;
  if (!DecodeBmp(bytes.data(), bytes.size(), bmp)) return 0;
  image.Picture().Assign(std::move(bmp));
  return 1;
}

int LoadBitmap(const RESDATFILE& file, const AnsiString& name, TImage& image, bool fromDisk) {
  if (fromDisk) {
    if (!FileExists(name)) return -1;
    // A file that does not decode leaves the control empty and says so.
    return LoadPictureFile(name, image.Picture(), DecodeAreaFor(image)) ? 1 : 0;
  }
  const int index = file.FindEntry(name);
  if (index < 0) return -1;
  return LoadBitmapEntry(file, index, image);
}

}  // namespace kalmira
