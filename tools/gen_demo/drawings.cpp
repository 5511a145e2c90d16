#include "drawings.h"

#include <cmath>
#include <functional>

namespace kalmira::demo {

using render::RGB;

// ---- patterns, painted inside an outline in local coordinates ----

static std::function<void(Art&)> Stripes(TColor c, double period, double width) {
  return [=](Art& a) {
    for (double y = -400; y < 400; y += period) a.PolyFill(Art::RectPts(-400, y, 400, y + width), c);
  };
}
static std::function<void(Art&)> Dots(TColor c, double period, double r) {
  return [=](Art& a) {
    int row = 0;
    for (double y = -400; y < 400; y += period, ++row)
      for (double x = -400 + (row % 2) * period / 2; x < 400; x += period) a.EllipseFill(x, y, r, r, c);
  };
}
static std::function<void(Art&)> Checks(TColor c, double size) {
  return [=](Art& a) {
    for (int i = -12; i < 12; ++i)
      for (int j = -12; j < 12; ++j)
        if ((i + j) % 2 == 0) a.PolyFill(Art::RectPts(i * size, j * size, (i + 1) * size, (j + 1) * size), c);
  };
}
static std::function<void(Art&)> Rainbow(double width) {
  static const TColor cols[] = {RGB(230, 30, 30), RGB(255, 150, 0), RGB(255, 230, 0),
                                RGB(60, 180, 60), RGB(40, 110, 220), RGB(140, 60, 200)};
  return [=](Art& a) {
    int k = 0;
    for (double x = -400; x < 400; x += width, ++k) a.PolyFill(Art::RectPts(x, -400, x + width, 400), cols[(k % 6 + 6) % 6]);
  };
}
static std::function<void(Art&)> Speckles(TColor c) {
  return [=](Art& a) {
    unsigned s = 12345;
    auto rnd = [&s] {
      s = s * 1103515245u + 12345u;
      return ((s >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 160; ++i) {
      const double x = -200 + 400 * rnd(), y = -200 + 400 * rnd(), r = 4 + 6 * rnd();
      a.EllipseFill(x, y, r, r * (0.7 + 0.3 * rnd()), c);
    }
  };
}

// Fills with the item's pattern when it has one, else plainly.
void Body(Art& a, const std::vector<PointF>& outline, TColor base, const Params& p, double scale) {
  if (p.key == "striped")
    a.Patterned(outline, base, Stripes(kWhite, 48 * scale, 22 * scale));
  else if (p.key == "dotted")
    a.Patterned(outline, base, Dots(kWhite, 46 * scale, 10 * scale));
  else if (p.key == "checked")
    a.Patterned(outline, base, Checks(kWhite, 30 * scale));
  else if (p.key == "multicolour")
    a.Patterned(outline, base, Rainbow(44 * scale));
  else if (p.key == "speckled")
    a.Patterned(outline, base, Speckles(RGB(140, 90, 50)));
  else
    a.Poly(outline, base);
}

// ---- faces ----

void Face(Art& a, double r, const std::string& mood, TColor skin) {
  a.Ellipse(0, 0, r, r, skin, 6);
  const double ex = r * 0.36, ey = -r * 0.22, er = r * 0.1;
  auto eyes = [&](double rr) {
    a.EllipseFill(-ex, ey, rr, rr * 1.2, kInk);
    a.EllipseFill(ex, ey, rr, rr * 1.2, kInk);
  };
  auto mouthArc = [&](double a0, double a1, double cy, double rx, double ry) {
    a.Polyline(Art::Arc(0, cy, rx, ry, a0, a1), r * 0.07);
  };
  if (mood == "happy" || mood == "colour") {
    eyes(er);
    mouthArc(20, 160, r * 0.05, r * 0.5, r * 0.45);
  } else if (mood == "sad" || mood == "crying") {
    eyes(er);
    mouthArc(200, 340, r * 0.62, r * 0.42, r * 0.3);
    if (mood == "crying") {
      for (int s : {-1, 1}) {
        const double x = s * ex;
        a.Poly({{x, ey + r * 0.15}, {x + r * 0.08, ey + r * 0.38}, {x, ey + r * 0.46}, {x - r * 0.08, ey + r * 0.38}},
               RGB(70, 160, 240), 2, RGB(30, 90, 180));
        a.EllipseFill(x, ey + r * 0.42, r * 0.08, r * 0.07, RGB(70, 160, 240));
      }
    }
  } else if (mood == "angry") {
    eyes(er);
    a.Line({-ex - r * 0.2, ey - r * 0.28}, {-ex + r * 0.16, ey - r * 0.12}, r * 0.08);
    a.Line({ex + r * 0.2, ey - r * 0.28}, {ex - r * 0.16, ey - r * 0.12}, r * 0.08);
    mouthArc(215, 325, r * 0.75, r * 0.38, r * 0.3);
  } else if (mood == "surprised" || mood == "scared") {
    a.Ellipse(-ex, ey, er * 1.9, er * 2.2, kWhite, 4);
    a.Ellipse(ex, ey, er * 1.9, er * 2.2, kWhite, 4);
    a.EllipseFill(-ex, ey, er * 0.9, er * 0.9, kInk);
    a.EllipseFill(ex, ey, er * 0.9, er * 0.9, kInk);
    a.Polyline(Art::Arc(-ex, ey - r * 0.18, r * 0.18, r * 0.12, 200, 340), r * 0.06);
    a.Polyline(Art::Arc(ex, ey - r * 0.18, r * 0.18, r * 0.12, 200, 340), r * 0.06);
    if (mood == "surprised") {
      a.Ellipse(0, r * 0.45, r * 0.16, r * 0.22, RGB(120, 30, 30), 5);
    } else {
      std::vector<PointF> wave;
      for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        wave.push_back({-r * 0.4 + 0.8 * r * t, r * 0.48 + r * 0.07 * std::sin(t * 4 * kPi)});
      }
      a.Polyline(wave, r * 0.06);
    }
  } else if (mood == "sleepy") {
    a.Polyline(Art::Arc(-ex, ey - r * 0.02, r * 0.15, r * 0.1, 20, 160), r * 0.06);
    a.Polyline(Art::Arc(ex, ey - r * 0.02, r * 0.15, r * 0.1, 20, 160), r * 0.06);
    a.Ellipse(0, r * 0.45, r * 0.12, r * 0.1, RGB(120, 30, 30), 5);
    // "z z" drawn as strokes above the head, no font needed.
    auto zed = [&](double x, double y, double s) {
      a.Polyline({{x, y}, {x + s, y}, {x, y + s}, {x + s, y + s}}, 5, kBlue);
    };
    zed(r * 0.75, -r * 1.05, r * 0.22);
    zed(r * 1.05, -r * 1.35, r * 0.16);
  } else if (mood == "laughing") {
    a.Polyline(Art::Arc(-ex, ey + r * 0.05, r * 0.14, r * 0.12, 200, 340), r * 0.07);
    a.Polyline(Art::Arc(ex, ey + r * 0.05, r * 0.14, r * 0.12, 200, 340), r * 0.07);
    std::vector<PointF> mouth = Art::Arc(0, r * 0.12, r * 0.52, r * 0.5, 0, 180);
    a.Poly(mouth, RGB(150, 30, 40), 6);
    a.PolyFill(Art::Arc(0, r * 0.5, r * 0.26, r * 0.1, 180, 360), RGB(240, 110, 120));
  } else {
    eyes(er);
    a.Line({-r * 0.35, r * 0.4}, {r * 0.35, r * 0.4}, r * 0.07);
  }
}

// ---- objects, each centred on (0, 0), about 300 units across ----

void Ball(Art& a, const Params& p) {
  const TColor c = p.Or(kBlue);
  const auto circle = Art::EllipsePts(0, 0, 140, 140, 120);
  if (p.key == "twocolour") {
    a.PolyFill(circle, RGB(230, 30, 30));
    std::vector<PointF> half = Art::Arc(0, 0, 140, 140, -90, 90, 60);
    a.PolyFill(half, RGB(255, 215, 0));
    a.Polyline(circle, 6, kInk, true);
    a.Line({0, -140}, {0, 140}, 5);
    return;
  }
  Body(a, circle, c, p);
  if (p.key != "striped" && p.key != "dotted") a.EllipseFill(-50, -55, 28, 20, Lighter(c, 0.6));
}

void Swatch(Art& a, const Params& p) { a.FillPage(p.colour); }

void House(Art& a, const Params& p) {
  const TColor wall = p.Or(RGB(250, 225, 150));
  a.Rect(-110, -20, 110, 150, wall);
  a.Poly({{-140, -20}, {0, -140}, {140, -20}}, RGB(200, 60, 40));
  a.Rect(-30, 60, 30, 150, kWood);
  a.Rect(45, 10, 95, 60, RGB(170, 215, 250), 4);
  a.Line({70, 10}, {70, 60}, 3);
  a.Rect(-95, 10, -45, 60, RGB(170, 215, 250), 4);
  a.Line({-70, 10}, {-70, 60}, 3);
  a.Rect(55, -115, 85, -55, RGB(160, 60, 40), 4);
}

static bool Inside(const std::vector<PointF>& poly, PointF q) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
        q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

static std::vector<PointF> AppleShape(double rx, double ry) {
  std::vector<PointF> pts;
  for (int i = 0; i < 120; ++i) {
    const double t = 2 * kPi * i / 120;
    double x = std::sin(t), y = -std::cos(t);
    // A dip at the top and a slightly narrower bottom.
    const double dip = 0.22 * std::exp(-std::pow(x / 0.25, 2)) * (y < 0 ? 1 : 0);
    pts.push_back({rx * x * (1 - 0.08 * std::max(0.0, y)), ry * (y + dip)});
  }
  return pts;
}

void Apple(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(220, 30, 30));
  if (p.key == "halved") {
    // Cut in half: white flesh, a red rim, seeds in the middle.
    a.Poly(AppleShape(140, 130), c, 6);
    a.PolyFill(AppleShape(122, 112), RGB(255, 248, 215));
    a.Polyline({{0, -150}, {8, -100}}, 9, kWood);
    for (int i = 0; i < 5; ++i) {
      const double ang = (-90 + 72 * i) * kPi / 180;
      a.Ellipse(30 * std::cos(ang), 10 + 30 * std::sin(ang), 9, 14, RGB(90, 50, 20), 2);
    }
    return;
  }
  auto shape = AppleShape(140, 130);
  a.Poly(shape, c, 6);
  if (p.key == "bitten") {
    // Bites: background over the apple, then the bite's edge where it cuts the apple.
    const PointF bites[] = {{128, -30}, {120, 45}};
    const double r = 52;
    for (auto b : bites) a.EllipseFill(b.x, b.y, r, r, kWhite);
    for (auto b : bites) {
      std::vector<PointF> edge;
      for (auto q : Art::EllipsePts(b.x, b.y, r, r, 90)) {
        bool inOther = false;
        for (auto o : bites)
          if ((o.x != b.x || o.y != b.y) && std::hypot(q.x - o.x, q.y - o.y) < r) inOther = true;
        if (Inside(shape, q) && !inOther) {
          edge.push_back(q);
        } else {
          a.Polyline(edge, 6);
          edge.clear();
        }
      }
      a.Polyline(edge, 6);
    }
  }
  a.Polyline({{0, -120}, {10, -165}}, 10, kWood);
  a.Poly({{10, -145}, {60, -175}, {95, -150}, {50, -130}}, RGB(70, 170, 60), 4);
  if (p.key != "bitten") a.EllipseFill(-65, -40, 20, 32, Lighter(c, 0.55));
}

static std::vector<PointF> HeartShape(double s) {
  std::vector<PointF> pts;
  for (int i = 0; i < 120; ++i) {
    const double t = 2 * kPi * i / 120;
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
    pts.push_back({x * s, y * s + 15 * s / 9});
  }
  return pts;
}

void Heart(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(220, 30, 50));
  a.Poly(HeartShape(9), c, 6);
  a.EllipseFill(-70, -55, 18, 26, Lighter(c, 0.5));
}

