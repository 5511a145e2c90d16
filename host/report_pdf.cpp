/*
 * Turns a patient's trainings into an A4 PDF and does the date and sum work behind it.
 * WritePatientReport checks the fonts, opens the output, plans the page breaks, then draws
 * heading, plot, table and summary from top to bottom on one cairo context. Cairo hands the PDF
 * bytes to WriteToFd as they arise, and the file is committed only after the surface has been
 * finished and its status read. Page draws the report's own text and lines in points, while
 * CairoPlotSurface offers the plot code a painter with pixel-style calls on the same context.
 * PeriodText and Totals take the first and last training as the ends of the period, so the list
 * must be sorted by start time.
 */
#include "host/report_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>

#include "host/output_file.h"
#include "host/progress_plot.h"
#include "host/progress_plot_draw.h"
#include "host/report.h"
#include "text/datetime.h"

namespace kalmira::host {

namespace {

// The same files the window's text comes from, by path, so every machine draws alike.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/liberation2";

// A4 in points, and the printable block.
constexpr double kPageW = 595.276, kPageH = 841.890;
// Left, right and top margin alike: pages after the first start their table at y = 40.
constexpr double kMargin = 40;
constexpr double kRight = kPageW - kMargin;
constexpr double kRowH = 14;
// 841.89 - 56 = 785.89. The footer's rule is drawn 42 points above the page edge, so table rows
// stop 14 points before it.
constexpr double kTableBottom = kPageH - 56;  // the page number lies below

// Liberation Sans regular and bold as cairo faces, loaded once per process.
class Fonts {
 public:
  // The function-local static is built on the first call, so FreeType and both files are touched
  // only once; a failed load is not tried again.
  static Fonts& Get() {
    static Fonts fonts;
    return fonts;
  }
  // Both faces are required, since Face returns either one without a check.
  bool Ok() const { return regular_ && bold_; }
  cairo_font_face_t* Face(bool bold) const { return bold ? bold_ : regular_; }

 private:
  // When FreeType does not start, both faces stay null and Ok() reports it. There is no
  // destructor: library and faces live until the process ends.
  Fonts() {
    if (FT_Init_FreeType(&lib_) != 0) return;
    regular_ = Load("LiberationSans-Regular.ttf");
    bold_ = Load("LiberationSans-Bold.ttf");
  }
  cairo_font_face_t* Load(const char* file) {
    FT_Face face = nullptr;
    std::string path = std::string(kFontDir) + "/" + file;
    if (FT_New_Face(lib_, path.c_str(), 0, &face) != 0) return nullptr;
    // Cairo does not take over the FreeType face here, so its release has to be tied to the cairo
    // face through user data below.
    cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo tells user data apart by the key's address, hence a static whose value does not
    // matter.
    static cairo_user_data_key_t key;
    // cairo may hold the face past our last use: it frees the FreeType face itself.
    if (cairo_font_face_set_user_data(f, &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); }) !=
        CAIRO_STATUS_SUCCESS) {
      // The destructor callback was not attached, so both faces must be released by hand, the
      // cairo face first because it refers to the other.
      cairo_font_face_destroy(f);
      FT_Done_Face(face);
      return nullptr;
    }
    return f;
  }
  FT_Library lib_ = nullptr;
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
};

