// Run control of the PCI-X card: the units a run takes, locked for this
// connection, and what perf adds to their start and stop.
#include "perfmon/pcixcard.h"

namespace perf {

// A missing capability just leaves the unit unarmed, while a lock held by another port throws
// before the unit is armed. The unit is stopped only after its lock is held.
void TVKPCIXCard::InitUnit(EUnit unit, uint32_t capability, vx_resourcetype resource,
                           const char* name) {
  if (!m_useUnit[unit]) return;
  if (CheckCapability(capability, m_useUnit[unit]) && CheckLock(resource, name, m_useUnit[unit])) {
    m_locked[unit] = true;
  }
  if (m_useUnit[unit]) {
    if (unit == u_PERFORMANCE) PerformanceStop();
    if (unit == u_TRACEMEMORY) TracememoryStop();
  }
  m_unitArmed[unit] = m_useUnit[unit];
}

void TVKPCIXCard::CardInit() {
  TVKTestCard::CardInit();
  RequireOpen(__LINE__);
  InitUnit(u_PERFORMANCE, VX_CAPABILITY_PERFORMANCE, VX_RES_PERFORMANCE, "PERFORMANCE");
  InitUnit(u_TRACEMEMORY, VX_CAPABILITY_ANALYZER, VX_RES_ANALYZER, "ANALYZER");
  InitUnit(u_OBSERVER, VX_CAPABILITY_OBSERVER, VX_RES_OBSERVER, "OBSERVER");
  // Trace memory and observer may be missing, but performance counting is the one unit a run
  // cannot do without.
  if (!m_useUnit[u_PERFORMANCE]) {
    throw BErr(BErr::es_CARDERROR, "Card does not have Performance Capability!", 0);
  }
}

void TVKPCIXCard::TracememoryRun() {
  // A new run reports a full disk afresh.
  if (m_unitArmed[u_TRACEMEMORY]) m_uploadRefused = false;
  PcixDriver::TracememoryRun();
}

void TVKPCIXCard::ObserverRun() {
  PcixDriver::ObserverRun();
  if (m_unitArmed[u_OBSERVER]) m_protocolError = false;
}

void TVKPCIXCard::PerformanceStop() {
  // Tests m_useUnit rather than m_unitArmed, because InitUnit calls this before it arms the unit.
  if (m_useUnit[u_PERFORMANCE] && IsOpen()) {
    Wrapped(__LINE__, "VornXPerfStop(m_handle)", [](int h) { return VornXPerfStop(h); });
  }
  TVKTestCard::PerformanceStop();
}

void TVKPCIXCard::TracememoryStop() {
  if (!m_useUnit[u_TRACEMEMORY] || !IsOpen()) return;
  Wrapped(__LINE__, "VornXTraceStop(m_handle)", [](int h) { return VornXTraceStop(h); });
}

}  // namespace perf