void Sun(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(255, 205, 0));
  for (int i = 0; i < 12; ++i) {
    const double ang = 2 * kPi * i / 12;
    const double c0 = std::cos(ang), s0 = std::sin(ang);
    a.Poly({{105 * c0 - 18 * s0, 105 * s0 + 18 * c0}, {165 * c0, 165 * s0}, {105 * c0 + 18 * s0, 105 * s0 - 18 * c0}},
           RGB(255, 170, 0), 4);
  }
  if (p.key == "happy")
    Face(a, 95, "happy", c);
  else
    a.Ellipse(0, 0, 95, 95, c, 6);
}

void Leaf(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(60, 170, 50));
  std::vector<PointF> pts;
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    pts.push_back({-140 + 280 * t, -75 * std::sin(kPi * t) * (1 - 0.2 * t)});
  }
  for (int i = 60; i >= 0; --i) {
    const double t = i / 60.0;
    pts.push_back({-140 + 280 * t, 75 * std::sin(kPi * t) * (1 - 0.2 * t)});
  }
  a.Poly(pts, c, 6);
  const TColor vein = Darker(c, 0.6);
  a.Line({-175, 25}, {125, 0}, 6, vein);
  for (int i = 1; i < 5; ++i) {
    const double x = -130 + 55 * i;
    a.Line({x, 20 - x * 0.08}, {x + 40, -45}, 4, vein);
    a.Line({x, 20 - x * 0.08}, {x + 40, 55}, 4, vein);
  }
}

