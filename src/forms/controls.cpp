/*
 * Links controls into a parent tree and carries bounds, font, colour, events, focus queries and
 * painting through it. controls_ holds the children from back to front, tabs_ the windowed ones in
 * focus order. A change of bounds marks the old and new areas dirty on the form and has an aligned
 * control's parent run Realign, whose SetBounds calls cascade down through Resized.
 * PaintControlTree later draws the tree from the back. A control finds its form by climbing
 * parent_, so work that needs the form has to come before unlinking.
 */
#include "forms/controls.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"

namespace kalmira {

namespace {
bool IsInside(const TControl* c, const TControl* ancestor) {
  for (const TControl* p = c; p; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}
}  // namespace

// ---- TControl -------------------------------------------------------------------------
TControl::TControl(TComponent* owner) : TComponent(owner) {
  // A font changed directly stops following the parent. inheriting_ marks a change made by
  // ParentFontChanged, which must leave parentFont_ on.
  font_.OnChange = [this] {
    if (!inheriting_) parentFont_ = false;
    FontChanged();
  };
}

TControl::~TControl() {
  MarkDestroying();
  if (parent_) {
    if (TForm* f = ParentForm()) f->ForgetControl(this);
    Invalidate();
    parent_->RemoveControl(this);
    parent_ = nullptr;
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_ || parent == this) return;
  if (parent && IsInside(parent, this)) return;  // would make a cycle
  // ForgetControl and Invalidate both reach the form through parent_, so they run before the
  // unlink. The old parent realigns only once this control is off its list, so the freed space is
  // shared out again.
  if (parent_) {
    if (TForm* f = ParentForm()) f->ForgetControl(this);
    Invalidate();
    TWinControl* old = parent_;
    old->RemoveControl(this);
    parent_ = nullptr;
    if (align_ != alNone) old->Realign();
  }
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    InheritFromParent();
    if (align_ != alNone) parent_->Realign();
    Invalidate();
  }
}

void TControl::InheritFromParent() {
  if (!parent_) return;
  if (parentFont_) ParentFontChanged();
  if (parentColor_) ParentColorChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  inheriting_ = true;
  font_ = parent_->font_;
  inheriting_ = false;
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  if (color_ != parent_->color_) {
    color_ = parent_->color_;
    Invalidate();
  }
  // The descent goes on even when this control's colour already matched. It ends at a control with
  // a colour of its own, whose guard above returns first.
  if (TWinControl* w = AsWinControl())
    for (int i = 0; i < w->ControlCount(); ++i) w->Controls(i)->ParentColorChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  // Called before and after the move, so that both the area left behind and the one now taken are
  // repainted.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (resized) Resized();
  // An aligned control moved by hand is put back in its slot here. When Realign itself is the
  // caller, its aligning_ flag makes this nested call return at once.
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::Resized() {
  if (OnResize) {
    // Called through a copy, which keeps the callable alive if the handler reassigns OnResize or
    // destroys the control while it runs. The other events here are called the same way.
    auto h = OnResize;
    h(this);
  }
}

// Gives the origin in frame coordinates. A form adds its non-client insets, and a top-level form
// leaves out its own Left and Top. With insets (4, 24), a panel at (5, 5) has its origin at (9,
// 29), and a button at (10, 20) on that panel has (19, 49).
Point TControl::FormOrigin() const {
  Point p{0, 0};
  if (parent_) {
    p = parent_->FormOrigin();
    p.x += left_;
    p.y += top_;
  }
  if (const TForm* f = const_cast<TControl*>(this)->AsForm()) {
    Rect nc = f->NonClient();
    p.x += nc.left;
    p.y += nc.top;
  }
  return p;
}

// Climbs to the topmost control, so inside a form nested in another the outer form is returned.
// Null when the top of the tree is not a form.
TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return const_cast<TControl*>(c)->AsForm();
}

void TControl::SetAlign(TAlign a) {
  if (a == align_) return;
  align_ = a;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  // Invalidate does nothing for a hidden control, so hiding marks the area before visible_ changes
  // and showing marks it after.
  if (!v) Invalidate();
  visible_ = v;
  if (v) Invalidate();
  if (!v)
    if (TForm* f = ParentForm()) f->ForgetControl(this);
  if (parent_ && align_ != alNone) parent_->Realign();
  VisibleChanged();
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  if (!v)
    if (TForm* f = ParentForm(); f && f->ActiveControl() && IsInside(f->ActiveControl(), this))
      f->ForgetControl(this);
  EnabledChanged();
}

bool TControl::Showing() const {
  if (!visible_) return false;
  if (parent_) return parent_->Showing();
  return const_cast<TControl*>(this)->AsForm() != nullptr;
}

bool TControl::EnabledInTree() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void TControl::SetColor(TColor c) {
  // Setting a colour ends inheritance even when the colour is the one already in use, hence this
  // comes before the early return.
  parentColor_ = false;
  if (c == color_) return;
  color_ = c;
  Invalidate();
  if (TWinControl* w = AsWinControl())
    for (int i = 0; i < w->ControlCount(); ++i) w->Controls(i)->ParentColorChanged();
}

void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v) ParentColorChanged();
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::SetCaption(const AnsiString& text) {
  if (text == caption_) return;
  caption_ = text;
  TextChanged();
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool v) { parentShowHint_ = v; }

