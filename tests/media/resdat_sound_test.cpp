/*
 * Plays the entries of one prepared container and compares what the test driver recorded. The
 * fixture writes q.dat with two whole WAVs and four entries that cannot be played, and the tests
 * open their own containers on it. Time is simulated: a blocking Play moves d.NowMs() forward by
 * the sound's length, while a background one leaves the clock alone until Advance() is called, so
 * starts and ends can be compared exactly. The containers in a test share one player, so a sound
 * started through one can end another's.
 */
#include <gtest/gtest.h>

#include <memory>

#include "driver/test_driver.h"
#include "media/picture_fixtures.h"
#include "media/resdat_writer.h"
#include "media/resdatfile.h"
#include "platform/temp_folder.h"

namespace kalmira {
namespace {

// Returns the container on the heap so that a test can pick the moment of its destruction with
// reset().
std::unique_ptr<RESDATFILE> Opened(const AnsiString& path) {
  auto f = std::make_unique<RESDATFILE>();
  f->Open(path);
  return f;
}

using testpics::AsString;
using testpics::MakeWav;

class ResDatSound : public ::testing::Test {
 protected:
  ResDatSound() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    ResDatWriter w;
    w.Add("a.wav", 255, AsString(MakeWav(500)));
    w.Add("Wav\\B.wav", 255, AsString(MakeWav(300)));
    auto cut = MakeWav(300);
    cut.resize(200);  // the header still claims 300 ms
    w.Add("cut.wav", 255, AsString(cut));
    w.Add("noise.wav", 255, "not a sound at all, just text");
    w.Add("tiny.wav", 255, "RI");
    w.Add("empty.wav", 255, "");
    std::string error;
    path = ModulePath(tmp / "q.dat");
    EXPECT_TRUE(w.WriteFile(path, error)) << error;
  }
  const std::vector<RecordedSound>& Sounds() { return d.Sounds(); }
  bool Playing() { return d.Backend().Sounds().Playing(); }

