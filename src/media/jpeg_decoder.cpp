#include "media/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "media/jpeg/jpeg_input.h"
#include "media/picture_shrink.h"

namespace kalmira {
namespace {

using jpeg_input::BadInput;
using jpeg_input::Failed;

// A progressive file can hold any number of scans; a crafted one with thousands of
// tiny scans would keep the GUI thread busy for minutes.
constexpr int kMaxScans = 500;
// Coefficient buffers of progressive pictures grow with the declared size.
constexpr long kMaxCodecMemory = 512L * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr cinfo, const char* text) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "%s", text);
  std::longjmp(err->jump, 1);
}

extern "C" void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// The codec only warns about damaged scan data or a file that ends early, and fills
// what it could not read with grey. A picture with parts missing is a broken picture
// here. Bytes it had to skip between markers leave the picture whole.
extern "C" void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      OnError(cinfo);
    default:
      return;
  }
}

extern "C" void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) Fail(cinfo, "too many scans");
}

void CheckDeclaredSize(j_common_ptr cinfo, JDIMENSION w, JDIMENSION h) {
  if (w == 0 || h == 0) Fail(cinfo, "empty picture");
  if (w > static_cast<JDIMENSION>(kMaxJpegSide) || h > static_cast<JDIMENSION>(kMaxJpegSide) ||
      static_cast<std::int64_t>(w) * h > kMaxJpegPixels)
    Fail(cinfo, "picture too large");
}

// Adobe writes CMYK inverted (0 = full ink); other writers store plain CMYK.
void CmykRowToRgba(unsigned char* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    unsigned char* p = row + 4 * x;
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    p[0] = static_cast<unsigned char>((c * k + 127) / 255);
    p[1] = static_cast<unsigned char>((m * k + 127) / 255);
    p[2] = static_cast<unsigned char>((y * k + 127) / 255);
    p[3] = 0xFF;
  }
}

// Where decoded rows go: straight into the bitmap, or through a shrinker into it. Lives in
// the caller of Run, so that no jump skips its destructor.
struct Output {
  render::Bitmap* bitmap = nullptr;
  bool shrinkToFit = false;
  std::optional<RowShrinker> shrink;
  std::vector<std::uint32_t> rows;  // decoded rows on their way to the shrinker
  int batch = 0;                    // how many of them it holds
};

// The bitmap at its final size (its memory reused when it has that size already) and the
// shrinker when one is needed. False when memory ran out.
bool BeginOutput(Output& o, int w, int h, int areaW, int areaH) noexcept {
  try {
    int fw = w, fh = h;
    if (o.shrinkToFit && areaW > 0 && areaH > 0) {
      const render::Rect fit = render::FitRect(w, h, render::Rect{0, 0, areaW, areaH}, render::ImageFit::Proportional);
      if (fit.Width() < w || fit.Height() < h) fw = fit.Width(), fh = fit.Height();
    }
    if (o.bitmap->Width() != fw || o.bitmap->Height() != fh) o.bitmap->Resize(fw, fh, 0xFF000000u);
    if (fw != w || fh != h) {
      // A batch of rows at a time: the codec and the shrinker then take turns at the
      // cache less often (about 16 KB of rows).
      o.batch = std::max(1, 4096 / w);
      // One pixel more, the rows starting at the second: the codec's colour conversion writes
      // rows it finds aligned past the cache, and the shrinker reads them right after.
      o.rows.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(o.batch) + 1);
      o.shrink.emplace(w, h, *o.bitmap);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Everything between setjmp and a possible longjmp lives in this function; no C++ object
// with a destructor is created in here, so the jump skips none. Returns false with the
// reason in `message`. With `out` null only the header is read.
bool Run(const unsigned char* data, std::size_t size, int areaW, int areaH, JpegInfo* info,
         Output* out, char* message, std::size_t messageSize) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = '\0';

  if (setjmp(err.jump)) {
    std::snprintf(message, messageSize, "%s", err.message[0] ? err.message : "broken picture");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxCodecMemory;
  std::memset(&progress, 0, sizeof progress);
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;

  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  CheckDeclaredSize(reinterpret_cast<j_common_ptr>(&cinfo), cinfo.image_width, cinfo.image_height);
  info->width = static_cast<int>(cinfo.image_width);
  info->height = static_cast<int>(cinfo.image_height);
  info->components = cinfo.num_components;
  info->progressive = cinfo.progressive_mode != 0;
  if (!out) {
    jpeg_destroy_decompress(&cinfo);
    return true;
  }

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(JpegScaleDenominator(info->width, info->height, areaW, areaH));
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) Fail(reinterpret_cast<j_common_ptr>(&cinfo), "unsupported colour layout");

  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  if (!BeginOutput(*out, w, h, areaW, areaH)) Fail(reinterpret_cast<j_common_ptr>(&cinfo), "out of memory");

  RowShrinker* shrink = out->shrink ? &*out->shrink : nullptr;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    if (!shrink) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(out->bitmap->Row(y));
      if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) Fail(reinterpret_cast<j_common_ptr>(&cinfo), "picture ends early");
      if (cmyk) CmykRowToRgba(row, w, cinfo.saw_Adobe_marker != 0);
      continue;
    }
    const int n = std::min(out->batch, h - y);
    for (int k = 0; k < n; ++k) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(out->rows.data() + 1 + static_cast<std::size_t>(k) * w);
      if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) Fail(reinterpret_cast<j_common_ptr>(&cinfo), "picture ends early");
      if (cmyk) CmykRowToRgba(row, w, cinfo.saw_Adobe_marker != 0);
    }
    for (int k = 0; k < n; ++k) shrink->Push(out->rows.data() + 1 + static_cast<std::size_t>(k) * w);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool ReadJpegInfo(const unsigned char* data, std::size_t size, JpegInfo& info, std::string* why) {
  info = JpegInfo();
  if (const char* bad = BadInput(data, size)) return Failed(bad, why);
  char message[JMSG_LENGTH_MAX + 1];
  if (!Run(data, size, 0, 0, &info, nullptr, message, sizeof message)) {
    info = JpegInfo();
    return Failed(message, why);
  }
  return true;
}

bool DecodeJpeg(const unsigned char* data, std::size_t size, const JpegDecodeOptions& options, render::Bitmap& out,
                std::string* why, JpegInfo* info) {
  JpegInfo header;
  Output o;
  o.bitmap = &out;
  o.shrinkToFit = options.shrinkToFit;
  char message[JMSG_LENGTH_MAX + 1];
  const char* bad = BadInput(data, size);
  if (!bad && !Run(data, size, options.areaWidth, options.areaHeight, &header, &o, message, sizeof message))
    bad = message;
  if (bad) {
    out = render::Bitmap();
    return Failed(bad, why);
  }
  if (info) *info = header;
  return true;
}

}  // namespace kalmira
