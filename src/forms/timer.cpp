#include "forms/timer.h"

#include <vector>

#include "forms/application.h"

namespace kalmira {

TimerQueue::Id TimerQueue::Create() { return next_++; }

void TimerQueue::Start(Id id, std::int64_t now, int intervalMs, std::function<void()> fire) {
  Stop(id);
  Entry e;
  e.interval = intervalMs < 1 ? 1 : intervalMs;
  e.due = now + e.interval;
  e.phase = ++phases_;
  e.fire = std::move(fire);
  byDue_[{e.due, id}] = e.phase;
  entries_[id] = std::move(e);
}

bool TimerQueue::Active(Id id) const { return entries_.count(id) != 0; }

std::optional<std::int64_t> TimerQueue::NextDue() const {
  if (byDue_.empty()) return std::nullopt;
  return byDue_.begin()->first.first;
}

int TimerQueue::RunDue(std::int64_t now) {
  // Only what is due when the pass starts fires in it.
  struct Due {
    Id id;
    std::uint64_t phase;
    std::int64_t due;
  };
  std::vector<Due> due;
  for (auto& [key, phase] : byDue_) {
    if (key.first > now) break;
    due.push_back({key.second, phase, key.first});
  }
  int fired = 0;
  for (const Due& d : due) {
    auto it = entries_.find(d.id);
    // Stopped, restarted, or already fired for this due time by a nested pass.
    if (it == entries_.end() || it->second.phase != d.phase || it->second.due != d.due) continue;
    Entry& e = it->second;
    byDue_.erase({e.due, d.id});
    // Ticks missed during a hold-up (this pass's earlier handlers included) collapse into
    // this one; the phase stays.
    const std::int64_t at = clock_ ? std::max(now, clock_()) : now;
    do e.due += e.interval;
    while (e.due <= at);
    e.running = true;
    auto fire = e.fire;  // the handler may stop, restart or free its timer
    ++fired;
    struct Back {  // into the queue when the handler returns, however it returns
      TimerQueue& q;
      Id id;
      std::uint64_t phase;
      ~Back() {
        auto b = q.entries_.find(id);
        if (b == q.entries_.end() || b->second.phase != phase) return;
        b->second.running = false;
        // Due again already if its own handler outlasted the interval: the next pass fires
        // it once for all of that.
        q.byDue_[{b->second.due, id}] = phase;
      }
    } back{*this, d.id, d.phase};
    if (fire) fire();
  }
  return fired;
}

void TimerQueue::Stop(Id id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (!it->second.running) byDue_.erase({it->second.due, id});
  entries_.erase(it);
}

// ---- TTimer ---------------------------------------------------------------------------
TTimer::TTimer(TComponent* owner) : TComponent(owner) { Update(); }

TTimer::~TTimer() {
  MarkDestroying();
  // A timer may outlive its application.
  if (TApplication* app = app_.Get(); app && id_) app->Timers().Stop(id_);
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Update();
}

void TTimer::SetInterval(int ms) {
  if (ms < 0) ms = 0;
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void TTimer::Update() {
  if (TApplication* app = app_.Get(); app && id_) app->Timers().Stop(id_);
  if (!enabled_ || interval_ <= 0) return;
  TApplication* app = app_.Get();
  if (app != Application || !id_) {
    app = Application;
    app_ = app;
    id_ = app->Timers().Create();
  }
  // The destructor takes the entry out of the queue, and a pass looks each entry up
  // before firing it: a freed timer is never fired.
  app->Timers().Start(id_, app->NowMs(), interval_, [this, app] {
    if (!OnTimer) return;
    auto h = OnTimer;
    app->Guarded(this, [&] { h(this); });
  });
}

}  // namespace kalmira
