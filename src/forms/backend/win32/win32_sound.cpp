#include "forms/backend/win32/win32_sound.h"

#include <cstring>

#include "platform/wav_reader.h"

// After our headers: windows.h defines the SND_* names as macros.
#include <windows.h>
#include <mmsystem.h>

namespace kalmira {
namespace {

void Put16(std::vector<unsigned char>& v, std::uint32_t x) {
  v.push_back(static_cast<unsigned char>(x));
  v.push_back(static_cast<unsigned char>(x >> 8));
}
void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

std::vector<unsigned char> Win32Sound::WavImage(const PcmSound& s) {
  const bool isFloat = (s.format & PCM_FLOAT) != 0;
  const std::uint32_t bits = s.format & 0xFF;
  const std::uint32_t align = static_cast<std::uint32_t>(s.bytesPerFrame);
  const std::uint32_t dataSize = static_cast<std::uint32_t>(s.samples.size() / align * align);
  std::vector<unsigned char> v;
  v.reserve(44 + dataSize);
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  Put32(v, 36 + dataSize);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  Put16(v, isFloat ? 3 : 1);
  Put16(v, static_cast<std::uint32_t>(s.channels));
  Put32(v, static_cast<std::uint32_t>(s.frequency));
  Put32(v, static_cast<std::uint32_t>(s.frequency) * align);
  Put16(v, align);
  Put16(v, bits);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, dataSize);
  v.insert(v.end(), s.samples.begin(), s.samples.begin() + dataSize);
  return v;
}

Win32Sound::~Win32Sound() {
  // This may run while the DLL is being unloaded (the module's own backend), where a call
  // into the sound system could wait on the loader: only a sound of ours still playing
  // from our buffer is stopped.
  if (Playing()) ::PlaySoundA(nullptr, nullptr, 0);
}

std::optional<std::int64_t> Win32Sound::ImageLengthMs(const void* data, std::size_t size) {
  const auto* b = static_cast<const unsigned char*>(data);
  auto u32 = [b](std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
  };
  if (!b || size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return std::nullopt;
  const std::uint64_t end = std::uint64_t(u32(4)) + 8;
  if (end > size) return std::nullopt;
  std::uint64_t bytesPerSecond = 0, dataBytes = 0;
  bool fmt = false, dataFound = false;
  for (std::uint64_t at = 12; at + 8 <= end;) {
    const std::uint64_t chunk = u32(static_cast<std::size_t>(at) + 4);
    if (at + 8 + chunk > end) return std::nullopt;
    if (std::memcmp(b + at, "fmt ", 4) == 0 && chunk >= 16) {
      // A format with no channels, rate or block is refused here: some players assert on
      // one rather than fail.
      const std::size_t f = static_cast<std::size_t>(at) + 8;
      const unsigned channels = b[f + 2] | b[f + 3] << 8, block = b[f + 12] | b[f + 13] << 8;
      bytesPerSecond = u32(f + 8);
      if (channels == 0 || u32(f + 4) == 0 || bytesPerSecond == 0 || block == 0) return std::nullopt;
      fmt = true;
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      dataFound = true;
      dataBytes = chunk;
    }
    at += 8 + chunk + (chunk & 1);  // chunks are padded to an even length
  }
  if (!fmt || !dataFound) return std::nullopt;
  return static_cast<std::int64_t>(dataBytes * 1000 / bytesPerSecond);
}

bool Win32Sound::Play(std::shared_ptr<const PcmSound> sound, bool blocking) {
  if (!sound || sound->bytesPerFrame <= 0 || sound->frequency <= 0) return false;
  const auto image = WavImage(*sound);
  return PlayImage(image.data(), image.size(), blocking);
}

bool Win32Sound::PlayImage(const void* data, std::size_t size, bool blocking) {
  const auto length = ImageLengthMs(data, size);
  if (!length) return false;
  // A background sound plays from a copy of ours: the caller's bytes need not outlive the
  // call. The system stops the sound playing before it starts the next, so the old copy
  // is let go only once the new sound has started.
  std::vector<unsigned char> copy;
  const void* bytes = data;
  if (!blocking) {
    const auto* p = static_cast<const unsigned char*>(data);
    copy.assign(p, p + size);
    bytes = copy.data();
  }
  const DWORD flags = SND_MEMORY | (blocking ? SND_SYNC : SND_ASYNC);
  if (!::PlaySoundA(static_cast<LPCSTR>(bytes), nullptr, flags)) return false;
  image_ = std::move(copy);
  endsAtMs_ = blocking ? 0 : static_cast<std::int64_t>(GetTickCount64()) + *length;
  return true;
}

bool Win32Sound::PlayFile(const char* path, bool blocking) {
  if (!path || !*path) return false;
  if (!::sndPlaySoundA(path, blocking ? SND_SYNC : SND_ASYNC)) return false;
  // The system plays the file itself; whatever played from our copy has been replaced.
  image_.clear();
  image_.shrink_to_fit();
  endsAtMs_ = 0;
  return true;
}

void Win32Sound::Stop() {
  ::PlaySoundA(nullptr, nullptr, 0);
  image_.clear();
  image_.shrink_to_fit();
  endsAtMs_ = 0;
}

bool Win32Sound::Playing() const {
  return !image_.empty() && static_cast<std::int64_t>(GetTickCount64()) < endsAtMs_;
}

}  // namespace kalmira
