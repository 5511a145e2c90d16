// Reading the two word lists into level tables.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenario.h"
#include "content/spelled_word.h"
#include "content_fixture.h"

using namespace kalmira;

namespace {

// One item as "forms|Question|SecQuestion|Picture|SecPicture|BackDescr|Sound|SecSound".
std::string Describe(const CCwKalmira& item) {
  std::string forms;
  // Forms are joined with "+", so an item with two forms, such as "duży+dom", cannot be mistaken
  // for one with a single form.
  for (std::size_t i = 0; i < item.Forms.size(); ++i) forms += (i ? "+" : "") + item.Forms[i].ToUtf8();
  return forms + "|" + item.Question.ToUtf8() + "|" + item.SecQuestion.ToUtf8() + "|" + item.Picture.ToUtf8() + "|" +
         item.SecPicture.ToUtf8() + "|" + item.BackDescr.ToUtf8() + "|" + item.Sound.ToUtf8() + "|" +
         item.SecSound.ToUtf8();
}

using Table = std::vector<std::vector<std::string>>;

// Keeps the nesting of the levels, so a comparison shows a wrong level split as well as a wrong
// item.
Table Describe(const std::vector<CThisScenario::Level>& levels) {
  Table out;
  for (const auto& level : levels) {
    out.emplace_back();
    for (const auto& item : level.Items) out.back().push_back(Describe(item));
  }
  return out;
}


// Builds the expected text for a material 0 item. The second picture is empty, the back
// description starts with a space, and the two sounds are named after the form and the back word:
// "mały" and "dom" give p:\mały.wav and p:\dom.wav.
std::string Item0(const char* form, const char* question, const char* second, const char* picture, const char* back) {
  return std::string(form) + "|" + question + "|" + second + "|v:\\" + picture + ".jpg|| " + back + "|p:\\" + form +
         ".wav|p:\\" + back + ".wav";
}

// One list text with the table it must produce. The material decides both the list file that is
// written and the slot of Levels that is checked.
struct ListCase {
  const char* name;
  int material;
  std::string list;  // UTF-8
  Table expected;
};

// A material 0 item is taken from the last five fields: form, back word, picture, question and one
// field that does not appear in the item. The leading "1" is therefore ignored. The second
// question is not in the line; "jaki?" leads to "co?".
const std::string kLine1 = "1 czerwony jabłko czerwone_jablko jaki? x";
const std::string kLine2 = "2 mały dom maly_dom jaki? x";
const std::string kItem1 = Item0("czerwony", "jaki?", "co?", "czerwone jablko", "jabłko");
const std::string kItem2 = Item0("mały", "jaki?", "co?", "maly dom", "dom");

// A line of `length` Windows-1250 characters: padding in front of a valid item line
// (leading fields are ignored).
std::string Long(std::size_t length, const std::string& tail) {
  // The tail is measured in Windows-1250, where "ł" is one byte and not two. kLine1 has 41
  // characters there, so a length of 998 gives 956 padding letters, one space and the tail. The
  // length must be greater than the tail's, because the subtraction is unsigned.
  return std::string(length - AnsiString::FromUtf8(tail).size() - 1, 'q') + " " + tail;
}

// By name: the default printer would dump the case's bytes, padding included.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class WordListTest : public kalmira::testing::ContentTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WordListTest, ReadsLevelsAndItems) {
  const ListCase& c = GetParam();
  AddList(c.material == 0 ? "qel_Kalmira.txt" : "qel_KalmiraRzecz.txt", c.list);
  auto s = MakeScenario();
  ASSERT_TRUE(s->LoadList(c.material == 0 ? "qel_Kalmira.txt" : "qel_KalmiraRzecz.txt", c.material));
  EXPECT_EQ(Describe(s->Levels[static_cast<std::size_t>(c.material)]), c.expected);
  // Loading one list must leave the other material's table alone; 1 - material picks that other
  // slot.
  EXPECT_TRUE(s->Levels[static_cast<std::size_t>(1 - c.material)].empty());
}

// A material 1 item uses the last seven fields, of which the first is ignored: two forms, two
// pictures and two questions follow it. "dom_(maly)" loses its brackets and turns the underscore
// into a space, giving "dom maly". The back description stays empty.
const std::string kDuzyDom = "duży+dom|jakiego?|czego?|v:\\duzy.jpg|v:\\dom maly.jpg||p:\\duży.wav|p:\\dom.wav";