void Tree(Art& a, const Params& p, double height) {
  const double h = 300 * height;
  const double base = 150;
  const double trunkTop = base - h * 0.45;
  a.Rect(-22, trunkTop, 22, base, kWood);
  const double cr = std::min(110.0, h * 0.4);
  a.Ellipse(0, trunkTop - cr * 0.55, cr, cr * 0.85 + h * 0.06, p.Or(RGB(60, 160, 60)), 6);
}

void Fish(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(255, 140, 0));
  a.Poly({{80, 0}, {160, -70}, {160, 70}}, Darker(c, 0.85), 6);
  a.Ellipse(-20, 0, 120, 75, c, 6);
  a.Poly({{-40, -70}, {10, -110}, {30, -68}}, Darker(c, 0.85), 5);
  a.Ellipse(-85, -18, 16, 16, kWhite, 4);
  a.EllipseFill(-88, -18, 7, 7, kInk);
  if (p.key == "happy")
    a.Polyline(Art::Arc(-105, 18, 22, 16, 20, 160), 6);
  else
    a.Line({-135, 20}, {-110, 22}, 5);
}

void Pencil(Art& a, const Params& p, double length, double thick) {
  const double L = 340 * length, T = 40 * thick;
  const double left = -L / 2, right = L / 2, tip = std::max(30.0, T * 1.4);
  const TColor body = p.Or(RGB(255, 200, 0));
  auto piece = [&](double x0, double x1, double dy, bool eraser, bool point, bool jaggedLeft, bool jaggedRight) {
    std::vector<PointF> pts;
    pts.push_back({x0, dy - T / 2});
    if (jaggedRight) {
      pts.push_back({x1, dy - T / 2});
      for (int i = 1; i <= 4; ++i) pts.push_back({x1 + (i % 2 ? 12 : -4), dy - T / 2 + T * i / 4});
    } else {
      pts.push_back({x1, dy - T / 2});
      pts.push_back({x1, dy + T / 2});
    }
    pts.push_back({x0, dy + T / 2});
    if (jaggedLeft)
      for (int i = 3; i >= 1; --i) pts.push_back({x0 + (i % 2 ? -12 : 4), dy - T / 2 + T * i / 4});
    a.Poly(pts, body, 5);
    a.Line({x0 + 4, dy}, {x1 - 4, dy}, 2, Darker(body, 0.75));
    if (eraser) {
      a.Rect(x0 - 30, dy - T / 2, x0 - 2, dy + T / 2, RGB(250, 140, 160), 5);
      a.Rect(x0 - 4, dy - T / 2 - 2, x0 + 14, dy + T / 2 + 2, RGB(190, 190, 200), 4);
    }
    if (point) {
      a.Poly({{x1, dy - T / 2}, {x1 + tip, dy}, {x1, dy + T / 2}}, RGB(245, 215, 165), 5);
      a.Poly({{x1 + tip * 0.62, dy - T * 0.19}, {x1 + tip, dy}, {x1 + tip * 0.62, dy + T * 0.19}}, kInk, 2);
    }
  };
  if (p.key == "broken") {
    piece(left + 20, -15, 12, true, false, false, true);
    piece(15, right - tip, -12, false, true, true, false);
    return;
  }
  piece(left + 20, right - tip, 0, true, true, false, false);
}

