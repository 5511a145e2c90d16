#pragma once
// The therapist's choices for one training, filled from the settings page before the
// first item is drawn. Only Poziom changes while the training runs.
#include "text/ansi_string.h"

namespace kalmira {

// The value of CzasTreningu (minutes) and CzasReakcji (seconds) that means "no limit".
inline constexpr int kNoTimeLimit = 1380;

class CBaseProperties {
 public:
  int Poziom = 0;  // 0-based index into the level table of the chosen material
  int CzasTreningu = 30;
  int CzasReakcji = 3;
  int LiczbaPoprawek = 2;
  int MinLiczbaZadan = 3;
  bool InformacjaWzrokowa = false;
  bool InformacjaSluchowa = true;
  int PoziomNizszy = 60;
  int PoziomWyzszy = 80;
  bool Klawiatura = true;
  bool PanelWejsciowy = false;
  bool Mysz = false;
  bool EkranDotykowy = false;
  bool InformacjaZmianyPoziomu = false;
  int InformacjaNaPasku = 1;
  int Szybkosc = 1;

  // One level up; false (and no change) when already at the top of `levelCount`.
  bool LevelUp(int levelCount);
  // One level down; false (and no change) at the first level.
  bool LevelDown();
};

class CThisProperties : public CBaseProperties {
 public:
  // Always set from the page before use; zero only so that nothing reads garbage.
  bool Przymiotnik = false;
  bool Rzeczownik = false;
  bool PoprPrez = false;
  bool PytaniePrzym = false;
  bool PytanieRzecz = false;
  bool Nazywanie = false;
  bool Powtarzanie = false;
  bool PrezPrzym = false;
  bool PrezRzecz = false;
  int LiczbaPowtorzen = 0;
  bool Nadzorowany = false;
  bool Samodzielny = false;
  int MaterialCw = 0;  // 0 adjectives alone, 1 adjective with noun

  // "Poziom=1;CzasTreningu=30;...;Samodzielny=0;" for the log.
  AnsiString SettingsText() const;
};

}  // namespace kalmira