// Levels are numbered by position among those that have items, not by the number after POZIOM:
// with an empty level 1, the items under "POZIOM 2" land at index 0. The length limit is 998
// characters and a carriage return counts, so 997 plus CR is kept while 999 is skipped. In
// SpaceBeforeCrLf the shift makes "jaki?" the picture, which loses its question mark, and "x" the
// question, whose second question is then "czego?".
INSTANTIATE_TEST_SUITE_P(
    Lists, WordListTest,
    ::testing::Values(
        ListCase{"LineFeeds", 0, "POZIOM 1\n" + kLine1 + "\nPOZIOM 2\n" + kLine2 + "\n", {{kItem1}, {kItem2}}},
        ListCase{"CrLf", 0, "POZIOM 1\r\n" + kLine1 + "\r\nPOZIOM 2\r\n" + kLine2 + "\r\n", {{kItem1}, {kItem2}}},
        ListCase{"NoFinalLineEnd", 0, "POZIOM 1\n" + kLine1, {{kItem1}}},
        ListCase{"ExtraSpaces", 0, "  POZIOM   1 \n   1  czerwony   jabłko czerwone_jablko  jaki?   x  \n", {{kItem1}}},
        ListCase{"ShortAndBlankLinesSkipped", 0,
                 "POZIOM 1\n\n   \na b c d\n" + kLine1 + "\n\r\n", {{kItem1}}},
        ListCase{"FiveFieldsAreEnough", 0, "POZIOM 1\nczerwony jabłko czerwone_jablko jaki? x\n", {{kItem1}}},
        // "POZIOM\r" is no marker: one field, too short for an item, so the next
        // item stays on level 1.
        ListCase{"LoneMarkerWithCrLf", 0, "POZIOM 1\r\n" + kLine1 + "\r\nPOZIOM\r\n" + kLine2 + "\r\n",
                 {{kItem1, kItem2}}},
        // A space before CR LF leaves an empty last field: the fields shift left.
        ListCase{"SpaceBeforeCrLf", 0, "POZIOM 1\r\n" + kLine1 + " \r\n",
                 {{"jabłko|x|czego?|v:\\jaki.jpg|| czerwone_jablko|p:\\jabłko.wav|p:\\czerwone_jablko.wav"}}},
        ListCase{"MarkerAnywhereInLine", 0, "to jest POZIOM drugi\n" + kLine1 + "\n", {{kItem1}}},
        ListCase{"LowerCaseMarkerIsNoMarker", 0, "POZIOM 1\n" + kLine1 + "\npoziom 2\n" + kLine2 + "\n",
                 {{kItem1, kItem2}}},
        ListCase{"AdjectiveWithNounSevenFields", 1, "POZIOM 1\n1 duży dom duzy dom_(maly) jakiego? czego?\n",
                 {{kDuzyDom}}},
        ListCase{"AdjectiveWithNounEightFields", 1, "POZIOM 1\r\nA B duży dom duzy dom_(maly) jakiego? czego?\r\n",
                 {{kDuzyDom}}},
        ListCase{"AdjectiveWithNounSixFieldsSkipped", 1,
                 "POZIOM 1\nduży dom duzy dom jakiego? czego?\n1 duży dom duzy dom_(maly) jakiego? czego?\n",
                 {{kDuzyDom}}},
        // Choices for lists outside the format.
        ListCase{"ItemsBeforeFirstMarkerOpenLevelOne", 0, kLine1 + "\nPOZIOM 1\n" + kLine2 + "\n",
                 {{kItem1}, {kItem2}}},
        ListCase{"EmptyLevelsDropped", 0, "POZIOM 1\nPOZIOM 2\n" + kLine1 + "\nPOZIOM 3\n\nPOZIOM 4\n", {{kItem1}}},
        ListCase{"NoLevelAtAll", 0, "", {}},
        ListCase{"OnlyMarkers", 0, "POZIOM 1\nPOZIOM 2\n", {}},
        ListCase{"LineOf998Kept", 0, "POZIOM 1\n" + Long(998, kLine1) + "\n", {{kItem1}}},
        ListCase{"LineOf998WithCrKept", 0, "POZIOM 1\r\n" + Long(997, kLine1) + "\r\n", {{kItem1}}},
        ListCase{"LineOf999Skipped", 0, "POZIOM 1\n" + Long(999, kLine1) + "\n" + kLine2 + "\n", {{kItem2}}},
        ListCase{"HugeLastLineWithoutEnd", 0, "POZIOM 1\n" + kLine2 + "\n" + Long(100000, kLine1), {{kItem2}}}),
    [](const auto& info) { return std::string(info.param.name); });

