// The exerciser's behaviours for a run: one default line per side, or the
// permutation library's groups of the side with the card's lists.
#include <ostream>
#include <string>

#include "permute/zqt_api.h"
#include "permute/zqt_report.h"
#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"
#include "validation/pcix/pcixtables.h"

// Programs the requester's and the completer's behaviours, each from a single default line or from
// the permutation library, as pUseZqt selects. On the library path a side's switches are turned on
// before its init method runs, and with a trace open WriteZqtSection then reports that side alone.
// It does so by switching the other generators off around the report and putting their saved
// values back afterwards. The completer's setup also programs the split conditions. Both setups
// hand their errors to PassOnSetupError, which decides whether the failure ends the setup.
void TVKPCIXCard::WriteZqtSection(std::initializer_list<PcixZqtSwitch> others, int getLine,
                                  int offLine, int reportLine, int restoreLine,
                                  const std::function<void(const char* report)>& section) {
  // One slot per switch, so a list can hold at most five; both callers pass three.
  uint32_t saved[5] = {};
  BString text;
  int i = 0;
  // All values are saved before the first switch goes off. The source line shown in the trace
  // counts up with the switch, so a getLine of 3789 gives 3789, 3790 and 3791.
  for (const PcixZqtSwitch& s : others) {
    text.Format("VornXZqtGenGet (m_handle, %s, &%s)", s.name, s.variable);
    Wrapped(getLine + i, text, [&](int h) { return VornXZqtGenGet(h, s.id, &saved[i]); });
    ++i;
  }
  i = 0;
  for (const PcixZqtSwitch& s : others) {
    text.Format("VornXZqtGenSet (m_handle, %s, 0)", s.name);
    Wrapped(offLine + i++, text, [&](int h) { return VornXZqtGenSet(h, s.id, 0); });
  }
  char* report = nullptr;
  Wrapped(reportLine, "VornXZqtReportWrite (m_handle, &pReport)",
          [&](int h) { return VornXZqtReportWrite(h, &report); });
  *m_trace << kReportSectionLine << std::endl;
  // A null report is passed on as empty text, so the section can stream it without a check.
  section(report ? report : "");
  i = 0;
  // The list is walked in the same order as when saving, which keeps saved[i] matched to its
  // switch.
  for (const PcixZqtSwitch& s : others) {
    text.Format("VornXZqtGenSet (m_handle, %s, %s)", s.name, s.variable);
    Wrapped(restoreLine + i, text, [&](int h) { return VornXZqtGenSet(h, s.id, saved[i]); });
    ++i;
  }
}

void TVKPCIXCard::RequesterBehSetup() {
  try {
    if (!static_cast<bool>(m_prop[pUseZqt])) {
      Wrapped(3774, "VornXRIBehDefaultSet(m_handle, 0UL)",
              [](int h) { return VornXRIBehDefaultSet(h, 0); });
      Wrapped(3776, "VornXRIGenSet(m_handle, VX_RIGEN_NUMBEH, 1UL)",
              [](int h) { return VornXRIGenSet(h, VX_RIGEN_NUMBEH, 1); });
      return;
    }
    Wrapped(3781, "VornXZqtGenSet (m_handle, VXZQT_GEN_USE_RIBEH, 1UL)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_RIBEH, 1); });
    Wrapped(3782, "VornXZqtGenSet (m_handle, VXZQT_GEN_USE_RTBEH, 1UL)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_RTBEH, 1); });
    ZQTRequesterBehInit();
    if (!m_trace) return;
    // The block switch and both completer switches go off for the report, leaving the requester's
    // behaviours in it.
    WriteZqtSection({kZqtRIBlk, kZqtCIBeh, kZqtCTBeh}, 3789, 3793, 3798, 3807,
                    [this](const char* report) {
                      *m_trace << " Requester Behavior Settings: " << std::endl
                               << report << std::endl
                               << std::endl;
                    });
  } catch (const BErr& e) {
    PassOnSetupError(e);
  }
}

void TVKPCIXCard::CompleterBehSetup() {
  try {
    // The plain path programs completer target behaviours only, while the library path switches on
    // both VXZQT_GEN_USE_CIBEH and VXZQT_GEN_USE_CTBEH.
    if (!static_cast<bool>(m_prop[pUseZqt])) {
      Wrapped(3843, "VornXCTBehDefaultSet(m_handle, 0UL)",
              [](int h) { return VornXCTBehDefaultSet(h, 0); });
      Wrapped(3845, "VornXCTGenSet(m_handle, VX_CTGEN_NUMBEH, 1UL)",
              [](int h) { return VornXCTGenSet(h, VX_CTGEN_NUMBEH, 1); });
    } else {
      Wrapped(3850, "VornXZqtGenSet (m_handle, VXZQT_GEN_USE_CIBEH, 1UL)",
              [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_CIBEH, 1); });
      Wrapped(3851, "VornXZqtGenSet (m_handle, VXZQT_GEN_USE_CTBEH, 1UL)",
              [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_CTBEH, 1); });
      ZQTCompleterBehInit();
      if (m_trace) {
        WriteZqtSection(
            {kZqtRIBlk, kZqtRIBeh, kZqtRTBeh}, 3858, 3862, 3867, 3875, [this](const char* report) {
              *m_trace << " Completer Settings: " << std::endl << report << std::endl << std::endl;
            });
      }
    }
    // Runs on both paths, since the split conditions do not come from the permutation library. It
    // stays inside the try so that its errors are recorded in the same way.
    SplitConditionSetup();
  } catch (const BErr& e) {
    PassOnSetupError(e);
  }
}

