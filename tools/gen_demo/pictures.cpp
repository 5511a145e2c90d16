/*
 * Turns a property name, alone or together with a drawing name, into a finished bitmap. The
 * property string is first parsed into Params, where a "c:" prefix means a colour and anything
 * else becomes the key; the names then select a branch of a long if chain, which positions an Art
 * canvas and calls a drawing function or paints shapes itself. Comparing branches draw a pale
 * ghost first and the answer second. The ghost flag and the transform are state held by Art, so
 * those branches set both again before each figure. The output bitmap is assigned only on success;
 * on failure the error text is filled instead.
 */
#include "pictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "art.h"
#include "drawings.h"

namespace kalmira::demo {
namespace {

using render::RGB;

// BGR values of the picture control's swatch table, as render::RGB(r, g, b).
const std::map<std::string, TColor>& Palette() {
  // Built on the first call and shared by later ones. The lookup is exact, so a name must come
  // with its Polish letters and in lower case: "żółty" is found, "zolty" is not.
  static const std::map<std::string, TColor> p = {
      {"zielony", RGB(88, 191, 13)},      {"czarny", RGB(0, 0, 0)},           {"czerwony", RGB(230, 0, 0)},
      {"biały", RGB(255, 255, 255)},      {"żółty", RGB(255, 255, 0)},        {"szary", RGB(192, 192, 192)},
      {"popielaty", RGB(210, 210, 210)},  {"brązowy", RGB(149, 82, 0)},       {"pomarańczowy", RGB(255, 152, 26)},
      {"niebieski", RGB(30, 100, 230)},   {"różowy", RGB(255, 130, 190)},     {"fioletowy", RGB(140, 60, 200)},
      {"granatowy", RGB(20, 35, 110)},    {"błękitny", RGB(120, 195, 255)},   {"turkusowy", RGB(0, 200, 190)},
      {"bordowy", RGB(125, 10, 40)},      {"seledynowy", RGB(185, 235, 120)}, {"złoty", RGB(230, 180, 30)},
  };
  return p;
}

// Expects a freshly constructed Params, since a plain property sets nothing but the key and leaves
// hasColour as it was. For a colour the key becomes the fixed word "colour", and the colour itself
// travels in p.colour.
bool ParseProperty(const std::string& property, Params& p, std::string& error) {
  if (property.rfind("c:", 0) == 0) {
    if (!ColourByName(property, p.colour)) {
      error = "unknown colour " + property;
      return false;
    }
    p.hasColour = true;
    p.key = "colour";
  } else {
    p.key = property;
  }
  return true;
}


// ---- size and dimension comparisons: the answer in colour, a pale reference beside it ----

using Drawer = std::function<void(Art&, bool ghost)>;

// Lines both figures up on one ground line: a figure drawn around its own origin has its foot at y
// = 150, so the origin is raised by 150 times the scale. With baseY 420, scale 1.0 puts the origin
// at 270 and scale 0.38 puts it at 363, and both feet land on 420. The ghost goes first so that
// the answer covers it wherever they meet.
void SideBySide(Art& a, const Drawer& draw, double mainX, double ghostX, double scaleMain, double scaleGhost,
                double baseY) {
  a.SetGhost(true);
  a.SetXform({ghostX, baseY - 150 * scaleGhost, scaleGhost, scaleGhost});
  draw(a, true);
  a.SetGhost(false);
  a.SetXform({mainX, baseY - 150 * scaleMain, scaleMain, scaleMain});
  draw(a, false);
}

}  // namespace

// Takes the name with or without "c:", so callers can pass a raw property. When the name is
// unknown, out keeps its old value.
bool ColourByName(const std::string& name0, render::TColor& out) {
  const std::string name = name0.rfind("c:", 0) == 0 ? name0.substr(2) : name0;
  const auto& p = Palette();
  auto it = p.find(name);
  if (it == p.end()) return false;
  out = it->second;
  return true;
}

bool DrawPicture(const std::string& drawing, const std::string& property, render::Bitmap& out, std::string& error) {
  Params p;
  if (!ParseProperty(property, p, error)) return false;
  Art a;
  const std::string& k = p.key;
  // Centres a drawing at full scale on the 480 x 480 canvas, for figures that need no reference
  // beside them.
  auto one = [&](auto fn) {
    a.Place(240, 240, 1.0);
    fn(a, p);
  };
  // Objects with a size or dimension: the answer and a pale reference of the opposite.
  auto compare = [&](auto fn, bool bigger) {
    // The full-size figure stands at x = 185 and the small one at x = 400 in both cases; the flag
    // decides which of them is the answer and which the ghost.
    SideBySide(
        a, [&](Art& art, bool) { fn(art, p); }, bigger ? 185 : 400, bigger ? 400 : 185, bigger ? 1.0 : 0.38,
        bigger ? 0.38 : 1.0, 420);
  };
  bool ok = true;
  // A swatch has nothing to show but its colour, so a property without "c:" is refused here and
  // reported by the shared check after the chain.
  if (drawing == "swatch") {
    if (!p.hasColour) ok = false;
    else Swatch(a, p);
  } else if (drawing == "ball" || drawing == "house" || drawing == "apple" || drawing == "heart" || drawing == "fish") {
    // Picks the function first, so that the choice between comparing and drawing alone is written
    // once for all five. Each of them therefore has to keep the same signature.
    auto fn = drawing == "ball"    ? Ball
              : drawing == "house" ? House
              : drawing == "apple" ? Apple
              : drawing == "heart" ? Heart
                                   : Fish;
    if (k == "big" || k == "small")
      compare(fn, k == "big");
    else
      one(fn);
  } else if (drawing == "pencil") {
    // Long and short vary the length and keep the thickness at 1.0; thin does the opposite. For
    // "short" the answer has length 0.38 against a ghost of 1.0, while for "thin" both have length
    // 1.0 and the thickness is 0.6 against 2.2.
    if (k == "long" || k == "short" || k == "thin") {
      const bool isThin = k == "thin";
      const double mainLen = k == "short" ? 0.38 : 1.0, refLen = k == "long" ? 0.38 : 1.0;
      a.SetGhost(true);
      a.Place(240, isThin ? 320 : 330, 1.0);
      Pencil(a, p, isThin ? 1.0 : refLen, isThin ? 2.2 : 1.0);
      a.SetGhost(false);
      a.Place(k == "short" ? 150 : 240, 170, 1.0);
      Pencil(a, p, mainLen, isThin ? 0.6 : 1.0);
    } else {
      a.Place(240, 240, 1.0);
      Pencil(a, p, 1.0, 1.0);
    }
  } else if (drawing == "snake") {
    // "short" is the special case; any other key, a colour included, gets the full-length snake
    // with a 0.38 ghost.
    const double mainLen = k == "short" ? 0.38 : 1.0, refLen = k == "short" ? 1.0 : 0.38;
    a.SetGhost(true);
    a.Place(k == "short" ? 240 : 120, 340, 1.0);
    Snake(a, p, refLen);
    a.SetGhost(false);
    a.Place(k == "short" ? 130 : 240, 160, 1.0);
    Snake(a, p, mainLen);
  } else if (drawing == "tower" || drawing == "tree") {
    auto fn = [&](Art& art, double h) {
      if (drawing == "tower")
        Tower(art, p, h);
      else
        Tree(art, p, h);
    };
    // Any key but "tall" takes the low arrangement, with the answer at height 0.38 on the right
    // and a 1.15 ghost on the left. Height is passed to the drawing function and the transform
    // stays at scale 1.0, so width is not scaled here.
    const bool tall = k == "tall";
    a.SetGhost(true);
    a.SetXform({tall ? 350.0 : 160.0, 290, 1.0, 1.0});
    fn(a, tall ? 0.38 : 1.15);
    a.SetGhost(false);
    a.SetXform({tall ? 170.0 : 340.0, 290, 1.0, 1.0});
    fn(a, tall ? 1.15 : 0.38);
  } else if (drawing == "face") {
    a.Place(240, 250, 1.0);
    Face(a, 170, k);
  } else if (drawing == "sun") {
    one(Sun);
  } else if (drawing == "leaf") {
    one(Leaf);
  } else if (drawing == "glass") {
    one(Glass);
  } else if (drawing == "cup") {
    a.Place(225, 260, 1.0);
    Cup(a, p);
  } else if (drawing == "box") {
    a.Place(230, 250, 1.0);
    Box(a, p);
  } else if (drawing == "book") {
    // Works like the tower: whatever is not "thick" is drawn as the thin book, 0.3 below a ghost
    // of 1.3.
    const bool thick = k == "thick";
    a.SetGhost(true);
    a.Place(225, thick ? 370 : 150, 1.0);
    Book(a, p, thick ? 0.3 : 1.3);
    a.SetGhost(false);
    a.Place(225, thick ? 175 : 360, 1.0);
    Book(a, p, thick ? 1.3 : 0.3);
  } else if (drawing == "road") {
    a.Place(240, 240, 1.0);
    // The road has no ghost; its width alone carries the answer, and keys other than wide and
    // narrow get the middle value 0.75.
    Road(a, p, k == "wide" ? 1.15 : k == "narrow" ? 0.3 : 0.75);
  } else if (drawing == "candle") {
    // The pair is scaled to 0.95, and the thicker candle stands on the left whether it is the
    // answer or the ghost. Other properties show a single candle of normal thickness.
    if (k == "thick" || k == "thin") {
      const bool thick = k == "thick";
      a.SetGhost(true);
      a.SetXform({thick ? 370.0 : 150.0, 240, 0.95, 0.95});
      Candle(a, p, thick ? 0.35 : 1.5);
      a.SetGhost(false);
      a.SetXform({thick ? 170.0 : 340.0, 240, 0.95, 0.95});
      Candle(a, p, thick ? 1.5 : 0.35);
    } else {
      a.Place(240, 260, 1.0);
      Candle(a, p, 1.0);
    }
  } else if (drawing == "cloud") {
    one(Cloud);
  } else if (drawing == "balloon") {
    one(Balloon);
  } else if (drawing == "flower") {
    one(Flower);
  } else if (drawing == "scarf") {
    one(Scarf);
  } else if (drawing == "shirt") {
    one(Shirt);
  } else if (drawing == "sock") {
    one(Sock);
  } else if (drawing == "block") {
    a.Place(230, 230, 1.0);
    Block(a, p);
  } else if (drawing == "line") {
    one(LineShape);
  } else if (drawing == "egg") {
    one(Egg);
  } else if (drawing == "star") {
    one(Star);
  } else if (drawing == "sky") {
    one(Sky);
  } else {
    error = "no drawing named \"" + drawing + "\"";
    return false;
  }
  // Reached with ok false only from the swatch branch; an unknown drawing name has already
  // returned with its own message.
  if (!ok) {
    error = "drawing \"" + drawing + "\" cannot show \"" + property + "\"";
    return false;
  }
  out = a.Result();
  return true;
}

bool DrawCard(const std::string& property, render::Bitmap& out, std::string& error) {
  Params p;
  if (!ParseProperty(property, p, error)) return false;
  const std::string& k = p.key;
  // Passes the whole property on, because DrawPicture parses it again. The bare word "colour" also
  // arrives here, but without a colour value, so the swatch branch turns it down.
  if (k == "colour") return DrawPicture("swatch", property, out, error);
  Art a;
  const TColor c = RGB(40, 110, 220);
  auto disc = [&](Art& art, bool) { art.Ellipse(0, 0, 140, 140, c, 6); };
  if (k == "big" || k == "small") {
    const bool big = k == "big";
    // The two discs stay apart: the large one, radius 140 at x = 185, ends at 325, and the small
    // one, radius 53.2 at x = 400, begins at about 347.
    SideBySide(a, disc, big ? 185 : 400, big ? 400 : 185, big ? 1.0 : 0.38, big ? 0.38 : 1.0, 420);
  } else if (k == "long" || k == "short") {
    const bool isLong = k == "long";
    a.SetGhost(true);
    a.Place(isLong ? 150 : 240, 320, 1.0);
    // The longer bar is 2.2 times the shorter, 396 against 180 units. For "long" the ghost spans x
    // = 60 to 240 and the answer x = 42 to 438, on separate rows.
    a.Rect(-90 * (isLong ? 1 : 2.2), -25, 90 * (isLong ? 1 : 2.2), 25, c, 5);
    a.SetGhost(false);
    a.Place(isLong ? 240 : 150, 170, 1.0);
    a.Rect(-90 * (isLong ? 2.2 : 1), -25, 90 * (isLong ? 2.2 : 1), 25, c, 5);
  } else if (k == "tall" || k == "low") {
    const bool tall = k == "tall";
    a.SetGhost(true);
    a.Place(tall ? 320 : 160, 240, 1.0);
    // Both bars end at y = 200 and differ at the top alone, so they appear to stand on the same
    // ground: 390 units high against 110.
    a.Rect(-40, tall ? 90 : -190, 40, 200, c, 5);
    a.SetGhost(false);
    a.Place(tall ? 160 : 320, 240, 1.0);
    a.Rect(-40, tall ? -190 : 90, 40, 200, c, 5);
  } else if (k == "thick" || k == "thin" || k == "wide" || k == "narrow") {
    // thick/thin as lying logs, wide/narrow as standing bands.
    const bool more = k == "thick" || k == "wide";
    const bool lying = k == "thick" || k == "thin";
    // Half thicknesses, so the bars are 120 and 24 units across. For "thick" the answer at y = 150
    // covers 90 to 210 and the ghost at y = 350 covers 338 to 362.
    const double big = 60, small = 12;
    a.SetGhost(true);
    a.Place(lying ? 240 : (more ? 350 : 150), lying ? (more ? 350 : 150) : 240, 1.0);
    if (lying)
      a.Rect(-180, -(more ? small : big), 180, more ? small : big, c, 5);
    else
      a.Rect(-(more ? small : big), -190, more ? small : big, 190, c, 5);
    a.SetGhost(false);
    a.Place(lying ? 240 : (more ? 170 : 330), lying ? (more ? 150 : 350) : 240, 1.0);
    if (lying)
      a.Rect(-180, -(more ? big : small), 180, more ? big : small, c, 5);
    else
      a.Rect(-(more ? big : small), -190, more ? big : small, 190, c, 5);
  } else if (k == "happy" || k == "sad") {
    a.Place(240, 240, 1.0);
    Face(a, 170, k);
  } else if (k == "full" || k == "empty") {
    // A wide jar, so the card differs from the glass of the item.
    a.Place(240, 250, 1.0);
    const std::vector<PointF> jar = {{-120, -130}, {120, -130}, {130, -100}, {130, 150}, {-130, 150}, {-130, -100}};
    a.PolyFill(jar, RGB(232, 244, 250));
    // The contents are painted after the glass and before the outline, so the jar's edge, lid and
    // highlight stay visible on top of them.
    if (k == "full") a.PolyFill({{-126, -105}, {126, -105}, {126, 146}, {-126, 146}}, RGB(60, 150, 230));
    a.Polyline(jar, 6, kInk, true);
    a.Rect(-132, -160, 132, -128, RGB(200, 205, 215), 6);
    a.Line({-100, -80}, {-100, 120}, 10, kWhite);
  } else if (k == "open" || k == "closed") {
    a.Place(240, 240, 1.0);
    a.Rect(-110, -190, 110, 200, RGB(140, 140, 150), 6);
    if (k == "closed") {
      a.Rect(-95, -175, 95, 200, RGB(180, 110, 50), 5);
      a.EllipseFill(65, 20, 12, 12, RGB(240, 200, 60));
    } else {
      a.PolyFill(Art::RectPts(-95, -175, 95, 200), RGB(40, 35, 35));
      // The leaf is drawn in perspective over the dark opening: its left edge is 375 units high,
      // its right edge 315, which makes it seem to swing out of the frame. The handle is narrowed
      // from 12 to 9 to match.
      a.Poly({{-95, -175}, {-20, -140}, {-20, 175}, {-95, 200}}, RGB(180, 110, 50), 5);
      a.EllipseFill(-35, 20, 9, 12, RGB(240, 200, 60));
    }
  } else if (k == "round" || k == "square" || k == "triangle" || k == "rect" || k == "oval" || k == "hex") {
    // The last arm serves "hex", the one key of the enclosing condition not tested before it; a
    // new shape needs its own test above. The triangle is nearly equilateral, with a base of 330
    // and sides of 325.
    std::vector<PointF> s = k == "round"    ? Art::EllipsePts(0, 0, 140, 140, 120)
                            : k == "square" ? Art::RectPts(-130, -130, 130, 130)
                            : k == "triangle" ? std::vector<PointF>{{0, -150}, {165, 130}, {-165, 130}}
                            : k == "rect"     ? Art::RectPts(-190, -90, 190, 90)
                            : k == "oval"     ? Art::EllipsePts(0, 0, 185, 110, 120)
                                              : Art::RegularPolygon(0, 0, 150, 6, 0);
    a.Place(240, 240, 1.0);
    a.Poly(s, RGB(255, 190, 0), 8);
  } else if (k == "striped" || k == "dotted" || k == "checked" || k == "multicolour" || k == "speckled") {
    a.Place(240, 240, 1.0);
    Body(a, Art::RectPts(-170, -170, 170, 170), k == "speckled" ? RGB(250, 235, 205) : RGB(230, 40, 40), p);
  } else if (k == "straight" || k == "wavy" || k == "crooked" || k == "zigzag" || k == "winding") {
    a.Place(240, 240, 1.0);
    LineShape(a, p);
  } else if (k == "lit" || k == "unlit") {
    a.Place(240, 220, 1.0);
    const bool lit = k == "lit";
    if (lit)
      for (int i = 0; i < 10; ++i) {
        // Ten rays in steps of 20 degrees from pi to 2 pi. The sine is negative or zero there and
        // y grows downwards, so they fan out over the upper half and leave the base free. The
        // first runs from (-150, -40) to (-200, -40), starting 40 units outside the bulb.
        const double ang = kPi + kPi * i / 9;
        a.Line({150 * std::cos(ang), -40 + 150 * std::sin(ang)}, {200 * std::cos(ang), -40 + 200 * std::sin(ang)}, 10,
               RGB(255, 170, 0));
      }
    a.Ellipse(0, -40, 110, 110, lit ? RGB(255, 235, 80) : RGB(215, 215, 215), 6);
    a.Rect(-50, 70, 50, 150, RGB(150, 150, 160), 5);
    a.Line({-50, 95}, {50, 95}, 4);
    a.Line({-50, 122}, {50, 122}, 4);
  } else if (k == "dark") {
    // The squares overlap between x = 230 and 310, so the dark one must be painted last to lie
    // whole in front of the pale one.
    a.SetGhost(true);
    a.Place(330, 300, 1.0);
    a.Rect(-100, -100, 100, 100, kWhite, 5);
    a.SetGhost(false);
    a.Place(190, 190, 1.0);
    a.Rect(-120, -120, 120, 120, RGB(40, 40, 60), 5);
  } else if (k == "starry") {
    a.Place(240, 240, 1.0);
    // Each row holds x, y and the outer radius; the inner radius is 0.45 of it, so 70 gives 31.5.
    const double stars[][3] = {{-110, -100, 70}, {100, -60, 55}, {-40, 110, 60}, {130, 130, 40}};
    for (auto& s : stars) a.Poly(Art::Star(s[0], s[1], s[2], s[2] * 0.45, 5), RGB(255, 205, 0), 5);
  } else if (k == "sunny") {
    a.Place(240, 240, 1.15);
    // Fresh Params keep the card's own property from reaching the sun drawing.
    Sun(a, Params{});
  } else if (k == "broken") {
    a.Place(240, 240, 1.0);
    // The facing ends are jagged and never touch: the left piece reaches x = -5 at most, and the
    // right one starts at x = 15.
    a.Poly({{-200, -10}, {-20, -40}, {-5, -20}, {-25, -5}, {-10, 12}, {-195, 40}}, kWood, 5);
    a.Poly({{20, -60}, {200, -30}, {195, 20}, {15, -10}, {32, -28}}, kWood, 5);
  } else if (k == "cracked") {
    a.Place(240, 240, 1.0);
    a.Ellipse(0, 0, 180, 180, kWhite, 6);
    a.Ellipse(0, 0, 120, 120, RGB(245, 245, 245), 3, RGB(190, 190, 190));
    // Both ends of the crack lie about 175 from the centre, just inside the radius of 180, so it
    // crosses the plate almost from rim to rim.
    a.Polyline({{-150, -90}, {-90, -40}, {-60, -70}, {-10, 10}, {40, -20}, {80, 50}, {150, 90}}, 6);
  } else if (k == "holey") {
    a.Place(240, 240, 1.0);
    a.Rect(-170, -150, 170, 150, RGB(60, 120, 210), 6);
    const double holes[][3] = {{-80, -60, 35}, {70, -20, 28}, {-20, 80, 30}, {110, 90, 20}};
    for (auto& h : holes) a.Ellipse(h[0], h[1], h[2], h[2] * 0.8, kWhite, 5);
  } else if (k == "bitten") {
    // A round biscuit with a bite out of it.
    a.Place(240, 240, 1.0);
    auto cookie = Art::EllipsePts(0, 0, 150, 150, 120);
    // Rim points closer than 60 to the bite's centre are moved onto a circle of that radius. The
    // absolute cosine keeps them on its left side, inside the biscuit. A rim point at (150, 0) is
    // 40 away, straight below the centre, and goes to (150, 20).
    for (auto& q : cookie) {
      const PointF b{150, -40};
      const double d = std::hypot(q.x - b.x, q.y - b.y);
      if (d < 60) {
        const double ang = std::atan2(q.y - b.y, q.x - b.x);
        q = {b.x - 60 * std::abs(std::cos(ang)), b.y + 60 * std::sin(ang)};
      }
    }
    a.Poly(cookie, RGB(215, 160, 80), 6);
    // The spots must stay clear of the bite; the nearest, (60, -70), is about 95 from its centre.
    for (PointF d : {PointF{-60, -50}, PointF{20, 60}, PointF{-40, 80}, PointF{60, -70}, PointF{-90, 30}})
      a.EllipseFill(d.x, d.y, 12, 10, RGB(90, 50, 20));
  } else if (k == "twocolour") {
    a.Place(240, 240, 1.0);
    Params q = p;
    Ball(a, q);
  } else if (k == "zigzag") {
    a.Place(240, 240, 1.0);
    LineShape(a, p);
  } else {
    error = "no card for \"" + property + "\"";
    return false;
  }
  out = a.Result();
  return true;
}

}  // namespace kalmira::demo