void Snake(Art& a, const Params& p, double length) {
  const TColor c = p.Or(RGB(70, 170, 60));
  const double L = 330 * length;
  std::vector<PointF> body;
  const int n = 80;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    body.push_back({-L / 2 + L * t, 28 * std::sin(t * (2 + 3 * length) * kPi)});
  }
  const PointF head = body.back();
  a.Polyline(body, 44, kInk);
  a.Polyline(body, 32, c);
  a.Line({head.x + 28, head.y}, {head.x + 52, head.y}, 4, RGB(220, 30, 30));
  a.Ellipse(head.x + 8, head.y, 30, 22, c, 5);
  a.EllipseFill(head.x + 14, head.y - 8, 5, 5, kInk);
}

void Tower(Art& a, const Params& p, double height) {
  const double h = 330 * height, base = 165, top = base - h, w = 70;
  const TColor stone = p.Or(RGB(190, 180, 165));
  a.Rect(-w, top, w, base, stone);
  for (int i = 0; i < 3; ++i) a.Rect(-w + i * 2 * w / 2.5 - 2, top - 28, -w + i * 2 * w / 2.5 + 26, top, stone, 5);
  for (double y = top + 30; y < base - 10; y += 34) a.Line({-w + 5, y}, {w - 5, y}, 2, Darker(stone, 0.7));
  a.Poly(Art::Arc(0, base - 45, 26, 26, 180, 360), kWood, 0);
  a.Rect(-26, base - 45, 26, base, kWood);
  if (h > 180) a.Rect(-14, top + 30, 14, top + 70, RGB(60, 60, 80), 4);
}

