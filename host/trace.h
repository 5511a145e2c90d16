#pragma once
// Screen events on stdout, one line each, for scripts that drive the host and for timing:
//   ready <ms>                   the main window's first frame is on screen
//   module <ms>                  the module is loaded and ready for a training
//   module-failed <ms>, problem <text>   it is not, and why
//   form <caption>               a window's first frame is on screen
//   text <caption>               a text became visible (a label, a banner, a message)
//   control <name> <x> <y> <w> <h>  a named control became visible (screen coordinates)
//   hover <name>                 the mouse came over a named control
//   training <patient>           a training starts
//   sound <name>                 a sound started (the data file's entry name)
//   settings <patient>           a patient's last settings were put on the page
//   settings-defaults            the page's own defaults were put back (a new patient)
//   applied <name>=<value>       a proposed setting was applied
//   renamed <old> -> <new>, deleted <id>   the patient list or a training changed
//   stored <id>                  a training was stored in the history
//   closed <caption>             a window went away
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "forms/form.h"
#include "platform/sound.h"

namespace kalmira::host {

class ScreenTrace {
 public:
  // Lines go to `sink` (by default stdout, flushed at once).
  explicit ScreenTrace(bool enabled, std::function<void(const std::string&)> sink = {})
      : enabled_(enabled), sink_(std::move(sink)) {}
  bool Enabled() const { return enabled_; }
  // After a form's frame went to the screen.
  void Presented(TForm& form);
  void FormGone(TForm& form);
  void Line(const std::string& line);

 private:
  void Walk(TControl& c, int formX, int formY, std::set<std::string>& texts, std::set<std::string>& controls);
  bool enabled_;
  std::function<void(const std::string&)> sink_;
  struct Shown {
    std::set<std::string> texts, controls;
  };
  std::map<const TForm*, Shown> seen_;
};

// Passes every sound on to the real device and reports each one started.
class TracedSound : public SoundDevice {
 public:
  TracedSound(SoundDevice* inner, ScreenTrace& trace) : inner_(inner), trace_(trace) {}
  void Announce(const char* name) override { pending_ = name ? name : ""; }
  bool Play(std::shared_ptr<const PcmSound> sound, bool blocking) override;
  bool PlayImage(const void* data, std::size_t size, bool blocking) override;
  bool PlayFile(const char* path, bool blocking) override;
  void Stop() override { inner_->Stop(); }
  bool Playing() const override { return inner_->Playing(); }

 private:
  void Started(bool ok);
  SoundDevice* inner_;
  ScreenTrace& trace_;
  std::string pending_;  // Windows-1250
};

}  // namespace kalmira::host
