#pragma once
// Drives forms in tests on the headless backend: keys, clicks, typing, virtual time,
// snapshots, and a responder for modal dialogs and message boxes.
//
//   TestDriver d;                       // installs a fresh Application/Screen
//   auto* f = new MyForm(Application);
//   f->Show();
//   d.Click(f, "PDobrze");              // press and release 50 ms apart
//   d.RunFor(60);                       // one virtual minute
//   EXPECT_TRUE(d.NoFormsLeft());
//
// Inside a modal loop the test body is blocked, so what happens meanwhile is a script
// that runs beside the loop (see test_script.h):
//   d.Start([&]() -> TestScript { co_await d.Seconds(1); d.Click(dlg, "OK"); });
//   dlg->ShowModal();
#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/backend/headless/headless_backend.h"
#include "driver/test_script.h"
#include "forms/form.h"

namespace kalmira {

struct MessageBoxRecord {
  AnsiString text, caption;
  int type = 0;               // TMsgDlgType as int
  unsigned buttons = 0;       // TMsgDlgButtons
  TModalResult answer = mrNone;
  std::int64_t atMs = 0;
};

class TestDriver {
 public:
  inline static constexpr int kClickHoldMs = 50;  // between a scripted press and release
  inline static constexpr int kKeyHoldMs = 30;

  // Virtual time starts at `start` (default 2024-03-04 10:00:00).
  explicit TestDriver(TDateTime start = 0);
  // Destroys forms that are left (after reporting them) and puts the previous
  // Application/Screen back.
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  TApplication& App() { return *app_; }
  HeadlessBackend& Backend() { return *backend_; }
  std::int64_t NowMs() const;
  TDateTime Now() const;
  void SetScreenSize(int w, int h) { backend_->SetScreenSize({w, h}); }

  // Failures (a stall, a control not found, forms left) go here; by default they are
  // printed and kept in Failures(). GoogleTest users pass ADD_FAILURE.
  std::function<void(const std::string&)> OnFailure;
  const std::vector<std::string>& Failures() const { return failures_; }
  // An exception that reaches the application's display (from a handler, a paint, a timer)
  // is shown as usual and fails the test, unless the test expects such exceptions.
  void ExpectExceptions(bool expected = true) { exceptionsExpected_ = expected; }
  const std::vector<std::string>& Exceptions() const { return exceptions_; }  // UTF-8

  // ---- input; each runs until the input has been delivered unless a loop is already
  // running (inside a step or responder), where it is only queued ----
  void PressKey(Word vk, TShiftState shift = 0);  // down, the character if any, up
  void KeyDown(Word vk, TShiftState shift = 0);
  void KeyUp(Word vk, TShiftState shift = 0);
  // Characters (Windows-1250) to the focused control.
  void TypeText(const AnsiString& text);
  // Focuses the edit, clears it with End and Backspaces, and types the text.
  void Type(TWinControl* edit, const AnsiString& text);
  void Type(TForm* form, const AnsiString& name, const AnsiString& text);
  void Focus(TWinControl* control);
  // Press and release at the control's centre (false when no such control shows).
  bool Click(TControl* control);
  bool Click(TForm* form, const AnsiString& name);
  void MouseDown(TForm* form, int x, int y, TMouseButton b = mbLeft);
  void MouseUp(TForm* form, int x, int y, TMouseButton b = mbLeft);
  void MouseMove(TForm* form, int x, int y);
  // Moves the mouse onto the control's centre.
  void Hover(TControl* control);

  // ---- time ----
  void RunFor(double seconds);
  // Runs until pred holds (true) or `limitSeconds` of virtual time pass (false).
  bool RunUntil(const std::function<bool()>& pred, double limitSeconds);
  // Queues a step run when the loop has nothing earlier to do, `delaySeconds` from now.
  void Then(std::function<void()> step, double delaySeconds = 0);

