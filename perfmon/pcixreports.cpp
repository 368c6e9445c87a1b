// The PCI-X card's static report, its protocol rules, its number on the
// card's display and its library version.
#include <ostream>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"

namespace perf {

namespace {

constexpr char kSource[] = "pcixcard";
constexpr uint32_t kDisplayUser = 1;

}  // namespace

std::ostream& TVKPCIXCard::StaticReport(std::ostream& os) {
  if (!IsOpen()) OpenCard();
  TVKTestCard::StaticReport(os);
  if (m_state == st_EXCLUDED) return os;
  os << "Card Model:\t\t\t" << (m_device.model ? m_device.model : "") << '\n';
  os << "Serial Number:\t\t" << m_device.serial << '\n';
  if (IsOfflineMode()) {
    os << "Configured Port:\t" << static_cast<const char*>(m_prop[pConnectionPort]) << " #"
       << Value(pConnectionPortnum) << '\n';
    return os;
  }
  const char* vptr = nullptr;
  Checked("VornXVersionRead(m_handle, VX_VERSION_FIRMWARE, &vptr)", __LINE__,
          [&] { return VornXVersionRead(Handle(), VX_VERSION_FIRMWARE, &vptr); });
  os << "Firmware Version:\t\t" << (vptr ? vptr : "") << '\n';
  Checked("VornXVersionRead(m_handle, VX_VERSION_CORE, &vptr)", __LINE__,
          [&] { return VornXVersionRead(Handle(), VX_VERSION_CORE, &vptr); });
  os << "Core Version:\t\t" << (vptr ? vptr : "") << '\n';
  Checked("VornXVersionRead(m_handle, VX_VERSION_CARDAPI, &vptr)", __LINE__,
          [&] { return VornXVersionRead(Handle(), VX_VERSION_CARDAPI, &vptr); });
  os << "CARDAPI Version:\t\t" << (vptr ? vptr : "") << '\n';
  vx_porttype theport = VX_PORT_UNKNOWN;
  uint32_t theportnum = 0;
  Checked("VornXGetPortFromHandle(m_handle, &theport)", __LINE__,
          [&] { return VornXGetPortFromHandle(Handle(), &theport); });
  Checked("VornXGetPortnumberFromHandle(m_handle, &theportnum)", __LINE__,
          [&] { return VornXGetPortnumberFromHandle(Handle(), &theportnum); });
  os << "Connection Port:\t\t" << static_cast<int>(theport) << " #" << theportnum << '\n';
  if (m_ports.size() > 1) {
    os << "Available ports:\t\t";
    for (size_t i = 0; i < m_ports.size(); ++i) {
      os << (i ? ", " : "") << static_cast<int>(m_ports[i].type) << " #" << m_ports[i].number;
    }
    os << '\n';
  }
  return os;
}

// --- Protocol rules ----------------------------------------------------------------------
// A rule's index is its slot, and its mask bit is the slot's bit of the three
// mask words, as the observer's setup and polling use them.

const vx_param_infotype* TVKPCIXCard::RuleInfo(uint32_t index) const {
  const vx_param_infotype* info = nullptr;
  VornXParamInfoGet(Handle(), VX_PARAM_OBSRULES, index, &info, VX_INDEX_SEARCH);
  return info;
}

uint32_t TVKPCIXCard::GetRuleCount() const {
  AssertOpen(__LINE__);
  const vx_generic_infotype* info = nullptr;
  VornXGenInfoGet(Handle(), VX_PARAM_OBSRULES, &info);
  return info ? info->count : 0;
}

const STvkProtRule TVKPCIXCard::GetRule(uint32_t index) const {
  AssertOpen(__LINE__);
  const vx_param_infotype* info = RuleInfo(index);
  if (!info || index >= 96) return {"Not available", false};
  const char* key = kRuleMaskKeys[index / 32];
  const uint32_t word = m_prop.Exists(key) ? static_cast<uint32_t>(m_prop[key]) : 0;
  return {info->longname, ((word >> (index % 32)) & 1) == 0};
}

const BString TVKPCIXCard::GetRuleDescription(uint32_t index) const {
  AssertOpen(__LINE__);
  const vx_param_infotype* info = RuleInfo(index);
  return info && info->shortname ? info->shortname : "No description available";
}

void TVKPCIXCard::SetRule(uint32_t index, bool enable) {
  AssertOpen(__LINE__);
  const vx_param_infotype* parInfo = nullptr;
  Checked("VornXParamInfoGet(m_handle, VX_PARAM_OBSRULES, dwIndex, &parInfo, VX_INDEX_SEARCH)",
          __LINE__, [&] {
            return VornXParamInfoGet(Handle(), VX_PARAM_OBSRULES, index, &parInfo, VX_INDEX_SEARCH);
          });
  if (!parInfo || index >= 96) throw Assertion(kSource, "parInfo", __LINE__);
  const char* key = kRuleMaskKeys[index / 32];
  const uint32_t bit = 1u << (index % 32);
  const uint32_t word = Value(key);
  m_prop[key] = enable ? word & ~bit : word | bit;
}

// --- Display and version -----------------------------------------------------------------

void TVKPCIXCard::SetCardNumber(int number) {
  TVKTestCard::SetCardNumber(number);
  if (!IsOpen()) return;
  Checked("VornXBoardSet(m_handle, VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_USER)", __LINE__,
          [&] { return VornXBoardSet(Handle(), VX_BOARD_DISPLAY, kDisplayUser); });
  Checked("VornXBoardProg(m_handle)", __LINE__, [&] { return VornXBoardProg(Handle()); });
  BErr::DbgPrint("Writing display %ld to card\n", static_cast<long>(number));
  BString tempStr;
  tempStr.Format("#%03lu", static_cast<unsigned long>(number));
  Checked("VornXDisplayStringWrite(m_handle, (char *) (const char *) tempStr)", __LINE__,
          [&] { return VornXDisplayStringWrite(Handle(), tempStr); });
}

const BString TVKPCIXCard::CardLibraryVersion() {
  const char* value = nullptr;
  Checked("VornXVersionRead (m_handle, VX_VERSION_CARDAPI, &value)", __LINE__,
          [&] { return VornXVersionRead(Handle(), VX_VERSION_CARDAPI, &value); });
  BString text;
  text.Format("CARDAPI:  %s", value ? value : "");
  return text;
}

}  // namespace perf
