#pragma once
// Pictures and bitmaps of the data file into image controls: the picture side of the data
// file, kept out of RESDATFILE so that reading a data file needs no window library.
#include "media/resdatfile.h"
#include "text/ansi_string.h"

namespace kalmira {

class TImage;

// The JPEG entry at `index` into `image`: 1, or EJpegError when it cannot be shown (an
// invalid index, an unreadable entry, bytes that do not decode). The control is cleared first.
int LoadJpgEntry(const RESDATFILE& file, int index, TImage& image);
// The bitmap entry at `index`: 1 when shown, 0 when not (the control is left empty).
int LoadBitmapEntry(const RESDATFILE& file, int index, TImage& image);
// The bitmap entry named `name`, or the disk file `name` with fromDisk: 1 when shown,
// 0 when it does not decode, -1 when there is no such entry or file.
int LoadBitmap(const RESDATFILE& file, const AnsiString& name, TImage& image, bool fromDisk = false);

}  // namespace kalmira
