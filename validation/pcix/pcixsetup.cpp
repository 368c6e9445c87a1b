// Programming the card for a run: the exerciser's target and master with the
// card report file, then the analyzer's pattern terms and units.
#include <ostream>

#include "permute/zqt_api.h"
#include "permute/zqt_results.h"
#include "platform/hostpath/hostpath.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pcix/include/pcixcard.h"

void TVKPCIXCard::CardSetup() {
  RequireOpen(2062);
  if (static_cast<bool>(m_prop[pUseZqt])) {
    // The requester and completer set-ups switch on the groups they use.
    Wrapped(2066, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBLK, 0)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, 0); });
    Wrapped(2067, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBEH, 0)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_RIBEH, 0); });
    Wrapped(2068, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CIBEH, 0)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_CIBEH, 0); });
    Wrapped(2069, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RTBEH, 0)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_RTBEH, 0); });
    Wrapped(2070, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CTBEH, 0)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_CTBEH, 0); });
    // The permutations are computed for the card's bus, not for the
    // library's defaults or for whatever the last check gave.
    if (m_location.BusWidth() > 0 && m_location.BusSpeed() > 0) ZQTBusSetup(2071, 2072);
  }
  Wrapped(2073, "VornXExerciserGenDefaultSet(m_handle)",
          [](int h) { return VornXExerciserGenDefaultSet(h); });
  {
    // The report is the trace of these two only, also when they fail: a
    // trace left set would take the calls of the poll and test threads.
    OpenReportFile();
    struct Closer {
      TVKPCIXCard* card;
      ~Closer() { card->CloseReportFile(); }
    } closer{this};
    m_zqtProgrammed = false;
    TargetSetup();
    MasterSetup();
    if (!m_zqtProgrammed && static_cast<bool>(m_prop[pUseZqt]) &&
        (m_unitSetUp[u_TARGET] || m_unitSetUp[u_MASTER])) {
      // No permuted block pass ran (a target alone, or an I/O transfer):
      // the behaviour groups switched on are programmed all the same.
      Wrapped(2110, "VornXZqtProg(m_handle)", [](int h) { return VornXZqtProg(h); });
    }
  }
  MasterStop();
  Wrapped(2127, "VornXExerciserProg(m_handle)", [](int h) { return VornXExerciserProg(h); });
  PatternTermSetup();
  PerformanceSetup();
  TracememorySetup();
  ObserverSetup();
}

void TVKPCIXCard::OpenReportFile() {
  CloseReportFile();
  if (!static_cast<bool>(m_prop[pZqtReport])) return;
  BString name;
  if (m_prop.Exists(pZqtReportFile)) name = static_cast<BString>(m_prop[pZqtReportFile]);
  if (name.Length() == 0) name = BString("zqt_") + m_serialNumber + ".rpt";
  TVKClass* root = GetTVKClass();
  if (!root) throw Assertion("myClass", 2092);
  root->MakeFilePath(TVKClass::FT_TKV, name);
  auto file = std::make_unique<std::ofstream>(HostPath(name), std::ios::trunc);
  if (!*file) {
    m_log.GetOStream() << "WARNING: Cannot open report file " << HostPath(name) << std::endl;
    return;
  }
  m_log.GetOStream() << "Writing report to file " << HostPath(name) << std::endl;
  *file << "Card report generated at " << CurrentTimeStr(nullptr) << std::endl;
  m_reportFile = std::move(file);
  m_trace = m_reportFile.get();
}

void TVKPCIXCard::CloseReportFile() {
  if (!m_reportFile) return;
  m_trace = nullptr;
  m_reportFile.reset();
}

void TVKPCIXCard::TargetSetup() {
  if (!m_unitArmed[u_TARGET]) return;
  CompleterBehSetup();
  m_unitSetUp[u_TARGET] = true;
}

void TVKPCIXCard::MasterSetup() {
  if (!m_unitArmed[u_MASTER]) return;
  Wrapped(3276, "VornXRIGenDefaultSet(m_handle)", [](int h) { return VornXRIGenDefaultSet(h); });
  Wrapped(3278, "VornXRIGenSet(m_handle, VX_RIGEN_IABORT, VX_RIGEN_IABORT_SKIP)",
          [](int h) { return VornXRIGenSet(h, VX_RIGEN_IABORT, VX_RIGEN_IABORT_SKIP); });
  Wrapped(3279, "VornXRIGenSet(m_handle, VX_RIGEN_TABORT, VX_RIGEN_TABORT_SKIP)",
          [](int h) { return VornXRIGenSet(h, VX_RIGEN_TABORT, VX_RIGEN_TABORT_SKIP); });
  Wrapped(3280, "VornXRIGenSet(m_handle, VX_RIGEN_REPEATBLK, VX_RIGEN_REPEATBLK_INFINITE)",
          [](int h) { return VornXRIGenSet(h, VX_RIGEN_REPEATBLK, VX_RIGEN_REPEATBLK_INFINITE); });
  RequesterBehSetup();
  RequesterBlkSetup(m_masterAddress);
  BandwidthCompute();
  m_unitSetUp[u_MASTER] = true;
}

void TVKPCIXCard::PatternTermSetup() {
  BErr errors;
  const bool triggerIo = UsesTriggerIo();
  if (m_useUnit[u_PERFORMANCE]) {
    try {
      ProgramBusStateTerms(3187, "VornXPattProg(m_handle, VX_PATT_OBS2, \"term==5\")", "term==5");
    } catch (const BErr& e) {
      m_useUnit[u_PERFORMANCE] = false;
      errors.Push(e);
    }
  }
  if (m_useUnit[u_TRACEMEMORY] || triggerIo) {
    try {
      ProgramErrorTerms(triggerIo);
    } catch (const BErr& e) {
      // The trace memory is left out of the run: a trigger on terms it does
      // not have would be driven without being programmed.
      SwitchOff(u_TRACEMEMORY);
      m_log.GetOStream() << "Tracememory not used: " << e.GetErrorText() << std::endl;
    }
  }
  if (errors) throw errors;
}
