#pragma once
// Panels, shapes, images and the flat speed button.
#include "forms/controls.h"
#include "forms/graphics.h"

namespace kalmira {

class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* owner);
  AnsiString ClassName() const override { return "TPanel"; }
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut b) { bevelInner_ = b; Invalidate(); Realign(); }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut b) { bevelOuter_ = b; Invalidate(); Realign(); }
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int w) { bevelWidth_ = w < 1 ? 1 : w; Invalidate(); Realign(); }
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int w) { borderWidth_ = w < 0 ? 0 : w; Invalidate(); Realign(); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; Invalidate(); }
  // Flat: no 3-D look for the single border.
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v) { ctl3D_ = v; Invalidate(); }
  Rect AlignRect() const override;
  void Paint(TCanvas& canvas) override;

 private:
  TBevelCut bevelInner_ = bvNone, bevelOuter_ = bvRaised;
  int bevelWidth_ = 1, borderWidth_ = 0;
  TAlignment alignment_ = taCenter;
  bool ctl3D_ = true;
};

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
using enum TShapeType;

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);
  AnsiString ClassName() const override { return "TShape"; }
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType s) { shape_ = s; Invalidate(); }
  void Paint(TCanvas& canvas) override;

 private:
  TPen pen_;
  TBrush brush_;
  TShapeType shape_ = stRectangle;
};

// Shows a picture: at its own size from the top-left, centred, stretched, or proportionally
// (shrunk to fit, or with Stretch also enlarged, proportions kept).
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  AnsiString ClassName() const override { return "TImage"; }
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v) { stretch_ = v; Invalidate(); }
  bool Proportional() const { return proportional_; }
  void SetProportional(bool v) { proportional_ = v; Invalidate(); }
  bool Center() const { return center_; }
  void SetCenter(bool v) { center_ = v; Invalidate(); }
  // Sizes the control to the picture whenever the picture changes.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  // Blends the picture by its alpha instead of copying it.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; Invalidate(); }
  // Where the picture lands inside the control.
  Rect DestRect() const;
  // A copied (not blended) picture that fills the whole control.
  bool Opaque() const override;
  void Paint(TCanvas& canvas) override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool stretch_ = false, proportional_ = false, center_ = false, autoSize_ = false,
       transparent_ = false;
};

// A flat push button without a window of its own: paints on its Canvas, never takes focus.
// Derived buttons override Paint; OnPaint, when set, replaces the default look.
class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);
  AnsiString ClassName() const override { return "TSpeedButton"; }
  bool Flat() const { return flat_; }
  void SetFlat(bool v) { flat_ = v; Invalidate(); }
  bool Down() const { return down_; }
  // Pressed by the mouse right now.
  bool Pressed() const { return pressed_; }
  TNotifyEvent OnPaint;
  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool Hot() const { return hot_; }

 private:
  bool flat_ = true, down_ = false, pressed_ = false, hot_ = false;
};

}  // namespace kalmira
