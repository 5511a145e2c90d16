/*
 * Builds one picture task from plain words: the first form picks the question texts, and the bare
 * picture and sound words become resource names. The Make methods rewrite their fields in place,
 * so each must run once, after the words are set; a second run would wrap the names again.
 * PhraseSound comes after MakeSoundNames, since it cuts off the extension and prefix added there.
 */
#include "content/cw_kalmira.h"

#include <algorithm>

#include "content/spelled_word.h"

namespace kalmira {

namespace {

// prefix + body + suffix in one allocation: the loader builds thousands of names.
AnsiString Wrap(std::string_view prefix, const AnsiString& body, std::string_view suffix) {
  std::string s;
  s.reserve(prefix.size() + body.size() + suffix.size());
  s.append(prefix).append(body.view()).append(suffix);
  return AnsiString(std::move(s));
}

}  // namespace

// Assigning a fresh object also covers fields added later.
void CCwKalmira::Clear() { *this = CCwKalmira(); }

void CCwKalmira::AppendBackDescr(const AnsiString& text) {
  BackDescr += ' ';
  BackDescr += text;
}

void CCwKalmira::AddForm(const AnsiString& form) {
  if (Forms.empty()) Forms.reserve(2);  // an item has one or two forms: one allocation
  Forms.push_back(form);
  // A noun added second leaves the questions alone. When the ending is unknown, both question
  // texts keep what they held before.
  if (Forms.size() == 1) QuestionWordsFor(form, Question, SecQuestion);
}

AnsiString CCwKalmira::GetForm(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Forms.size()) return AnsiString();
  return Forms[static_cast<std::size_t>(index)];
}

void CCwKalmira::MakePictureNames() {
  Picture = Wrap("v:\\", Picture, ".jpg");
  if (!SecPicture.empty()) SecPicture = Wrap("v:\\", SecPicture, ".jpg");
}

// Unlike SecPicture, an empty SecSound is wrapped too and becomes "p:\.wav".
void CCwKalmira::MakeSoundNames() {
  Sound = Wrap("p:\\", Sound, ".wav");
  SecSound = Wrap("p:\\", SecSound, ".wav");
}

AnsiString CCwKalmira::PhraseSound() const {
  std::string s;
  PhraseSoundInto(s);
  return AnsiString(std::move(s));
}

void CCwKalmira::PhraseSoundInto(std::string& out) const {
  const std::string_view first = Sound.view().substr(0, Sound.find(".wav"));
  // The size test keeps substr from throwing on a name shorter than the three-byte prefix.
  const std::string_view second = SecSound.size() > 3 ? SecSound.view().substr(3) : std::string_view();
  out.clear();
  out.append(first).append(1, ' ').append(second);
}

// For "czerwony kot" the first word is "czerwony"; its last byte 'y' is found in the row "iy",
// which gives "jaki?" and "co?".
bool QuestionWordsFor(const AnsiString& form, AnsiString& question, AnsiString& secQuestion) {
  struct Row {
    AnsiString endings;  // each byte one ending
    AnsiString question;
    AnsiString second;
  };
  // Built once, on the first call. The _cp texts hold ą as a single Windows-1250 byte, which the
  // comparison of single bytes below depends on.
  static const Row rows[] = {
      {"iy", "jaki?", "co?"},
      {"a", "jaka?", "co?"},
      {"e", "jakie?", "co?"},
      {"h", "jakich?", "czego?"},
      {"m", "jakim?", "czym?"},
      {"o", "jakiego?", "czego?"},
      {"ą"_cp, "jaką?"_cp, "co?"},
      {"j", "jakiej?", "czego?"},
      {"u", "jakiemu?", "czemu?"},
  };
  // The first word as a view: called for every item of a list, no copy needed.
  const std::string_view word = form.view().substr(0, form.view().find(' '));
  if (word.empty()) return false;
  const char last = word.back();
  for (const Row& row : rows) {
    if (std::find(row.endings.view().begin(), row.endings.view().end(), last) != row.endings.view().end()) {
      question = row.question;
      secQuestion = row.second;
      return true;
    }
  }
  return false;
}

// "v:\kot.jpg" becomes "fot\kot.jpg".
AnsiString AlternativePictureName(const AnsiString& name) {
  return ReplaceAll(name, kPicturePrefix, kPictureAltPrefix);
}

AnsiString AlternativeSoundName(const AnsiString& name) { return ReplaceAll(name, kSoundPrefix, kSoundAltPrefix); }

}  // namespace kalmira
