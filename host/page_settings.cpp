#include "host/page_settings.h"

#include <algorithm>

#include "forms/std_ctrls.h"
#include "settings_page/param_list.h"
#include "text/cp1250.h"

namespace kalmira::host {

namespace {

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The page's couplings run in the order a therapist would meet them: the choices that
// limit or enable other fields first, then lists, fields, the upper threshold before the
// lower one (each keeps the other at its distance), spinners last.
int Phase(const TControl* c, const std::string& name) {
  const AnsiString kind = c->ClassName();
  if (kind == "TRadioButton" || kind == "TRadioGroup") return 0;
  if (kind == "TCheckBox") return 1;
  if (kind == "TComboBox") return 2;
  if (kind == "TEdit") return name.ends_with("EPoziomWyzszy") ? 4 : name.ends_with("EPoziomNizszy") ? 5 : 3;
  return 6;
}

// False when the page would not take the value.
bool Apply(TControl* c, const std::string& value) {
  const AnsiString kind = c->ClassName();
  const AnsiString v(value);
  // Only what the window library keeps in every copy: the page belongs to the module's.
  if (kind == "TRadioButton") {
    auto* rb = static_cast<TRadioButton*>(c);
    if (value == "1" && !rb->Checked()) {
      if (!rb->EnabledInTree()) return false;
      rb->Click();
    }
    return value == "1" || value == "0";
  }
  if (kind == "TCheckBox") {
    auto* ck = static_cast<TCheckBox*>(c);
    if (value != "1" && value != "0") return false;
    // A disabled box follows the control it depends on.
    if (ck->Checked() != (value == "1") && ck->EnabledInTree()) ck->Click();
    return true;
  }
  if (kind == "TRadioGroup") {
    if (!AllDigits(value) && value != "-1") return false;
    static_cast<TRadioGroup*>(c)->SetItemIndex(v.ToIntDef(-1));
    return true;
  }
  if (kind == "TComboBox") {
    auto* cb = static_cast<TComboBox*>(c);
    const auto& items = cb->Items();
    auto it = std::find(items.begin(), items.end(), v);
    if (it == items.end()) return false;
    const int index = static_cast<int>(it - items.begin());
    if (cb->ItemIndex() != index) {
      cb->SetItemIndex(index);
      if (cb->OnChange) cb->OnChange(cb);
    }
    return true;
  }
  if (kind == "TEdit") {
    auto* e = static_cast<TEdit*>(c);
    if (e->ReadOnly() || e->Text() == v) return true;
    // A value its spinner's range no longer holds would only bring up the page's message.
    if (TUpDown* ud = e->UpDown()) {
      if (!AllDigits(value)) return false;
      const int n = v.ToIntDef(-1);
      if (n < std::min(ud->Min(), ud->Max()) || n > std::max(ud->Min(), ud->Max())) return false;
    }
    // Focus in, typed, focus out: the field's entry check and its couplings run.
    e->DoEnter();
    e->SetText(v);
    e->DoExit();
    return e->Text() == v;
  }
  if (kind == "TUpDown") {
    auto* ud = static_cast<TUpDown*>(c);
    if (!AllDigits(value)) return false;
    const int n = v.ToIntDef(-1);
    if (n < std::min(ud->Min(), ud->Max()) || n > std::max(ud->Min(), ud->Max())) return false;
    if (ud->Position() != n) ud->SetPosition(n);
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseParameterText(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find("; ", pos);
    std::string_view entry = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 2;
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    out.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
  }
  return out;
}

PageSettingsOutcome ApplyPageSettings(TWinControl* page, std::string_view text, int levelReached) {
  PageSettingsOutcome outcome;
  if (!page) return outcome;
  struct Step {
    TControl* control;
    std::string name, value;
    int phase;
  };
  std::vector<Step> steps;
  for (auto& [name, value] : ParseParameterText(text)) {
    TControl* c = page->FindControl(AnsiString(name));
    if (!c) {
      outcome.missing.push_back(cp1250::ToUtf8(name));
      continue;
    }
    // The level where the training ended, as the module writes it back at each task.
    if (levelReached > 0 && (name.ends_with("EPoziom") || name.ends_with("UDPoziom")))
      value = std::to_string(levelReached);
    steps.push_back({c, name, value, Phase(c, name)});
  }
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.phase < b.phase; });
  for (const Step& s : steps)
    if (!Apply(s.control, s.value)) outcome.refused.push_back(cp1250::ToUtf8(s.name + "=" + s.value));
  return outcome;
}

std::string PageSettingsText(TWinControl* page) { return page ? std::string(PageParameterText(page).bytes()) : ""; }

std::string DescribeOutcome(const PageSettingsOutcome& outcome) {
  if (outcome.Complete()) return "";
  auto join = [](const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  std::string s = "Ustawienia z ostatniego treningu przeniesiono w części";
  if (!outcome.missing.empty()) s += "; strona ustawień nie ma już pól: " + join(outcome.missing);
  if (!outcome.refused.empty()) s += "; nie przyjęła wartości: " + join(outcome.refused);
  return s + ".";
}

}  // namespace kalmira::host
