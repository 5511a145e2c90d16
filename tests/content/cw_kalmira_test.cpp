/*
 * Checks how an item derives its two question words from its first form, how names become picture
 * and sound paths, and how items are copied. Adding the first form sets the questions. The path
 * methods rewrite the plain names in place, and the phrase sound is then put together from the two
 * finished sound paths.
 */
#include "content/cw_kalmira.h"

#include <gtest/gtest.h>

#include "content/poziom.h"

using namespace kalmira;

TEST(QuestionWordsTest, LastLetterOfTheFirstWordDecides) {
  // The first word ends at the space, so duży dom is judged by its y, and a leading space leaves
  // an empty word with no questions. The case of the ending matters: Czerwony matches, ŻÓŁTY does
  // not.
  struct Case {
    const char* form;  // UTF-8
    const char* question;
    const char* second;
  } cases[] = {
      {"czerwony", "jaki?", "co?"},         {"mali", "jaki?", "co?"},
      {"czerwona", "jaka?", "co?"},         {"czerwone", "jakie?", "co?"},
      {"czerwonych", "jakich?", "czego?"},  {"czerwonym", "jakim?", "czym?"},
      {"czerwonego", "jakiego?", "czego?"}, {"czerwoną", "jaką?", "co?"},
      {"czerwonej", "jakiej?", "czego?"},   {"czerwonemu", "jakiemu?", "czemu?"},
      {"duży dom", "jaki?", "co?"},         {"Czerwony", "jaki?", "co?"},
      {"ŻÓŁTY", "", ""},                   {"kot", "", ""},
      {"", "", ""},                         {" czerwony", "", ""},
  };
  for (const Case& c : cases) {
    CCwKalmira item;
    item.AddForm(AnsiString::FromUtf8(c.form));
    EXPECT_EQ(item.Question.ToUtf8(), c.question) << c.form;
    EXPECT_EQ(item.SecQuestion.ToUtf8(), c.second) << c.form;
  }
}

TEST(QuestionWordsTest, OnlyTheFirstFormDerives) {
  CCwKalmira item;
  item.AddForm("kot");  // no match: nothing derived
  item.AddForm("czerwony");
  EXPECT_EQ(item.Question, "");
  EXPECT_EQ(item.SecQuestion, "");

  CCwKalmira other;
  other.AddForm("czerwona");
  other.AddForm("czerwonemu");
  EXPECT_EQ(other.Question, "jaka?");
  EXPECT_EQ(other.GetForm(0), "czerwona");
  EXPECT_EQ(other.GetForm(1), "czerwonemu");
  EXPECT_EQ(other.GetForm(2), "");
  EXPECT_EQ(other.GetForm(-1), "");
}

TEST(ResourceNamesTest, PrefixesSuffixesAndPhraseSound) {
  CCwKalmira item;
  item.Picture = "czerwone jablko";
  item.Sound = AnsiString::FromUtf8("biały");
  item.SecSound = "kot";
  item.MakePictureNames();
  item.MakeSoundNames();
  EXPECT_EQ(item.Picture, "v:\\czerwone jablko.jpg");
  EXPECT_EQ(item.SecPicture, "");  // stays empty
  EXPECT_EQ(item.Sound.ToUtf8(), "p:\\biały.wav");
  EXPECT_EQ(item.PhraseSound().ToUtf8(), "p:\\biały kot.wav");

  CCwKalmira empty;
  empty.MakeSoundNames();
  EXPECT_EQ(empty.SecSound, "p:\\.wav");
  EXPECT_EQ(empty.PhraseSound(), "p:\\ .wav");
  // MakeSoundNames has not run, so both sounds are still empty and just the joining space is left.
  CCwKalmira none;  // nothing to cut: no crash, no garbage
  EXPECT_EQ(none.PhraseSound(), " ");
}

TEST(ResourceNamesTest, AlternativeNamesReplaceEveryPrefixCaseSensitively) {
  EXPECT_EQ(AlternativePictureName("v:\\kot.jpg"), "fot\\kot.jpg");
  EXPECT_EQ(AlternativePictureName("v:\\a v:\\b"), "fot\\a fot\\b");
  EXPECT_EQ(AlternativePictureName("V:\\kot.jpg"), "V:\\kot.jpg");
  EXPECT_EQ(AlternativeSoundName("p:\\kot.wav"), "wav\\przymiotniki\\kot.wav");
  EXPECT_EQ(AlternativeSoundName("p:\\p:\\"), "wav\\przymiotniki\\wav\\przymiotniki\\");
}

TEST(ItemCopyTest, AssignmentAndClearReplaceEverything) {
  CCwKalmira a;
  a.AddForm("czerwony");
  a.AddForm("dom");
  a.Picture = "p";
  CCwKalmira b;
  b.AddForm("x");
  b.InitDescr = "old";
  b = a;
  EXPECT_EQ(b.Forms, a.Forms);
  // The old description must go although a has none: assignment replaces, it does not merge.
  EXPECT_EQ(b.InitDescr, "");
  EXPECT_EQ(b.Question, "jaki?");
  b.Clear();
  EXPECT_TRUE(b.Forms.empty());
  EXPECT_EQ(b.Question, "");
  EXPECT_EQ(b.Picture, "");

  CPoziom<CCwKalmira> level;
  level.AddItem(a);
  a.Picture = "changed";
  EXPECT_EQ(level.Count(), 1);
  EXPECT_EQ(level.GetItem(0).Picture, "p");  // held by value
}
