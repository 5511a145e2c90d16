#include "forms/std_ctrls.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/control_paint.h"
#include "forms/form.h"

namespace kalmira {

using namespace ctrl_paint;

// ---- TEdit ----------------------------------------------------------------------------
TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() {
  if (upDown_) upDown_->associate_ = nullptr;
}

void TEdit::TextChanged() {
  caret_ = std::clamp(caret_, 0, Text().Length());
  Invalidate();
  if (OnChange) {
    auto h = OnChange;
    h(this);
  }
}

void TEdit::SetSelStart(int pos) {
  caret_ = std::clamp(pos, 0, Text().Length());
  Invalidate();
}

void TEdit::Edit(const AnsiString& text, int caret) {
  if (maxLength_ > 0 && text.Length() > maxLength_) return;
  caret_ = std::clamp(caret, 0, text.Length());
  if (text == Text()) {
    Invalidate();
    return;
  }
  SetCaption(text);
}

void TEdit::KeyDown(Word& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TWinControl::KeyDown(key, shift);
  if (alive.expired() || key == 0) return;
  const AnsiString& t = Text();
  const int n = t.Length();
  switch (key) {
    case VK_LEFT: SetSelStart(caret_ - 1); break;
    case VK_RIGHT: SetSelStart(caret_ + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(n); break;
    case VK_BACK:
      if (!readOnly_ && caret_ > 0) {
        AnsiString s = t.substr(0, static_cast<std::size_t>(caret_ - 1)) + t.substr(static_cast<std::size_t>(caret_));
        Edit(s, caret_ - 1);
      }
      break;
    case VK_DELETE:
      if (!readOnly_ && caret_ < n) {
        AnsiString s = t.substr(0, static_cast<std::size_t>(caret_)) + t.substr(static_cast<std::size_t>(caret_) + 1);
        Edit(s, caret_);
      }
      break;
    case VK_UP:
    case VK_DOWN:
      if (upDown_ && upDown_->EnabledInTree()) {
        const TUDBtnType which = key == VK_UP ? btNext : btPrev;
        key = 0;
        upDown_->ClickButton(which);
        return;
      }
      return;
    default:
      return;
  }
  key = 0;
}

void TEdit::KeyPress(char& key) {
  TAliveToken alive = AliveToken();
  TWinControl::KeyPress(key);
  if (alive.expired() || key == 0 || readOnly_) return;
  if (static_cast<unsigned char>(key) < 0x20) return;
  const AnsiString& t = Text();
  AnsiString s = t.substr(0, static_cast<std::size_t>(caret_)) + AnsiString(1, key) + t.substr(static_cast<std::size_t>(caret_));
  Edit(s, caret_ + 1);
}

void TEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    render::FontSpec f = Font().Spec();
    const AnsiString& t = Text();
    int pos = t.Length();
    int prev = 3;
    for (int i = 1; i <= t.Length(); ++i) {
      int w = 3 + render::MeasureText(f, t.substr(0, static_cast<std::size_t>(i))).cx;
      if (x < (prev + w) / 2) {
        pos = i - 1;
        break;
      }
      prev = w;
    }
    SetSelStart(pos);
  }
  TWinControl::MouseDown(b, s, x, y);
}

void TEdit::DoEnter() {
  caret_ = Text().Length();
  TWinControl::DoEnter();
}

void TEdit::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect r = ClientRect();
  p->FillRect(r, ColorToRGB(Color()));
  int inset = 0;
  if (borderStyle_ != bsNone) {
    if (ctl3D_) {
      DrawEdge3D(*p, r, false, true);
      inset = 2;
    } else {
      p->FrameRect(r, ColorToRGB(clWindowFrame), 1);
      inset = 1;
    }
  }
  render::FontSpec f = Font().Spec();
  if (!EnabledInTree()) f.Color = ColorToRGB(clGrayText);
  p->Save();
  p->ClipTo({inset, inset, r.right - inset, r.bottom - inset});
  p->SetFont(f);
  const int th = LineHeight(f);
  const int ty = (Height() - th) / 2;
  const int tx = inset + 1;
  p->TextOut(tx, ty, Text(), f.Color);
  if (Focused()) {
    int cx = tx + render::MeasureText(f, Text().substr(0, static_cast<std::size_t>(caret_))).cx;
    p->FillRect({cx, ty, cx + 1, ty + th}, ColorToRGB(clWindowText));
  }
  p->Restore();
}

