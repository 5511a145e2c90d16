/*
 * Checks the settings: their one-line text, their starting values and the steps between levels.
 * Poziom counts from 0 in the field and from 1 in the text, so 1 is written as 2.
 */
#include "content/properties.h"

#include <gtest/gtest.h>

using namespace kalmira;

TEST(SettingsTextTest, FourteenEntriesInFixedOrderWithLevelFromOne) {
  CThisProperties p;
  p.Poziom = 1;  // "2" on the page
  p.CzasTreningu = 30;
  p.MaterialCw = 0;
  p.Przymiotnik = true;
  p.Nazywanie = true;
  p.Nadzorowany = true;
  EXPECT_EQ(p.SettingsText(),
            "Poziom=2;CzasTreningu=30;MaterialCw=0;Przymiotnik=1;Rzeczownik=0;PoprPrez=0;PytaniePrzym=0;"
            "PytanieRzecz=0;Nazywanie=1;Powtarzanie=0;PrezPrzym=0;PrezRzecz=0;Nadzorowany=1;Samodzielny=0;");

  // Each flag is now the opposite of the first case, so one that printed the same digit regardless
  // would fail here. kNoTimeLimit appears in the text as its number, 1380.
  p.Poziom = 0;
  p.CzasTreningu = kNoTimeLimit;
  p.MaterialCw = 1;
  p.Przymiotnik = p.Nazywanie = p.Nadzorowany = false;
  p.Rzeczownik = p.PoprPrez = p.PytaniePrzym = p.PytanieRzecz = p.Powtarzanie = p.PrezPrzym = p.PrezRzecz =
      p.Samodzielny = true;
  EXPECT_EQ(p.SettingsText(),
            "Poziom=1;CzasTreningu=1380;MaterialCw=1;Przymiotnik=0;Rzeczownik=1;PoprPrez=1;PytaniePrzym=1;"
            "PytanieRzecz=1;Nazywanie=0;Powtarzanie=1;PrezPrzym=1;PrezRzecz=1;Nadzorowany=0;Samodzielny=1;");
}

TEST(SettingsDefaultsTest, SharedFieldsStartAtTheirDefaults) {
  CThisProperties p;
  EXPECT_EQ(p.Poziom, 0);
  EXPECT_EQ(p.CzasTreningu, 30);
  EXPECT_EQ(p.CzasReakcji, 3);
  EXPECT_EQ(p.LiczbaPoprawek, 2);
  EXPECT_EQ(p.MinLiczbaZadan, 3);
  EXPECT_FALSE(p.InformacjaWzrokowa);
  EXPECT_TRUE(p.InformacjaSluchowa);
  EXPECT_EQ(p.PoziomNizszy, 60);
  EXPECT_EQ(p.PoziomWyzszy, 80);
  EXPECT_TRUE(p.Klawiatura);
  EXPECT_FALSE(p.PanelWejsciowy || p.Mysz || p.EkranDotykowy || p.InformacjaZmianyPoziomu);
  EXPECT_EQ(p.InformacjaNaPasku, 1);
  EXPECT_EQ(p.Szybkosc, 1);
  EXPECT_EQ(p.MaterialCw, 0);
}

TEST(LevelStepTest, StaysWithinTheLevels) {
  // levels is a count, so the highest index is levels - 1: with 16 levels a step up from 14
  // reaches 15, and from 15 it returns false and leaves Poziom alone. With 0 levels a step up is
  // refused as well. LevelDown takes no count, as its bound is index 0.
  struct Case {
    int levels, start;
    bool up;
    bool result;
    int end;
  } cases[] = {
      {16, 0, true, true, 1},   {16, 14, true, true, 15}, {16, 15, true, false, 15}, {13, 12, true, false, 12},
      {1, 0, true, false, 0},   {0, 0, true, false, 0},   {16, 1, false, true, 0},   {16, 15, false, true, 14},
      {16, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    CBaseProperties p;
    p.Poziom = c.start;
    bool r = c.up ? p.LevelUp(c.levels) : p.LevelDown();
    EXPECT_EQ(r, c.result) << c.levels << " levels, from " << c.start << (c.up ? " up" : " down");
    EXPECT_EQ(p.Poziom, c.end) << c.levels << " levels, from " << c.start << (c.up ? " up" : " down");
  }
}
