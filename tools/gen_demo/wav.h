#pragma once
// 16-bit mono PCM WAV images: the signal sounds made from scratch and the loudness step
// applied to every spoken word.
#include <cstdint>
#include <string>
#include <vector>

namespace kalmira::demo {

inline constexpr int kSampleRate = 22050;  // espeak-ng's own rate: no resampling of speech

struct Pcm {
  int rate = kSampleRate;
  std::vector<std::int16_t> samples;
};

std::string WavImage(const Pcm& pcm);
// Reads a 16-bit PCM WAV (mono, or stereo folded to mono). False with a reason otherwise.
bool ParseWav(const std::string& image, Pcm& out, std::string& error);

Pcm Silence(double seconds);
Pcm RightChime();  // a short rising three-note chime
Pcm WrongTone();   // a soft low falling tone

// Scales speech towards a common loudness (RMS of the voiced part) but never beyond a
// peak of -1 dBFS, so no word is clipped.
void NormaliseLoudness(Pcm& pcm);

double PeakOf(const Pcm& pcm);  // 0..1

}  // namespace kalmira::demo
