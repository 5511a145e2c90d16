/*
 * Binds the shared drawing template to the pixel painter, so the PNG export and the window control
 * both go through DrawProgress and show the same plot.
 */
#include "host/progress_plot.h"

#include <algorithm>

#include "host/output_file.h"
#include "host/progress_plot_draw.h"

namespace kalmira::host {

std::string ProgressTitle(const std::string& patient) { return "Postępy: " + patient; }

void DrawProgress(render::Painter& p, const render::Rect& area, const std::vector<ProgressPoint>& points,
                  const std::string& title) {
  DrawProgressOn(p, area, points, title);
}

bool SaveProgressPng(const std::vector<ProgressPoint>& points, const std::string& title, int width, int height,
                     const std::string& path, std::string* why) {
  // At least 120 each way, so a zero or negative size still gives a bitmap to draw on.
  render::Bitmap bmp(std::max(120, width), std::max(120, height), 0xFFFFFFFFu);
  {
    // The inner scope ends the painter before the bitmap is written out.
    render::Painter p(bmp);
    DrawProgress(p, {0, 0, bmp.Width(), bmp.Height()}, points, title);
  }
  std::string error;
  if (SavePngFile(bmp, path, error)) return true;
  if (why) *why = error;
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
