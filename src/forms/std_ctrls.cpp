/*
 * Implements labels, push buttons, check boxes, radio buttons, group boxes and radio groups. The
 * button base class turns key and mouse events into a pressed state, and for the keyboard into a
 * Click() call; the derived classes override Click to change their own state and then pass on to
 * TControl::Click. Paint methods read the current state afresh, so setters store a value and call
 * Invalidate. Code called along the way may free the control, so the key handlers check an alive
 * token after calling the base class, and Click tends to come last. A radio group builds its radio
 * buttons from a list of strings and follows their clicks to keep its index.
 */
#include "forms/std_ctrls.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/control_paint.h"
#include "forms/form.h"

namespace kalmira {

using namespace ctrl_paint;

// ---- TLabel ---------------------------------------------------------------------------
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, 65, 17);
  AdjustSize();
}

// Wraps greedily: words join the current line while the result still fits Width(). If "aa bb" fits
// and "aa bb cc" does not, the lines are "aa bb" and "cc". Accelerator marks are stripped first so
// that they don't count towards the width.
std::vector<AnsiString> TLabel::Lines(const render::FontSpec& f) const {
  AnsiString text = showAccelChar_ ? StripAccel(Caption()) : Caption();
  std::vector<AnsiString> lines = SplitLines(text);
  if (!wordWrap_) return lines;
  std::vector<AnsiString> out;
  for (const AnsiString& line : lines) {
    AnsiString cur;
    std::size_t i = 0;
    const std::string& b = line.bytes();
    // The bound includes b.size() so that an empty line still makes one round and comes out as an
    // empty line, which keeps blank lines in the caption.
    while (i <= b.size()) {
      std::size_t sp = b.find(' ', i);
      std::string word = b.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      AnsiString trial = cur.empty() ? AnsiString(word) : cur + " " + AnsiString(word);
      // The break needs something already on the line, so a single word wider than the label gets
      // a line to itself and runs over instead of producing an empty line before it.
      if (!cur.empty() && render::MeasureText(f, trial).cx > Width()) {
        out.push_back(cur);
        cur = AnsiString(word);
      } else {
        cur = trial;
      }
      if (sp == std::string::npos) break;
      i = sp + 1;
    }
    out.push_back(cur);
  }
  return out;
}

void TLabel::AdjustSize() {
  if (!autoSize_) return;
  render::FontSpec f = Font().Spec();
  std::vector<AnsiString> lines = Lines(f);
  int w = 0;
  // A lone empty line is measured as a space, so a label without a caption keeps some width.
  for (AnsiString& l : lines) w = std::max(w, render::MeasureText(f, l.empty() && lines.size() == 1 ? AnsiString(" ") : l).cx);
  int h = static_cast<int>(lines.size()) * LineHeight(f);
  // Wrapped text was broken to fit the present width, so only the height follows the text.
  if (wordWrap_) w = Width();
  int left = Left();
  // Keeps the right edge in place: with Left 10, Width 65 and a new width of 40, left becomes 35
  // and the edge stays at 75.
  if (alignment_ == taRightJustify) left = Left() + Width() - w;
  SetBounds(left, Top(), w, h);
}

void TLabel::SetAutoSize(bool v) {
  // Switching it off leaves the label at its present size, since AdjustSize then returns at once.
  autoSize_ = v;
  AdjustSize();
}

void TLabel::TextChanged() {
  AdjustSize();
  // The new text may need the same bounds as the old, so the repaint is requested here and not
  // left to the resize.
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  if (!transparent_) p->FillRect(ClientRect(), ColorToRGB(Color()));
  render::FontSpec f = Font().Spec();
  std::vector<AnsiString> lines = Lines(f);
  const int lh = LineHeight(f);
  const int total = lh * static_cast<int>(lines.size());
  // For centred and bottom layouts y goes negative when the lines are taller than the label, so
  // the top lines are the ones cut off.
  int y = layout_ == tlCenter ? (Height() - total) / 2 : layout_ == tlBottom ? Height() - total : 0;
  p->SetFont(f);
  for (const AnsiString& line : lines) {
    int w = render::MeasureText(f, line).cx;
    int x = alignment_ == taCenter ? (Width() - w) / 2 : alignment_ == taRightJustify ? Width() - w : 0;
    if (!EnabledInTree()) {
      // Disabled text looks engraved: a light copy one pixel down and right, then the dark one
      // over it. The order matters, as the second covers the first where they overlap.
      p->TextOut(x + 1, y + 1, line, ColorToRGB(clBtnHighlight));
      p->TextOut(x, y, line, ColorToRGB(clBtnShadow));
    } else {
      p->TextOut(x, y, line, f.Color);
    }
    y += lh;
  }
}