using ListLogTest = kalmira::testing::ContentTest;

// The lists are loaded in order, each with its own log lines. The first one stays loaded although
// the call as a whole fails. The missing second list adds the error line alone, with no start line
// before it.
TEST_F(ListLogTest, LogsStartAndSuccessPerListAndErrorForMissingSecondList) {
  AddList("qel_Kalmira.txt", "POZIOM 1\n" + kLine1 + "\n");
  auto s = MakeScenario();
  EXPECT_FALSE(s->LoadContent());
  EXPECT_EQ(s->Levels[0].size(), 1u);
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Rozpoczęcie ładowania zasobów.",
                                                     "Ładowanie zasobów zakończone pomyślnie.",
                                                     "Wystąpił błąd przy ładowaniu zasobów."}));
}

// The second list is present and valid here, so its empty table and the single log line show that
// it was not attempted after the first one failed.
TEST_F(ListLogTest, MissingFirstListStopsBeforeTheSecond) {
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n1 duży dom duzy dom jaki? co?\n");
  auto s = MakeScenario();
  EXPECT_FALSE(s->LoadContent());
  EXPECT_TRUE(s->Levels[1].empty());
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"Wystąpił błąd przy ładowaniu zasobów."});
}

// Made, a scenario touches no file, though a data file lies beside the executable: no
// log folder, no line, no lists. Loading from a path with no file is a load failure
// that says which file.
TEST_F(ListLogTest, OpensNothingUntilLoadedAndAMissingFileIsALoadFailure) {
  AddList("qel_Kalmira.txt", "POZIOM 1\n" + kLine1 + "\n");
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n1 duży dom duzy dom jaki? co?\n");
  std::string error;
  ASSERT_TRUE(writer.WriteFile(DataPath(), error)) << error;
  CThisScenario s;
  // Status is -1 before any open, so construction alone has not tried the data file lying ready at
  // DataPath().
  EXPECT_EQ(s.DataFile.status, -1);
  // Without an open data file the lists cannot load, and even this failure must not create the log
  // folder.
  EXPECT_FALSE(s.LoadContent());
  EXPECT_FALSE(DirectoryExists(LogRootFolder()));

  EXPECT_FALSE(s.Load(ModulePath(tmp / "missing.dat")));
  EXPECT_FALSE(s.Loaded());
  EXPECT_EQ(s.DataFile.problem, "cannot open " + (tmp / "missing.dat"));
  // This one line comes from the failed Load; the LoadContent call before it left no trace.
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"Wystąpił błąd przy ładowaniu zasobów."});

  // A failed Load leaves the object usable: the same scenario can open a proper file next, and
  // Load reads the lists as well as opening the file.
  EXPECT_TRUE(s.Load(DataPath()));
  EXPECT_EQ(s.Levels[1].size(), 1u);
}

// A scenario whose log was never opened (the data-file tool's) writes no line, even where
// a daily log folder already exists.
TEST_F(ListLogTest, WithoutOpenLogNothingIsLogged) {
  AddList("qel_Kalmira.txt", "POZIOM 1\n" + kLine1 + "\n");
  std::string error;
  ASSERT_TRUE(writer.WriteFile(DataPath(), error)) << error;
  // The folder is made in advance so that an empty log means nothing was written, not merely that
  // there was no place to write to.
  CreateLogFolders(CThisScenario::kLogName);
  CThisScenario s;
  // Open gives access to the data without starting the log, unlike Load, whose failure is logged
  // in the test above.
  ASSERT_TRUE(s.Open(DataPath()));
  EXPECT_FALSE(s.LoadContent());  // the second list is missing
  // The check would normally write at least its heading, so it is a second chance for an unwanted
  // line to appear.
  s.CheckResources();
  EXPECT_TRUE(DirectoryExists(LogFolder(CThisScenario::kLogName)));
  EXPECT_EQ(LogText(), "");
}

TEST_F(ListLogTest, BothListsLoad) {
  AddList("qel_Kalmira.txt", "POZIOM 1\n" + kLine1 + "\n");
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n1 duży dom duzy dom jaki? co?\nPOZIOM 2\n1 duży dom duzy dom jaki? co?\n");
  auto s = MakeScenario();
  EXPECT_TRUE(s->LoadContent());
  EXPECT_EQ(s->Levels[0].size(), 1u);
  EXPECT_EQ(s->Levels[1].size(), 2u);
  // A start line and a success line for each of the two lists.
  EXPECT_EQ(LogMessages().size(), 4u);
}

