#pragma once
// ControlButton: the flat, self-painting answer button of the control bar. Its caption is
// painted with the Canvas font (the drawing font); the control's own font only carries the
// name and is never painted with.
#include "forms/ext_ctrls.h"

namespace kalmira {

class ControlButton : public TSpeedButton {
 public:
  explicit ControlButton(TComponent* owner);
  AnsiString ClassName() const override { return "ControlButton"; }

  // Pen width of the frame (below 1 the thinnest frame).
  void SetFrameWidth(int width);
  int FrameWidth() const { return frameWidth_; }
  void SetFrameColor(TColor color);
  TColor FrameColor() const { return frameColor_; }
  // The font the caption is painted with.
  TFont& DrawingFont() { return Canvas().Font(); }

  void Paint(TCanvas& canvas) override;

 private:
  int frameWidth_ = 1;
  TColor frameColor_ = clBlack;
};

}  // namespace kalmira
