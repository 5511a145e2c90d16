#pragma once
// The up-down arrows, optionally bound to an edit.
#include "forms/controls.h"
#include "forms/edit.h"

namespace kalmira {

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
