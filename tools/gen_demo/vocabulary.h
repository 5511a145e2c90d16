#pragma once
// The demo vocabulary: a UTF-8 table of items grouped into levels, from which the
// generator writes the two word lists and learns which pictures and sounds to make.
#include <string>
#include <vector>

namespace kalmira::demo {

struct VocabItem {
  std::string adjective;  // UTF-8, one word
  std::string noun;       // UTF-8, one word
  std::string drawing;    // what the picture shows (pictures.cpp)
  std::string property;   // how it shows the adjective
  std::string card;       // masculine form naming the property card, or "-"
  int line = 0;           // in the source, for messages
};

struct VocabLevel {
  std::vector<VocabItem> items;
};

struct Vocabulary {
  std::vector<VocabLevel> materials[2];
};

// Parses the table. False with "file:line: reason" in `error` for a line that is not a
// comment, a MATERIAL or POZIOM line or an item of five words; for an item before any
// level; for a word that Windows-1250 cannot hold or that holds a character the word
// lists would drop or split at; and for an empty level.
bool ParseVocabulary(const std::string& text, const std::string& sourceName, Vocabulary& out, std::string& error);

// The question words an adjective's ending asks for ("czerwona" -> "jaka?", "co?");
// empty when the ending is not in the table.
struct QuestionPair {
  std::string question, secQuestion;
};
QuestionPair QuestionsFor(const std::string& adjectiveUtf8);

// Picture names without prefix and extension, UTF-8, spaces kept.
std::string PictureName(const VocabItem& item, int material);   // the (second) picture
std::string CardName(const VocabItem& item);                     // material 1's first picture

// One word list in Windows-1250 with CR LF line ends. Level lines carry the level number
// after "POZIOM" so they stay markers with CR LF.
std::string WordListCp1250(const Vocabulary& v, int material);

}  // namespace kalmira::demo
