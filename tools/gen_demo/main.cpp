// kalmira-gen-demo: builds the demo data file from data/demo/vocabulary.txt.
//
//   kalmira-gen-demo --vocabulary FILE --out qel_Kalmira.dat --cache DIR [--jobs N] [--dump DIR]
//
// --dump also writes every entry as a file (folders from the backslashes), for looking at
// the pictures and listening to the sounds.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "clock_art.h"
#include "image_io.h"
#include "media/resdat_writer.h"
#include "pictures.h"
#include "speech.h"
#include "text/ansi_string.h"
#include "text/cp1250.h"
#include "vocabulary.h"
#include "wav.h"

namespace fs = std::filesystem;
using namespace kalmira;
using namespace kalmira::demo;

namespace {

constexpr int kJpegQuality = 88;
constexpr int kClockSide = 192;
constexpr int kLoudspeakerSide = 128;

struct Args {
  std::string vocabulary, out, cache, dump;
  // Zero or less lets main take the number of hardware threads.
  int jobs = 0;
};

// Options come in name and value pairs, so an option without a value or an unknown name fails. A
// repeated option keeps its last value, and a --jobs value that is not a number becomes 0 through
// atoi.
bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string k = argv[i];
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (k == "--vocabulary") a.vocabulary = v;
    else if (k == "--out") a.out = v;
    else if (k == "--cache") a.cache = v;
    else if (k == "--dump") a.dump = v;
    else if (k == "--jobs") a.jobs = std::atoi(v.c_str());
    else return false;
  }
  return !a.vocabulary.empty() && !a.out.empty() && !a.cache.empty();
}

