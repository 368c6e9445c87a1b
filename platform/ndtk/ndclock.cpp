/*
 * Implements the host clock on Qt's steady clock and a single-shot timer, whose timeout fires the
 * due alarms. A pointer selects the clock in force, so a test can swap in its own.
 */
#include "platform/ndtk/ndclock.h"

#include <QTimer>
#include <chrono>

namespace {

class RealClock : public NDClock {
 public:
  int64_t NowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void WakeAt(int64_t dueMs) override {
    if (!timer_) {
      timer_ = new QTimer();  // lives as long as the program
      timer_->setSingleShot(true);
      QObject::connect(timer_, &QTimer::timeout, [] { NDFireDueAlarms(); });
    }
    // A due time already past gives a zero delay, so the alarms still fire from the event loop and
    // not inside this call.
    timer_->start(int(std::max<int64_t>(0, dueMs - NowMs())));
  }

 private:
  QTimer* timer_ = nullptr;
};

RealClock realClock;
NDClock* current = &realClock;

}  // namespace

// Null puts the real clock back, so current never becomes null.
void NDSetClock(NDClock* clock) { current = clock ? clock : &realClock; }

NDClock& NDCurrentClock() { return *current; }
