#include "media/string_manipulator.h"

namespace kalmira {

void CStringManipulator::Tokenize(const AnsiString& text, const AnsiString& delimiters,
                                  std::vector<AnsiString>& tokens) {
  const std::string& s = text.bytes();
  const std::string& d = delimiters.bytes();
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t b = s.find_first_not_of(d, p);
    if (b == std::string::npos) return;
    std::size_t e = s.find_first_of(d, b + 1);
    if (e == std::string::npos) e = s.size();
    tokens.emplace_back(s.substr(b, e - b));
    p = e + 1;
  }
}

}  // namespace kalmira
