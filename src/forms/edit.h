#pragma once
// The one-line edit.
#include "forms/controls.h"

namespace kalmira {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;
  AnsiString ClassName() const override { return "TEdit"; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; Invalidate(); }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
  // Flat: a single thin border instead of the sunken 3-D one.
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v) { ctl3D_ = v; Invalidate(); }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle s) { borderStyle_ = s; Invalidate(); }
  // The caret, as a character index 0..Length.
  int SelStart() const { return caret_; }
  void SetSelStart(int pos);
  TNotifyEvent OnChange;

  bool AcceptsFocus() const override { return true; }
  bool WantsArrows() const override { return true; }
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void DoEnter() override;
  void Paint(TCanvas& canvas) override;
  // The up-down stepping this edit, if any.
  class TUpDown* UpDown() const { return upDown_; }

 protected:
  void TextChanged() override;

 private:
  friend class TUpDown;
  void Edit(const AnsiString& text, int caret);
  bool readOnly_ = false, ctl3D_ = true;
  int maxLength_ = 0, caret_ = 0;
  TBorderStyle borderStyle_ = bsSingle;
  class TUpDown* upDown_ = nullptr;
};

}  // namespace kalmira
