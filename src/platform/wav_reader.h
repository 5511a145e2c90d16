#pragma once
// How the sound service reads a WAV image: its sample format, its length and its PCM.
//
// One reader per build, chosen at link time in the library kalmira_wav_reader (see this
// folder's CMakeLists): SDL2's loader on Linux (wav/wav_reader_sdl.cpp); a Windows build
// brings its own, over the platform's multimedia I/O. kalmira_platform itself links no
// media library; it only calls ReadWavImage.
//
// What every reader must do:
//  - read nothing outside [data, data + size), whatever the image's headers claim; a data
//    chunk that claims more than is there is either cut to what is there or refused;
//  - give frequency > 0, channels > 0, a format code below and bytesPerFrame > 0 in every
//    sound it returns, and the samples interleaved and little-endian, as the file holds
//    them (or converted to one of the codes below);
//  - return nullptr (never throw) for anything it cannot play: not RIFF/WAVE, no "fmt " or
//    "data" chunk, a compression it does not decode;
//  - need no set-up call and be safe to call from any thread, one call at a time per image.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sound.h"

namespace kalmira {

// PcmSound::format codes: bits per sample in the low byte, PCM_SIGNED for signed integer
// samples, PCM_FLOAT for IEEE floats. The values are the ones SDL's audio device takes, so
// the SDL device passes them on unchanged.
inline constexpr std::uint16_t PCM_SIGNED = 0x8000;
inline constexpr std::uint16_t PCM_FLOAT = 0x0100;
inline constexpr std::uint16_t PCM_U8 = 0x0008;                // 8-bit WAVs are unsigned
inline constexpr std::uint16_t PCM_S16 = PCM_SIGNED | 16;
inline constexpr std::uint16_t PCM_S32 = PCM_SIGNED | 32;
inline constexpr std::uint16_t PCM_F32 = PCM_SIGNED | PCM_FLOAT | 32;

// The sound in the `size` bytes at `data`, or nullptr when they hold no playable WAV.
std::shared_ptr<const PcmSound> ReadWavImage(const void* data, std::size_t size);

}  // namespace kalmira