TEST_F(ListLogTest, OddListsAreReportedAndStillLoad) {
  // The lines are: 1 an item before any marker, 2 a marker with no items, 3 a marker, 4 its item,
  // 5 a line that is too long. The second list has a marker and nothing else, so it reports both
  // an empty level and a list without tasks, and still counts as loaded.
  AddList("qel_Kalmira.txt", kLine1 + "\nPOZIOM 1\nPOZIOM 2\n" + kLine2 + "\n" + Long(1200, kLine1) + "\n");
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n");
  auto s = MakeScenario();
  EXPECT_TRUE(s->LoadContent());
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{
                "Rozpoczęcie ładowania zasobów.",
                "Lista przymiotników: zadania przed pierwszym wierszem POZIOM tworzą poziom 1.",
                "Lista przymiotników: pominięto wiersz 5 dłuższy niż 998 znaków.",
                "Lista przymiotników: pominięto pusty poziom (wiersz POZIOM nr 1).",
                "Ładowanie zasobów zakończone pomyślnie.",
                "Rozpoczęcie ładowania zasobów.",
                "Lista przymiotników z rzeczownikami: pominięto pusty poziom (wiersz POZIOM nr 1).",
                "Lista przymiotników z rzeczownikami: brak zadań.",
                "Ładowanie zasobów zakończone pomyślnie.",
            }));
}

TEST_F(ListLogTest, AnObserverIsToldEachDecisionAsTheListIsRead) {
  // line 1 item before any POZIOM, 2 blank with CR, 3 short, 4 POZIOM with CR (no marker:
  // short), 5 a marker followed by none, 6 a marker, 7 too long, 8 an item.
  AddList("qel_Kalmira.txt", kLine1 + "\r\n\r\na b c\r\nPOZIOM\r\nPOZIOM 2\nPOZIOM 3\n" + Long(1200, kLine1) + "\n" +
                                 kLine2 + "\n");
  // Six words where material 1 needs seven: the item is skipped, which leaves its level empty, so
  // this list yields two notes.
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n1 duży dom duzy dom jaki?\n");
  auto s = MakeScenario();
  std::vector<std::string> notes;
  s->OnListNote = [&](const ListNote& n) {
    // Each note becomes "material:line:kind:words/needed:firstWord". The first word is copied into
    // a string of its own, so the record does not depend on the note after the callback returns.
    notes.push_back(std::to_string(n.material) + ":" + std::to_string(n.line) + ":" + std::to_string(n.kind) + ":" +
                    std::to_string(n.words) + "/" + std::to_string(n.needed) + ":" + std::string(n.firstWord));
  };
  EXPECT_TRUE(s->LoadContent());
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "0:1:" + std::to_string(ListNote::kItemsBeforeFirstLevel) + ":0/0:",
                       "0:3:" + std::to_string(ListNote::kTooFewWords) + ":3/5:a",
                       "0:4:" + std::to_string(ListNote::kTooFewWords) + ":1/5:POZIOM",
                       "0:7:" + std::to_string(ListNote::kLineTooLong) + ":0/0:",
                       "0:5:" + std::to_string(ListNote::kEmptyLevel) + ":0/0:",
                       "1:2:" + std::to_string(ListNote::kTooFewWords) + ":6/7:1",
                       "1:1:" + std::to_string(ListNote::kEmptyLevel) + ":0/0:",
                   }));
  // The levels are what the notes say: line 1's item, then line 6's level with line 8.
  EXPECT_EQ(Describe(s->Levels[0]), (Table{{kItem1}, {kItem2}}));
}

// Appending instead of replacing would leave two levels, or two items in the one level.
TEST_F(ListLogTest, LoadingAgainReplacesTheTable) {
  AddList("qel_Kalmira.txt", "POZIOM 1\n" + kLine1 + "\n");
  auto s = MakeScenario();
  ASSERT_TRUE(s->LoadList("qel_Kalmira.txt", 0));
  ASSERT_TRUE(s->LoadList("qel_Kalmira.txt", 0));
  ASSERT_EQ(s->Levels[0].size(), 1u);
  EXPECT_EQ(s->Levels[0][0].Count(), 1);
}