// Climbs while controls defer to their parent; the first that does not, or the topmost one,
// answers with its own showHint_.
bool TControl::HintEnabled() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->parentShowHint_ || !c->parent_) return c->showHint_;
  return false;
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  if (TForm* f = ParentForm(); f && f->HoverControl() && IsInside(f->HoverControl(), this)) Application->UpdateCursor();
}

TCanvas& TControl::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>();
    canvas_->Font() = font_;
  }
  return *canvas_;
}

void TControl::Invalidate() {
  if (!visible_) return;
  TForm* f = ParentForm();
  if (!f || f->Destroying()) return;
  // Without a parent this control is the form itself, so its whole frame is marked, starting at
  // (0, 0) and not at its Left and Top.
  if (!parent_) {
    f->InvalidateFrameRect({0, 0, width_, height_});
    return;
  }
  Point o = parent_->FormOrigin();
  f->InvalidateFrameRect(PaintBounds().Offset(o.x, o.y));
}

void TControl::Update() {
  if (TForm* f = ParentForm()) f->PresentNow();
}

void TControl::BringToFront() {
  if (!parent_) return;
  // The end of controls_ is the front: painting goes forward through the list and ControlAtPos
  // backward. A graphic control moved to the end still lies below its windowed siblings, which are
  // drawn in a later pass.
  auto& v = parent_->controls_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    v.push_back(this);
  }
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    v.insert(v.begin(), this);
  }
  Invalidate();
}

void TControl::Click() {
  if (OnClick) {
    auto h = OnClick;
    h(this);
  }
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseDown) {
    auto h = OnMouseDown;
    h(this, b, s, x, y);
  }
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseUp) {
    auto h = OnMouseUp;
    h(this, b, s, x, y);
  }
}
void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) {
    auto h = OnMouseMove;
    h(this, s, x, y);
  }
}

// ---- TWinControl ----------------------------------------------------------------------
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  MarkDestroying();
  // Must happen here: left to ~TComponent, owned children would unlink themselves from controls_
  // and tabs_ after those lists were gone. Children that are owned leave controls_ in this step,
  // so the loop below meets only the rest.
  DestroyComponents();
  // Children owned elsewhere go with their parent.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    delete c;  // removes itself from controls_
  }
}

TControl* TWinControl::Controls(int i) const {
  if (i < 0 || i >= ControlCount()) return nullptr;
  return controls_[static_cast<std::size_t>(i)];
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  if (TWinControl* w = c->AsWinControl()) tabs_.push_back(w);
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
  // Compared by address because c may already be in ~TControl, where a virtual call no longer
  // reaches its windowed class.
  tabs_.erase(std::remove_if(tabs_.begin(), tabs_.end(), [c](TWinControl* w) { return static_cast<TControl*>(w) == c; }),
              tabs_.end());
}

TControl* TWinControl::FindChildControl(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (TControl* c : controls_)
    if (c->Name().EqualsIgnoreCase(name)) return c;
  return nullptr;
}

// Searches depth first, so a match inside an earlier child wins over a later sibling of that
// child.
TControl* TWinControl::FindControl(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (TControl* c : controls_) {
    if (c->Name().EqualsIgnoreCase(name)) return c;
    if (TWinControl* w = c->AsWinControl())
      if (TControl* found = w->FindControl(name)) return found;
  }
  return nullptr;
}

