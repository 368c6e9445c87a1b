/*
 * Checks that waits, sleeps and wake-ups follow the installed clock's milliseconds, and that the
 * Qt wake runs its handler from the event loop. Small clocks derived from HostClock fix or record
 * the time, so most expectations are exact numbers rather than measured durations.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <thread>
#include <vector>

#include "platform/hostclock/hostclock.h"
#include "platform/hostclock/hostloop.h"

namespace {

// A clock whose milliseconds stand where the test puts them; the rest is the real clock's.
class StillClock : public HostClock {
 public:
  explicit StillClock(int64_t now) : now_(now) {}
  int64_t NowMs() override { return now_; }

 private:
  int64_t now_;
};

class RecordingWake : public HostWake {
 public:
  RecordingWake() : HostWake([] {}) {}
  void Start(int64_t ms) override { starts.push_back(ms); }
  std::vector<int64_t> starts;
};

TEST(HostClock, WakeStartsWithWhatIsLeftByTheClock) {
  StillClock clock(1000);
  RecordingWake wake;
  // At 1000 the first two have 250 and 1 left; 400 would give -600 and is raised to 0.
  for (const int64_t due : {1250, 1001, 1000, 400}) clock.WakeAt(wake, due);
  EXPECT_EQ(wake.starts, (std::vector<int64_t>{250, 1, 0, 0})) << "a past time wakes at once";
}

TEST(HostClock, WaitsEndByTheClocksOwnMilliseconds) {
  // Far ahead of the machine's steady clock: a wait reckoned against that would last for ages.
  StillClock ahead(int64_t{1} << 50);
  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(ahead.WaitUntil(lock, cv, ahead.NowMs() + 2, [] { return false; }));
  EXPECT_TRUE(ahead.WaitUntil(lock, cv, ahead.NowMs() + 60000, [] { return true; }))
      << "a condition that holds does not wait";
  ahead.SleepMs(2);
}

TEST(HostClock, AWaitEndsWhenTheConditionComesTrue) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  // Either thread may get the mutex first. If this one does, the predicate is already true when
  // the wait begins; otherwise the wait releases the mutex and the notification ends it.
  std::thread other([&] {
    std::lock_guard<std::mutex> hold(mutex);
    done = true;
    cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  HostClock& clock = HostClock::Get();
  EXPECT_TRUE(clock.WaitUntil(lock, cv, clock.NowMs() + 3600000, [&] { return done; }));
  lock.unlock();
  other.join();
}

TEST(HostClock, SleepIsAWaitOnTheInstalledClockThatNothingEnds) {
  class Recording : public StillClock {
   public:
    Recording() : StillClock(500) {}
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable&, int64_t deadlineMs,
                   const std::function<bool()>& done) override {
      EXPECT_TRUE(lock.owns_lock());
      waits.emplace_back(deadlineMs, done());
      return done();
    }
    std::vector<std::pair<int64_t, bool>> waits;
  } clock;
  HostClock::Set(&clock);
  HostClock::Get().SleepMs(40);
  HostClock::Set(nullptr);
  // SleepMs must reach the override with the deadline 500 + 40 = 540 and a condition that stays
  // false.
  EXPECT_EQ(clock.waits, (std::vector<std::pair<int64_t, bool>>{{540, false}}));
  EXPECT_NE(&HostClock::Get(), &clock) << "null puts the real clock back";
}

TEST(HostLoopWake, RunsTheHandlerOnTheLoopOnceForTheLastStart) {
  // The loop and the wake last as long as the program, as the toolkits keep theirs.
  static int argc = 1;
  static char name[] = "hostclock_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  static int runs;
  // The handler captures nothing and counts in a static, so it stays valid as long as the wake
  // does.
  static HostLoopWake wake([] { ++runs; });
  ASSERT_TRUE(app);
  runs = 0;
  wake.Start(3600000);
  wake.Start(0);  // replaces the start an hour away
  wake.Start(0);
  EXPECT_EQ(runs, 0) << "only on the loop";
  // Polls for the timer with a pause of 1 ms between passes, bounded so that a wake that never
  // fires fails the test instead of hanging it.
  for (int pass = 0; pass < 1000 && runs == 0; ++pass) {
    QCoreApplication::processEvents();
    if (runs == 0) QThread::msleep(1);
  }
  // One more pass would expose a second run from the repeated start.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
