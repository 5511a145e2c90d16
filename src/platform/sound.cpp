#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "text/ansi_string.h"

namespace kalmira {

namespace {
SoundDevice* g_device = nullptr;

// WAV decoding is SDL's (it needs no SDL_Init): our own code never walks RIFF chunks.
std::shared_ptr<const PcmSound> FromRw(SDL_RWops* rw) {
  if (!rw) return nullptr;
  SDL_AudioSpec fmt{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &fmt, &buf, &len)) return nullptr;
  auto pcm = std::make_shared<PcmSound>();
  pcm->frequency = fmt.freq;
  pcm->channels = fmt.channels;
  pcm->format = fmt.format;
  pcm->bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(fmt.format) / 8) * fmt.channels;
  pcm->samples.assign(buf, buf + len);
  SDL_FreeWAV(buf);
  if (pcm->frequency <= 0 || pcm->bytesPerFrame <= 0) return nullptr;
  return pcm;
}
}  // namespace

std::int64_t PcmSound::LengthMs() const {
  if (frequency <= 0 || bytesPerFrame <= 0) return 0;
  const double frames = static_cast<double>(samples.size() / static_cast<std::size_t>(bytesPerFrame));
  return std::llround(frames * 1000.0 / frequency);
}

void SetSoundDevice(SoundDevice* device) { g_device = device; }
SoundDevice* CurrentSoundDevice() { return g_device; }

std::shared_ptr<const PcmSound> DecodeWav(const void* data, std::size_t size) {
  if (!data || size < 12 || size > 0x7FFFFFFF) return nullptr;
  return FromRw(SDL_RWFromConstMem(data, static_cast<int>(size)));
}

std::shared_ptr<const PcmSound> DecodeWavFile(const char* path) {
  if (!path || !*path) return nullptr;
  const std::string native = NativePath(AnsiString(path));
  return FromRw(SDL_RWFromFile(native.c_str(), "rb"));
}

int PlaySoundMemory(const void* data, std::size_t size, std::uint32_t flags) {
  SoundDevice* dev = g_device;
  if (!dev) return 0;
  auto pcm = DecodeWav(data, size);
  if (!pcm) return 0;
  return dev->Play(std::move(pcm), !(flags & SND_ASYNC)) ? 1 : 0;
}

int PlaySoundA(const char* sound, void* /*module*/, std::uint32_t flags) {
  SoundDevice* dev = g_device;
  if (!sound) {
    if (dev) dev->Stop();
    return 1;
  }
  if (!dev) return 0;
  std::shared_ptr<const PcmSound> pcm;
  if (flags & SND_MEMORY) {
    // The image's length is the RIFF header's; a header that is no RIFF is no sound.
    const auto* b = reinterpret_cast<const unsigned char*>(sound);
    if (std::memcmp(b, "RIFF", 4) != 0) return 0;
    std::uint32_t riff = static_cast<std::uint32_t>(b[4]) | (static_cast<std::uint32_t>(b[5]) << 8) |
                         (static_cast<std::uint32_t>(b[6]) << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
    if (riff < 4 || riff > 0x7FFFFFF0u) return 0;
    pcm = DecodeWav(sound, static_cast<std::size_t>(riff) + 8);
  } else {
    pcm = DecodeWavFile(sound);
  }
  if (!pcm) return 0;
  return dev->Play(std::move(pcm), !(flags & SND_ASYNC)) ? 1 : 0;
}

int sndPlaySoundA(const char* file, std::uint32_t flags) {
  return PlaySoundA(file, nullptr, flags & (SND_ASYNC | SND_MEMORY));
}

}  // namespace kalmira