TEST_F(ListLogTest, PictureFieldsAreSpelledWords) {
  struct Case {
    const char* field;    // UTF-8
    const char* picture;  // UTF-8
  } cases[] = {
      {"czerwone_jablko", "czerwone jablko"}, {"a.b", "ab"},   {"(duży)_kot!", "duży kot"}, {"z|w/v", "zwv"},
      {"ż,ó_ł", "żó ł"},                     {"plain", "plain"}, {"_x_", " x "},
  };
  std::string list = "POZIOM 1\n";
  // The field under test stands third of five, the picture position. It must contain no space, or
  // the line would split differently and the fields would shift.
  for (const Case& c : cases) list += std::string("czerwony kot ") + c.field + " jaki? x\n";
  AddList("qel_Kalmira.txt", list);
  auto s = MakeScenario();
  ASSERT_TRUE(s->LoadList("qel_Kalmira.txt", 0));
  ASSERT_EQ(s->Levels[0].size(), 1u);
  // Item i belongs to case i only if no line was skipped, so the count is checked before the loop
  // relies on it.
  ASSERT_EQ(s->Levels[0][0].Count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < s->Levels[0][0].Count(); ++i)
    EXPECT_EQ(s->Levels[0][0].GetItem(i).Picture.ToUtf8(), std::string("v:\\") + cases[i].picture + ".jpg")
        << cases[i].field;
}

// ---- resource check -----------------------------------------------------------------

using CheckResourcesTest = kalmira::testing::ContentTest;

// A picture may be stored as v:\name or fot\name, a sound as p:\name or wav\przymiotniki\name,
// without regard to case. Something is missing only when both names fail. Besides the sound of
// each word there is one for the phrase, named by both words with a space between them.
TEST_F(CheckResourcesTest, ReportsWhatNeitherNameFinds) {
  AddList("qel_Kalmira.txt", "POZIOM 1\n" + kLine1 + "\n" + kLine2 + "\n");
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n1 biały kot bialy kot jaki? co?\n");
  // Item 1: everything present, partly only under the alternative names.
  AddEntry(R"(fot\czerwone jablko.jpg)");
  AddEntry(R"(P:\CZERWONY.WAV)");
  AddEntry(R"(wav\przymiotniki\jabłko.wav)");
  AddEntry(R"(wav\przymiotniki\czerwony jabłko.wav)");
  // Item 2: only its picture.
  AddEntry(R"(v:\maly dom.jpg)");
  // Material 1: only the second picture and the phrase.
  AddEntry(R"(v:\kot.jpg)");
  AddEntry(R"(p:\biały kot.wav)");
  auto s = MakeScenario();
  ASSERT_TRUE(s->LoadContent());
  std::vector<std::string> told;
  // The name is converted to UTF-8 for the comparison with the literals in this file.
  s->OnMissingResource = [&](const MissingResource& r) {
    told.push_back(std::to_string(r.material) + " " + std::to_string(r.level) + " " + std::to_string(r.item) + " " +
                   std::to_string(r.kind) + " " + AnsiString(r.name).ToUtf8());
  };
  s->CheckResources();
  using R = MissingResource;
  // Level and item indices start at 0 here and at 1 in the log, so "0 0 1" corresponds to "Poziom:
  // 1" and "2:". The name reported is the alternative one, such as fot\bialy.jpg and not
  // v:\bialy.jpg.
  EXPECT_EQ(told, (std::vector<std::string>{
                      "0 0 1 " + std::to_string(R::kSound) + " wav\\przymiotniki\\mały.wav",
                      "0 0 1 " + std::to_string(R::kSecondSound) + " wav\\przymiotniki\\dom.wav",
                      "0 0 1 " + std::to_string(R::kPhraseSound) + " wav\\przymiotniki\\mały dom.wav",
                      "1 0 0 " + std::to_string(R::kPicture) + " fot\\bialy.jpg",
                      "1 0 0 " + std::to_string(R::kSound) + " wav\\przymiotniki\\biały.wav",
                      "1 0 0 " + std::to_string(R::kSecondSound) + " wav\\przymiotniki\\kot.wav",
                  }));
  std::string log = LogText();
  std::string expected =
      "Lista brakujących zasobów:\r\n"
      "Poziom: 1\t2:\twav\\przymiotniki\\mały.wav\r\n"
      "Poziom: 1\t2:\twav\\przymiotniki\\dom.wav\r\n"
      "Poziom: 1\t2:\twav\\przymiotniki\\mały dom.wav\r\n"
      "Poziom: 1\t1:\tfot\\bialy.jpg\r\n"
      "Poziom: 1\t1:\twav\\przymiotniki\\biały.wav\r\n"
      "Poziom: 1\t1:\twav\\przymiotniki\\kot.wav\r\n";
  // Loading has already written its own lines, so only the end of the log is compared. The size
  // check comes first because the unsigned subtraction would wrap on a shorter log.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
}

