// Stopping the exerciser.
#include <condition_variable>
#include <mutex>
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclock.h"
#include "validation/pcix/include/pcixcard.h"

namespace {

constexpr int64_t kMinPollMs = 10;
// Polls of a stopping exerciser before it is broken.
constexpr int kStopPolls = 256;

// Sleeps on the run clock.
void SleepMs(int64_t ms) {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock<std::mutex> lock(mutex);
  TVKClock& clock = TVKClock::Get();
  clock.WaitUntil(lock, never, clock.NowMs() + ms, [] { return false; });
}

}  // namespace

void TVKPCIXCard::MasterStop() {
  if (!(m_useUnit[u_MASTER] || m_useUnit[u_TARGET]) || !IsExerciserRunning()) return;
  const double speed = m_location.BusSpeed();
  int64_t interval = kMinPollMs;
  if (speed > 0 && static_cast<int64_t>(1000000.0 / speed) > kMinPollMs) {
    interval = static_cast<int64_t>(1000000.0 / speed);
  }
  Logged(2547, "VornXExerciserStop(m_handle)", [](int h) { return VornXExerciserStop(h); });
  SleepMs(interval);
  // The wait holds the card: no other thread's call comes between the polls.
  TVKHandle::Guard hold(m_handle);
  for (int polls = 0; IsExerciserRunning();) {
    SleepMs(interval);
    if (++polls > kStopPolls) {
      if (static_cast<bool>(m_prop[pExerciserBreak])) {
        m_log.GetOStream() << "CCardGeneric::StopMaster: Unable to stop exerciser; attempt break"
                           << std::endl;
        VornXExerciserBreak(hold.Value());
      } else {
        m_log.GetOStream() << "Unable to stop exerciser. Next test may not run. Set "
                              "\"exerciser.break\" to 1 to break it next time"
                           << std::endl;
      }
      break;
    }
  }
}
