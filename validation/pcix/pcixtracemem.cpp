// The analyzer's trace memory: a trigger on the chosen errors (and on
// trigger I/O line 0), its report in the card's log, and the upload of the
// captured trace to a file, after which capturing starts again.
#include <ostream>

#include "platform/hostpath/hostpath.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pcix/include/pcixcard.h"

namespace {

constexpr uint32_t kTriggerHistory = 0x20;

}  // namespace

bool TVKPCIXCard::UsesTriggerIo() const {
  return m_prop.Exists(pUseTrigIO) && static_cast<bool>(m_prop[pUseTrigIO]);
}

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
  const BString tranCondStr = triggerIo ? "err0| bus0" : "err0";
  Wrapped(3442, "VornXTrigDefaultSet(m_handle)", [](int h) { return VornXTrigDefaultSet(h); });
  Wrapped(3443, "VornXTrigGenDefaultSet(m_handle)",
          [](int h) { return VornXTrigGenDefaultSet(h); });
  // One transition from state 0 to itself: trigger on the condition, store
  // every bus cycle.
  Wrapped(3448, "VornXTrigTranCondDefaultSet (m_handle, 0)",
          [](int h) { return VornXTrigTranCondDefaultSet(h, 0); });
  Wrapped(3449, "VornXTrigTranSet (m_handle, 0, VX_TRIGTRAN_STATE, 0)",
          [](int h) { return VornXTrigTranSet(h, 0, VX_TRIGTRAN_STATE, 0); });
  Wrapped(3450, "VornXTrigTranSet (m_handle, 0, VX_TRIGTRAN_NEXTSTATE, 0)",
          [](int h) { return VornXTrigTranSet(h, 0, VX_TRIGTRAN_NEXTSTATE, 0); });
  Wrapped(3451, "VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_X, \"1\")",
          [](int h) { return VornXTrigCondSet(h, 0, VX_TRIGCOND_X, "1"); });
  Wrapped(3463,
          "VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_TRIG, (char *)(const char *)tranCondStr)",
          [&](int h) { return VornXTrigCondSet(h, 0, VX_TRIGCOND_TRIG, tranCondStr); });
  Wrapped(3466, "VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_SQ, \"1\")",
          [](int h) { return VornXTrigCondSet(h, 0, VX_TRIGCOND_SQ, "1"); });
  Wrapped(3469, "VornXTrigProg(m_handle)", [](int h) { return VornXTrigProg(h); });
  Wrapped(3472, "VornXTraceWrite(m_handle, VX_TRACE_TRIG_HISTORY, 0x20)",
          [](int h) { return VornXTraceWrite(h, VX_TRACE_TRIG_HISTORY, kTriggerHistory); });
  if (triggerIo) {
    // Line 0 open-drain, driven by the trace trigger: a card that triggers
    // pulls it low, and the cards whose condition has bus0 trigger with it.
    Wrapped(3479, "VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_MODE, VX_BOARD_TRIGIO_MODE_OPENDRAIN)",
            [](int h) {
              return VornXBoardSet(h, VX_BOARD_TRIGIO0_MODE, VX_BOARD_TRIGIO_MODE_OPENDRAIN);
            });
    Wrapped(3481, "VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_OUT, VX_BOARD_TRIGIO_OUT_TRACETRIG)",
            [](int h) {
              return VornXBoardSet(h, VX_BOARD_TRIGIO0_OUT, VX_BOARD_TRIGIO_OUT_TRACETRIG);
            });
  }
  m_unitSetUp[u_TRACEMEMORY] = true;
}

void TVKPCIXCard::TracememoryRun() {
  TVKTestCard::TracememoryRun();
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  Wrapped(2495, "VornXTraceRun(m_handle)", [](int h) { return VornXTraceRun(h); });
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
