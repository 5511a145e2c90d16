#pragma once
// The bar dressed as the exercise window sets it up, with a typical information panel:
// shared by the bar's reference images and its benchmark, so both show the same bar.
#include "screen/control_panel.h"

namespace kalmira::bartest {

inline void DressAsTheExerciseWindow(ControlPanel& bar, ControlPanel::Layout layout, ControlPanel::InfoShown infoMode) {
  using Row = ControlPanel::InfoRow;
  bar.SetInfoMode(infoMode);
  bar.SetLayout(layout, {.loudspeaker = true, .clock = true, .zonePercent = 60, .bannerBold = true, .captionsBold = true});
  bar.SetInfoText(Row::ModuleName, "Kalmira");
  bar.SetCaptionColors(clRed);
  bar.SetButtonsColor(clWhite);
  bar.SetFrameWidths(3);
  bar.SetInfoText(Row::TimeWorked, "00:05:12");
  bar.SetInfoText(Row::TimeLeft, "00:24:48");
  bar.SetInfoText(Row::Level, "3");
  bar.SetInfoText(Row::Right, "7");
  bar.SetInfoText(Row::Wrong, "2");
  bar.SetInfoText(Row::LevelNumber, "3");
}

}  // namespace kalmira::bartest
