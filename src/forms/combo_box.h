#pragma once
// The drop-down list.
#include <vector>

#include "forms/controls.h"

namespace kalmira {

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

}  // namespace kalmira
