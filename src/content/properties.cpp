/*
 * Steps the difficulty level up or down and writes the settings as text. Both steps test the limit
 * before they change Poziom, so an index that starts inside the level table stays there.
 */
#include "content/properties.h"

namespace kalmira {

bool CBaseProperties::LevelUp(int levelCount) {
  // Poziom is 0-based: with 5 levels, index 4 is the top. An empty table also gives false.
  if (Poziom >= levelCount - 1) return false;
  ++Poziom;
  return true;
}

bool CBaseProperties::LevelDown() {
  if (Poziom < 1) return false;
  --Poziom;
  return true;
}

AnsiString CThisProperties::SettingsText() const {
  struct Entry {
    const char* key;
    int value;
  };
  // The log counts levels from 1, hence the + 1; the bool choices turn into 0 or 1. The order here
  // is the order in the text.
  const Entry entries[] = {
      {"Poziom=", Poziom + 1},
      {"CzasTreningu=", CzasTreningu},
      {"MaterialCw=", MaterialCw},
      {"Przymiotnik=", Przymiotnik},
      {"Rzeczownik=", Rzeczownik},
      {"PoprPrez=", PoprPrez},
      {"PytaniePrzym=", PytaniePrzym},
      {"PytanieRzecz=", PytanieRzecz},
      {"Nazywanie=", Nazywanie},
      {"Powtarzanie=", Powtarzanie},
      {"PrezPrzym=", PrezPrzym},
      {"PrezRzecz=", PrezRzecz},
      {"Nadzorowany=", Nadzorowany},
      {"Samodzielny=", Samodzielny},
  };
  AnsiString text;
  for (const Entry& e : entries) {
    text += e.key;
    text += IntToStr(e.value);
    text += ';';
  }
  return text;
}

}  // namespace kalmira