// ---- TButtonControl -------------------------------------------------------------------
TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButtonControl::KeyDown(Word& key, TShiftState shift) {
  // The token is taken before the base call because that call may end with this control freed; no
  // member may be touched once it has expired. The key is passed by reference, so the tests below
  // see whatever the base call left in it.
  TAliveToken alive = AliveToken();
  TWinControl::KeyDown(key, shift);
  if (alive.expired()) return;
  if (key == VK_SPACE) {
    // Space only presses the button here; the click waits for the release in KeyUp.
    spaceDown_ = true;
    pressed_ = true;
    Invalidate();
    key = 0;
  } else if (key == VK_RETURN && AsButton()) {
    key = 0;
    Click();
  }
}

void TButtonControl::KeyUp(Word& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TWinControl::KeyUp(key, shift);
  if (alive.expired()) return;
  // spaceDown_ ties the release to a press seen by this control, so letting go of a space bar
  // pressed while another control had the focus doesn't click.
  if (key == VK_SPACE && spaceDown_) {
    spaceDown_ = false;
    pressed_ = false;
    Invalidate();
    key = 0;
    // Click comes last, after the state is reset and the key consumed, because it may free this
    // control.
    Click();
  }
}

void TButtonControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    // The pressed state is set before the base call, so nothing here touches the control after
    // that call returns. MouseUp follows the same order.
    pressed_ = true;
    Invalidate();
  }
  TWinControl::MouseDown(b, s, x, y);
}

void TButtonControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft && pressed_) {
    pressed_ = false;
    Invalidate();
  }
  TWinControl::MouseUp(b, s, x, y);
}

// ---- TButton --------------------------------------------------------------------------
TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
  if (modalResult_ != mrNone)
    if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
  TControl::Click();
}

void TButton::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect r = ClientRect();
  p->FillRect(r, ColorToRGB(Color()));
  TForm* f = ParentForm();
  const bool focused = Focused();
  const bool isDefault = default_ || focused;
  if (isDefault) {
    // A default or focused button spends one pixel on a black frame and its edge moves inwards: at
    // 75 x 25 the remaining rectangle runs from (1, 1) to (74, 24).
    p->FrameRect(r, 0, 1);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (Pressed()) p->FrameRect(r, ColorToRGB(clBtnShadow), 1);
  else DrawEdge3D(*p, r, true, true);
  render::FontSpec font = Font().Spec();
  AnsiString text = StripAccel(Caption());
  render::TextSize ts = render::MeasureText(font, text);
  // The caption moves one pixel down and right while pressed, in step with the flat frame drawn
  // above.
  int off = Pressed() ? 1 : 0;
  DrawCaption(*p, (Width() - ts.cx) / 2 + off, (Height() - ts.cy) / 2 + off, Caption(), font, EnabledInTree());
  if (focused && f) DottedRect(*p, {4, 4, Width() - 4, Height() - 4}, clBtnText);
}

// ---- TCheckBox ------------------------------------------------------------------------
TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
  // Calls the base Click, not this class's own, which would toggle the box back. A change made
  // from code therefore raises a click just as the user's does, and setting the same value raises
  // none.
  TControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

void TCheckBox::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  p->FillRect(ClientRect(), ColorToRGB(Color()));
  const int box = 13;
  // The alignment describes the caption's side: taRightJustify puts the box at the left edge with
  // the text to its right.
  const bool boxLeft = alignment_ == taRightJustify;
  int bx = boxLeft ? 0 : Width() - box, by = (Height() - box) / 2;
  Rect b = Rect::XYWH(bx, by, box, box);
  const bool enabled = EnabledInTree();
  // The box takes the button face colour while pressed or disabled, which shows a press before the
  // checked state changes on release.
  p->FillRect(b, ColorToRGB(enabled && !Pressed() ? clWindow : clBtnFace));
  DrawEdge3D(*p, b, false, true);
  if (checked_) {
    TColor c = ColorToRGB(enabled ? clWindowText : clGrayText);
    p->Line({bx + 3, by + 6}, {bx + 5, by + 9}, c, 2);
    p->Line({bx + 5, by + 9}, {bx + 10, by + 3}, c, 2);
  }
  render::FontSpec f = Font().Spec();
  AnsiString text = StripAccel(Caption());
  render::TextSize ts = render::MeasureText(f, text);
  // With the box on the right, the caption is placed to end four pixels before it.
  int tx = boxLeft ? box + 4 : Width() - box - 4 - ts.cx;
  int ty = (Height() - ts.cy) / 2;
  DrawCaption(*p, tx, ty, Caption(), f, enabled);
  if (Focused()) DottedRect(*p, {tx - 1, ty, std::min(Width(), tx + ts.cx + 1), ty + ts.cy}, clWindowText);
}

