/*
 * Compares AnsiString and the ReplaceAll pair with expected values, using tables where one rule
 * has many inputs. The number table drives both ToInt and ToIntDef, so each text that makes the
 * first throw must make the second return its default. Expected strings are plain bytes, so no
 * code page conversion takes part.
 */
#include "text/ansi_string.h"

#include <gtest/gtest.h>

using namespace kalmira;

TEST(AnsiString, NullIsEmptyAndConcatenates) {
  AnsiString a(static_cast<const char*>(nullptr));
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_STREQ(a.c_str(), "");
  EXPECT_EQ(a + "x" + AnsiString("y") + 'z', "xyz");
}

TEST(AnsiString, OrdersAsUnsignedBytes) {
  // 0xB9 is 185 unsigned but -71 as a signed char, which would sort before 'z' (122).
  AnsiString plain("zebra"), accented("\xB9");  // ą sorts after every ASCII letter
  EXPECT_LT(plain, accented);
  EXPECT_LT(AnsiString("abc"), AnsiString("abcd"));
}

TEST(AnsiString, ToIntAcceptsOnlyWholeNumbers) {
  struct Case { const char* text; bool ok; int value; } cases[] = {
      {"12", true, 12}, {" -7 ", true, -7}, {"+3", true, 3}, {"", false, 0}, {"abc", false, 0},
      {"1,5", false, 0}, {"1.5", false, 0}, {"-", false, 0}, {"99999999999", false, 0}, {"2147483647", true, 2147483647}};
  // 99999999999 does not fit an int and must fail rather than wrap; 2147483647 is the largest
  // value that does.
  for (const auto& c : cases) {
    if (c.ok) {
      EXPECT_EQ(AnsiString(c.text).ToInt(), c.value) << c.text;
    } else {
      EXPECT_THROW(AnsiString(c.text).ToInt(), EConvertError) << c.text;
      EXPECT_EQ(AnsiString(c.text).ToIntDef(-1), -1) << c.text;
    }
  }
}

TEST(AnsiString, SubstrPastTheEndIsEmpty) {
  AnsiString s("abc");
  EXPECT_EQ(s.substr(5), "");
  EXPECT_EQ(s.substr(1, 10), "bc");
  EXPECT_EQ(s.Trim(), "abc");
  EXPECT_EQ(AnsiString(" \t a b\r\n").Trim(), "a b");
}

TEST(ReplaceAll, OnePassLeftToRightCaseSensitive) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* out;
  } cases[] = {
      {"v:\\a v:\\b", "v:\\", "fot\\", "fot\\a fot\\b"},
      {"V:\\a", "v:\\", "fot\\", "V:\\a"},
      {"a;  b", "; ", ";", "a; b"},  // what the replacement leaves is not searched again
      {"aaa", "aa", "a", "aa"},
      {"x\ny\n", "\n", "\r\n", "x\r\ny\r\n"},
      {"abc", "", "z", "abc"},
      {"", "a", "b", ""},
  };
  // In "aaa" the first "aa" becomes "a", the search goes on behind it and the last "a" is copied,
  // giving "aa".
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), AnsiString(c.out)) << c.text;
  std::string reused = "old contents";
  ReplaceAllInto(reused, "p:\\kot.wav", "p:\\", "wav\\");
  EXPECT_EQ(reused, "wav\\kot.wav");
}
