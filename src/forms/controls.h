#pragma once
// TControl (anything on a form), TWinControl (a control that holds others and takes focus),
// TGraphicControl and TCustomControl (controls that paint on their own Canvas).
#include <memory>
#include <vector>

#include "forms/component.h"
#include "forms/graphics.h"
#include "forms/types.h"

namespace kalmira {

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  AnsiString ClassName() const override { return "TControl"; }
  TControl* AsControl() override { return this; }

  // ---- place ----
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  Rect BoundsRect() const { return Rect::XYWH(left_, top_, width_, height_); }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  virtual void SetClientWidth(int v) { SetWidth(v + width_ - ClientWidth()); }
  virtual void SetClientHeight(int v) { SetHeight(v + height_ - ClientHeight()); }
  Rect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Where this control's client (0, 0) lies in its top-level form's frame.
  Point FormOrigin() const;
  // The form at the top of the parent chain (null when not on a form).
  TForm* ParentForm() const;
  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  // ---- state ----
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  // Visible with every parent up to a shown top-level form.
  bool Showing() const;
  // Enabled with every parent.
  bool EnabledInTree() const;

  // ---- looks ----
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f) { font_ = f; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  const AnsiString& Caption() const { return caption_; }
  void SetCaption(const AnsiString& text);
  const AnsiString& Text() const { return caption_; }
  void SetText(const AnsiString& text) { SetCaption(text); }
  const AnsiString& Hint() const { return hint_; }
  void SetHint(const AnsiString& h) { hint_ = h; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool v);
  // Whether hovering this control shows its hint: its own ShowHint, or the parents' one.
  bool HintEnabled() const;
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  TCanvas& Canvas();

  // ---- painting ----
  // Marks the control's rectangle for repainting; pixels are made when the form presents.
  void Invalidate();
  // Presents now where the backend shows pixels (a real window); lazy in tests.
  void Update();
  void Repaint() { Invalidate(); Update(); }
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  // Paints in the control's own coordinates (the canvas is bound to the painter).
  virtual void Paint(TCanvas& canvas) {}
  // Controls that paint nothing of their own background (transparent labels).
  virtual bool IsWindowed() const { return false; }
  // True while every paint covers each pixel of the control's rectangle with its own
  // (no blending, no gaps): what lies beneath it there is then not drawn at all.
  virtual bool Opaque() const { return false; }

  // ---- behaviour ----
  // The click action: runs OnClick (derived controls add their own action).
  virtual void Click();
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

  // Input entry points used by the form's dispatch (coordinates are the control's own).
  virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseMove(TShiftState s, int x, int y);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Whether a press and release on it make a click.
  virtual bool ClicksOnRelease() const { return true; }
  // A push button (for the form's Enter and Escape), without typeid.
  virtual class TButton* AsButton() { return nullptr; }
  // Something the control shows above the whole form (a dropped-down list): painted in the
  // overlay's own coordinates; mouse kind 0 move, 1 press, 2 release.
  virtual void PaintOverlay(TCanvas& canvas, const Rect& r) {}
  virtual void OverlayMouse(int kind, int x, int y) {}

 protected:
  virtual void Resized();
  virtual void FontChanged() { Invalidate(); }
  virtual void TextChanged() { Invalidate(); }
  virtual void EnabledChanged() { Invalidate(); }
  virtual void VisibleChanged() {}
  // Rectangle in the parent's client coordinates that painting covers (normally the bounds).
  virtual Rect PaintBounds() const { return BoundsRect(); }
  void InheritFromParent();

 private:
  friend class TWinControl;
  void ParentFontChanged();
  void ParentColorChanged();
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true, enabled_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = false, parentFont_ = true, inheriting_ = false;
  TFont font_;
  AnsiString caption_, hint_;
  bool showHint_ = false, parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  std::unique_ptr<TCanvas> canvas_;
};

// A control with children, focus and the keyboard.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  AnsiString ClassName() const override { return "TWinControl"; }
  TWinControl* AsWinControl() override { return this; }
  bool IsWindowed() const override { return true; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const;
  // A direct child by name (case-insensitive).
  TControl* FindChildControl(const AnsiString& name) const;
  // Any control below this one by name, depth first.
  TControl* FindControl(const AnsiString& name) const;
  // The deepest visible child at a point of this control's client area (null: none).
  TControl* ControlAtPos(Point p, bool allowDisabled = true) const;

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  int TabOrder() const;
  void SetTabOrder(int order);
  bool Focused() const;
  // Able to take focus now: visible and enabled up to a shown form, and a focusable kind.
  virtual bool CanFocus() const;
  void SetFocus();
  // Input controls take focus on a click; containers do not.
  virtual bool AcceptsFocus() const { return false; }
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Key entry points; key 0 afterwards means handled.
  virtual void KeyDown(Word& key, TShiftState shift);
  virtual void KeyUp(Word& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void DoEnter();
  virtual void DoExit();
  // Keys the control uses itself instead of the form's dialog handling.
  virtual bool WantsArrows() const { return false; }
  virtual bool WantsReturn() const { return false; }

  // Lays out the aligned children inside AlignRect.
  void Realign();
  virtual Rect AlignRect() const { return ClientRect(); }

 protected:
  void Resized() override;
  void FontChanged() override;
  void EnabledChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  std::vector<TControl*> controls_;  // z-order, first at the back
  std::vector<TWinControl*> tabs_;
  bool tabStop_ = false;
  bool aligning_ = false;
};

// A control without children that paints on its Canvas.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
  AnsiString ClassName() const override { return "TGraphicControl"; }
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}
  AnsiString ClassName() const override { return "TCustomControl"; }
};

// Paints a control and its visible children into the painter, which stands at the
// control's parent's client origin; `dirty` in the same coordinates limits the work.
void PaintControlTree(TControl& c, render::Painter& painter, const Rect& dirty);
// The largest part of `area` (w's children's coordinates) that one visible opaque
// descendant paints over entirely, clipped by the bounds of the controls between; empty
// when there is none.
Rect OpaqueCover(TWinControl& w, const Rect& area);

// Classic 3-D edges.
void DrawBevel(render::Painter& p, const Rect& r, TBevelCut cut, int width);
void DrawEdge3D(render::Painter& p, const Rect& r, bool raised, bool doubled);

}  // namespace kalmira
