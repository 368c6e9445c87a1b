/*
 * Drives a wake with one reused single-shot QTimer, clamping delays to the int milliseconds it
 * takes.
 */
#include "platform/hostclock/hostloop.h"

#include <QTimer>
#include <algorithm>
#include <limits>

void HostLoopWake::Start(int64_t ms) {
  if (!timer_) {
    timer_ = new QTimer();
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, [this] { Fire(); });
  }
  timer_->start(int(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max())));
}
