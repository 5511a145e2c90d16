/*
 * Runs the answer bar once its controls exist: click handlers, visibility, colours, the verdict
 * banner and the information texts. Many operations walk the child list, picking buttons by class
 * name; others use stored pointers that are null when a layout lacks the control, and then do
 * nothing. SetShown records its choice in the child's tag, while ShowBanner hides the children and
 * leaves the tags alone. ShowAll(false) can therefore bring back, after a banner, just the
 * children whose tag is 0.
 */
#include "screen/control_panel.h"

#include <algorithm>

namespace kalmira {
namespace {

// The hidden mark in a child's tag: kept hidden at the exercise window's request.
constexpr int kKeptHidden = 1;

// Ends the search for a banner size in ShowBanner even if the label's measured size stops growing.
constexpr int kMaxBannerFontSize = 400;

bool IsButton(TControl* c) { return c && c->ClassName() == "ControlButton"; }

// Visibility and tag change together here; a plain Hide() leaves the tag, so ShowAll(false) would
// not know that the child was to stay hidden.
void SetShown(TControl* c, bool visible) {
  if (!c) return;
  c->SetVisible(visible);
  c->SetTag(visible ? 0 : kKeptHidden);
}

}  // namespace

AnsiString ControlPanel::LoudspeakerBitmapName() { return "std\\_głośnik.bmp"_cp; }

ControlPanel::ControlPanel(TComponent* owner) : TPanel(owner), margin_(0.06f) {
  SetBevelWidth(1);
  SetBevelInner(bvRaised);
  SetBevelOuter(bvSpace);
  SetColor(13871749);
}

bool ControlPanel::OpenDataFile(const AnsiString& dataFilePath) { return data_.Open(dataFilePath); }

ControlPanel::~ControlPanel() { ClearControls(); }

void ControlPanel::ClearControls() {
  // Deleting a control takes it out of the child list, so this walks from the end.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  // The children are gone by now, the banner among them; null pointers keep RemoveBanner from
  // deleting it a second time and let SetInfoText and the clock calls do nothing.
  slots_.fill(nullptr);
  loudspeaker_ = nullptr;
  clock_ = nullptr;
  banner_ = nullptr;
  panelInfo_ = nullptr;
  info_.fill(nullptr);
}

// The handler lives in the control, so it is lost when ClearControls frees the children and has to
// be attached again after the next layout.
void ControlPanel::SetButtonHandler(HandlerSlot slot, TNotifyEvent handler) {
  TControl* target = nullptr;
  switch (slot) {
    case hDobrze: target = Button(sDobrze); break;
    case hZle: target = Button(sZle); break;
    case hMinalCzas: target = Button(sMinalCzas); break;
    case hLoudspeaker: target = loudspeaker_; break;
    case hDalej: target = Button(sDalej); break;
    case hTak: target = Button(sTak); break;
    case hNie: target = Button(sNie); break;
    case hGotowe: target = Button(sGotowe); break;
    case hNext: target = Button(sNext); break;
    default: break;
  }
  if (target) target->OnClick = std::move(handler);
}

void ControlPanel::ShowButton(bool visible, const AnsiString& name) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (IsButton(c) && c->Name() == name) SetShown(c, visible);
  }
}

void ControlPanel::ShowAll(bool force) {
  // The banner is a child of the bar as well: left in place, the loop would show it along with the
  // buttons.
  RemoveBanner();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (force) {
      SetShown(c, true);
    } else if (c->Tag() == 0) {
      c->Show();
    }
  }
}

void ControlPanel::HideLoudspeaker() { SetShown(loudspeaker_, false); }
void ControlPanel::ShowLoudspeaker() { SetShown(loudspeaker_, true); }
void ControlPanel::HideClock() { SetShown(clock_, false); }
void ControlPanel::ShowClock() { SetShown(clock_, true); }

void ControlPanel::SetButtonsColor(TColor color) {
  for (int i = 0; i < ControlCount(); ++i)
    if (IsButton(Controls(i))) Controls(i)->SetColor(color);
  Repaint();
}

void ControlPanel::SetCaptionColors(TColor other) {
  struct NameColour {
    const char* name;
    TColor colour;
  };
  static const NameColour colours[] = {{"PTak", clGreen},      {"PNie", clRed},        {"PGotowe", clBlue},
                                       {"PDobrze", clGreen},   {"PZle", clRed},        {"PMinalCzas", clBlue},
                                       {"PDalej", clBlue},     {"PNext", clBlue}};
  for (int i = 0; i < ControlCount(); ++i) {
    if (!IsButton(Controls(i))) continue;
    auto* b = static_cast<ControlButton*>(Controls(i));
    TColor colour = other;
    for (const NameColour& nc : colours)
      if (b->Name() == nc.name) colour = nc.colour;
    b->Font().SetColor(colour);
    b->DrawingFont().SetColor(colour);
    b->Invalidate();
  }
  Repaint();
}

