// The generator's own pieces: the vocabulary table, the word lists it writes, the sound
// helpers and the speech cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_folder.h"
#include "speech.h"
#include "text/ansi_string.h"
#include "vocabulary.h"
#include "wav.h"

namespace kalmira::demo {
namespace {

using kalmira::testing::TempFolder;

// The two items of material 0 differ in their third and last words so that both kinds of picture
// name come out: the two words joined by an underscore, and a single word.
const char* const kSmall =
    "MATERIAL 0\n"
    "POZIOM\n"
    "czerwona piłka ball c:czerwony -\n"
    "żółty kolor swatch c:żółty żółty\n"
    "MATERIAL 1\n"
    "POZIOM\n"
    "duże jabłko apple big duży\n";

// The vocabulary has bare POZIOM lines; the written list numbers its levels and items from 1 and
// leaves the MATERIAL lines out. The comparison goes through UTF-8 to keep the expected text
// readable, and the raw byte is checked separately at the end.
TEST(Vocabulary, WordListsAreWindows1250WithCrLfAndNumberedMarkers) {
  Vocabulary v;
  std::string error;
  ASSERT_TRUE(ParseVocabulary(kSmall, "v.txt", v, error)) << error;
  const std::string list0 = WordListCp1250(v, 0);
  const std::string list1 = WordListCp1250(v, 1);
  EXPECT_EQ(AnsiString(list0).ToUtf8(),
            "POZIOM 1\r\n"
            "1 czerwona piłka czerwona_piłka jaka? co?\r\n"
            "2 żółty kolor żółty jaki? co?\r\n");
  // Material 1 lists two pictures, the card "duży" first and then the joined name "duże_jabłko".
  EXPECT_EQ(AnsiString(list1).ToUtf8(), "POZIOM 1\r\n1 duże jabłko duży duże_jabłko jakie? co?\r\n");
  // ł is one byte in Windows-1250, not the two of UTF-8.
  EXPECT_NE(list0.find("pi\xB3ka"), std::string::npos);
}

// Line numbers count from 1, and MATERIAL and POZIOM lines count too. An error found only at the
// end of the text, such as a material without levels, names the file alone.
TEST(Vocabulary, BadLinesAreRefusedWithTheirLineNumber) {
  // A hex escape in a literal takes in every hex digit that follows it. The broken words go on
  // with "m", which is not one; a letter from a to f there would change the byte.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"POZIOM\n", "v.txt:1: a MATERIAL line must come first"},
      {"MATERIAL 2\n", "v.txt:1: MATERIAL takes 0 or 1"},
      {"MATERIAL 0\nczerwony dom house c:czerwony -\n", "v.txt:2: item before the first POZIOM"},
      {"MATERIAL 0\nPOZIOM\nczerwony dom house\n", "v.txt:3: an item has five words"},
      {"MATERIAL 0\nPOZIOM\nczerwony dom_x house c:czerwony -\n", "v.txt:3: \"dom_x\" holds the character '_'"},
      {"MATERIAL 0\nPOZIOM\nczerwony d\xE2\x82\xACm house c:czerwony -\n", ""},  // the euro sign is in the code page
      {"MATERIAL 0\nPOZIOM\nczerwony d\xE4\xB8\x80m house c:czerwony -\n", "v.txt:3: \"d\xE4\xB8\x80m\" holds a character outside"},
      {"MATERIAL 0\nPOZIOM\nwąż dom house c:czerwony -\n", "v.txt:3: no question word fits"},
      {"MATERIAL 0\nPOZIOM\nPOZIOM\n", "v.txt:3: the level above has no items"},
      {"MATERIAL 1\nPOZIOM\nduży dom house big -\n", "v.txt:3: an item of material 1 needs a card"},
      {"MATERIAL 0\nPOZIOM\nduży dom house big -\n", "v.txt: material 1 has no levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Vocabulary v;
    std::string error;
    const bool ok = ParseVocabulary(c.text, "v.txt", v, error);
    if (*c.expect == 0) {
      // Only the missing material 1 is wrong here.
      EXPECT_EQ(error, "v.txt: material 1 has no levels");
      continue;
    }
    EXPECT_FALSE(ok);
    // Only the start of the message is compared, so an expected text may stop early, as "holds a
    // character outside" does.
    EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
  }
}

// The ending alone picks the pair, so "Czerwony" with a capital gets the same words as "czerwony".
// The longer endings stand for other cases and change the second question too: "czerwonemu" gives
// "jakiemu?" and "czemu?".
TEST(Vocabulary, QuestionWordsFollowTheEnding) {
  struct Case {
    const char* adjective;
    const char* q;
    const char* sq;
  } cases[] = {{"czerwony", "jaki?", "co?"},       {"wysoki", "jaki?", "co?"},       {"czerwona", "jaka?", "co?"},
               {"czerwone", "jakie?", "co?"},      {"czerwoną", "jaką?", "co?"},     {"czerwonemu", "jakiemu?", "czemu?"},
               {"czerwonych", "jakich?", "czego?"}, {"Czerwony", "jaki?", "co?"},    {"ŻÓŁTY", "", ""}};
  for (const auto& c : cases) {
    const auto qp = QuestionsFor(c.adjective);
    EXPECT_EQ(qp.question, c.q) << c.adjective;
    EXPECT_EQ(qp.secQuestion, c.sq) << c.adjective;
  }
}

// Half a second at 22050 Hz is 11025 samples. The image adds a 44-byte header to two bytes per
// sample, 22094 bytes in all. RightChime is called twice and compared, so it has to give the same
// samples each time.
TEST(Wav, SilenceIsExactAndImagesRoundTrip) {
  const Pcm s = Silence(0.5);
  EXPECT_EQ(s.samples.size(), 11025u);
  Pcm back;
  std::string error;
  ASSERT_TRUE(ParseWav(WavImage(RightChime()), back, error)) << error;
  EXPECT_EQ(back.samples, RightChime().samples);
  EXPECT_EQ(WavImage(s).size(), 44u + 2 * 11025u);
}

TEST(Wav, BrokenImagesAreRefusedWithoutReadingPastThem) {
  const std::string good = WavImage(WrongTone());
  Pcm pcm;
  std::string error;
  EXPECT_FALSE(ParseWav("", pcm, error));
  EXPECT_FALSE(ParseWav("RIFF\0\0\0\0WAVE", pcm, error));
  // The RIFF header takes 12 bytes and the chunk header 8, so 30 bytes leave 10 of the 16 that the
  // format needs.
  EXPECT_FALSE(ParseWav(good.substr(0, 30), pcm, error));  // fmt chunk cut short
  std::string eightBit = good;
  // Offset 34 is the low byte of the bits per sample: 12 bytes of RIFF header, 8 of chunk header
  // and 14 into the format. The rest of the image stays valid, so the refusal comes from the
  // sample width.
  eightBit[34] = 8;
  EXPECT_FALSE(ParseWav(eightBit, pcm, error));
  // A data chunk claiming more than is there gives what is there (espeak-ng streams so).
  ASSERT_TRUE(ParseWav(good.substr(0, 44 + 100), pcm, error)) << error;
  // The 100 bytes kept after the header make 50 samples of two bytes.
  EXPECT_EQ(pcm.samples.size(), 50u);
}

// The limit 0.8913 is -1 dBFS, 10 to the power -1/20, rounded up. The quiet sine starts at a peak
// near 0.03, so passing 0.15 takes a gain of about five.
TEST(Wav, LoudnessRaisesQuietSpeechButNeverClips) {
  Pcm quiet;
  for (int i = 0; i < 22050; ++i) quiet.samples.push_back(static_cast<std::int16_t>(1000 * std::sin(i * 0.05)));
  NormaliseLoudness(quiet);
  EXPECT_GT(PeakOf(quiet), 0.15);
  EXPECT_LE(PeakOf(quiet), 0.8913);

  // One loud click in quiet speech: the click decides, and stays below -1 dBFS.
  Pcm click = Pcm{};
  for (int i = 0; i < 22050; ++i) click.samples.push_back(static_cast<std::int16_t>(3000 * std::sin(i * 0.05)));
  // A single sample at full scale means the recording must be turned down, although the rest peaks
  // at only 3000.
  click.samples[500] = 32767;
  NormaliseLoudness(click);
  EXPECT_LE(PeakOf(click), 0.8913);
  // The lower bound shows that the peak is brought just under the limit and no further.
  EXPECT_GE(PeakOf(click), 0.88);
}

// Runs with a PATH that has no programs: only the cache can answer.
class NoPrograms {
 public:
  // old_ is filled before the body runs, and as a copy, because the pointer from getenv need not
  // survive setenv. The change holds for the whole process, so nothing else may rely on PATH while
  // the object lives.
  NoPrograms() : old_(std::getenv("PATH") ? std::getenv("PATH") : "") { setenv("PATH", "/nonexistent", 1); }
  ~NoPrograms() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// The first call needs a working speech program and fills the cache. "czerwona piłka" is given
// twice, so three texts give two results.
TEST(Speech, CachedTextsAreNotSpokenAgainAndAMissingProgramIsReported) {
  TempFolder tmp;
  SpeechOptions opt;
  opt.cacheDir = tmp / "cache";
  opt.jobs = 2;
  const std::vector<std::string> texts = {"czerwona piłka", "dom", "czerwona piłka"};
  std::map<std::string, std::string> wav;
  std::string error;
  ASSERT_TRUE(SpeakAll(texts, opt, wav, error)) << error;
  ASSERT_EQ(wav.size(), 2u);
  Pcm pcm;
  ASSERT_TRUE(ParseWav(wav["czerwona piłka"], pcm, error)) << error;
  EXPECT_GT(pcm.samples.size(), static_cast<std::size_t>(pcm.rate / 2));

  {
    // Lives only to the end of this block, after which PATH is back for later tests. The same
    // texts must now come from the cache byte for byte, while "kot", which was never spoken, has
    // to fail with an error that names the program.
    NoPrograms none;
    std::map<std::string, std::string> again;
    ASSERT_TRUE(SpeakAll(texts, opt, again, error)) << error;
    EXPECT_EQ(again, wav);
    std::map<std::string, std::string> fresh;
    EXPECT_FALSE(SpeakAll({"kot"}, opt, fresh, error));
    EXPECT_NE(error.find("espeak-ng"), std::string::npos) << error;
  }
  // Nothing half-made is left to be taken for a result later.
  for (const auto& f : std::filesystem::directory_iterator(opt.cacheDir))
    EXPECT_EQ(f.path().string().find(".tmp"), std::string::npos) << f.path();
}

TEST(Speech, TextIsAnArgumentNotAShellCommand) {
  TempFolder tmp;
  SpeechOptions opt;
  opt.cacheDir = tmp / "cache";
  const std::string marker = tmp / "touched";
  // A shell would run touch from either the semicolon or the $( ) part and create the marker file.
  // SpeakAll must also succeed, so that a missing marker cannot simply mean that nothing was
  // started.
  const std::string text = "dom; touch " + marker + " $(touch " + marker + ")";
  std::map<std::string, std::string> wav;
  std::string error;
  ASSERT_TRUE(SpeakAll({text}, opt, wav, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace kalmira::demo