// Red sits in the lowest byte, then green, then blue: 0x0000FF is pure red. Cairo wants each as 0
// to 1, hence the division by 255.
void SetColour(cairo_t* cr, render::TColor c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// The painter's calls the progress plot makes, carried out as cairo paths.
class CairoPlotSurface {
 public:
  // Sets a font at once, so that text drawn or measured before the first SetFont already has a
  // Liberation face.
  explicit CairoPlotSurface(cairo_t* cr) : cr_(cr) { SetFont(render::FontSpec{}); }
  void Save() {
    cairo_save(cr_);
    // Cairo restores its own face and size; this stack brings font_ back in step with it.
    fonts_.push_back(font_);
  }
  void Restore() {
    cairo_restore(cr_);
    if (!fonts_.empty()) {
      font_ = fonts_.back();
      fonts_.pop_back();
    }
  }
  // A clip can only shrink the current one, so a caller wraps it in Save and Restore to get the
  // wider area back.
  void ClipTo(const render::Rect& r) {
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr_);
  }
  void FillRect(const render::Rect& r, render::TColor c) {
    SetColour(cr_, c);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr_);
  }
  void FrameRect(const render::Rect& r, render::TColor c) {
    SetColour(cr_, c);
    cairo_set_line_width(cr_, 1);
    // A stroke is centred on its path. Moving the path in by half a unit keeps the 1-unit line
    // within the rectangle, as a painter's frame is.
    cairo_rectangle(cr_, r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
    cairo_stroke(cr_);
  }
  void SetFont(const render::FontSpec& f) {
    font_ = f;
    cairo_set_font_face(cr_, Fonts::Get().Face(f.Bold));
    // A negative height is the em in pixels; a positive one the cell, about 1.15 em.
    cairo_set_font_size(cr_, f.Height < 0 ? -f.Height : f.Height > 0 ? f.Height / 1.149 : 11);
  }
  // Here y is the top of the text, while cairo places text by its baseline, so the font's ascent
  // is added.
  void TextOut(int x, int y, const AnsiString& text, render::TColor c) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    SetColour(cr_, c);
    cairo_move_to(cr_, x, y + fe.ascent);
    cairo_show_text(cr_, text.ToUtf8().c_str());
  }
  int TextWidth(const AnsiString& text) {
    cairo_text_extents_t te;
    cairo_text_extents(cr_, text.ToUtf8().c_str(), &te);
    // The advance, not the inked width, so that trailing spaces count too.
    return static_cast<int>(std::lround(te.x_advance));
  }
  void Polyline(std::span<const render::PointF> pts, render::TColor c, double width) {
    // An empty span has no pts[0] to start from.
    if (pts.empty()) return;
    SetColour(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    cairo_stroke(cr_);
  }
  void FillEllipse(render::PointF centre, double rx, double ry, render::TColor c) {
    // Scaling by zero would give a matrix that cannot be inverted and put the whole context into
    // an error state, losing everything drawn after it.
    if (rx <= 0 || ry <= 0) return;
    SetColour(cr_, c);
    cairo_save(cr_);
    cairo_translate(cr_, centre.x, centre.y);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path is not part of the saved state: the unit circle keeps its scaled shape while the
    // matrix goes back to normal before the fill.
    cairo_restore(cr_);
    cairo_fill(cr_);
  }

 private:
  cairo_t* cr_;
  render::FontSpec font_;
  std::vector<render::FontSpec> fonts_;
};

enum class Align { Left, Right, Centre };

// Report text at a baseline, in points.
class Page {
 public:
  explicit Page(cairo_t* cr) : cr_(cr) {}
  void Text(double x, double baseline, const std::string& utf8, double size, bool bold = false,
            Align align = Align::Left, render::TColor colour = plot_detail::kInk) {
    cairo_set_font_face(cr_, Fonts::Get().Face(bold));
    cairo_set_font_size(cr_, size);
    // Measured only after face and size are set, because Width uses whatever font the context
    // holds.
    double w = Width(utf8);
    // For right alignment x is the right edge: a text 30 wide at x = 100 starts at 70, and a
    // centred one at 85.
    double left = align == Align::Left ? x : align == Align::Right ? x - w : x - w / 2;
    SetColour(cr_, colour);
    cairo_move_to(cr_, left, baseline);
    cairo_show_text(cr_, utf8.c_str());
  }
  double Width(const std::string& utf8) {
    cairo_text_extents_t te;
    cairo_text_extents(cr_, utf8.c_str(), &te);
    return te.x_advance;
  }
  void Fill(double x, double y, double w, double h, render::TColor c) {
    SetColour(cr_, c);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  void Rule(double y, double width = 0.6) {
    SetColour(cr_, render::RGB(120, 120, 120));
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, kMargin, y);
    cairo_line_to(cr_, kRight, y);
    cairo_stroke(cr_);
  }

 private:
  cairo_t* cr_;
};

struct Column {
  const char* heading;
  double width;
  Align align;
};
// The widths add up to 515.276, the printable width kRight - kMargin, so a change to one must be
// made up in another. Cells and the totals row fill these ten columns by position.
constexpr Column kReportColumns[] = {
    {"Data", 72, Align::Left},         {"Czas pracy", 48, Align::Right}, {"Materiał", 108, Align::Left},
    {"Poziomy", 40, Align::Right},     {"Dobrze", 36, Align::Right},     {"Źle", 28, Align::Right},
    {"Po czasie", 42, Align::Right},   {"Śr. reakcja [s]", 60, Align::Right}, {"Przerwy", 36, Align::Right},
    {"Przerwany", 45.276, Align::Right},
};