void ControlPanel::SetFrameWidths(int width) {
  for (int i = 0; i < ControlCount(); ++i)
    if (IsButton(Controls(i))) static_cast<ControlButton*>(Controls(i))->SetFrameWidth(width);
  Repaint();
}

void ControlPanel::SetCursors(TCursor cursor) {
  SetCursor(cursor);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetCursor(cursor);
}

void ControlPanel::ShowBanner(Banner kind) {
  RemoveBanner();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Hide();

  auto* l = new TLabel(this);
  l->SetName("Banner");
  l->SetParent(this);
  l->Font().SetName("Arial");
  l->SetVisible(false);
  l->Font().SetSize(1);
  l->Font().SetBold(bannerBold_);
  l->SetAutoSize(true);
  l->SetCaption("PROSZĘ POPRAWIĆ"_cp);
  banner_ = l;

  // Every kind takes the size at which the longest verdict fits, inside whole-pixel limits.
  const long double g7 = static_cast<long double>(margin_) * 7;
  const int W = Width(), H = Height();
  // What remains after 42 % goes to margins: a bar of 1000 by 100 gives the text 580 by 58 pixels.
  const int hl = static_cast<int>(H - g7 * H), wl = static_cast<int>(W - g7 * W);
  // The size depends only on the bar's size and the bold flag: grown once per layout,
  // not at every banner (each step measures the text in a new font size).
  if (bannerFit_.width != W || bannerFit_.height != H || bannerFit_.bold != bannerBold_) {
    while (l->Width() < wl && l->Height() < hl && l->Font().Size() < kMaxBannerFontSize)
      l->Font().SetSize(l->Font().Size() + 1);
    // The loop stops at the first size that reaches a limit, so the one before it is kept:
    // stopping at 37 stores 36. On a bar too small for even size 1 the loop does not run, and
    // max() keeps the size from becoming 0.
    bannerFit_ = {W, H, bannerBold_, std::max(1, l->Font().Size() - 1)};
  }
  // Needed with a remembered fit too, since each new label starts at size 1.
  l->Font().SetSize(bannerFit_.size);

  l->Show();
  struct Verdict {
    AnsiString caption;
    TColor colour;
  };
  static const Verdict verdicts[] = {{"DOBRZE"_cp, clGreen},          {"ŹLE"_cp, clRed},
                                     {"MINĄŁ CZAS"_cp, clBlack},      {"PROSZĘ POPRAWIĆ"_cp, clBlack},
                                     {"PRAWIDŁOWE WYKONANIE"_cp, clBlack}};
  if (const int k = static_cast<int>(kind); k >= 0 && k < 5) {
    l->SetCaption(verdicts[k].caption);
    l->Font().SetColor(verdicts[k].colour);
  } else {
    // Kind 5 blanks the bar; an unknown kind shows no verdict either.
    l->SetCaption(" ");
    l->Hide();
  }
  // Placed last, since the centring uses the width of the final caption: a 300 pixel label on a
  // 1000 pixel bar starts at 350.
  l->SetBounds((W - l->Width()) / 2, (H - l->Height()) / 2, l->Width(), l->Height());
}

void ControlPanel::RemoveBanner() {
  if (!banner_) return;
  banner_->Hide();
  delete banner_;
  banner_ = nullptr;
}

void ControlPanel::SetClockFraction(float fraction) {
  if (clock_) clock_->SetFraction(fraction);
}

ControlPanel::InfoShown ControlPanel::InfoModeOfSetting(int setting) {
  return static_cast<InfoShown>(setting == -1 ? 1 : setting);
}

void ControlPanel::SetInfoMode(InfoShown mode) {
  infoMode_ = mode;
  infoEnabled_ = mode != InfoShown::Nothing;
}

void ControlPanel::SetInfoText(InfoRow row, const AnsiString& text) {
  static const InfoLabel values[] = {iModuleName, iTimeExpired, iTimeLeft, iLevel, iCorrect, iFailed, iLevelNumber};
  const int r = static_cast<int>(row);
  // Rows count from 1 and the table from 0: Level, row 4, reads values[3], which is iLevel.
  if (r < 1 || r > 7) return;
  if (TLabel* l = Info(values[r - 1])) l->SetCaption(text);
}

}  // namespace kalmira
