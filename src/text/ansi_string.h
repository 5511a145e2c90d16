#pragma once
// AnsiString: the system's text type, Windows-1250 bytes (one byte one character).
// Indexing is 0-based like std::string. Literals the system shows, plays or logs are
// written in UTF-8 source and converted at compile time: "ŹLE"_cp.
#include <cstddef>
#include <compare>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp1250.h"

namespace kalmira {

// Thrown by the checked number conversions.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <std::size_t N>
struct CpLiteral;

class AnsiString {
 public:
  static constexpr std::size_t npos = std::string::npos;

  AnsiString() = default;
  AnsiString(const char* bytes) : s_(bytes ? bytes : "") {}  // NOLINT: implicit like the platform's
  AnsiString(const char* bytes, std::size_t n) : s_(bytes, n) {}
  AnsiString(std::string_view bytes) : s_(bytes) {}  // NOLINT
  AnsiString(std::string bytes) : s_(std::move(bytes)) {}  // NOLINT
  AnsiString(std::size_t n, char c) : s_(n, c) {}
  template <std::size_t N>
  AnsiString(const CpLiteral<N>& lit) : s_(lit.data, N) {}  // NOLINT

  // Conversions to and from Unicode, for the painter, the host's output and tests.
  static AnsiString FromUtf8(std::string_view utf8) { return AnsiString(cp1250::FromUtf8(utf8)); }
  std::string ToUtf8() const { return cp1250::ToUtf8(s_); }
  std::u32string ToUtf32() const { return cp1250::ToUtf32(s_); }

  const char* c_str() const { return s_.c_str(); }
  const char* data() const { return s_.data(); }
  std::size_t size() const { return s_.size(); }
  int Length() const { return static_cast<int>(s_.size()); }
  bool empty() const { return s_.empty(); }
  bool IsEmpty() const { return s_.empty(); }
  const std::string& bytes() const { return s_; }
  std::string& bytes() { return s_; }
  std::string_view view() const { return s_; }
  operator std::string_view() const { return s_; }  // NOLINT

  char operator[](std::size_t i) const { return s_[i]; }
  char& operator[](std::size_t i) { return s_[i]; }
  unsigned char ByteAt(std::size_t i) const { return static_cast<unsigned char>(s_[i]); }
  auto begin() const { return s_.begin(); }
  auto end() const { return s_.end(); }

  AnsiString substr(std::size_t pos, std::size_t n = npos) const {
    return pos >= s_.size() ? AnsiString() : AnsiString(s_.substr(pos, n));
  }
  std::size_t find(std::string_view what, std::size_t from = 0) const { return s_.find(what, from); }
  std::size_t find(char c, std::size_t from = 0) const { return s_.find(c, from); }
  std::size_t rfind(char c, std::size_t from = npos) const { return s_.rfind(c, from); }
  bool Contains(std::string_view what) const { return s_.find(what) != npos; }
  bool StartsWith(std::string_view p) const { return s_.starts_with(p); }
  bool EndsWith(std::string_view p) const { return s_.ends_with(p); }

  AnsiString& operator+=(const AnsiString& o) { s_ += o.s_; return *this; }
  AnsiString& operator+=(std::string_view o) { s_ += o; return *this; }
  AnsiString& operator+=(const char* o) { s_ += o ? o : ""; return *this; }
  AnsiString& operator+=(char c) { s_ += c; return *this; }
  void clear() { s_.clear(); }

  // Windows-1250 case mapping (so "Ą" <-> "ą").
  AnsiString LowerCase() const;
  AnsiString UpperCase() const;
  bool EqualsIgnoreCase(std::string_view o) const;
  // Leading and trailing characters <= ' ' removed, as the platform's Trim does.
  AnsiString Trim() const;

  // Whole decimal number with optional sign and surrounding blanks; EConvertError otherwise.
  int ToInt() const;
  // The same, or `fallback` when the text is no whole number.
  int ToIntDef(int fallback) const;

  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
  friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator==(const AnsiString& a, std::string_view b) { return a.view() == b; }
  // Unsigned byte order, as the data file's directory is sorted.
  friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) {
    int c = a.s_.compare(b.s_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  friend AnsiString operator+(AnsiString a, const AnsiString& b) { a += b; return a; }
  friend AnsiString operator+(AnsiString a, const char* b) { a += b; return a; }
  friend AnsiString operator+(AnsiString a, char b) { a += b; return a; }
  friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString(a) + b; }

 private:
  std::string s_;
};

AnsiString IntToStr(long long v);
// Every occurrence of `from` replaced by `to` in one left-to-right pass (what a
// replacement inserts is not searched again); case-sensitive; an empty `from` changes
// nothing.
AnsiString ReplaceAll(const AnsiString& text, std::string_view from, std::string_view to);
// The same into `out` (replaced), for callers that reuse one buffer.
void ReplaceAllInto(std::string& out, std::string_view text, std::string_view from, std::string_view to);
// Test output shows the text as UTF-8.
std::ostream& operator<<(std::ostream& os, const AnsiString& s);

// ---- compile-time literals -------------------------------------------------------
namespace detail {
template <std::size_t N>
struct Utf8Source {
  char s[N]{};
  consteval Utf8Source(const char (&a)[N]) {  // NOLINT
    for (std::size_t i = 0; i < N; ++i) s[i] = a[i];
  }
};

// Decodes one UTF-8 sequence; a malformed one is a compile error.
constexpr char32_t DecodeAt(const char* s, std::size_t n, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) throw "malformed UTF-8 in a _cp literal";
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= n) throw "truncated UTF-8 in a _cp literal";
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

template <Utf8Source S>
constexpr std::size_t CpLength() {
  std::size_t len = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.s);) {
    DecodeAt(S.s, sizeof(S.s) - 1, i);
    ++len;
  }
  return len;
}
}  // namespace detail

template <std::size_t N>
struct CpLiteral {
  char data[N + 1]{};
  constexpr std::string_view view() const { return {data, N}; }
  operator std::string_view() const { return view(); }  // NOLINT
};

template <detail::Utf8Source S>
consteval auto operator""_cp() {
  CpLiteral<detail::CpLength<S>()> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.s);) {
    char32_t cp = detail::DecodeAt(S.s, sizeof(S.s) - 1, i);
    int b = cp1250::detail::FromUnicodeConst(cp);
    if (b < 0) throw "character outside Windows-1250 in a _cp literal";
    out.data[o++] = static_cast<char>(b);
  }
  return out;
}

}  // namespace kalmira

template <>
struct std::hash<kalmira::AnsiString> {
  std::size_t operator()(const kalmira::AnsiString& s) const noexcept { return std::hash<std::string>{}(s.bytes()); }
};
