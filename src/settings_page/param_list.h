#pragma once
// The settings page as name/value pairs: the "Props" text of a training's results.
#include <vector>

#include "text/ansi_string.h"

namespace kalmira {

class TWinControl;

struct PARAM {
  AnsiString first;   // the control's name
  AnsiString second;  // its value as text
};
using LPAR = std::vector<PARAM>;

// Empties the list, then takes one pair from every edit field, up-down, list, check box,
// radio button and radio group inside the container, through panels and group boxes at
// any depth. Classes are matched by exact name: a derived class adds nothing.
void CollectControls(TWinControl* container, LPAR& list);
// Sorts the list by name (unsigned bytes) and joins it as "name=value; " entries.
void ParamsToText(LPAR& list, AnsiString& text);
// Both steps on a page; a null page gives an empty text.
AnsiString PageParameterText(TWinControl* page);

}  // namespace kalmira
