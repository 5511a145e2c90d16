/*
 * Formats training records for reading, for a spreadsheet and for storage, each with its own
 * escaping: VisibleText for table cells, CsvCell for CSV, JsonString for JSON. Numbers and dates
 * are checked before formatting, so a damaged record yields a placeholder and not a broken line.
 * Script and settings texts are held in the code page and are converted to UTF-8 on the way out,
 * while patient names are written as they are. The functions share no state and can be called in
 * any order.
 */
#include "host/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "text/cp1250.h"
#include "text/datetime.h"

namespace kalmira::host {

namespace {

// Both bounds are exclusive, so 2958465.9 passes and 2958466 does not. Callers put "?" or an empty
// text in place of a date that fails.
bool PlausibleDate(double v) { return std::isfinite(v) && v > -657434.0 && v < 2958466.0; }

std::string Fixed(double v, int decimals) {
  // A figure that is not finite becomes 0, so the column stays numeric.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Display width of UTF-8 text (code points; the names here have no wide characters).
std::size_t Columns(const std::string& s) {
  std::size_t n = 0;
  // Counts every byte except continuation bytes (10xxxxxx): "źle" is four bytes but three columns.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when malformed.
std::size_t Utf8At(std::string_view s, std::size_t i, char32_t& cp) {
  // The caller must pass i < s.size(), since b(0) is read before any length check.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // The mask keeps the payload bits of the lead byte, 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For C5 BA that is 5, and 5 << 6 | 0x3A gives U+017A, "ź".
  cp = n == 1 ? c : c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(k) & 0x3F);
  }
  // The least code point that needs n bytes, indexed by n. C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  return n;
}

std::string Levels(const TrainingRecord& t) {
  // A training without any level block keeps the reset values (100 and 0).
  if (t.total == 0 && t.levelStop == 0) return "-";
  return std::to_string(t.levelStart) + "-" + std::to_string(t.levelStop);
}

// `text` is false for figures and dates, so a negative number keeps its plain minus sign. The
// apostrophe goes in before the quoting and so lands inside the quotes: =1,2 becomes "'=1,2".
std::string CsvCell(std::string s, bool text) {
  // A leading =, +, - or @ makes a spreadsheet evaluate the cell; names and settings
  // texts are data.
  if (text && !s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos) s.insert(0, "'");
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void JsonString(std::ostringstream& o, const std::string& utf8) {
  o << '"';
  // Unsigned, because with a signed char the bytes of "ł" would be negative and fall into the c <
  // 0x20 branch.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': o << "\\\""; break;
      case '\\': o << "\\\\"; break;
      case '\n': o << "\\n"; break;
      case '\r': o << "\\r"; break;
      case '\t': o << "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o << buf;
        } else {
          o << static_cast<char>(c);
        }
    }
  }
  o << '"';
}

std::string JsonNumber(double v) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) return "null";
  char buf[64];
  // 17 significant digits are enough to read the same double back.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  char32_t cp = 0;
  // The body sets n to the length of the sequence just checked, and the loop then steps by it; an
  // empty text is valid.
  for (std::size_t i = 0, n = 0; i < s.size(); i += n)
    if ((n = Utf8At(s, i, cp)) == 0) return false;
  return true;
}

std::string VisibleText(std::string_view s) {
  std::string out;
  char buf[16];
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = Utf8At(s, i, cp);
    if (n == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(s[i]));
      out += buf;
      // Only one byte is skipped, so reading resumes at the very next one: a lone C5 before "A"
      // gives "\xc5A".
      ++i;
      continue;
    }
    // A backslash already in the text is not doubled, so the result is for display and cannot be
    // turned back with certainty.
    if (cp == '\n') out += "\\n";
    else if (cp == '\r') out += "\\r";
    else if (cp == '\t') out += "\\t";
    else if (cp < 0x20 || cp == 0x7F) std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp)), out += buf;
    else if (cp >= 0x80 && cp < 0xA0) std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp)), out += buf;
    else out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string FormatWhen(double dateTime) {
  if (!PlausibleDate(dateTime)) return "?";
  return FormatDateTime("yyyy-mm-dd hh:nn", dateTime).ToUtf8();
}

