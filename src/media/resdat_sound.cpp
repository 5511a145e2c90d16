// Sounds of the data file, played through the platform's sound service.
#include <cstring>

#include "media/resdatfile.h"
#include "platform/sound.h"

namespace kalmira {
namespace {

// The container whose soundBuffer a background sound may still be reading. The player
// reads a memory sound until it ends, so that buffer must outlive it.
const RESDATFILE* backgroundOwner = nullptr;

void StopSound() {
  PlaySoundA(nullptr, nullptr, 0);
  backgroundOwner = nullptr;
}

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The player takes the WAV image's length from its RIFF header; an image claiming more
// bytes than the entry holds would have it read past the buffer.
bool WholeRiffImage(const std::vector<unsigned char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return false;
  return std::uint64_t(U32(b.data() + 4)) + 8 <= b.size();
}

}  // namespace

int RESDATFILE::PlayEntry(int index, std::uint32_t flags) {
  if (!ValidIndex(index)) return 0;
  // Stop first: a background sound may be reading the buffer about to be refilled.
  StopSound();
  if (!beforeRelease) {
    beforeRelease = [this] {
      if (backgroundOwner == this) StopSound();
    };
  }
  if (ReadEntry(index, soundBuffer) < 0) soundBuffer.clear();
  if (!WholeRiffImage(soundBuffer)) return 0;
  const int result = PlaySoundMemory(soundBuffer.data(), soundBuffer.size(), flags | SND_MEMORY);
  if (result != 0 && (flags & SND_ASYNC)) backgroundOwner = this;
  return result;
}

int RESDATFILE::Play(const AnsiString& name, std::uint32_t flags, bool fromDisk) {
  if (SoundDevice* device = CurrentSoundDevice()) device->Announce(name.c_str());
  if (fromDisk) {
    const int result = sndPlaySoundA(name.c_str(), flags);
    if (result == 0) return -1;
    backgroundOwner = nullptr;  // whatever played from a buffer has been replaced
    return result;
  }
  const int index = FindEntry(name);
  if (index < 0) return -1;
  return PlayEntry(index, flags);
}

}  // namespace kalmira
