/*
 * Converts text between Windows-1250, UTF-8 and UTF-32 and maps the case of single bytes. The
 * whole-text functions go through one code point at a time, using the kHigh table for the upper
 * 128 bytes. Case mapping is a plain lookup in two tables worked out at compile time, so it needs
 * no locale and no set-up call.
 */
#include "text/cp1250.h"

#include <array>

namespace kalmira::cp1250 {
namespace {

// Simple case mapping for the Latin ranges the code page draws from.
constexpr char32_t LowerCodePoint(char32_t u) {
  if (u >= U'A' && u <= U'Z') return u + 32;
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 32;
  // In these ranges capitals and small letters alternate. Here the even code point is the capital
  // (0x104 to 0x105), in the next two ranges the odd one (0x141 to 0x142).
  if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) return (u % 2 == 0) ? u + 1 : u;
  if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) return (u % 2 == 1) ? u + 1 : u;
  return u;
}

struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  // The identity values need a pass of their own, because the second loop writes upper entries
  // ahead of its position. Byte 0xA5 is U+0104, its small letter U+0105 is byte 0xB9, so
  // lower[0xA5] = 0xB9 and upper[0xB9] = 0xA5; a single loop would reset the latter on reaching
  // 0xB9.
  for (int b = 0; b < 256; ++b) {
    t.lower[b] = static_cast<unsigned char>(b);
    t.upper[b] = static_cast<unsigned char>(b);
  }
  for (int b = 0; b < 256; ++b) {
    char32_t u = b < 0x80 ? char32_t(b) : char32_t(detail::kHigh[b - 0x80]);
    char32_t l = LowerCodePoint(u);
    if (l == u) continue;
    int lb = detail::FromUnicodeConst(l);
    if (lb < 0) continue;
    t.lower[b] = static_cast<unsigned char>(lb);
    t.upper[lb] = static_cast<unsigned char>(b);
  }
  return t;
}

constexpr CaseTables kCase = MakeCaseTables();
static_assert(kCase.lower[0xA5] == 0xB9, "A-ogonek lowers to a-ogonek");
static_assert(kCase.lower[0xAF] == 0xBF, "Z-dot lowers to z-dot");
static_assert(kCase.lower[0xD7] == 0xD7, "multiplication sign has no case");

}  // namespace

// Needs i < s.size() and consumes at least one byte, which lets FromUtf8 loop without a step of
// its own. A byte that is no continuation is left for the next call: C5 41 gives U+FFFD and then
// 'A'.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    unsigned char n = static_cast<unsigned char>(s[i]);
    if ((n & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (n & 0x3F);
    ++i;
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past Unicode's end. C0 80 decodes to 0, below
  // the minimum 0x80 for two bytes.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Expects a valid code point, as it checks none. U+0142 becomes C5 82: 0xC0 | 5, then 0x80 | 2.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t ToUnicode(unsigned char b) { return b < 0x80 ? char32_t(b) : char32_t(detail::kHigh[b - 0x80]); }

std::optional<unsigned char> FromUnicode(char32_t cp) {
  int b = detail::FromUnicodeConst(cp);
  if (b < 0) return std::nullopt;
  return static_cast<unsigned char>(b);
}

unsigned char ToLower(unsigned char b) { return kCase.lower[b]; }
unsigned char ToUpper(unsigned char b) { return kCase.upper[b]; }

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::u32string ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char c : text) out += ToUnicode(static_cast<unsigned char>(c));
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    auto b = FromUnicode(DecodeUtf8(utf8, i));
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

}  // namespace kalmira::cp1250
