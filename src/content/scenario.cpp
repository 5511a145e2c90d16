#include "content/scenario.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "content/spelled_word.h"
#include "media/event_log.h"
#include "media/string_manipulator.h"
#include "platform/exe_folder.h"
#include "text/cp1250.h"

namespace kalmira {

namespace {

// The spelled-word text of a picture field. Fields without punctuation (the usual
// case) only have their underscores turned into spaces, which is all the spelled word
// would do to them; anything else goes through it.
AnsiString PictureText(const AnsiString& field) {
  // One pass with a switch: find_first_of would scan the set once per byte.
  const bool punctuation = std::any_of(field.view().begin(), field.view().end(), [](char c) {
    switch (c) {
      case '.': case '!': case '?': case ',': case '(': case ')': case '/': case '|':
        return true;
      default:
        return false;
    }
  });
  if (punctuation) return CLiterowanyWyraz(field).Text();
  AnsiString text = field;
  std::replace(text.bytes().begin(), text.bytes().end(), '_', ' ');
  return text;
}

// The list is named by its material: the log drops the module's name from its lines.
AnsiString ListLabel(std::size_t material) {
  return material == 0 ? AnsiString("Lista przymiotników"_cp) : AnsiString("Lista przymiotników z rzeczownikami"_cp);
}

// Missing resources written out one by one per list; a list missing more gets one line
// with the total instead of the rest (a whole list without its files would otherwise
// put a line per name into the log at every start).
constexpr int kListedMissing = 100;

// FindEntry's answer (an entry whose name equals the name lower-cased) for the many
// names of a resource check: the names packed into one block and an open-addressing
// table of (tag, place) pairs, small enough to stay in the cache, instead of a binary
// search over the directory per name.
class EntryNames {
 public:
  explicit EntryNames(const RESDATFILE& file) {
    for (int b = 0; b < 256; ++b) lower_[b] = cp1250::ToLower(static_cast<unsigned char>(b));
    std::size_t size = 16;
    while (size < 2 * file.header.size()) size *= 2;
    mask_ = size - 1;
    slots_.assign(size, Slot{});
    for (const FILEENTRY& e : file.header) {
      const std::string_view name = e.name.view();  // stored lower-cased
      if (name.size() > 0xFFFF) continue;            // no resource name comes near this
      const std::uint64_t h = Finish(Hash(kHashBasis, name));
      std::size_t at = static_cast<std::size_t>(h) & mask_;
      while (slots_[at].place != 0) at = (at + 1) & mask_;
      slots_[at] = Slot{static_cast<std::uint32_t>(h >> 32), static_cast<std::uint32_t>(names_.size() + 1)};
      names_.push_back(static_cast<char>(name.size() & 0xFF));
      names_.push_back(static_cast<char>(name.size() >> 8));
      names_.append(name);
    }
  }
  bool Has(std::string_view name) {
    key_.resize(name.size());
    // Lowered and hashed in one pass, through local pointers (a char store could
    // otherwise alias key_ itself and force reloads).
    char* out = key_.data();
    const char* in = name.data();
    std::uint64_t h = kHashBasis;
    for (std::size_t i = 0, n = name.size(); i < n; ++i) {
      const unsigned char c = lower_[static_cast<unsigned char>(in[i])];
      out[i] = static_cast<char>(c);
      h = HashStep(h, c);
    }
    h = Finish(h);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t at = static_cast<std::size_t>(h) & mask_; slots_[at].place != 0; at = (at + 1) & mask_) {
      if (slots_[at].tag == tag && Name(slots_[at].place - 1) == std::string_view(key_)) return true;
    }
    return false;
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t place = 0;  // offset in names_ + 1; 0: free
  };
  // FNV-1a, inline: the names are short and a library hash call costs more than it.
  static constexpr std::uint64_t kHashBasis = 14695981039346656037ull;
  static std::uint64_t HashStep(std::uint64_t h, unsigned char c) { return (h ^ c) * 1099511628211ull; }
  static std::uint64_t Hash(std::uint64_t h, std::string_view s) {
    for (char c : s) h = HashStep(h, static_cast<unsigned char>(c));
    return h;
  }
  // Low bits pick the slot (folded with the high ones), the mixed high half is the tag.
  static std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 32;
    return (h & 0xFFFFFFFFull) | ((h * 0x9E3779B97F4A7C15ull) & 0xFFFFFFFF00000000ull);
  }
  std::string_view Name(std::size_t offset) const {
    const std::size_t n = static_cast<unsigned char>(names_[offset]) | static_cast<std::size_t>(static_cast<unsigned char>(names_[offset + 1])) << 8;
    return std::string_view(names_).substr(offset + 2, n);
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::string names_;
  std::string key_;
  unsigned char lower_[256];
};

}  // namespace

