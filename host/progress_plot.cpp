#include "host/progress_plot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "forms/render/png.h"
#include "text/datetime.h"

namespace kalmira::host {

namespace {
using render::Point;
using render::PointF;
using render::Rect;
using render::RGB;

constexpr render::TColor kInk = RGB(40, 40, 40);
constexpr render::TColor kGrid = RGB(225, 225, 225);
constexpr render::TColor kLevel = RGB(30, 90, 200);
constexpr render::TColor kShare = RGB(20, 150, 60);

render::FontSpec Font(int px, bool bold = false) {
  render::FontSpec f;
  f.Name = "Arial";
  f.Height = -px;
  f.Bold = bold;
  return f;
}

AnsiString Cp(const std::string& utf8) { return AnsiString::FromUtf8(utf8); }
}  // namespace

std::string ProgressTitle(const std::string& patient) { return "Postępy: " + patient; }

void DrawProgress(render::Painter& p, const Rect& area, const std::vector<ProgressPoint>& points,
                  const std::string& title) {
  p.Save();
  p.ClipTo(area);
  p.FillRect(area, RGB(255, 255, 255));
  p.SetFont(Font(14, true));
  p.TextOut(area.left + 10, area.top + 6, Cp(title), kInk);

  // Legend under the title.
  p.SetFont(Font(12));
  int ly = area.top + 28;
  p.FillRect(Rect::XYWH(area.left + 10, ly + 5, 16, 3), kLevel);
  const AnsiString level = "poziom"_cp, share = "poprawne odpowiedzi [%]"_cp;
  p.TextOut(area.left + 30, ly, level, kInk);
  int lx = area.left + 40 + p.TextWidth(level);
  p.FillRect(Rect::XYWH(lx, ly + 5, 16, 3), kShare);
  p.TextOut(lx + 20, ly, share, kInk);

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
    p.FillRect({plot.left, y, plot.right, y + 1}, kGrid);
    AnsiString pct = AnsiString(std::to_string(25 * i));
    p.TextOut(plot.right + 6, y - 7, pct, kShare);
  }
  for (int lv = 1; lv <= maxLevel; lv += maxLevel > 20 ? 5 : 3) {
    int y = plot.bottom - 1 - (plot.Height() - 1) * (lv - 1) / std::max(1, maxLevel - 1);
    AnsiString t = AnsiString(std::to_string(lv));
    p.FillRect({plot.left - 4, y, plot.left, y + 1}, kLevel);
    p.TextOut(plot.left - 8 - p.TextWidth(t), y - 7, t, kLevel);
  }
  p.FrameRect(plot, RGB(150, 150, 150));

  if (points.empty()) {
    const AnsiString none = "Brak treningów"_cp;
    p.TextOut(plot.left + (plot.Width() - p.TextWidth(none)) / 2, plot.top + plot.Height() / 2 - 7, none, kInk);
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
    p.TextOut(x - p.TextWidth(d) / 2, plot.bottom + 6, d, kInk);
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
  series([](const ProgressPoint& pt) { return pt.shareRight; }, yShare, kShare, true);
  series([](const ProgressPoint& pt) { return pt.level; }, yLevel, kLevel, false);
  p.Restore();
}

bool SaveProgressPng(const std::vector<ProgressPoint>& points, const std::string& title, int width, int height,
                     const std::string& path, std::string* why) {
  render::Bitmap bmp(std::max(120, width), std::max(120, height), 0xFFFFFFFFu);
  {
    render::Painter p(bmp);
    DrawProgress(p, {0, 0, bmp.Width(), bmp.Height()}, points, title);
  }
  errno = 0;
  if (render::SavePng(bmp, path)) return true;
  if (why) *why = errno ? std::strerror(errno) : "nieznany błąd zapisu";
  return false;
}

void TProgressView::SetData(std::vector<ProgressPoint> points, std::string title) {
  points_ = std::move(points);
  title_ = std::move(title);
  Invalidate();
}

void TProgressView::Paint(TCanvas& canvas) {
  if (render::Painter* p = canvas.Painter()) DrawProgress(*p, ClientRect(), points_, title_);
}

}  // namespace kalmira::host