std::string FormatDuration(double days) {
  // The upper limit also keeps the product below within the range of llround.
  if (!std::isfinite(days) || days < 0 || days > 36500) return "?";
  // Rounded to whole seconds before splitting, so 59.6 s shows as 1:00 and never as 0:60. 0.05
  // days is 4320 s, shown as 1:12:00.
  long long s = std::llround(days * 86400.0);
  char buf[32];
  if (s >= 3600) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}

std::string HistoryTable(const std::vector<TrainingRecord>& trainings, bool withPatient, bool withNumber) {
  std::vector<std::string> head = {"data", "czas", "materiał", "poziomy", "dobrze", "źle",
                                   "po czasie", "śr. reakcja [s]", "przerwy", "przerwany"};
  // The number is inserted after the patient and so ends up in front of it. The rows below must
  // insert in the same order, or cells and headings part ways.
  if (withPatient) head.insert(head.begin(), "pacjent");
  if (withNumber) head.insert(head.begin(), "nr");
  std::vector<std::vector<std::string>> rows;
  for (const TrainingRecord& t : trainings) {
    std::vector<std::string> r = {FormatWhen(t.startDateTime),
                                  FormatDuration(t.workTime),
                                  t.Material().empty() ? "-" : VisibleText(t.Material()),
                                  Levels(t),
                                  std::to_string(t.correct),
                                  std::to_string(t.incorrect),
                                  std::to_string(t.timeExp),
                                  Fixed(t.avgReaction, 1),
                                  std::to_string(t.pauses),
                                  t.usrBreak ? "tak" : "nie"};
    // Escaped before the widths are measured, so the padding counts the escapes as printed.
    if (withPatient) r.insert(r.begin(), VisibleText(t.patient));
    if (withNumber) r.insert(r.begin(), std::to_string(t.id));
    rows.push_back(std::move(r));
  }
  std::vector<std::size_t> width(head.size());
  for (std::size_t c = 0; c < head.size(); ++c) {
    width[c] = Columns(head[c]);
    for (const auto& r : rows) width[c] = std::max(width[c], Columns(r[c]));
  }
  // Texts to the left, numbers to the right.
  const std::size_t firstText = withNumber ? 1 : 0;
  // The left-aligned block is date, duration and material, with the patient before them when
  // asked, plus the last column. With both number and patient it covers columns 1 to 4.
  auto leftAligned = [&](std::size_t c) {
    return (c >= firstText && c < firstText + (withPatient ? 4u : 3u)) || c + 1 == head.size();
  };
  std::string out;
  auto line = [&](const std::vector<std::string>& cells) {
    std::string l;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // The unsigned subtraction cannot wrap, because width[c] is the maximum over the heading and
      // every row.
      std::string pad(width[c] - Columns(cells[c]), ' ');
      if (c) l += "  ";
      l += leftAligned(c) ? cells[c] + pad : pad + cells[c];
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out += l + "\n";
  };
  line(head);
  for (const auto& r : rows) line(r);
  return out;
}

std::string HistoryCsv(const std::vector<TrainingRecord>& trainings) {
  std::string out =
      "id,patient,start,duration_s,pause_s,material,level_start,level_stop,correct,incorrect,total,time_exp,"
      "min_reaction_s,max_reaction_s,mean_reaction_s,pauses,sound_presentations,corrections,score,percent,"
      "user_break,settings\r\n";
  for (const TrainingRecord& t : trainings) {
    // The cells must follow the order of the header line, one for each name. The flag marks free
    // text for CsvCell. Durations are stored in days and written in seconds, so 0.0125 becomes
    // 1080.
    std::vector<std::pair<std::string, bool>> cells = {
        {std::to_string(t.id), false},
        {t.patient, true},
        {PlausibleDate(t.startDateTime) ? FormatDateTime("yyyy-mm-dd hh:nn:ss", t.startDateTime).ToUtf8() : "", false},
        {std::to_string(std::llround(std::isfinite(t.workTime) ? t.workTime * 86400.0 : 0)), false},
        {std::to_string(std::llround(std::isfinite(t.pauseTime) ? t.pauseTime * 86400.0 : 0)), false},
        {t.Material(), true},
        {std::to_string(t.levelStart), false},
        {std::to_string(t.levelStop), false},
        {std::to_string(t.correct), false},
        {std::to_string(t.incorrect), false},
        {std::to_string(t.total), false},
        {std::to_string(t.timeExp), false},
        {Fixed(t.minReaction, 0), false},
        {Fixed(t.maxReaction, 0), false},
        {Fixed(t.avgReaction, 2), false},
        {std::to_string(t.pauses), false},
        {std::to_string(t.soundPresentations), false},
        {std::to_string(t.corrections), false},
        {Fixed(t.score, 2), false},
        {Fixed(t.percent, 0), false},
        {t.usrBreak ? "1" : "0", false},
        {cp1250::ToUtf8(t.props), true},
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) out += ',';
      out += CsvCell(cells[i].first, cells[i].second);
    }
    out += "\r\n";
  }
  return out;
}

