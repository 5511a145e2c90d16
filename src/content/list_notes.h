#pragma once
// What the word-list loader and the resource check decide about a data file, told as they
// read it, for a tool that explains a file to its author (kalmira-dat check). The exercise
// itself only logs; these carry the same decisions, so no second copy of the rules exists.
#include <cstddef>
#include <functional>
#include <string_view>

namespace kalmira {

struct ListNote {
  enum Kind {
    kLineTooLong,          // longer than the loader reads as one line: skipped
    kTooFewWords,          // fewer words than an item needs: skipped
    kItemsBeforeFirstLevel,  // items ahead of the first POZIOM line: they open level 1
    kEmptyLevel,           // a POZIOM line no item follows: the level is left out
  };
  Kind kind;
  int material = 0;  // 0 adjectives alone, 1 adjective with noun
  int line = 0;      // 1-based line of the list (kEmptyLevel: its POZIOM line)
  std::size_t words = 0;   // kTooFewWords: the words found ...
  std::size_t needed = 0;  // ... and the words an item needs
  std::string_view firstWord;  // kTooFewWords: the line's first word (valid during the call)
};
using ListNoteObserver = std::function<void(const ListNote&)>;

struct MissingResource {
  enum Kind { kPicture, kSecondPicture, kSound, kSecondSound, kPhraseSound };
  Kind kind;
  int material = 0;
  int level = 0;  // 0-based index in the level table
  int item = 0;   // 0-based index in the level
  std::string_view name;  // the name as the log reports it (valid during the call)
};
using MissingResourceObserver = std::function<void(const MissingResource&)>;

}  // namespace kalmira
