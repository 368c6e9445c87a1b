// The toolkit's alarms go by the host clock (platform/hostclock): production runs on the real
// one; tests install a virtual one (ndtest::Harness) and advance it, so alarm-driven code runs
// fast and deterministic.
#pragma once

#include "platform/hostclock/hostclock.h"

// Fires every alarm that is due on the host clock, earliest first.
void NDFireDueAlarms();
