/*
 * Checks that Tokenize cuts text at any character of the delimiter set and appends the pieces to
 * the caller's vector. Neighbouring delimiters, as in "b;;c", give no empty token, and a '\r'
 * stays on its token unless it is listed as a delimiter.
 */
#include "media/string_manipulator.h"

#include <gtest/gtest.h>

using namespace kalmira;

TEST(Tokenize, CutsMaximalRunsBetweenDelimiters) {
  struct Case {
    AnsiString text, delimiters;
    std::vector<AnsiString> tokens;
  } cases[] = {
      {"   duży    dom  "_cp, " ", {"duży"_cp, "dom"}},
      {"", " ", {}},
      {"    ", " ", {}},
      {"abc", "", {"abc"}},
      {"", "", {}},
      {"kot pies\r", " ", {"kot", "pies\r"}},
      {"a,b;;c d", ",; ", {"a", "b", "c", "d"}},
      {"aAbBa", "A", {"a", "bBa"}},  // case-sensitive
      {"x", " ", {"x"}},
      {AnsiString("źle"_cp) + "\xB9z", "\xB9", {"źle"_cp, "z"}},  // bytes above 0x7F as delimiters
  };
  for (const Case& c : cases) {
    std::vector<AnsiString> tokens;
    CStringManipulator::Tokenize(c.text, c.delimiters, tokens);
    EXPECT_EQ(tokens, c.tokens) << "text: [" << c.text << "] delimiters: [" << c.delimiters << "]";
  }
}

TEST(Tokenize, AppendsBehindWhatIsThere) {
  std::vector<AnsiString> tokens{"old"};
  CStringManipulator sm;
  // The vector is not cleared first, so a caller reusing one must empty it.
  sm.Tokenize("new one", " ", tokens);
  EXPECT_EQ(tokens, (std::vector<AnsiString>{"old", "new", "one"}));
}