std::string TrainingJson(const TrainingRecord& t, bool withUid) {
  std::ostringstream o;
  o << "{\"id\":" << t.id << ",\"patient\":";
  JsonString(o, t.patient);
  o << ",\"start\":";
  // The readable date is empty when implausible, while StartDateTime beside it still carries the
  // raw number, or null when it is not finite.
  JsonString(o, PlausibleDate(t.startDateTime) ? FormatDateTime("yyyy-mm-dd hh:nn:ss", t.startDateTime).ToUtf8() : "");
  o << ",\"StartDateTime\":" << JsonNumber(t.startDateTime) << ",\"WorkTime\":" << JsonNumber(t.workTime)
    << ",\"PauseTime\":" << JsonNumber(t.pauseTime) << ",\"HostValue1\":" << t.hostValue1
    << ",\"HostValue2\":" << t.hostValue2 << ",\"LevelStart\":" << t.levelStart << ",\"LevelStop\":" << t.levelStop
    << ",\"Correct\":" << t.correct << ",\"Incorrect\":" << t.incorrect << ",\"Total\":" << t.total
    << ",\"TimeExp\":" << t.timeExp << ",\"Pauses\":" << t.pauses << ",\"SoundPresentations\":" << t.soundPresentations
    << ",\"Corrections\":" << t.corrections << ",\"Score\":" << JsonNumber(t.score)
    << ",\"MinReaction\":" << JsonNumber(t.minReaction) << ",\"MaxReaction\":" << JsonNumber(t.maxReaction)
    << ",\"AvgReaction\":" << JsonNumber(t.avgReaction) << ",\"Script\":";
  JsonString(o, cp1250::ToUtf8(t.script));
  o << ",\"Props\":";
  JsonString(o, cp1250::ToUtf8(t.props));
  // UsrBreak is written as 0 or 1, but simulated below as true or false; a reader has to expect
  // both forms.
  o << ",\"Percent\":" << JsonNumber(t.percent) << ",\"UsrBreak\":" << int{t.usrBreak} << ",\"material\":";
  JsonString(o, t.Material());
  o << ",\"simulated\":" << (t.simulated ? "true" : "false");
  if (withUid && !t.uid.empty()) {
    o << ",\"uid\":";
    JsonString(o, t.uid);
  }
  o << "}";
  return o.str();
}

std::string HistoryEventJson(const HistoryEvent& e) {
  std::ostringstream o;
  o << "{\"event\":";
  if (e.kind == HistoryEvent::Kind::Rename) {
    o << "\"rename\",\"from\":";
    JsonString(o, e.from);
    o << ",\"to\":";
    JsonString(o, e.to);
    o << ",\"merge\":" << (e.merge ? "true" : "false") << "}";
  } else {
    // Any kind other than Rename and Delete is written as "undelete", so a new kind needs its own
    // branch here.
    o << (e.kind == HistoryEvent::Kind::Delete ? "\"delete\"" : "\"undelete\"") << ",\"id\":" << e.id << "}";
  }
  return o.str();
}

// Gives one point per training in the order received, even when it has neither figure, so indexes
// match the input.
std::vector<ProgressPoint> ProgressFigures(const std::vector<TrainingRecord>& trainings) {
  std::vector<ProgressPoint> out;
  for (const TrainingRecord& t : trainings) {
    ProgressPoint p;
    p.when = t.startDateTime;
    // Both conditions must hold: a training with no tasks, or one whose final level is 0, leaves
    // the level unset and not zero.
    if (t.total > 0 && t.levelStop > 0) p.level = t.levelStop;
    p.shareRight = t.ShareRight();
    out.push_back(p);
  }
  return out;
}

}  // namespace kalmira::host