// ---- TRadioButton ---------------------------------------------------------------------
TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, 113, 17);
}

// Checking a button clears its siblings and then raises one click, on this button only. Unchecking
// is silent, and so is setting the value it already has.
void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
  if (!v) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i) {
      TControl* c = p->Controls(i);
      // The class name test comes before the cast and also defines the group: only siblings
      // reporting the same class name exclude one another.
      if (c == this || c->ClassName() != ClassName()) continue;
      auto* rb = static_cast<TRadioButton*>(c);
      if (rb->checked_) {
        // Writes the field directly, so the sibling that loses its mark is repainted without going
        // through its setter.
        rb->checked_ = false;
        rb->Invalidate();
      }
    }
  // Runs after the siblings are cleared, so handlers find one choice checked, and last because
  // they may free this control.
  TControl::Click();
}

void TRadioButton::Click() { SetChecked(true); }

void TRadioButton::KeyDown(Word& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TButtonControl::KeyDown(key, shift);
  if (alive.expired()) return;
  if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT) return;
  TWinControl* p = Parent();
  if (!p) return;
  // Arrows walk the choices of the same container, checking as they go.
  std::vector<TRadioButton*> group;
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    // Buttons that can't take the focus are left out, so the arrows step over them.
    if (c->ClassName() == ClassName() && static_cast<TRadioButton*>(c)->CanFocus())
      group.push_back(static_cast<TRadioButton*>(c));
  }
  auto it = std::find(group.begin(), group.end(), this);
  if (group.size() < 2 || it == group.end()) return;
  std::size_t i = static_cast<std::size_t>(it - group.begin());
  std::size_t n = group.size();
  // Wraps at both ends: among three buttons, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
  // Adding n keeps the unsigned value from dropping below zero.
  std::size_t next = (key == VK_DOWN || key == VK_RIGHT) ? (i + 1) % n : (i + n - 1) % n;
  key = 0;
  TRadioButton* target = group[next];
  // Moving the focus can run code that frees the target or leaves the focus elsewhere, so it is
  // checked only if it still exists and really has the focus. This object isn't touched after
  // SetFocus.
  TAliveToken targetAlive = target->AliveToken();
  target->SetFocus();
  if (!targetAlive.expired() && target->Focused()) target->SetChecked(true);
}

void TRadioButton::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  p->FillRect(ClientRect(), ColorToRGB(Color()));
  const int box = 12;
  Rect b = Rect::XYWH(0, (Height() - box) / 2, box, box);
  const bool enabled = EnabledInTree();
  // Three overlapping discs make the sunken ring: the highlight disc is shifted by one pixel and
  // leaves a dark crescent at the top left, and the inner disc then leaves a light one at the
  // bottom right.
  p->FillEllipse(b, ColorToRGB(clBtnShadow));
  p->FillEllipse({b.left + 1, b.top + 1, b.right, b.bottom}, ColorToRGB(clBtnHighlight));
  p->FillEllipse({b.left + 1, b.top + 1, b.right - 1, b.bottom - 1},
                 ColorToRGB(enabled && !Pressed() ? clWindow : clBtnFace));
  if (checked_)
    p->FillEllipse({b.left + 4, b.top + 4, b.right - 4, b.bottom - 4}, ColorToRGB(enabled ? clWindowText : clGrayText));
  render::FontSpec f = Font().Spec();
  AnsiString text = StripAccel(Caption());
  render::TextSize ts = render::MeasureText(f, text);
  int tx = box + 4, ty = (Height() - ts.cy) / 2;
  DrawCaption(*p, tx, ty, Caption(), f, enabled);
  if (Focused()) DottedRect(*p, {tx - 1, ty, std::min(Width(), tx + ts.cx + 1), ty + ts.cy}, clWindowText);
}

// ---- TGroupBox ------------------------------------------------------------------------
TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, 185, 105);
}

// Leaves room for the caption line at the top and one pixel of frame on the other sides. At 185 x
// 105 with a line height of 13 this is {1, 13, 184, 104}.
Rect TGroupBox::AlignRect() const {
  int th = LineHeight(Font().Spec());
  return {1, th, Width() - 1, Height() - 1};
}

