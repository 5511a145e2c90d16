#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"
#include "platform/wav_reader.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#endif

namespace kalmira {
namespace {

// A canonical WAV image: "fmt " with the given layout, then `frames` frames of data.
std::vector<std::uint8_t> Wav(std::uint16_t tag, int channels, int bits, int rate, std::uint32_t frames) {
  const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t data = frames * block;
  std::vector<std::uint8_t> w;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint32_t v) { w.push_back(static_cast<std::uint8_t>(v)); w.push_back(static_cast<std::uint8_t>(v >> 8)); };
  auto tag4 = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag4("RIFF"); u32(36 + data); tag4("WAVE");
  tag4("fmt "); u32(16); u16(tag); u16(static_cast<std::uint32_t>(channels)); u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * block); u16(block); u16(static_cast<std::uint32_t>(bits));
  tag4("data"); u32(data);
  for (std::uint32_t i = 0; i < data; ++i) w.push_back(static_cast<std::uint8_t>(i * 7));
  return w;
}

TEST(WavReaderTest, GivesFormatLengthAndSamplesOfEachLayout) {
  struct Case { std::uint16_t tag; int channels, bits, rate; std::uint32_t frames; std::uint16_t format; std::int64_t ms; };
  const Case cases[] = {
      {1, 1, 16, 8000, 4000, PCM_S16, 500},
      {1, 2, 8, 11025, 11025, PCM_U8, 1000},
      {1, 2, 16, 44100, 22050, PCM_S16, 500},
      {3, 1, 32, 16000, 1600, PCM_F32, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tag " << c.tag << ", " << c.channels << " x " << c.bits << " bit");
    const auto w = Wav(c.tag, c.channels, c.bits, c.rate, c.frames);
    auto pcm = ReadWavImage(w.data(), w.size());
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->frequency, c.rate);
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_EQ(pcm->format, c.format);
    EXPECT_EQ(pcm->bytesPerFrame, c.channels * c.bits / 8);
    EXPECT_EQ(pcm->LengthMs(), c.ms);
    ASSERT_EQ(pcm->samples.size(), w.size() - 44);
    EXPECT_TRUE(std::equal(pcm->samples.begin(), pcm->samples.end(), w.begin() + 44));
  }
}

TEST(WavReaderTest, RefusesWhatIsNoPlayableWaveAndReadsNoFurtherThanTold) {
  const auto good = Wav(1, 1, 16, 8000, 800);
  std::vector<std::uint8_t> notRiff = good, noWave = good, cutHeader(good.begin(), good.begin() + 30), noFormat;
  notRiff[0] = 'X';
  noWave[8] = 'X';
  noFormat = good;
  noFormat[12] = 'x';  // "xmt ": no format chunk anywhere
  // 127 channels of 24 bits in blocks of 3 bytes: SDL made 127 samples of each block and
  // filled them with whatever its buffer held.
  std::vector<std::uint8_t> badBlock = Wav(1, 1, 24, 8000, 11);
  badBlock[22] = 127;
  for (const auto* bad : {&notRiff, &noWave, &cutHeader, &noFormat, &badBlock}) {
    EXPECT_EQ(ReadWavImage(bad->data(), bad->size()), nullptr);
  }
  EXPECT_EQ(ReadWavImage(nullptr, 100), nullptr);
  EXPECT_EQ(ReadWavImage(good.data(), 0), nullptr);

  // A data chunk claiming far more than there is: cut to what is there, or refused; the
  // image sits in a buffer of exactly its size, so a read past it is caught by the sanitizer.
  std::vector<std::uint8_t> lying = good;
  lying[40] = lying[41] = lying[42] = 0xFF;
  auto cut = ReadWavImage(lying.data(), lying.size());
  if (cut) {
    EXPECT_LE(cut->samples.size(), good.size() - 44);
  }
  // Told less than the image holds: nothing beyond what it was told.
  auto half = ReadWavImage(good.data(), 44 + 800);
  if (half) {
    EXPECT_LE(half->samples.size(), 800u);
  }
}

