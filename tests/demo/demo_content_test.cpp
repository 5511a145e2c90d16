// The generated demo data file, read back through the module's own reader, word-list
// loader and resource check.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/cw_kalmira.h"
#include "content/scenario.h"
#include "media/bmp_decoder.h"
#include "media/jpeg_decoder.h"
#include "media/resdatfile.h"
#include "platform/files.h"
#include "screen/clock_face.h"
#include "wav.h"

namespace kalmira {
namespace {

#ifdef KALMIRA_DEMO_DAT
const char* const kDemoDat = KALMIRA_DEMO_DAT;
#else
const char* const kDemoDat = "";
#endif

AnsiString DemoPath() { return ModulePath(kDemoDat); }

// A name that is not in the file gives an empty string, the same as an entry with no bytes.
// Callers need no separate lookup check: ParseWav refuses an empty image, and the tile test
// asserts that the bytes are not empty.
std::string EntryBytes(const RESDATFILE& dat, const AnsiString& name) {
  const int i = dat.FindEntry(name);
  if (i < 0) return {};
  std::vector<char> buf;
  dat.ReadEntry(i, buf);
  return std::string(buf.begin(), buf.end());
}

// The content tests' fixture: a scratch executable folder (the scenario logs there, not
// into the build tree), a fixed clock and the log reader.
class DemoContent : public testing::ContentTest {
 protected:
  // The base SetUp has to run first, since it prepares the scratch folder. GTEST_FAIL is a fatal
  // failure, so without the data file GoogleTest skips the test body and the tests do not fail one
  // by one on missing entries.
  void SetUp() override {
    ContentTest::SetUp();
    if (!FileExists(DemoPath())) GTEST_FAIL() << "no generated data file at " << kDemoDat;
  }
};

// Goes through the scenario's own start: open the data file, open the log, load the lists, check
// the resources. The level counts are exact, so adding or removing a level in the vocabulary means
// changing 16 or 13 here.
TEST_F(DemoContent, BothWordListsLoadWithTheirLevelsAndNothingIsMissing) {
  CThisScenario sc;
  sc.Open(DemoPath());
  sc.OpenLog();
  ASSERT_EQ(sc.DataFile.status, 0);
  ASSERT_TRUE(sc.LoadContent());
  ASSERT_EQ(sc.Levels[0].size(), 16u);
  ASSERT_EQ(sc.Levels[1].size(), 13u);
  for (int m = 0; m < 2; ++m)
    for (std::size_t l = 0; l < sc.Levels[m].size(); ++l)
      EXPECT_GE(sc.Levels[m][l].Count(), 5) << "material " << m << " level " << l + 1;

  // CheckResources reports into the log and not through a return value, so the result is read back
  // as text. Searching from the end picks the latest report if the header occurs more than once.
  sc.CheckResources();
  const std::string log = LogText();
  const std::string header = "Lista brakujących zasobów:";
  const auto at = log.rfind(header);
  ASSERT_NE(at, std::string::npos) << log;
  // Nothing may follow the header on its line: every missing resource adds "\nPoziom: ...".
  EXPECT_EQ(log.substr(at + header.size(), 2), "\r\n") << log.substr(at);
}

// Checks each item of both materials. A material 0 item has one form and one picture, a material 1
// item has two of each.
TEST_F(DemoContent, ItemsAreCompleteAndTheirQuestionsFitTheAdjective) {
  CThisScenario sc;
  sc.Open(DemoPath());
  sc.OpenLog();
  ASSERT_TRUE(sc.LoadContent());
  for (int m = 0; m < 2; ++m)
    for (const auto& level : sc.Levels[m])
      for (const auto& item : level.Items) {
        SCOPED_TRACE(item.GetForm(0).ToUtf8() + " " + item.GetForm(1).ToUtf8());
        ASSERT_EQ(item.Forms.size(), m == 0 ? 1u : 2u);
        // The list's question must be the one the adjective's ending asks for, or the
        // patient hears "jaki?" over a feminine word.
        AnsiString q, sq;
        // The question is worked out again from the first form and compared with the one stored in
        // the list: "czerwona" must carry "jaka?" and "co?". This is an assertion because q and sq
        // mean nothing when no ending fits.
        ASSERT_TRUE(QuestionWordsFor(item.GetForm(0), q, sq));
        EXPECT_EQ(item.Question, q);
        EXPECT_EQ(item.SecQuestion, sq);
        EXPECT_FALSE(item.Picture.empty());
        EXPECT_EQ(item.SecPicture.empty(), m == 0);
        // Material 0 shows the second word beside the picture.
        if (m == 0) {
          EXPECT_GT(item.BackDescr.Length(), 1);
        }
      }
}

TEST_F(DemoContent, EveryPictureDecodesAtFullSizeAndBothNameFormsAreUsed) {
  RESDATFILE dat;
  dat.Open(DemoPath());
  ASSERT_EQ(dat.status, 0);
  // Entries are counted by the start of their name. rfind with position 0 can match only at the
  // very beginning, so each comparison adds 1 for a name with that prefix and 0 otherwise.
  int vNames = 0, fotNames = 0, pNames = 0, wavNames = 0;
  for (int i = 0; i < dat.EntryCount(); ++i) {
    const FILEENTRY& e = dat.Entry(i);
    const std::string name = e.name.bytes();
    vNames += name.rfind("v:\\", 0) == 0;
    fotNames += name.rfind("fot\\", 0) == 0;
    pNames += name.rfind("p:\\", 0) == 0;
    wavNames += name.rfind("wav\\przymiotniki\\", 0) == 0;
    // Stands after the counting, so sounds and other entries still add to the name counts although
    // only JPEG entries are decoded.
    if (e.kind != resdat::kKindJpeg) continue;
    SCOPED_TRACE(e.name.ToUtf8());
    std::vector<unsigned char> bytes;
    dat.ReadEntry(i, bytes);
    render::Bitmap bmp;
    EXPECT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), {}, bmp));
    EXPECT_EQ(bmp.Width(), 480);
    EXPECT_EQ(bmp.Height(), 480);
  }
  // One entry of each name form is enough. The counts guard against a form vanishing from the
  // data, not against a change in its size.
  EXPECT_GT(vNames, 0);
  EXPECT_GT(fotNames, 0);
  EXPECT_GT(pNames, 0);
  EXPECT_GT(wavNames, 0);
}

