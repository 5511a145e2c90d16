/*
 * Replaces display, input and sound with a virtual clock and a script of timed steps. Poll runs
 * the steps that are due, and Wait, instead of sleeping, jumps the clock to the next step or timer
 * deadline. When nothing is left to wait for, or a modal loop has stayed open too long, Wait
 * reports a stall and returns false so that the loop ends. Sounds are only recorded, but a
 * blocking one moves the same clock.
 */
#include "forms/backend/headless/headless_backend.h"

#include <algorithm>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "platform/exe_folder.h"

namespace kalmira {

// ---- HeadlessSound --------------------------------------------------------------------
void HeadlessSound::EndCurrent(std::int64_t now, bool stopped) {
  if (!current_) return;
  RecordedSound& r = played_[*current_];
  // A sound that already ran out keeps its planned end. One started at 1000 for 500 ms and ended
  // at 1200 gets endMs 1200 and the stopped mark; ended at 1500 or later, it stays unmarked.
  if (now < r.endMs) {
    r.endMs = now;
    r.stopped = stopped;
  }
  current_.reset();
  keep_.reset();
}

bool HeadlessSound::Play(std::shared_ptr<const PcmSound> sound, bool blocking) {
  const std::int64_t now = backend_.NowMs();
  // Done before the null check, so a null sound still cuts off the one playing.
  EndCurrent(now, true);
  if (!sound) return false;
  RecordedSound r;
  r.startMs = now;
  r.lengthMs = sound->LengthMs();
  r.endMs = now + r.lengthMs;
  r.blocking = blocking;
  r.frequency = sound->frequency;
  r.channels = sound->channels;
  r.bytes = sound->samples.size();
  played_.push_back(r);
  if (blocking) {
    // The thread is held for the whole sound: virtual time moves on with nothing handled.
    backend_.Advance(r.lengthMs);
  } else {
    current_ = played_.size() - 1;
    keep_ = std::move(sound);
  }
  return true;
}

void HeadlessSound::Stop() { EndCurrent(backend_.NowMs(), true); }

bool HeadlessSound::Playing() const {
  return current_ && backend_.NowMs() < played_[*current_].endMs;
}

// ---- HeadlessBackend ------------------------------------------------------------------
HeadlessBackend::HeadlessBackend(TDateTime start) : start_(start), sound_(*this) {
  if (start_ == 0) start_ = EncodeDate(2024, 3, 4) + EncodeTime(10, 0, 0, 0);
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Attach(TApplication& app) { Backend::Attach(app); }
void HeadlessBackend::Detach() { Backend::Detach(); }

// A TDateTime counts days, so twelve hours of virtual time add 0.5.
TDateTime HeadlessBackend::Now() { return start_ + static_cast<double>(nowMs_) / kMSecsPerDay; }

void HeadlessBackend::Advance(std::int64_t ms) {
  if (ms > 0) nowMs_ += ms;
}

void HeadlessBackend::AdvanceTo(std::int64_t ms) {
  if (ms > nowMs_) nowMs_ = ms;
}

AnsiString HeadlessBackend::ExeFolder() { return exeFolder_.empty() ? kalmira::ExeFolder() : exeFolder_; }

void HeadlessBackend::Schedule(std::int64_t atMs, std::function<void()> action) {
  // A time already past is raised to now, and the sequence number puts the step behind others of
  // equal time: at 500, a step asked for 200 runs after those already set for 500.
  Step s{std::max(atMs, nowMs_), ++seq_, std::move(action)};
  auto it = std::upper_bound(script_.begin(), script_.end(), s, [](const Step& a, const Step& b) {
    return a.at != b.at ? a.at < b.at : a.seq < b.seq;
  });
  script_.insert(it, std::move(s));
}

std::optional<std::int64_t> HeadlessBackend::NextScheduled() const {
  if (script_.empty()) return std::nullopt;
  return script_.front().at;
}

bool HeadlessBackend::RunScheduled() {
  bool any = false;
  while (!script_.empty() && script_.front().at <= nowMs_) {
    Step s = std::move(script_.front());
    // Removed before it runs, because the action may schedule more steps or enter a loop that
    // polls again.
    script_.pop_front();
    any = true;
    if (!s.action) continue;
    if (app_) app_->Guarded(nullptr, s.action);
    else s.action();
  }
  return any;
}

bool HeadlessBackend::Poll() { return RunScheduled(); }

bool HeadlessBackend::Wait(std::optional<std::int64_t> deadlineMs) {
  if (halted_) return false;
  if (OnIdle && OnIdle()) return true;
  std::optional<std::int64_t> next = NextScheduled();
  // The earlier of the two wins: a timer due at 400 goes before a step at 900.
  if (deadlineMs && (!next || *deadlineMs < *next)) next = deadlineMs;
  if (!next) {
    stalled_ = true;
    std::string what = "a modal loop waits with nothing left to happen";
    if (app_)
      if (TForm* f = app_->TopModal())
        what += " (" + f->ClassName().ToUtf8() + " \"" + f->Caption().ToUtf8() + "\")";
    if (OnStall) OnStall(what);
    return false;
  }
  // Tests the target time before the clock moves, counting from the start of the innermost modal
  // loop. With the default 21,600,000 ms, a loop opened at 1000 may still reach 21,601,000 but
  // nothing later.
  if (!modalStarts_.empty() && *next > modalStarts_.back().second + modalLimitMs_) {
    stalled_ = true;
    std::string what = "a modal loop stayed open for " + std::to_string(modalLimitMs_ / 1000) + " s of virtual time";
    if (app_)
      if (TForm* f = app_->TopModal()) what += " (" + f->ClassName().ToUtf8() + ")";
    if (OnStall) OnStall(what);
    return false;
  }
  // Only the clock moves here; the caller's next step runs whatever has become due.
  AdvanceTo(*next);
  return true;
}

void HeadlessBackend::ModalStarted(TForm& form) {
  modalStarts_.emplace_back(&form, nowMs_);
  if (OnModal) OnModal(form);
}

void HeadlessBackend::ModalEnded(TForm& form) { FormDestroyed(form); }

void HeadlessBackend::FormDestroyed(TForm& form) {
  // Compares addresses only and drops the form's entries, so a second call for the same form finds
  // nothing to do.
  std::erase_if(modalStarts_, [&form](const auto& open) { return open.first == &form; });
}

void HeadlessBackend::ExceptionShown(const AnsiString& message) {
  if (OnException) OnException(message);
}

}  // namespace kalmira
