// WAV images read with SDL2's loader (it needs no SDL_Init). The loader allocates what the
// "data" chunk claims, so it is handed the image with its chunk sizes bounded first.
#include <SDL.h>

#include "platform/wav/riff_bounds.h"
#include "platform/wav_reader.h"

namespace kalmira {
namespace {

// Plain and float samples whose block is not channels times the sample's bytes: SDL
// converts as many samples as the channels make from as many bytes as the blocks hold,
// and fills the sound with whatever its buffer held.
bool PlainBlockMismatch(const unsigned char* fmt, std::size_t size) {
  if (!fmt || size < 16) return false;
  unsigned tag = fmt[0] | fmt[1] << 8;
  const unsigned channels = fmt[2] | fmt[3] << 8, align = fmt[12] | fmt[13] << 8, bits = fmt[14] | fmt[15] << 8;
  if (tag == 0xFFFE && size >= 40) tag = fmt[24] | fmt[25] << 8;  // the sub-format's tag
  if (tag != 1 && tag != 3) return false;
  return bits % 8 != 0 || align != channels * (bits / 8);
}

}  // namespace

static_assert(PCM_U8 == AUDIO_U8 && PCM_S16 == AUDIO_S16LSB && PCM_S32 == AUDIO_S32LSB &&
              PCM_F32 == AUDIO_F32LSB);

std::shared_ptr<const PcmSound> ReadWavImage(const void* data, std::size_t size) {
  if (!data || size < 12 || size > 0x7FFFFFFF) return nullptr;
  wav::BoundedImage image;
  if (!wav::BoundImage(data, size, image) || PlainBlockMismatch(image.format, image.formatSize)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(image.data, static_cast<int>(image.size));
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
  if (pcm->frequency <= 0 || pcm->channels <= 0 || pcm->bytesPerFrame <= 0) return nullptr;
  return pcm;
}

}  // namespace kalmira
