#pragma once
// Windows-1250 <-> Unicode. Every one of the 256 bytes maps to a code point and back;
// the five bytes the code page leaves unassigned map to the C1 control of the same value,
// as the Windows converter does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalmira::cp1250 {

// Code point of one Windows-1250 byte.
char32_t ToUnicode(unsigned char b);
// Windows-1250 byte of a code point, or nothing when the code page has no such character.
std::optional<unsigned char> FromUnicode(char32_t cp);

// Lower-case mapping of the code page: ASCII letters and the accented capitals.
unsigned char ToLower(unsigned char b);
unsigned char ToUpper(unsigned char b);

// Whole-text conversions. Characters outside the code page become '?'; malformed UTF-8
// bytes become U+FFFD first (and so '?').
std::string ToUtf8(std::string_view cp1250);
std::u32string ToUtf32(std::string_view cp1250);
std::string FromUtf8(std::string_view utf8);
// Decodes one UTF-8 sequence at s[i], advancing i; U+FFFD for anything malformed.
char32_t DecodeUtf8(std::string_view s, size_t& i);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

namespace detail {
// U+0080..U+00FF of the table, shared with the compile-time literal below.
inline constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

constexpr int FromUnicodeConst(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}
}  // namespace detail
}  // namespace kalmira::cp1250
