#pragma once
#include <vector>

#include "text/ansi_string.h"

namespace kalmira {

class CStringManipulator {
 public:
  // Appends every maximal run of `text` holding no character of `delimiters` (a set of
  // single bytes, compared case-sensitively). `tokens` is not cleared first.
  static void Tokenize(const AnsiString& text, const AnsiString& delimiters, std::vector<AnsiString>& tokens);
};

}  // namespace kalmira
