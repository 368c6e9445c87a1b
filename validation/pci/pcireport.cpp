// The card's part of the static report, its protocol rules and the reset
// to its factory setting.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/include/pcicard.h"

// Opens the card if needed and writes the base class's part first. An excluded card's report ends
// there, and an offline one's ends with the port from the settings; the others go on to query the
// card library.
std::ostream& TVKPCICard::StaticReport(std::ostream& os) {
  if (!IsOpen()) OpenCard();
  TVKTestCard::StaticReport(os);
  if (m_state == st_EXCLUDED) return os;
  os << "Card Model:\t\t\t" << m_device.model << '\n';
  os << "Serial Number:\t\t" << m_device.serial << '\n';
  if (IsOfflineMode()) {
    return os << "Configured Port:\t" << static_cast<const char*>(m_prop[pConnectionPort]) << " #"
              << static_cast<uint32_t>(m_prop[pConnectionPortnum]) << '\n';
  }
  const char* firmware = nullptr;
  const char* library = nullptr;
  PCI_GUARDED(VornVersionGet(handle, B_VER_FIRMWARE, &firmware));
  // Streaming a null character pointer is undefined, so a missing version is written as empty
  // text.
  os << "Firmware Version:\t\t" << (firmware ? firmware : "") << '\n';
  PCI_GUARDED(VornVersionGet(handle, B_VER_CARDAPI, &library));
  os << "CARDAPI Version:\t\t" << (library ? library : "") << '\n';
  b_porttype port = B_PORT_NONE;
  uint32_t number = 0;
  PCI_GUARDED(VornGetPortFromHandle(handle, &port));
  PCI_GUARDED(VornGetPortnumberFromHandle(handle, &number));
  os << "Connection Port:\t\t" << static_cast<int>(port) << " #" << number << '\n';
  // A single port is already covered by the connection port line above.
  if (m_ports.size() > 1) {
    os << "Available ports:\t\t";
    for (size_t i = 0; i < m_ports.size(); ++i) {
      os << (i ? ", " : "") << static_cast<int>(m_ports[i].port) << " #" << m_ports[i].number;
    }
    os << '\n';
  }
  return os;
}

// Gives 0 when the library hands back no record.
unsigned TVKPCICard::GetRuleCount() const {
  AssertOpen(__LINE__);
  const b_generic_infotype* info = nullptr;
  VornGenInfoGet(m_handle.ConstHandle(), B_PARAM_OBSRULES, &info);
  return info ? info->count : 0;
}

// The index is a position in the library's rule list, not the rule's id, which is read from the
// record. Null means there is no such rule.
const b_param_infotype* TVKPCICard::RuleRecord(uint32_t index) const {
  AssertOpen(__LINE__);
  const b_param_infotype* record = nullptr;
  VornParamInfoGet(m_handle.ConstHandle(), B_PARAM_OBSRULES, index, 0, &record, B_INDEX_SEARCH);
  return record;
}

// Ids 0 to 31 live in the low mask word, ids from 32 in the high one.
const char* TVKPCICard::RuleMaskKey(uint32_t bit) { return bit >= 32 ? pRuleMaskHi : pRuleMaskLo; }

const STvkProtRule TVKPCICard::GetRule(uint32_t index) const {
  const b_param_infotype* record = RuleRecord(index);
  if (!record) return {"Not available", false};
  const uint32_t mask = m_prop[RuleMaskKey(record->id)];
  // A set bit switches the rule off. Since % binds tighter than <<, id 37 tests bit 5, mask 0x20,
  // of the high word.
  return {record->name, (mask & (uint32_t{1} << record->id % 32)) == 0};
}

const BString TVKPCICard::GetRuleDescription(uint32_t index) const {
  const b_param_infotype* record = RuleRecord(index);
  return record ? BString(record->description) : BString("No description available");
}

// Changes the setting only; ObserverSetup carries the masks to the card at the next setup. Unlike
// GetRule, it throws when the index has no record.
void TVKPCICard::SetRule(uint32_t index, bool enable) {
  AssertOpen(__LINE__);
  const b_param_infotype* record = nullptr;
  PCI_GUARDED(VornParamInfoGet(handle, B_PARAM_OBSRULES, index, 0, &record, B_INDEX_SEARCH));
  if (!record) throw TVKAssertion(kPCISource, "parInfo", __LINE__);
  const char* key = RuleMaskKey(record->id);
  uint32_t mask = m_prop[key];
  const uint32_t bit = uint32_t{1} << record->id % 32;
  // Enabling clears the bit and disabling sets it; the word's other rules keep their state.
  mask = enable ? mask & ~bit : mask | bit;
  m_prop[key] = mask;
}

// Ends in a throw on every path, so no caller carries on with the card as if it were ready. It is
// refused unless the card is idle.
void TVKPCICard::ResetFactoryDefault() {
  if (m_state != st_IDLE) throw BErr(BErr::es_CARDERROR, "Cannot reset card", 0);
  AssertOpen(__LINE__);
  Stop();
  try {
    ProgramFactoryDecoders();
  } catch (const BErr& e) {
    // Recorded but not rethrown, so the card is excluded even when programming its decoders
    // failed.
    m_err.Push(e);
  }
  m_state = st_EXCLUDED;
  const BErr reset(BErr::es_TEXT,
                   "Testcard has been reset to Factory Defaults. Please reboot your system to "
                   "make changes active. Testcard will be excluded from testing.",
                   0);
  m_err.Push(reset);
  throw reset;
}

// The order matters: loading the defaults first keeps them from undoing the decoder changes, and
// storing last takes those changes in. Decoders 1 and 3 are read, changed in a few properties and
// programmed, while decoder 4 is programmed with its plain defaults.
void TVKPCICard::ProgramFactoryDecoders() {
  PCI_GUARDED(VornAllPropDefaultLoad(handle));
  PCI_GUARDED(VornTargetDecoderRead(handle, B_DEC_STANDARD_1));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_1, B_DEC_RESSIZE, 18));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_1, B_DEC_SIZE, 18));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_1, B_DEC_PREFETCH, 1));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_1, B_DEC_LOCATION, B_LOC_SPACE64));
  PCI_GUARDED(VornTargetDecoderProg(handle, B_DEC_STANDARD_1));
  PCI_GUARDED(VornTargetDecoderRead(handle, B_DEC_STANDARD_3));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_3, B_DEC_RESSIZE, 8));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_3, B_DEC_SIZE, 8));
  PCI_GUARDED(VornTargetDecoderPropSet(handle, B_DEC_STANDARD_3, B_DEC_LOCATION, B_LOC_IO));
  PCI_GUARDED(VornTargetDecoderProg(handle, B_DEC_STANDARD_3));
  PCI_GUARDED(VornTargetDecoderPropDefaultSet(handle, B_DEC_STANDARD_4));
  PCI_GUARDED(VornTargetDecoderProg(handle, B_DEC_STANDARD_4));
  PCI_GUARDED(VornAllPropStore(handle));
}