// A list whose files are all missing: the first names of each list, then one line with
// the total per list, not a line per name at every start.
TEST_F(CheckResourcesTest, AListMissingManyFilesGetsOneSummaryLine) {
  std::string big = "POZIOM 1\n";
  for (int i = 0; i < 20000; ++i) big += kLine1 + "\n";  // four names each
  AddList("qel_Kalmira.txt", big);
  AddList("qel_KalmiraRzecz.txt", "POZIOM 1\n1 biały kot bialy kot jaki? co?\n");
  auto s = MakeScenario();
  ASSERT_TRUE(s->LoadContent());
  long long told = 0;
  s->OnMissingResource = [&](const MissingResource&) { ++told; };
  s->CheckResources();
  // The observer hears of every missing file, without the limit that applies to the log: 20000
  // items with four names each, plus two pictures, two sounds and a phrase for the second list.
  EXPECT_EQ(told, 80000 + 5);
  const std::vector<std::string> lines = LogMessages();
  const auto heading = std::find(lines.begin(), lines.end(), "Lista brakujących zasobów:");
  ASSERT_NE(heading, lines.end());
  const std::vector<std::string> report(heading + 1, lines.end());
  // 100 names and a summary for the first list, then the 5 names of the second: 106 lines, so the
  // last index is 105.
  ASSERT_EQ(report.size(), 100u + 1 + 5);
  EXPECT_EQ(report[0], "Poziom: 1\t1:\tfot\\czerwone jablko.jpg");
  // At four names per item the hundredth name is the last of item 25, its phrase sound.
  EXPECT_EQ(report[99], "Poziom: 1\t25:\twav\\przymiotniki\\czerwony jabłko.wav");
  EXPECT_EQ(report[100], "Lista przymiotników: brakuje razem 80000 zasobów, wypisano pierwsze 100.");
  // The short list is written out whole, with no summary.
  EXPECT_EQ(report[101], "Poziom: 1\t1:\tfot\\bialy.jpg");
  EXPECT_EQ(report[105], "Poziom: 1\t1:\twav\\przymiotniki\\biały kot.wav");
  // Bounds the whole log, which 80000 separate lines would far exceed.
  EXPECT_LT(LogText().size(), 20000u);
}

TEST_F(CheckResourcesTest, NothingMissingStillWritesTheHeading) {
  struct Case {
    const char* what;
    std::string list;  // UTF-8, material 0
    std::vector<const char*> entries;
  } cases[] = {
      {"every name as in the item", "POZIOM 1\n" + kLine1 + "\n",
       {R"(v:\czerwone jablko.jpg)", R"(p:\czerwony.wav)", R"(p:\jabłko.wav)", R"(p:\czerwony jabłko.wav)"}},
      {"names in other Windows-1250 cases", "POZIOM 1\nżółty ŁABĘDŹ żółty_łabędź jaki? x\n",
       {R"(V:\ŻÓŁTY ŁABĘDŹ.JPG)", R"(p:\Żółty.wav)", R"(wav\przymiotniki\łabędź.wav)", R"(P:\ŻÓŁTY łabędź.WAV)"}},
  };
  for (const Case& c : cases) {
    // A fresh writer for each case, so that entries of the previous one cannot satisfy this one.
    writer = ResDatWriter();
    AddList("qel_Kalmira.txt", c.list);
    // The second list is empty but must exist, since a missing list makes LoadContent fail.
    AddList("qel_KalmiraRzecz.txt", "");
    for (const char* name : c.entries) AddEntry(name);
    auto s = MakeScenario();
    ASSERT_TRUE(s->LoadContent()) << c.what;
    s->CheckResources();
    ASSERT_FALSE(LogMessages().empty()) << c.what;
    // With the heading as the last line, no missing name and no summary can have followed it.
    EXPECT_EQ(LogMessages().back(), "Lista brakujących zasobów:") << c.what;
  }
}

}  // namespace