// ---- CBaseScenario ------------------------------------------------------------------

CBaseScenario::CBaseScenario() {
  std::memset(&Training, 0, sizeof Training);  // the host sees the padding bytes too
  ResetResults();
  TrainingStart = Now();
}

void CBaseScenario::ResetResults() {
  kalmira::ResetResults(Training);
  trainingScript_.clear();
  trainingProps_.clear();
}

void CBaseScenario::AddPauseSecond(CBaseAktualneCw& task) {
  PauseTotal += kOneSecond;
  task.AddExcludedTime(kOneSecond);
}

CBaseScenario::AnswerCounts CBaseScenario::CountAnswers() const {
  AnswerCounts counts;
  for (const CWyniki& r : Results) ++(r.Correct ? counts.right : counts.wrong);
  return counts;
}

void CBaseScenario::SummarizeLevelBlock() {
  if (Results.empty()) return;
  LevelBlocks.push_back(SummarizeBlock(Results));
  Results.clear();
}

void CBaseScenario::SummarizeTraining() {
  // Runs after SummarizeLevelBlock: no answer is left outside the blocks.
  Training = TrainingRecord(Training, LevelBlocks, {}, TrainingStart, PauseTotal, Now());
  trainingProps_ = ParameterText && SettingsPanel ? ParameterText(SettingsPanel) : AnsiString();
  Training.Props = trainingProps_.empty() ? nullptr : trainingProps_.c_str();
  Training.Script = trainingScript_.empty() ? nullptr : trainingScript_.c_str();
  LevelBlocks.clear();
}

bool CBaseScenario::DecideLevel(int levelCount, CBaseProperties& settings) {
  const CBaseScenario::AnswerCounts counts = CountAnswers();
  const int b = counts.right + counts.wrong;
  const int c = counts.right;
  SummarizeLevelBlock();
  LevelChangeMark = 'C';
  // A block without answers (every item skipped) counts as 0 %.
  const double x = b > 0 ? c * 100.0 / b : c * 100.0 / 100.0;
  // In double: a threshold typed as the lowest int must not overflow.
  if (x > settings.PoziomWyzszy - 1.0) {
    LevelChangeMark = 'N';
    return settings.LevelUp(levelCount);
  }
  if (x < settings.PoziomNizszy) {
    LevelChangeMark = 'P';
    return settings.LevelDown();
  }
  return true;
}

AnsiString LevelChangeMessage(char mark) {
  switch (mark) {
    case 'C':
      return "Proszę poćwiczyć podobne zadania."_cp;
    case 'N':
      return "Następne zadania będą trudniejsze."_cp;
    case 'P':
      return "Następne zadania będą łatwiejsze."_cp;
    default:
      return AnsiString();
  }
}

// ---- CThisScenario ------------------------------------------------------------------

CThisScenario::CThisScenario() {
  for (auto& table : Levels) table.clear();
  Task.Reset();
  Settings.MaterialCw = 0;
  CurrentIndex = 0;
  // The window seeds again when it is made; seeding here keeps a scenario on its own
  // from drawing the same order in every run.
  Random.SeedFromClock();
}

bool CThisScenario::Open(const AnsiString& dataFilePath) { return DataFile.Open(dataFilePath); }

void CThisScenario::OpenLog() {
  CreateLogFolders(kLogName);
  RemoveOldLogs(kLogName);
  logOpen_ = true;
}

bool CThisScenario::Load(const AnsiString& dataFilePath) {
  // A data file that does not open still gets the log line of the missing first list.
  Open(dataFilePath);
  OpenLog();
  if (!LoadContent()) return false;
  CheckResources();
  return true;
}

std::unique_ptr<CThisScenario> CThisScenario::LoadedBesideExecutable() {
  auto content = std::make_unique<CThisScenario>();
  content->Load(ExeFolder() + "\\qel_Kalmira.dat");
  return content;
}

void CThisScenario::Log(const AnsiString& message) const {
  if (logOpen_) WriteLog(kLogName, message);
}

void CThisScenario::PropertiesFromForm() {
  if (SettingsPage) SettingsPage->ReadProperties(Settings);
  Log("Właściwości: "_cp + Settings.SettingsText());
}

bool CThisScenario::LoadContent() {
  bool ok = LoadList("qel_Kalmira.txt", 0);
  if (ok) ok = LoadList("qel_KalmiraRzecz.txt", 1);
  loaded_ = ok;
  return ok;
}

