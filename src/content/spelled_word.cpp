/*
 * Breaks a text into one-byte letters, with underscores as spaces and punctuation left out, then
 * joins them into text_.
 */
#include "content/spelled_word.h"

namespace kalmira {

CLiterowanyWyraz::CLiterowanyWyraz(const AnsiString& text) {
  for (char c : text) {
    switch (c) {
      case '.':
      case '!':
      case '?':
        // A later mark overwrites an earlier one: "a?b!" leaves '!' here and "ab" as text.
        Terminator = AnsiString(1, c);
        break;
      case ',':
      case '(':
      case ')':
      case '/':
      case '|':
        break;
      case '_':
        Letters.emplace_back(1, ' ');
        break;
      default:
        Letters.emplace_back(1, c);
        break;
    }
  }
  for (const AnsiString& l : Letters) text_ += l;
}

AnsiString FirstWord(const AnsiString& text) {
  std::size_t space = text.find(' ');
  // A leading space gives an empty word.
  return space == AnsiString::npos ? text : text.substr(0, space);
}

}  // namespace kalmira
