// The card's part of a run's preparation: which units take part, and
// programming each of them for the run.
#include "platform/permlibp/permlibp.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/include/pcicard.h"
#include "validation/pci/tvkzqtguard.h"

// Claims the card's resources for the units in use and stops some of them before they are set up.
// The flags go to CheckLock by reference: a failed lock clears the unit's flag and throws, so
// later units are not reached.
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
    // Master and target share this resource. If the master has just locked it, the lock is found
    // on the current port and accepted.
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

void TVKPCICard::CardSetup() {
  AssertOpen(__LINE__);
  // Declared at function level so that it outlives the setups and the report, and is also
  // destroyed when one of them throws.
  TVKZqtGuard guard;
  const bool zqt = m_prop[pUseZqt];
  MasterZQTDefault();
  TargetZQTDefault();
  if (zqt) {
    {
      TVKHandle::Guard held(m_handle);
      guard.Init(held.Value());
    }
    for (bzqt_reporttype section : {BZQT_REP_BLOCKCONTENT, BZQT_REP_BLK, BZQT_REP_TA,
                                    BZQT_REP_TACONTENT, BZQT_REP_MA, BZQT_REP_MACONTENT}) {
      PCI_GUARDED(VornZqtReportPropSet(handle, section, 0));
    }
  }
  MasterSetup();
  TargetSetup();
  if (zqt && m_prop[pZqtReport]) {
    BString file;
    if (m_prop.Exists(pZqtReportFile)) file = static_cast<BString>(m_prop[pZqtReportFile]);
    // Without a configured name the serial number makes one: 123 gives "zqt_123.rpt".
    if (file.Length() == 0) file = BString("zqt_") + m_serialNumber + ".rpt";
    const TVKClass* root = GetTVKClass();
    if (!root) throw TVKAssertion(kPCISource, "myClass", __LINE__);
    root->MakeFilePath(TVKClass::FT_TKV, file);
    TVKHandle::Guard held(m_handle);
    VornZqtReportFile(held.Value(), file);
  }
  // Pattern terms come before the performance unit, whose counter expressions refer to pt1, pt2
  // and pt7.
  PatternTermSetup();
  PerformanceSetup();
  TracememorySetup();
  ObserverSetup();
}

// Attributes are set up before the blocks, and the bandwidth is computed after both. The unit
// counts as set up only if no step threw.
void TVKPCICard::MasterSetup() {
  if (!m_unitArmed[u_MASTER]) return;
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_WARN64BIT, 0));
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_64BIT_RESTRICTION_ENABLE, 1));
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_INVDATAENABLE, 1));
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_LATMODE, 1));
  MasterAttributeSetup(m_masterAddress.Space());
  MasterBlockSetup(m_masterAddress);
  BandwidthCompute();
  m_unitSetUp[u_MASTER] = true;
}

void TVKPCICard::TargetSetup() {
  // CardInit arms the target; an unarmed one keeps the defaults that CardSetup has just applied.
  if (!m_unitArmed[u_TARGET]) return;
  TargetAttributeSetup();
  m_unitSetUp[u_TARGET] = true;
}
