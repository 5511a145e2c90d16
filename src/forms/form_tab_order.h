#pragma once
// The form's Tab order, shared by focus moves and by a form choosing its first focus on show.
#include <vector>

#include "forms/controls.h"

namespace kalmira::tab_order {

// The visible, enabled controls under w that take focus, in Tab order.
void CollectFocusable(TWinControl* w, std::vector<TWinControl*>& out);

}  // namespace kalmira::tab_order
