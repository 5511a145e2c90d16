// Focus and keyboard routing: which control has focus, Tab order, and how keys reach it.
#include <algorithm>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/form_tab_order.h"
#include "forms/std_ctrls.h"

namespace kalmira {

namespace tab_order {
// Lists a parent before its children. A hidden or disabled control drops its whole subtree, while
// one that merely isn't a tab stop is still searched.
void CollectFocusable(TWinControl* w, std::vector<TWinControl*>& out) {
  for (TWinControl* c : w->TabList()) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->TabStop() && c->CanFocus()) out.push_back(c);
    CollectFocusable(c, out);
  }
}
}  // namespace tab_order

using tab_order::CollectFocusable;

namespace {
// A control counts as inside itself.
bool Inside(const TControl* c, const TControl* ancestor) {
  for (const TControl* p = c; p; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}

// Depth first in Controls order, so the first match wins, even when it is nested in an earlier
// container.
TButton* FindButtonIn(TWinControl* w, bool isDefault) {
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    if (!c->Visible() || !c->Enabled()) continue;
    if (TButton* b = c->AsButton())
      if (isDefault ? b->Default() : b->Cancel()) return b;
    if (TWinControl* cw = c->AsWinControl())
      if (TButton* b = FindButtonIn(cw, isDefault)) return b;
  }
  return nullptr;
}
}  // namespace

void TForm::SetActiveControl(TWinControl* c) {
  if (c && c->ParentForm() != this) return;
  // A hidden form only records the choice; no enter or exit handlers run.
  if (Visible()) FocusControl(c);
  else active_ = c;
}

void TForm::FocusControl(TWinControl* c) {
  // Counted even when the call changes nothing, so an outer FocusControl waiting on DoExit notices
  // any nested request and gives way to it.
  ++focusGen_;
  if (c == active_) return;
  if (c && (c->ParentForm() != this || !c->CanFocus())) return;
  const std::uint64_t gen = focusGen_;
  // DoExit runs user code that may free the new target or this form, so both are watched through
  // tokens.
  TAliveToken target = c ? c->AliveToken() : TAliveToken();
  TAliveToken alive = AliveToken();
  if (TWinControl* old = active_) {
    Guard(old, [&] { old->DoExit(); });
    if (alive.expired() || focusGen_ != gen) return;  // the handler moved focus itself
  }
  // Checked again because the exit handler may have freed, hidden or disabled the target. Focus
  // then stays where it was.
  if (c && (target.expired() || !c->CanFocus())) return;
  // Set before DoEnter, so the enter handler already sees the new ActiveControl().
  active_ = c;
  if (c) {
    Guard(c, [&] { c->DoEnter(); });
  }
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> list;
  CollectFocusable(this, list);
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), active_);
  std::size_t n = list.size(), i;
  // Adding n - 1 steps back without going below zero: with four controls, back from index 0 gives
  // (0 + 3) % 4 = 3. If active_ isn't in the list, the walk starts at either end.
  if (it == list.end()) i = forward ? 0 : n - 1;
  else i = (static_cast<std::size_t>(it - list.begin()) + (forward ? 1 : n - 1)) % n;
  FocusControl(list[i]);
}

// Drops each pointer to c or to something within it, so none is left dangling. Focus is cleared
// without DoExit, as the control is going away.
void TForm::ForgetControl(TControl* c) {
  if (active_ && Inside(active_, c)) active_ = nullptr;
  if (hover_ && Inside(hover_, c)) hover_ = nullptr;
  if (capture_ && Inside(capture_, c)) capture_ = nullptr;
  if (spaceDown_ && Inside(spaceDown_, c)) spaceDown_ = nullptr;
  if (hintControl_ && Inside(hintControl_, c)) {
    hintControl_ = nullptr;
    HideHintText();
  }
  if (overlay_.owner && Inside(overlay_.owner, c)) ClearOverlay(overlay_.owner);
}

TButton* TForm::FindButton(bool isDefault) const { return FindButtonIn(const_cast<TForm*>(this), isDefault); }

// Returns true when the key was used. Ctrl+Tab is left alone, and the focused control can keep
// Return or the arrows for itself.
bool TForm::HandleDialogKey(Word key, TShiftState shift) {
  TWinControl* target = active_;
  switch (key) {
    case VK_TAB:
      if (shift & ssCtrl) return false;
      SelectNext(!(shift & ssShift));
      return true;
    case VK_RETURN:
      if (target && target->WantsReturn()) return false;
      if (TButton* b = FindButton(true)) {
        // Click may end up freeing the form, so nothing after it touches a member.
        b->Click();
        return true;
      }
      return false;
    case VK_ESCAPE:
      if (TButton* b = FindButton(false)) {
        b->Click();
        return true;
      }
      return false;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (!target || target->WantsArrows()) return false;
      SelectNext(key == VK_RIGHT || key == VK_DOWN);
      return true;
    default:
      return false;
  }
}

void TForm::DispatchKeyDown(Word key, TShiftState shift) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  HideHintText();
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    if (overlay_.owner) {
      // A dropped list takes the keys.
      TControl* o = overlay_.owner;
      if (TWinControl* w = o->AsWinControl()) {
        w->KeyDown(key, shift);
        return;
      }
    }
    // A focused control that can't take focus now counts as none, and the form itself gets the
    // key.
    TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
    // The form's own handler may free the focused control.
    TAliveToken targetAlive = target ? target->AliveToken() : TAliveToken{};
    if (keyPreview_ || !target) {
      TWinControl::KeyDown(key, shift);
      // A handler sets the key to 0 to consume it. The order is form, focused control, dialog
      // keys, so a control can swallow Tab before it moves focus.
      if (alive.expired() || key == 0) return;
    }
    if (target && !targetAlive.expired()) {
      target->KeyDown(key, shift);
      if (alive.expired() || key == 0) return;
    }
    HandleDialogKey(key, shift);
  });
}

void TForm::DispatchKeyUp(Word key, TShiftState shift) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
    TAliveToken targetAlive = target ? target->AliveToken() : TAliveToken{};
    if (keyPreview_ || !target) {
      TWinControl::KeyUp(key, shift);
      if (alive.expired() || key == 0) return;
    }
    if (target && !targetAlive.expired()) target->KeyUp(key, shift);
  });
}

void TForm::DispatchChar(char ch) {
  if (!app_ || !app_->AcceptsInput(*this) || !Visible() || !Enabled()) return;
  // Return, Tab and other control characters are handled as keys, not text. The cast matters where
  // char is signed: 0xB9 would be negative and wrongly dropped.
  if (static_cast<unsigned char>(ch) < 0x20) return;
  TAliveToken alive = AliveToken();
  Guard(this, [&] {
    // While an overlay is open, typed characters are discarded rather than reaching the control
    // beneath.
    if (overlay_.owner) return;
    TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
    TAliveToken targetAlive = target ? target->AliveToken() : TAliveToken{};
    if (keyPreview_ || !target) {
      TWinControl::KeyPress(ch);
      if (alive.expired() || ch == 0) return;
    }
    if (target && !targetAlive.expired()) target->KeyPress(ch);
  });
}

}  // namespace kalmira
