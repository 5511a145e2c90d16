#pragma once
// A test written top-down as steps in virtual time, run beside whatever loop is running
// (a modal form's, a message box's, RunFor's). A script is a coroutine returning TestScript;
// the driver resumes it when its wait is over:
//
//   d.Start([&]() -> TestScript {
//     co_await d.Seconds(3);
//     d.Click(form, "PDobrze");                      // only queued: the loop delivers it
//     co_await d.Until([&] { return form->Done(); }, 10, "the answer marked");
//   });
//   form->ShowModal();
//
// A wait whose limit passes fails the test, ends the script and makes every open loop give
// up, so a test never hangs on a step that never comes.
#include <coroutine>
#include <exception>
#include <utility>

// Steps are plain statements between waits; driver input inside a step is queued and
// delivered by the loop, so wait (co_await) rather than calling RunFor inside a script.

namespace kalmira {

class TestScript {
 public:
  struct promise_type {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;  // the script that awaits this one
    TestScript get_return_object() {
      return TestScript(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Started by the driver from a loop, never inside Start itself.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Back to the awaiting script, if any; the driver sees a top script's end and frees it.
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (std::coroutine_handle<> c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TestScript() = default;
  explicit TestScript(Handle h) : h_(h) {}
  TestScript(TestScript&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  TestScript& operator=(TestScript&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  TestScript(const TestScript&) = delete;
  TestScript& operator=(const TestScript&) = delete;
  ~TestScript() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

  // A script may await another (`co_await AnswerItem(d, form);`): it runs to its end first,
  // and what it throws goes on to the awaiting script.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  Handle h_;
};

}  // namespace kalmira
