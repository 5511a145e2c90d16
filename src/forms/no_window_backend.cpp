#include "forms/no_window_backend.h"

#include <thread>

#include "forms/application.h"

namespace kalmira {

NoWindowBackend::NoWindowBackend() : start_(std::chrono::steady_clock::now()) {}

std::int64_t NoWindowBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
      .count();
}

TDateTime NoWindowBackend::Now() { return SystemNow(); }

bool NoWindowBackend::Wait(std::optional<std::int64_t> deadlineMs) {
  // Nobody can see or answer a modal form here: its loop gives up instead of waiting forever.
  if (!deadlineMs || (app_ && app_->TopModal())) return false;
  const std::int64_t now = NowMs();
  if (*deadlineMs > now) std::this_thread::sleep_for(std::chrono::milliseconds(*deadlineMs - now));
  return true;
}

}  // namespace kalmira
