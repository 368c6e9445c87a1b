// The card's part of a run's preparation: which units take part.
#include "validation/pci/tvkpcicard.h"

void TVKPCICard::CardInit() {
  TVKTestCard::CardInit();
  AssertOpen(__LINE__);
  bool* use = m_useUnit;
  if (use[u_MASTER]) {
    CheckCapability(B_RES_EXERCISER, "EXERCISER", use[u_MASTER]);
    CheckLock(B_RES_EXERCISER, "EXERCISER", use[u_MASTER]);
    MasterStop();
  }
  if (use[u_TARGET]) {
    CheckCapability(B_RES_EXERCISER, "EXERCISER", use[u_TARGET]);
    CheckLock(B_RES_EXERCISER, "EXERCISER", use[u_TARGET]);
    m_unitArmed[u_TARGET] = use[u_TARGET];
  }
  if (use[u_PERFORMANCE]) {
    CheckCapability(B_RES_PERFORMANCE, "ANALYZER", use[u_PERFORMANCE]);
    CheckLock(B_RES_PERFORMANCE, "PERFORMANCE", use[u_PERFORMANCE]);
    PerformanceStop();
    m_unitArmed[u_PERFORMANCE] = use[u_PERFORMANCE];
  }
  if (use[u_TRACEMEMORY]) {
    CheckCapability(B_RES_TRACEMEM, "ANALYZER", use[u_TRACEMEMORY]);
    CheckLock(B_RES_TRACEMEM, "TRACEMEM", use[u_TRACEMEMORY]);
    TracememoryStop();
    m_unitArmed[u_TRACEMEMORY] = use[u_TRACEMEMORY];
  }
  if (use[u_OBSERVER]) {
    CheckLock(B_RES_OBSERVER, "OBSERVER", use[u_OBSERVER]);
    m_unitArmed[u_OBSERVER] = use[u_OBSERVER];
  }
}
