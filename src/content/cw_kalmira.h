#pragma once
// One picture task: the word forms to say, the question texts and the resource names
// of its pictures and sounds.
#include <string>
#include <string_view>
#include <vector>

#include "text/ansi_string.h"

namespace kalmira {

class CCwKalmira {
 public:
  AnsiString Question;
  AnsiString SecQuestion;
  AnsiString Picture;     // "v:\" + name + ".jpg"
  AnsiString SecPicture;  // same form, or empty
  AnsiString BackDescr;
  AnsiString InitDescr;
  AnsiString Sound;     // "p:\" + word + ".wav"
  AnsiString SecSound;  // same form
  std::vector<AnsiString> Forms;  // the adjective, then (adjective with noun) the noun

  void Clear();
  // Appends a form; the first form decides the question words.
  void AddForm(const AnsiString& form);
  // BackDescr + " " + text.
  void AppendBackDescr(const AnsiString& text);
  // Form `index`, or empty when there is no such form.
  AnsiString GetForm(int index) const;
  void MakePictureNames();
  void MakeSoundNames();
  // Sound up to its first ".wav", a space, then SecSound without its "p:\" prefix:
  // "p:\czerwony.wav" + "p:\kot.wav" -> "p:\czerwony kot.wav".
  AnsiString PhraseSound() const;
  // The same into `out` (replaced).
  void PhraseSoundInto(std::string& out) const;
};

// Question and second question for an adjective by the last letter of its first
// word; false (outputs untouched) when the ending is not in the table.
bool QuestionWordsFor(const AnsiString& form, AnsiString& question, AnsiString& secQuestion);

// Names a resource is also looked up under when the item's own name is absent.
AnsiString AlternativePictureName(const AnsiString& name);  // "v:\" -> "fot\"
AnsiString AlternativeSoundName(const AnsiString& name);    // "p:\" -> "wav\przymiotniki\"

// The prefixes and their replacements for the alternative names.
inline constexpr std::string_view kPicturePrefix = "v:\\";
inline constexpr std::string_view kPictureAltPrefix = "fot\\";
inline constexpr std::string_view kSoundPrefix = "p:\\";
inline constexpr std::string_view kSoundAltPrefix = "wav\\przymiotniki\\";

}  // namespace kalmira
