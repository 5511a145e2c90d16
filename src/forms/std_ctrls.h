#pragma once
// Labels, buttons, check boxes, radio buttons, edits, lists, group boxes and up-downs: all
// the standard controls at once, for code that uses many of them.
#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/edit.h"
#include "forms/group_box.h"
#include "forms/label.h"
#include "forms/up_down.h"