void Set32(std::vector<std::uint8_t>& w, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) w[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A chunk of `size` (claimed) with `bytes` bytes of body put at `at`.
void InsertChunk(std::vector<std::uint8_t>& w, std::size_t at, const char* id, std::uint32_t size, std::size_t bytes) {
  std::vector<std::uint8_t> c(id, id + 4);
  c.resize(8 + bytes, 0);
  Set32(c, 4, size);
  w.insert(w.begin() + static_cast<std::ptrdiff_t>(at), c.begin(), c.end());
  Set32(w, 4, static_cast<std::uint32_t>(w.size() - 8));
}

// Chunk sizes that lie: each image's bytes are all there is, and the reader returns with
// what they hold (the multimedia I/O walked in a circle on a size of 0xFFFFFFF8).
TEST(WavReaderTest, ChunkSizesAreBoundedByTheBytesThere) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    std::size_t samples;  // what the sound holds; SIZE_MAX: no sound (or an empty one)
  };
  std::vector<Case> cases;
  {
    auto w = Wav(1, 1, 16, 22050, 7413);  // a demo sound whose data size was never set
    Set32(w, 40, 0x7FFFFFFF);
    cases.push_back({"data claims 2^31 - 1 bytes", w, 14826});
  }
  {
    auto w = Wav(3, 1, 32, 44100, 0);
    Set32(w, 40, 0xAC440020);
    w.insert(w.end(), {0x00, 0x3F});
    Set32(w, 4, 0x44);
    cases.push_back({"data claims 2.9 GB, RIFF more than there", w, SIZE_MAX});
  }
  {
    auto w = Wav(1, 1, 16, 8000, 2);
    InsertChunk(w, 36, "JUNK", 0xFFFFFFF8, 0);
    cases.push_back({"chunk of 0xFFFFFFF8 before data", w, SIZE_MAX});
  }
  {
    auto w = Wav(1, 1, 16, 8000, 100);
    InsertChunk(w, w.size(), "LIST", 0xFFFFFFF8, 4);
    cases.push_back({"chunk of 0xFFFFFFF8 after data", w, 200});
  }
  {
    auto w = Wav(1, 1, 16, 8000, 100);
    Set32(w, 4, 0);
    cases.push_back({"RIFF size 0", w, 200});
  }
  for (const Case& c : cases) {
    auto pcm = ReadWavImage(c.image.data(), c.image.size());
    if (c.samples == SIZE_MAX) {
      EXPECT_TRUE(!pcm || pcm->samples.empty()) << c.name;
    } else {
      ASSERT_NE(pcm, nullptr) << c.name;
      EXPECT_EQ(pcm->samples.size(), c.samples) << c.name;
    }
  }
}

#ifndef _WIN32
// SDL's loader allocated what the data chunk claimed: 2 GiB for every play of such a
// sound, and none at all under a memory limit.
std::size_t g_largest = 0;
void* CountingMalloc(std::size_t n) {
  g_largest = std::max(g_largest, n);
  return std::malloc(n);
}
void* CountingCalloc(std::size_t k, std::size_t n) {
  g_largest = std::max(g_largest, k * n);
  return std::calloc(k, n);
}
void* CountingRealloc(void* p, std::size_t n) {
  g_largest = std::max(g_largest, n);
  return std::realloc(p, n);
}

TEST(WavReaderTest, TakesNoMemoryForBytesThatAreNotThere) {
  SDL_malloc_func oldMalloc;
  SDL_calloc_func oldCalloc;
  SDL_realloc_func oldRealloc;
  SDL_free_func oldFree;
  SDL_GetMemoryFunctions(&oldMalloc, &oldCalloc, &oldRealloc, &oldFree);
  // Plain malloc and free underneath, as SDL's own: blocks of either side may meet the other.
  ASSERT_EQ(SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, std::free), 0);
  auto w = Wav(1, 1, 16, 22050, 7413);
  Set32(w, 40, 0x7FFFFFFF);
  g_largest = 0;
  auto pcm = ReadWavImage(w.data(), w.size());
  const std::size_t largest = g_largest;
  SDL_SetMemoryFunctions(oldMalloc, oldCalloc, oldRealloc, oldFree);
  ASSERT_NE(pcm, nullptr);
  EXPECT_LT(largest, 1u << 20);
}
#endif

TEST(WavReaderTest, TheSoundServiceReadsFilesAndImagesThroughTheReader) {
  testing::TempFolder dir;
  const auto w = Wav(1, 1, 16, 22050, 22050);
  const AnsiString path = ModulePath(dir / "dźwięk.wav");
  ASSERT_TRUE(WriteWholeFile(path, w.data(), w.size()));
  auto fromFile = DecodeWavFile(path.c_str());
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->LengthMs(), 1000);
  EXPECT_EQ(fromFile->frequency, 22050);
  EXPECT_EQ(DecodeWavFile(ModulePath(dir / "missing.wav").c_str()), nullptr);
  EXPECT_EQ(DecodeWavFile(ModulePath(dir.native()).c_str()), nullptr);  // a folder is no sound
  auto fromImage = DecodeWav(w.data(), w.size());
  ASSERT_NE(fromImage, nullptr);
  EXPECT_EQ(fromImage->samples, fromFile->samples);
}

}  // namespace
}  // namespace kalmira
