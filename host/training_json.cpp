// Reading back the JSON line TrainingJson writes, for a history kept as JSON lines.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <type_traits>

#include "host/report.h"
#include "text/cp1250.h"

namespace kalmira::host {

namespace {

// kind says which member counts: text for Text, number for Number, and for Bool number holds 1 or
// 0. Null uses neither.
struct Value {
  enum class Kind { Text, Number, Null, Bool } kind = Kind::Null;
  std::string text;  // UTF-8
  double number = 0;
};

// One flat JSON object: keys to texts, numbers, null or true/false. Anything else (nesting,
// a bad escape, text after the object) fails.
class FlatObject {
 public:
  explicit FlatObject(std::string_view s) : s_(s) {}

  // Fills out while it reads, so after false the map may still hold the keys met before the fault;
  // both callers then drop it. A trailing comma fails because the loop goes round again and Text
  // finds no opening quote.
  bool Read(std::map<std::string, Value>& out) {
    if (!Eat('{')) return false;
    if (Eat('}')) return AtEnd();
    do {
      std::string key;
      Value v;
      // Text does not skip blanks itself, unlike Eat and Item, so they must go here first.
      Space();
      if (!Text(key) || !Eat(':') || !Item(v)) return false;
      if (!out.emplace(std::move(key), std::move(v)).second) return false;  // a key twice
    } while (Eat(','));
    return Eat('}') && AtEnd();
  }

