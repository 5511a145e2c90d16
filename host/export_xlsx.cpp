/*
 * Builds a one-sheet workbook with libxlsxwriter from the training records. WriteHistoryXlsx first
 * checks the row limit and opens an OutputFile, then lets the library write to that file's
 * temporary path. Every record goes through WriteTraining, which fills the cells left to right by
 * way of a Row that moves its own column on. All cell writes share one status that keeps the first
 * error. Closing the workbook writes the data out, so it has to come before the commit.
 */
#include "host/export_xlsx.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>

#include "host/output_file.h"
#include "text/cp1250.h"

namespace kalmira::host {

namespace {

// What the spreadsheet format holds: rows, characters in a cell, dates from 1900 on.
constexpr std::size_t kMaxRows = 1048576;
// Counted in UTF-8 bytes, which are never fewer than the characters, so the cell limit holds:
// 20000 letters "ł" are 40000 bytes and are cut to 16383 letters.
constexpr std::size_t kMaxCellBytes = 32767;
constexpr double kFirstDate = 61;       // 1900-03-01, past the format's leap-year quirk
constexpr double kLastDate = 2958465;   // 9999-12-31

// Valid UTF-8 only (a malformed byte becomes U+FFFD), cut to what one cell takes.
std::string CellText(const std::string& s) {
  std::string out, piece;
  // DecodeUtf8 moves i on. Whole characters are appended, so the cut cannot split a multi-byte
  // one.
  for (std::size_t i = 0; i < s.size();) {
    piece.clear();
    cp1250::AppendUtf8(piece, cp1250::DecodeUtf8(s, i));
    if (out.size() + piece.size() > kMaxCellBytes) break;
    out += piece;
  }
  return out;
}

// The workbook owns these formats; workbook_close frees them, so the pointers must not be used
// after it.
struct Formats {
  lxw_format* heading;
  lxw_format* when;
  lxw_format* duration;
  lxw_format* whole;
  lxw_format* decimal;
  lxw_format* share;
};

struct ColumnSpec {
  const char* heading;
  double width;
};
// The order must match the order of the calls in WriteTraining, which knows no headings: a column
// added here needs its cell at the same place there.
constexpr ColumnSpec kSheetColumns[] = {
    {"Nr", 7},          {"Pacjent", 24},       {"Data", 17},        {"Czas pracy", 11},
    {"Czas przerw", 11}, {"Materiał", 24},     {"Poziom od", 10},    {"Poziom do", 10},
    {"Dobrze", 8},      {"Źle", 8},           {"Razem", 8},         {"Po czasie", 10},
    {"Dobrze [%]", 11}, {"Min. reakcja [s]", 16}, {"Maks. reakcja [s]", 17}, {"Śr. reakcja [s]", 15},
    {"Przerwy", 9},     {"Powtórzenia dźwięku", 20}, {"Poprawki", 9}, {"Wynik", 9},
    {"Procent", 9},     {"Przerwany", 10},     {"Ustawienia", 60},
};

// One sheet row being filled. Every write, a blank one too, moves one column on, so a missing
// value does not shift the cells after it.
class Row {
 public:
  Row(lxw_worksheet* ws, lxw_row_t row, lxw_error& status) : ws_(ws), row_(row), status_(status) {}
  void Number(double v, lxw_format* f) {
    // A value the format cannot hold stays an empty cell rather than a broken file.
    Keep(std::isfinite(v) ? worksheet_write_number(ws_, row_, col_, v, f) : worksheet_write_blank(ws_, row_, col_, f));
    ++col_;
  }
  void Date(double v, lxw_format* f) {
    // The negated test sends NaN to Blank as well. The upper bound is one day past kLastDate so
    // that a time during the last day, such as 2958465.75, still passes.
    if (!(v >= kFirstDate && v < kLastDate + 1)) Blank();
    else Number(v, f);
  }
  void Text(const std::string& utf8) {
    std::string s = CellText(utf8);
    Keep(s.empty() ? worksheet_write_blank(ws_, row_, col_, nullptr)
                   : worksheet_write_string(ws_, row_, col_, s.c_str(), nullptr));
    ++col_;
  }
  void Blank() {
    Keep(worksheet_write_blank(ws_, row_, col_, nullptr));
    ++col_;
  }

