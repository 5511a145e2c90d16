#pragma once
// Labels, buttons, check boxes, radio buttons, edits, lists, group boxes and up-downs.
#include <vector>

#include "forms/controls.h"

namespace kalmira {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  AnsiString ClassName() const override { return "TLabel"; }
  // Sizes itself to its text (lines split at '\n').
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; Invalidate(); }
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l) { layout_ = l; Invalidate(); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; Invalidate(); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; AdjustSize(); Invalidate(); }
  // "&x" shows x (underlined); "&&" shows "&".
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v) { showAccelChar_ = v; AdjustSize(); Invalidate(); }
  void Paint(TCanvas& canvas) override;
  void AdjustSize();

 protected:
  void TextChanged() override;
  void FontChanged() override;

 private:
  std::vector<AnsiString> Lines(const render::FontSpec& f) const;
  bool autoSize_ = true, transparent_ = false, wordWrap_ = false, showAccelChar_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
};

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

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };
using enum TComboBoxStyle;

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;
  AnsiString ClassName() const override { return "TComboBox"; }
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s) { style_ = s; Invalidate(); }
  const std::vector<AnsiString>& Items() const { return items_; }
  void SetItems(std::vector<AnsiString> items);
  void AddItem(const AnsiString& item);
  void ClearItems();
  int ItemIndex() const { return itemIndex_; }
  // Out-of-range indexes select nothing (-1). Does not run OnChange.
  void SetItemIndex(int i);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int n) { dropDownCount_ = n < 1 ? 1 : n; }
  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool v);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v) { ctl3D_ = v; Invalidate(); }
  TNotifyEvent OnChange;

  bool AcceptsFocus() const override { return true; }
  bool WantsArrows() const override { return true; }
  bool WantsReturn() const override { return dropped_; }
  void KeyDown(Word& key, TShiftState shift) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void DoExit() override;
  void Paint(TCanvas& canvas) override;
  // The dropped list, painted above the form; `r` is in the list's own coordinates.
  void PaintList(TCanvas& canvas, const Rect& r);
  // A press on the dropped list at a point of the list (item index or -1).
  int ListItemAt(int y) const;
  void ListClicked(int item);
  int ListHighlight() const { return highlight_; }
  int ItemHeight() const;
  void PaintOverlay(TCanvas& canvas, const Rect& r) override { PaintList(canvas, r); }
  void OverlayMouse(int kind, int x, int y) override;

 private:
  void UserSelect(int i);
  TComboBoxStyle style_ = csDropDown;
  std::vector<AnsiString> items_;
  int itemIndex_ = -1, dropDownCount_ = 8, highlight_ = -1;
  bool dropped_ = false, ctl3D_ = true;
};

class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* owner);
  AnsiString ClassName() const override { return "TGroupBox"; }
  Rect AlignRect() const override;
  void Paint(TCanvas& canvas) override;
};

// A group box holding one radio button per item.
class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);
  AnsiString ClassName() const override { return "TRadioGroup"; }
  const std::vector<AnsiString>& Items() const { return items_; }
  void SetItems(std::vector<AnsiString> items);
  void AddItem(const AnsiString& item);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  int Columns() const { return columns_; }
  void SetColumns(int n) { columns_ = n < 1 ? 1 : n; ArrangeButtons(); }
  TRadioButton* Buttons(int i) const;

 protected:
  void Resized() override;
  void FontChanged() override;

 private:
  void Rebuild();
  void ArrangeButtons();
  std::vector<AnsiString> items_;
  std::vector<TRadioButton*> buttons_;
  int itemIndex_ = -1, columns_ = 1;
  bool updating_ = false;
};

enum class TUDBtnType { btNext, btPrev };
using enum TUDBtnType;
enum class TUDOrientation { udHorizontal, udVertical };
using enum TUDOrientation;

// Two arrows stepping a number; with an associated edit the edit shows the position and
// its Up/Down keys step it too.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;
  AnsiString ClassName() const override { return "TUpDown"; }
  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Position() const { return position_; }
  // Clamped to the range; writes the associated edit.
  void SetPosition(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v == 0 ? 1 : v; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }
  bool Thousands() const { return thousands_; }
  void SetThousands(bool v) { thousands_ = v; }
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation o) { orientation_ = o; Invalidate(); }
  TEdit* Associate() const { return associate_; }
  void SetAssociate(TEdit* e);
  // One arrow click: steps by Increment within the range (from the edit's number when it
  // holds one), then runs OnClick.
  void ClickButton(TUDBtnType button);
  std::function<void(TObject* sender, TUDBtnType button)> OnClick;
  std::function<void(TObject* sender, bool& allowChange)> OnChanging;

  // A click on the arrows leaves the focus where it is (on the edit it steps), so the
  // edit's entry check does not run for every step.
  bool AcceptsFocus() const override { return false; }
  bool WantsArrows() const override { return true; }
  void KeyDown(Word& key, TShiftState shift) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  bool ClicksOnRelease() const override { return false; }
  void Paint(TCanvas& canvas) override;

 private:
  friend class TEdit;
  void WriteAssociate();
  int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
  bool wrap_ = false, thousands_ = true;
  TUDOrientation orientation_ = udVertical;
  TEdit* associate_ = nullptr;
  int pressedPart_ = 0;  // 1 upper/right, 2 lower/left
};

}  // namespace kalmira
