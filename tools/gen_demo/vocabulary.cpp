/*
 * Reads the vocabulary text into two materials made of levels and items, and writes each material
 * out again as a numbered Windows-1250 word list. ParseVocabulary checks everything the writer
 * depends on, such as encodable words and an adjective ending with a known question, and stops at
 * the first error with its line number. QuestionsFor serves both sides: the parser uses it as a
 * test, the writer for its output.
 */
#include "vocabulary.h"

#include <sstream>

#include "text/ansi_string.h"
#include "text/cp1250.h"

namespace kalmira::demo {
namespace {

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A word must survive the trip into a Windows-1250 word list unchanged: no character
// outside the code page, none that the list reader drops (punctuation) or treats as a
// space (underscore).
bool CheckWord(const std::string& w, std::string& why) {
  // Converts there and back; a character the code page lacks does not return as itself, so the
  // comparison exposes it.
  const AnsiString cp = AnsiString::FromUtf8(w);
  if (cp.ToUtf8() != w) {
    why = "\"" + w + "\" holds a character outside Windows-1250";
    return false;
  }
  for (char c : w) {
    // The cast matters: bytes of Polish letters are 0x80 and above, and where char is signed they
    // would be negative and pass for control characters.
    if (std::string_view(".,!?()/|_\\:\"").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) {
      why = "\"" + w + "\" holds the character '" + std::string(1, c) + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseVocabulary(const std::string& text, const std::string& sourceName, Vocabulary& out, std::string& error) {
  // Starts from an empty result. After an error, out may hold the items read so far and should not
  // be used.
  out = Vocabulary{};
  int material = -1;
  int lineNo = 0;
  std::istringstream in(text);
  auto fail = [&](const std::string& why) {
    error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A hash cuts the line wherever it stands, so no word can contain one.
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    const auto words = SplitWords(line);
    if (words.empty()) continue;
    if (words[0] == "MATERIAL") {
      if (words.size() != 2 || (words[1] != "0" && words[1] != "1")) return fail("MATERIAL takes 0 or 1");
      material = words[1][0] - '0';
      // The materials may come in either order, but once one has levels it cannot be opened again.
      if (!out.materials[material].empty()) return fail("material " + words[1] + " appears twice");
      continue;
    }
    if (material < 0) return fail("a MATERIAL line must come first");
    auto& levels = out.materials[material];
    if (words[0] == "POZIOM") {
      if (words.size() != 1) return fail("POZIOM stands alone on its line");
      // A level is checked for items when the next one starts; the last level of each material has
      // no successor and is checked after the loop.
      if (!levels.empty() && levels.back().items.empty()) return fail("the level above has no items");
      levels.emplace_back();
      continue;
    }
    if (words.size() != 5) return fail("an item has five words: adjective noun drawing property card");
    if (levels.empty()) return fail("item before the first POZIOM");
    std::string why;
    // Words that end up in the word lists and in entry names.
    for (int i : {0, 1, 4})
      if (!CheckWord(words[i], why)) return fail(why);
    // An empty question means that no ending matched. Refusing it here ensures that word lists
    // made from parsed items have both question words.
    if (QuestionsFor(words[0]).question.empty()) return fail("no question word fits the ending of \"" + words[0] + "\"");
    if (material == 1 && words[4] == "-") return fail("an item of material 1 needs a card");
    levels.back().items.push_back({words[0], words[1], words[2], words[3], words[4], lineNo});
  }
  for (int m = 0; m < 2; ++m) {
    if (out.materials[m].empty()) {
      error = sourceName + ": material " + std::to_string(m) + " has no levels";
      return false;
    }
    if (out.materials[m].back().items.empty()) {
      error = sourceName + ": the last level of material " + std::to_string(m) + " has no items";
      return false;
    }
  }
  return true;
}

// Compares in Windows-1250, where each letter is one byte; in UTF-8 "ą" takes two, and the last
// byte alone would not identify it. "duży" ends in y and gives "jaki?" and "co?". Empty text or an
// unlisted ending gives an empty pair.
QuestionPair QuestionsFor(const std::string& adjectiveUtf8) {
  // The last letter of the first word decides, as the module derives it.
  static const std::pair<const char*, QuestionPair> kTable[] = {
      {"i", {"jaki?", "co?"}},          {"y", {"jaki?", "co?"}},         {"a", {"jaka?", "co?"}},
      {"e", {"jakie?", "co?"}},         {"h", {"jakich?", "czego?"}},    {"m", {"jakim?", "czym?"}},
      {"o", {"jakiego?", "czego?"}},    {"ą", {"jaką?", "co?"}},         {"j", {"jakiej?", "czego?"}},
      {"u", {"jakiemu?", "czemu?"}},
  };
  const AnsiString cp = AnsiString::FromUtf8(adjectiveUtf8);
  const auto space = cp.find(' ');
  const AnsiString first = space == AnsiString::npos ? cp : cp.substr(0, space);
  if (first.empty()) return {};
  const char last = first[first.size() - 1];
  for (const auto& [ending, pair] : kTable)
    if (AnsiString::FromUtf8(ending)[0] == last) return pair;
  return {};
}

std::string PictureName(const VocabItem& item, int material) {
  // A dash stands for no card, in which case the picture is named after the adjective and noun.
  if (material == 0 && item.card != "-") return item.card;  // a colour card
  return item.adjective + " " + item.noun;
}

std::string CardName(const VocabItem& item) { return item.card; }

// The material must be 0 or 1. Numbering restarts in each level, and spaces inside names become
// underscores because a space separates the fields. In material 1, "duży dom" with card "duży" as
// the first item gives "1 duży dom duży duży_dom jaki? co?"; material 0 has no separate card
// field.
std::string WordListCp1250(const Vocabulary& v, int material) {
  auto underscored = [](std::string s) {
    for (auto& c : s)
      if (c == ' ') c = '_';
    return s;
  };
  std::string utf8;
  const auto& levels = v.materials[material];
  for (std::size_t l = 0; l < levels.size(); ++l) {
    utf8 += "POZIOM " + std::to_string(l + 1) + "\r\n";
    int nr = 0;
    for (const auto& it : levels[l].items) {
      const auto q = QuestionsFor(it.adjective);
      utf8 += std::to_string(++nr) + " " + it.adjective + " " + it.noun + " ";
      if (material == 0)
        utf8 += underscored(PictureName(it, 0));
      else
        utf8 += underscored(CardName(it)) + " " + underscored(PictureName(it, 1));
      utf8 += " " + q.question + " " + q.secQuestion + "\r\n";
    }
  }
  return AnsiString::FromUtf8(utf8).bytes();
}

}  // namespace kalmira::demo
