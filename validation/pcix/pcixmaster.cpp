// Starting and stopping the requester.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclock.h"
#include "validation/pcix/include/pcixcard.h"
#include "validation/pcix/pcixtables.h"

namespace {

// Starts the exerciser as a requester and brings it to a halt again. MasterRun passes through a
// chain of checks, from the unit's own flags to the card's registers, and starts the exerciser
// only at the end. MasterStop asks for the stop, then polls until the exerciser is idle or a limit
// is reached. CardInit also calls MasterStop, once it holds the exerciser lock.
constexpr int64_t kMinPollMs = 10;
// Polls of a stopping exerciser before it is broken.
constexpr int kStopPolls = 256;

}  // namespace

void TVKPCIXCard::MasterRun() {
  if (!m_unitArmed[u_MASTER]) return;
  if (!m_unitSetUp[u_MASTER]) {
    const BErr error(BErr::es_CARDERROR, "Master not initialized", 0);
    error.DbgPrint();
    throw error;
  }
  // Refused by the card itself: logged, recorded, the card in error.
  auto refuse = [this](const char* logLine, const BString& text) {
    m_log.GetOStream() << logLine << std::endl;
    m_state = st_ERROR;
    const BErr error(BErr::es_CARDERROR, text, 0);
    m_err.Push(error);
    m_err.DbgPrint();
    throw error;
  };
  // Offset 0x4 is the PCI command register, whose bus master bit has to be set before a device may
  // start transactions.
  uint32_t value = 0;
  Wrapped(2419, "VornXConfRegRead(m_handle, 0x4UL, &value)",
          [&](int h) { return VornXConfRegRead(h, 0x4, &value); });
  if (!(value & kBusMasterEnable)) {
    refuse("Initiator is not enabled in configspace.Check BIOS settings",
           "Initiator not enabled in configspace");
  }
  Wrapped(2433, "VornXStatusRead (m_handle, VX_STAT_PCIXMODE, &value)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_PCIXMODE, &value); });
  if (value == 0) {
    refuse("Testcard is not in PCI-X Mode! Cannot Run",
           "Testcard is not in PCI-X Mode! Cannot Run");
  }
  BString failure;
  {
    // The error text is fetched under the same guard as the failed start, so no other thread's
    // call can replace it in between.
    TVKHandle::Guard guard(m_handle);
    if (VornXExerciserRun(guard.Value()) == VX_OK) return;
    const char* text = VornXLastErrorStringGet(guard.Value());
    failure = text ? text : "";
  }
  refuse("Master could not be started. See CardLog for details", failure);
}

void TVKPCIXCard::MasterStop() {
  if (!(m_useUnit[u_MASTER] || m_useUnit[u_TARGET]) || !IsExerciserRunning()) return;
  const double speed = m_location.BusSpeed();
  int64_t interval = kMinPollMs;
  // The interval is the time of 1000 bus clocks, but at least 10 ms: 50 kHz gives 20 ms, while 133
  // MHz gives 0 and keeps the minimum. An unknown speed of 0 is not divided by.
  if (speed > 0 && static_cast<int64_t>(1000000.0 / speed) > kMinPollMs) {
    interval = static_cast<int64_t>(1000000.0 / speed);
  }
  Logged(2547, "VornXExerciserStop(m_handle)", [](int h) { return VornXExerciserStop(h); });
  TVKClock::Get().SleepMs(interval);
  // The wait holds the card: no other thread's call comes between the polls.
  TVKHandle::Guard hold(m_handle);
  for (int polls = 0; IsExerciserRunning();) {
    TVKClock::Get().SleepMs(interval);
    // Gives up on poll 257; with the sleep before the loop that is 258 intervals, about 2.6 s at
    // 10 ms.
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
