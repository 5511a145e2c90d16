/*
 * Sends play requests to the one installed device and turns WAV bytes or files into PCM. The play
 * functions check their arguments and call the device's PlayImage or PlayFile, whose defaults
 * decode through ReadWavImage and pass the result to Play. The device pointer is the shared state:
 * it has to be set before the first play and stay valid while it is installed.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/wav_reader.h"
#include "text/ansi_string.h"

namespace kalmira {

namespace {
SoundDevice* g_device = nullptr;
// Far beyond any exercise sound; keeps a lying size from a huge allocation.
constexpr std::size_t kMaxWavBytes = 0x7FFFFFFF;
}  // namespace

std::int64_t PcmSound::LengthMs() const {
  if (frequency <= 0 || bytesPerFrame <= 0) return 0;
  // The integer division drops an incomplete last frame. At 22050 Hz with 2 bytes per frame, 66150
  // bytes are 33075 frames, or 1500 ms.
  const double frames = static_cast<double>(samples.size() / static_cast<std::size_t>(bytesPerFrame));
  return std::llround(frames * 1000.0 / frequency);
}

bool SoundDevice::PlayImage(const void* data, std::size_t size, bool blocking) {
  auto pcm = DecodeWav(data, size);
  return pcm && Play(std::move(pcm), blocking);
}

bool SoundDevice::PlayFile(const char* path, bool blocking) {
  auto pcm = DecodeWavFile(path);
  return pcm && Play(std::move(pcm), blocking);
}

void SetSoundDevice(SoundDevice* device) { g_device = device; }
SoundDevice* CurrentSoundDevice() { return g_device; }

std::shared_ptr<const PcmSound> DecodeWav(const void* data, std::size_t size) {
  // 12 bytes are the "RIFF" tag, its size and the "WAVE" tag, the least an image can start with.
  if (!data || size < 12 || size > kMaxWavBytes) return nullptr;
  return ReadWavImage(data, size);
}

std::shared_ptr<const PcmSound> DecodeWavFile(const char* path) {
  if (!path || !*path) return nullptr;
  BinaryFile f;
  if (!f.Open(AnsiString(path))) return nullptr;
  const std::int64_t size = f.Size();
  if (size < 12 || size > static_cast<std::int64_t>(kMaxWavBytes)) return nullptr;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // A short read fails the whole sound instead of decoding a partly filled buffer.
  if (f.ReadAt(0, bytes.data(), bytes.size()) != size) return nullptr;
  return ReadWavImage(bytes.data(), bytes.size());
}

int PlaySoundMemory(const void* data, std::size_t size, std::uint32_t flags) {
  SoundDevice* dev = g_device;
  if (!dev || !data || size < 12 || size > kMaxWavBytes) return 0;
  return dev->PlayImage(data, size, !(flags & SND_ASYNC)) ? 1 : 0;
}

int PlaySoundA(const char* sound, void* /*module*/, std::uint32_t flags) {
  SoundDevice* dev = g_device;
  // Stopping succeeds even with no device, so this test comes before the one for a missing device.
  if (!sound) {
    if (dev) dev->Stop();
    return 1;
  }
  if (!dev) return 0;
  const bool blocking = !(flags & SND_ASYNC);
  if (flags & SND_MEMORY) {
    // The image's length is the RIFF header's; a header that is no RIFF is no sound.
    const auto* b = reinterpret_cast<const unsigned char*>(sound);
    if (std::memcmp(b, "RIFF", 4) != 0) return 0;
    std::uint32_t riff = static_cast<std::uint32_t>(b[4]) | (static_cast<std::uint32_t>(b[5]) << 8) |
                         (static_cast<std::uint32_t>(b[6]) << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
    // The size must cover at least "WAVE", and the upper limit keeps the sum below within
    // kMaxWavBytes.
    if (riff < 4 || riff > 0x7FFFFFF0u) return 0;
    // The RIFF size leaves out its own 8-byte header: a field of 1036 means an image of 1044
    // bytes.
    return dev->PlayImage(sound, static_cast<std::size_t>(riff) + 8, blocking) ? 1 : 0;
  }
  if (!*sound) return 0;
  return dev->PlayFile(sound, blocking) ? 1 : 0;
}

int sndPlaySoundA(const char* file, std::uint32_t flags) {
  // Other flag bits are dropped before the call.
  return PlaySoundA(file, nullptr, flags & (SND_ASYNC | SND_MEMORY));
}

}  // namespace kalmira
