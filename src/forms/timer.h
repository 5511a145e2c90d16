#pragma once
// Timers: one queue per application, ordered by (due time, creation order).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "forms/component.h"
#include "forms/types.h"

namespace kalmira {

class TApplication;

// A periodic timer's next due time is its previous due time plus its interval, so ticks
// do not drift; after a hold-up past several due times it fires once and keeps its phase.
// A timer whose handler is still running (in a nested loop: a message box, a modal form,
// ProcessMessages) is held up too: it does not fire inside itself, and fires once for what
// fell due meanwhile when its handler returns.
class TimerQueue {
 public:
  using Id = std::uint64_t;
  // The clock a pass reads after each handler (a handler may hold the loop up); without
  // one, the time the pass started.
  void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
  Id Create();  // creation order decides between equal due times
  // Starts a new phase: first due at now + interval.
  void Start(Id id, std::int64_t now, int intervalMs, std::function<void()> fire);
  void Stop(Id id);
  bool Active(Id id) const;
  std::optional<std::int64_t> NextDue() const;
  // One pass: fires every timer due at `now`, in order; timers started during the pass
  // wait for the next one, and one that a nested pass fired meanwhile is not fired again.
  // Returns how many fired.
  int RunDue(std::int64_t now);
  bool Empty() const { return byDue_.empty(); }

 private:
  struct Entry {
    std::int64_t due = 0;
    int interval = 0;
    std::uint64_t phase = 0;  // changes with every Start, so a pass can see a restart
    bool running = false;     // in its handler, and out of byDue_ meanwhile
    std::function<void()> fire;
  };
  std::function<std::int64_t()> clock_;
  Id next_ = 1;
  std::uint64_t phases_ = 0;
  std::map<Id, Entry> entries_;
  std::map<std::pair<std::int64_t, Id>, std::uint64_t> byDue_;  // -> phase
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  AnsiString ClassName() const override { return "TTimer"; }

  bool Enabled() const { return enabled_; }
  // Enabling starts a new phase from now.
  void SetEnabled(bool v);
  int Interval() const { return interval_; }
  // A new interval starts a new phase from now.
  void SetInterval(int ms);
  TNotifyEvent OnTimer;

 private:
  void Update();
  bool enabled_ = true;
  int interval_ = 1000;
  TWatched<TApplication> app_;  // the queue the timer is in
  TimerQueue::Id id_ = 0;
};

}  // namespace kalmira
