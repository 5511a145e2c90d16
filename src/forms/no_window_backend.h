#pragma once
// The backend of an application nobody gave one: the real clock, no window, no input, no
// sound. Its forms exist, lay out and paint on request, and nothing is shown; timers still
// run on real time. A program that wants a screen installs its own backend.
#include <chrono>

#include "forms/backend.h"

namespace kalmira {

class NoWindowBackend : public Backend {
 public:
  NoWindowBackend();
  const char* Name() const override { return "none"; }
  std::int64_t NowMs() override;
  TDateTime Now() override;
  bool PresentsEagerly() const override { return false; }
  bool Poll() override { return false; }
  // Sleeps until the deadline; without one, or while a modal form waits for an answer
  // nobody can give, nothing can ever happen.
  bool Wait(std::optional<std::int64_t> deadlineMs) override;
  TSize ScreenSize() override { return {1024, 768}; }
  SoundDevice* Sound() override { return nullptr; }  // every play fails, as without a device

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace kalmira
