#pragma once
// What the scenario asks of the settings page. The page lives in a layer above this one
// and implements the interface; the scenario only keeps a pointer to it.
#include <optional>

namespace kalmira {

class CThisProperties;

class CSettingsPageLink {
 public:
  virtual ~CSettingsPageLink() = default;
  // Reads the page into the record, control by control. An unreadable number stops the
  // numeric reads at that field (the fields after it keep their values) and is reported
  // to the user once; every check box, radio button and list is still read.
  virtual void ReadProperties(CThisProperties& settings) = 0;
  // Puts the level reached (as the page shows it, from 1) and the tempo (1 .. 3) on the
  // page, so that the next training starts there.
  virtual void WriteLevelAndTempo(int shownLevel, int tempo) = 0;
  // Whether the page's reaction-time box is checked (the bar then has room for the
  // clock); none when the page cannot tell.
  virtual std::optional<bool> ReactionTimeChecked() const { return std::nullopt; }
};

}  // namespace kalmira
