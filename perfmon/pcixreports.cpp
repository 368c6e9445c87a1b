// The PCI-X card's protocol rules as perf masks them, and the card library's
// version.
#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"

namespace perf {

// A rule's index is its slot, and its mask bit is the slot's bit of the three
// mask words, as the observer's setup and polling use them.

const STvkProtRule TVKPCIXCard::GetRule(uint32_t index) const {
  const vx_param_infotype* info = RuleInfo(index, __LINE__);
  if (!info || index >= 96) return {"Not available", false};
  const char* key = kRuleMaskKeys[index / 32];
  const uint32_t word = m_prop.Exists(key) ? static_cast<uint32_t>(m_prop[key]) : 0;
  return {info->longname, ((word >> (index % 32)) & 1) == 0};
}

void TVKPCIXCard::SetRule(uint32_t index, bool enable) {
  RequireOpen(__LINE__);
  const vx_param_infotype* parInfo = nullptr;
  Wrapped(__LINE__,
          "VornXParamInfoGet(m_handle, VX_PARAM_OBSRULES, dwIndex, &parInfo, VX_INDEX_SEARCH)",
          [&](int h) {
            return VornXParamInfoGet(h, VX_PARAM_OBSRULES, index, &parInfo, VX_INDEX_SEARCH);
          });
  if (!parInfo || index >= 96) throw Assertion("parInfo", __LINE__);
  const char* key = kRuleMaskKeys[index / 32];
  const uint32_t bit = 1u << (index % 32);
  const uint32_t word = Value(key);
  m_prop[key] = enable ? word & ~bit : word | bit;
}

const BString TVKPCIXCard::CardLibraryVersion() {
  const char* value = nullptr;
  Wrapped(__LINE__, "VornXVersionRead (m_handle, VX_VERSION_CARDAPI, &value)",
          [&](int h) { return VornXVersionRead(h, VX_VERSION_CARDAPI, &value); });
  BString text;
  text.Format("CARDAPI:  %s", value ? value : "");
  return text;
}

}  // namespace perf
