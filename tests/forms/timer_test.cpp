/*
 * Tests timers at two levels: TimerQueue directly, with the time passed in by hand, and TTimer on
 * the driver's virtual clock. Due times are counted from the moment a timer is started, not from
 * its last firing, so a late timer returns to its old rhythm. Handlers record the virtual time of
 * each call, which lets the tests compare exact milliseconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/forms.h"
#include "forms_test_support.h"
#include "platform/sound.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;
using testing_support::MakeWav;

TEST(TimerQueueTest, EqualDueTimesFireInCreationOrderAndNewTimersWaitForTheNextPass) {
  TimerQueue q;
  std::vector<int> order;
  TimerQueue::Id a = q.Create(), b = q.Create(), c = q.Create();
  // Started in reverse: creation order still decides.
  q.Start(c, 0, 100, [&] { order.push_back(3); });
  // All three fall due at 100, so the due time alone cannot order them.
  q.Start(b, 0, 100, [&] { order.push_back(2); });
  q.Start(a, 0, 100, [&] {
    order.push_back(1);
    // Due at once (interval 1 from 99): not in this pass.
    q.Start(q.Create(), 99, 1, [&] { order.push_back(9); });
  });
  // The timer started inside the first handler is already due at 100 but is left out of the count;
  // a second pass at the same time picks it up.
  EXPECT_EQ(q.RunDue(100), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.RunDue(100), 1);
  EXPECT_EQ(order.back(), 9);
}

TEST(TimerQueueTest, AHeldUpTimerFiresOnceAndKeepsItsPhase) {
  TimerQueue q;
  int fired = 0;
  TimerQueue::Id t = q.Create();
  q.Start(t, 0, 1000, [&] { ++fired; });
  // Due at 1000, 2000 and 3000, the timer makes up for all three with one call. The next due time
  // is 4000, not 4500, which would be an interval counted from the late call.
  EXPECT_EQ(q.RunDue(3500), 1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(q.NextDue(), 4000);
}

TEST_F(DriverTest, OneSecondTimerFiresSixtyTimesInAVirtualMinuteOnTheExactSecond) {
  // No interval is set, so this also pins the default of one second.
  auto* t = new TTimer(&d.App());
  std::vector<std::int64_t> at;
  t->OnTimer = [&](TObject*) { at.push_back(d.NowMs()); };
  d.RunFor(60);
  ASSERT_EQ(at.size(), 60u);
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], static_cast<std::int64_t>(i + 1) * 1000);
  delete t;
}

TEST_F(DriverTest, ChangingTheIntervalTakesEffectAtOnce) {
  auto* t = new TTimer(&d.App());
  t->SetInterval(200);
  std::vector<std::int64_t> at;
  t->OnTimer = [&](TObject*) { at.push_back(d.NowMs()); };
  d.RunFor(0.5);  // ticks at 200 and 400
  t->SetInterval(15);
  d.RunFor(0.05);
  // The new interval counts from the change at 500, giving 515, 530 and 545; the next tick, at
  // 560, lies past the end at 550.
  EXPECT_EQ(at, (std::vector<std::int64_t>{200, 400, 515, 530, 545}));
  // Disabling and enabling starts a new phase from now.
  t->SetEnabled(false);
  d.RunFor(0.1);
  t->SetEnabled(true);
  d.RunFor(0.02);
  // Enabled again at 650, the timer ticks 15 ms later; 680 is beyond the end at 670.
  EXPECT_EQ(at.back(), 665);
  delete t;
}

TEST_F(DriverTest, ABlockingSoundDelaysATimerWhichThenFiresOnceOnItsPhase) {
  auto* t = new TTimer(&d.App());
  std::vector<std::int64_t> at;
  std::vector<std::uint8_t> wav = MakeWav(2500);
  bool played = false;
  t->OnTimer = [&](TObject*) {
    at.push_back(d.NowMs());
    if (!played) {
      played = true;
      EXPECT_EQ(PlaySoundA(reinterpret_cast<const char*>(wav.data()), nullptr, SND_MEMORY | SND_SYNC), 1);
    }
  };
  d.RunFor(5);
  // 1000: plays until 3500; the ticks due at 2000 and 3000 collapse into one at 3500.
  EXPECT_EQ(at, (std::vector<std::int64_t>{1000, 3500, 4000, 5000}));
  ASSERT_EQ(d.Sounds().size(), 1u);
  EXPECT_EQ(d.Sounds()[0].startMs, 1000);
  EXPECT_EQ(d.Sounds()[0].lengthMs, 2500);
  delete t;
}

TEST_F(DriverTest, ATimerFreedInItsOwnHandlerIsSafe) {
  auto* t = new TTimer(&d.App());
  t->SetInterval(10);
  int fired = 0;
  t->OnTimer = [&](TObject* sender) {
    ++fired;
    // The handler destroys the timer, and with it the OnTimer member it was called through, so
    // nothing may touch either after this line.
    delete static_cast<TTimer*>(sender);
  };
  d.RunFor(1);
  EXPECT_EQ(fired, 1);
  // The timer has also left its owner's list, so the application will not free it a second time.
  EXPECT_EQ(d.App().ComponentCount(), 0);
}

TEST_F(DriverTest, ATimerWithoutHandlerOrDisabledNeverFires) {
  auto* t = new TTimer(&d.App());
  t->SetEnabled(false);
  int fired = 0;
  t->OnTimer = [&](TObject*) { ++fired; };
  d.RunFor(5);
  t->SetEnabled(true);
  // No time passes between enabling and this call, so the default interval has no chance to fire.
  t->SetInterval(0);
  d.RunFor(5);
  EXPECT_EQ(fired, 0);
  delete t;
}

TEST_F(DriverTest, VirtualClockStartsAtTheChosenDateTimeAndFeedsNow) {
  TestDriver other(EncodeDate(2025, 1, 2) + EncodeTime(8, 30, 0, 0));
  other.RunFor(90.5);
  // 90.5 seconds after 08:30:00 is 08:31:30.500. Now() follows the driver made here, although the
  // fixture has one too.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()), AnsiString("2025-01-02 08:31:30.500"));
}

}  // namespace
}  // namespace kalmira