  // ---- scripts ----
  // Starts a script beside the loops: it first runs when a loop next handles what is due
  // now. The callable (and what it captures) lives as long as the script.
  void Start(std::function<TestScript()> script);
  // True when every script started has come to its end.
  bool ScriptsDone() const { return scripts_.empty(); }

  // co_await d.Seconds(s): resumes `s` virtual seconds from now, after what is due before.
  struct SecondsAwaiter {
    TestDriver* d;
    std::int64_t ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { d->ResumeAt(h, d->NowMs() + ms); }
    void await_resume() const noexcept {}
  };
  SecondsAwaiter Seconds(double seconds);
  // co_await d.Until(pred, limit, what): resumes at the first instant pred holds (checked
  // whenever the loop has done everything due at an instant). When `limitSeconds` pass
  // first, the test fails naming `what`, the script ends and every open loop gives up.
  struct UntilAwaiter {
    TestDriver* d;
    std::function<bool()> pred;
    std::int64_t limitMs;
    std::string what;
    bool await_ready() { return pred(); }
    void await_suspend(std::coroutine_handle<> h) { d->ResumeWhen(h, std::move(pred), limitMs, std::move(what)); }
    void await_resume() const noexcept {}
  };
  UntilAwaiter Until(std::function<bool()> pred, double limitSeconds, std::string what = "the condition");

  // ---- modal dialogs ----
  // Called for each modal form that is not a message box; it may queue clicks. Without a
  // responder a modal loop with nothing left to do fails the test.
  std::function<void(TForm&)> OnModal;
  // Message boxes are recorded and answered: by this (the record holds text and buttons),
  // else with their default button.
  std::function<TModalResult(const MessageBoxRecord&)> AnswerMessageBox;
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }

  // ---- sounds ----
  const std::vector<RecordedSound>& Sounds() const { return backend_->Sounds().Played(); }

  // ---- frames ----
  // Renders what changed and returns the whole frame of the form.
  const render::Bitmap& Frame(TForm* form);
  // Writes the form's frame (or the active form's) as PNG.
  bool Snapshot(TForm* form, const std::string& path);
  bool Snapshot(const std::string& path);

  // ---- checks ----
  // The forms alive now that have no form parent.
  std::vector<TForm*> TopLevelForms() const;
  // True when no top-level form is alive; otherwise reports them as a failure.
  bool NoFormsLeft();
  TControl* Find(TForm* form, const AnsiString& name) const;

 private:
  void Fail(const std::string& message);
  void Deliver(std::function<void()> event, std::int64_t delayMs);
  void Settle(std::int64_t untilMs);
  TForm* InputForm() const;
  void HandleModal(TForm& form);

  struct RunningScript {
    std::uint64_t id = 0;
    std::unique_ptr<std::function<TestScript()>> body;  // keeps a lambda's captures in place
    TestScript::Handle root;
    std::coroutine_handle<> waiting;  // the innermost script, suspended in a wait
    std::function<bool()> until;      // set while it waits for a condition
    std::string what;
    std::int64_t sinceMs = 0;
    std::uint64_t waitSeq = 0;  // tells a stale time-out from the current wait
  };
  RunningScript* FindScript(std::uint64_t id);
  void ResumeAt(std::coroutine_handle<> h, std::int64_t atMs);
  void ResumeWhen(std::coroutine_handle<> h, std::function<bool()> pred, std::int64_t limitMs, std::string what);
  void Resume(std::uint64_t id);
  bool ResumeWaiters();  // the scripts whose condition holds now; true when any ran
  void FailScript(std::uint64_t id, const std::string& message);
  std::list<RunningScript> scripts_;
  std::uint64_t scriptIds_ = 0, waitSeqs_ = 0;
  std::uint64_t currentScript_ = 0;  // the script being resumed: its waits are its own
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TScreen> screen_;
  HeadlessBackend* backend_;
  std::optional<ScopedApplication> installed_;
  std::vector<std::string> failures_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<std::string> exceptions_;
  bool exceptionsExpected_ = false;
  int hookDepth_ = 0;  // inside a responder: input is only queued
};

}  // namespace kalmira
