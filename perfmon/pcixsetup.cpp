// The unit programming of a run: pattern terms, the two performance
// sequencers, the trigger sequencer and the observer's rule masks.
#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"

namespace perf {

namespace {

// Measure types of the retry rates, which count target retries on BUS1.
bool IsRetryType(uint32_t type) { return type == 3 || type == 8; }

// The first measure type that programs OBS0 for split counting.
constexpr uint32_t kSplitCounting = 11;

}  // namespace

void TVKPCIXCard::CardSetup() {
  AssertOpen(__LINE__);
  PatternTermSetup();
  PerformanceSetup();
  TracememorySetup();
  ObserverSetup();
}

bool TVKPCIXCard::TriggerIO() {
  return CheckProp(pUseTrigIO) && static_cast<bool>(m_prop[pUseTrigIO]);
}

void TVKPCIXCard::PatternTermSetup() {
  BErr errors;
  const bool triggerIO = TriggerIO();
  if (m_useUnit[u_PERFORMANCE]) {
    try {
      Checked("VornXPattProg(m_handle, VX_PATT_OBS0, \"bstate==8\")", __LINE__,
              [&] { return VornXPattProg(Handle(), VX_PATT_OBS0, "bstate==8"); });
      Checked(
          "VornXPattProg( m_handle, VX_PATT_OBS1, \"(ri_act==0) && (rt_act==0) && (ci_act==0) && "
          "(ct_act==0)\" )",
          __LINE__, [&] {
            return VornXPattProg(Handle(), VX_PATT_OBS1,
                                 "(ri_act==0) && (rt_act==0) && (ci_act==0) && (ct_act==0)");
          });
      Checked("VornXPattProg(m_handle, VX_PATT_OBS2, \"term==0\")", __LINE__,
              [&] { return VornXPattProg(Handle(), VX_PATT_OBS2, "term==0"); });
      Checked("VornXPattProg(m_handle, VX_PATT_OBS3, \"(bstate==0)||(bstate==1)\")", __LINE__,
              [&] { return VornXPattProg(Handle(), VX_PATT_OBS3, "(bstate==0)||(bstate==1)"); });
      const uint32_t typeA = Value(pMeasureTypeSeqA1);
      const uint32_t typeB = Value(pMeasureTypeSeqB1);
      if (typeA == kSplitCounting) {
        Checked("VornXPattProg(m_handle, VX_PATT_OBS0, \"term==2\")", __LINE__,
                [&] { return VornXPattProg(Handle(), VX_PATT_OBS0, "term==2"); });
      } else if (IsRetryType(typeA) || IsRetryType(typeB)) {
        constexpr char kRetry[] = "( (DEVSEL==0)  && (STOP==0) && (TRDY==1) && (IRDY==0) )";
        Checked(
            "VornXPattProg(m_handle, VX_PATT_BUS1, \"( (DEVSEL==0)  && (STOP==0) && (TRDY==1) "
            "&& (IRDY==0) )\")",
            __LINE__, [&] { return VornXPattProg(Handle(), VX_PATT_BUS1, kRetry); });
      } else {
        constexpr char kTransfer[] = "( (DEVSEL==1) && (STOP==1) && (TRDY==0) && (IRDY==0) )";
        Checked(
            "VornXPattProg(m_handle, VX_PATT_BUS1, \"( (DEVSEL==1) && (STOP==1) && (TRDY==0) "
            "&& (IRDY==0) )\")",
            __LINE__, [&] { return VornXPattProg(Handle(), VX_PATT_BUS1, kTransfer); });
      }
    } catch (const BErr& e) {
      m_useUnit[u_PERFORMANCE] = false;
      errors.Push(e);
    }
  }
  if (m_useUnit[u_TRACEMEMORY] || triggerIO) {
    try {
      BString pattStr;
      auto add = [&](const char* word) {
        if (pattStr.Length() > 0) pattStr += "|";
        pattStr += word;
      };
      if (static_cast<bool>(m_prop[pTraceTriggerProterr]) && m_useUnit[u_OBSERVER]) add("proterr");
      if (static_cast<bool>(m_prop[pTraceTriggerDatacmp])) add("dcomperr");
      if (static_cast<bool>(m_prop[pTraceTriggerSpliterr])) add("spliterr");
      Checked("VornXPattProg( m_handle, VX_PATT_ERR0, (char *)(const char *) pattStr )", __LINE__,
              [&] { return VornXPattProg(Handle(), VX_PATT_ERR0, pattStr); });
      if (triggerIO) {
        Checked("VornXPattProg(m_handle, VX_PATT_BUS0, \"trigio0 == 0\")", __LINE__,
                [&] { return VornXPattProg(Handle(), VX_PATT_BUS0, "trigio0 == 0"); });
      }
    } catch (const BErr& e) {
      m_useUnit[u_TRACEMEMORY] = false;
      errors.Push(e);
    }
  }
  if (errors) throw errors;
}

void TVKPCIXCard::PerformanceSetup() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Checked("VornXPerfStop(m_handle)", __LINE__, [&] { return VornXPerfStop(Handle()); });
  m_busPerformance.Init(m_location.BusWidth());
  SequencerSetup(0);
  m_cardPerformance.Init(m_location.BusWidth());
  SequencerSetup(1);
}

