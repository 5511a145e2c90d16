// An exception from a paint, a timer or a destroy handler reaches the application's
// exception display; under the test driver it also fails the test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"

namespace kalmira {
namespace {

// Throws from the control's own Paint, the one paint case that goes through no OnPaint hook.
class ThrowingShape : public TShape {
 public:
  using TShape::TShape;
  void Paint(TCanvas&) override { throw std::runtime_error("Bad shape"); }
};

TEST(ExceptionDisplayTest, PaintTimerAndDestroyExceptionsAreShownAndFailTheTest) {
  enum Where { kControlPaint, kButtonPaintHook, kFormPaintHook, kTimer, kDestroy, kDisplayThrows };
  // The display ends the message with a full stop: "Bad shape" is thrown and "Bad shape." is
  // expected both in the box and in the failure. When the display itself throws, its text arrives
  // without one, as "no display".
  struct Case {
    const char* name;
    Where where;
    const char* shown;  // the message box text; empty: none can be shown
    const char* failure;
  } cases[] = {
      {"a control's Paint", kControlPaint, "Bad shape.", "an exception reached the application: Bad shape."},
      {"a button's paint hook", kButtonPaintHook, "Bad hook.", "an exception reached the application: Bad hook."},
      {"a form's paint hook", kFormPaintHook, "Bad hook.", "an exception reached the application: Bad hook."},
      {"a timer handler", kTimer, "Bad tick.", "an exception reached the application: Bad tick."},
      {"a destroy handler", kDestroy, "Bad end.", "an exception reached the application: Bad end."},
      {"the display itself", kDisplayThrows, "", "an exception reached the application: no display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be declared before the driver, which is destroyed first and may still report into it. A
    // fresh pair for each case keeps the counts from adding up.
    std::vector<std::string> failures;
    TestDriver d;
    d.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    auto* f = new TForm(&d.App());
    f->SetBounds(0, 0, 200, 120);
    auto* after = new TPanel(f);  // painted after the thrower: must still show
    after->SetParent(f);
    after->SetBounds(100, 10, 50, 50);
    after->SetColor(clLime);
    switch (c.where) {
      case kControlPaint: {
        auto* s = new ThrowingShape(f);
        s->SetParent(f);
        s->SetBounds(10, 10, 50, 50);
        break;
      }
      case kButtonPaintHook: {
        auto* b = new TSpeedButton(f);
        b->SetParent(f);
        b->SetBounds(10, 10, 50, 50);
        b->OnPaint = [](TObject*) { throw std::runtime_error("Bad hook"); };
        break;
      }
      case kFormPaintHook: f->OnPaint = [](TObject*) { throw std::runtime_error("Bad hook"); }; break;
      case kTimer:
      case kDisplayThrows: {
        // Both timer cases throw the same "Bad tick"; they differ only in whether OnException is
        // set. That handler takes the place of the message box, and as it throws too, no box
        // appears.
        auto* t = new TTimer(f);
        t->OnTimer = [](TObject*) { throw std::runtime_error("Bad tick"); };
        if (c.where == kDisplayThrows)
          d.App().OnException = [](TObject*, const std::exception&) { throw std::runtime_error("no display"); };
        break;
      }
      case kDestroy: f->OnDestroy = [](TObject*) { throw std::runtime_error("Bad end"); }; break;
    }
    f->Show();
    const render::Bitmap& frame = d.Frame(f);
    // (125, 35) is the middle of the lime panel, which spans 100 to 150 across and 10 to 60 down.
    // Lime there shows that the throwing painter did not stop the rest of the form.
    EXPECT_EQ(frame.At(125, 35), render::ToPixel(clLime));
    // One virtual second gives the timer a single tick at its default interval, so one box is
    // expected, not several.
    if (c.where == kTimer || c.where == kDisplayThrows) d.RunFor(1);
    if (c.where == kDestroy) {
      delete f;
      // Cleared so that the delete at the end of the loop does nothing in this case. RunFor(0)
      // lets pending work run without moving the clock before the boxes are counted.
      f = nullptr;
      d.RunFor(0);
    }
    if (*c.shown) {
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, AnsiString(c.shown));
    } else {
      EXPECT_TRUE(d.MessageBoxes().empty());
    }
    ASSERT_FALSE(failures.empty());
    // Only the first failure is compared; further ones are accepted.
    EXPECT_EQ(failures[0], c.failure);
    delete f;
  }
}

TEST(ExceptionDisplayTest, AnExpectedExceptionIsShownWithoutFailingTheTest) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  // Without this call the throw below would go to OnFailure and fail the test. It is still
  // recorded in Exceptions() and still shown in a box.
  d.ExpectExceptions();
  // On the stack after the driver, so the form is destroyed while its application still exists.
  TForm f(nullptr);
  f.OnPaint = [](TObject*) { throw std::runtime_error("Bad hook"); };
  f.Show();
  d.Frame(&f);
  EXPECT_EQ(d.Exceptions(), (std::vector<std::string>{"Bad hook."}));
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace kalmira
