// JPEG pictures through stb_image, for builds without libjpeg (the Windows DLL). The
// marker structure is walked here first: the declared size is checked before stb takes
// any pixel memory, and a file that ends before its end-of-image marker is refused (stb
// would fill the missing part with grey). The codec's DCT scaling is done afterwards by
// area averaging to the size the scaling would give. stb builds its Huffman tables from
// the counts as given and decodes with whatever table a scan names, so every table
// segment is checked whole here and a scan naming a table no segment defined is refused.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "media/jpeg/jpeg_input.h"
#include "media/jpeg_decoder.h"
#include "media/picture_shrink.h"

namespace kalmira {
namespace {

using jpeg_input::BadInput;
using jpeg_input::Failed;

constexpr int kMaxScans = 500;

struct Walk {
  JpegInfo info;
  bool sawFrame = false;
  // Bit t set: table t (0..3) has been defined by a segment so far.
  unsigned dcTables = 0, acTables = 0, quantTables = 0;
  // The frame's components: identifier and quantisation table.
  unsigned char compId[4] = {}, compQuant[4] = {};
};

unsigned Be16(const unsigned char* p) { return (static_cast<unsigned>(p[0]) << 8) | p[1]; }

void CheckFrame(const JpegInfo& info) {
  if (info.width <= 0 || info.height <= 0) throw EJpegError("empty picture");
  if (info.width > kMaxJpegSide || info.height > kMaxJpegSide ||
      static_cast<std::int64_t>(info.width) * info.height > kMaxJpegPixels)
    throw EJpegError("picture too large");
}

// A DHT segment: tables of class 0 (DC) or 1 (AC), id 0..3, whose 16 counts add to at
// most 256 and whose values all lie within the segment, filling it exactly.
void CheckHuffmanTables(const unsigned char* seg, std::size_t len, Walk& w) {
  if (len == 0) throw EJpegError("broken Huffman table");
  for (std::size_t at = 0; at < len;) {
    if (len - at < 17) throw EJpegError("broken Huffman table");
    const unsigned tc = seg[at] >> 4, th = seg[at] & 15;
    if (tc > 1 || th > 3) throw EJpegError("broken Huffman table");
    std::size_t values = 0;
    for (int i = 1; i <= 16; ++i) values += seg[at + i];
    if (values > 256) throw EJpegError("broken Huffman table");
    at += 17;
    if (len - at < values) throw EJpegError("broken Huffman table");
    at += values;
    (tc == 0 ? w.dcTables : w.acTables) |= 1u << th;
  }
}

// A DQT segment: tables of 64 entries, 8 or 16 bits each, id 0..3, filling it exactly.
void CheckQuantTables(const unsigned char* seg, std::size_t len, Walk& w) {
  if (len == 0) throw EJpegError("broken quantisation table");
  for (std::size_t at = 0; at < len;) {
    const unsigned pq = seg[at] >> 4, tq = seg[at] & 15;
    if (pq > 1 || tq > 3) throw EJpegError("broken quantisation table");
    const std::size_t size = 1 + (pq ? 128 : 64);
    if (len - at < size) throw EJpegError("broken quantisation table");
    at += size;
    w.quantTables |= 1u << tq;
  }
}

// A scan header: components of the frame, each with the tables this scan decodes with
// already defined (a DC refinement scan reads bits only; an AC scan needs no DC table).
void CheckScan(const unsigned char* seg, std::size_t len, const Walk& w) {
  if (len < 1) throw EJpegError("broken scan header");
  const unsigned ns = seg[0];
  if (ns < 1 || ns > 4 || len != 4 + 2u * ns) throw EJpegError("broken scan header");
  const unsigned ss = seg[1 + 2 * ns], ah = seg[3 + 2 * ns] >> 4;
  for (unsigned k = 0; k < ns; ++k) {
    const unsigned char id = seg[1 + 2 * k];
    const unsigned td = seg[2 + 2 * k] >> 4, ta = seg[2 + 2 * k] & 15;
    int c = 0;
    while (c < w.info.components && w.compId[c] != id) ++c;
    if (c == w.info.components) throw EJpegError("scan of a component the frame has not");
    if (!(w.quantTables >> w.compQuant[c] & 1)) throw EJpegError("quantisation table not defined");
    const bool needDc = w.info.progressive ? ss == 0 && ah == 0 : true;
    const bool needAc = w.info.progressive ? ss != 0 : true;
    if ((needDc && (td > 3 || !(w.dcTables >> td & 1))) || (needAc && (ta > 3 || !(w.acTables >> ta & 1))))
      throw EJpegError("Huffman table not defined");
  }
}

// Walks the markers from SOI. With `whole`, to the end-of-image marker (every scan's
// entropy-coded data skipped); without, until the frame header has been read.
Walk WalkMarkers(const unsigned char* d, std::size_t n, bool whole) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) throw EJpegError("not a JPEG picture");
  Walk w;
  int scans = 0;
  std::size_t i = 2;
  for (;;) {
    if (i >= n) throw EJpegError("picture ends early");
    if (d[i] != 0xFF) throw EJpegError("broken marker structure");
    while (i < n && d[i] == 0xFF) ++i;  // fill bytes
    if (i >= n) throw EJpegError("picture ends early");
    const unsigned char m = d[i++];
    if (m == 0xD9) {
      if (!w.sawFrame) throw EJpegError("no frame header");
      return w;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    if (m == 0xD8 || m == 0x00) throw EJpegError("broken marker structure");
    if (i + 2 > n) throw EJpegError("picture ends early");
    const std::size_t len = Be16(d + i);
    if (len < 2) throw EJpegError("broken marker length");
    if (i + len > n) throw EJpegError("picture ends early");
    const unsigned char* seg = d + i + 2;
    const std::size_t segLen = len - 2;
    const bool isFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (isFrame) {
      if (w.sawFrame) throw EJpegError("second frame header");
      if (segLen < 6) throw EJpegError("broken frame header");
      if (m != 0xC0 && m != 0xC1 && m != 0xC2) throw EJpegError("unsupported JPEG process");
      w.info.height = static_cast<int>(Be16(seg + 1));
      w.info.width = static_cast<int>(Be16(seg + 3));
      w.info.components = seg[5];
      w.info.progressive = m == 0xC2;
      if (w.info.components != 1 && w.info.components != 3 && w.info.components != 4)
        throw EJpegError("unsupported colour layout");
      if (segLen < 6 + 3u * w.info.components) throw EJpegError("broken frame header");
      for (int c = 0; c < w.info.components; ++c) {
        w.compId[c] = seg[6 + 3 * c];
        w.compQuant[c] = seg[8 + 3 * c];
        if (w.compQuant[c] > 3) throw EJpegError("broken frame header");
      }
      CheckFrame(w.info);
      w.sawFrame = true;
      if (!whole) return w;
    }
    if (m == 0xC4) CheckHuffmanTables(seg, segLen, w);
    if (m == 0xDB) CheckQuantTables(seg, segLen, w);
    i += len;
    if (m == 0xDA) {  // a scan: its entropy-coded data runs to the next real marker
      if (!w.sawFrame) throw EJpegError("scan before the frame header");
      CheckScan(seg, segLen, w);
      if (++scans > kMaxScans) throw EJpegError("too many scans");
      for (;;) {
        if (i + 1 >= n) throw EJpegError("picture ends early");
        if (d[i] == 0xFF && d[i + 1] != 0x00 && !(d[i + 1] >= 0xD0 && d[i + 1] <= 0xD7)) {
          // Fill bytes before a marker belong to the marker.
          std::size_t j = i + 1;
          while (j < n && d[j] == 0xFF) ++j;
          if (j >= n) throw EJpegError("picture ends early");
          if (d[j] != 0x00) break;
          i = j + 1;  // FF..FF 00: a stuffed byte
          continue;
        }
        ++i;
      }
    }
  }
}

// The whole picture at full size, or an EJpegError.
render::Bitmap DecodeFull(const unsigned char* data, std::size_t size, JpegInfo& info) {
  info = WalkMarkers(data, size, true).info;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) throw EJpegError(stbi_failure_reason() ? stbi_failure_reason() : "broken picture");
  if (w != info.width || h != info.height) {
    stbi_image_free(pixels);
    throw EJpegError("broken picture");
  }
  render::Bitmap full;
  try {
    full.Resize(w, h);
  } catch (const std::bad_alloc&) {
    stbi_image_free(pixels);
    throw EJpegError("out of memory");
  }
  // stb gives R,G,B,A bytes: the bitmap's 0xAABBGGRR on a little-endian machine.
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = full.Row(y);
    std::memcpy(row, pixels + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
  }
  stbi_image_free(pixels);
  return full;
}

}  // namespace

