#pragma once
// Takes a phrase of the word lists apart into characters, drops punctuation and joins
// the rest: "czerwone_jablko." -> "czerwone jablko" with terminator ".".
#include <vector>

#include "text/ansi_string.h"

namespace kalmira {

class CLiterowanyWyraz {
 public:
  CLiterowanyWyraz() = default;
  explicit CLiterowanyWyraz(const AnsiString& text);

  // The last sentence mark met (".", "!" or "?"), "." when none.
  AnsiString Terminator = ".";
  // The characters kept, one byte each, in text order.
  std::vector<AnsiString> Letters;

  // Letters joined without separators.
  const AnsiString& Text() const { return text_; }

 private:
  AnsiString text_;
};

// The characters up to the first space; the whole text without a space; empty when
// the text starts with one.
AnsiString FirstWord(const AnsiString& text);

}  // namespace kalmira
