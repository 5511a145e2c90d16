// WAV images read with the platform's multimedia I/O over a memory buffer: mmio walks the
// RIFF chunks and never reads past the buffer it was given, but takes a chunk size with
// the top bit set as a step backwards and searches forever; it is handed the image with
// its chunk sizes bounded first.
// Our headers first: windows.h defines the SND_* names as macros.
#include "platform/wav/riff_bounds.h"
#include "platform/wav_reader.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>

namespace kalmira {
namespace {

constexpr WORD kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

class Mmio {
 public:
  Mmio(const void* data, std::size_t size) {
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = static_cast<HPSTR>(const_cast<void*>(data));  // read-only use
    info.cchBuffer = static_cast<LONG>(size);
    h_ = mmioOpenA(nullptr, &info, MMIO_READ);
  }
  ~Mmio() {
    if (h_) mmioClose(h_, 0);
  }
  Mmio(const Mmio&) = delete;
  Mmio& operator=(const Mmio&) = delete;
  HMMIO get() const { return h_; }

 private:
  HMMIO h_ = nullptr;
};

// The sample layout of a format chunk as one of our PCM codes; 0 when not playable.
std::uint16_t SampleCode(WORD tag, WORD bits, const unsigned char* fmt, LONG fmtSize) {
  if (tag == kFormatExtensible && fmtSize >= 40) {
    // The sub-format GUID starts with the plain format tag.
    std::memcpy(&tag, fmt + 24, 2);
  }
  if (tag == kFormatPcm) {
    switch (bits) {
      case 8:
        return PCM_U8;
      case 16:
        return PCM_S16;
      case 24:  // widened to 32 bits below
      case 32:
        return PCM_S32;
      default:
        return 0;
    }
  }
  if (tag == kFormatFloat && bits == 32) return PCM_F32;
  return 0;
}

}  // namespace

std::shared_ptr<const PcmSound> ReadWavImage(const void* image, std::size_t imageSize) {
  if (!image || imageSize < 12 || imageSize > 0x7FFFFFFF) return nullptr;
  wav::BoundedImage bounded;
  if (!wav::BoundImage(image, imageSize, bounded)) return nullptr;
  const unsigned char* data = bounded.data;
  const std::size_t size = bounded.size;
  Mmio io(data, size);
  if (!io.get()) return nullptr;

  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (mmioDescend(io.get(), &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return nullptr;

  MMCKINFO fmtChunk{};
  fmtChunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(io.get(), &fmtChunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return nullptr;
  if (fmtChunk.cksize < 16 || fmtChunk.cksize > 1024) return nullptr;
  unsigned char fmt[1024] = {};
  const LONG fmtSize = mmioRead(io.get(), reinterpret_cast<HPSTR>(fmt), static_cast<LONG>(fmtChunk.cksize));
  if (fmtSize < 16) return nullptr;
  WORD tag, channels, bits, align;
  DWORD rate;
  std::memcpy(&tag, fmt, 2);
  std::memcpy(&channels, fmt + 2, 2);
  std::memcpy(&rate, fmt + 4, 4);
  std::memcpy(&align, fmt + 12, 2);
  std::memcpy(&bits, fmt + 14, 2);
  const std::uint16_t code = SampleCode(tag, bits, fmt, fmtSize);
  if (!code || channels == 0 || rate == 0 || rate > 0x7FFFFFFF) return nullptr;
  const int inBytes = bits / 8;
  if (align != inBytes * channels) return nullptr;
  mmioAscend(io.get(), &fmtChunk, 0);

  MMCKINFO dataChunk{};
  dataChunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(io.get(), &dataChunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return nullptr;
  // A chunk that claims more than the image holds is cut to what is there.
  const std::size_t there = size > dataChunk.dwDataOffset ? size - dataChunk.dwDataOffset : 0;
  const std::size_t want = std::min<std::size_t>(dataChunk.cksize, there);
  std::vector<std::uint8_t> raw(want);
  const LONG got = want ? mmioRead(io.get(), reinterpret_cast<HPSTR>(raw.data()), static_cast<LONG>(want)) : 0;
  if (got < 0) return nullptr;
  raw.resize(static_cast<std::size_t>(got) / align * align);

  auto pcm = std::make_shared<PcmSound>();
  pcm->frequency = static_cast<int>(rate);
  pcm->channels = channels;
  pcm->format = code;
  if (bits == 24) {
    pcm->bytesPerFrame = 4 * channels;
    pcm->samples.resize(raw.size() / 3 * 4);
    for (std::size_t i = 0, o = 0; i + 2 < raw.size(); i += 3, o += 4) {
      pcm->samples[o] = 0;
      pcm->samples[o + 1] = raw[i];
      pcm->samples[o + 2] = raw[i + 1];
      pcm->samples[o + 3] = raw[i + 2];
    }
  } else {
    pcm->bytesPerFrame = inBytes * channels;
    pcm->samples = std::move(raw);
  }
  return pcm;
}

}  // namespace kalmira
