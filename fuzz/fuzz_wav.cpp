// The module's sounds on Linux: the input as a WAV entry of a data file, played by name
// blocking and in the background (data file, sound service, WAV reader), and the same
// bytes handed to the reader directly. The device keeps each sound and checks it.
// fuzz-seconds: 15
// fuzz-links: kalmira_media
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "mem_file.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/sound.h"

namespace {
using namespace kalmira;

// What any sound read from `size` bytes must be: a layout that plays, and no more
// samples than the bytes can give (ADPCM, the densest coding read, gives 4 per byte).
void Check(const PcmSound& s, std::size_t size) {
  if (s.frequency <= 0 || s.channels <= 0 || s.bytesPerFrame <= 0 || s.format == 0) __builtin_trap();
  if (s.samples.size() > 4 * size + 4096) __builtin_trap();
}

class KeepingDevice : public SoundDevice {
 public:
  std::size_t imageSize = 0;
  bool Play(std::shared_ptr<const PcmSound> sound, bool) override {
    if (!sound) __builtin_trap();
    Check(*sound, imageSize);
    last_ = std::move(sound);
    return true;
  }
  void Stop() override { last_.reset(); }
  bool Playing() const override { return last_ != nullptr; }

 private:
  std::shared_ptr<const PcmSound> last_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static KeepingDevice device;
  SetSoundDevice(&device);
  device.imageSize = size;
  if (auto pcm = DecodeWav(data, size)) Check(*pcm, size);

  ResDatWriter writer;
  writer.Add("dźwięk.wav"_cp, resdat::kKindWav, std::string_view(reinterpret_cast<const char*>(data), size));
  std::string image, error;
  if (!writer.Build(image, error)) return 0;
  MemFile mem(image);
  if (!mem.ok()) return 0;
  {
    RESDATFILE file;
    if (!file.Open(ModulePath(mem.Path()))) __builtin_trap();
    file.Play("DŹWIĘK.WAV"_cp, SND_SYNC);
    file.Play("dźwięk.wav"_cp, SND_ASYNC);
  }
  SetSoundDevice(nullptr);
  return 0;
}