// ---- TComboBox ------------------------------------------------------------------------
TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() {
  if (dropped_)
    if (TForm* f = ParentForm()) f->ClearOverlay(this);
}

void TComboBox::SetItems(std::vector<AnsiString> items) {
  items_ = std::move(items);
  if (itemIndex_ >= static_cast<int>(items_.size())) SetItemIndex(-1);
  Invalidate();
}

void TComboBox::AddItem(const AnsiString& item) { items_.push_back(item); }

void TComboBox::ClearItems() {
  items_.clear();
  SetItemIndex(-1);
}

void TComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= static_cast<int>(items_.size())) i = -1;
  itemIndex_ = i;
  highlight_ = i;
  SetCaption(i >= 0 ? items_[static_cast<std::size_t>(i)] : AnsiString());
  Invalidate();
}

int TComboBox::ItemHeight() const { return LineHeight(Font().Spec()) + 2; }

void TComboBox::SetDroppedDown(bool v) {
  if (v == dropped_) return;
  TForm* f = ParentForm();
  if (v) {
    if (!f || items_.empty() || !Showing()) return;
    dropped_ = true;
    highlight_ = itemIndex_;
    Point o = FormOrigin();
    int rows = std::min(static_cast<int>(items_.size()), dropDownCount_);
    Rect r = Rect::XYWH(o.x, o.y + Height(), Width(), rows * ItemHeight() + 2);
    if (r.bottom > f->Height()) r = r.Offset(0, -(Height() + r.Height()));
    f->SetOverlay(this, r);
  } else {
    dropped_ = false;
    if (f) f->ClearOverlay(this);
  }
  Invalidate();
}

void TComboBox::OverlayMouse(int kind, int x, int y) {
  switch (kind) {
    case -1:
      dropped_ = false;
      Invalidate();
      break;
    case 0:
    case 1: {
      int i = ListItemAt(y);
      if (i != highlight_ && i >= 0) {
        highlight_ = i;
        if (TForm* f = ParentForm()) f->InvalidateFrameRect(f->CurrentOverlay().rect);
      }
      break;
    }
    case 2:
      ListClicked(ListItemAt(y));
      break;
  }
}

int TComboBox::ListItemAt(int y) const {
  int i = (y - 1) / std::max(1, ItemHeight());
  if (y < 1 || i < 0 || i >= static_cast<int>(items_.size()) || i >= dropDownCount_) return -1;
  return i;
}

void TComboBox::ListClicked(int item) {
  TAliveToken alive = AliveToken();
  SetDroppedDown(false);
  if (item >= 0 && !alive.expired()) UserSelect(item);
}

void TComboBox::UserSelect(int i) {
  if (i < 0 || i >= static_cast<int>(items_.size()) || i == itemIndex_) return;
  SetItemIndex(i);
  TAliveToken alive = AliveToken();
  TControl::Click();
  if (alive.expired()) return;
  if (OnChange) {
    auto h = OnChange;
    h(this);
  }
}

