#pragma once
// A patient's settings carried over: the parameter text a training stored ("name=value; "
// per control of the module's settings page) put back on the page through its own
// controls, so the page's entry checks and dependent controls run as for the therapist.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/controls.h"

namespace kalmira::host {

// The entries of a parameter text, in its order (names and values Windows-1250).
std::vector<std::pair<std::string, std::string>> ParseParameterText(std::string_view text);

// What could not be put back.
struct PageSettingsOutcome {
  std::vector<std::string> missing;  // controls the page no longer has (UTF-8 names)
  std::vector<std::string> refused;  // "name=value" the page would not take (UTF-8)
  bool Complete() const { return missing.empty() && refused.empty(); }
};

// Sets each named control of `page` to its value; `levelReached` (1-based, 0: none) goes
// into the level field as the module's own write-back would put it.
PageSettingsOutcome ApplyPageSettings(TWinControl* page, std::string_view text, int levelReached);
// The page's settings now, as a training would store them.
std::string PageSettingsText(TWinControl* page);
// One sentence for the window ("" when everything was put back).
std::string DescribeOutcome(const PageSettingsOutcome& outcome);

}  // namespace kalmira::host