void Glass(Art& a, const Params& p) {
  const std::vector<PointF> glass = {{-85, -140}, {85, -140}, {65, 140}, {-65, 140}};
  a.PolyFill(glass, RGB(232, 244, 250));
  if (p.key == "full") {
    a.PolyFill({{-81, -115}, {81, -115}, {65, 138}, {-65, 138}}, RGB(60, 150, 230));
    a.EllipseFill(0, -115, 81, 10, RGB(130, 195, 245));
  }
  a.Polyline(glass, 6, kInk, true);
  a.Line({-55, -105}, {-44, 100}, 8, kWhite);
}

void Cup(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(220, 60, 60));
  a.Ellipse(110, 10, 55, 60, kWhite, 18, kInk);
  a.Ellipse(110, 10, 55, 60, kWhite, 10, c);
  a.Rect(-110, -90, 110, 130, c, 6);
  a.EllipseFill(0, 130, 110, 18, c);
  a.Polyline(Art::Arc(0, 130, 110, 18, 0, 180), 6);
  a.Ellipse(0, -90, 110, 22, RGB(245, 245, 245), 6);
  if (p.key == "full") {
    a.Ellipse(0, -88, 96, 16, RGB(120, 70, 30), 0);
    for (int s = -1; s <= 1; ++s) {
      std::vector<PointF> steam;
      for (int i = 0; i <= 20; ++i) steam.push_back({s * 40 + 10 * std::sin(i * 0.6), -120.0 - i * 4});
      a.Polyline(steam, 5, RGB(170, 170, 170));
    }
  } else if (p.key == "empty") {
    a.Polyline(Art::Arc(0, -78, 90, 14, 200, 340), 4, RGB(190, 190, 190));
  }
}

void Box(Art& a, const Params& p) {
  const TColor card = p.Or(RGB(210, 160, 100));
  const TColor side = Darker(card, 0.8), top = Lighter(card, 0.25);
  // A cube seen from the front and a little above.
  const double l = -120, r = 80, t = -40, b = 140, dx = 50, dy = -40;
  a.Poly({{l, t}, {r, t}, {r, b}, {l, b}}, card);
  a.Poly({{r, t}, {r + dx, t + dy}, {r + dx, b + dy}, {r, b}}, side);
  if (p.key == "open") {
    a.Poly({{l, t}, {r, t}, {r + dx, t + dy}, {l + dx, t + dy}}, RGB(90, 60, 30));
    a.Poly({{l, t}, {l - 40, t - 70}, {l + dx - 40, t + dy - 70}, {l + dx, t + dy}}, top);
    a.Poly({{r, t}, {r + 30, t + 75}, {r + dx + 30, t + dy + 75}, {r + dx, t + dy}}, side);
    a.Poly({{l + dx, t + dy}, {l + dx + 10, t + dy - 80}, {r + dx + 10, t + dy - 80}, {r + dx, t + dy}}, top);
  } else {
    a.Poly({{l, t}, {r, t}, {r + dx, t + dy}, {l + dx, t + dy}}, top);
    a.Line({(l + l + dx) / 2 + 50, t + dy / 2}, {(r + r + dx) / 2 - 50, t + dy / 2}, 4, Darker(card, 0.6));
    a.Rect(-45, t, 5, b, RGB(235, 215, 170), 3);
  }
}

