// The wake of Qt's event loop: a single-shot timer that runs the handler on
// the loop of the thread that first starts it.
#pragma once

#include "platform/hostclock/hostclock.h"

class QTimer;

class HostLoopWake : public HostWake {
 public:
  using HostWake::HostWake;
  void Start(int64_t ms) override;

 private:
  QTimer* timer_ = nullptr;  // made at the first start, lives as long as the program
};
