// Sounds through the system's own player under Wine, heard on ALSA's null device (where a
// blocking sound does not hold for its length, so no timing is checked here).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/backend/win32/win32_sound.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/temp_folder.h"
#include "platform/wav_reader.h"

namespace kalmira {
namespace {

std::vector<unsigned char> Tone(int ms, int rate = 8000) {
  PcmSound s;
  s.frequency = rate;
  s.channels = 1;
  s.format = PCM_S16;
  s.bytesPerFrame = 2;
  s.samples.resize(static_cast<std::size_t>(rate) * ms / 1000 * 2);
  for (std::size_t i = 0; i < s.samples.size(); i += 2) s.samples[i + 1] = (i / 40) % 2 ? 0x20 : 0xE0;
  return Win32Sound::WavImage(s);
}

void Put(std::vector<unsigned char>& v, std::size_t at, std::uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

// A µ-law WAV: a compressed format our own WAV reader does not decode and the system's
// player does, so it is heard only when its bytes reach the system as they are.
std::vector<unsigned char> MuLaw(int ms) {
  const std::uint32_t data = 8 * static_cast<std::uint32_t>(ms);
  std::vector<unsigned char> v(46 + data);
  std::memcpy(v.data(), "RIFF\0\0\0\0WAVEfmt ", 16);
  Put(v, 4, 38 + data, 4);
  Put(v, 16, 18, 4);
  Put(v, 20, 7, 2);     // µ-law
  Put(v, 22, 1, 2);     // mono
  Put(v, 24, 8000, 4);  // samples per second
  Put(v, 28, 8000, 4);  // bytes per second
  Put(v, 32, 1, 2);     // block
  Put(v, 34, 8, 2);     // bits
  Put(v, 36, 0, 2);     // no extra format bytes
  std::memcpy(v.data() + 38, "data", 4);
  Put(v, 42, data, 4);
  for (std::uint32_t i = 0; i < data; ++i) v[46 + i] = (i / 20) % 2 ? 0x8F : 0x0F;
  return v;
}

std::string Bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

class Win32SoundTest : public ::testing::Test {
 protected:
  Win32SoundTest() : saved(CurrentSoundDevice()) { SetSoundDevice(&device); }
  ~Win32SoundTest() override {
    device.Stop();
    SetSoundDevice(saved);
  }
  AnsiString Path(const char* name) { return ModulePath(tmp / name); }

  Win32Sound device;
  SoundDevice* saved;
  kalmira::testing::TempFolder tmp;
};

TEST_F(Win32SoundTest, DataFileSoundsPlayFromTheirImageBlockingOrInTheBackground) {
  ASSERT_EQ(ReadWavImage(MuLaw(100).data(), MuLaw(100).size()), nullptr) << "the µ-law case needs our reader to refuse it";
  auto noChannels = Tone(100);
  Put(noChannels, 22, 0, 2);
  auto unknownCodec = MuLaw(100);
  Put(unknownCodec, 20, 0x7A7A, 2);  // no codec for it: the system refuses it
  auto lying = Tone(100);
  Put(lying, 40, 0x00FFFFFF, 4);  // the data chunk claims far more than the image holds
  auto riffTooLong = Tone(100);
  Put(riffTooLong, 4, 0x00FFFFFF, 4);
  ResDatWriter w;
  w.Add("tone.wav", 255, Bytes(Tone(300)));
  w.Add("long.wav", 255, Bytes(Tone(3000)));
  w.Add("mulaw.wav", 255, Bytes(MuLaw(300)));
  w.Add("nochannels.wav", 255, Bytes(noChannels));
  w.Add("unknowncodec.wav", 255, Bytes(unknownCodec));
  w.Add("lying.wav", 255, Bytes(lying));
  w.Add("rifftoolong.wav", 255, Bytes(riffTooLong));
  w.Add("noise.wav", 255, "not a sound at all, just text");
  std::string error;
  ASSERT_TRUE(w.WriteFile(Path("q.dat"), error)) << error;
  RESDATFILE f;
  f.Open(Path("q.dat"));
  ASSERT_EQ(f.status, 0);

  const struct {
    const char* name;
    bool plays;
  } cases[] = {
      {"tone.wav", true},         {"mulaw.wav", true},        {"nochannels.wav", false},
      {"unknowncodec.wav", false}, {"lying.wav", false},       {"rifftoolong.wav", false}, {"noise.wav", false},
  };
  for (const auto& c : cases) EXPECT_EQ(f.Play(c.name, SND_SYNC) != 0, c.plays) << c.name;
  EXPECT_EQ(f.Play("missing.wav", SND_SYNC), -1);
  EXPECT_FALSE(device.Playing());

  EXPECT_NE(f.Play("long.wav", SND_ASYNC), 0);
  EXPECT_TRUE(device.Playing());
  EXPECT_EQ(f.Play("missing.wav", SND_SYNC), -1);
  EXPECT_TRUE(device.Playing()) << "a name not in the file leaves the sound playing";
  EXPECT_NE(PlaySoundA(nullptr, nullptr, 0), 0);
  EXPECT_FALSE(device.Playing());

  // Our copy keeps a background image alive: the caller's bytes may go at once.
  {
    auto image = Tone(3000);
    EXPECT_NE(PlaySoundMemory(image.data(), image.size(), SND_ASYNC), 0);
  }
  EXPECT_TRUE(device.Playing());
  EXPECT_NE(f.Play("tone.wav", SND_SYNC), 0);
  EXPECT_FALSE(device.Playing()) << "a blocking sound replaces the background one";
}

TEST_F(Win32SoundTest, FilesPlayByTheirPathThroughTheSystem) {
  const AnsiString tone = Path("tone.wav"), mulaw = Path("mulaw.wav");
  const auto toneBytes = Tone(300), mulawBytes = MuLaw(300);
  ASSERT_TRUE(WriteWholeFile(tone, toneBytes.data(), toneBytes.size()));
  ASSERT_TRUE(WriteWholeFile(mulaw, mulawBytes.data(), mulawBytes.size()));

  EXPECT_NE(sndPlaySoundA(tone.c_str(), SND_SYNC), 0);
  EXPECT_NE(sndPlaySoundA(mulaw.c_str(), SND_SYNC), 0);
  EXPECT_NE(sndPlaySoundA(tone.c_str(), SND_ASYNC), 0);
  EXPECT_NE(PlaySoundA(nullptr, nullptr, 0), 0);

  RESDATFILE none;  // no data file needed for a sound from disk
  none.Open(Path("no.dat"));
  EXPECT_NE(none.Play(tone, SND_SYNC, true), -1);
  EXPECT_NE(none.Play(mulaw, SND_SYNC, true), -1);
}

}  // namespace
}  // namespace kalmira
