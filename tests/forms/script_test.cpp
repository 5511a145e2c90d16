#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;

// A small modal form: a one-second timer that counts, a button that counts its clicks and
// an "OK" button that closes the form.
struct Panel {
  TForm* form;
  int ticks = 0, clicks = 0;
  std::vector<std::int64_t> clickAt;
  explicit Panel(TestDriver& d) : form(new TForm(&d.App())) {
    form->SetBounds(0, 0, 300, 200);
    auto* b = new TButton(form);
    b->SetName("PDobrze");
    b->SetParent(form);
    b->SetBounds(10, 10, 80, 30);
    b->OnClick = [this, &d](TObject*) {
      ++clicks;
      clickAt.push_back(d.NowMs());
    };
    auto* ok = new TButton(form);
    ok->SetName("OK");
    ok->SetParent(form);
    ok->SetBounds(10, 100, 80, 30);
    ok->SetModalResult(mrOk);
    auto* t = new TTimer(form);
    t->OnTimer = [this](TObject*) { ++ticks; };
  }
  ~Panel() { delete form; }
};

TestScript ClickAndWait(TestDriver& d, Panel& p, int clicksAfter) {
  d.Click(p.form, "PDobrze");
  co_await d.Until([&] { return p.clicks == clicksAfter; }, 1, "the click");
}

TEST_F(DriverTest, AScriptRunsTopDownBesideAModalLoopAtItsVirtualInstants) {
  Panel p(d);
  std::vector<std::int64_t> steps;
  d.Start([&]() -> TestScript {
    co_await d.Seconds(3);
    steps.push_back(d.NowMs());
    co_await ClickAndWait(d, p, 1);  // a script awaits another
    steps.push_back(d.NowMs());
    co_await d.Until([&] { return p.ticks == 10; }, 20, "ten ticks");
    steps.push_back(d.NowMs());
    co_await d.Seconds(0.5);
    d.Click(p.form, "OK");
  });
  EXPECT_EQ(p.form->ShowModal(), mrOk);
  EXPECT_TRUE(d.ScriptsDone());
  // The release comes 50 ms after the press; the condition is seen at the instant it holds.
  EXPECT_EQ(steps, (std::vector<std::int64_t>{3000, 3000 + TestDriver::kClickHoldMs, 10000}));
  EXPECT_EQ(p.clickAt, (std::vector<std::int64_t>{3000 + TestDriver::kClickHoldMs}));
  EXPECT_EQ(d.NowMs(), 10500 + TestDriver::kClickHoldMs);
}

// A wait that never comes true, or a step that throws, fails the test at once, with the
// one-second timer still ticking, instead of running until some far limit.
TEST(ScriptFailureTest, AWaitPastItsLimitOrAThrowingStepFailsAndEndsTheLoop) {
  struct Case {
    const char* name;
    bool throws;
    std::string expected;
  } cases[] = {
      {"a wait past its limit", false, "script: waited 5.000 s for the banner, which did not come"},
      {"a throwing step", true, "script threw: no such banner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> failures;
    TestDriver d;
    d.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    {
      Panel p(d);
      bool after = false;
      d.Start([&]() -> TestScript {
        co_await d.Seconds(1);
        if (c.throws) throw std::runtime_error("no such banner");
        co_await d.Until([] { return false; }, 5, "the banner");
        after = true;
      });
      EXPECT_EQ(p.form->ShowModal(), mrAbort);
      EXPECT_FALSE(after);
      EXPECT_LE(d.NowMs(), c.throws ? 2000 : 7000);
      EXPECT_TRUE(d.ScriptsDone());
    }
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].rfind(c.expected, 0), 0u) << failures[0];
  }
}

TEST(ScriptFailureTest, AScriptStillWaitingWhenTheTestEndsIsReported) {
  std::vector<std::string> failures;
  {
    TestDriver d;
    d.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    d.Start([&]() -> TestScript { co_await d.Until([] { return false; }, 60, "the end screen"); });
    d.RunFor(1);
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("the end screen"), std::string::npos);
}

}  // namespace
}  // namespace kalmira
