#include "word_lists.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "content/scenario.h"
#include "media/string_manipulator.h"
#include "platform/exe_folder.h"
#include "platform/files.h"
#include "text/cp1250.h"

namespace kalmira::dattool {
namespace fs = std::filesystem;
namespace {

const char* const kLists[2] = {"qel_Kalmira.txt", "qel_KalmiraRzecz.txt"};

bool IsWordList(const AnsiString& name) {
  const AnsiString lower = name.LowerCase();
  return lower == AnsiString(kLists[0]).LowerCase() || lower == AnsiString(kLists[1]).LowerCase();
}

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

// Points the executable folder at a scratch folder while the scenario is built, so the
// tool leaves no log folder beside itself.
class ScratchExeFolder {
 public:
  ScratchExeFolder() {
    std::error_code ec;
    path_ = fs::temp_directory_path(ec) / ("kalmira-dat-" + std::to_string(::getpid()));
    fs::create_directories(path_, ec);
    SetExeFolderOverride(path_.string());
  }
  ~ScratchExeFolder() {
    SetExeFolderOverride("");
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  fs::path path_;
};

// Lines the loader takes differently from what a therapist probably meant.
void NoteOddLines(const RESDATFILE& dat, int material, std::vector<std::string>& notes) {
  memistream in(dat, kLists[material]);
  std::string line;
  int lineNo = 0;
  bool haveLevel = false;
  const std::size_t need = material == 0 ? 5 : 7;
  while (std::getline(in.stream, line)) {
    ++lineNo;
    std::vector<AnsiString> fields;
    CStringManipulator::Tokenize(AnsiString(line), " ", fields);
    if (fields.empty()) continue;
    const std::string where = std::string(kLists[material]) + ", line " + std::to_string(lineNo) + ": ";
    if (line.size() > CThisScenario::kMaxLineLength) {
      notes.push_back(where + "longer than " + std::to_string(CThisScenario::kMaxLineLength) +
                      " characters, more than the exercise reads as one line; split it");
      continue;
    }
    bool marker = false;
    for (const auto& f : fields) marker = marker || f == "POZIOM";
    if (marker) {
      haveLevel = true;
      continue;
    }
    if (fields.size() == 1 && fields[0] == "POZIOM\r") {
      notes.push_back(where + "POZIOM alone on a line ending in CR LF does not start a level; write the level's "
                              "number after it");
      continue;
    }
    bool blank = true;
    for (const auto& f : fields) blank = blank && (f == "\r");
    if (blank) continue;
    if (fields.size() < need) {
      notes.push_back(where + "fewer than " + std::to_string(need) + " words, the line is not used");
      continue;
    }
    if (!haveLevel) notes.push_back(where + "an item before the first POZIOM");
  }
}

}  // namespace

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
  ScratchExeFolder scratch;
  CThisScenario sc(ModulePath(file));
  if (sc.DataFile.status != 0) return r;  // the directory checks say why
  const bool have[2] = {sc.DataFile.FindEntry(kLists[0]) >= 0, sc.DataFile.FindEntry(kLists[1]) >= 0};
  if (!have[0] && !have[1]) return r;  // not an exercise file: nothing to compare
  auto present = [&](const AnsiString& name, AnsiString (*alternative)(const AnsiString&)) {
    return sc.DataFile.FindEntry(name) >= 0 || sc.DataFile.FindEntry(alternative(name)) >= 0;
  };
  for (int m = 0; m < 2; ++m) {
    if (!have[m]) {
      r.notes.push_back(std::string("the word list ") + kLists[m] + " is missing: the exercise does not start without it");
      continue;
    }
    sc.LoadList(kLists[m], m);
    NoteOddLines(sc.DataFile, m, r.notes);
    const auto& levels = sc.Levels[m];
    for (std::size_t l = 0; l < levels.size(); ++l) {
      if (levels[l].Count() == 0) {
        r.notes.push_back(std::string(kLists[m]) + ", level " + std::to_string(l + 1) + ": no items");
        continue;
      }
      for (int i = 0; i < levels[l].Count(); ++i) {
        const CCwKalmira& item = levels[l].GetItem(i);
        // The second word: the noun (adjective with noun) or the word beside the picture.
        std::string words = item.GetForm(0).ToUtf8();
        const AnsiString second = m == 1 ? item.GetForm(1) : item.BackDescr.Trim();
        if (!second.empty()) words += " " + second.ToUtf8();
        const std::string where = std::string(kLists[m]) + ", level " + std::to_string(l + 1) + ", item " +
                                  std::to_string(i + 1) + " (" + words + "): ";
        auto picture = [&](const AnsiString& name) {
          if (!present(name, AlternativePictureName))
            r.missing.push_back(where + "no picture \"" + AlternativePictureName(name).ToUtf8() + "\"");
        };
        auto sound = [&](const AnsiString& name, const char* what) {
          if (!present(name, AlternativeSoundName))
            r.missing.push_back(where + "no " + what + " \"" + AlternativeSoundName(name).ToUtf8() + "\"");
        };
        picture(item.Picture);
        if (!item.SecPicture.empty()) picture(item.SecPicture);
        sound(item.Sound, "recording");
        if (!item.SecSound.empty()) {
          sound(item.SecSound, "recording");
          sound(item.PhraseSound(), "recording of the phrase");
        }
      }
    }
  }
  return r;
}

}  // namespace kalmira::dattool