bool CThisScenario::LoadList(const AnsiString& name, int material) {
  if (material < 0 || material > 1 || DataFile.FindEntry(name) < 0) {
    Log("Wystąpił błąd przy ładowaniu zasobów."_cp);
    return false;
  }
  Log("Rozpoczęcie ładowania zasobów."_cp);

  const AnsiString listLabel = ListLabel(material);
  memistream ms(DataFile, name);
  std::vector<Level> table;
  // List numbers of the levels in `table`, for the log.
  std::vector<int> listNumbers;
  std::vector<int> markerLines;  // and the lines of their POZIOM markers (0: none)
  int markers = 0;
  auto note = [&](ListNote n) {
    if (!OnListNote) return;
    n.material = material;
    OnListNote(n);
  };
  std::vector<AnsiString> f;
  AnsiString line;
  int lineNumber = 0;
  const std::size_t needed = material == 0 ? 5 : 7;
  while (std::getline(ms.stream, line.bytes())) {
    ++lineNumber;
    if (line.size() > kMaxLineLength) {
      // A cut line would shift its fields (they are counted from the end).
      Log(listLabel + ": pominięto wiersz "_cp + IntToStr(lineNumber) + " dłuższy niż 998 znaków."_cp);
      note({.kind = ListNote::kLineTooLong, .line = lineNumber});
      continue;
    }
    f.clear();
    CStringManipulator::Tokenize(line, " ", f);
    if (f.empty()) continue;
    const bool marker = std::any_of(f.begin(), f.end(), [](const AnsiString& s) { return s == "POZIOM"; });
    for (AnsiString& field : f) {
      std::size_t cr = field.find('\r');
      if (cr != AnsiString::npos) field.bytes().erase(cr, 1);
    }
    if (marker) {
      // Levels of a list tend to be alike in size: room for as many as the last one.
      const std::size_t room = table.empty() ? 0 : table.back().Items.size();
      table.emplace_back();
      table.back().Items.reserve(room);
      listNumbers.push_back(++markers);
      markerLines.push_back(lineNumber);
      continue;
    }
    const std::size_t n = f.size();
    if (n < needed) {
      // A line of nothing but its CR is blank, not short.
      if (n > 1 || !f[0].empty())
        note({.kind = ListNote::kTooFewWords, .line = lineNumber, .words = n, .needed = needed, .firstWord = f[0].view()});
      continue;
    }

    if (table.empty()) {
      // Items ahead of the first marker still belong somewhere: they open level 1.
      table.emplace_back();
      listNumbers.push_back(0);
      markerLines.push_back(0);
      Log(listLabel + ": zadania przed pierwszym wierszem POZIOM tworzą poziom 1."_cp);
      note({.kind = ListNote::kItemsBeforeFirstLevel, .line = lineNumber});
    }
    // Built in place: an item is nine texts, too many to move around.
    CCwKalmira& item = table.back().Items.emplace_back();
    if (material == 0) {
      item.AddForm(f[n - 5]);
      item.AppendBackDescr(f[n - 4]);
      item.Picture = PictureText(f[n - 3]);
      item.Question = std::move(f[n - 2]);
      item.Sound = std::move(f[n - 5]);
      item.SecSound = std::move(f[n - 4]);
    } else {
      item.AddForm(f[n - 6]);
      item.AddForm(f[n - 5]);
      item.Picture = PictureText(f[n - 4]);
      item.SecPicture = PictureText(f[n - 3]);
      item.Sound = std::move(f[n - 6]);
      item.SecSound = std::move(f[n - 5]);
      item.Question = std::move(f[n - 2]);
      item.SecQuestion = std::move(f[n - 1]);
    }
    item.MakePictureNames();
    item.MakeSoundNames();
  }

  // The draw cannot serve a level without items: such levels are left out.
  std::vector<Level> kept;
  kept.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].Count() > 0) {
      kept.push_back(std::move(table[i]));
    } else {
      Log(listLabel + ": pominięto pusty poziom (wiersz POZIOM nr "_cp + IntToStr(listNumbers[i]) + ").");
      note({.kind = ListNote::kEmptyLevel, .line = markerLines[i]});
    }
  }
  if (kept.empty()) Log(listLabel + ": brak zadań."_cp);
  Levels[static_cast<std::size_t>(material)] = std::move(kept);

  Log("Ładowanie zasobów zakończone pomyślnie."_cp);
  return true;
}

