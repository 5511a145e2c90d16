#pragma once
// The push button, the check box and the radio button, over their shared base.
#include "forms/controls.h"

namespace kalmira {

// Shared by the push button, check box and radio button.
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);
  bool AcceptsFocus() const override { return true; }
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyUp(Word& key, TShiftState shift) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false, spaceDown_ = false;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* owner);
  AnsiString ClassName() const override { return "TButton"; }
  // Enter anywhere on the form clicks the default button; Escape the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; Invalidate(); }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  // Clicking sets the form's modal result, which closes a modal form.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult r) { modalResult_ = r; }
  void Click() override;
  bool WantsReturn() const override { return true; }
  void Paint(TCanvas& canvas) override;
  TButton* AsButton() override { return this; }

 private:
  bool default_ = false, cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* owner);
  AnsiString ClassName() const override { return "TCheckBox"; }
  bool Checked() const { return checked_; }
  // A change runs OnClick, as a click would.
  void SetChecked(bool v);
  TAlignment Alignment() const { return alignment_; }  // taRightJustify: box at the left
  void SetAlignment(TAlignment a) { alignment_ = a; Invalidate(); }
  void Click() override;  // toggles
  void Paint(TCanvas& canvas) override;

 private:
  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

// Checking one radio button unchecks the others of the same parent.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* owner);
  AnsiString ClassName() const override { return "TRadioButton"; }
  bool Checked() const { return checked_; }
  // Becoming checked runs OnClick.
  void SetChecked(bool v);
  void Click() override;  // checks
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint(TCanvas& canvas) override;

 private:
  bool checked_ = false;
};

}  // namespace kalmira
