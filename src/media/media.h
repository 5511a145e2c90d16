#pragma once
// The media layer: the resource data file, picture and sound decoding, the picture
// control and the daily log.
//
// How failure is reported, everywhere in this layer: by the return value, never by an
// exception. Decoders and loaders return false (DecodeJpeg, DecodeBmp, LoadPictureBytes,
// ResDatWriter::Build), -1 or 0 (RESDATFILE::ReadEntry, LoadBitmap, PlayEntry), a null or
// empty result (DecodeWav), or a status field (RESDATFILE::status); the reason, where one
// is useful, goes into an optional text (`why`, `error`, RESDATFILE::problem), and an
// output that failed is left empty, never half written. The daily log reports nothing.
// Why:
//  - a broken picture or a missing sound in a content file is ordinary input (therapists
//    make their own files), not an exceptional state: the exercise shows the rest and goes
//    on, and every caller checks the result where it decides what to do next;
//  - callers are paint and timer handlers and the module's entry points, where an
//    exception would be lost or escape into the host;
//  - the JPEG codec leaves by longjmp, which must cross no C++ frame that unwinds.
// The one exception is LoadJpgEntry (resdat_pictures.h), whose callers take a decoding failure as
// an error: it turns the decoder's false into EJpegError at that single point. The picture
// control's own loads (TMyImage) return false again. A programming error, such as a picture
// control without a windowed owner, throws std::invalid_argument.
#include "media/bmp_decoder.h"
#include "media/event_log.h"
#include "media/jpeg_decoder.h"
#include "media/my_image.h"
#include "media/picture_loader.h"
#include "media/picture_shrink.h"
#include "media/resdat_pictures.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "media/string_manipulator.h"