 private:
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
  }
  bool Eat(char c) {
    Space();
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool AtEnd() {
    Space();
    return i_ == s_.size();
  }
  // Moves on only when w matches. substr clips at the end of the input, so a shorter rest just
  // compares unequal. What follows w is not looked at: "nullx" passes here and fails in Read,
  // which then finds neither a comma nor a brace.
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  // Builds the value digit by digit: "0142" goes 0, 1, 20, 322, which is U+0142.
  bool Hex4(char32_t& out) {
    if (i_ + 4 > s_.size()) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[i_++];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      out = out * 16 + static_cast<char32_t>(d);
    }
    return true;
  }
  bool Text(std::string& out) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    while (i_ < s_.size()) {
      // Unsigned, because where char is signed the bytes of UTF-8 letters are negative and would
      // be caught by the control character test below.
      const unsigned char c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (i_ >= s_.size()) return false;
      switch (s_[i_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate may only come second. A high one must be followed at once by an
          // escaped low one, and the two make one code point: D83D DE00 gives 10000 + F400 + 200 =
          // 1F600 (all hex).
          if (cp >= 0xDC00 && cp < 0xE000) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            char32_t low = 0;
            if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          cp1250::AppendUtf8(out, cp);
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool Item(Value& v) {
    Space();
    if (i_ >= s_.size()) return false;
    // The comma operator sets kind first and then returns the last operand, here whether the text
    // was read up to its closing quote.
    if (s_[i_] == '"') return v.kind = Value::Kind::Text, Text(v.text);
    if (Word("null")) return v.kind = Value::Kind::Null, true;
    if (Word("true")) return v.kind = Value::Kind::Bool, v.number = 1, true;
    if (Word("false")) return v.kind = Value::Kind::Bool, v.number = 0, true;
    const std::size_t start = i_;
    while (i_ < s_.size() && std::string_view("+-.eE0123456789").find(s_[i_]) != std::string_view::npos) ++i_;
    // The scan takes any run of number characters and leaves the judging to strtod. That would
    // accept a leading plus or point, which JSON does not, so those are turned away first.
    if (i_ == start || s_[start] == '+' || s_[start] == '.') return false;
    // A copy, since strtod needs a terminating zero and a string_view does not promise one.
    const std::string token(s_.substr(start, i_ - start));
    char* end = nullptr;
    v.kind = Value::Kind::Number;
    v.number = std::strtod(token.c_str(), &end);
    // The whole token must be used up: in "1-2" strtod stops after the 1, so it fails. A number
    // too large for a double, such as 1e999, comes back infinite and fails too.
    return end == token.c_str() + token.size() && std::isfinite(v.number);
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

// Reads the whole object first and then picks the fields by name, so their order in the line does
// not matter and unknown keys are passed over. why is left alone on success.
std::optional<TrainingRecord> ParseTrainingJson(std::string_view line, std::string& why) {
  std::map<std::string, Value> fields;
  if (!FlatObject(line).Read(fields)) {
    why = "to nie jest poprawny zapis JSON";
    return std::nullopt;
  }
  // Turns false at the first fault. The lambdas below write why only while it is true, so the
  // message names the first field at fault even though the later checks still run.
  bool ok = true;
  auto field = [&](const char* name) -> const Value* {
    auto it = fields.find(name);
    if (it != fields.end()) return &it->second;
    if (ok) why = std::string("brak pola ") + name;
    ok = false;
    return nullptr;
  };
  auto bad = [&](const char* name) {
    if (ok) why = std::string("pole ") + name + " ma złą wartość";
    ok = false;
  };
  TrainingRecord t;
  auto text = [&](const char* name, std::string& out, bool windows1250) {
    const Value* v = field(name);
    if (!v) return;
    if (v->kind != Value::Kind::Text) return bad(name);
    out = windows1250 ? cp1250::FromUtf8(v->text) : v->text;
  };
  // Numbers that were not finite are written as null.
  auto real = [&](const char* name, auto& out) {
    const Value* v = field(name);
    if (!v) return;
    using T = std::remove_reference_t<decltype(out)>;
    if (v->kind == Value::Kind::Null) out = std::numeric_limits<T>::quiet_NaN();
    else if (v->kind == Value::Kind::Number) out = static_cast<T>(v->number);
    else bad(name);
  };
  auto whole = [&](const char* name, auto& out) {
    const Value* v = field(name);
    if (!v) return;
    using T = std::remove_reference_t<decltype(out)>;
    // The range is checked before the cast, as converting a double outside the range of T is
    // undefined. 3.0 passes, 3.5 fails, and so does null, which only real accepts.
    if (v->kind != Value::Kind::Number || v->number != std::floor(v->number) ||
        v->number < static_cast<double>(std::numeric_limits<T>::min()) ||
        v->number > static_cast<double>(std::numeric_limits<T>::max()))
      return bad(name);
    out = static_cast<T>(v->number);
  };
  text("patient", t.patient, false);
  real("StartDateTime", t.startDateTime);
  real("WorkTime", t.workTime);
  real("PauseTime", t.pauseTime);
  whole("HostValue1", t.hostValue1);
  whole("HostValue2", t.hostValue2);
  whole("LevelStart", t.levelStart);
  whole("LevelStop", t.levelStop);
  whole("Correct", t.correct);
  whole("Incorrect", t.incorrect);
  whole("Total", t.total);
  whole("TimeExp", t.timeExp);
  whole("Pauses", t.pauses);
  whole("SoundPresentations", t.soundPresentations);
  whole("Corrections", t.corrections);
  real("Score", t.score);
  real("MinReaction", t.minReaction);
  real("MaxReaction", t.maxReaction);
  real("AvgReaction", t.avgReaction);
  text("Script", t.script, true);
  text("Props", t.props, true);
  real("Percent", t.percent);
  whole("UsrBreak", t.usrBreak);
  // Lines of the previous release carry neither: its trainings count as real, without a uid.
  if (auto it = fields.find("simulated"); it != fields.end()) {
    // The field may be absent, but one of the wrong kind still fails the whole record.
    if (it->second.kind != Value::Kind::Bool) bad("simulated");
    else t.simulated = it->second.number != 0;
  }
  if (auto it = fields.find("uid"); it != fields.end()) {
    if (it->second.kind != Value::Kind::Text) bad("uid");
    else t.uid = it->second.text;
  }
  if (!ok) return std::nullopt;
  return t;
}

// Gives no reason on failure, because a line without "event", such as a training's, is refused
// here as well. Load therefore tries this first and hands what it refuses to ParseTrainingJson.
std::optional<HistoryEvent> ParseHistoryEvent(std::string_view line) {
  std::map<std::string, Value> f;
  if (!FlatObject(line).Read(f)) return std::nullopt;
  auto kind = f.find("event");
  if (kind == f.end() || kind->second.kind != Value::Kind::Text) return std::nullopt;
  auto is = [&](const char* key, Value::Kind k) {
    auto it = f.find(key);
    return it != f.end() && it->second.kind == k ? &it->second : nullptr;
  };
  HistoryEvent e;
  // e.kind is not set on this path: it keeps the default of HistoryEvent, which has to be Rename
  // for Load to act on it. Empty names pass here and are refused later by History::Rename.
  if (kind->second.text == "rename") {
    const Value *from = is("from", Value::Kind::Text), *to = is("to", Value::Kind::Text),
                *merge = is("merge", Value::Kind::Bool);
    if (!from || !to || !merge) return std::nullopt;
    e.from = from->text, e.to = to->text, e.merge = merge->number != 0;
    return e;
  }
  if (kind->second.text != "delete" && kind->second.text != "undelete") return std::nullopt;
  e.kind = kind->second.text == "delete" ? HistoryEvent::Kind::Delete : HistoryEvent::Kind::Undelete;
  const Value* id = is("id", Value::Kind::Number);
  // Ids start at 1, and Load uses id - 1 as an index. Up to 9e15, which is below 2^53, a double
  // holds every whole number exactly, so the cast loses nothing.
  if (!id || id->number < 1 || id->number > 9e15 || id->number != std::floor(id->number)) return std::nullopt;
  e.id = static_cast<std::int64_t>(id->number);
  return e;
}

}  // namespace kalmira::host