void TComboBox::KeyDown(Word& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TWinControl::KeyDown(key, shift);
  if (alive.expired() || key == 0) return;
  const int n = static_cast<int>(items_.size());
  if (dropped_) {
    switch (key) {
      case VK_UP: highlight_ = std::max(0, highlight_ - 1); break;
      case VK_DOWN: highlight_ = std::min(n - 1, highlight_ + 1); break;
      case VK_RETURN: ListClicked(highlight_); key = 0; return;
      case VK_ESCAPE:
      case VK_F4: SetDroppedDown(false); key = 0; return;
      default: return;
    }
    if (TForm* f = ParentForm()) f->InvalidateFrameRect(f->CurrentOverlay().rect);
    key = 0;
    return;
  }
  if (key == VK_F4 || (key == VK_DOWN && (shift & ssAlt))) {
    SetDroppedDown(true);
    key = 0;
    return;
  }
  int target = itemIndex_;
  switch (key) {
    case VK_UP:
    case VK_LEFT: target = itemIndex_ < 0 ? 0 : std::max(0, itemIndex_ - 1); break;
    case VK_DOWN:
    case VK_RIGHT: target = std::min(n - 1, itemIndex_ + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    default: return;
  }
  key = 0;
  if (n > 0) UserSelect(target);
}

void TComboBox::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TAliveToken alive = AliveToken();
  TWinControl::MouseDown(b, s, x, y);
  if (b == mbLeft && !alive.expired()) SetDroppedDown(!dropped_);
}

void TComboBox::DoExit() {
  SetDroppedDown(false);
  TWinControl::DoExit();
}

void TComboBox::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  Rect r = ClientRect();
  const bool enabled = EnabledInTree();
  p->FillRect(r, ColorToRGB(enabled ? Color() : clBtnFace));
  if (ctl3D_) DrawEdge3D(*p, r, false, true);
  else p->FrameRect(r, ColorToRGB(clWindowFrame), 1);
  const int in = ctl3D_ ? 2 : 1;
  const int bw = std::min(16, Width() / 2);
  Rect button{r.right - in - bw, r.top + in, r.right - in, r.bottom - in};
  p->FillRect(button, ColorToRGB(clBtnFace));
  if (dropped_) p->FrameRect(button, ColorToRGB(clBtnShadow), 1);
  else DrawEdge3D(*p, button, true, true);
  Triangle(*p, button, false, enabled ? clBtnText : clGrayText);
  Rect field{r.left + in, r.top + in, button.left, r.bottom - in};
  render::FontSpec f = Font().Spec();
  if (!enabled) f.Color = ColorToRGB(clGrayText);
  const bool hi = Focused() && !dropped_ && style_ == csDropDownList;
  if (hi) {
    Rect h{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    p->FillRect(h, ColorToRGB(clHighlight));
    f.Color = ColorToRGB(clHighlightText);
    DottedRect(*p, h, clHighlightText);
  }
  p->Save();
  p->ClipTo(field);
  p->SetFont(f);
  p->TextOut(field.left + 2, field.top + (field.Height() - LineHeight(f)) / 2, Text(), f.Color);
  p->Restore();
}

void TComboBox::PaintList(TCanvas& canvas, const Rect& r) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  p->FillRect(r, ColorToRGB(clWindow));
  p->FrameRect(r, 0, 1);
  render::FontSpec f = Font().Spec();
  const int ih = ItemHeight();
  const int rows = std::min(static_cast<int>(items_.size()), dropDownCount_);
  for (int i = 0; i < rows; ++i) {
    Rect row{1, 1 + i * ih, r.right - 1, 1 + (i + 1) * ih};
    TColor c = f.Color;
    if (i == highlight_) {
      p->FillRect(row, ColorToRGB(clHighlight));
      c = ColorToRGB(clHighlightText);
    }
    p->SetFont(f);
    p->TextOut(row.left + 2, row.top + 1, items_[static_cast<std::size_t>(i)], c);
  }
}

// ---- TUpDown --------------------------------------------------------------------------
TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 17, 24); }

TUpDown::~TUpDown() {
  if (associate_) associate_->upDown_ = nullptr;
}

void TUpDown::SetMin(int v) {
  min_ = v;
  Invalidate();
}
void TUpDown::SetMax(int v) {
  max_ = v;
  Invalidate();
}

void TUpDown::SetPosition(int v) {
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  position_ = std::clamp(v, lo, hi);
  WriteAssociate();
  Invalidate();
}

