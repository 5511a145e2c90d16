/*
 * Checks how a task text is cut into single letters: underscores become spaces, the other
 * punctuation is dropped, and the sentence mark is kept apart, with a full stop when the text has
 * none.
 */
#include "content/spelled_word.h"

#include <gtest/gtest.h>

using namespace kalmira;

TEST(CLiterowanyWyraz, DropsPunctuationAndRemembersTheTerminator) {
  struct Case {
    AnsiString text;
    AnsiString joined;
    const char* terminator;
  } cases[] = {
      {"czerwone_jablko.", "czerwone jablko", "."},
      {"(duży), kot!"_cp, "duży kot"_cp, "!"},
      {"a/b|c?", "abc", "?"},
      {"", "", "."},
      {"ab?cd.", "abcd", "."},  // the last mark wins
      {"żółty_dom"_cp, "żółty dom"_cp, "."},
      {"__", "  ", "."},
  };
  for (const Case& c : cases) {
    CLiterowanyWyraz w(c.text);
    EXPECT_EQ(w.Text(), c.joined) << c.text;
    EXPECT_EQ(w.Terminator, AnsiString(c.terminator)) << c.text;
    ASSERT_EQ(w.Letters.size(), c.joined.size());
    // Letters runs parallel to the joined text, one character per element, so the size assertion
    // above must hold before indexing.
    for (std::size_t i = 0; i < w.Letters.size(); ++i) EXPECT_EQ(w.Letters[i], AnsiString(1, c.joined[i]));
  }
  CLiterowanyWyraz none;
  EXPECT_EQ(none.Text(), AnsiString());
  EXPECT_EQ(none.Terminator, AnsiString("."));
  EXPECT_TRUE(none.Letters.empty());
}

TEST(FirstWord, StopsAtTheFirstSpace) {
  EXPECT_EQ(FirstWord("duży dom"_cp), AnsiString("duży"_cp));
  EXPECT_EQ(FirstWord("kot"), AnsiString("kot"));
  // A leading space is already the first space, so nothing precedes it.
  EXPECT_EQ(FirstWord(" kot"), AnsiString());
  EXPECT_EQ(FirstWord(""), AnsiString());
  EXPECT_EQ(FirstWord("a  b"), AnsiString("a"));
}