void Book(Art& a, const Params& p, double thick) {
  const TColor cover = p.Or(RGB(40, 90, 190));
  const double h = 130 * thick, l = -150, r = 120, dx = 40, dy = -45;
  const double top = -h / 2 + 20, bottom = h / 2 + 20;
  a.Poly({{l, top}, {r, top}, {r + dx, top + dy}, {l + dx, top + dy}}, cover);
  a.Poly({{l, top}, {r, top}, {r, bottom}, {l, bottom}}, RGB(250, 245, 225));
  for (double y = top + 8; y < bottom - 4; y += 9) a.Line({l + 10, y}, {r - 4, y}, 1.5, RGB(200, 190, 160));
  a.Poly({{r, top}, {r + dx, top + dy}, {r + dx, bottom + dy}, {r, bottom}}, Darker(cover, 0.8));
  a.Rect(l - 6, bottom - 2, r + 2, bottom + 10, cover, 4);
}

void Road(Art& a, const Params& p, double width) {
  a.FillPage(kGrass);
  a.PageRect(0, 0, 480, 150, kSky);
  const TColor asphalt = RGB(95, 95, 100);
  if (p.key == "winding") {
    std::vector<PointF> left, right, centre;
    for (int i = 0; i <= 60; ++i) {
      const double t = i / 60.0;
      const double y = 240 - 330 * t;
      const double x = 110 * std::sin(t * 2.6 * kPi) * (1 - 0.5 * t);
      const double w = 90 * (1 - 0.8 * t) + 6;
      left.push_back({x - w, y});
      right.push_back({x + w, y});
      centre.push_back({x, y});
    }
    std::vector<PointF> poly = left;
    poly.insert(poly.end(), right.rbegin(), right.rend());
    a.Poly(poly, asphalt, 4);
    for (std::size_t i = 0; i + 3 < centre.size(); i += 6) a.Line(centre[i], centre[i + 3], 4, kWhite);
    return;
  }
  const double wb = 200 * width, wt = 16 * width;
  a.Poly({{-wb, 240}, {wb, 240}, {wt, -90}, {-wt, -90}}, asphalt, 4);
  for (int i = 0; i < 6; ++i) {
    const double t0 = i / 6.0, t1 = t0 + 0.08;
    const double y0 = 240 - 330 * t0, y1 = 240 - 330 * t1;
    a.Line({0, y0}, {0, y1}, std::max(1.5, 8 * width * (1 - t0)), kWhite);
  }
}

void Candle(Art& a, const Params& p, double thick) {
  const double w = 55 * thick, top = -40, base = 150;
  const TColor wax = p.Or(RGB(250, 240, 215));
  a.Ellipse(0, base, 120, 22, RGB(200, 170, 60), 5);
  a.Rect(-w, top, w, base - 6, wax, 5);
  a.Ellipse(0, top, w, w * 0.25, Lighter(wax, 0.4), 4);
  a.Line({0, top}, {0, top - 30}, 5);
  if (p.key == "lit") {
    a.EllipseFill(0, top - 80, 60, 75, RGB(255, 245, 190));
    std::vector<PointF> flame;
    for (int i = 0; i < 60; ++i) {
      const double t = 2 * kPi * i / 60;
      const double s = std::sin(t), c = std::cos(t);
      flame.push_back({22 * s * (0.6 + 0.4 * c), top - 75 - 50 * c + 10});
    }
    a.Poly(flame, RGB(255, 160, 0), 3, RGB(230, 90, 0));
    a.EllipseFill(0, top - 55, 8, 16, RGB(255, 240, 120));
  } else if (p.key == "unlit") {
    std::vector<PointF> smoke;
    for (int i = 0; i <= 30; ++i) smoke.push_back({12 * std::sin(i * 0.45), top - 34.0 - i * 4});
    a.Polyline(smoke, 5, RGB(160, 160, 160));
  }
}

