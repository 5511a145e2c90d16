// The driver's side of scripts: resuming them at their instants and failing their waits.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "driver/test_driver.h"

namespace kalmira {

namespace {
// Rounds to the nearest millisecond and turns a negative time into 0: 20.4 s gives 20400, 0.0004 s
// gives 0.
std::int64_t ToMs(double seconds) { return std::max<std::int64_t>(0, std::llround(seconds * 1000.0)); }

std::string SecondsText(std::int64_t ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f s", static_cast<double>(ms) / 1000.0);
  return buf;
}
}  // namespace

void TestDriver::Start(std::function<TestScript()> script) {
  RunningScript r;
  r.id = ++scriptIds_;
  // A lambda coroutine reaches its captures through the closure object, so the function sits on
  // the heap: moving the record into the list leaves its address unchanged for as long as the
  // frame lives.
  r.body = std::make_unique<std::function<TestScript()>>(std::move(script));
  r.root = (*r.body)().Release();
  if (!r.root) return;
  r.waiting = r.root;
  // Each wait takes a new number, and a scheduled step acts only while its number is still
  // current, so a step left over from an earlier wait does nothing.
  r.waitSeq = ++waitSeqs_;
  const std::uint64_t id = r.id, seq = r.waitSeq;
  scripts_.push_back(std::move(r));
  backend_->Schedule(NowMs(), [this, id, seq] {
    if (RunningScript* s = FindScript(id); s && s->waitSeq == seq) Resume(id);
  });
}

TestDriver::SecondsAwaiter TestDriver::Seconds(double seconds) { return {this, ToMs(seconds)}; }

TestDriver::UntilAwaiter TestDriver::Until(std::function<bool()> pred, double limitSeconds, std::string what) {
  return {this, std::move(pred), ToMs(limitSeconds), std::move(what)};
}

TestDriver::RunningScript* TestDriver::FindScript(std::uint64_t id) {
  for (RunningScript& s : scripts_)
    if (s.id == id) return &s;
  return nullptr;
}

void TestDriver::ResumeAt(std::coroutine_handle<> h, std::int64_t atMs) {
  RunningScript* s = FindScript(currentScript_);
  if (!s) throw std::logic_error("a script waits on a driver that did not start it");
  // The handle may belong to a script awaited by the root; the wait is still kept in the root's
  // record, because currentScript_ names that one.
  s->waiting = h;
  s->waitSeq = ++waitSeqs_;
  const std::uint64_t id = s->id, seq = s->waitSeq;
  backend_->Schedule(atMs, [this, id, seq] {
    if (RunningScript* r = FindScript(id); r && r->waitSeq == seq) Resume(id);
  });
}

void TestDriver::ResumeWhen(std::coroutine_handle<> h, std::function<bool()> pred, std::int64_t limitMs,
                            std::string what) {
  RunningScript* s = FindScript(currentScript_);
  if (!s) throw std::logic_error("a script waits on a driver that did not start it");
  s->waiting = h;
  s->until = std::move(pred);
  s->what = std::move(what);
  s->sinceMs = NowMs();
  s->waitSeq = ++waitSeqs_;
  const std::uint64_t id = s->id, seq = s->waitSeq;
  // The time-out is a scheduled step, so a loop with nothing else to do jumps to it.
  backend_->Schedule(NowMs() + limitMs, [this, id, seq, limitMs] {
    RunningScript* r = FindScript(id);
    if (!r || r->waitSeq != seq) return;
    // The condition gets a last check at the limit itself, so one that comes true at that instant
    // still counts.
    if (r->until && r->until()) {
      Resume(id);
      return;
    }
    FailScript(id, "script: waited " + SecondsText(limitMs) + " for " + r->what + ", which did not come (from " +
                       SecondsText(r->sinceMs) + " to " + SecondsText(NowMs()) + " of virtual time)");
  });
}

void TestDriver::Resume(std::uint64_t id) {
  RunningScript* s = FindScript(id);
  if (!s || !s->waiting) return;
  // The old wait is cleared before the coroutine runs, since the script may register its next wait
  // inside resume() and clearing later would erase it.
  std::coroutine_handle<> h = std::exchange(s->waiting, {});
  s->until = nullptr;
  ++s->waitSeq;
  // Saved and restored, so that a Resume nested in a running step hands the outer script its id
  // back.
  const std::uint64_t outer = std::exchange(currentScript_, id);
  h.resume();
  currentScript_ = outer;
  s = FindScript(id);
  if (!s || !s->root.done()) return;
  // The promise lives in the frame, so the error is copied out before destroy().
  std::exception_ptr error = s->root.promise().error;
  s->root.destroy();
  scripts_.remove_if([id](const RunningScript& r) { return r.id == id; });
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Fail(std::string("script threw: ") + e.what());
  } catch (...) {
    Fail("script threw an exception that is not a std::exception");
  }
  backend_->Halt();
}

bool TestDriver::ResumeWaiters() {
  // Ids are gathered first, because a resumed script can add or remove records while the list is
  // being walked.
  std::vector<std::uint64_t> ready;
  for (RunningScript& s : scripts_)
    if (s.until && s.waiting && s.until()) ready.push_back(s.id);
  for (std::uint64_t id : ready) Resume(id);
  return !ready.empty();
}

void TestDriver::FailScript(std::uint64_t id, const std::string& message) {
  Fail(message);
  // Destroying the root also frees any script it is awaiting, whose TestScript object lives in the
  // root's frame.
  for (RunningScript& s : scripts_)
    if (s.id == id) s.root.destroy();
  scripts_.remove_if([id](const RunningScript& r) { return r.id == id; });
  // Nothing will close what the script would have closed: every loop gives up from now on.
  backend_->Halt();
}

}  // namespace kalmira