void TVKPCIXCard::SplitConditionSetup() {
  // The text is only what the trace and error messages show; the call itself uses cond, prop and
  // value, so the two must be kept in step by hand.
  auto set = [this](int line, const char* text, uint32_t cond, vx_ctsplittype prop,
                    uint32_t value) {
    Wrapped(line, text, [&](int h) { return VornXCTSplitCondSet(h, cond, prop, value); });
  };
  // Conditions 0 and 1 take every command of any decoder, condition 1 above
  // 4 GiB; 2 and 3 take none.
  Wrapped(3883, "VornXCTSplitCondDefaultSet(m_handle, 0)",
          [](int h) { return VornXCTSplitCondDefaultSet(h, 0); });
  set(3884, "VornXCTSplitCondSet(m_handle, 0, VX_CTSPLIT_CMDS, VX_CTSPLIT_CMDS_ALL)", 0,
      VX_CTSPLIT_CMDS, VX_CTSPLIT_CMDS_ALL);
  set(3885, "VornXCTSplitCondSet(m_handle, 0, VX_CTSPLIT_ADDRMASK_LO, 0x0UL)", 0,
      VX_CTSPLIT_ADDRMASK_LO, 0);
  set(3886, "VornXCTSplitCondSet(m_handle, 0, VX_CTSPLIT_ADDRMASK_HI, 0x0UL)", 0,
      VX_CTSPLIT_ADDRMASK_HI, 0);
  set(3887, "VornXCTSplitCondSet(m_handle, 0, VX_CTSPLIT_DEC, VX_CTSPLIT_DEC_ANY)", 0,
      VX_CTSPLIT_DEC, VX_CTSPLIT_DEC_ANY);
  // The defaults are loaded first because they would otherwise overwrite the fields set below.
  Wrapped(3891, "VornXCTSplitCondDefaultSet(m_handle, 1)",
          [](int h) { return VornXCTSplitCondDefaultSet(h, 1); });
  set(3892, "VornXCTSplitCondSet(m_handle, 1, VX_CTSPLIT_CMDS, VX_CTSPLIT_CMDS_ALL)", 1,
      VX_CTSPLIT_CMDS, VX_CTSPLIT_CMDS_ALL);
  set(3893, "VornXCTSplitCondSet(m_handle, 1, VX_CTSPLIT_ADDRMASK_LO, 0x0UL)", 1,
      VX_CTSPLIT_ADDRMASK_LO, 0);
  set(3894, "VornXCTSplitCondSet(m_handle, 1, VX_CTSPLIT_ADDRMASK_HI, 0x0UL)", 1,
      VX_CTSPLIT_ADDRMASK_HI, 0);
  set(3895, "VornXCTSplitCondSet(m_handle, 1, VX_CTSPLIT_ADDRVAL_LO, 0x0UL)", 1,
      VX_CTSPLIT_ADDRVAL_LO, 0);
  set(3896, "VornXCTSplitCondSet(m_handle, 1, VX_CTSPLIT_ADDRVAL_HI, 0x1UL)", 1,
      VX_CTSPLIT_ADDRVAL_HI, 1);
  set(3897, "VornXCTSplitCondSet(m_handle, 1, VX_CTSPLIT_DEC, VX_CTSPLIT_DEC_ANY)", 1,
      VX_CTSPLIT_DEC, VX_CTSPLIT_DEC_ANY);
  // These two conditions get no default call: only their command selection is changed here, and
  // their other fields keep what the card holds.
  for (uint32_t i : {2u, 3u}) {
    set(3902, "VornXCTSplitCondSet(m_handle,i,VX_CTSPLIT_CMDS,VX_CTSPLIT_CMDS_NONE)", i,
        VX_CTSPLIT_CMDS, VX_CTSPLIT_CMDS_NONE);
  }
}

void TVKPCIXCard::PassOnSetupError(const BErr& e) {
  // An error at or below es_OK is dropped: the handler ends normally and the setup returns to its
  // caller as if it had succeeded. Anything above it marks the card as failed, is recorded and is
  // thrown on.
  if (e() <= BErr::es_OK) return;
  m_state = st_ERROR;
  m_err.Push(e);
  m_err.DbgPrint();
  throw e;
}
