/*
 * Paints a button in layers: a face inset by 3 pixels, the centred caption, then the frame with a
 * clear brush so that it leaves the caption visible. The frame setters store their value and
 * invalidate.
 */
#include "screen/control_button.h"

namespace kalmira {

ControlButton::ControlButton(TComponent* owner) : TSpeedButton(owner) {
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 100, 20);
}

void ControlButton::SetFrameWidth(int width) {
  frameWidth_ = width;
  Invalidate();
}

void ControlButton::SetFrameColor(TColor color) {
  frameColor_ = color;
  Invalidate();
}

void ControlButton::Paint(TCanvas& canvas) {
  if (!canvas.Drawing()) return;
  const int w = Width(), h = Height();
  canvas.Brush().SetColor(Color());
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect({3, 3, w - 3, h - 3});
  const AnsiString& text = Caption();
  if (!text.empty()) {
    const render::TextSize ts = canvas.TextExtent(text);
    canvas.TextOut((w - ts.cx) / 2, (h - ts.cy) / 2, text);
  }
  // A width of 0 or less still draws the thinnest frame, as a zero-width pen does.
  canvas.Pen().SetColor(frameColor_);
  canvas.Pen().SetWidth(frameWidth_);
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsClear);
  // Moves the frame inward by half the pen width: a 6-pixel pen runs along 3 and w - 3.
  const int f = frameWidth_ / 2;
  canvas.Rectangle(f, f, w - f, h - f);
}

}  // namespace kalmira
