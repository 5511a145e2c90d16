#pragma once
// Sound through the platform's own player: WAV images go to PlaySoundA as they are
// (SND_MEMORY), blocking (SND_SYNC) or in the background (SND_ASYNC); files go to
// sndPlaySoundA by path. A background image is copied and the copy kept here until the
// next sound replaces it or Stop, since the system reads it while it plays.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sound.h"

namespace kalmira {

class Win32Sound : public SoundDevice {
 public:
  Win32Sound() = default;
  ~Win32Sound() override;
  // Decoded sounds have no image left: one is made for them.
  bool Play(std::shared_ptr<const PcmSound> sound, bool blocking) override;
  bool PlayImage(const void* data, std::size_t size, bool blocking) override;
  bool PlayFile(const char* path, bool blocking) override;
  void Stop() override;
  // A background image of ours is likely still being read (its length has not run out).
  bool Playing() const override;

  // The WAV image of a decoded sound, as PlaySoundA takes it.
  static std::vector<unsigned char> WavImage(const PcmSound& sound);
  // The length of the sound in a WAV image whose chunks, up to the end its RIFF header
  // gives, all lie within `size` bytes and hold a "fmt " and a "data" chunk: the system
  // player walks them by their own sizes, so anything else could have it read past the
  // image. Nothing when they do not.
  static std::optional<std::int64_t> ImageLengthMs(const void* data, std::size_t size);

 private:
  std::vector<unsigned char> image_;
  std::int64_t endsAtMs_ = 0;
};

}  // namespace kalmira