void TVKPCIXCard::SequencerSetup(uint32_t measure) {
  const bool seqA = measure == 0;
  const uint32_t countingType = Value(seqA ? pMeasureTypeSeqA2 : pMeasureTypeSeqB2);
  // Counter A adds the enabled bytes of a data phase, or one per phase.
  const uint32_t counter_mode = countingType == 1 || countingType == 6 ? 1 : 0;
  const BString ctrA = m_prop[seqA ? pMeasureSettingSeqACtrA : pMeasureSettingSeqBCtrA];
  const BString ctrB = m_prop[seqA ? pMeasureSettingSeqACtrB : pMeasureSettingSeqBCtrB];
  Checked("VornXPerfGenDefaultSet(m_handle, measure)", __LINE__,
          [&] { return VornXPerfGenDefaultSet(Handle(), measure); });
  Checked(seqA ? "VornXPerfGenSet( m_handle, measure, VX_PERFGEN_CTRAMODE, counter_mode)"
               : "VornXPerfGenSet(m_handle, measure, VX_PERFGEN_CTRAMODE, counter_mode)",
          __LINE__,
          [&] { return VornXPerfGenSet(Handle(), measure, VX_PERFGEN_CTRAMODE, counter_mode); });
  Checked("VornXPerfDefaultSet(m_handle, measure)", __LINE__,
          [&] { return VornXPerfDefaultSet(Handle(), measure); });
  Checked("VornXPerfTranDefaultSet(m_handle, measure, 0)", __LINE__,
          [&] { return VornXPerfTranDefaultSet(Handle(), measure, 0); });
  Checked("VornXPerfTranSet(m_handle, measure, 0, VX_PERFTRAN_STATE, 0)", __LINE__,
          [&] { return VornXPerfTranSet(Handle(), measure, 0, VX_PERFTRAN_STATE, 0); });
  Checked("VornXPerfTranSet(m_handle, measure, 0, VX_PERFTRAN_NEXTSTATE, 0)", __LINE__,
          [&] { return VornXPerfTranSet(Handle(), measure, 0, VX_PERFTRAN_NEXTSTATE, 0); });
  Checked("VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_X, \"1\")", __LINE__,
          [&] { return VornXPerfCondSet(Handle(), measure, 0, VX_PERFCOND_X, "1"); });
  Checked(seqA ? "VornXPerfCondSet(m_handle, measure, 0,VX_PERFCOND_CTRAINC, (char*)(const char "
                 "*)m_prop[pMeasureSettingSeqACtrA])"
               : "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, (char*)(const "
                 "char*)m_prop[pMeasureSettingSeqBCtrA])",
          __LINE__,
          [&] { return VornXPerfCondSet(Handle(), measure, 0, VX_PERFCOND_CTRAINC, ctrA); });
  Checked(seqA ? "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, (char*)(const char "
                 "*)m_prop[pMeasureSettingSeqACtrB])"
               : "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, (char*)(const "
                 "char*)m_prop[pMeasureSettingSeqBCtrB])",
          __LINE__,
          [&] { return VornXPerfCondSet(Handle(), measure, 0, VX_PERFCOND_CTRBINC, ctrB); });
  Checked("VornXPerfProg(m_handle, measure)", __LINE__,
          [&] { return VornXPerfProg(Handle(), measure); });
}

