// Drawing commands read from the input: every primitive with any coordinates, pen, font
// size and text bytes must stay inside the target.
// fuzz-links: kalmira_render
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "forms/render/painter.h"

namespace {
using namespace kalmira;
using namespace kalmira::render;

// Cursor over the fuzz input: p is the next byte and n how many remain. Reading past the end
// yields zeros instead of stopping, so a command cut off by the end of the input still runs.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  // Takes up to four bytes; missing ones stay zero, so no bytes left gives 0.
  int Int() {
    std::int32_t v = 0;
    const std::size_t k = n < 4 ? n : 4;
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
  }
  std::uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  // Mostly small coordinates, sometimes extreme ones.
  int Coord() {
    // With the top bit clear the byte maps 0..127 to -40..87, which straddles the target's edges.
    // With it set, the byte itself is dropped and the next four bytes give a full-range int.
    const std::uint8_t b = Byte();
    return b & 0x80 ? Int() : static_cast<int>(b) - 40;
  }
  Rect R() { return {Coord(), Coord(), Coord(), Coord()}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  Bitmap target(48 + in.Byte() % 32, 32 + in.Byte() % 32, 0xFFFFFFFFu);
  Bitmap picture(1 + in.Byte() % 40, 1 + in.Byte() % 40, 0xFF336699u);
  Painter p(target);
  // A lone last byte becomes the pen, and the command then reads as 0, Save.
  for (int steps = 0; steps < 64 && in.n > 0; ++steps) {
    // Signed, so widths run from -128 to 127, zero and negatives included.
    const int pen = static_cast<std::int8_t>(in.Byte());
    switch (in.Byte() % 14) {
      case 0: p.Save(); break;
      case 1: p.Restore(); break;
      case 2: p.Translate(in.Coord(), in.Coord()); break;
      case 3: p.ClipTo(in.R()); break;
      case 4: p.FillRect(in.R(), in.Byte()); break;
      case 5: p.FrameRect(in.R(), 0, pen); break;
      case 6: p.Line({in.Coord(), in.Coord()}, {in.Coord(), in.Coord()}, 0, pen); break;
      case 7: p.FillEllipse(in.R(), 0); break;
      case 8: p.FrameEllipse(in.R(), 0, pen); break;
      case 9: {
        // Zero to seven points, so empty and degenerate polygons are drawn too.
        std::vector<Point> pts(in.Byte() % 8);
        for (Point& q : pts) q = {in.Coord(), in.Coord()};
        p.FillPolygon(pts, 0);
        break;
      }
      case 10: p.FrameRoundRect(in.R(), Point{in.Coord(), in.Coord()}, 0, pen); break;
      case 11: p.DrawImage(picture, in.R(), static_cast<ImageFit>(in.Byte() % 4)); break;
      case 12: {
        FontSpec f;
        // The remainder keeps its sign: heights run from -299 to 299.
        f.Height = in.Coord() % 300;
        f.Bold = pen & 1;
        f.Italic = pen & 2;
        f.Underline = pen & 4;
        p.SetFont(f);
        std::string text;
        for (int i = in.Byte() % 12; i > 0; --i) text += static_cast<char>(in.Byte());
        p.TextOut(in.Coord(), in.Coord(), AnsiString(text));
        (void)p.TextExtent(AnsiString(text));
        break;
      }
      case 13: p.LineF({in.Coord() / 3.0, in.Coord() / 3.0}, {in.Coord() / 3.0, in.Coord() / 3.0}, 0, pen / 4.0); break;
    }
  }
  return 0;
}
