#pragma once
// Sound through the platform's own PlaySoundA: the decoded sound is handed over as a WAV
// image in memory (SND_MEMORY), blocking (SND_SYNC) or in the background (SND_ASYNC). The
// image of the sound playing stays alive here until the next Play or Stop, since the
// system reads it while a background sound plays.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound.h"

namespace kalmira {

class Win32Sound : public SoundDevice {
 public:
  Win32Sound() = default;
  ~Win32Sound() override;
  bool Play(std::shared_ptr<const PcmSound> sound, bool blocking) override;
  void Stop() override;
  bool Playing() const override;

  // The WAV image of a decoded sound, as PlaySoundA takes it.
  static std::vector<unsigned char> WavImage(const PcmSound& sound);

 private:
  std::vector<unsigned char> image_;
  std::int64_t endsAtMs_ = 0;
};

}  // namespace kalmira
