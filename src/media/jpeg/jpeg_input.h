#pragma once
// What every JPEG decoder of the build refuses before its codec sees the bytes, and how
// it hands a reason back.
#include <cstddef>
#include <string>

namespace kalmira::jpeg_input {

// Bytes no decoder should be handed; the reason, or null.
inline const char* BadInput(const unsigned char* data, std::size_t size) {
  if (!data || size < 4) return "not a JPEG picture";
  if (size > 0x7FFFFFFFu) return "picture too large";
  return nullptr;
}

inline bool Failed(const char* reason, std::string* why) {
  if (why) *why = reason;
  return false;
}

}  // namespace kalmira::jpeg_input
