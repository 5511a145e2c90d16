#pragma once
// The progress plot: the level reached and the share of right answers over a patient's
// trainings. The same drawing serves the PNG of `kalmira-host progress` and the progress
// view of the main window.
#include <string>
#include <vector>

#include "forms/ext_ctrls.h"
#include "forms/render/painter.h"
#include "host/report.h"

namespace kalmira::host {

// The plot's title for a patient (UTF-8).
std::string ProgressTitle(const std::string& patient);

// Draws into `area` of the painter's current coordinates. `title` is UTF-8.
void DrawProgress(render::Painter& p, const render::Rect& area, const std::vector<ProgressPoint>& points,
                  const std::string& title);
// A whole picture of width x height, written as PNG; false when the file cannot be
// written, with one sentence naming the file and the system's reason in `why`. An older
// file of that name is replaced only once the new one is wholly on disk.
bool SaveProgressPng(const std::vector<ProgressPoint>& points, const std::string& title, int width, int height,
                     const std::string& path, std::string* why = nullptr);

// The plot as a control of the host's window.
class TProgressView : public TGraphicControl {
 public:
  explicit TProgressView(TComponent* owner) : TGraphicControl(owner) {}
  AnsiString ClassName() const override { return "TProgressView"; }
  void SetData(std::vector<ProgressPoint> points, std::string title);
  const std::vector<ProgressPoint>& Points() const { return points_; }
  void Paint(TCanvas& canvas) override;

 private:
  std::vector<ProgressPoint> points_;
  std::string title_;
};

}  // namespace kalmira::host
