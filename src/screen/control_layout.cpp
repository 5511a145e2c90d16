// The fifteen layouts of the control bar: icons, buttons and their caption fitting, and the
// information panel, one function per family of layout types. Every layout is computed in
// whole pixels from the bar's current size.
// Products with the margin factor are taken in extended precision and truncated only where
// marked; products with a decimal constant (0.42, 0.01, ...) are taken exactly, as integer
// ratios, since the nearest binary value of 0.42 makes 100 x 0.42 truncate to 41.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "media/resdat_pictures.h"
#include "screen/control_panel.h"

namespace kalmira {
namespace {

using Real = long double;

// Toward zero, kept inside int (a not-a-number gives 0).
int Trunc(Real v) {
  if (!(v == v)) return 0;
  // The bounds are tested before the cast because converting a floating value that int cannot hold
  // is undefined.
  if (v >= static_cast<Real>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<Real>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// v x num / den exactly, truncated toward zero.
int TruncRatio(long long v, long long num, long long den) {
  // Multiplies before the only division, so no fraction is lost early: 150 x 42 / 100 is 6300 /
  // 100 = 63.
  const long long r = v * num / den;
  return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : static_cast<int>(r);
}
// v x num / den as the real value nearest to it, for sums that go on with the margin factor.
Real Ratio(long long v, long long num, long long den) { return static_cast<Real>(v * num) / den; }

// A caption that still fits at this size stops growing anyway: the loop must end even for
// a font whose measure never grows.
constexpr int kMaxFontSize = 400;

// Per-type factors: kR scales the right margin, kB the bottom margin and kS the gap left of each
// icon in a row. iconsAbove picks the branch BuildIcons takes.
struct TypeRow {
  Real kR, kB;
  bool iconsAbove;
  Real kS;
};
// Indexed by layout type, so the order must match kBuilders in SetLayout. The rows with iconsAbove
// are 1, 3 and 6, whose builders are the ones that read T2.
constexpr TypeRow kTypes[15] = {
    {1, 0.5, false, 0.5}, {1, 1, true, 0},      {0.5, 1, false, 1},   {1, 1, true, 0},
    {0.5, 1, false, 0.5}, {1, 1, false, 1},     {1, 1, true, 0},      {0.5, 1, false, 0.5},
    {0.5, 1, false, 0.5}, {0.5, 1, false, 1},   {1, 0.5, false, 0.5}, {0.5, 1, false, 0.5},
    {0.5, 1, false, 1},   {0.5, 1, false, 0.5}, {0.5, 1, false, 0.5},
};

const AnsiString kCaptionTak = "TAK"_cp, kCaptionNie = "NIE"_cp, kCaptionGotowe = "GOTOWE"_cp,
                 kCaptionDobrze = "DOBRZE"_cp, kCaptionZle = "ŹLE"_cp,
                 kCaptionMinalCzas = "MINĄŁ CZAS"_cp, kCaptionDalej = "DALEJ"_cp,
                 kCaptionNextLong = "NASTĘPNE ZDANIE"_cp, kCaptionNext = "NASTĘPNE"_cp;

// Indexed by Slot in MakeButton, so the order has to follow that enumeration.
const char* const kSlotNames[] = {"PTak", "PNie", "PGotowe", "PDobrze", "PZle", "PMinalCzas", "PDalej", "PNext"};

}  // namespace

// Working values of one SetLayout call. SetLayout fills in the bar size W x H, the zone percentage
// P, the zone width d, the margin factor g and the usable area L0, T0, R0, B0 with its size Zw x
// Zh. BuildIcons then sets s, R, Zw2 and T2 for the builder that runs after it.
struct ControlPanel::Geometry {
  int type = 0;
  bool withLoudspeaker = false;
  int W = 0, H = 0, P = 0, d = 0, L0 = 0, T0 = 0, R0 = 0, B0 = 0, Zw = 0, Zh = 0;
  Real g = 0;
  TypeRow row{};
  int s = -1;   // icon side, -1 without icons
  int R = 0;    // running right edge of the icons in a row
  int Zw2 = 0;  // width left for the buttons of the right-block types
  int T2 = 0;   // top of the button area under the icons
};

// Creates a button owned by the bar and records it in slots_. With `centred` it also reacts to the
// mouse: lime at first, yellow while pressed, white after release. The handlers do not bring lime
// back.
ControlButton* ControlPanel::MakeButton(Slot slot, const AnsiString& caption, bool centred) {
  auto* b = new ControlButton(this);
  b->SetName(kSlotNames[slot]);
  b->SetParent(this);
  b->SetCaption(caption);
  b->Font().SetName("Arial");
  b->DrawingFont().SetName("Arial");
  b->SetColor(clLime);
  if (centred) {
    b->OnMouseDown = [b](TObject*, TMouseButton, TShiftState, int, int) { b->SetColor(clYellow); };
    b->OnMouseUp = [b](TObject*, TMouseButton, TShiftState, int, int) { b->SetColor(clWhite); };
  }
  slots_[static_cast<std::size_t>(slot)] = b;
  return b;
}

CClock* ControlPanel::MakeClock(int side, int left, int top) {
  auto* c = new CClock(this, data_);
  c->SetName("Clock");
  c->SetClockSize(side);
  // SetClockSize has already sized the clock and placed its tiles; this call only moves it,
  // keeping that size.
  c->SetBounds(left, top, c->Width(), c->Height());
  return c;
}

TImage* ControlPanel::MakeLoudspeaker(int side, int left, int top) {
  auto* img = new TImage(this);
  img->SetName("Loudspeaker");
  img->SetParent(this);
  img->SetStretch(true);
  img->SetBounds(left, top, side, side);
  LoadBitmap(data_, LoudspeakerBitmapName(), *img);
  return img;
}

// Sizes and creates the icons, then records the space left for buttons. In a row, the icons are
// placed from the right edge leftwards, clock first, and the buttons get what remains at the left.
// Above the buttons, they reduce the height instead and the full width stays available.
void ControlPanel::BuildIcons(Geometry& G, bool withLoudspeaker, bool withClock) {
  const Real g = G.g;
  G.R = G.R0;
  if (!G.row.iconsAbove) {
    const int n = 1 + (withLoudspeaker ? 1 : 0) + (withClock ? 1 : 0);
    if (n >= 2) {
      // The width is split into one share per icon and one for the buttons. With Zw 300, d 320, g
      // 1/16 and both icons, (300 - 40) / 3 truncates to 86, unless Zh is smaller and caps the
      // side.
      const Real X = (G.Zw - 2 * g * G.d) / n;
      G.s = std::max(0, X > G.Zh ? G.Zh : Trunc(X));
    }
    if (withClock) {
      clock_ = MakeClock(G.s, G.R - G.s, G.T0);
      // The edge moves past the clock and its gap, so the loudspeaker or the buttons continue from
      // there. From R 300 with s 86, kS 1 and g x d 20 it becomes 194.
      G.R = Trunc(G.R - G.row.kS * g * G.d - G.s);
    }
    if (withLoudspeaker) {
      loudspeaker_ = MakeLoudspeaker(G.s, G.R - G.s, G.T0);
      G.R = Trunc(G.R - G.row.kS * g * G.d - G.s);
    }
    G.Zw2 = G.R - G.L0;
    return;
  }
  // Type 3 has a single button under the icons, so they may take two thirds of the height; types 1
  // and 6 need two button rows and give the icons half.
  const Real f = layoutType_ == 3 ? Real(2) / 3 : Real(0.5);
  if (withLoudspeaker || withClock) {
    const Real across = (G.Zw - g * G.d) * 0.5, down = (G.Zh - g * G.H) * f;
    G.s = std::max(0, across > down ? Trunc(down) : Trunc(across));
  }
  // These left edges are provisional. The builders of types 1, 3 and 6 set them again; the top
  // edges and sizes stay as given here.
  if (withClock) clock_ = MakeClock(G.s, G.R0 - G.s, G.T0);
  if (withLoudspeaker) loudspeaker_ = MakeLoudspeaker(G.s, Trunc(G.R0 - 2 * G.s - g * G.d), G.T0);
  G.T2 = Trunc(g * G.H + G.s + G.T0);
  G.Zw2 = G.Zw;
}

// Grows the drawing fonts together from size 1, one step per round, until a caption reaches a
// bound. The round is still finished for the other buttons, so final sizes can differ by one. The
// size kept is the one that failed the test: if 12 fits and 13 does not, the caption stays at 13.
// Font() remains at size 1.
void ControlPanel::FitCaptions(const std::vector<ControlButton*>& buttons, int widthBound, int heightBound) {
  for (ControlButton* b : buttons) {
    b->DrawingFont().SetSize(1);
    b->Font().SetSize(1);
    if (captionsBold_) {
      b->DrawingFont().SetBold(true);
      b->Font().SetBold(true);
    }
  }
  // With no buttons nothing inside the loop could set stop, so an empty list must skip it.
  bool stop = buttons.empty();
  while (!stop) {
    for (ControlButton* b : buttons) {
      // The added dot widens the measured text only; Paint draws the caption without it. Bold has
      // to be set before this point, since it changes the measure.
      const render::TextSize ts = b->Canvas().TextExtent(b->Caption() + ".");
      if (ts.cx < widthBound && ts.cy < heightBound && b->DrawingFont().Size() < kMaxFontSize)
        b->DrawingFont().SetSize(b->DrawingFont().Size() + 1);
      else
        stop = true;
    }
  }
  for (ControlButton* b : buttons) b->Invalidate();
}

namespace {
// Accepts null so that builders can pass an optional button without testing it. Negative sizes,
// which margins can produce on a very small bar, become 0.
void Place(ControlButton* b, int left, int top, int width, int height) {
  if (b) b->SetBounds(left, top, std::max(0, width), std::max(0, height));
}

// The narrowest fitted button bounds the caption width of the right-block types.
int BlockWidthBound(int narrowest) { return TruncRatio(narrowest, 8, 10); }
}  // namespace

ControlButton* ControlPanel::MakeLayoutButton(const Geometry& G, Slot slot, const AnsiString& caption) {
  // Types 2 and 10 to 14 place their buttons from the middle of the bar, and their buttons get the
  // mouse colours.
  return MakeButton(slot, caption, G.type == 2 || G.type >= 10);
}

// The three answer buttons of the yes/no types or of the right/wrong types, in this order.
std::array<ControlButton*, 3> ControlPanel::AnswerButtons(const Geometry& G, bool yesNo) {
  if (yesNo)
    return {MakeLayoutButton(G, sTak, kCaptionTak), MakeLayoutButton(G, sNie, kCaptionNie),
            MakeLayoutButton(G, sGotowe, kCaptionGotowe)};
  return {MakeLayoutButton(G, sDobrze, kCaptionDobrze), MakeLayoutButton(G, sZle, kCaptionZle),
          MakeLayoutButton(G, sMinalCzas, kCaptionMinalCzas)};
}

// Types 0 and 5: two answer buttons on top, the third full width below.
void ControlPanel::LayoutBlockTwoOverOne(Geometry& G) {
  const bool yesNo = G.type == 0;
  const auto [a, b, c] = AnswerButtons(G, yesNo);
  const Real g = G.g;
  const int Zw2 = G.Zw2, Zh = G.Zh;
  // Each top button gives up half of the gap between them. With Zw2 320 and g 1/16, wB is 160 - 10
  // = 150, and 20 pixels stay free in the middle.
  const int wB = Trunc(Ratio(Zw2, 1, 2) - Zw2 * g * Real(0.5));
  // Type 0 halves Zh exactly, type 5 in whole pixels. With Zh 101 and g x H 10.5, K is 40 for type
  // 0 and 39 for type 5.
  const int K = yesNo ? Trunc(Ratio(Zh, 1, 2) - g * G.H) : Trunc((Zh / 2) - g * G.H);
  FitCaptions({a, b, c}, BlockWidthBound(std::min(wB, Zw2)), K);
  Place(a, G.L0, G.T0, wB, K);
  Place(b, G.R - wB, G.T0, wB, K);
  Place(c, G.L0, G.B0 - K, Zw2, K);
}

// Types 1 and 6: as 0 and 5 under the icons, which end centred over the top buttons.
void ControlPanel::LayoutUnderIconsTwoOverOne(Geometry& G) {
  const bool yesNo = G.type == 1;
  const auto [a, b, c] = AnswerButtons(G, yesNo);
  const Real g = G.g;
  const int Zw = G.Zw;
  const int wB = Trunc(Ratio(Zw, 1, 2) - Zw * g * Real(0.5));
  const int Zh2 = G.B0 - G.T2;
  // The margin here is a share of the height under the icons, not of the bar. With Zh2 160 and g
  // 1/16, K is 80 - 10 = 70, leaving 20 pixels between the rows.
  const int K = Trunc((Zh2 / 2) - Zh2 * g);
  FitCaptions({a, b, c}, BlockWidthBound(std::min(wB, Zw)), K);
  Place(a, G.L0, G.T2, wB, K);
  Place(b, G.R0 - wB, G.T2, wB, K);
  Place(c, G.L0, G.B0 - K, Zw, K);
  // Needs the buttons already placed, as it reads their left edges. The halves are truncated
  // separately: wB 151 and s 61 shift the icon by 75 - 30 = 45.
  if (loudspeaker_) loudspeaker_->SetLeft(a->Left() + wB / 2 - G.s / 2);
  if (clock_) clock_->SetLeft(b->Left() + wB / 2 - G.s / 2);
}

// Type 3: PDalej full width under the icons, which end right to left.
void ControlPanel::LayoutNextUnderIcons(Geometry& G) {
  ControlButton* a = MakeLayoutButton(G, sDalej, kCaptionDalej);
  const Real g = G.g;
  const int Zh2 = G.B0 - G.T2;
  // One button takes the height less a single margin: Zh2 160 and g 1/16 give 150, with 10 pixels
  // free above it.
  const int K = Trunc(Zh2 - Zh2 * g);
  FitCaptions({a}, BlockWidthBound(G.Zw), K);
  Place(a, G.L0, G.B0 - K, G.Zw, K);
  // Without a clock the loudspeaker takes the right edge itself; otherwise it ends one gap left of
  // the clock.
  int x = G.R0;
  if (clock_) {
    clock_->SetLeft(G.R0 - G.s);
    x = Trunc(clock_->Left() - g * G.d);
  }
  if (loudspeaker_) loudspeaker_->SetLeft(x - G.s);
}

// Type 4: PMinalCzas and PDalej in one row.
void ControlPanel::LayoutNextAndTimeUpRow(Geometry& G) {
  ControlButton* dalej = MakeLayoutButton(G, sDalej, kCaptionDalej);
  ControlButton* minal = MakeLayoutButton(G, sMinalCzas, kCaptionMinalCzas);
  const Real g = G.g;
  const int Zw2 = G.Zw2;
  // With Zw2 320 and g 1/16 this is 144 - 6 = 138. Two such buttons and the gap of 20 take 296, so
  // the row ends before the icons.
  const int wB = Trunc(Ratio(Zw2, 45, 100) - Zw2 * g * 3 / 10);
  const int K = Trunc(Ratio(G.Zh, 8, 10) - g * G.H);
  FitCaptions({dalej, minal}, BlockWidthBound(wB), K);
  // Fitting can leave the two captions one size apart. Copying after the fit makes them equal,
  // with PMinalCzas deciding.
  dalej->DrawingFont().SetSize(minal->DrawingFont().Size());
  Place(minal, G.L0, G.B0 - K, wB, K);
  Place(dalej, Trunc(Zw2 * g + G.L0 + wB), G.B0 - K, wB, K);
}

// Types 7 and 8: PMinalCzas, PDobrze, PZle in one row; type 8 puts PNext left of the zone.
void ControlPanel::LayoutRightWrongRow(Geometry& G) {
  ControlButton* dobrze = MakeLayoutButton(G, sDobrze, kCaptionDobrze);
  ControlButton* zle = MakeLayoutButton(G, sZle, kCaptionZle);
  ControlButton* minal = MakeLayoutButton(G, sMinalCzas, kCaptionMinalCzas);
  ControlButton* next = G.type == 8 && G.withLoudspeaker ? MakeLayoutButton(G, sNext, kCaptionNextLong) : nullptr;
  const Real g = G.g;
  const int Zw2 = G.Zw2, L0 = G.L0;
  // With Zw2 320 and g 1/16 this is 96 - 6 = 90. Three buttons and two gaps of 20 take 310 of the
  // 320 pixels.
  const int wB = Trunc(Ratio(Zw2, 3, 10) - Zw2 * g * 3 / 10);
  const int K = Trunc(Ratio(G.Zh, 8, 10) - g * G.H);
  const int top = G.B0 - K;
  std::vector<ControlButton*> fit = {dobrze, zle, minal};
  if (next) fit.push_back(next);
  FitCaptions(fit, BlockWidthBound(wB), K);
  Place(minal, L0, top, wB, K);
  const int x1 = Trunc(Zw2 * g + L0 + wB);
  Place(dobrze, x1, top, wB, K);
  Place(zle, Trunc(Zw2 * g + x1 + wB), top, wB, K);
  // One button width and one gap left of L0, outside the zone. For type 7, or without a
  // loudspeaker, next is null and Place does nothing.
  Place(next, Trunc(L0 - wB - Zw2 * g), top, wB, K);
}

// Type 9: PDalej full width at the bottom, PNext left of the zone.
void ControlPanel::LayoutNextBlock(Geometry& G) {
  ControlButton* dalej = MakeLayoutButton(G, sDalej, kCaptionDalej);
  ControlButton* next = G.withLoudspeaker ? MakeLayoutButton(G, sNext, kCaptionNextLong) : nullptr;
  const Real g = G.g;
  const int Zw2 = G.Zw2, L0 = G.L0, B0 = G.B0;
  const int K = Trunc(Ratio(G.Zh, 7, 10) - g * G.H);
  std::vector<ControlButton*> fit = {dalej};
  if (next) fit.push_back(next);
  FitCaptions(fit, BlockWidthBound(Zw2), K);
  Place(dalej, L0, B0 - K, Zw2, K);
  // PNext is as wide as PDalej, so it needs a whole Zw2 and a gap free left of the zone.
  Place(next, Trunc(L0 - Zw2 - Zw2 * g), B0 - K, Zw2, K);
}

// Types 2, 12 and 14: PDalej centred, with PNext (12) or PMinalCzas (14) at its left.
void ControlPanel::LayoutCentredPair(Geometry& G) {
  ControlButton* dalej = MakeLayoutButton(G, sDalej, kCaptionDalej);
  ControlButton* other = nullptr;
  if (G.type == 12 && G.withLoudspeaker) other = MakeLayoutButton(G, sNext, kCaptionNext);
  if (G.type == 14) other = MakeLayoutButton(G, sMinalCzas, kCaptionMinalCzas);
  const int W = G.W, H = G.H;
  // Works from the whole bar, not the zone, which here affects only the icons. W 1400 and H 160
  // give w7 200, x 600, t 10 and h 140.
  const int w7 = W / 7, x = W / 2 - w7 / 2, t = H / 16, h = H - 2 * t;
  std::vector<ControlButton*> fit = {dalej};
  if (other) fit.push_back(other);
  FitCaptions(fit, W / 8, TruncRatio(H, 42, 100));
  Place(dalej, x, t, w7, h);
  // Leaves a gap of one percent of W: with W 1400, x 600 and w7 200, (40000 - 1400) / 100 = 386,
  // so the button ends at 586.
  Place(other, TruncRatio(100LL * (x - w7) - W, 1, 100), t, w7, h);
}

// Types 10, 11 and 13: one tall button centred, two stacked at its right; type 13 adds
// PNext at its left.
void ControlPanel::LayoutCentredTallAndTwo(Geometry& G) {
  ControlButton *tall, *upper, *lower, *next = nullptr;
  if (G.type == 10) {
    tall = MakeLayoutButton(G, sGotowe, kCaptionGotowe);
    upper = MakeLayoutButton(G, sTak, kCaptionTak);
    lower = MakeLayoutButton(G, sNie, kCaptionNie);
  } else {
    tall = MakeLayoutButton(G, sMinalCzas, kCaptionMinalCzas);
    upper = MakeLayoutButton(G, sDobrze, kCaptionDobrze);
    lower = MakeLayoutButton(G, sZle, kCaptionZle);
    if (G.type == 13 && G.withLoudspeaker) next = MakeLayoutButton(G, sNext, kCaptionNext);
  }
  const int W = G.W, H = G.H;
  const int w7 = W / 7, x = W / 2 - w7 / 2, t = H / 16;
  const int K = TruncRatio(H, 42, 100);
  const int w8 = W / 8;
  const int x2 = TruncRatio(W + 100LL * (x + w7), 1, 100);
  // The lower button starts H / 8 + K down. With H 160, t is 10, K 67 and t2 87: the upper button
  // covers 10 to 77, the lower 87 to 154, and the tall one spans both with height 144.
  const int t2 = H / 8 + K;
  std::vector<ControlButton*> fit = {upper, lower, tall};
  if (next) fit.push_back(next);
  FitCaptions(fit, w8, K);
  Place(tall, x, t, w7, t2 + K - t);
  Place(upper, x2, t, w8, K);
  Place(lower, x2, t2, w8, K);
  Place(next, TruncRatio(100LL * (x - w7) - W, 1, 100), t, w7, t2 + K - t);
}

// Rebuilds the bar from nothing, in a fixed order: clear the old controls, store the options,
// compute the geometry, build the icons, run the type's builder, then add the information panel.
// The options are stored first because BuildIcons reads layoutType_ and FitCaptions reads
// captionsBold_.
void ControlPanel::SetLayout(Layout layout, const LayoutOptions& options) {
  using Builder = void (ControlPanel::*)(Geometry&);
  static constexpr Builder kBuilders[kLayouts] = {
      &ControlPanel::LayoutBlockTwoOverOne,   &ControlPanel::LayoutUnderIconsTwoOverOne,
      &ControlPanel::LayoutCentredPair,       &ControlPanel::LayoutNextUnderIcons,
      &ControlPanel::LayoutNextAndTimeUpRow,  &ControlPanel::LayoutBlockTwoOverOne,
      &ControlPanel::LayoutUnderIconsTwoOverOne, &ControlPanel::LayoutRightWrongRow,
      &ControlPanel::LayoutRightWrongRow,     &ControlPanel::LayoutNextBlock,
      &ControlPanel::LayoutCentredTallAndTwo, &ControlPanel::LayoutCentredTallAndTwo,
      &ControlPanel::LayoutCentredPair,       &ControlPanel::LayoutCentredTallAndTwo,
      &ControlPanel::LayoutCentredPair,
  };
  const int type = static_cast<int>(layout);
  ClearControls();
  zonePercent_ = std::max(10, options.zonePercent);
  bannerBold_ = options.bannerBold;
  captionsBold_ = options.captionsBold;
  layoutType_ = type;
  // An unknown type leaves the bar cleared and layoutType_ at -1, but the options above have been
  // stored.
  if (type < 0 || type >= kLayouts) {
    layoutType_ = -1;
    return;
  }
  Geometry G;
  G.type = type;
  G.withLoudspeaker = options.loudspeaker;
  G.row = kTypes[type];
  G.g = margin_;
  G.W = std::max(0, Width());
  G.H = std::max(0, Height());
  // A zone wider than the bar would put the buttons left of it.
  G.P = std::min(zonePercent_, 100);
  const Real g = G.g;
  G.d = static_cast<int>(static_cast<long long>(G.W) * G.P / 100);
  G.L0 = G.W - G.d;
  G.T0 = Trunc(g * G.H);
  // Horizontal margins are shares of the zone width, vertical ones of the bar height. With W 1000,
  // d 400 and g 1/16, R0 is 975 for kR 1 and 987 for kR 0.5.
  G.R0 = Trunc(G.W - G.row.kR * g * G.d);
  G.B0 = Trunc(G.H - G.row.kB * g * G.H);
  G.Zw = G.R0 - G.L0;
  G.Zh = G.B0 - G.T0;

  // Must run before the builder, which reads the space and icon side set here.
  BuildIcons(G, options.loudspeaker, options.clock);
  (this->*kBuilders[type])(G);

  if (infoEnabled_) {
    BuildInfoPanel();
    const AnsiString captions[] = {"Moduł:"_cp,         "Czas pracy:"_cp,    "Czas do końca:"_cp, "Poziom trudności:"_cp,
                                   "Odp. poprawne:"_cp, "Odp. błędne:"_cp, ""};
    for (int row = 1; row <= 7; ++row) AddInfoRow(row, captions[row - 1]);
    // Comes after all seven rows, because ApplyInfoMode does nothing while a label is absent.
    ApplyInfoMode(infoMode_);
  }
  Invalidate();
}

void ControlPanel::BuildInfoPanel() {
  auto* p = new TPanel(this);
  p->SetName("PanelInfo");
  p->SetParent(this);
  p->SetCaption("");
  p->Font().SetName("Arial");
  p->SetColor(13740163);
  p->SetBevelInner(bvLowered);
  p->SetBevelOuter(bvNone);
  p->SetBevelWidth(1);
  const int W = std::max(0, Width());
  p->SetBounds(8, 8, W / 8, Height() - 2 * 8);
  p->SetVisible(true);
  p->BringToFront();
  // Narrower bars give the panel a larger share than the W / 8 set above: 800 gives 160, 1024
  // gives 170, 1280 gives 182, and 1400 keeps 175.
  if (W <= 800)
    p->SetWidth(W / 5);
  else if (W <= 1024)
    p->SetWidth(W / 6);
  else if (W <= 1280)
    p->SetWidth(W / 7);
  panelInfo_ = p;
}

// Adds one row of labels to the panel. The parent's height picks font and spacing, and a bar
// without a parent counts as the smallest. Rows 1 to 6 are a caption with a value; row 7 is the
// large level number.
void ControlPanel::AddInfoRow(int row, const AnsiString& caption) {
  if (!panelInfo_ || row < 1 || row > 7) return;
  const int Hp = Parent() ? Parent()->Height() : 0;
  const int Hc = ClientHeight();
  const int Hi = panelInfo_->Height();
  const int Wi = panelInfo_->Width();
  int top, size;
  AnsiString font;
  bool bold = false;
  if (Hp <= 600) {
    // With Hc 128 and Hi 112 the rows start at 2 and are 17 apart, so row 3 is at 36.
    top = Hc / 64 + (Hi / 7 + 1) * (row - 1);
    font = "Arial";
    size = 7;
  } else if (Hp <= 768) {
    top = Hc / 32 + (Hi / 7 + 1) * (row - 1);
    font = "MS Sans Serif";
    size = 8;
  } else {
    // Multiplying before dividing spreads the remainder over the rows: with Hi 100, row 6 is
    // offset by 500 / 7 = 71, not 5 x 14 = 70.
    top = Hc / 16 + ((row - 1) * Hi) / 7;
    font = "MS Sans Serif";
    size = 8;
    bold = true;
  }
  auto label = [&](const char* name) {
    auto* l = new TLabel(this);
    l->SetName(name);
    l->SetParent(panelInfo_);
    return l;
  };
  if (row == 7) {
    TLabel* l = label("LabelLevelNumber");
    l->SetAutoSize(false);
    l->SetCaption("");
    l->Font().SetName("Arial");
    l->Font().SetSize(4 * size);
    l->Font().SetBold(true);
    l->Font().SetColor(clBlue);
    l->SetAlignment(taCenter);
    // Measured once the font is set, so the height belongs to the enlarged bold digits.
    const int h = l->Canvas().TextHeight("0");
    l->SetBounds(4, Hi / 2 - h / 2, Wi - 8, h);
    info_[iLevelNumber] = l;
    return;
  }
  struct RowLooks {
    const char *caption, *value;
    int valueLeft;
    TColor colour;
    InfoLabel captionIndex, valueIndex;
  };
  static const RowLooks rows[6] = {
      {"LabelNazwa", "LabelModuleName", 60, clBlue, iNazwa, iModuleName},
      {"LabelCzasMiniony", "LabelTimeExpired", 100, clBlue, iCzasMiniony, iTimeExpired},
      {"LabelCzasPozostaly", "LabelTimeLeft", 100, clBlue, iCzasPozostaly, iTimeLeft},
      {"LabelPoziomTrudn", "LabelLevel", 136, clBlue, iPoziomTrudn, iLevel},
      {"LabelPoprawne", "LabelCorrect", 136, clGreen, iPoprawne, iCorrect},
      {"LabelBledne", "LabelFailed", 136, clRed, iBledne, iFailed},
  };
  const RowLooks& r = rows[row - 1];
  TLabel* c = label(r.caption);
  c->Font().SetName(font);
  c->Font().SetSize(size);
  c->Font().SetBold(bold);
  c->SetCaption(caption);
  c->SetBounds(8, top, c->Width(), c->Height());
  TLabel* v = label(r.value);
  v->SetAutoSize(false);
  v->SetCaption("");
  v->Font().SetName(font);
  v->Font().SetSize(size);
  v->Font().SetBold(bold);
  v->Font().SetColor(r.colour);
  // Takes the caption label's height, so that label must be set up first. The width stops 2 pixels
  // short of the panel's right edge: Wi 160 and left 100 give 58.
  v->SetBounds(r.valueLeft, top, Wi - r.valueLeft - 2, c->Height());
  info_[static_cast<std::size_t>(r.captionIndex)] = c;
  info_[static_cast<std::size_t>(r.valueIndex)] = v;
}

// Mode 1 shows the level number alone, mode 2 everything but it, and mode 0 hides all labels.
// Other values change nothing.
void ControlPanel::ApplyInfoMode(InfoShown shown) {
  for (TLabel* l : info_)
    if (!l) return;
  const int mode = static_cast<int>(shown);
  if (mode < 0 || mode > 2) return;
  for (int i = 0; i < kInfoLabels; ++i) {
    const bool levelNumber = i == iLevelNumber;
    info_[static_cast<std::size_t>(i)]->SetVisible(mode == 1 ? levelNumber : mode == 2 ? !levelNumber : false);
  }
}

}  // namespace kalmira
