#pragma once
// The objects, faces and patterns the demo pictures are drawn from. Each object is
// centred on (0, 0) in local units, about 300 across; the caller places it.
#include <string>
#include <vector>

#include "art.h"

namespace kalmira::demo {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr TColor kSky = render::RGB(190, 225, 250);
inline constexpr TColor kGrass = render::RGB(120, 190, 90);
inline constexpr TColor kWood = render::RGB(150, 95, 45);
inline constexpr TColor kFaceYellow = render::RGB(255, 215, 60);
inline constexpr TColor kBlue = render::RGB(40, 110, 220);

// What a picture shows besides its object: a key such as "big" or "striped", and a colour.
struct Params {
  std::string key;  // the property without a colour
  bool hasColour = false;
  TColor colour = 0;
  TColor Or(TColor fallback) const { return hasColour ? colour : fallback; }
};
void Body(Art& a, const std::vector<PointF>& outline, TColor base, const Params& p, double scale = 1);
void Face(Art& a, double r, const std::string& mood, TColor skin = kFaceYellow);
// The whole page in the property's colour.
void Swatch(Art& a, const Params& p);
void Ball(Art& a, const Params& p);
void House(Art& a, const Params& p);
void Apple(Art& a, const Params& p);
void Heart(Art& a, const Params& p);
void Sun(Art& a, const Params& p);
void Leaf(Art& a, const Params& p);
void Tree(Art& a, const Params& p, double height);
void Fish(Art& a, const Params& p);
void Pencil(Art& a, const Params& p, double length, double thick);
void Snake(Art& a, const Params& p, double length);
void Tower(Art& a, const Params& p, double height);
void Glass(Art& a, const Params& p);
void Cup(Art& a, const Params& p);
void Box(Art& a, const Params& p);
void Book(Art& a, const Params& p, double thick);
void Road(Art& a, const Params& p, double width);
void Candle(Art& a, const Params& p, double thick);
void Cloud(Art& a, const Params& p);
void Balloon(Art& a, const Params& p);
void Flower(Art& a, const Params& p);
void Scarf(Art& a, const Params& p);
void Shirt(Art& a, const Params& p);
void Sock(Art& a, const Params& p);
void Block(Art& a, const Params& p);
void LineShape(Art& a, const Params& p);
void Egg(Art& a, const Params& p);
void Star(Art& a, const Params& p);
void Sky(Art& a, const Params& p);

}  // namespace kalmira::demo
