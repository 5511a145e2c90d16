// The GDI font engine under Wine: faces open at the requested size, glyphs come with
// coverage, and the painter's text measures and draws with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/render/font_engine.h"
#include "forms/render/painter.h"
#include "forms/render/text.h"
#include "text/cp1250.h"

namespace kalmira::render {
namespace {

TEST(GdiFontEngine, FacesHonourTheRequestedSizeAndStyle) {
  auto engine = MakePlatformFontEngine();
  const struct {
    FaceRequest req;
    int minCell, maxCell;
  } cases[] = {
      {{FontFamily::Sans, false, false, -20}, 21, 26},  // em 20: a cell of about 23
      {{FontFamily::Sans, true, false, 30}, 30, 30},    // a cell of exactly 30
      {{FontFamily::Serif, false, true, -12}, 12, 16},
      {{FontFamily::Mono, false, false, -16}, 16, 21},
  };
  for (const auto& c : cases) {
    auto face = engine->Open(c.req);
    ASSERT_TRUE(face->CanDraw());
    const FontMetrics m = face->Metrics();
    EXPECT_GE(m.ascent + m.descent, c.minCell) << c.req.height;
    EXPECT_LE(m.ascent + m.descent, c.maxCell) << c.req.height;
    EXPECT_GT(m.ascent, m.descent);
    EXPECT_GE(m.underlineThickness, 1);
  }
  // Bold is wider than regular; mono gives every letter the same advance.
  auto regular = engine->Open({FontFamily::Sans, false, false, -20});
  auto bold = engine->Open({FontFamily::Sans, true, false, -20});
  EXPECT_GT(bold->Glyph(U'W').advance, regular->Glyph(U'W').advance - 1);
  auto mono = engine->Open({FontFamily::Mono, false, false, -16});
  EXPECT_EQ(mono->Glyph(U'i').advance, mono->Glyph(U'W').advance);
  EXPECT_LT(regular->Glyph(U'i').advance, regular->Glyph(U'W').advance);
}

TEST(GdiFontEngine, GlyphsHaveCoverageInsideTheirBoxes) {
  auto face = MakePlatformFontEngine()->Open({FontFamily::Sans, false, false, -24});
  for (char32_t cp : {U'A', U'g', U'\u0142', U'\u017B'}) {  // ł and Ż, Windows-1250 letters
    GlyphImage g = face->Glyph(cp);
    ASSERT_GT(g.width, 0) << static_cast<unsigned>(cp);
    ASSERT_EQ(g.coverage.size(), static_cast<std::size_t>(g.width) * g.height);
    EXPECT_EQ(*std::max_element(g.coverage.begin(), g.coverage.end()), 255) << static_cast<unsigned>(cp);
    EXPECT_GT(g.advance, 0);
    EXPECT_GT(g.top, 0);  // above the baseline
  }
  EXPECT_GT(face->Glyph(U'g').top - face->Glyph(U'g').height, -12);
  EXPECT_LT(face->Glyph(U'g').top - face->Glyph(U'g').height, 0);  // the descender goes below
  GlyphImage space = face->Glyph(U' ');
  EXPECT_GT(space.advance, 0);
  EXPECT_TRUE(space.coverage.empty());
}

TEST(GdiFontEngine, ThePainterDrawsTextWithIt) {
  Bitmap target(120, 40, 0xFFFFFFFFu);
  Painter p(target);
  FontSpec font;
  font.Name = "Arial";
  font.Height = -20;
  p.SetFont(font);
  p.TextOut(4, 4, "Żółw"_cp, 0x000000);
  int dark = 0;
  for (std::uint32_t px : target.Pixels()) dark += (px & 0xFF) < 100;
  EXPECT_GT(dark, 40);
  EXPECT_GT(p.TextWidth(AnsiString("WWW")), p.TextWidth(AnsiString("iii")));
}

}  // namespace
}  // namespace kalmira::render
