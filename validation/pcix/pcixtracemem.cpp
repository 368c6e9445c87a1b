// The analyzer's trace memory: a trigger on the chosen errors (and on
// trigger I/O line 0), its report in the card's log, and the upload of the
// captured trace to a file, after which capturing starts again.
#include <ostream>

#include "platform/hostpath/hostpath.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pcix/include/pcixcard.h"

bool TVKPCIXCard::AnalyzerStopped() {
  BString failure;
  {
    TVKHandle::Guard guard(m_handle);
    if (VornXAnalyzerStop(guard.Value()) == VX_OK) return true;
    const char* text = VornXLastErrorStringGet(guard.Value());
    failure = text ? text : "";
  }
  m_log.GetOStream() << "Cannot stop Tracememory: " << failure << std::endl;
  // Out of the run, also for its run and polls: its trigger is not programmed.
  SwitchOff(u_TRACEMEMORY);
  return false;
}

void TVKPCIXCard::TracememorySetup() {
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  const bool triggerIo = UsesTriggerIo();
  if (!AnalyzerStopped()) return;
  ProgramTrigger(triggerIo);
  m_unitSetUp[u_TRACEMEMORY] = true;
}

void TVKPCIXCard::TracememoryStop() {
  if (!m_useUnit[u_TRACEMEMORY]) return;
  Wrapped(2614, "VornXTraceStop(m_handle)", [](int h) { return VornXTraceStop(h); });
}

void TVKPCIXCard::TracememoryStatus() {
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  const bool upload = m_prop[pUploadTrace];
  uint32_t trstat = 0;
  Wrapped(4420, "VornXStatusRead (m_handle, VX_STAT_TRC_TRIGGER, &trstat)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_TRC_TRIGGER, &trstat); });
  if (!trstat) return;
  TriggerOccurred();
  if (!upload) return;
  BString fname = TraceUploadName();
  Wrapped(4449, "VornXTraceStop(m_handle)", [](int h) { return VornXTraceStop(h); });
  TVKClass* root = GetTVKClass();
  if (!root) throw Assertion("myClass", 4452);
  root->MakeFilePath(TVKClass::FT_WFM, fname);
  m_log.GetOStream() << "Saving Analyzer Trace to file " << HostPath(fname) << std::endl;
  Wrapped(4458, "VornXTraceDump(m_handle, (char *) (const char *) fname)",
          [&](int h) { return VornXTraceDump(h, fname); });
  m_triggerReported = false;
  Wrapped(4461, "VornXTraceRun(m_handle)", [](int h) { return VornXTraceRun(h); });
}