void TUpDown::SetAssociate(TEdit* e) {
  if (associate_ == e) return;
  if (associate_) associate_->upDown_ = nullptr;
  associate_ = e;
  if (e) {
    if (e->upDown_) e->upDown_->associate_ = nullptr;
    e->upDown_ = this;
    WriteAssociate();
  }
}

void TUpDown::WriteAssociate() {
  if (!associate_) return;
  AnsiString text = IntToStr(position_);
  if (thousands_ && (position_ >= 1000 || position_ <= -1000)) {
    std::string digits = IntToStr(position_ < 0 ? -static_cast<long long>(position_) : position_).bytes();
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += Regional().thousandSeparator;
      grouped += digits[i];
    }
    text = AnsiString(position_ < 0 ? "-" + grouped : grouped);
  }
  associate_->SetCaption(text);
}

void TUpDown::ClickButton(TUDBtnType button) {
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  int pos = position_;
  if (associate_) {
    // The edit may have been typed into: step from what it shows.
    std::string digits;
    for (char c : associate_->Text().bytes())
      if (c != Regional().thousandSeparator && c != ' ') digits += c;
    AnsiString a(digits);
    int v = a.ToIntDef(pos);
    if (a.ToIntDef(v + 1) == v) pos = std::clamp(v, lo, hi);
  }
  long long next = static_cast<long long>(pos) + (button == btNext ? increment_ : -increment_);
  if (next > hi) next = wrap_ ? lo : hi;
  if (next < lo) next = wrap_ ? hi : lo;
  TAliveToken alive = AliveToken();
  if (OnChanging) {
    bool allow = true;
    auto h = OnChanging;
    h(this, allow);
    if (alive.expired() || !allow) return;
  }
  position_ = static_cast<int>(next);
  WriteAssociate();  // the edit's change handler may free us
  if (alive.expired()) return;
  Invalidate();
  if (OnClick) {
    auto h = OnClick;
    h(this, button);
  }
}

void TUpDown::KeyDown(Word& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TWinControl::KeyDown(key, shift);
  if (alive.expired() || key == 0) return;
  const bool vertical = orientation_ == udVertical;
  if ((vertical && key == VK_UP) || (!vertical && key == VK_RIGHT)) {
    key = 0;
    ClickButton(btNext);
  } else if ((vertical && key == VK_DOWN) || (!vertical && key == VK_LEFT)) {
    key = 0;
    ClickButton(btPrev);
  }
}

void TUpDown::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TAliveToken alive = AliveToken();
  TWinControl::MouseDown(b, s, x, y);
  if (alive.expired() || b != mbLeft) return;
  const bool vertical = orientation_ == udVertical;
  const bool next = vertical ? y < Height() / 2 : x >= Width() / 2;
  pressedPart_ = next ? 1 : 2;
  Invalidate();
  ClickButton(next ? btNext : btPrev);
}

void TUpDown::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (pressedPart_) {
    pressedPart_ = 0;
    Invalidate();
  }
  TWinControl::MouseUp(b, s, x, y);
}

void TUpDown::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  const bool vertical = orientation_ == udVertical;
  Rect a, b;  // a: next (upper / right), b: previous
  if (vertical) {
    a = {0, 0, Width(), Height() / 2};
    b = {0, Height() / 2, Width(), Height()};
  } else {
    b = {0, 0, Width() / 2, Height()};
    a = {Width() / 2, 0, Width(), Height()};
  }
  const bool enabled = EnabledInTree();
  for (int part = 1; part <= 2; ++part) {
    const Rect& r = part == 1 ? a : b;
    p->FillRect(r, ColorToRGB(clBtnFace));
    if (pressedPart_ == part) p->FrameRect(r, ColorToRGB(clBtnShadow), 1);
    else DrawEdge3D(*p, r, true, true);
    Triangle(*p, r, part == 1, enabled ? clBtnText : clGrayText, !vertical);
  }
}

}  // namespace kalmira