void TVKPCIXCard::TracememorySetup() {
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  const bool triggerIO = TriggerIO();
  if (VornXAnalyzerStop(Handle()) != VX_OK) {
    m_useUnit[u_TRACEMEMORY] = false;
    return;
  }
  Checked("VornXTrigDefaultSet(m_handle)", __LINE__, [&] { return VornXTrigDefaultSet(Handle()); });
  Checked("VornXTrigGenDefaultSet(m_handle)", __LINE__,
          [&] { return VornXTrigGenDefaultSet(Handle()); });
  Checked("VornXTrigTranCondDefaultSet (m_handle, 0)", __LINE__,
          [&] { return VornXTrigTranCondDefaultSet(Handle(), 0); });
  Checked("VornXTrigTranSet (m_handle, 0, VX_TRIGTRAN_STATE, 0)", __LINE__,
          [&] { return VornXTrigTranSet(Handle(), 0, VX_TRIGTRAN_STATE, 0); });
  Checked("VornXTrigTranSet (m_handle, 0, VX_TRIGTRAN_NEXTSTATE, 0)", __LINE__,
          [&] { return VornXTrigTranSet(Handle(), 0, VX_TRIGTRAN_NEXTSTATE, 0); });
  Checked("VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_X, \"1\")", __LINE__,
          [&] { return VornXTrigCondSet(Handle(), 0, VX_TRIGCOND_X, "1"); });
  const char* tranCondStr = triggerIO ? "err0| bus0" : "err0";
  Checked("VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_TRIG, (char *)(const char *)tranCondStr)",
          __LINE__, [&] { return VornXTrigCondSet(Handle(), 0, VX_TRIGCOND_TRIG, tranCondStr); });
  Checked("VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_SQ, \"1\")", __LINE__,
          [&] { return VornXTrigCondSet(Handle(), 0, VX_TRIGCOND_SQ, "1"); });
  Checked("VornXTrigProg(m_handle)", __LINE__, [&] { return VornXTrigProg(Handle()); });
  Checked("VornXTraceWrite(m_handle, VX_TRACE_TRIG_HISTORY, 0x20)", __LINE__,
          [&] { return VornXTraceWrite(Handle(), VX_TRACE_TRIG_HISTORY, 0x20); });
  if (triggerIO) {
    Checked("VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_MODE, VX_BOARD_TRIGIO_MODE_OPENDRAIN)",
            __LINE__, [&] { return VornXBoardSet(Handle(), VX_BOARD_TRIGIO0_MODE, 2); });
    Checked("VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_OUT, VX_BOARD_TRIGIO_OUT_TRACETRIG)",
            __LINE__, [&] { return VornXBoardSet(Handle(), VX_BOARD_TRIGIO0_OUT, 1); });
  }
}

void TVKPCIXCard::ObserverSetup() {
  if (!m_unitArmed[u_OBSERVER]) return;
  if (!m_ruleErrors) m_ruleErrors = std::make_unique<int32_t[]>(kRuleCounters);
  for (int i = 0; i < kRuleCounters; ++i) m_ruleErrors[i] = 0;
  Checked("VornXObsRead(m_handle)", __LINE__, [&] { return VornXObsRead(Handle()); });
  for (uint32_t& word : m_ruleMask) word = 0;
  for (uint32_t i = 0; i < kRuleSlots; ++i) {
    vx_obsruletype myrule = 0;
    uint32_t mask = 0;
    Checked("VornXObsRuleGet(m_handle,i,&myrule)", __LINE__,
            [&] { return VornXObsRuleGet(Handle(), i, &myrule); });
    Checked("VornXObsMaskGet(m_handle,myrule,&mask)", __LINE__,
            [&] { return VornXObsMaskGet(Handle(), myrule, &mask); });
    MaskRule(i, mask != 0);
  }
  // The settings win over the masks the card holds; a card without them keeps the card's.
  for (int word = 0; word < 3; ++word) {
    if (CheckProp(kRuleMaskKeys[word])) {
      m_ruleMask[word] = Value(kRuleMaskKeys[word]);
    } else {
      m_prop[kRuleMaskKeys[word]] = m_ruleMask[word];
    }
  }
  for (uint32_t i = 0; i < kRuleSlots; ++i) {
    vx_obsruletype myrule = 0;
    Checked("VornXObsRuleGet(m_handle,i,&myrule)", __LINE__,
            [&] { return VornXObsRuleGet(Handle(), i, &myrule); });
    Checked("VornXObsMaskSet(m_handle,myrule,(m_ruleMask[i/32]>>(i%32))&1)", __LINE__,
            [&] { return VornXObsMaskSet(Handle(), myrule, RuleMasked(i) ? 1 : 0); });
  }
  Checked("VornXObsProg(m_handle)", __LINE__, [&] { return VornXObsProg(Handle()); });
}

}  // namespace perf