void CThisScenario::CheckResources() {
  EntryNames entries(DataFile);
  AnsiString report;
  std::string alt, phrase;
  for (std::size_t m = 0; m < Levels.size(); ++m) {
    const auto& table = Levels[m];
    long long missing = 0;
    for (std::size_t li = 0; li < table.size(); ++li) {
      const Level& level = table[li];
      for (int ii = 0; ii < level.Count(); ++ii) {
        const CCwKalmira& item = level.GetItem(ii);
        auto check = [&](std::string_view name, std::string_view prefix, std::string_view altPrefix,
                         MissingResource::Kind kind) {
          if (entries.Has(name)) return;
          ReplaceAllInto(alt, name, prefix, altPrefix);
          if (entries.Has(alt)) return;
          if (++missing <= kListedMissing) {
            report += "\nPoziom: " + IntToStr(static_cast<long long>(li) + 1) + "\t" + IntToStr(ii + 1) + ":\t";
            report += std::string_view(alt);
          }
          if (OnMissingResource)
            OnMissingResource({kind, static_cast<int>(m), static_cast<int>(li), ii, std::string_view(alt)});
        };
        using R = MissingResource;
        check(item.Picture, kPicturePrefix, kPictureAltPrefix, R::kPicture);
        if (!item.SecPicture.empty()) check(item.SecPicture, kPicturePrefix, kPictureAltPrefix, R::kSecondPicture);
        check(item.Sound, kSoundPrefix, kSoundAltPrefix, R::kSound);
        if (!item.SecSound.empty()) {
          check(item.SecSound, kSoundPrefix, kSoundAltPrefix, R::kSecondSound);
          item.PhraseSoundInto(phrase);
          check(phrase, kSoundPrefix, kSoundAltPrefix, R::kPhraseSound);
        }
      }
    }
    if (missing > kListedMissing)
      report += "\n"_cp + ListLabel(m) + ": brakuje razem "_cp + IntToStr(missing) + " zasobów, wypisano pierwsze "_cp +
                IntToStr(kListedMissing) + ".";
  }
  Log("Lista brakujących zasobów:"_cp + report);
}

void CThisScenario::ResetTraining() {
  ResetResults();
  // Leftovers of a showing that never reached its end must not join this training.
  Results.clear();
  LevelBlocks.clear();
  Task.Reset();
  TrainingStart = Now();
  PauseTotal = 0;
  LevelChangeMark = 0;
  CurrentIndex = 0;
  UsedItems.clear();
}

bool CThisScenario::NextItem() {
  Task.Reset();
  if (Settings.MaterialCw < 0 || Settings.MaterialCw > 1) return false;
  const std::vector<Level>& table = Levels[static_cast<std::size_t>(Settings.MaterialCw)];
  const int levels = static_cast<int>(table.size());
  if (levels == 0) return false;  // nothing to draw from

  // The page allows more levels than a list may hold.
  if (Settings.Poziom < 0 || Settings.Poziom >= levels) {
    const int clamped = Settings.Poziom < 0 ? 0 : levels - 1;
    Log("Poziom "_cp + IntToStr(Settings.Poziom + 1) + " spoza listy, ćwiczenie na poziomie "_cp +
                           IntToStr(clamped + 1) + ".");
    Settings.Poziom = clamped;
    UsedItems.clear();
  }

  if (UsedItems.size() >= static_cast<std::size_t>(table[static_cast<std::size_t>(Settings.Poziom)].Count())) {
    UsedItems.clear();
    if (!DecideLevel(levels, Settings)) return false;
  }

  const Level& level = table[static_cast<std::size_t>(Settings.Poziom)];
  const int n = level.Count();
  if (n == 0) return false;  // a level without items has nothing to draw (and r % 0)
  auto draw = [&] {
    // 15 bits cannot reach every item of a very large level.
    long long r = Random.Next();
    if (n > CRandom::kMax + 1) r = r * (CRandom::kMax + 1) + Random.Next();
    return static_cast<int>(r % n);
  };
  auto used = [this](int index) { return std::find(UsedItems.begin(), UsedItems.end(), index) != UsedItems.end(); };
  // Repeats are drawn again; the bound only guards against a generator that never
  // reaches the last free item.
  const long long maxDraws = 1000 + 64LL * n;
  long long draws = 0;
  do {
    CurrentIndex = draw();
    if (++draws > maxDraws) {
      CurrentIndex = 0;
      while (used(CurrentIndex)) ++CurrentIndex;
      break;
    }
  } while (used(CurrentIndex));

  WriteBackToPage();
  Task.SetItem(level.GetItem(CurrentIndex));
  UsedItems.push_back(CurrentIndex);
  return true;
}

void CThisScenario::WriteBackToPage() {
  if (SettingsPage) SettingsPage->WriteLevelAndTempo(Settings.Poziom + 1, Settings.Szybkosc);
}

}  // namespace kalmira
