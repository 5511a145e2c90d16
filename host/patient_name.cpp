/*
 * Rebuilds a name character by character, collapsing runs of blanks and, for the search key only,
 * lowering case through the code page.
 */
#include "host/patient_name.h"

#include "text/cp1250.h"

namespace kalmira::host {

namespace {
bool Blank(char32_t c) { return c <= 0x20 || c == 0x7F || c == 0xA0 || (c >= 0x80 && c < 0xA0); }

std::string Normalised(std::string_view utf8, bool fold) {
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = cp1250::DecodeUtf8(utf8, i);
    if (Blank(c)) {
      // A gap is only noted here and written before the next visible character, so blanks at
      // either end leave nothing.
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    if (fold)
      if (auto b = cp1250::FromUnicode(c)) c = cp1250::ToUnicode(cp1250::ToLower(*b));
    cp1250::AppendUtf8(out, c);
  }
  return out;
}
}  // namespace

std::string TidyPatientName(std::string_view utf8) { return Normalised(utf8, false); }
std::string FoldPatientName(std::string_view utf8) { return Normalised(utf8, true); }

}  // namespace kalmira::host
