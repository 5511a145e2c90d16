#include "word_lists.h"

#include "content/scenario.h"
#include "platform/files.h"
#include "text/cp1250.h"

namespace kalmira::dattool {
namespace {

const char* const kLists[2] = {"qel_Kalmira.txt", "qel_KalmiraRzecz.txt"};

// Strict UTF-8: a Windows-1250 text with Polish letters is never valid UTF-8 by chance
// (its letters are single bytes from 0x80 up).
bool IsUtf8(std::string_view s, bool& multibyte) {
  multibyte = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || (n == 1 && c < 0xC2) || i + n >= s.size() + (n == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (n > 0) multibyte = true;
    i += n + 1;
  }
  return true;
}

// The loader's decision about an odd line, in words for the list's author.
std::string Explain(const ListNote& n) {
  const std::string where = std::string(kLists[n.material]) + ", line " + std::to_string(n.line) + ": ";
  switch (n.kind) {
    case ListNote::kLineTooLong:
      return where + "longer than " + std::to_string(CThisScenario::kMaxLineLength) +
             " characters, more than the exercise reads as one line; split it";
    case ListNote::kTooFewWords:
      // A POZIOM that carries its line's CR is no level marker for the loader.
      if (n.words == 1 && n.firstWord == "POZIOM")
        return where + "POZIOM alone on a line ending in CR LF does not start a level; write the level's number after it";
      return where + "fewer than " + std::to_string(n.needed) + " words, the line is not used";
    case ListNote::kItemsBeforeFirstLevel:
      return where + "items before the first POZIOM; they form level 1";
    case ListNote::kEmptyLevel:
      return where + "POZIOM with no items after it; the level is left out";
  }
  return where;
}

}  // namespace

bool IsWordList(const AnsiString& name) {
  const AnsiString lower = name.LowerCase();
  return lower == AnsiString(kLists[0]).LowerCase() || lower == AnsiString(kLists[1]).LowerCase();
}

bool PrepareWordList(const AnsiString& entryName, std::vector<unsigned char>& bytes, std::string& error) {
  if (!IsWordList(entryName)) return true;
  std::string text(bytes.begin(), bytes.end());
  const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
  if (bom) text.erase(0, 3);
  bool multibyte = false;
  if (!IsUtf8(text, multibyte)) return true;  // already Windows-1250
  if (!multibyte && !bom) return true;          // plain ASCII: the same in both
  std::string out;
  int lineNo = 1;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    const std::string ch = text.substr(i, n);
    const std::string cp = cp1250::FromUtf8(ch);
    if (cp1250::ToUtf8(cp) != ch) {
      error = std::string(entryName.c_str()) + ", line " + std::to_string(lineNo) + ": the character \"" + ch +
              "\" cannot be written in Windows-1250";
      return false;
    }
    if (c == '\n') ++lineNo;
    out += cp;
    i += n;
  }
  bytes.assign(out.begin(), out.end());
  return true;
}

WordListReport CheckWordLists(const std::string& file) {
  WordListReport r;
  // Read as the exercise reads, with no daily log: the tool writes nothing beside itself.
  CThisScenario sc;
  if (!sc.Open(ModulePath(file))) return r;  // the directory checks say why
  const bool have[2] = {sc.DataFile.FindEntry(kLists[0]) >= 0, sc.DataFile.FindEntry(kLists[1]) >= 0};
  if (!have[0] && !have[1]) return r;  // not an exercise file: nothing to compare
  // What the exercise itself decides, as it reads: no rule of its own here.
  sc.OnListNote = [&](const ListNote& n) { r.notes.push_back(Explain(n)); };
  for (int m = 0; m < 2; ++m) {
    if (!sc.LoadList(kLists[m], m))
      r.notes.push_back(std::string("the word list ") + kLists[m] + " is missing: the exercise does not start without it");
  }
  sc.OnMissingResource = [&](const MissingResource& miss) {
    const CCwKalmira& item = sc.Levels[static_cast<std::size_t>(miss.material)][static_cast<std::size_t>(miss.level)]
                                 .GetItem(miss.item);
    // The second word: the noun (adjective with noun) or the word beside the picture.
    std::string words = item.GetForm(0).ToUtf8();
    const AnsiString second = miss.material == 1 ? item.GetForm(1) : item.BackDescr.Trim();
    if (!second.empty()) words += " " + second.ToUtf8();
    const char* what = miss.kind == MissingResource::kPicture || miss.kind == MissingResource::kSecondPicture
                           ? "picture"
                       : miss.kind == MissingResource::kPhraseSound ? "recording of the phrase"
                                                                    : "recording";
    r.missing.push_back(std::string(kLists[miss.material]) + ", level " + std::to_string(miss.level + 1) + ", item " +
                        std::to_string(miss.item + 1) + " (" + words + "): no " + what + " \"" +
                        AnsiString(miss.name).ToUtf8() + "\"");
  };
  sc.CheckResources();
  return r;
}

}  // namespace kalmira::dattool