void Cloud(Art& a, const Params& p) {
  const bool dark = p.key == "dark";
  a.FillPage(dark ? RGB(150, 160, 175) : kSky);
  const TColor c = dark ? RGB(80, 85, 95) : p.Or(kWhite);
  const double bumps[][3] = {{-90, 10, 60}, {-30, -40, 75}, {50, -30, 70}, {105, 15, 55}, {0, 25, 70}};
  for (auto& b : bumps) a.Ellipse(b[0], b[1], b[2], b[2], c, 10);
  for (auto& b : bumps) a.EllipseFill(b[0], b[1], b[2] - 4, b[2] - 4, c);
  a.PolyFill(Art::RectPts(-100, 10, 110, 70), c);
  a.Line({-105, 74}, {115, 74}, 6, kInk);
  if (dark)
    for (int i = 0; i < 9; ++i) {
      const double x = -100 + 25 * i, y = 105 + (i % 3) * 28;
      a.Line({x, y}, {x - 8, y + 26}, 6, RGB(40, 120, 220));
    }
  if (p.key == "sad") {
    a.EllipseFill(-40, -5, 9, 11, kInk);
    a.EllipseFill(40, -5, 9, 11, kInk);
    a.Polyline(Art::Arc(0, 55, 38, 24, 200, 340), 6);
  }
}

void Balloon(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(230, 40, 40));
  std::vector<PointF> string;
  for (int i = 0; i <= 30; ++i) string.push_back({10 * std::sin(i * 0.35), 75.0 + i * 5});
  a.Polyline(string, 4, RGB(90, 90, 90));
  a.Poly({{0, 62}, {-14, 80}, {14, 80}}, Darker(c, 0.8), 4);
  const auto shape = Art::EllipsePts(0, -60, 100, 122, 120);
  if (p.key == "multicolour")
    a.Patterned(shape, c, Rainbow(34));
  else
    Body(a, shape, c, p);
  if (p.key == "colour" || p.key.empty()) a.EllipseFill(-45, -110, 18, 28, Lighter(c, 0.55));
}

void Flower(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(230, 50, 80));
  a.Line({0, 20}, {0, 175}, 12, RGB(50, 140, 50));
  a.Poly({{0, 120}, {60, 80}, {90, 100}, {40, 135}}, RGB(70, 170, 60), 4);
  for (int i = 0; i < 6; ++i) {
    const double ang = 2 * kPi * i / 6;
    a.Ellipse(70 * std::cos(ang), -50 + 70 * std::sin(ang), 45, 45, c, 5);
  }
  a.Ellipse(0, -50, 42, 42, RGB(255, 205, 0), 5);
}

void Scarf(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(220, 40, 40));
  std::vector<PointF> top, bottom;
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    const double x = -170 + 340 * t, y = 25 * std::sin(t * 2 * kPi);
    top.push_back({x, y - 50});
    bottom.push_back({x, y + 50});
  }
  std::vector<PointF> band = top;
  band.insert(band.end(), bottom.rbegin(), bottom.rend());
  Body(a, band, c, p, 0.9);
  for (int i = 0; i < 6; ++i) {
    const double y = -45 + 18 * i;
    a.Line({-172, y}, {-200, y}, 5, Darker(c, 0.8));
    a.Line({172, y}, {200, y}, 5, Darker(c, 0.8));
  }
}

void Shirt(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(40, 120, 220));
  const std::vector<PointF> shirt = {{-40, -140}, {-150, -95}, {-185, -10}, {-115, 15}, {-105, -35}, {-105, 150},
                                     {105, 150},  {105, -35},  {115, 15},   {185, -10},  {150, -95},  {40, -140},
                                     {25, -115},  {0, -108},   {-25, -115}};
  Body(a, shirt, c, p, 0.9);
}

void Sock(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(60, 120, 210));
  const std::vector<PointF> sock = {{-40, -160}, {60, -160}, {60, 40},  {150, 75},  {175, 120}, {150, 160},
                                    {20, 160},   {-40, 120}, {-60, 70}, {-45, 0}};
  a.Poly(sock, c);
  a.PolyFill(Art::RectPts(-38, -160, 58, -120), Lighter(c, 0.5));
  a.Polyline({{-42, -120}, {60, -120}}, 5);
  if (p.key == "holey") {
    a.Ellipse(125, 118, 24, 18, kWhite, 5);
    a.Ellipse(-20, 95, 20, 24, kWhite, 5);
    a.Ellipse(10, -40, 16, 12, kWhite, 5);
  }
}

