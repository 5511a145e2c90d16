/*
 * Implements the parts of AnsiString that work through the text byte by byte: case mapping,
 * trimming, number conversion and replacement. Case questions go to the cp1250 tables, and the
 * results are new strings. ToIntDef rests on ToInt, and ReplaceAll on ReplaceAllInto.
 */
#include "text/ansi_string.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kalmira {

AnsiString AnsiString::LowerCase() const {
  std::string out = s_;
  for (char& c : out) c = static_cast<char>(cp1250::ToLower(static_cast<unsigned char>(c)));
  return AnsiString(std::move(out));
}

AnsiString AnsiString::UpperCase() const {
  std::string out = s_;
  for (char& c : out) c = static_cast<char>(cp1250::ToUpper(static_cast<unsigned char>(c)));
  return AnsiString(std::move(out));
}

bool AnsiString::EqualsIgnoreCase(std::string_view o) const {
  if (o.size() != s_.size()) return false;
  for (std::size_t i = 0; i < o.size(); ++i)
    if (cp1250::ToLower(static_cast<unsigned char>(s_[i])) != cp1250::ToLower(static_cast<unsigned char>(o[i])))
      return false;
  return true;
}

AnsiString AnsiString::Trim() const {
  // The unsigned casts matter: where char is signed, Polish letters from 0x80 up would be negative
  // and be trimmed as blanks.
  std::size_t b = 0, e = s_.size();
  while (b < e && static_cast<unsigned char>(s_[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s_[e - 1]) <= ' ') --e;
  return AnsiString(s_.substr(b, e - b));
}

int AnsiString::ToInt() const {
  const std::string t = Trim().bytes();
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = i < t.size();
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') digits = false;
  // strtoll alone would accept "12a" as 12, so the digits are checked first; a lone sign or an
  // empty text fails too. errno is reset because strtoll does not clear it. "2147483648" fits long
  // long but fails the int range.
  if (!digits) throw EConvertError("'" + ToUtf8() + "' is not a valid integer value");
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
    throw EConvertError("'" + ToUtf8() + "' is not a valid integer value");
  return static_cast<int>(v);
}

int AnsiString::ToIntDef(int fallback) const {
  try {
    return ToInt();
  } catch (const EConvertError&) {
    return fallback;
  }
}

AnsiString IntToStr(long long v) { return AnsiString(std::to_string(v)); }

AnsiString ReplaceAll(const AnsiString& text, std::string_view from, std::string_view to) {
  std::string out;
  ReplaceAllInto(out, text.view(), from, to);
  return AnsiString(std::move(out));
}

void ReplaceAllInto(std::string& out, std::string_view text, std::string_view from, std::string_view to) {
  out.clear();
  // An empty search text would match without moving pos, and the loop would never end.
  if (from.empty()) {
    out.append(text);
    return;
  }
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out.append(to);
  }
  out.append(text, pos, std::string_view::npos);
}

std::ostream& operator<<(std::ostream& os, const AnsiString& s) { return os << s.ToUtf8(); }

}  // namespace kalmira