// The entries in the order they are written, named in UTF-8 until the end.
class Content {
 public:
  // False when an entry of that name (case ignored, as the reader looks names up) is there.
  bool Has(const std::string& utf8) const { return names_.count(Key(utf8)) > 0; }
  // The first entry of a name wins and later ones are dropped without an error. Callers rely on
  // this to add the same word once per vocabulary item.
  void Add(const std::string& utf8, std::uint8_t kind, std::string bytes) {
    if (!names_.insert(Key(utf8)).second) return;
    entries_.push_back({utf8, kind, std::move(bytes)});
  }
  struct Entry {
    std::string name;
    std::uint8_t kind;
    std::string bytes;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static std::string Key(const std::string& utf8) { return AnsiString::FromUtf8(utf8).LowerCase().bytes(); }
  // Holds the lowercased keys for the duplicate test, while entries_ keeps the order of adding.
  // Only Add changes them, so they stay in step.
  std::set<std::string> names_;
  std::vector<Entry> entries_;
};

// A sound wanted under one entry name, spoken from a text.
struct SoundWish {
  std::string entry, text;
};

// An error from create_directories is not examined: if the folder is missing, opening the file
// fails and the returned stream state shows it.
bool WriteFileBytes(const fs::path& p, const std::string& bytes) {
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Returns the exit status, so main can report and leave in one statement. Wrong usage gives 2
// instead.
int Fail(const std::string& why) {
  std::cerr << "kalmira-gen-demo: " << why << "\n";
  return 1;
}

}  // namespace

// Collects every entry in memory first: word lists, pictures, sounds, then bitmaps. Only then is
// the data file built and written, so a failure in an earlier stage leaves an existing output file
// as it was.
int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::cerr << "usage: kalmira-gen-demo --vocabulary FILE --out FILE --cache DIR [--jobs N] [--dump DIR]\n";
    return 2;
  }
  std::string text;
  {
    std::ifstream in(args.vocabulary, std::ios::binary);
    if (!in) return Fail("cannot read " + args.vocabulary);
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  Vocabulary vocab;
  std::string error;
  if (!ParseVocabulary(text, args.vocabulary, vocab, error)) return Fail(error);

  Content content;
  content.Add("qel_Kalmira.txt", resdat::kKindText, WordListCp1250(vocab, 0));
  content.Add("qel_KalmiraRzecz.txt", resdat::kKindText, WordListCp1250(vocab, 1));

  // Pictures: material 0 under "v:\", material 1 under "fot\" (the module looks for both).
  std::set<std::string> drawn;  // picture names without prefix, case kept
  // Returns false only when draw fails, with the reason left in error by the drawing call. A name
  // already drawn counts as success and is not drawn again. The test ignores the prefix, so a
  // picture stored under "v:\" for material 0 gets no second copy under "fot\" for material 1.
  auto addPicture = [&](const std::string& prefix, const std::string& name, auto&& draw) -> bool {
    const std::string lower = AnsiString::FromUtf8(name).LowerCase().bytes();
    if (!drawn.insert(lower).second) return true;
    render::Bitmap bmp;
    if (!draw(bmp)) return false;
    content.Add(prefix + name + ".jpg", resdat::kKindJpeg, EncodeJpeg(bmp, kJpegQuality));
    return true;
  };
  for (int m = 0; m < 2; ++m)
    for (const auto& level : vocab.materials[m])
      for (const auto& it : level.items) {
        const std::string prefix = m == 0 ? "v:\\" : "fot\\";
        // Puts file and line before the reason, as in "vocabulary.txt:12: reason".
        auto where = [&](const std::string& why) { return args.vocabulary + ":" + std::to_string(it.line) + ": " + why; };
        if (m == 1 && !addPicture(prefix, CardName(it), [&](render::Bitmap& b) { return DrawCard(it.property, b, error); }))
          return Fail(where(error));
        // In material 0 an item whose card is not "-" gets a card made from the property alone,
        // stored under its picture name. Material 1 instead adds the card as a separate picture
        // above, and draws the object here.
        const bool colourCard = m == 0 && it.card != "-";
        if (!addPicture(prefix, PictureName(it, m), [&](render::Bitmap& b) {
              return colourCard ? DrawCard(it.property, b, error) : DrawPicture(it.drawing, it.property, b, error);
            }))
          return Fail(where(error));
      }

  // Sounds: adjectives under "wav\przymiotniki\", nouns and phrases under "p:\".
  std::vector<SoundWish> wishes;
  for (int m = 0; m < 2; ++m)
    for (const auto& level : vocab.materials[m])
      for (const auto& it : level.items) {
        // Adjective "duży" with noun "dom" gives "wav\przymiotniki\duży.wav", "p:\dom.wav" and
        // "p:\duży dom.wav". Words shared by several items are wished for repeatedly; Content::Add
        // keeps one of each.
        wishes.push_back({"wav\\przymiotniki\\" + it.adjective + ".wav", it.adjective});
        wishes.push_back({"p:\\" + it.noun + ".wav", it.noun});
        wishes.push_back({"p:\\" + it.adjective + " " + it.noun + ".wav", it.adjective + " " + it.noun});
      }
  for (const char* q : {"jaki?", "jaka?", "jakie?", "jakich?", "jakim?", "jakiego?", "jaką?", "jakiej?", "jakiemu?",
                        "co?", "czego?", "czym?", "czemu?"}) {
    std::string word = q;
    // Drops the question mark from the entry name only; the spoken text keeps it. It is a single
    // byte in UTF-8, so the letter before it stays whole even in "jaką?".
    word.pop_back();
    wishes.push_back({word + ".wav", q});
  }
  wishes.push_back({"Proszę powiedzieć, jakie to jest.wav", "Proszę powiedzieć, jakie to jest."});
  wishes.push_back({"minął czas.wav", "Minął czas."});

  std::vector<std::string> texts;
  for (const auto& w : wishes) texts.push_back(w.text);
  std::map<std::string, std::string> speech;
  SpeechOptions so;
  so.cacheDir = args.cache;
  // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of 1.
  so.jobs = args.jobs > 0 ? args.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (!SpeakAll(texts, so, speech, error)) return Fail(error);
  // Needs a result for every wished text, since at() throws on a missing one. The sound is copied,
  // so several entries can share one text.
  for (const auto& w : wishes) content.Add(w.entry, resdat::kKindWav, speech.at(w.text));

  content.Add("_silence_0_5.wav", resdat::kKindWav, WavImage(Silence(0.5)));
  content.Add("_ping_dobrze.wav", resdat::kKindWav, WavImage(RightChime()));
  content.Add("_ping_zle.wav", resdat::kKindWav, WavImage(WrongTone()));

  content.Add("std\\_głośnik.bmp", resdat::kKindBmp, EncodeBmp24(DrawLoudspeaker(kLoudspeakerSide)));
  for (const auto& [name, bmp] : ClockTiles(kClockSide)) content.Add(name, resdat::kKindBmp, EncodeBmp24(bmp));

  ResDatWriter writer;
  for (const auto& e : content.Entries()) {
    const AnsiString cp = AnsiString::FromUtf8(e.name);
    // A character that Windows-1250 lacks does not survive the way there and back, so the
    // comparison stops the build before a damaged name is stored.
    if (cp.ToUtf8() != e.name) return Fail("entry name outside Windows-1250: " + e.name);
    writer.Add(cp, e.kind, std::string_view(e.bytes));
  }
  std::string image;
  if (!writer.Build(image, error)) return Fail(error);
  // Replace the old file only when the new one is complete.
  const std::string part = args.out + ".part";
  // The temporary file lies in the same folder as the target, so the rename below needs no copying
  // between file systems and replaces the old file in one step.
  if (!WriteFileBytes(part, image)) return Fail("cannot write " + part);
  std::error_code ec;
  fs::rename(part, args.out, ec);
  if (ec) return Fail("cannot write " + args.out + ": " + ec.message());

  // Runs after the data file is in place, so a failure here returns 1 although the new file is
  // already there.
  if (!args.dump.empty()) {
    for (const auto& e : content.Entries()) {
      std::string rel = e.name;
      for (auto& c : rel)
        if (c == '\\') c = '/';
      // Colons become underscores: "p:\dom.wav" ends up as "p_/dom.wav" under the dump folder.
      // Each pass removes one colon and adds none, so the loop ends.
      for (std::size_t p; (p = rel.find(':')) != std::string::npos;) rel.replace(p, 1, "_");
      if (!WriteFileBytes(fs::path(args.dump) / rel, e.bytes)) return Fail("cannot write into " + args.dump);
    }
  }
  std::cout << "kalmira-gen-demo: " << content.Entries().size() << " entries, " << image.size() << " bytes -> "
            << args.out << "\n";
  return 0;
}
