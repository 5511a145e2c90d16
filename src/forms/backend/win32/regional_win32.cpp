#include "forms/backend/win32/regional_win32.h"

// After our headers: windows.h's macros must not reach them.
#include <windows.h>

#include <cctype>
#include <cstring>

namespace kalmira::win32 {
namespace {

// Runs of one letter in a picture, quoted text copied, `map` turning a run into ours.
template <class Map>
std::string Convert(const std::string& pic, Map map) {
  std::string out;
  for (std::size_t i = 0; i < pic.size();) {
    const char c = pic[i];
    if (c == '\'') {
      const std::size_t end = pic.find('\'', i + 1);
      const std::size_t stop = end == std::string::npos ? pic.size() : end;
      // Copied, less the letters our patterns would read as fields (no quoting there).
      for (std::size_t k = i + 1; k < stop; ++k)
        if (!std::strchr("ymdhnsz", std::tolower(static_cast<unsigned char>(pic[k])))) out += pic[k];
      i = end == std::string::npos ? pic.size() : end + 1;
      continue;
    }
    std::size_t n = 1;
    while (i + n < pic.size() && pic[i + n] == c) ++n;
    if (std::isalpha(static_cast<unsigned char>(c))) {
      out += map(c, n);
    } else {
      out.append(n, c);
    }
    i += n;
  }
  return out;
}

// Separators left hanging where a part was dropped ("dddd, " or " tt").
std::string Trim(std::string s) {
  auto isSep = [](char c) { return c == ' ' || c == ','; };
  while (!s.empty() && isSep(s.back())) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && isSep(s[b])) ++b;
  return s.substr(b);
}

}  // namespace

std::string DatePattern(const std::string& picture) {
  return Trim(Convert(picture, [](char c, std::size_t n) -> std::string {
    switch (c) {
      case 'd':
        return n <= 2 ? std::string(n, 'd') : "";  // day names: none of ours
      case 'M':
        return n == 1 ? "m" : "mm";  // month names as numbers
      case 'y':
        return n <= 2 ? "yy" : "yyyy";
      default:
        return "";  // eras
    }
  }));
}

std::string TimePattern(const std::string& picture) {
  return Trim(Convert(picture, [](char c, std::size_t n) -> std::string {
    switch (c) {
      case 'h':
      case 'H':
        return n == 1 ? "h" : "hh";  // our times are 24-hour
      case 'm':
        return n == 1 ? "n" : "nn";
      case 's':
        return n == 1 ? "s" : "ss";
      default:
        return "";  // the AM/PM marker
    }
  }));
}

bool InstallSystemRegional() {
  auto read = [](LCTYPE what) {
    char buf[128] = {};
    const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, what, buf, sizeof buf);
    return n > 1 ? std::string(buf) : std::string();
  };
  const std::string date = DatePattern(read(LOCALE_SSHORTDATE));
  const std::string time = TimePattern(read(LOCALE_STIMEFORMAT));
  const std::string dec = read(LOCALE_SDECIMAL), thou = read(LOCALE_STHOUSAND);
  if (date.empty() && time.empty() && dec.empty()) return false;
  RegionalFormats f;
  if (!date.empty()) f.shortDate = date.c_str();
  if (!time.empty()) f.longTime = time.c_str();
  if (dec.size() == 1) f.decimalSeparator = dec[0];
  if (thou.size() == 1) f.thousandSeparator = thou[0];
  SetRegional(f);  // copies the texts
  return true;
}

}  // namespace kalmira::win32
