// Timers whose handlers run nested loops (ProcessMessages, message boxes, modal forms) or
// hold the loop up (slow work, blocking sounds): each periodic timer keeps its phase, fires
// at most once for what fell due while it was held up, and never twice for one due time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"
#include "platform/sound.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;
using testing_support::MakeWav;

using Stretch = std::pair<std::int64_t, std::int64_t>;  // [from, to) of virtual time

// What one timer did, and the stretches in which it could not fire on time.
struct Watch {
  std::int64_t start = 0;
  int interval = 0;
  std::vector<std::int64_t> fires;  // handler entries
  std::vector<Stretch> busy;        // its own handler running
  int depth = 0, reentered = 0;
};

std::vector<Stretch> Merge(std::vector<Stretch> v) {
  std::sort(v.begin(), v.end());
  std::vector<Stretch> out;
  for (const Stretch& s : v) {
    if (s.second <= s.first) continue;
    if (!out.empty() && s.first <= out.back().second) out.back().second = std::max(out.back().second, s.second);
    else out.push_back(s);
  }
  return out;
}

// Checks the firings against the timer's phase; `held` are the stretches in which the whole
// loop stood still (slow handlers, blocking sounds). Returns the first fault found.
std::string CheckPhase(const char* name, const Watch& w, std::vector<Stretch> held, std::int64_t end) {
  held.insert(held.end(), w.busy.begin(), w.busy.end());
  const std::vector<Stretch> stretches = Merge(held);
  auto heldAt = [&](std::int64_t t) -> const Stretch* {
    auto it = std::upper_bound(stretches.begin(), stretches.end(), Stretch{t, INT64_MAX});
    if (it == stretches.begin()) return nullptr;
    --it;
    return t < it->second ? &*it : nullptr;
  };
  auto dueOf = [&](std::int64_t t) { return w.start + (t - w.start) / w.interval * w.interval; };
  auto at = [](std::int64_t t) { return " at " + std::to_string(t) + " ms"; };
  for (std::size_t i = 0; i < w.fires.size(); ++i) {
    const std::int64_t t = w.fires[i], due = dueOf(t);
    if (i > 0 && dueOf(w.fires[i - 1]) == due)
      return std::string(name) + " fired twice for the time due" + at(due) + " (again" + at(t) + ")";
    if (t == due) continue;
    const Stretch* s = heldAt(due);
    if (!s || t > s->second) return std::string(name) + " fired off its phase" + at(t);
  }
  for (std::int64_t due = w.start + w.interval; due <= end; due += w.interval) {
    auto next = std::lower_bound(w.fires.begin(), w.fires.end(), due);
    const Stretch* s = heldAt(due);
    if (!s) {
      if (next == w.fires.end() || *next != due) return std::string(name) + " lost the tick due" + at(due);
    } else if (s->second <= end && (next == w.fires.end() || *next > s->second)) {
      return std::string(name) + " did not fire after the hold-up from" + at(s->first) + " to" + at(s->second);
    }
  }
  return "";
}

class TimerHoldUpTest : public DriverTest {
 protected:
  // A timer that records into `w`; `body` runs inside the handler.
  TTimer* Watched(Watch& w, int interval, std::function<void(int tick)> body) {
    auto* t = new TTimer(&d.App());
    t->SetInterval(interval);
    w.start = d.NowMs();
    w.interval = interval;
    t->OnTimer = [this, &w, body](TObject*) {
      const std::int64_t entry = d.NowMs();
      w.fires.push_back(entry);
      if (w.depth++ > 0) ++w.reentered;
      body(static_cast<int>(w.fires.size()));
      --w.depth;
      w.busy.emplace_back(entry, d.NowMs());
    };
    return t;
  }
  void Slow(std::int64_t ms) {
    held.emplace_back(d.NowMs(), d.NowMs() + ms);
    d.Backend().Advance(ms);
  }
  void BlockingSound(const std::vector<std::uint8_t>& wav) {
    const std::int64_t from = d.NowMs();
    EXPECT_EQ(PlaySoundMemory(wav.data(), wav.size(), SND_MEMORY | SND_SYNC), 1);
    held.emplace_back(from, d.NowMs());
  }
  void Modal(double seconds) {
    TForm f(nullptr);
    f.SetBounds(0, 0, 200, 100);
    d.Start([this, &f, seconds]() -> TestScript {
      co_await d.Seconds(seconds);
      f.Close();
    });
    EXPECT_EQ(f.ShowModal(), mrCancel);
  }
  std::vector<Stretch> held;
};

