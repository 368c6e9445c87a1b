// The observer, the card's protocol checker: its rules as the validation GUI
// lists and masks them in the card's settings, their masks programmed at the
// start of a run, and the violations it reports while the run goes on.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"

namespace {

constexpr uint32_t kRules = 57;
constexpr uint32_t kWordBits = 32;

}  // namespace

const vx_param_infotype* TVKPCIXCard::RuleInfo(uint32_t index, int line) const {
  RequireOpen(line);
  const vx_param_infotype* info = nullptr;
  // Under the handle's lock, as every card call: the GUI asks while a run polls.
  TVKHandle::Guard guard(const_cast<TVKHandle&>(m_handle));
  VornXParamInfoGet(guard.Value(), VX_PARAM_OBSRULES, index, &info, VX_INDEX_SEARCH);
  return info;
}

unsigned TVKPCIXCard::GetRuleCount() const {
  RequireOpen(1538);
  const vx_generic_infotype* info = nullptr;
  TVKHandle::Guard guard(const_cast<TVKHandle&>(m_handle));
  VornXGenInfoGet(guard.Value(), VX_PARAM_OBSRULES, &info);
  return info ? info->count : 0;
}

const STvkProtRule TVKPCIXCard::GetRule(uint32_t index) const {
  const vx_param_infotype* info = RuleInfo(index, 1553);
  if (!info) return {"Not available", false};
  const uint32_t bit = info->groupbits;
  const uint32_t mask = m_prop[bit < kWordBits ? pRuleMaskLo : pRuleMaskHi];
  return {info->longname, !(mask >> (bit % kWordBits) & 1)};
}

const BString TVKPCIXCard::GetRuleDescription(uint32_t index) const {
  const vx_param_infotype* info = RuleInfo(index, 1580);
  return info && info->shortname ? BString(info->shortname) : BString("No description available");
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
  CPropEl& word = m_prop[bit < kWordBits ? pRuleMaskLo : pRuleMaskHi];
  uint32_t mask = word;
  if (enable) {
    mask &= ~(1u << (bit % kWordBits));
  } else {
    mask |= 1u << (bit % kWordBits);
  }
  word = mask;
}

void TVKPCIXCard::ObserverRun() {
  if (!m_unitArmed[u_OBSERVER]) return;
  Wrapped(2513, "VornXStatusClear (m_handle, VX_STAT_OBS_ERR)",
          [](int h) { return VornXStatusClear(h, VX_STAT_OBS_ERR); });
}

vx_obsruletype TVKPCIXCard::ObserverRule(int line, const char* text, uint32_t index) {
  vx_obsruletype rule{};
  Wrapped(line, text, [&](int h) { return VornXObsRuleGet(h, index, &rule); });
  return rule;
}

void TVKPCIXCard::ObserverSetup() {
  if (!m_unitArmed[u_OBSERVER]) return;
  if (!m_ruleErrors) m_ruleErrors = std::make_unique<int32_t[]>(kRuleCounters);
  for (int i = 0; i < kRuleCounters; ++i) m_ruleErrors[i] = 0;
  Wrapped(3512, "VornXObsRead(m_handle)", [](int h) { return VornXObsRead(h); });
  m_ruleMask[0] = m_ruleMask[1] = 0;
  for (uint32_t i = 0; i < kRules; ++i) {
    const vx_obsruletype myrule = ObserverRule(3520, "VornXObsRuleGet(m_handle,i,&myrule)", i);
    uint32_t mask = 0;
    Wrapped(3521, "VornXObsMaskGet(m_handle,myrule,&mask)",
            [&](int h) { return VornXObsMaskGet(h, myrule, &mask); });
    if (mask) m_ruleMask[i / kWordBits] |= 1u << (i % kWordBits);
  }
  // The settings win over the card; a missing one takes the card's masks.
  for (int k = 0; k < 3; ++k) {
    if (m_prop.Exists(kRuleMaskKeys[k])) {
      m_ruleMask[k] = m_prop[kRuleMaskKeys[k]];
    } else {
      m_prop[kRuleMaskKeys[k]] = m_ruleMask[k];
    }
  }
  for (uint32_t i = 0; i < kRules; ++i) {
    const vx_obsruletype myrule = ObserverRule(3563, "VornXObsRuleGet(m_handle,i,&myrule)", i);
    const uint32_t masked = m_ruleMask[i / kWordBits] >> (i % kWordBits) & 1;
    Wrapped(3564, "VornXObsMaskSet(m_handle,myrule,(m_ruleMask[i/32]>>(i%32))&1)",
            [&](int h) { return VornXObsMaskSet(h, myrule, masked); });
  }
  Wrapped(3567, "VornXObsProg(m_handle)", [](int h) { return VornXObsProg(h); });
  m_unitSetUp[u_OBSERVER] = true;
}

void TVKPCIXCard::ObserverStatus() {
  if (!m_unitArmed[u_OBSERVER]) return;
  Wrapped(4200, "VornXObsRead(m_handle)", [](int h) { return VornXObsRead(h); });
  std::ostream& log = m_log.GetOStream();
  log << "\nNon masked protocol errors:" << std::endl;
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
    if (m_ruleErrors[i] >= limit) {
      log << "[now masked]";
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
  Wrapped(4347, "VornXObsProg(m_handle)", [](int h) { return VornXObsProg(h); });
}
