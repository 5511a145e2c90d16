#pragma once
// The small modal tempo dialog the exercise window opens from the keyboard.
#include "forms/component.h"

namespace kalmira {

// Shows "Przyspieszenie" modally with the radio button of `current` (1 slow, 2 normal,
// 3 fast; anything else selects none). Returns the tempo selected when it closes, however
// it is closed, or 0 when none is selected or the owner freed the dialog while it was
// open. The dialog is freed before returning.
int ChooseTempo(TComponent* owner, int current);

}  // namespace kalmira