void Block(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(40, 120, 220));
  std::vector<PointF> shape;
  if (p.key == "round")
    shape = Art::EllipsePts(0, 0, 130, 130, 120);
  else if (p.key == "square")
    shape = Art::RectPts(-120, -120, 120, 120);
  else if (p.key == "triangle")
    shape = {{0, -135}, {150, 120}, {-150, 120}};
  else if (p.key == "rect")
    shape = Art::RectPts(-180, -80, 180, 80);
  else if (p.key == "oval")
    shape = Art::EllipsePts(0, 0, 175, 100, 120);
  else if (p.key == "hex")
    shape = Art::RegularPolygon(0, 0, 140, 6, 0);
  std::vector<PointF> depth;
  for (auto q : shape) depth.push_back({q.x + 18, q.y + 18});
  a.Poly(depth, Darker(c, 0.65));
  a.Poly(shape, c);
}

void LineShape(Art& a, const Params& p) {
  std::vector<PointF> pts;
  if (p.key == "straight") {
    pts = {{-190, 0}, {190, 0}};
  } else if (p.key == "wavy") {
    for (int i = 0; i <= 100; ++i) pts.push_back({-190 + 3.8 * i, 50 * std::sin(i / 100.0 * 6 * kPi)});
  } else if (p.key == "zigzag") {
    for (int i = 0; i <= 8; ++i) pts.push_back({-190 + 47.5 * i, i % 2 ? -60.0 : 60.0});
  } else if (p.key == "winding") {
    for (int i = 0; i <= 120; ++i) {
      const double t = i / 120.0;
      pts.push_back({-180 + 360 * t, 120 * std::sin(t * 3 * kPi)});
    }
  } else {  // crooked: bent at a few irregular places
    pts = {{-190, 30}, {-110, -10}, {-60, 50}, {20, -40}, {90, 20}, {190, -30}};
  }
  a.Polyline(pts, 16, kInk);
}

void Egg(Art& a, const Params& p) {
  std::vector<PointF> egg;
  for (int i = 0; i < 120; ++i) {
    const double t = 2 * kPi * i / 120;
    const double y = -std::cos(t);
    egg.push_back({105 * std::sin(t) * (1 - 0.18 * y), 145 * y + 10});
  }
  const TColor shell = p.Or(RGB(250, 235, 205));
  Body(a, egg, shell, p);
  if (p.key == "cracked")
    a.Polyline({{-98, -5}, {-60, -35}, {-30, 5}, {5, -40}, {35, 0}, {70, -35}, {100, -10}}, 6);
}

void Star(Art& a, const Params& p) {
  const TColor c = p.Or(RGB(255, 205, 0));
  a.Poly(Art::Star(0, 10, 160, 66, 5), c, 6);
  if (p.hasColour) a.PolyFill(Art::Star(-5, 0, 60, 26, 5), Lighter(c, 0.6));
}

void Sky(Art& a, const Params& p) {
  if (p.key == "starry") {
    a.FillPage(RGB(20, 30, 80));
    const double stars[][3] = {{-170, -160, 22}, {-60, -120, 30}, {70, -170, 20}, {160, -90, 28}, {-150, -20, 26},
                               {0, -20, 34},     {130, 30, 22},   {-90, 90, 30},  {60, 120, 26},  {180, 170, 20},
                               {-180, 180, 18},  {-10, 190, 22}};
    for (auto& s : stars) a.Poly(Art::Star(s[0], s[1], s[2], s[2] * 0.45, 5), RGB(255, 230, 90), 0);
  } else {
    a.FillPage(RGB(110, 185, 245));
    Params sun;
    a.SetXform({300, 170, 0.85, 0.85});
    Sun(a, sun);
    a.SetXform({140, 330, 0.6, 0.6});
    Params cloud;
    cloud.hasColour = true;
    cloud.colour = kWhite;
    const double bumps[][3] = {{-90, 10, 60}, {-30, -40, 75}, {50, -30, 70}, {105, 15, 55}, {0, 25, 70}};
    for (auto& b : bumps) a.EllipseFill(b[0], b[1], b[2], b[2], kWhite);
  }
}

}  // namespace kalmira::demo