void TGroupBox::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  p->FillRect(ClientRect(), ColorToRGB(Color()));
  render::FontSpec f = Font().Spec();
  int th = LineHeight(f);
  // The frame starts half a line down, so its top edge runs through the middle of the caption.
  Rect fr{0, th / 2, Width(), Height()};
  // The light frame is drawn first, one pixel down and right of the dark one, which gives an
  // etched line.
  p->FrameRect({fr.left + 1, fr.top + 1, fr.right, fr.bottom}, ColorToRGB(clBtnHighlight), 1);
  p->FrameRect({fr.left, fr.top, fr.right - 1, fr.bottom - 1}, ColorToRGB(clBtnShadow), 1);
  if (!Caption().empty()) {
    AnsiString text = StripAccel(Caption());
    int w = render::MeasureText(f, text).cx;
    // Wipes out the frame behind the caption, from one pixel before the text to two after it, so
    // this must follow the frames.
    p->FillRect({7, 0, 8 + w + 2, th}, ColorToRGB(Color()));
    DrawCaption(*p, 8, 0, Caption(), f, EnabledInTree());
  }
}

// ---- TRadioGroup ----------------------------------------------------------------------
TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {}

void TRadioGroup::SetItems(std::vector<AnsiString> items) {
  items_ = std::move(items);
  Rebuild();
}

void TRadioGroup::AddItem(const AnsiString& item) {
  items_.push_back(item);
  Rebuild();
}

TRadioButton* TRadioGroup::Buttons(int i) const {
  if (i < 0 || i >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(i)];
}

// Replaces all the buttons with new ones made from items_, so pointers obtained earlier from
// Buttons() become invalid. The selection is kept by index, not by text, and updating_ silences
// the click handlers while it is restored.
void TRadioGroup::Rebuild() {
  updating_ = true;
  for (TRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto* b = new TRadioButton(this);
    b->SetParent(this);
    b->SetCaption(items_[i]);
    b->OnClick = [this, b](TObject*) {
      if (updating_) return;
      // The position is looked up at click time, and a button not in the list is ignored.
      auto it = std::find(buttons_.begin(), buttons_.end(), b);
      if (it == buttons_.end()) return;
      itemIndex_ = static_cast<int>(it - buttons_.begin());
      TControl::Click();
    };
    buttons_.push_back(b);
  }
  // An index past the end of a shortened list means no selection: with index 3 and three items
  // left it becomes -1.
  if (itemIndex_ >= static_cast<int>(buttons_.size())) itemIndex_ = -1;
  if (itemIndex_ >= 0) buttons_[static_cast<std::size_t>(itemIndex_)]->SetChecked(true);
  updating_ = false;
  ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int i) {
  // Out-of-range values are clamped. With no buttons the upper bound is -1 too, so the result is
  // -1.
  i = std::clamp(i, -1, static_cast<int>(buttons_.size()) - 1);
  if (i == itemIndex_) return;
  if (itemIndex_ >= 0) buttons_[static_cast<std::size_t>(itemIndex_)]->SetChecked(false);
  itemIndex_ = i;
  // Checking the button raises its click, whose handler passes it on as the group's own, so a
  // change from code notifies as well. Clearing the selection with -1 does not, since unchecking
  // is silent.
  if (i >= 0) buttons_[static_cast<std::size_t>(i)]->SetChecked(true);
}

void TRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const int n = static_cast<int>(buttons_.size());
  // Rounds up, so five buttons in two columns give three per column. columns_ must be at least 1,
  // as it is a divisor here and below.
  const int perCol = (n + columns_ - 1) / columns_;
  const int bw = (Width() - 10) / columns_;
  const int th = LineHeight(Font().Spec());
  const int avail = Height() - th - 5;
  const int bh = std::max(1, avail / perCol);
  // Splits the pixels left over by the division above and below the rows: 80 pixels for three rows
  // give a height of 26 and a remainder of 2, so the rows start one pixel lower.
  const int top = th + 1 + (avail % perCol) / 2;
  // Fills column by column: with three per column, button 4 lands in column 1, row 1, both counted
  // from 0.
  for (int i = 0; i < n; ++i)
    buttons_[static_cast<std::size_t>(i)]->SetBounds((i / perCol) * bw + 8, (i % perCol) * bh + top, bw, bh);
}

void TRadioGroup::Resized() {
  ArrangeButtons();
  TGroupBox::Resized();
}

void TRadioGroup::FontChanged() {
  TGroupBox::FontChanged();
  // The caption's line height decides where the first row starts, so a new font moves the buttons
  // even at the same size.
  ArrangeButtons();
}

}  // namespace kalmira
