#pragma once
// The bar dressed as the exercise window sets it up, with a typical information panel:
// shared by the bar's reference images and its benchmark, so both show the same bar.
#include "screen/control_panel.h"

namespace kalmira::bartest {

inline void DressAsTheExerciseWindow(ControlPanel& bar, int layoutType, int infoMode) {
  bar.SetInfoMode(infoMode);
  bar.SetLayout(layoutType, true, true, 60, true, true);
  bar.SetInfoText(1, "Kalmira");
  bar.SetCaptionColors(clRed);
  bar.SetButtonsColor(clWhite);
  bar.SetFrameWidths(3);
  bar.SetInfoText(2, "00:05:12");
  bar.SetInfoText(3, "00:24:48");
  bar.SetInfoText(4, "3");
  bar.SetInfoText(5, "7");
  bar.SetInfoText(6, "2");
  bar.SetInfoText(7, "3");
}

}  // namespace kalmira::bartest
