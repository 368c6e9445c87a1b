// The run protocol of perf's test card: preparation, start and stop of the
// units.
#include "perfmon/testcard.h"
#include "validation/core/include/tvklist.h"

namespace perf {

void TVKTestCard::PrepareRun() {
  delete m_childList;
  m_childList = nullptr;
  TVKBase::PrepareRun();
  if (m_state == st_STARTED) {
    CardInit();
    CardSetup();
    return;
  }
  if (m_state == st_EXCLUDED) {
    // The reason the card was excluded, as it was collected.
    if (m_err() != BErr::es_OK) throw BErr(m_err);
    throw BErr(BErr::es_CARDERROR, "Cannot run", 0);
  }
}

void TVKTestCard::CardInit() {
  for (int unit = 0; unit < u_COUNT; ++unit) {
    if (m_prop.Exists(ms_useprops[unit]))
      m_use[unit] = static_cast<bool>(m_prop[ms_useprops[unit]]);
    m_active[unit] = false;
  }
  m_err.Clear();
  const double width = m_location.BusWidth() ? m_location.BusWidth() : 64;
  m_busPerformance.Init(width);
  m_cardPerformance.Init(width);
}

void TVKTestCard::Run() {
  if (m_state == st_EXCLUDED) return;
  if (m_state < st_IDLE) Init();
  m_state = st_STARTED;
  BErr::DbgPrint("Starting testcard %s\n", static_cast<const char*>(m_ID));
  try {
    ObserverRun();
    PerformanceRun();
    TracememoryRun();
  } catch (const BErr&) {
    // Units that did start are stopped again: a refused run leaves the card quiet.
    try {
      PerformanceStop();
      TracememoryStop();
      ObserverStop();
    } catch (const BErr& e) {
      e.DbgPrint();
    }
    throw;
  }
  TVKBase::Run();
}

void TVKTestCard::Stop() {
  PerformanceStop();
  TracememoryStop();
  ObserverStop();
  TVKBase::Stop();
}

}  // namespace perf
