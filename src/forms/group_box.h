/*
 * Declares a control that supplies its own alignment rectangle, and a subclass that keeps a list
 * of strings beside a list of radio button pointers, with a selected index and a column count.
 */
#pragma once
// The group box and the radio group built on it.
#include <vector>

#include "forms/buttons.h"
#include "forms/controls.h"

namespace kalmira {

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
  // Counts below 1 become 1, so 0 or -3 gives one column. The buttons are arranged again even when
  // the count stays the same.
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
  // -1 lies outside any list index, so a new group starts with no item selected.
  int itemIndex_ = -1, columns_ = 1;
  bool updating_ = false;
};

}  // namespace kalmira
