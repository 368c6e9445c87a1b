// The units' resource locks: claimed for the used units before a run,
// given back for the others and when the card object goes.
#include "validation/pcix/include/pcixcard.h"

// Settles before a run which units this card object may use. For a used unit CheckLock either
// returns with the lock held by this port or clears the unit's use flag and throws, which ends
// CardInit at that unit. Units are stopped only once their lock is held. Master and target share
// the exerciser lock, so it is given back only when neither is used.
void TVKPCIXCard::CardInit() {
  TVKTestCard::CardInit();
  RequireOpen(1973);
  bool& master = m_useUnit[u_MASTER];
  bool& target = m_useUnit[u_TARGET];
  if (master && CheckLock(VX_RESLOCK_EXERCISER, "EXERCISER", master)) MasterStop();
  if (target) CheckLock(VX_RESLOCK_EXERCISER, "EXERCISER", target);
  m_unitArmed[u_TARGET] = target;
  if (!master && !target) ResourceUnlock(VX_RESLOCK_EXERCISER);

  struct AnalyzerUnit {
    EUnit unit;
    vx_resourcetype res;
    const char* name;
    void (TVKPCIXCard::*stop)();
  };
  const AnalyzerUnit units[] = {
      {u_PERFORMANCE, VX_RESLOCK_PERFORMANCE, "PERFORMANCE", &TVKPCIXCard::PerformanceStop},
      {u_TRACEMEMORY, VX_RESLOCK_ANALYZER, "ANALYZER", &TVKPCIXCard::TracememoryStop},
      {u_OBSERVER, VX_RESLOCK_OBSERVER, "OBSERVER", nullptr},
  };
  for (const AnalyzerUnit& u : units) {
    bool& use = m_useUnit[u.unit];
    if (use) {
      if (CheckLock(u.res, u.name, use) && u.stop) (this->*u.stop)();
      m_unitArmed[u.unit] = use;
    } else {
      ResourceUnlock(u.res);
    }
  }
  m_splitErrors = 0;
}

// Returns true or throws, never false. useFlag refers to the caller's m_useUnit entry, so a
// refused unit counts as unused from then on.
bool TVKPCIXCard::CheckLock(vx_resourcetype res, const char* name, bool& useFlag) {
  if (IsOpen()) {
    uint32_t lock_count = 0;
    vx_porttype lock_port = VX_PORT_UNKNOWN;
    Wrapped(3039, "VornXResourceIsLocked(m_handle, res, &lock_count, &lock_port)",
            [&](int h) { return VornXResourceIsLocked(h, res, &lock_count, &lock_port); });
    if (lock_count == 0) {
      Wrapped(3042, "VornXResourceLock(m_handle, res)",
              [&](int h) { return VornXResourceLock(h, res); });
      return true;
    }
    // A lock this port already holds is not taken again, so the count does not grow when target
    // follows master or CardInit runs twice.
    if (lock_port == VX_PORT_CURRENT) return true;
  }
  useFlag = false;
  BString text;
  text.Format("Couldn't lock %s. Maybe it is locked by another port", name);
  const BErr error(BErr::es_CARDERROR, text, 0);
  m_err.Push(error);
  throw error;
}

void TVKPCIXCard::ResourceUnlock(vx_resourcetype res) {
  TVKHandle::Guard hold(m_handle);
  if (!IsOpen()) return;
  uint32_t count = 0;
  vx_porttype port = VX_PORT_UNKNOWN;
  Wrapped(3079, "VornXResourceIsLocked(handle, res, &lock_count, &lock_port)",
          [&](int h) { return VornXResourceIsLocked(h, res, &count, &port); });
  // Locks are counted: a count of 2 needs two unlocks. Another port's lock is left alone.
  for (; count > 0 && port == VX_PORT_CURRENT; --count) {
    Wrapped(3082, "VornXResourceUnlock(handle, res)",
            [&](int h) { return VornXResourceUnlock(h, res); });
  }
}