std::string Number(double v, int decimals) {
  // NaN and infinity print as a dash, not as "nan" or "inf".
  if (!std::isfinite(v)) return "-";
  char buf[64];
  // snprintf never writes past the buffer; a longer number would be cut to 63 characters.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // The Polish decimal comma, as everywhere the host shows numbers to people.
  if (auto dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
  return s;
}

std::string Percent(std::optional<double> share) {
  // The share is 0 to 1: 0.42 prints as "42 %". No value prints as a dash, which differs from a
  // real "0 %".
  return share ? Number(*share * 100.0, 0) + " %" : std::string("-");
}

std::string Levels(const TrainingRecord& t) {
  // A dash only when there were neither answers nor a final level; otherwise the range prints even
  // if both ends are equal.
  if (t.total == 0 && t.levelStop == 0) return "-";
  return std::to_string(t.levelStart) + "–" + std::to_string(t.levelStop);
}

// One text per entry of kReportColumns, in the same order. The mean reaction is shown only if at
// least one answer came before its time ran out.
std::vector<std::string> Cells(const TrainingRecord& t) {
  return {FormatWhen(t.startDateTime),
          FormatDuration(t.workTime),
          t.Material().empty() ? "-" : t.Material(),
          Levels(t),
          std::to_string(t.correct),
          std::to_string(t.incorrect),
          std::to_string(t.timeExp),
          t.total > t.timeExp ? Number(t.avgReaction, 1) : "-",
          std::to_string(t.pauses),
          t.usrBreak ? "tak" : "nie"};
}

std::string Day(double d) { return FormatDateTime("yyyy-mm-dd", d).ToUtf8(); }

// An open end is filled with the day of the first or last training, so the printed period is what
// the table covers. With no trainings, an end still open prints as "…", and two open ends give the
// "all trainings" wording.
std::string PeriodText(const ReportPeriod& period, const std::vector<TrainingRecord>& trainings) {
  std::optional<double> from = period.from, to = period.to;
  if (!trainings.empty()) {
    // floor drops the time of day and leaves midnight of that date; a start time that is not
    // finite leaves the end open.
    if (!from && std::isfinite(trainings.front().startDateTime)) from = std::floor(trainings.front().startDateTime);
    if (!to && std::isfinite(trainings.back().startDateTime)) to = std::floor(trainings.back().startDateTime);
  }
  if (!from && !to) return "wszystkie treningi";
  return (from ? Day(*from) : std::string("…")) + " – " + (to ? Day(*to) : std::string("…"));
}

// Moves y on past the heading, 16 points, to the top of the first row. TableRow leaves y alone and
// its caller advances it.
void TableHeading(Page& page, double& y) {
  double x = kMargin;
  page.Fill(kMargin, y, kRight - kMargin, kRowH + 2, render::RGB(228, 232, 240));
  for (const Column& c : kReportColumns) {
    // Text keeps 3 points away from the column edge, on the side it is aligned to.
    double at = c.align == Align::Left ? x + 3 : x + c.width - 3;
    page.Text(at, y + 11, c.heading, 8, true, c.align);
    x += c.width;
  }
  y += kRowH + 2;
}

void TableRow(Page& page, double y, const std::vector<std::string>& cells, bool shaded, bool bold) {
  if (shaded) page.Fill(kMargin, y, kRight - kMargin, kRowH, render::RGB(245, 245, 245));
  double x = kMargin;
  // Bounded by both lengths, so a short list leaves the last columns blank and a long one cannot
  // read past the column table.
  for (std::size_t i = 0; i < cells.size() && i < std::size(kReportColumns); ++i) {
    const Column& c = kReportColumns[i];
    double at = c.align == Align::Left ? x + 3 : x + c.width - 3;
    page.Text(at, y + 10, cells[i], 8, bold, c.align);
    x += c.width;
  }
}

// Cairo's stream callback. A failed write puts the surface into an error state, which
// WritePatientReport reads after finishing it.
cairo_status_t WriteToFd(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<OutputFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::optional<double> ParseIsoDate(std::string_view s) {
  // The exact length is checked first, so that every index used below exists.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  // Start and length of year, month and day within the text.
  std::size_t at[3][2] = {{0, 4}, {5, 2}, {8, 2}};
  for (int i = 0; i < 3; ++i)
    for (std::size_t k = at[i][0]; k < at[i][0] + at[i][1]; ++k) {
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (s[k] - '0');
    }
  int y = parts[0], m = parts[1], d = parts[2];
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month is tested before kDays is indexed with it. In a leap year February gets one more
  // day: 2024-02-29 passes, 2023-02-29 does not.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap)) return std::nullopt;
  return EncodeDate(y, m, d);
}

std::vector<TrainingRecord> InPeriod(const std::vector<TrainingRecord>& trainings, const ReportPeriod& period) {
  std::vector<TrainingRecord> out;
  for (const TrainingRecord& t : trainings) {
    double when = t.startDateTime;
    // Written as a negated comparison so that a NaN start time is dropped whenever this end is
    // set; a plain "less than" would let it through.
    if (period.from && !(when >= *period.from)) continue;
    // The last day counts in full: with `to` = 45000, a start at 45000.99 stays and one at 45001.0
    // goes.
    if (period.to && !(when < *period.to + 1.0)) continue;
    out.push_back(t);
  }
  return out;
}

ReportTotals Totals(const std::vector<TrainingRecord>& trainings) {
  ReportTotals s;
  double reactionSum = 0;
  long long answered = 0, inTime = 0;
  for (const TrainingRecord& t : trainings) {
    ++s.trainings;
    // A NaN or negative duration would spoil the whole sum, so that training adds no time, though
    // its answers still count.
    if (std::isfinite(t.workTime) && t.workTime > 0) s.workTime += t.workTime;
    s.correct += t.correct;
    s.incorrect += t.incorrect;
    s.timeExp += t.timeExp;
    s.pauses += t.pauses;
    answered += t.total;
    // A training whose every answer timed out has no mean reaction to weigh. Means of 3 s over 8
    // answers and 5 s over 2 give (24 + 10) / 10 = 3.4 s.
    if (t.total > t.timeExp && std::isfinite(t.avgReaction)) {
      // Each training's mean weighed by the answers it was taken over.
      reactionSum += double(t.avgReaction) * (t.total - t.timeExp);
      inTime += t.total - t.timeExp;
    }
    // The first such training fixes firstLevel and each later one overwrites lastLevel, so both
    // are set together or not at all. Trainings without answers do not move the levels.
    if (t.total > 0 && t.levelStop > 0) {
      if (!s.firstLevel) s.firstLevel = t.levelStart;
      s.lastLevel = t.levelStop;
    }
  }
  // Timed-out answers stay in the divisor: 15 right out of 20 asked is 0.75, even if the other
  // five ran out of time.
  if (answered > 0) s.shareRight = double(s.correct) / double(answered);
  if (inTime > 0) s.meanReaction = reactionSum / double(inTime);
  return s;
}

bool WritePatientReport(const std::string& patient, const ReportPeriod& period,
                        const std::vector<TrainingRecord>& trainings, const std::string& path, std::string& error) {
  Fonts& fonts = Fonts::Get();
  // Checked before the output is opened, so missing fonts leave the path untouched.
  if (!fonts.Ok()) {
    error = std::string("brak czcionek Liberation w ") + kFontDir + " (pakiet fonts-liberation2).";
    return false;
  }
  OutputFile out(path);
  if (!out.Ok()) {
    error = out.Error();
    return false;
  }
  // Cairo keeps the address of `out` and writes through it until the surface is finished, so `out`
  // must outlive the surface.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteToFd, &out, kPageW, kPageH);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ("Karta pacjenta: " + patient).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "kalmira-host");
  cairo_t* cr = cairo_create(surface);
  Page page(cr);

  // Pages are counted first so that each can say "z N".
  const std::size_t n = trainings.size();
  // The first page's table begins under the plot. From here rowsOn gives 299.89 / 14 = 21 rows,
  // and 52 on a page that starts at the top margin.
  const double firstTableTop = 470;
  const auto rowsOn = [&](double top) { return static_cast<std::size_t>((kTableBottom - top - kRowH - 2) / kRowH); };
  std::vector<std::size_t> pageStarts = {0};
  // With 100 trainings the pages start at rows 0, 21 and 73. With none, or with 21 or fewer, only
  // the first page exists.
  for (std::size_t at = std::min(n, rowsOn(firstTableTop)); at < n; at += rowsOn(kMargin)) pageStarts.push_back(at);
  // The totals row and the summary need room below the last row.
  const std::size_t lastRows = n - pageStarts.back();
  const double lastTop = pageStarts.size() == 1 ? firstTableTop : kMargin;
  // Heading, rows, totals row and 90 points of summary must end above the table limit. On the
  // first page that works for up to 13 rows: 470 + 16 + 14 * 14 + 90 = 772. With 14 it is 786,
  // just past 785.89, and the totals get a page of their own.
  const bool totalsOwnPage = lastTop + kRowH + 2 + (lastRows + 1) * kRowH + 90 > kTableBottom;
  const std::size_t pages = pageStarts.size() + (totalsOwnPage ? 1 : 0);
  const ReportTotals totals = Totals(trainings);

  // Takes a zero-based page index and has to run before that page's cairo_show_page, which ends
  // the page for drawing.
  auto footer = [&](std::size_t index) {
    page.Rule(kPageH - 42, 0.4);
    page.Text(kMargin, kPageH - 28, "Karta pacjenta: " + patient, 7.5, false, Align::Left, render::RGB(90, 90, 90));
    page.Text(kRight, kPageH - 28, "Strona " + std::to_string(index + 1) + " z " + std::to_string(pages), 7.5, false,
              Align::Right, render::RGB(90, 90, 90));
  };

  // Page 1: who, when, how it went.
  page.Text(kMargin, 62, "Karta pacjenta", 20, true);
  page.Text(kMargin, 92, patient, 16, true);
  page.Text(kMargin, 112, "Okres: " + PeriodText(period, trainings), 10);
  page.Text(kMargin, 127, "Treningów: " + std::to_string(n) + ", łączny czas pracy " + FormatDuration(totals.workTime),
            10);
  page.Rule(140);
  {
    // The window's plot, drawn in its own 800 x 400 pixels scaled onto the page.
    const double scale = (kRight - kMargin) / 800.0;
    // Translation, scale and the plot's fonts must not reach the table drawn afterwards; the
    // restore below undoes them.
    cairo_save(cr);
    cairo_translate(cr, kMargin, 152);
    // 515.276 / 800 = 0.644, so the 440-high plot takes about 283 points and ends near y = 435,
    // above the table's title.
    cairo_scale(cr, scale, scale);
    CairoPlotSurface plot(cr);
    DrawProgressOn(plot, {0, 0, 800, 440}, ProgressFigures(trainings), ProgressTitle(patient));
    cairo_restore(cr);
  }
  page.Text(kMargin, firstTableTop - 10, "Treningi", 12, true);

  // Runs on over page breaks, so shading keeps alternating across pages instead of starting anew
  // on each.
  std::size_t row = 0;
  double y = firstTableTop;
  for (std::size_t p = 0; p < pageStarts.size(); ++p) {
    if (p > 0) {
      // The finished page gets its footer and is sent out before anything of the next one is
      // drawn.
      footer(p - 1);
      cairo_show_page(cr);
      y = kMargin;
    }
    TableHeading(page, y);
    std::size_t end = p + 1 < pageStarts.size() ? pageStarts[p + 1] : n;
    for (; row < end; ++row, y += kRowH) TableRow(page, y, Cells(trainings[row]), row % 2 == 1, false);
  }
  // The heading was drawn all the same; this line takes the place of the rows and moves y below
  // itself for the totals.
  if (n == 0) {
    page.Text(kMargin + 3, y + 11, "Brak treningów w tym okresie.", 9);
    y += kRowH + 4;
  }
  if (totalsOwnPage) {
    // This closes the last table page; the page opened here holds only the totals and gets its
    // footer at the end.
    footer(pageStarts.size() - 1);
    cairo_show_page(cr);
    y = kMargin;
  }
  // Totals: a row under the table, then the figures in words.
  page.Rule(y, 0.8);
  // The empty texts keep the places of the material, levels and interrupted columns, which have no
  // sum.
  TableRow(page, y,
           {"Razem", FormatDuration(totals.workTime), "", "", std::to_string(totals.correct),
            std::to_string(totals.incorrect), std::to_string(totals.timeExp),
            totals.meanReaction ? Number(*totals.meanReaction, 1) : "-", std::to_string(totals.pauses), ""},
           false, true);
  // From here y is a baseline, no longer the top of a row.
  y += kRowH + 22;
  page.Text(kMargin, y, "Podsumowanie", 12, true);
  y += 18;
  // Testing firstLevel alone is enough, because Totals sets both levels in the same step.
  const std::string levels = totals.firstLevel ? std::to_string(*totals.firstLevel) + " → " + std::to_string(*totals.lastLevel)
                                               : std::string("-");
  const std::pair<std::string, std::string> summary[] = {
      {"Odsetek poprawnych odpowiedzi", Percent(totals.shareRight)},
      {"Poziom na początku i na końcu okresu", levels},
      {"Średni czas reakcji", totals.meanReaction ? Number(*totals.meanReaction, 1) + " s" : std::string("-")},
  };
  for (const auto& [label, value] : summary) {
    page.Text(kMargin, y, label + ":", 10);
    page.Text(kMargin + 210, y, value, 10, true);
    y += 15;
  }
  footer(pages - 1);
  cairo_show_page(cr);

  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF through WriteToFd, so a write error may show up only
  // here. The status is therefore read after this and before the surface is destroyed.
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // Any cairo error is passed to the output before Commit, so that a broken PDF is not put in
  // place as a finished one.
  if (status != CAIRO_STATUS_SUCCESS) out.Fail(cairo_status_to_string(status));
  if (!out.Commit()) {
    error = out.Error();
    return false;
  }
  return true;
}

}  // namespace kalmira::host