TEST_F(DemoContent, SoundsAreWholeUnclippedAndTheSilenceIsHalfASecond) {
  RESDATFILE dat;
  dat.Open(DemoPath());
  ASSERT_EQ(dat.status, 0);
  demo::Pcm pcm;
  std::string error;
  ASSERT_TRUE(demo::ParseWav(EntryBytes(dat, "_silence_0_5.wav"), pcm, error)) << error;
  // Half the rate is half a second of samples: 11025 at 22050 Hz. A peak of exactly 0.0 then means
  // that no sample differs from zero.
  EXPECT_EQ(pcm.samples.size(), static_cast<std::size_t>(pcm.rate / 2));
  EXPECT_EQ(demo::PeakOf(pcm), 0.0);

  // These are looked up by fixed name, so a missing one fails here by name. FromUtf8 is needed
  // because the literals are UTF-8 while entry names are Windows-1250. The length must exceed a
  // fifth of a second, 4410 samples at 22050 Hz.
  for (const char* name : {"_ping_dobrze.wav", "_ping_zle.wav", "Proszę powiedzieć, jakie to jest.wav", "minął czas.wav",
                           "jaki.wav", "jaka.wav", "jakie.wav", "co.wav"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(demo::ParseWav(EntryBytes(dat, AnsiString::FromUtf8(name)), pcm, error)) << error;
    EXPECT_GT(pcm.samples.size(), static_cast<std::size_t>(pcm.rate / 5));
  }
  int speech = 0;
  for (int i = 0; i < dat.EntryCount(); ++i) {
    const FILEENTRY& e = dat.Entry(i);
    // Names with a leading underscore are the silence and the two pings. They are not speech, and
    // the silence could not pass the peak check below.
    if (e.kind != resdat::kKindWav || e.name.StartsWith("_")) continue;
    SCOPED_TRACE(e.name.ToUtf8());
    ASSERT_TRUE(demo::ParseWav(EntryBytes(dat, e.name), pcm, error)) << error;
    const double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 4.0);
    // Loud enough to be heard, never at full scale.
    EXPECT_GT(demo::PeakOf(pcm), 0.5);
    EXPECT_LT(demo::PeakOf(pcm), 0.9);
    // Trimmed, but a little silence is kept so no sound is cut at the edges.
    ASSERT_GE(pcm.samples.size(), 200u);
    // The size assertion above keeps front() and back() off an empty vector. The last sample may
    // be up to 199 either way, about 0.6% of full scale.
    EXPECT_EQ(pcm.samples.front(), 0);
    EXPECT_LT(std::abs(pcm.samples.back()), 200);
    ++speech;
  }
  // Without a lower bound the test would pass if the loop had skipped every entry.
  EXPECT_GT(speech, 200);
}

TEST_F(DemoContent, EveryClockTileAndTheLoudspeakerDecode) {
  RESDATFILE dat;
  dat.Open(DemoPath());
  ASSERT_EQ(dat.status, 0);
  // A set, so a tile name shared by several clock states is decoded once.
  std::set<std::string> names;
  for (int n = 0; n < clockface::kStates; ++n)
    for (int t = 0; t < clockface::kTiles; ++t) names.insert(std::string(clockface::TileName(n, t)));
  names.insert(AnsiString::FromUtf8("std\\_głośnik.bmp").bytes());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = EntryBytes(dat, AnsiString(name));
    ASSERT_FALSE(bytes.empty());
    render::Bitmap bmp;
    std::string error;
    EXPECT_TRUE(DecodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), bmp, &error)) << error;
    EXPECT_FALSE(bmp.Empty());
    // The 14-byte file header comes first and the bit count lies 14 bytes into the info header,
    // which makes offset 28. This is its low byte.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
  }
}

}  // namespace
}  // namespace kalmira
