#pragma once
// The progress plot's drawing, written once for every surface it lands on: the window's
// painter (pixels) and the PDF report (vectors). A surface offers the painter's calls used
// here: Save, Restore, ClipTo, FillRect, FrameRect, SetFont, TextOut, TextWidth, Polyline
// and FillEllipse, in the painter's coordinates and colours.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "forms/render/painter.h"
#include "host/report.h"
#include "text/datetime.h"

namespace kalmira::host {

namespace plot_detail {
inline constexpr render::TColor kInk = render::RGB(40, 40, 40);
inline constexpr render::TColor kGrid = render::RGB(225, 225, 225);
inline constexpr render::TColor kLevel = render::RGB(30, 90, 200);
inline constexpr render::TColor kShare = render::RGB(20, 150, 60);

inline render::FontSpec Font(int px, bool bold = false) {
  render::FontSpec f;
  f.Name = "Arial";
  f.Height = -px;
  f.Bold = bold;
  return f;
}
}  // namespace plot_detail

template <class Surface>
void DrawProgressOn(Surface& p, const render::Rect& area, const std::vector<ProgressPoint>& points,
                    const std::string& title) {
  using render::PointF;
  using render::Rect;
  using render::RGB;
  p.Save();
  p.ClipTo(area);
  p.FillRect(area, RGB(255, 255, 255));
  p.SetFont(plot_detail::Font(14, true));
  p.TextOut(area.left + 10, area.top + 6, AnsiString::FromUtf8(title), plot_detail::kInk);

  // Legend under the title.
  p.SetFont(plot_detail::Font(12));
  int ly = area.top + 28;
  p.FillRect(Rect::XYWH(area.left + 10, ly + 5, 16, 3), plot_detail::kLevel);
  const AnsiString level = "poziom"_cp, share = "poprawne odpowiedzi [%]"_cp;
  p.TextOut(area.left + 30, ly, level, plot_detail::kInk);
  int lx = area.left + 40 + p.TextWidth(level);
  p.FillRect(Rect::XYWH(lx, ly + 5, 16, 3), plot_detail::kShare);
  p.TextOut(lx + 20, ly, share, plot_detail::kInk);

  Rect plot{area.left + 44, area.top + 52, area.right - 44, area.bottom - 34};
  if (plot.Width() < 40 || plot.Height() < 40) {
    p.Restore();
    return;
  }
  int maxLevel = 16;
  for (const ProgressPoint& pt : points)
    if (pt.level) maxLevel = std::max(maxLevel, *pt.level);

  // Grid with the level scale on the left and the percentage on the right.
  for (int i = 0; i <= 4; ++i) {
    int y = plot.bottom - 1 - (plot.Height() - 1) * i / 4;
    p.FillRect({plot.left, y, plot.right, y + 1}, plot_detail::kGrid);
    AnsiString pct = AnsiString(std::to_string(25 * i));
    p.TextOut(plot.right + 6, y - 7, pct, plot_detail::kShare);
  }
  for (int lv = 1; lv <= maxLevel; lv += maxLevel > 20 ? 5 : 3) {
    int y = plot.bottom - 1 - (plot.Height() - 1) * (lv - 1) / std::max(1, maxLevel - 1);
    AnsiString t = AnsiString(std::to_string(lv));
    p.FillRect({plot.left - 4, y, plot.left, y + 1}, plot_detail::kLevel);
    p.TextOut(plot.left - 8 - p.TextWidth(t), y - 7, t, plot_detail::kLevel);
  }
  p.FrameRect(plot, RGB(150, 150, 150));

  if (points.empty()) {
    const AnsiString none = "Brak treningów"_cp;
    p.TextOut(plot.left + (plot.Width() - p.TextWidth(none)) / 2, plot.top + plot.Height() / 2 - 7, none, plot_detail::kInk);
    p.Restore();
    return;
  }

  const int n = static_cast<int>(points.size());
  auto xOf = [&](int i) {
    return n == 1 ? plot.left + plot.Width() / 2.0 : plot.left + 12 + (plot.Width() - 24.0) * i / (n - 1);
  };
  auto yLevel = [&](int lv) {
    return plot.bottom - 1 - (plot.Height() - 1.0) * (lv - 1) / std::max(1, maxLevel - 1);
  };
  auto yShare = [&](double s) { return plot.bottom - 1 - (plot.Height() - 1.0) * std::clamp(s, 0.0, 1.0); };

  // Dates under the axis, as many as fit.
  int labelEvery = std::max(1, (n * 70 + plot.Width() - 1) / std::max(1, plot.Width()));
  for (int i = 0; i < n; i += labelEvery) {
    double when = points[static_cast<std::size_t>(i)].when;
    if (!std::isfinite(when) || when < -657434.0 || when > 2958465.0) continue;
    AnsiString d = FormatDateTime("dd.mm", when);
    int x = static_cast<int>(xOf(i));
    p.FillRect({x, plot.bottom, x + 1, plot.bottom + 4}, RGB(150, 150, 150));
    p.TextOut(x - p.TextWidth(d) / 2, plot.bottom + 6, d, plot_detail::kInk);
  }

  // The line runs through the trainings that have the figure; one without answers stays
  // on the date axis only.
  auto series = [&](auto value, auto yOf, render::TColor colour, bool square) {
    std::vector<PointF> run;
    for (int i = 0; i < n; ++i)
      if (auto v = value(points[static_cast<std::size_t>(i)])) run.push_back({xOf(i), yOf(*v)});
    if (run.size() >= 2) p.Polyline(run, colour, 2.0);
    for (int i = 0; i < n; ++i) {
      auto v = value(points[static_cast<std::size_t>(i)]);
      if (!v) continue;
      PointF c{xOf(i), yOf(*v)};
      if (square) p.FillRect(Rect::XYWH(static_cast<int>(c.x) - 3, static_cast<int>(c.y) - 3, 7, 7), colour);
      else p.FillEllipse(c, 4, 4, colour);
    }
  };
  series([](const ProgressPoint& pt) { return pt.shareRight; }, yShare, plot_detail::kShare, true);
  series([](const ProgressPoint& pt) { return pt.level; }, yLevel, plot_detail::kLevel, false);
  p.Restore();
}

}  // namespace kalmira::host