// Takes p in this control's own coordinates and returns the deepest hit, or null when no child is
// there. Skipped disabled children let the point fall through to a sibling below.
TControl* TWinControl::ControlAtPos(Point p, bool allowDisabled) const {
  // Windowed children lie above the graphic ones.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() != (pass == 0) || !c->Visible()) continue;
      if (!allowDisabled && !c->Enabled()) continue;
      if (!c->BoundsRect().Contains(p)) continue;
      if (TWinControl* w = c->AsWinControl()) {
        Point q{p.x - c->Left(), p.y - c->Top()};
        // A nested form's children start inside its non-client border, so the point is shifted by
        // the insets as well.
        if (TForm* f = w->AsForm()) {
          Rect nc = f->NonClient();
          q.x -= nc.left;
          q.y -= nc.top;
        }
        if (TControl* deeper = w->ControlAtPos(q, allowDisabled)) return deeper;
      }
      return c;
    }
  }
  return nullptr;
}

int TWinControl::TabOrder() const {
  TWinControl* p = Parent();
  if (!p) return -1;
  auto it = std::find(p->tabs_.begin(), p->tabs_.end(), this);
  return it == p->tabs_.end() ? -1 : static_cast<int>(it - p->tabs_.begin());
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* p = Parent();
  if (!p) return;
  auto& v = p->tabs_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end()) return;
  v.erase(it);
  // Clamped after the erase, so `order` is the final index. With tabs A, B, C, giving A order 5
  // clamps to 2 and yields B, C, A.
  order = std::clamp(order, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + order, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabs_; }

bool TWinControl::Focused() const {
  TForm* f = ParentForm();
  return f && f->ActiveControl() == this;
}

bool TWinControl::CanFocus() const { return AcceptsFocus() && Showing() && EnabledInTree(); }

void TWinControl::SetFocus() {
  if (TForm* f = ParentForm()) f->FocusControl(this);
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
  if (OnKeyDown) {
    auto h = OnKeyDown;
    h(this, key, shift);
  }
}
void TWinControl::KeyUp(Word& key, TShiftState shift) {
  if (OnKeyUp) {
    auto h = OnKeyUp;
    h(this, key, shift);
  }
}
void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) {
    auto h = OnKeyPress;
    h(this, key);
  }
}
void TWinControl::DoEnter() {
  Invalidate();
  if (OnEnter) {
    auto h = OnEnter;
    h(this);
  }
}
void TWinControl::DoExit() {
  Invalidate();
  if (OnExit) {
    auto h = OnExit;
    h(this);
  }
}

// Each aligned child cuts its slice off r, and the kOrder sequence lets top and bottom children
// take the full width. If AlignRect is 200x100 at the origin, an alTop child 20 high and an alLeft
// child 50 wide leave the alClient child at (50, 20) with size 150x80.
void TWinControl::Realign() {
  if (aligning_) return;
  aligning_ = true;
  Rect r = AlignRect();
  static constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign a : kOrder) {
    // Walks a copy because SetBounds can run an OnResize handler that adds or reorders children,
    // which would invalidate iterators into controls_.
    for (TControl* c : std::vector<TControl*>(controls_)) {
      if (c->Align() != a || !c->Visible()) continue;
      switch (a) {
        case alTop:
          c->SetBounds(r.left, r.top, r.Width(), c->Height());
          r.top += c->Height();
          break;
        case alBottom:
          c->SetBounds(r.left, r.bottom - c->Height(), r.Width(), c->Height());
          r.bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(r.left, r.top, c->Width(), r.Height());
          r.left += c->Width();
          break;
        case alRight:
          c->SetBounds(r.right - c->Width(), r.top, c->Width(), r.Height());
          r.right -= c->Width();
          break;
        case alClient:
          // r is not reduced here, so several alClient children all get the same rectangle.
          c->SetBounds(r.left, r.top, r.Width(), r.Height());
          break;
        case alNone:
          break;
      }
    }
  }
  aligning_ = false;
}

void TWinControl::Resized() {
  Realign();
  TControl::Resized();
}

void TWinControl::FontChanged() {
  Invalidate();
  // Each child copies the font only if it still follows its parent.
  for (TControl* c : std::vector<TControl*>(controls_)) c->ParentFontChanged();
}

void TWinControl::EnabledChanged() { Invalidate(); }

