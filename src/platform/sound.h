#pragma once
// The platform's sound service: one sound at a time, played from a WAV file or a WAV image in
// memory, blocking or in the background. The sound itself goes to a SoundDevice that the
// window backend installs (a real audio device, or a recorder in tests).
#include <cstdint>
#include <memory>
#include <vector>

namespace kalmira {

inline constexpr std::uint32_t SND_SYNC = 0x0000;    // return when the sound has ended
inline constexpr std::uint32_t SND_ASYNC = 0x0001;   // start and return at once
inline constexpr std::uint32_t SND_MEMORY = 0x0004;  // the sound argument is a WAV image

// Decoded PCM of one sound, in the format the WAV file declares.
struct PcmSound {
  int frequency = 0;         // samples per second
  int channels = 0;
  std::uint16_t format = 0;  // a PCM_* code of platform/wav_reader.h
  int bytesPerFrame = 0;
  std::vector<std::uint8_t> samples;
  std::int64_t LengthMs() const;
};

// Where sounds are heard. Only one sound plays at a time: Play replaces what is playing.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Blocking: returns when the sound has ended. False when the device cannot play it.
  virtual bool Play(std::shared_ptr<const PcmSound> sound, bool blocking) = 0;
  // A WAV image of `size` bytes (nothing past it may be read) and a WAV file by path. By
  // default decoded and handed to Play; a device over a system WAV player of its own takes
  // the bytes or the path as they are. The caller keeps `data` alive only for the call.
  virtual bool PlayImage(const void* data, std::size_t size, bool blocking);
  virtual bool PlayFile(const char* path, bool blocking);
  virtual void Stop() = 0;
  virtual bool Playing() const = 0;
  // The name of the sound about to be played (Windows-1250), for a device that reports
  // what it plays.
  virtual void Announce(const char* name) {}
};

// The device sounds go to (null: every play fails). Not owned.
void SetSoundDevice(SoundDevice* device);
SoundDevice* CurrentSoundDevice();

// WAV image to PCM (nullptr when the bytes are not a playable WAV).
std::shared_ptr<const PcmSound> DecodeWav(const void* data, std::size_t size);
std::shared_ptr<const PcmSound> DecodeWavFile(const char* path);

// A null sound stops the current one. Returns nonzero when the sound was played (blocking)
// or started (background), 0 when not. The module argument is not used.
int PlaySoundA(const char* sound, void* module, std::uint32_t flags);
int sndPlaySoundA(const char* file, std::uint32_t flags);
// The same for a WAV image of known size: nothing past `size` is read, whatever the image's
// header claims. Prefer it where the size is known.
int PlaySoundMemory(const void* data, std::size_t size, std::uint32_t flags);

}  // namespace kalmira
