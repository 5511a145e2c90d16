/*
 * Turns captions into plain text and paints the small pieces that controls share, such as dotted
 * frames, arrows and embossed text. DrawCaption relies on StripAccel for both the visible text and
 * the place of the underline. The helpers keep no state between calls and paint with whatever
 * origin and clip the painter has.
 */
#include "forms/control_paint.h"

#include <algorithm>

namespace kalmira::ctrl_paint {

// Only the first single '&' sets the index; later ones are dropped, as is one at the very end.
// "A&&B &Save" gives "A&B Save" with index 4, counted in the stripped text.
AnsiString StripAccel(const AnsiString& s, int* underlined) {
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

// Empty input gives one empty line, and a final newline adds one: "a\r\nb\n" gives "a", "b" and
// "".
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

void FillAround(render::Painter& p, const Rect& r, const Rect& hole, TColor c) {
  const Rect h = hole.Intersect(r);
  if (h.Empty()) {
    p.FillRect(r, c);
    return;
  }
  // The strips above and below span the full width and the side strips only the hole's height, so
  // no pixel is filled twice.
  p.FillRect({r.left, r.top, r.right, h.top}, c);
  p.FillRect({r.left, h.bottom, r.right, r.bottom}, c);
  p.FillRect({r.left, h.top, h.left, h.bottom}, c);
  p.FillRect({h.right, h.top, r.right, h.bottom}, c);
}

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
    // The highlight copy goes down first, one pixel right and down, so the shadow-coloured text
    // drawn next lies over it.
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

void Triangle(render::Painter& p, const Rect& r, bool up, TColor c, bool horizontal) {
  int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
  // For horizontal arrows `up` means pointing right. A 16x16 rectangle at the origin gives s = 4
  // and centre (8, 8), so the upward arrow has corners (4, 11), (13, 11) and (8, 5).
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

}  // namespace kalmira::ctrl_paint