// The two faults in their smallest form: a second timer due at the same instant as one whose
// handler runs a nested loop, and a timer held up by another's blocking sound.
TEST_F(TimerHoldUpTest, ATimerDueWithANestedLoopOrHeldByASoundFiresOnceAndKeepsItsPhase) {
  enum Inside { kProcessMessages, kMessageBox, kModalForm, kBlockingSound };
  const std::vector<std::uint8_t> sound = MakeWav(2300);
  for (Inside inside : {kProcessMessages, kMessageBox, kModalForm, kBlockingSound}) {
    SCOPED_TRACE(inside);
    held.clear();
    Watch first, second;
    const std::int64_t begin = d.NowMs();
    TTimer* a = Watched(first, 1000, [&](int n) {
      if (n != 2) return;
      switch (inside) {
        case kProcessMessages: d.App().ProcessMessages(); break;
        case kMessageBox: d.App().MessageBox("?", "", MB_OK); break;
        case kModalForm: Modal(2.5); break;
        case kBlockingSound: BlockingSound(sound); break;
      }
    });
    TTimer* b = Watched(second, 500, [](int) {});
    d.RunFor(6);
    EXPECT_EQ(CheckPhase("the first", first, held, d.NowMs()), "");
    EXPECT_EQ(CheckPhase("the second", second, held, d.NowMs()), "");
    EXPECT_EQ(first.reentered + second.reentered, 0);
    // Both were due at 2000; beside a nested loop the second fires there, once.
    if (inside != kBlockingSound) EXPECT_EQ(std::count(second.fires.begin(), second.fires.end(), begin + 2000), 1);
    delete a;
    delete b;
  }
}

// A one-second timer and a fast one side by side for half an hour, with slow handlers,
// blocking sounds, message boxes and modal forms inside either handler.
TEST_F(TimerHoldUpTest, TwoTimersKeepTheirPhaseForHalfAnHourWhateverTheirHandlersDo) {
  const std::vector<std::uint8_t> longSound = MakeWav(2700), shortSound = MakeWav(600);
  for (int fast : {200, 15}) {
    SCOPED_TRACE(fast);
    held.clear();
    Watch second, quick;
    int boxes = 0, modals = 0;
    TTimer* a = Watched(second, 1000, [&](int n) {
      if (n % 11 == 3) Slow(1500);
      if (n % 13 == 5) BlockingSound(longSound);
      if (n % 17 == 7) boxes += d.App().MessageBox("?", "", MB_OK) == IDOK;
      if (n % 19 == 9) modals += (Modal(2.5), 1);
    });
    const int scale = fast == 15 ? 10 : 1;  // about as often in time at either rate
    TTimer* b = Watched(quick, fast, [&](int n) {
      if (n % (101 * scale) == 50) Slow(37);
      if (n % (503 * scale) == 200) BlockingSound(shortSound);
      if (n % (997 * scale) == 400) boxes += d.App().MessageBox("?", "", MB_OK) == IDOK;
      if (n % (1999 * scale) == 999) modals += (Modal(1.2), 1);
    });
    d.RunFor(30 * 60);
    const std::int64_t end = d.NowMs();
    EXPECT_EQ(CheckPhase("the one-second timer", second, held, end), "");
    EXPECT_EQ(CheckPhase("the fast timer", quick, held, end), "");
    EXPECT_EQ(second.reentered + quick.reentered, 0);
    EXPECT_GT(boxes, 0);
    EXPECT_GT(modals, 0);
    EXPECT_EQ(d.MessageBoxes().size() > 0, true);
    delete a;
    delete b;
  }
}

}  // namespace
}  // namespace kalmira
