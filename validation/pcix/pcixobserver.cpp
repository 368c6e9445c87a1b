// The observer, the card's protocol checker: its rules as the validation GUI
// lists and masks them in the card's settings, their masks programmed at the
// start of a run, and the violations it reports while the run goes on.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"

namespace {

// Keeps the protocol rules' enable state and reports the violations found during a run. GetRule
// and SetRule work on two 32-bit mask properties, in which a set bit switches a rule off.
// ObserverSetup has the masks programmed for an armed unit, and ObserverStatus then polls the
// rules, logs those not masked and masks a rule that has been seen too often.
constexpr uint32_t kRules = 57;
constexpr uint32_t kWordBits = 32;

}  // namespace

const STvkProtRule TVKPCIXCard::GetRule(uint32_t index) const {
  const vx_param_infotype* info = RuleInfo(index, 1553);
  // An unknown index gives a placeholder entry here, whereas SetRule throws.
  if (!info) return {"Not available", false};
  // The bit position comes from the rule's groupbits, not from its index: groupbits 37 means bit 5
  // of the high word.
  const uint32_t bit = info->groupbits;
  const uint32_t mask = m_prop[bit < kWordBits ? pRuleMaskLo : pRuleMaskHi];
  return {info->longname, !(mask >> (bit % kWordBits) & 1)};
}

void TVKPCIXCard::SetRule(uint32_t index, bool enable) {
  RequireOpen(1601);
  const vx_param_infotype* parInfo = nullptr;
  Wrapped(1604,
          "VornXParamInfoGet(m_handle, VX_PARAM_OBSRULES, dwIndex, &parInfo, VX_INDEX_SEARCH)",
          [&](int h) {
            return VornXParamInfoGet(h, VX_PARAM_OBSRULES, index, &parInfo, VX_INDEX_SEARCH);
          });
  if (!parInfo) throw Assertion("parInfo", 1606);
  const uint32_t bit = parInfo->groupbits;
  // A reference, so that the assignment at the end changes the stored property. The card itself is
  // not touched here.
  CPropEl& word = m_prop[bit < kWordBits ? pRuleMaskLo : pRuleMaskHi];
  uint32_t mask = word;
  // With groupbits 37, disabling sets 0x20 in the high word and enabling clears it, leaving the
  // other rules as they were.
  if (enable) {
    mask &= ~(1u << (bit % kWordBits));
  } else {
    mask |= 1u << (bit % kWordBits);
  }
  word = mask;
}

vx_obsruletype TVKPCIXCard::ObserverRule(int line, const char* text, uint32_t index) {
  vx_obsruletype rule{};
  Wrapped(line, text, [&](int h) { return VornXObsRuleGet(h, index, &rule); });
  return rule;
}

void TVKPCIXCard::ObserverSetup() {
  if (!m_unitArmed[u_OBSERVER]) return;
  ProgramRuleMasks(2);
  // Set last, so the unit does not count as set up if programming the masks throws.
  m_unitSetUp[u_OBSERVER] = true;
}

void TVKPCIXCard::ObserverStatus() {
  if (!m_unitArmed[u_OBSERVER]) return;
  Wrapped(4200, "VornXObsRead(m_handle)", [](int h) { return VornXObsRead(h); });
  std::ostream& log = m_log.GetOStream();
  log << "\nNon masked protocol errors:" << std::endl;
  // The number of polls with an error at which a rule gets masked.
  const auto limit = static_cast<int32_t>(static_cast<uint32_t>(m_prop[pRulesCount]));
  bool written = false;
  for (uint32_t i = 0; i < kRules; ++i) {
    const vx_obsruletype curRule = ObserverRule(4206, "VornXObsRuleGet(m_handle,i,&curRule)", i);
    uint32_t accuErr = 0;
    uint32_t firstErr = 0;
    uint32_t curMask = 0;
    Wrapped(4209, "VornXObsAccuErrorGet(m_handle,curRule,&accuErr)",
            [&](int h) { return VornXObsAccuErrorGet(h, curRule, &accuErr); });
    Wrapped(4210, "VornXObsFirstErrorGet(m_handle,curRule,&firstErr)",
            [&](int h) { return VornXObsFirstErrorGet(h, curRule, &firstErr); });
    Wrapped(4211, "VornXObsMaskGet(m_handle,curRule,&curMask)",
            [&](int h) { return VornXObsMaskGet(h, curRule, &curMask); });
    if (!accuErr && !firstErr) continue;
    // A masked rule counts but is not reported.
    ++m_ruleErrors[i];
    if (curMask == 1) continue;
    written = true;
    log << std::dec << i << ": ";
    if (firstErr) log << "[first]";
    // m_ruleErrors counts polls, not single violations. With a limit of 3, the third such poll
    // still logs the rule and masks it, so later polls count it silently.
    if (m_ruleErrors[i] >= limit) {
      log << "[now masked]";
      // Kept by loop index: rule 40 is bit 8 of word 1.
      m_ruleMask[i / kWordBits] |= 1u << (i % kWordBits);
      Wrapped(4249, "VornXObsMaskSet(m_handle,curRule,1)",
              [&](int h) { return VornXObsMaskSet(h, curRule, 1); });
    }
    const char* ruleText = nullptr;
    Wrapped(4251, "VornXObsRuleInfoGet (m_handle, curRule, 1, &ruleText)",
            [&](int h) { return VornXObsRuleInfoGet(h, curRule, 1, &ruleText); });
    log << " " << (ruleText ? ruleText : "") << std::endl;
  }
  if (!written) log << "---------- NONE ----------" << std::endl;
  // Comes after the loop, so one programming call follows however many masks were set above.
  Wrapped(4347, "VornXObsProg(m_handle)", [](int h) { return VornXObsProg(h); });
}
