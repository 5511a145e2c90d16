/*
 * Builds sound as mono 16-bit samples in memory and converts it to and from the bytes of a WAV
 * file. The two signal sounds are first mixed as doubles, then scaled so that their loudest point
 * reaches a chosen peak, and only then rounded, so a mix may pass 1.0 on the way. Parsing folds
 * stereo to mono and keeps the rate of the image, which the loudness step later needs for its
 * window length. No state is kept between calls.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/wav/riff_bounds.h"

namespace kalmira::demo {
namespace {

// Shifting out the low byte first gives the little-endian order RIFF asks for on any host: 36
// becomes 24 00 00 00 in hex.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
constexpr double kPi = 3.14159265358979323846;

// The clamp keeps the cast in range. Full scale is 32767 on both sides, so -1.0 gives -32767 and
// -32768 is never produced.
std::int16_t ToSample(double v) {
  v = std::clamp(v, -1.0, 1.0);
  return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// A bell-like note: fundamental plus two soft partials, quick attack, exponential decay.
void AddNote(std::vector<double>& mix, double start, double freq, double length, double gain) {
  const int first = static_cast<int>(start * kSampleRate);
  const int n = static_cast<int>(length * kSampleRate);
  // A note that runs past the end of the mix is cut there, so the caller has to size the mix for
  // the last note: in RightChime 0.22 + 0.70 = 0.92 s fits into 0.95 s.
  for (int i = 0; i < n && first + i < static_cast<int>(mix.size()); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The level climbs from 0 to full over 8 ms, as a sudden start would be heard as a click.
    const double attack = std::min(1.0, t / 0.008);
    const double env = attack * std::exp(-t * 5.5);
    const double v = std::sin(2 * kPi * freq * t) + 0.35 * std::sin(2 * kPi * 2 * freq * t) * std::exp(-t * 4) +
                     0.15 * std::sin(2 * kPi * 3 * freq * t) * std::exp(-t * 8);
    mix[first + i] += gain * env * v;
  }
}

Pcm FromMix(const std::vector<double>& mix, double peak) {
  double m = 0;
  for (double v : mix) m = std::max(m, std::abs(v));
  Pcm pcm;
  pcm.samples.reserve(mix.size());
  // With peak 0.6 the loudest sample lands at 19660. A mix of zeros has no peak to divide by and
  // stays silent.
  const double scale = m > 0 ? peak / m : 0;
  for (double v : mix) pcm.samples.push_back(ToSample(v * scale));
  return pcm;
}

}  // namespace

std::string WavImage(const Pcm& pcm) {
  std::string s;
  const std::uint32_t data = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  s += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36. Ten samples give data = 20, a field of 56 and 64 bytes in all.
  Put32(s, 36 + data);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, static_cast<std::uint32_t>(pcm.rate));
  Put32(s, static_cast<std::uint32_t>(pcm.rate * 2));
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, data);
  for (std::int16_t v : pcm.samples) Put16(s, static_cast<std::uint16_t>(v));
  return s;
}

bool ParseWav(const std::string& image, Pcm& out, std::string& error) {
  // espeak-ng writes a huge data length when it streams: the bounded walk takes what is there.
  wav::BoundedImage wav;
  if (!wav::BoundImage(image.data(), image.size(), wav)) {
    error = "not a RIFF WAVE file with a data chunk";
    return false;
  }
  // The fields below reach up to byte 15 of the fmt chunk, so a shorter one must be refused before
  // get16 runs.
  if (!wav.format || wav.formatSize < 16) {
    error = "no fmt and data chunks";
    return false;
  }
  auto get16 = [&](std::size_t at) { return static_cast<std::uint16_t>(wav.format[at] | wav.format[at + 1] << 8); };
  const std::uint16_t format = get16(0);
  const int channels = get16(2);
  const std::uint32_t rate = get16(4) | static_cast<std::uint32_t>(get16(6)) << 16;
  const int bits = get16(14);
  if ((format != 1 && format != 0xFFFE) || bits != 16 || channels < 1 || channels > 2 || rate == 0) {
    error = "only 16-bit PCM mono or stereo is read";
    return false;
  }
  out.rate = static_cast<int>(rate);
  out.samples.clear();
  // Only whole frames count: 7 bytes of stereo give one frame, and the other 3 bytes are dropped.
  const std::size_t frames = wav.samplesSize / (2 * channels);
  out.samples.reserve(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) {
      const unsigned char* p = wav.samples + (f * channels + c) * 2;
      sum += static_cast<std::int16_t>(p[0] | p[1] << 8);
    }
    out.samples.push_back(static_cast<std::int16_t>(sum / channels));
  }
  return true;
}

Pcm Silence(double seconds) {
  Pcm pcm;
  pcm.samples.assign(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0);
  return pcm;
}

Pcm RightChime() {
  // C6, E6, G6: an unmistakably friendly rising major arpeggio.
  std::vector<double> mix(static_cast<std::size_t>(0.95 * kSampleRate), 0.0);
  AddNote(mix, 0.00, 1046.5, 0.60, 0.8);
  AddNote(mix, 0.11, 1318.5, 0.60, 0.8);
  AddNote(mix, 0.22, 1568.0, 0.70, 1.0);
  return FromMix(mix, 0.6);
}

Pcm WrongTone() {
  // A gentle low tone sliding from A3 to F3, soft attack and release: noticeable, not harsh.
  const double length = 0.55;
  std::vector<double> mix(static_cast<std::size_t>(length * kSampleRate), 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 220.0 - (220.0 - 174.6) * (t / length);
    // The phase is summed step by step because the pitch changes. Taking sin(2 * kPi * f * t) with
    // the falling f would slide twice as far, to about 129 Hz instead of 174.6.
    phase += 2 * kPi * f / kSampleRate;
    const double env = std::min(1.0, t / 0.04) * std::min(1.0, (length - t) / 0.15);
    mix[i] = env * (std::sin(phase) + 0.2 * std::sin(2 * phase));
  }
  return FromMix(mix, 0.45);
}

double PeakOf(const Pcm& pcm) {
  int m = 0;
  for (auto v : pcm.samples) m = std::max(m, std::abs(static_cast<int>(v)));
  return m / 32768.0;
}

void NormaliseLoudness(Pcm& pcm) {
  if (pcm.samples.empty()) return;
  // RMS over 20 ms windows that carry sound, so pauses inside a phrase do not count.
  const std::size_t win = static_cast<std::size_t>(pcm.rate / 50);
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t s = 0; s + win <= pcm.samples.size(); s += win) {
    double e = 0;
    for (std::size_t i = s; i < s + win; ++i) e += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
    e /= win;
    if (e > 100.0 * 100.0) {
      sum += e;
      ++count;
    }
  }
  const double peak = PeakOf(pcm);
  if (count == 0 || peak <= 0) return;
  const double rms = std::sqrt(sum / count) / 32768.0;
  const double kTargetRms = 0.16;                    // about -16 dBFS while speaking
  const double kPeakLimit = std::pow(10.0, -1.0 / 20);  // -1 dBFS
  // The smaller gain wins. With an RMS of 0.08 and a peak of 0.5 the target asks for 2.0, but the
  // limit of 0.891 allows only 1.78, so that word stays below the common loudness.
  const double gain = std::min(kTargetRms / rms, kPeakLimit / peak);
  for (auto& v : pcm.samples) v = ToSample(v * gain / 32768.0);
}

}  // namespace kalmira::demo
