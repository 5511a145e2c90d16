#pragma once
// What kalmira-dat knows of the exercise's two word lists: packing a therapist's lists
// written in UTF-8, and telling which pictures and sounds they name that a file lacks.
#include <string>
#include <vector>

#include "text/ansi_string.h"

namespace kalmira::dattool {

// One of the exercise's two word lists (letter case ignored).
bool IsWordList(const AnsiString& entryName);

// For the word lists of a packed folder (any other entry is left alone): a UTF-8 text
// (with or without a byte-order mark) becomes Windows-1250, which the exercise reads.
// False with "line N: ..." in `error` when a character has no Windows-1250 form.
bool PrepareWordList(const AnsiString& entryName, std::vector<unsigned char>& bytes, std::string& error);

struct WordListReport {
  std::vector<std::string> missing;  // pictures and sounds no entry answers to
  std::vector<std::string> notes;    // lists absent, lines the exercise will not use
};
// Reads the word lists of a data file (native path) as the exercise does. Messages are
// UTF-8, e.g. `qel_Kalmira.txt, level 1, item 2 (duży pies): no picture "fot\duży pies.jpg"`.
WordListReport CheckWordLists(const std::string& file);

}  // namespace kalmira::dattool
