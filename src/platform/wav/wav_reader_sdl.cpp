// WAV images read with SDL2's loader (it needs no SDL_Init): our own code never walks RIFF
// chunks on this platform.
#include <SDL.h>

#include "platform/wav_reader.h"

namespace kalmira {

static_assert(PCM_U8 == AUDIO_U8 && PCM_S16 == AUDIO_S16LSB && PCM_S32 == AUDIO_S32LSB &&
              PCM_F32 == AUDIO_F32LSB);

std::shared_ptr<const PcmSound> ReadWavImage(const void* data, std::size_t size) {
  if (!data || size < 12 || size > 0x7FFFFFFF) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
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
