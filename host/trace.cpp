#include "host/trace.h"

#include <cstdio>

namespace kalmira::host {

void ScreenTrace::Line(const std::string& line) {
  if (!enabled_) return;
  if (sink_) return sink_(line);
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void ScreenTrace::Walk(TControl& c, int formX, int formY, std::set<std::string>& texts,
                       std::set<std::string>& controls) {
  if (!c.Visible()) return;
  // Only what the window library keeps in every copy: names, captions, bounds, children.
  if (!c.AsForm()) {
    const AnsiString cls = c.ClassName();
    // Texts are what labels show; buttons carry captions too, but those are not news.
    const bool label = cls == "TLInfo" || cls.find("Label") != AnsiString::npos;
    if (label && !c.Caption().empty()) texts.insert(c.Caption().ToUtf8());
    if (!c.Name().empty()) {
      Point o = c.FormOrigin();
      controls.insert(c.Name().ToUtf8() + " " + std::to_string(formX + o.x) + " " + std::to_string(formY + o.y) +
                      " " + std::to_string(c.Width()) + " " + std::to_string(c.Height()));
    }
  }
  if (TWinControl* w = c.AsWinControl())
    for (int i = 0; i < w->ControlCount(); ++i) Walk(*w->Controls(i), formX, formY, texts, controls);
}

void ScreenTrace::Presented(TForm& form) {
  if (!enabled_) return;
  auto [it, fresh] = seen_.try_emplace(&form);
  if (fresh) Line("form " + form.Caption().ToUtf8());
  Shown& before = it->second;
  std::set<std::string> texts, controls;
  Walk(form, form.Left(), form.Top(), texts, controls);
  for (const std::string& t : texts)
    if (!before.texts.count(t)) Line("text " + t);
  for (const std::string& c : controls)
    if (!before.controls.count(c)) Line("control " + c);
  // What this form no longer shows may show again later and is reported then.
  before.texts = std::move(texts);
  before.controls = std::move(controls);
}

void ScreenTrace::FormGone(TForm& form) {
  if (!enabled_ || !seen_.erase(&form)) return;
  Line("closed " + form.Caption().ToUtf8());
}

void TracedSound::Started(bool ok) {
  // A sound that could not start is no news for a script waiting on it.
  if (ok) trace_.Line("sound " + (pending_.empty() ? std::string("?") : AnsiString(pending_).ToUtf8()));
  pending_.clear();
}

bool TracedSound::Play(std::shared_ptr<const PcmSound> sound, bool blocking) {
  // Reported before a blocking sound ends, as it starts.
  if (!sound) return Started(false), false;
  Started(true);
  return inner_->Play(std::move(sound), blocking);
}

bool TracedSound::PlayImage(const void* data, std::size_t size, bool blocking) {
  if (!data || size == 0) return Started(false), false;
  Started(true);
  return inner_->PlayImage(data, size, blocking);
}

bool TracedSound::PlayFile(const char* path, bool blocking) {
  if (!path) return Started(false), false;
  Started(true);
  return inner_->PlayFile(path, blocking);
}

}  // namespace kalmira::host
