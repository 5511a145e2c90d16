/*
 * Checks the Windows-1250 tables from both sides: all 256 bytes must survive a trip through
 * Unicode and UTF-8, and the Polish letters must have fixed byte values. The round trip alone
 * would pass with two letters swapped in both directions, which the fixed values catch. Case
 * mapping, replacement of unmappable text and the _cp literal build on the same conversion.
 */
#include "text/cp1250.h"

#include <gtest/gtest.h>

#include "text/ansi_string.h"

using namespace kalmira;

TEST(Cp1250, EveryByteRoundTripsThroughUnicodeAndUtf8) {
  for (int b = 0; b < 256; ++b) {
    char32_t u = cp1250::ToUnicode(static_cast<unsigned char>(b));
    auto back = cp1250::FromUnicode(u);
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(cp1250::FromUtf8(cp1250::ToUtf8(one)), one) << b;
  }
}

TEST(Cp1250, PolishLettersHaveTheirCodePageBytes) {
  struct Case { const char* utf8; unsigned char byte; } cases[] = {
      {"ą", 0xB9}, {"ć", 0xE6}, {"ę", 0xEA}, {"ł", 0xB3}, {"ń", 0xF1}, {"ó", 0xF3}, {"ś", 0x9C},
      {"ź", 0x9F}, {"ż", 0xBF}, {"Ą", 0xA5}, {"Ć", 0xC6}, {"Ę", 0xCA}, {"Ł", 0xA3}, {"Ń", 0xD1},
      {"Ó", 0xD3}, {"Ś", 0x8C}, {"Ź", 0x8F}, {"Ż", 0xAF}, {"€", 0x80}, {"„", 0x84}, {"”", 0x94}};
  for (const auto& c : cases) {
    std::string bytes = cp1250::FromUtf8(c.utf8);
    // Asserted, since bytes[0] below needs a byte to read.
    ASSERT_EQ(bytes.size(), 1u) << c.utf8;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.byte) << c.utf8;
  }
}

TEST(Cp1250, CaseMappingCoversAccentedCapitals) {
  EXPECT_EQ(AnsiString::FromUtf8("ŻÓŁTY.JPG Ą Ś Ź ŔB").LowerCase().ToUtf8(), "żółty.jpg ą ś ź ŕb");
  EXPECT_EQ(AnsiString::FromUtf8("ąćęłńóśźż").UpperCase().ToUtf8(), "ĄĆĘŁŃÓŚŹŻ");
  // No case: multiplication sign, sharp s, punctuation.
  EXPECT_EQ(AnsiString::FromUtf8("×ß;\\").LowerCase().ToUtf8(), "×ß;\\");
  EXPECT_TRUE(AnsiString::FromUtf8("Std\\Clock_ŻÓŁ.BMP").EqualsIgnoreCase(AnsiString::FromUtf8("std\\clock_żół.bmp")));
}

TEST(Cp1250, TextOutsideTheCodePageBecomesQuestionMarks) {
  // The three UTF-8 bytes of one character give one question mark, not three.
  EXPECT_EQ(cp1250::FromUtf8("a日b"), "a?b");
  EXPECT_EQ(cp1250::FromUtf8("x\xC3"), "x?");       // truncated sequence
  EXPECT_EQ(cp1250::FromUtf8("\xC0\x80"), "?");       // overlong encoding of NUL
}

TEST(CpLiteral, ConvertsAtCompileTime) {
  constexpr auto lit = "ŹLE"_cp;
  // Three letters take one byte each here; in UTF-8 the Ź alone takes two.
  static_assert(sizeof(lit.data) == 4);
  AnsiString s = "MINĄŁ CZAS TRENINGU"_cp;
  // Length counts code page bytes: 5 + 1 + 4 + 1 + 8 = 19, where UTF-8 would need 21.
  EXPECT_EQ(s.Length(), 19);
  EXPECT_EQ(s.ByteAt(3), 0xA5);
  EXPECT_EQ(s.ToUtf8(), "MINĄŁ CZAS TRENINGU");
  EXPECT_EQ(AnsiString(""_cp), "");
}