  TestDriver d;
  kalmira::testing::TempFolder tmp;
  AnsiString path;
};

TEST_F(ResDatSound, BlockingSoundsFollowEachOtherWithoutAGap) {
  RESDATFILE f;
  f.Open(path);
  const std::int64_t t0 = d.NowMs();
  EXPECT_NE(f.Play("a.wav", SND_SYNC), 0);
  EXPECT_EQ(d.NowMs(), t0 + 500);  // returned only after the whole sound
  EXPECT_NE(f.Play("WAV\\b.WAV", SND_SYNC), 0);
  ASSERT_EQ(Sounds().size(), 2u);
  EXPECT_TRUE(Sounds()[0].blocking);
  EXPECT_FALSE(Sounds()[0].stopped);
  EXPECT_EQ(Sounds()[0].lengthMs, 500);
  EXPECT_EQ(Sounds()[1].startMs, Sounds()[0].endMs);
  EXPECT_EQ(Sounds()[1].lengthMs, 300);
  EXPECT_EQ(f.soundBuffer.size(), MakeWav(300).size());  // holds the sound played last
}

TEST_F(ResDatSound, ANewSoundStopsTheBackgroundOneAtOnce) {
  RESDATFILE f, other;
  f.Open(path);
  other.Open(path);
  const std::int64_t t0 = d.NowMs();
  EXPECT_NE(f.Play("a.wav", SND_ASYNC), 0);
  EXPECT_EQ(d.NowMs(), t0);
  EXPECT_TRUE(Playing());
  // The background sound lasts 500 ms, so after 100 ms it is still running and the next Play has
  // something to cut off.
  d.Backend().Advance(100);
  // From another container too: one sound at a time.
  EXPECT_NE(other.Play("wav\\b.wav", SND_SYNC), 0);
  ASSERT_EQ(Sounds().size(), 2u);
  EXPECT_TRUE(Sounds()[0].stopped);
  EXPECT_EQ(Sounds()[0].endMs, t0 + 100);
  EXPECT_EQ(Sounds()[1].startMs, t0 + 100);
  EXPECT_FALSE(Playing());
}

TEST_F(ResDatSound, MissingNamesPlayNothingAndLeaveTheBackgroundSound) {
  RESDATFILE f;
  f.Open(path);
  ASSERT_NE(f.Play("a.wav", SND_ASYNC), 0);
  // A lookup needs the whole stored name: the folder may not be left out, a slash does not match a
  // backslash, and a trailing space counts. Play reports an unknown name as -1.
  for (const char* name : {"b.wav", "wav/b.wav", "a.wav ", ""}) EXPECT_EQ(f.Play(name, SND_SYNC), -1) << name;
  // PlayEntry answers an index outside the directory with 0, not with Play's -1; EntryCount() is
  // the first index behind the last entry.
  EXPECT_EQ(f.PlayEntry(-1, SND_SYNC), 0);
  EXPECT_EQ(f.PlayEntry(f.EntryCount(), SND_SYNC), 0);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(ResDatSound, BytesThatAreNoWholeWavPlayNothing) {
  RESDATFILE f;
  f.Open(path);
  for (const char* name : {"cut.wav", "noise.wav", "tiny.wav", "empty.wav"}) {
    // Started anew in each round, because the failed Play below ends it; four rounds therefore
    // leave four records.
    ASSERT_NE(f.Play("a.wav", SND_ASYNC), 0);
    EXPECT_EQ(f.Play(name, SND_SYNC), 0) << name;
    EXPECT_FALSE(Playing()) << name << ": the old sound is stopped before the buffer is refilled";
  }
  EXPECT_EQ(Sounds().size(), 4u);  // only the background sounds
}

TEST_F(ResDatSound, AFailedContainerPlaysNothing) {
  RESDATFILE f;
  f.Open(ModulePath(tmp / "missing.dat"));
  ASSERT_EQ(f.status, -1);
  EXPECT_EQ(f.Play("a.wav", SND_SYNC), -1);
  EXPECT_EQ(f.PlayEntry(0, SND_SYNC), 0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(ResDatSound, SoundsFromDisk) {
  const std::string wav = tmp.Write("signal.wav", AsString(MakeWav(250)));
  RESDATFILE f;
  f.Open(path);
  // With true as the third argument the name is taken as a disk path and the container's directory
  // is not searched.
  EXPECT_GT(f.Play(ModulePath(wav), SND_SYNC, true), 0);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].lengthMs, 250);
  EXPECT_EQ(f.Play(ModulePath(tmp / "none.wav"), SND_SYNC, true), -1);
  // A name of the data file is no disk path.
  EXPECT_EQ(f.Play("a.wav", SND_SYNC, true), -1);
}

// The player reads a background memory sound from the container's buffer while it plays:
// the container must not go away under it.
TEST_F(ResDatSound, DestroyingAContainerStopsOnlyItsOwnBackgroundSound) {
  auto f = Opened(path);
  ASSERT_NE(f->Play("a.wav", SND_ASYNC), 0);
  d.Backend().Advance(50);
  f.reset();
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_TRUE(Sounds()[0].stopped);
  EXPECT_FALSE(Playing());

  auto first = Opened(path);
  auto second = Opened(path);
  ASSERT_NE(first->Play("a.wav", SND_ASYNC), 0);
  // From here the running sound belongs to the second container, so destroying the first must not
  // stop it.
  ASSERT_NE(second->Play("wav\\b.wav", SND_ASYNC), 0);  // replaces the first one's
  first.reset();
  EXPECT_TRUE(Playing()) << "the second container's sound goes on";
  auto idle = Opened(path);
  idle.reset();
  EXPECT_TRUE(Playing());
  second.reset();
  EXPECT_FALSE(Playing());
}

}  // namespace
}  // namespace kalmira
