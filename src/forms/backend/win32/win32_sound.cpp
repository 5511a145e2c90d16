#include "forms/backend/win32/win32_sound.h"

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

bool Win32Sound::Play(std::shared_ptr<const PcmSound> sound, bool blocking) {
  // Stopped before the image is replaced: a background sound never reads freed memory.
  Stop();
  if (!sound || sound->bytesPerFrame <= 0 || sound->frequency <= 0) return false;
  image_ = WavImage(*sound);
  const DWORD flags = SND_MEMORY | (blocking ? SND_SYNC : SND_ASYNC);
  if (!::PlaySoundA(reinterpret_cast<LPCSTR>(image_.data()), nullptr, flags)) {
    image_.clear();
    return false;
  }
  if (blocking) {
    image_.clear();
    endsAtMs_ = 0;
  } else {
    endsAtMs_ = static_cast<std::int64_t>(GetTickCount64()) + sound->LengthMs();
  }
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
