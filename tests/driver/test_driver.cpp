/*
 * Turns a test's calls into events on the headless backend's virtual clock and runs that clock
 * until they have been delivered. Input goes through Deliver, which queues it, and Settle, which
 * runs the loop by way of RunFor and RunUntil. While a loop or responder is already running,
 * Settle returns at once and that loop delivers the events. Queued events may outlive their form,
 * so those aimed at a certain form or control hold an alive token, while key events look up the
 * active form on delivery. Problems of every kind end in Fail.
 */
#include "driver/test_driver.h"

#include <cmath>
#include <cstdio>

#include "forms/dialogs.h"
#include "forms/render/png.h"
#include "forms/std_ctrls.h"

namespace kalmira {

namespace {
// Gives the character that follows a key press, or 0 for none, in which case PressKey sends only
// the key events. 'C' gives "c", or "C" with Shift; a digit with Shift gives 0. Polish letters
// have no key here and go through TypeText.
char CharOf(Word vk, TShiftState shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>((shift & ssShift) ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9' && !(shift & ssShift)) return static_cast<char>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    // The keypad's decimal key types a comma, the Polish decimal separator.
    case VK_DECIMAL: return ',';
    case VK_DIVIDE: return '/';
    default: return 0;
  }
}

// Limits the turns of one RunUntil call, including those that move time on. It ends a loop in
// which something always falls due again at the same instant.
constexpr std::int64_t kRunaway = 50'000'000;
}  // namespace

TestDriver::TestDriver(TDateTime start) {
  auto b = std::make_unique<HeadlessBackend>(start);
  // The raw pointer is taken before ownership moves to the application, so backend_ is valid only
  // as long as app_ lives.
  backend_ = b.get();
  app_ = std::make_unique<TApplication>(std::move(b));
  screen_ = std::make_unique<TScreen>(nullptr, app_.get());
  installed_.emplace(app_.get(), screen_.get());
  backend_->OnStall = [this](const std::string& m) { Fail(m); };
  backend_->OnModal = [this](TForm& f) { HandleModal(f); };
  backend_->OnIdle = [this] { return ResumeWaiters(); };
  // Exceptions are recorded even when the test expects them; the flag only decides whether they
  // fail it.
  backend_->OnException = [this](const AnsiString& m) {
    exceptions_.push_back(m.ToUtf8());
    if (!exceptionsExpected_) Fail("an exception reached the application: " + m.ToUtf8());
  };
}

TestDriver::~TestDriver() {
  // A script still waiting would touch forms about to go.
  for (RunningScript& s : scripts_) {
    Fail(s.until ? "a script still waited for " + s.what + " when the test ended" : "a script had not finished when the test ended");
    s.root.destroy();
  }
  scripts_.clear();
  // Reported before anything is deleted, so the message can still name the forms. Only forms
  // without an owner are deleted here; the others go with their owner.
  std::vector<TForm*> left = TopLevelForms();
  if (!left.empty()) NoFormsLeft();
  for (TForm* f : left)
    if (f->Owner() == nullptr) delete f;
  // Taken down in the reverse order of the constructor: installed_ was given pointers to both
  // objects, and the screen was given one to the application.
  installed_.reset();
  screen_.reset();
  app_.reset();  // destroys the forms it owns
}

std::int64_t TestDriver::NowMs() const { return backend_->NowMs(); }
TDateTime TestDriver::Now() const { return backend_->Now(); }

// Records the message and returns, so the caller has to stop by itself. A set OnFailure replaces
// the print to stderr, not the record.
void TestDriver::Fail(const std::string& message) {
  failures_.push_back(message);
  if (OnFailure) OnFailure(message);
  else std::fprintf(stderr, "test driver: %s\n", message.c_str());
}

// Called when an event is delivered, not when it is queued, so a key goes to the form that is
// active by then.
TForm* TestDriver::InputForm() const { return app_->ActiveForm(); }

void TestDriver::Deliver(std::function<void()> event, std::int64_t delayMs) {
  backend_->Schedule(NowMs() + delayMs, std::move(event));
}

// Running the loop again from inside a step or responder would nest it, so there the events stay
// queued for the loop already running.
void TestDriver::Settle(std::int64_t untilMs) {
  // Inside a loop the loop itself delivers; from the test body we run until it is done.
  if (app_->LoopDepth() > 0 || hookDepth_ > 0) return;
  std::int64_t target = std::max(untilMs, NowMs());
  RunFor(static_cast<double>(target - NowMs()) / 1000.0);
}

void TestDriver::KeyDown(Word vk, TShiftState shift) {
  Deliver([this, vk, shift] {
    if (TForm* f = InputForm()) f->DispatchKeyDown(vk, shift);
  }, 0);
  Settle(NowMs());
}

void TestDriver::KeyUp(Word vk, TShiftState shift) {
  Deliver([this, vk, shift] {
    if (TForm* f = InputForm()) f->DispatchKeyUp(vk, shift);
  }, 0);
  Settle(NowMs());
}

// The key-down handler may close the form, so the token is checked before the character is sent.
// The release comes 30 ms later and looks up the active form again: if the key opened a dialog,
// the dialog gets the key-up.
void TestDriver::PressKey(Word vk, TShiftState shift) {
  const char ch = CharOf(vk, shift);
  Deliver([this, vk, shift, ch] {
    TForm* f = InputForm();
    if (!f) return;
    TAliveToken alive = f->AliveToken();
    f->DispatchKeyDown(vk, shift);
    if (ch && !alive.expired()) f->DispatchChar(ch);
  }, 0);
  Deliver([this, vk, shift] {
    if (TForm* f = InputForm()) f->DispatchKeyUp(vk, shift);
  }, kKeyHoldMs);
  Settle(NowMs() + kKeyHoldMs);
}

// Each character is an event of its own, without key-down or key-up, so focus may move between two
// of them.
void TestDriver::TypeText(const AnsiString& text) {
  for (char c : text.bytes())
    Deliver([this, c] {
      if (TForm* f = InputForm()) f->DispatchChar(c);
    }, 0);
  Settle(NowMs());
}

// Focusing, clearing and typing are three separate steps. Inside a running loop all of them are
// only queued, so this counts on events due at the same time running in the order they were
// queued.
void TestDriver::Type(TWinControl* edit, const AnsiString& text) {
  if (!edit) {
    Fail("Type: no control");
    return;
  }
  Focus(edit);
  TAliveToken alive = edit->AliveToken();
  Deliver([edit, alive] {
    if (alive.expired()) return;
    TForm* f = edit->ParentForm();
    if (!f) return;
    f->DispatchKeyDown(VK_END, 0);
    // At most one Backspace more than there are characters, four for a text of three. An edit that
    // refuses to delete therefore cannot hold the loop for ever.
    for (int guard = edit->Text().Length() + 1; guard > 0 && !alive.expired() && !edit->Text().empty(); --guard) {
      f->DispatchKeyDown(VK_BACK, 0);
      f->DispatchKeyUp(VK_BACK, 0);
    }
  }, 0);
  TypeText(text);
}

void TestDriver::Type(TForm* form, const AnsiString& name, const AnsiString& text) {
  TControl* c = Find(form, name);
  TWinControl* w = c ? c->AsWinControl() : nullptr;
  if (!w) {
    Fail("Type: no windowed control named " + name.ToUtf8());
    return;
  }
  Type(w, text);
}

void TestDriver::Focus(TWinControl* control) {
  if (!control) return;
  TAliveToken alive = control->AliveToken();
  Deliver([control, alive] {
    if (!alive.expired()) control->SetFocus();
  }, 0);
  Settle(NowMs());
}

// True means that the click was queued on a showing control, not that a handler ran. The point is
// fixed now, so a control that moves before delivery is not followed.
bool TestDriver::Click(TControl* control) {
  if (!control || !control->Showing()) return false;
  TForm* form = control->ParentForm();
  if (!form) return false;
  // A form is its own origin. Any other control adds its offset within the form: one at (100, 40)
  // sized 80 by 20 is clicked at (140, 50).
  Point o = control->AsForm() ? Point{0, 0} : control->FormOrigin();
  const int x = o.x + control->Width() / 2, y = o.y + control->Height() / 2;
  TAliveToken alive = form->AliveToken();
  Deliver([form, alive, x, y] {
    if (alive.expired()) return;
    form->DispatchMouseMove(0, x, y);
    // The move handler may have destroyed the form, hence the second check.
    if (!alive.expired()) form->DispatchMouseDown(mbLeft, ssLeft, x, y);
  }, 0);
  Deliver([form, alive, x, y] {
    if (!alive.expired()) form->DispatchMouseUp(mbLeft, 0, x, y);
  }, kClickHoldMs);
  Settle(NowMs() + kClickHoldMs);
  return true;
}

// A name that is not found fails the test; a control that is found but hidden only returns false.
bool TestDriver::Click(TForm* form, const AnsiString& name) {
  TControl* c = Find(form, name);
  if (!c) {
    Fail("Click: no control named " + name.ToUtf8());
    return false;
  }
  return Click(c);
}

void TestDriver::MouseDown(TForm* form, int x, int y, TMouseButton b) {
  TAliveToken alive = form->AliveToken();
  Deliver([=] {
    if (!alive.expired()) form->DispatchMouseDown(b, b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle, x, y);
  }, 0);
  Settle(NowMs());
}

void TestDriver::MouseUp(TForm* form, int x, int y, TMouseButton b) {
  TAliveToken alive = form->AliveToken();
  Deliver([=] {
    if (!alive.expired()) form->DispatchMouseUp(b, 0, x, y);
  }, 0);
  Settle(NowMs());
}

void TestDriver::MouseMove(TForm* form, int x, int y) {
  TAliveToken alive = form->AliveToken();
  Deliver([=] {
    if (!alive.expired()) form->DispatchMouseMove(0, x, y);
  }, 0);
  Settle(NowMs());
}

void TestDriver::Hover(TControl* control) {
  if (!control || !control->ParentForm()) return;
  Point o = control->AsForm() ? Point{0, 0} : control->FormOrigin();
  MouseMove(control->ParentForm(), o.x + control->Width() / 2, o.y + control->Height() / 2);
}

// The predicate never holds, so the whole span passes. A negative time counts as zero.
void TestDriver::RunFor(double seconds) {
  const std::int64_t target = NowMs() + std::max<std::int64_t>(0, std::llround(seconds * 1000.0));
  RunUntil([] { return false; }, static_cast<double>(target - NowMs()) / 1000.0);
}

// Handles everything due at one instant, then jumps to the next one, so pred is checked only at
// instants where something happens and at the limit. With the limit at 100 ms, an event at 50 and
// a timer at 120, time goes to 50 and then straight to 100.
bool TestDriver::RunUntil(const std::function<bool()>& pred, double limitSeconds) {
  const std::int64_t target = NowMs() + std::max<std::int64_t>(0, std::llround(limitSeconds * 1000.0));
  for (std::int64_t guard = 0;; ++guard) {
    if (guard > kRunaway) {
      Fail("RunUntil: the loop never settles at one time");
      return false;
    }
    app_->ProcessMessages();
    if (pred()) return true;
    // The resumed script may have queued more work for this instant, so the loop goes round again
    // before time moves.
    if (ResumeWaiters()) continue;  // a script's condition came true at this instant
    std::optional<std::int64_t> next = app_->Timers().NextDue();
    std::optional<std::int64_t> step = backend_->NextScheduled();
    if (step && (!next || *step < *next)) next = step;
    if (!next || *next > target) break;
    backend_->AdvanceTo(*next);
  }
  backend_->AdvanceTo(target);
  app_->ProcessMessages();
  return pred();
}

// Only queues the step; it runs when a loop next reaches that time.
void TestDriver::Then(std::function<void()> step, double delaySeconds) {
  backend_->Schedule(NowMs() + std::max<std::int64_t>(0, std::llround(delaySeconds * 1000.0)), std::move(step));
}

void TestDriver::HandleModal(TForm& form) {
  // Counts how deep the responders are nested, which makes Settle only queue. The destructor
  // lowers the count even if a responder throws.
  struct Hook {
    int& d;
    explicit Hook(int& depth) : d(depth) { ++d; }
    ~Hook() { --d; }
  } hook(hookDepth_);
  // The cast below rests on this class name alone, so only TMessageForm may report it.
  if (form.ClassName() == "TMessageForm") {
    auto& box = static_cast<TMessageForm&>(form);
    MessageBoxRecord rec;
    rec.text = box.MessageText();
    rec.caption = box.Caption();
    rec.type = static_cast<int>(box.DialogType());
    rec.atMs = NowMs();
    TButton* def = nullptr;
    std::vector<TButton*> buttons;
    for (int i = 0; i < box.ControlCount(); ++i)
      if (TButton* b = box.Controls(i)->AsButton()) {
        buttons.push_back(b);
        if (b->Default()) def = b;
        static const std::pair<const char*, unsigned> kNames[] = {
            {"Yes", mbYes}, {"No", mbNo}, {"OK", mbOK}, {"Cancel", mbCancel},
            {"Abort", mbAbort}, {"Retry", mbRetry}, {"Ignore", mbIgnore}};
        for (auto& [n, bit] : kNames)
          if (b->Name() == n) rec.buttons |= bit;
      }
    // The default button's result, or mrOk without one, stands unless the test supplies an answer.
    TModalResult answer = def ? def->ModalResult() : mrOk;
    if (AnswerMessageBox) answer = AnswerMessageBox(rec);
    rec.answer = answer;
    boxes_.push_back(rec);
    TButton* press = nullptr;
    for (TButton* b : buttons)
      if (b->ModalResult() == answer) press = b;
    TAliveToken alive = box.AliveToken();
    if (press) {
      // A real click on the real button.
      Click(press);
    } else {
      // No button carries the answer, for example mrCancel on a box with only OK, so the result is
      // set directly. This too is queued, so it takes effect in the box's own loop.
      TForm* f = &box;
      Deliver([f, alive, answer] {
        if (!alive.expired()) f->SetModalResult(answer);
      }, 0);
    }
    return;
  }
  if (OnModal) OnModal(form);
}

const render::Bitmap& TestDriver::Frame(TForm* form) {
  const render::Bitmap& frame = form->RenderFrame();
  app_->ShowDeferredExceptions();  // what failed to paint, shown now as the loop would
  return frame;
}

bool TestDriver::Snapshot(TForm* form, const std::string& path) {
  if (!form) return false;
  return render::SavePng(Frame(form), path);
}

bool TestDriver::Snapshot(const std::string& path) { return Snapshot(app_->ActiveForm(), path); }

// A form placed inside another has a parent and is not counted.
std::vector<TForm*> TestDriver::TopLevelForms() const {
  std::vector<TForm*> out;
  for (TForm* f : app_->Forms())
    if (!f->Parent()) out.push_back(f);
  return out;
}

bool TestDriver::NoFormsLeft() {
  std::vector<TForm*> left = TopLevelForms();
  if (left.empty()) return true;
  std::string names;
  for (TForm* f : left) names += " " + f->ClassName().ToUtf8() + (f->Name().empty() ? "" : "(" + f->Name().ToUtf8() + ")");
  Fail("top-level forms left alive:" + names);
  return false;
}

// Looks among the controls first, then among the components, where one that is not a control gives
// null. A miss is not reported here; Type and Click by name do that.
TControl* TestDriver::Find(TForm* form, const AnsiString& name) const {
  if (!form) return nullptr;
  if (TControl* c = form->FindControl(name)) return c;
  if (TComponent* c = form->FindComponent(name)) return c->AsControl();
  return nullptr;
}

}  // namespace kalmira