// ---- painting -------------------------------------------------------------------------
void PaintControlTree(TControl& c, render::Painter& painter, const Rect& dirty) {
  if (!c.Visible()) return;
  Rect bounds = c.BoundsRect();
  // Both rectangles are in the parent's coordinates; a control outside the dirty area is skipped
  // together with its whole subtree.
  if (bounds.Intersect(dirty).Empty()) return;
  painter.Save();
  painter.Translate(c.Left(), c.Top());
  painter.ClipTo({0, 0, c.Width(), c.Height()});
  TCanvas& canvas = c.Canvas();
  canvas.Bind(&painter);
  TWinControl* parent = c.AsWinControl();
  // Tells the canvas which part opaque children will paint over, in this control's coordinates.
  // Forms are left out, since their children are shifted by the non-client insets and the
  // rectangle would be misplaced.
  canvas.SetCovered(parent && parent->ControlCount() > 0 && !parent->AsForm()
                        ? OpaqueCover(*parent, dirty.Offset(-c.Left(), -c.Top()).Intersect({0, 0, c.Width(), c.Height()}))
                        : Rect{});
  try {
    c.Paint(canvas);
  } catch (...) {
    // A control that cannot paint leaves its area as it is; the rest still draws, and the
    // exception is shown once the frame is done.
    if (TForm* f = c.ParentForm()) f->PaintFailed(&c);
    else Application->DeferException(&c, std::current_exception());
  }
  // Reached after a failed Paint too, as the handlers above swallow the exception, so the canvas
  // does not keep pointing at this painter.
  canvas.Bind(nullptr);
  canvas.SetCovered({});
  if (TWinControl* w = c.AsWinControl()) {
    Rect local = dirty.Offset(-c.Left(), -c.Top());
    if (TForm* f = w->AsForm()) {
      Rect nc = f->NonClient();
      painter.Translate(nc.left, nc.top);
      local = local.Offset(-nc.left, -nc.top);
    }
    // Graphic children are drawn in the first pass and windowed ones in the second, matching the
    // order in which ControlAtPos looks for hits.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* child = w->Controls(i);
        if (child->IsWindowed() == (pass == 1)) PaintControlTree(*child, painter, local);
      }
  }
  painter.Restore();
}

namespace {
// Widened before multiplying, so large sides cannot overflow an int.
long long AreaOf(const Rect& r) { return r.Empty() ? 0 : static_cast<long long>(r.Width()) * r.Height(); }
}  // namespace

// Returns the largest single rectangle hidden by opaque children, not their union: children of
// 50x20 and 30x30 give the 50x20 one. Too small a result only costs extra filling, while too large
// a one would leave pixels unpainted.
Rect OpaqueCover(TWinControl& w, const Rect& area) {
  Rect best;
  for (int i = 0; i < w.ControlCount(); ++i) {
    TControl* c = w.Controls(i);
    if (!c->Visible()) continue;
    const Rect r = c->BoundsRect().Intersect(area);
    if (r.Empty()) continue;
    Rect cover;
    if (c->Opaque()) {
      cover = r;
    } else if (TWinControl* cw = c->AsWinControl(); cw && !cw->AsForm() && cw->ControlCount() > 0) {
      // Its children stand in its own coordinates, clipped by its bounds.
      cover = OpaqueCover(*cw, r.Offset(-c->Left(), -c->Top())).Offset(c->Left(), c->Top());
    }
    if (AreaOf(cover) > AreaOf(best)) best = cover;
  }
  return best;
}

namespace {
void Frame2(render::Painter& p, const Rect& r, TColor tl, TColor br) {
  if (r.Empty()) return;
  tl = ColorToRGB(tl);
  br = ColorToRGB(br);
  p.FillRect({r.left, r.top, r.right, r.top + 1}, tl);
  p.FillRect({r.left, r.top, r.left + 1, r.bottom}, tl);
  // Drawn after the top and left sides, so the top-right and bottom-left corner pixels take the
  // `br` colour.
  p.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, br);
  p.FillRect({r.right - 1, r.top, r.right, r.bottom}, br);
}
}  // namespace

void DrawBevel(render::Painter& p, const Rect& r, TBevelCut cut, int width) {
  if (cut == bvNone || cut == bvSpace) return;
  Rect q = r;
  for (int i = 0; i < width; ++i) {
    if (cut == bvRaised)
      Frame2(p, q, clBtnHighlight, clBtnShadow);
    else
      Frame2(p, q, clBtnShadow, clBtnHighlight);
    // Each ring lies one pixel inside the last; once the rectangle is used up, Frame2 returns
    // without drawing.
    q = {q.left + 1, q.top + 1, q.right - 1, q.bottom - 1};
  }
}

// The edge takes one pixel on each side, or two when doubled. Sunken edges put the shadow at the
// top left, raised ones at the bottom right.
void DrawEdge3D(render::Painter& p, const Rect& r, bool raised, bool doubled) {
  if (raised) {
    Frame2(p, r, clBtnHighlight, cl3DDkShadow);
    if (doubled) Frame2(p, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, cl3DLight, clBtnShadow);
  } else {
    Frame2(p, r, clBtnShadow, clBtnHighlight);
    if (doubled) Frame2(p, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, cl3DDkShadow, cl3DLight);
  }
}

}  // namespace kalmira
