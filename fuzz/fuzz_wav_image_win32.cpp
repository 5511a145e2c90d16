// The Windows build's check of a WAV image before the system player gets it
// (Win32Sound::ImageLengthMs and PlayImage), built on Linux over stand-in system headers.
// The stand-in player reads an image the way the system one does, by the sizes the image
// itself gives: a check that lets through an image whose chunks run past its bytes makes
// it read past the input.
// fuzz-seconds: 15
// fuzz-links: kalmira_sound
// fuzz-sources: src/forms/backend/win32/win32_sound.cpp
// fuzz-includes: fuzz/win32_stand_in
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "forms/backend/win32/win32_sound.h"

// After our headers, as in the sound device itself: these define the SND_* names as macros.
#include <windows.h>
#include <mmsystem.h>

namespace {

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

volatile unsigned g_sink;

}  // namespace

extern "C" ULONGLONG GetTickCount64() { return 1000; }

// Trusts the RIFF size and every chunk size, and touches each byte they cover.
extern "C" BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  if (!sound) return 1;
  if (!(flags & SND_MEMORY)) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(sound);
  const std::uint64_t end = std::uint64_t(U32(b + 4)) + 8;
  unsigned sum = 0;
  for (std::uint64_t at = 12; at + 8 <= end;) {
    const std::uint32_t size = U32(b + at + 4);
    for (std::uint64_t i = 0; i < size; ++i) sum += b[at + 8 + i];
    at += 8 + std::uint64_t(size) + (size & 1);
  }
  g_sink = sum;
  return 1;
}

extern "C" BOOL sndPlaySoundA(LPCSTR, UINT) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kalmira;
  // In a buffer of exactly its size, so a read past it is caught.
  const std::vector<unsigned char> image(data, data + size);
  const auto length = Win32Sound::ImageLengthMs(image.data(), image.size());
  if (length && *length < 0) __builtin_trap();
  Win32Sound device;
  if (device.PlayImage(image.data(), image.size(), true) != length.has_value()) __builtin_trap();
  if (device.PlayImage(image.data(), image.size(), false) != length.has_value()) __builtin_trap();
  device.Stop();
  return 0;
}
