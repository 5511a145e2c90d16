/*
 * Checks text measuring and drawing: sizes, face selection, Polish letters, decoration lines,
 * colour and the behaviour when font files are missing. Helpers build a font, draw black text on
 * white at (5, 5), and reduce the bitmap to darkness values or ink rows, which the tests compare
 * with MeasureText. Most comparisons are relative, such as bold against plain, so they do not
 * depend on exact glyph shapes. The font engine is shared state: the last test replaces it and
 * must put the default back before its checks run.
 */
#include <gtest/gtest.h>

#include "forms/render/pixels.h"

#include <climits>
#include <string>

#include "forms/render/font_engine.h"
#include "forms/render/painter.h"
#include "forms/render/text.h"

namespace kalmira::render {
namespace {

using pixels::kWhite;

// The sign of height matters: negative gives the em size in pixels, positive the height of the
// whole cell.
FontSpec Arial(int height, bool bold = false) {
  FontSpec f;
  f.Name = "Arial";
  f.Height = height;
  f.Bold = bold;
  return f;
}

// Turns a UTF-8 literal into the single-byte text the painter takes, so a Polish letter of two
// UTF-8 bytes becomes one character.
AnsiString Cp(const char* utf8) { return AnsiString::FromUtf8(utf8); }

// Darkness of every pixel of a black-on-white drawing.
std::vector<int> Coverage(const Bitmap& b) {
  std::vector<int> c;
  c.reserve(b.Pixels().size());
  // Black on white gives equal colour channels, so the low byte is enough: 0 is untouched paper,
  // 255 full ink.
  for (std::uint32_t p : b.Pixels()) c.push_back(255 - static_cast<int>(p & 0xFF));
  return c;
}

// The tests below add the same 5 to cell sizes to find edges in the bitmap. Text running past w or
// h is cut off, so large sizes need a larger bitmap.
Bitmap Draw(const FontSpec& f, const AnsiString& text, int w = 200, int h = 80) {
  Bitmap b(w, h, kWhite);
  Painter p(b);
  p.SetFont(f);
  p.TextOut(5, 5, text, 0);
  return b;
}

// Rows holding ink, as [first, last].
std::pair<int, int> InkRows(const Bitmap& b) {
  // Stays {-1, -1} when nothing was drawn.
  int first = -1, last = -1;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(x, y) != kWhite) {
        if (first < 0) first = y;
        last = y;
        // One inked pixel settles the row, so the scan moves on to the next.
        break;
      }
  return {first, last};
}

TEST(TextMeasure, WidthsAddUpAndGrowWithBoldAndSize) {
  Bitmap b(10, 10);
  Painter p(b);
  p.SetFont(Arial(-37));
  const int w = p.TextWidth("W"), ww = p.TextWidth("WW");
  EXPECT_GT(w, 20);
  // Exact equality means that each character adds a whole number of pixels, whatever stands next
  // to it.
  EXPECT_EQ(ww, 2 * w);
  EXPECT_EQ(p.TextWidth(""), 0);
  // Text may therefore be split and measured in pieces without the sum drifting.
  EXPECT_EQ(p.TextWidth("jaki?"), p.TextWidth("ja") + p.TextWidth("ki?"));
  const int plain = p.TextWidth("Dobrze");
  p.SetFont(Arial(-37, true));
  EXPECT_GT(p.TextWidth("Dobrze"), plain);
  int lastW = 0, lastH = 0;
  // Each step adds 3 pixels to the em. The cell height must grow every time, but the width is only
  // required not to shrink.
  for (int px = 6; px <= 120; px += 3) {
    const TextSize s = MeasureText(Arial(-px), "Wygrana");
    EXPECT_GE(s.cx, lastW) << px;
    EXPECT_GT(s.cy, lastH) << px;
    lastW = s.cx, lastH = s.cy;
  }
}

TEST(TextMeasure, CellHeightFollowsTheHeightConvention) {
  // A positive height is the cell itself; a negative one the em, so the cell is taller.
  for (int h : {9, 13, 20, 41, 64}) EXPECT_EQ(MeasureText(Arial(h), "Ag").cy, h) << h;
  const TextSize em37 = MeasureText(Arial(-37), "Ag");
  EXPECT_GE(em37.cy, 40);
  EXPECT_LE(em37.cy, 43);
  FontSpec points = Arial(0);
  // 28 points at 96 dpi are 28 * 96 / 72 = 37.33 pixels, stored as height -37, so the cell must
  // equal that of em37.
  points.SetSize(28);
  EXPECT_EQ(MeasureText(points, "Ag").cy, em37.cy);
  // The painter's measurement is the same as the one without a target.
  Bitmap b(1, 1);
  Painter p(b);
  p.SetFont(Arial(-37, true));
  const TextSize viaPainter = p.TextExtent(Cp("Źle"));
  const TextSize direct = MeasureText(Arial(-37, true), Cp("Źle"));
  EXPECT_EQ(viaPainter.cx, direct.cx);
  EXPECT_EQ(viaPainter.cy, direct.cy);
}

TEST(TextMeasure, FaceNamesMapToLiberationFamilies) {
  // Width serves as the fingerprint of the face chosen: names that map to the same face measure
  // the same.
  auto width = [](const char* name, const char* text) {
    FontSpec f = Arial(-30);
    f.Name = name;
    return MeasureText(f, text).cx;
  };
  EXPECT_EQ(width("Courier New", "iii"), width("Courier New", "WWW"));  // monospaced
  EXPECT_NE(width("Arial", "iii"), width("Arial", "WWW"));
  EXPECT_NE(width("Times New Roman", "Kalmira test"), width("Arial", "Kalmira test"));
  // An old system face, an unknown name and a different letter case must all end up on the same
  // face as Arial.
  EXPECT_EQ(width("MS Sans Serif", "Kalmira test"), width("Arial", "Kalmira test"));
  EXPECT_EQ(width("No Such Face", "Kalmira test"), width("Arial", "Kalmira test"));
  EXPECT_EQ(width("arial", "Kalmira test"), width("Arial", "Kalmira test"));
  // Italic is its own face: same advances in this family, slanted ink.
  FontSpec italic = Arial(-30);
  italic.Italic = true;
  EXPECT_EQ(MeasureText(italic, "Kalmira").cx, MeasureText(Arial(-30), "Kalmira").cx);
  // Because the widths agree, only the pixels can show that another face was used.
  EXPECT_NE(Coverage(Draw(italic, "lI")), Coverage(Draw(Arial(-30), "lI")));
}

TEST(TextMeasure, AnyByteAndAnySizeIsSafe) {
  std::string all;
  // Byte 0 is included; std::string keeps it as an ordinary character.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const AnsiString text(all);
  // INT_MIN has no positive counterpart in int, so turning a negative height into an em size must
  // not simply negate it.
  for (int h : {INT_MIN, -100000, -1, 0, 1, 100000, INT_MAX}) {
    SCOPED_TRACE(h);
    const TextSize s = MeasureText(Arial(h), text);
    EXPECT_GE(s.cx, 0);
    EXPECT_GT(s.cy, 0);
    // The cell is taller than the em, so the bound is twice the largest em rather than the em
    // itself.
    EXPECT_LE(s.cy, 2 * kMaxEmPixels);
    Bitmap b(64, 64, kWhite);
    Painter p(b);
    p.SetFont(Arial(h));
    // Starting at a negative position makes glyphs cross the top and left edges of the target.
    p.TextOut(-30, -20, text, 0);
  }
  // At the largest size the glyph cache cannot hold every glyph; redrawn text is the same.
  const Bitmap first = Draw(Arial(-kMaxEmPixels), "Ag", 1200, 1200);
  (void)MeasureText(Arial(-kMaxEmPixels), text);
  EXPECT_EQ(Draw(Arial(-kMaxEmPixels), "Ag", 1200, 1200).Pixels(), first.Pixels());
  // Control characters take no room and leave no box.
  EXPECT_EQ(MeasureText(Arial(-20), "a\r\n\tb").cx, MeasureText(Arial(-20), "ab").cx);
  // Compared with empty text, so even a faint mark for a control character would fail.
  EXPECT_EQ(Coverage(Draw(Arial(-20), "\x01\x1f\x7f")), Coverage(Draw(Arial(-20), "")));
}

TEST(TextDraw, InkSitsOnTheBaselineInsideTheCell) {
  const FontSpec f = Arial(-37);
  const TextSize cell = MeasureText(f, "H");
  // Both rows are inclusive, while the cell covers rows 5 up to but not including 5 + cell.cy.
  const auto [hTop, hBottom] = InkRows(Draw(f, "H"));
  const auto [gTop, gBottom] = InkRows(Draw(f, "g"));
  EXPECT_GE(hTop, 5);
  EXPECT_LT(gBottom, 5 + cell.cy);
  EXPECT_GT(gBottom, hBottom);  // the descender goes below the baseline
  // Ink starts near the cell's left edge and ends within the advance.
  const Bitmap h = Draw(f, "H");
  // The start values lie outside the bitmap, so the first inked pixel replaces both.
  int minX = 1000, maxX = -1;
  for (int y = 0; y < h.Height(); ++y)
    for (int x = 0; x < h.Width(); ++x)
      if (h.At(x, y) != kWhite) minX = std::min(minX, x), maxX = std::max(maxX, x);
  EXPECT_GE(minX, 5);
  EXPECT_LT(maxX, 5 + cell.cx);
  // Edges are anti-aliased: some grey, not only black and white.
  int grey = 0;
  // Values within 10 of pure white or black are not counted, so only real edge blending adds up.
  for (int c : Coverage(Draw(f, "Ogród"))) grey += c > 10 && c < 245;
  EXPECT_GT(grey, 20);
}

TEST(TextDraw, PolishLettersAreDrawnAsTheirOwnGlyphs) {
  const FontSpec f = Arial(-37);
  const FaceRequest req = ResolveFont(f);
  // A face opened directly gives single glyph images, which can be compared with the box without
  // going through the painter.
  auto face = MakeFreeTypeEngine()->Open(req);
  const GlyphImage missing = face->Glyph(U'\uE000');  // the font's box for unknown characters
  const char* pairs[][2] = {{"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"}, {"ó", "o"},
                            {"ś", "s"}, {"ź", "z"}, {"ż", "z"}, {"Ą", "A"}, {"Ć", "C"}, {"Ę", "E"},
                            {"Ł", "L"}, {"Ń", "N"}, {"Ó", "O"}, {"Ś", "S"}, {"Ź", "Z"}, {"Ż", "Z"}};
  for (const auto& pr : pairs) {
    SCOPED_TRACE(pr[0]);
    const AnsiString letter = Cp(pr[0]);
    // Had the conversion failed or left two bytes, the ink comparison below would be about
    // different text.
    ASSERT_EQ(letter.Length(), 1);
    const auto withMark = Coverage(Draw(f, letter)), base = Coverage(Draw(f, Cp(pr[1])));
    long long markInk = 0, baseInk = 0;
    for (int c : withMark) markInk += c;
    for (int c : base) baseInk += c;
    // More ink alone is not proof, since a box for an unknown character could also be darker than
    // the plain letter; the glyph comparison below rules that out.
    EXPECT_GT(markInk, baseInk);  // the diacritic adds ink
    // The byte is mapped back to Unicode through code page 1250, because the face is asked by code
    // point.
    const GlyphImage g = face->Glyph(cp1250::ToUnicode(letter.ByteAt(0)));
    // Only a match in width, height and coverage together means the box; another glyph may share
    // its size.
    EXPECT_FALSE(g.width == missing.width && g.height == missing.height && g.coverage == missing.coverage);
  }
}

TEST(TextDraw, UnderlineAndStrikeOutAddLinesAcrossTheText) {
  FontSpec f = Arial(-30);
  const Bitmap plain = Draw(f, "mama");
  f.Underline = true;
  const Bitmap under = Draw(f, "mama");
  // Cleared first, so the next drawing shows the strike-out line alone.
  f.Underline = false;
  f.StrikeOut = true;
  const Bitmap strike = Draw(f, "mama");
  const TextSize s = MeasureText(f, "mama");
  // The row just below the last ink: if that ink is in row 34, baseline is 35.
  const int baseline = 5 + (InkRows(plain).second + 1 - 5);  // "mama" has no descender
  auto rowInk = [](const Bitmap& b, int y) {
    int n = 0;
    for (int x = 0; x < b.Width(); ++x) n += b.At(x, y) != kWhite;
    return n;
  };
  bool underlineFound = false;
  // The line must span the full advance, s.cx pixels, in a row that is blank without the
  // underline.
  for (int y = baseline; y < 5 + s.cy; ++y) underlineFound |= rowInk(under, y) == s.cx && rowInk(plain, y) == 0;
  EXPECT_TRUE(underlineFound);
  bool strikeFound = false;
  // Above the baseline the letters have ink of their own, so the sign of the line is a row inked
  // over exactly the whole width.
  for (int y = 5; y < baseline; ++y) strikeFound |= rowInk(strike, y) == s.cx;
  EXPECT_TRUE(strikeFound);
}

TEST(TextDraw, ColourIsApplied) {
  Bitmap b(100, 50, kWhite);
  Painter p(b);
  FontSpec f = Arial(-30);
  f.Color = RGB(0, 0, 255);
  p.SetFont(f);
  p.TextOut(2, 2, "I");  // the font's colour
  bool blue = false;
  // Needs at least one fully covered pixel, since blended edges are paler than the pure colour.
  for (std::uint32_t px : b.Pixels()) blue |= px == ToPixel(RGB(0, 0, 255));
  EXPECT_TRUE(blue);
}

TEST(TextFallback, MissingFontFilesMeasureSanelyDrawNothingAndSayItOnce) {
  // Replaces the engine used by MeasureText and Painter alike, so both are tested without fonts.
  SetFontEngine(MakeFreeTypeEngine("/nonexistent-font-folder"));
  ::testing::internal::CaptureStderr();
  const TextSize one = MeasureText(Arial(-20), "W");
  const TextSize two = MeasureText(Arial(-20), "WW");
  const TextSize cell = MeasureText(Arial(24), "W");
  // A different size of the same face needs the same file, and must not repeat the message.
  MeasureText(Arial(-40), "W");  // same file again
  FontSpec underlined = Arial(-20);
  // The underline needs no glyphs, so this checks that it too is left out when the font is
  // missing.
  underlined.Underline = true;
  const Bitmap drawn = Draw(underlined, "Wygrana");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Restored before any check, because a failing ASSERT leaves the test at once and later tests
  // would run without fonts.
  SetFontEngine(nullptr);
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_GT(one.cy, 20);
  // Even without a font, a positive height is still the exact cell height.
  EXPECT_EQ(cell.cy, 24);
  for (std::uint32_t px : drawn.Pixels()) ASSERT_EQ(px, kWhite);
  const std::string path = "/nonexistent-font-folder/LiberationSans-Regular.ttf";
  ASSERT_NE(err.find(path), std::string::npos) << err;
  // The first and last occurrence being the same means the path appears once. The check above is
  // needed first, as both searches would also agree if it were absent.
  EXPECT_EQ(err.find(path), err.rfind(path)) << err;
  // Back on the real fonts.
  EXPECT_NE(Coverage(Draw(Arial(-20), "W")), Coverage(Draw(Arial(-20), "")));
}

}  // namespace
}  // namespace kalmira::render