 private:
  void Keep(lxw_error e) {
    // Later errors are dropped: the first one is nearest to the cause.
    if (status_ == LXW_NO_ERROR) status_ = e;
  }
  lxw_worksheet* ws_;
  lxw_row_t row_;
  lxw_col_t col_ = 0;
  lxw_error& status_;
};

void WriteTraining(Row& r, const TrainingRecord& t, const Formats& f) {
  const bool answered = t.total > 0 && t.levelStop > 0;
  // False when every answer ran out of time, as with total 10 and timeExp 10; the three reaction
  // cells then stay empty instead of showing meaningless numbers.
  const bool inTime = t.total > t.timeExp;
  r.Number(static_cast<double>(t.id), f.whole);
  r.Text(t.patient);
  r.Date(t.startDateTime, f.when);
  // A negative time becomes NAN, which Number turns into an empty cell.
  r.Number(t.workTime >= 0 ? t.workTime : NAN, f.duration);
  r.Number(t.pauseTime >= 0 ? t.pauseTime : NAN, f.duration);
  r.Text(t.Material());
  if (answered) {
    r.Number(t.levelStart, f.whole);
    r.Number(t.levelStop, f.whole);
  } else {
    r.Blank();
    r.Blank();
  }
  for (std::int32_t v : {t.correct, t.incorrect, t.total, t.timeExp}) r.Number(v, f.whole);
  if (auto share = t.ShareRight()) r.Number(*share, f.share);
  else r.Blank();
  if (inTime) {
    r.Number(t.minReaction, f.whole);
    r.Number(t.maxReaction, f.whole);
    r.Number(t.avgReaction, f.decimal);
  } else {
    r.Blank();
    r.Blank();
    r.Blank();
  }
  for (std::int32_t v : {t.pauses, t.soundPresentations, t.corrections}) r.Number(v, f.whole);
  r.Number(t.score, f.decimal);
  r.Number(t.percent, f.whole);
  r.Text(t.usrBreak ? "tak" : "nie");
  // The settings text is held in code page 1250, unlike the patient's name, so it is converted
  // before CellText reads it as UTF-8.
  r.Text(cp1250::ToUtf8(t.props));
}

lxw_format* NumberFormat(lxw_workbook* wb, const char* code) {
  lxw_format* f = workbook_add_format(wb);
  format_set_num_format(f, code);
  return f;
}

}  // namespace

bool WriteHistoryXlsx(const std::vector<TrainingRecord>& trainings, const std::string& path, std::string& error) {
  // The heading takes one row, hence the + 1 here and the - 1 in the message.
  if (trainings.size() + 1 > kMaxRows) {
    error = "nie można zapisać " + path + " (arkusz mieści najwyżej " + std::to_string(kMaxRows - 1) + " treningów).";
    return false;
  }
  OutputFile out(path);
  if (!out.Ok()) {
    error = out.Error();
    return false;
  }
  lxw_workbook* wb = workbook_new(out.TempPath().c_str());
  if (!wb) {
    error = "nie można zapisać " + path + " (nie udało się utworzyć arkusza).";
    return false;
  }
  lxw_doc_properties props = {};
  props.title = const_cast<char*>("Historia wyników");
  props.author = const_cast<char*>("kalmira-host");
  workbook_set_properties(wb, &props);

  Formats f{};
  f.heading = workbook_add_format(wb);
  format_set_bold(f.heading);
  format_set_bg_color(f.heading, 0xE4E8F0);
  format_set_bottom(f.heading, LXW_BORDER_THIN);
  f.when = NumberFormat(wb, "yyyy-mm-dd hh:mm");
  // Times are fractions of a day; the brackets keep hours from wrapping at 24, so 1.25 shows as
  // 30:00:00.
  f.duration = NumberFormat(wb, "[h]:mm:ss");
  f.whole = NumberFormat(wb, "0");
  f.decimal = NumberFormat(wb, "0.00");
  f.share = NumberFormat(wb, "0%");

  lxw_worksheet* ws = workbook_add_worksheet(wb, "Treningi");
  lxw_error status = LXW_NO_ERROR;
  for (lxw_col_t c = 0; c < std::size(kSheetColumns); ++c) {
    worksheet_set_column(ws, c, c, kSheetColumns[c].width, nullptr);
    lxw_error e = worksheet_write_string(ws, 0, c, kSheetColumns[c].heading, f.heading);
    if (status == LXW_NO_ERROR) status = e;
  }
  worksheet_freeze_panes(ws, 1, 0);
  // The heading is row 0, so the last row's index equals the number of trainings: three trainings
  // give rows 0 to 3.
  worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(trainings.size()), std::size(kSheetColumns) - 1);
  lxw_row_t row = 1;
  for (const TrainingRecord& t : trainings) {
    Row r(ws, row++, status);
    WriteTraining(r, t, f);
  }
  // Cleared so that a value left by an earlier call is not taken for the reason of a failed close.
  errno = 0;
  // Runs even after a failed cell, because it also frees the workbook; wb, ws and the formats are
  // gone afterwards.
  lxw_error closed = workbook_close(wb);
  const int closeErrno = errno;
  if (status == LXW_NO_ERROR) status = closed;
  // The library names only its own step ("Error in closing member in the zipfile"); the
  // system's reason for a failed write (a full disk) is what the user can act on.
  if (closed != LXW_NO_ERROR && closeErrno != 0) out.Fail(closeErrno);
  if (status != LXW_NO_ERROR) out.Fail(lxw_strerror(status));
  if (!out.Commit()) {
    error = out.Error();
    return false;
  }
  return true;
}

}  // namespace kalmira::host
