#include "media/string_manipulator.h"

namespace kalmira {

void CStringManipulator::Tokenize(const AnsiString& text, const AnsiString& delimiters,
                                  std::vector<AnsiString>& tokens) {
  // A byte table: find_first_of would scan the delimiter set once per byte of text.
  bool delimiter[256] = {};
  for (char c : delimiters.view()) delimiter[static_cast<unsigned char>(c)] = true;
  const std::string_view s = text.view();
  const std::size_t n = s.size();
  std::size_t p = 0;
  while (true) {
    while (p < n && delimiter[static_cast<unsigned char>(s[p])]) ++p;
    if (p == n) return;
    const std::size_t b = p;
    while (p < n && !delimiter[static_cast<unsigned char>(s[p])]) ++p;
    tokens.emplace_back(s.data() + b, p - b);
  }
}

}  // namespace kalmira
