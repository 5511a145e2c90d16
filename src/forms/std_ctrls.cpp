#include "forms/std_ctrls.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"
#include "text/datetime.h"

namespace kalmira {

namespace {
AnsiString StripAccel(const AnsiString& s, int* underlined = nullptr) {
  AnsiString out;
  if (underlined) *underlined = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (underlined && i + 1 < s.size() && *underlined < 0) {
        *underlined = out.Length();
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

std::vector<AnsiString> SplitLines(const AnsiString& s) {
  std::vector<AnsiString> lines;
  std::size_t start = 0;
  const std::string& b = s.bytes();
  while (true) {
    std::size_t nl = b.find('\n', start);
    std::string line = b.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.emplace_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

int LineHeight(const render::FontSpec& f) { return render::MeasureText(f, "Ag").cy; }

void DottedRect(render::Painter& p, const Rect& r, TColor c) {
  c = ColorToRGB(c);
  for (int x = r.left; x < r.right; x += 2) {
    p.FillRect({x, r.top, x + 1, r.top + 1}, c);
    p.FillRect({x, r.bottom - 1, x + 1, r.bottom}, c);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    p.FillRect({r.left, y, r.left + 1, y + 1}, c);
    p.FillRect({r.right - 1, y, r.right, y + 1}, c);
  }
}

// Text with the accelerator underlined, greyed when disabled.
void DrawCaption(render::Painter& p, int x, int y, const AnsiString& caption, render::FontSpec f, bool enabled) {
  int u = -1;
  AnsiString text = StripAccel(caption, &u);
  if (!enabled) {
    render::FontSpec w = f;
    w.Color = ColorToRGB(clBtnHighlight);
    p.SetFont(w);
    p.TextOut(x + 1, y + 1, text, w.Color);
    f.Color = ColorToRGB(clBtnShadow);
  }
  p.SetFont(f);
  p.TextOut(x, y, text, f.Color);
  if (u >= 0 && u < text.Length()) {
    int x0 = x + render::MeasureText(f, text.substr(0, static_cast<std::size_t>(u))).cx;
    int x1 = x + render::MeasureText(f, text.substr(0, static_cast<std::size_t>(u) + 1)).cx;
    int base = y + render::MeasureText(f, text).cy - 2;
    p.FillRect({x0, base, x1, base + 1}, f.Color);
  }
}

void Triangle(render::Painter& p, const Rect& r, bool up, TColor c, bool horizontal = false) {
  int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
  int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
  std::vector<render::Point> pts;
  if (!horizontal) {
    if (up) pts = {{cx - s, cy + s / 2 + 1}, {cx + s + 1, cy + s / 2 + 1}, {cx, cy - s / 2 - 1}};
    else pts = {{cx - s, cy - s / 2}, {cx + s + 1, cy - s / 2}, {cx, cy + s / 2 + 2}};
  } else {
    if (up) pts = {{cx - s / 2, cy - s}, {cx - s / 2, cy + s + 1}, {cx + s / 2 + 2, cy}};
    else pts = {{cx + s / 2 + 1, cy - s}, {cx + s / 2 + 1, cy + s + 1}, {cx - s / 2 - 1, cy}};
  }
  p.FillPolygon(std::span<const render::Point>(pts), ColorToRGB(c));
}
}  // namespace

// ---- TLabel ---------------------------------------------------------------------------
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, 65, 17);
  AdjustSize();
}

std::vector<AnsiString> TLabel::Lines(const render::FontSpec& f) const {
  AnsiString text = showAccelChar_ ? StripAccel(Caption()) : Caption();
  std::vector<AnsiString> lines = SplitLines(text);
  if (!wordWrap_) return lines;
  std::vector<AnsiString> out;
  for (const AnsiString& line : lines) {
    AnsiString cur;
    std::size_t i = 0;
    const std::string& b = line.bytes();
    while (i <= b.size()) {
      std::size_t sp = b.find(' ', i);
      std::string word = b.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      AnsiString trial = cur.empty() ? AnsiString(word) : cur + " " + AnsiString(word);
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
  for (AnsiString& l : lines) w = std::max(w, render::MeasureText(f, l.empty() && lines.size() == 1 ? AnsiString(" ") : l).cx);
  int h = static_cast<int>(lines.size()) * LineHeight(f);
  if (wordWrap_) w = Width();
  int left = Left();
  if (alignment_ == taRightJustify) left = Left() + Width() - w;
  SetBounds(left, Top(), w, h);
}

void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustSize();
}

void TLabel::TextChanged() {
  AdjustSize();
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
  int y = layout_ == tlCenter ? (Height() - total) / 2 : layout_ == tlBottom ? Height() - total : 0;
  p->SetFont(f);
  for (const AnsiString& line : lines) {
    int w = render::MeasureText(f, line).cx;
    int x = alignment_ == taCenter ? (Width() - w) / 2 : alignment_ == taRightJustify ? Width() - w : 0;
    if (!EnabledInTree()) {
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
  TAliveToken alive = AliveToken();
  TWinControl::KeyDown(key, shift);
  if (alive.expired()) return;
  if (key == VK_SPACE) {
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
  if (key == VK_SPACE && spaceDown_) {
    spaceDown_ = false;
    pressed_ = false;
    Invalidate();
    key = 0;
    Click();
  }
}

void TButtonControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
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
  TAliveToken alive = AliveToken();
  if (modalResult_ != mrNone)
    if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
  if (!alive.expired()) TControl::Click();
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
    p->FrameRect(r, 0, 1);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (Pressed()) p->FrameRect(r, ColorToRGB(clBtnShadow), 1);
  else DrawEdge3D(*p, r, true, true);
  render::FontSpec font = Font().Spec();
  AnsiString text = StripAccel(Caption());
  render::TextSize ts = render::MeasureText(font, text);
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
  TControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

void TCheckBox::Paint(TCanvas& canvas) {
  render::Painter* p = canvas.Painter();
  if (!p) return;
  p->FillRect(ClientRect(), ColorToRGB(Color()));
  const int box = 13;
  const bool boxLeft = alignment_ == taRightJustify;
  int bx = boxLeft ? 0 : Width() - box, by = (Height() - box) / 2;
  Rect b = Rect::XYWH(bx, by, box, box);
  const bool enabled = EnabledInTree();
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

void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
  if (!v) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i) {
      TControl* c = p->Controls(i);
      if (c == this || c->ClassName() != ClassName()) continue;
      auto* rb = static_cast<TRadioButton*>(c);
      if (rb->checked_) {
        rb->checked_ = false;
        rb->Invalidate();
      }
    }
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
    if (c->ClassName() == ClassName() && static_cast<TRadioButton*>(c)->CanFocus())
      group.push_back(static_cast<TRadioButton*>(c));
  }
  auto it = std::find(group.begin(), group.end(), this);
  if (group.size() < 2 || it == group.end()) return;
  std::size_t i = static_cast<std::size_t>(it - group.begin());
  std::size_t n = group.size();
  std::size_t next = (key == VK_DOWN || key == VK_RIGHT) ? (i + 1) % n : (i + n - 1) % n;
  key = 0;
  TRadioButton* target = group[next];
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

// ---- TGroupBox ------------------------------------------------------------------------
TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
  SetParentColor(true);
  SetBounds(0, 0, 185, 105);
}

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
  Rect fr{0, th / 2, Width(), Height()};
  p->FrameRect({fr.left + 1, fr.top + 1, fr.right, fr.bottom}, ColorToRGB(clBtnHighlight), 1);
  p->FrameRect({fr.left, fr.top, fr.right - 1, fr.bottom - 1}, ColorToRGB(clBtnShadow), 1);
  if (!Caption().empty()) {
    AnsiString text = StripAccel(Caption());
    int w = render::MeasureText(f, text).cx;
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
      auto it = std::find(buttons_.begin(), buttons_.end(), b);
      if (it == buttons_.end()) return;
      itemIndex_ = static_cast<int>(it - buttons_.begin());
      TControl::Click();
    };
    buttons_.push_back(b);
  }
  if (itemIndex_ >= static_cast<int>(buttons_.size())) itemIndex_ = -1;
  if (itemIndex_ >= 0) buttons_[static_cast<std::size_t>(itemIndex_)]->SetChecked(true);
  updating_ = false;
  ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int i) {
  i = std::clamp(i, -1, static_cast<int>(buttons_.size()) - 1);
  if (i == itemIndex_) return;
  if (itemIndex_ >= 0) buttons_[static_cast<std::size_t>(itemIndex_)]->SetChecked(false);
  itemIndex_ = i;
  if (i >= 0) buttons_[static_cast<std::size_t>(i)]->SetChecked(true);
}

void TRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const int n = static_cast<int>(buttons_.size());
  const int perCol = (n + columns_ - 1) / columns_;
  const int bw = (Width() - 10) / columns_;
  const int th = LineHeight(Font().Spec());
  const int avail = Height() - th - 5;
  const int bh = std::max(1, avail / perCol);
  const int top = th + 1 + (avail % perCol) / 2;
  for (int i = 0; i < n; ++i)
    buttons_[static_cast<std::size_t>(i)]->SetBounds((i / perCol) * bw + 8, (i % perCol) * bh + top, bw, bh);
}

void TRadioGroup::Resized() {
  ArrangeButtons();
  TGroupBox::Resized();
}

void TRadioGroup::FontChanged() {
  TGroupBox::FontChanged();
  ArrangeButtons();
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
