/*
 * Checks the sound calls against the driver's recording device and virtual clock: an asynchronous
 * sound leaves the clock alone, a synchronous one moves it on by its length. Started sounds are
 * logged in d.Sounds() in order, and the tests read from there when each one ended and whether it
 * was cut short.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "forms/forms.h"
#include "forms_test_support.h"
#include "platform/sound.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;
using testing_support::MakeWav;

const char* Image(const std::vector<std::uint8_t>& w) { return reinterpret_cast<const char*>(w.data()); }

TEST_F(DriverTest, OneSoundAtATimeAndANullSoundStopsIt) {
  // The lengths are in milliseconds: 2000 is long enough to be interrupted twice, 300 is played to
  // its end.
  auto first = MakeWav(2000), second = MakeWav(300);
  EXPECT_EQ(PlaySoundA(Image(first), nullptr, SND_MEMORY | SND_ASYNC), 1);
  EXPECT_EQ(d.NowMs(), 0);  // background: returns at once
  d.RunFor(0.5);
  EXPECT_TRUE(CurrentSoundDevice()->Playing());
  EXPECT_EQ(PlaySoundA(Image(second), nullptr, SND_MEMORY | SND_SYNC), 1);
  EXPECT_EQ(d.NowMs(), 800);  // blocking: returns when it has ended
  EXPECT_EQ(PlaySoundA(Image(first), nullptr, SND_MEMORY | SND_ASYNC), 1);
  d.RunFor(0.25);
  EXPECT_EQ(PlaySoundA(nullptr, nullptr, 0), 1);
  EXPECT_FALSE(CurrentSoundDevice()->Playing());
  const auto& s = d.Sounds();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(s[0].stopped);
  // Cut off at 500 by the second sound, long before its 2000 ms were over.
  EXPECT_EQ(s[0].endMs, 500);
  EXPECT_FALSE(s[1].stopped);
  EXPECT_EQ(s[1].lengthMs, 300);
  EXPECT_TRUE(s[1].blocking);
  // Started at 800, when the blocking sound had ended, and stopped by the null call 250 ms later.
  EXPECT_EQ(s[2].endMs, 1050);
}

TEST_F(DriverTest, UnplayableSoundsReturnZeroAndLeaveTheCurrentOnePlaying) {
  auto good = MakeWav(1000);
  ASSERT_EQ(PlaySoundA(Image(good), nullptr, SND_MEMORY | SND_ASYNC), 1);
  std::vector<std::uint8_t> broken = good;
  // The usual WAV header takes 44 bytes, so 30 end inside it.
  broken.resize(30);  // header cut off
  const char notRiff[] = "this is not a wave image at all";
  EXPECT_EQ(PlaySoundMemory(broken.data(), broken.size(), SND_SYNC), 0);
  EXPECT_EQ(PlaySoundA(notRiff, nullptr, SND_MEMORY | SND_SYNC), 0);
  EXPECT_EQ(sndPlaySoundA("no/such/file.wav", SND_SYNC), 0);
  EXPECT_TRUE(CurrentSoundDevice()->Playing());
  // Refused sounds leave no entry in the log either.
  EXPECT_EQ(d.Sounds().size(), 1u);
  // The sized call reads no further than it is told, whatever the header claims.
  std::vector<std::uint8_t> lying = MakeWav(100);
  lying[40] = 0xFF;  // data chunk claims far more bytes than there are
  lying[41] = 0xFF;
  lying[42] = 0xFF;
  lying[43] = 0x00;
  int r = PlaySoundMemory(lying.data(), lying.size(), SND_SYNC);
  // Refusing the image and playing what is there are both accepted; a played sound may not be
  // longer than the 100 ms of real data.
  if (r != 0) {
    EXPECT_LE(d.Sounds().back().lengthMs, 100);
  }
}

TEST_F(DriverTest, AFileSoundPlaysByItsPath) {
  auto wav = MakeWav(1500, 22050);
  std::string path = (std::filesystem::temp_directory_path() / "kalmira_forms_sound_test.wav").string();
  {
    // The inner scope closes the stream, so the whole file is on disk before it is played.
    std::ofstream out(path, std::ios::binary);
    out.write(Image(wav), static_cast<std::streamsize>(wav.size()));
  }
  EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_SYNC), 1);
  EXPECT_EQ(d.NowMs(), 1500);
  ASSERT_EQ(d.Sounds().size(), 1u);
  EXPECT_EQ(d.Sounds()[0].frequency, 22050);
  std::remove(path.c_str());
}

TEST(SoundServiceTest, WithoutADeviceNothingPlays) {
  // The device is global to the process, so the earlier one is put back for the tests that follow.
  SoundDevice* before = CurrentSoundDevice();
  SetSoundDevice(nullptr);
  auto wav = MakeWav(100);
  EXPECT_EQ(PlaySoundA(Image(wav), nullptr, SND_MEMORY), 0);
  SetSoundDevice(before);
}

}  // namespace
}  // namespace kalmira
