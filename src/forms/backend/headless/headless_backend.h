#pragma once
// The backend every test runs on: a virtual clock, scripted input, recorded sounds and
// frames rendered only when a test asks for them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/backend.h"
#include "platform/sound.h"

namespace kalmira {

// One sound as the test saw it played.
struct RecordedSound {
  std::int64_t startMs = 0;   // virtual time
  std::int64_t lengthMs = 0;  // the whole sound
  std::int64_t endMs = 0;     // when it ended or was stopped
  bool blocking = false;
  bool stopped = false;       // cut short by another sound or a stop
  int frequency = 0, channels = 0;
  std::size_t bytes = 0;
};

class HeadlessSound : public SoundDevice {
 public:
  explicit HeadlessSound(class HeadlessBackend& backend) : backend_(backend) {}
  bool Play(std::shared_ptr<const PcmSound> sound, bool blocking) override;
  void Stop() override;
  bool Playing() const override;
  const std::vector<RecordedSound>& Played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  void EndCurrent(std::int64_t now, bool stopped);
  HeadlessBackend& backend_;
  std::vector<RecordedSound> played_;
  std::optional<std::size_t> current_;  // background sound still playing
  std::shared_ptr<const PcmSound> keep_;
};

class HeadlessBackend : public Backend {
 public:
  // Virtual time starts at `start` (a date-time); the monotonic clock at 0 ms.
  explicit HeadlessBackend(TDateTime start = 0);
  ~HeadlessBackend() override;
  const char* Name() const override { return "headless"; }
  void Attach(TApplication& app) override;
  void Detach() override;

  std::int64_t NowMs() override { return nowMs_; }
  TDateTime Now() override;
  void SetStart(TDateTime start) { start_ = start; }
  TDateTime Start() const { return start_; }
  // Moves the virtual clock forward (never back).
  void Advance(std::int64_t ms);
  void AdvanceTo(std::int64_t ms);

  bool PresentsEagerly() const override { return false; }
  bool Poll() override;
  bool Wait(std::optional<std::int64_t> deadlineMs) override;
  void ModalStarted(TForm& form) override;
  void ModalEnded(TForm& form) override;
  void FormDestroyed(TForm& form) override;
  void ExceptionShown(const AnsiString& message) override;

  void SetCursor(TCursor c) override { cursor_ = c; }
  TCursor CursorShown() const { return cursor_; }
  TSize ScreenSize() override { return screen_; }
  void SetScreenSize(TSize s) { screen_ = s; }
  AnsiString ExeFolder() override;
  void SetExeFolder(const AnsiString& folder) { exeFolder_ = folder; }
  SoundDevice* Sound() override { return &sound_; }
  HeadlessSound& Sounds() { return sound_; }

  // ---- scripted events ----
  // A raw input event (or any action) at a virtual time; equal times run in order.
  void Schedule(std::int64_t atMs, std::function<void()> action);
  // Earliest scheduled event.
  std::optional<std::int64_t> NextScheduled() const;
  bool HasScheduled() const { return !script_.empty(); }
  // Runs every scheduled action due now; true when any ran.
  bool RunScheduled();

  // Called when a modal form starts its loop (a responder answers it) and when a loop
  // would wait forever (the test fails).
  std::function<void(TForm&)> OnModal;
  std::function<void(const std::string&)> OnStall;
  std::function<void(const AnsiString&)> OnException;
  // Called when the loop has nothing left to do at this instant, before the clock moves on;
  // true when it did something (the loop then looks again at the same instant).
  std::function<bool()> OnIdle;
  bool Stalled() const { return stalled_; }
  // From now on every loop that would wait gives up instead (a failed test winding down).
  void Halt() { halted_ = true; }
  bool Halted() const { return halted_; }
  void ClearStall() { stalled_ = false; }
  // A modal loop still open after this much virtual time fails too (a form that nobody
  // closes while its timers keep ticking would otherwise run forever).
  void SetModalTimeLimit(std::int64_t ms) { modalLimitMs_ = ms; }

 private:
  struct Step {
    std::int64_t at;
    std::uint64_t seq;
    std::function<void()> action;
  };
  TDateTime start_;
  std::int64_t nowMs_ = 0;
  std::uint64_t seq_ = 0;
  std::deque<Step> script_;  // sorted by (at, seq)
  HeadlessSound sound_;
  TSize screen_{1024, 768};
  TCursor cursor_ = crDefault;
  AnsiString exeFolder_;
  bool stalled_ = false;
  bool halted_ = false;
  std::int64_t modalLimitMs_ = 6LL * 3600 * 1000;
  // Open modal loops, innermost last; a form freed inside its own loop leaves here too.
  std::vector<std::pair<const TForm*, std::int64_t>> modalStarts_;
};

}  // namespace kalmira