bool ReadJpegInfo(const unsigned char* data, std::size_t size, JpegInfo& info, std::string* why) {
  info = JpegInfo();
  if (const char* bad = BadInput(data, size)) return Failed(bad, why);
  try {
    info = WalkMarkers(data, size, false).info;
    return true;
  } catch (const EJpegError& e) {
    info = JpegInfo();
    return Failed(e.what(), why);
  }
}

bool DecodeJpeg(const unsigned char* data, std::size_t size, const JpegDecodeOptions& options, render::Bitmap& out,
                std::string* why, JpegInfo* info) {
  if (const char* bad = BadInput(data, size)) {
    out = render::Bitmap();
    return Failed(bad, why);
  }
  try {
    JpegInfo header;
    render::Bitmap full = DecodeFull(data, size, header);
    const int w = header.width, h = header.height;
    const int d = JpegScaleDenominator(w, h, options.areaWidth, options.areaHeight);
    render::Bitmap scaled = d == 1 ? std::move(full) : ShrinkPicture(full, (w + d - 1) / d, (h + d - 1) / d);
    if (options.shrinkToFit && options.areaWidth > 0 && options.areaHeight > 0)
      scaled = ShrinkToFit(std::move(scaled), options.areaWidth, options.areaHeight);
    if (out.Width() == scaled.Width() && out.Height() == scaled.Height()) {
      // The caller's pixel memory is kept when the size is the same, as with libjpeg.
      const auto& px = std::as_const(scaled).Pixels();
      std::copy(px.begin(), px.end(), out.Pixels().begin());
    } else {
      out = std::move(scaled);
    }
    if (info) *info = header;
    return true;
  } catch (const EJpegError& e) {
    out = render::Bitmap();
    return Failed(e.what(), why);
  } catch (const std::bad_alloc&) {
    out = render::Bitmap();
    return Failed("out of memory", why);
  }
}

}  // namespace kalmira
