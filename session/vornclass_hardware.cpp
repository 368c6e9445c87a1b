// Card connection, identity, status and hardware support of the session.
#include "session/family_trace.h"
#include "session/vornclass.h"

namespace {

// Connects the session to its card and answers questions about identity, status, memory and
// supported features. Most calls pass the request to hw_ and turn the result into the session's
// error text; a new board also makes the session drop what it held about the old one.
const char kWrongSupport[] = "Wrong Support Parameter, cannot translate.";

// Shared by all sessions, as the device list of the system under test is.
char pci_list[32768];

}  // namespace

const char* Vornclass::reset_new_hw() {
  // A closed card opens again on the next operation, on the new board.
  hw_->CloseVorn();
  seen_serial_.clear();
  analyzer_->reset();
  // The old cross references are destroyed before new ones are made, after the card is closed and
  // the analyzer reset.
  destroy_xrefs();
  make_xrefs();
  return nullptr;
}

int Vornclass::hw_handle() {
  int handle = VX_NO_HANDLE;
  // The error is not stored in the session; the caller learns of a failure only through
  // VX_NO_HANDLE.
  if (hw_->GiveHwHandle(&handle).Error()) return VX_NO_HANDLE;
  return handle;
}

const char* Vornclass::rel_handle() { return session_text(hw_->ReleaseHwHandle()); }

const char* Vornclass::hw_error() const { return hw_->the_error(); }

const char* Vornclass::disconnect_hardware() { return session_text(hw_->CloseVorn()); }

const char* Vornclass::hw_connection_check() { return session_text(hw_->BoardConnectionCheck()); }

const char* Vornclass::HwInfo(vx_versiontype kind, const char** text) {
  return session_text(hw_->BoardInfo(kind, text));
}

const char* Vornclass::SystemInfo(vx_statustype kind, uint32_t* value) {
  return session_text(hw_->SystemInfo(kind, value));
}

const char* Vornclass::StatusRead(uint32_t reg, uint32_t* value) {
  return session_text(hw_->StatusRead(reg, value));
}

const char* Vornclass::StatusClear(uint32_t reg) { return session_text(hw_->StatusClear(reg)); }

const char* Vornclass::pci_search_list(const char** text) {
  // Cleared first, so a failed scan leaves null rather than an earlier list.
  if (text) *text = nullptr;
  if (session_text(hw_->PciScanDevices(pci_list))) return error_text();
  // The caller gets the shared buffer itself, not a copy, so the next scan from any session
  // changes the text it holds. Copy it if it must last.
  if (text) *text = pci_list;
  return nullptr;
}

const char* Vornclass::GetDataMemSize(uint32_t* size) {
  if (size) *size = 0;
  const vx_generic_infotype* info = nullptr;
  error_ = hw_->DynamicDataGet(VX_PARAM_DATA_MEM, &info, 0, VX_INDEX_SEARCH, nullptr);
  // The size is passed on unscaled, unlike GetMaxTraceSize, which divides by 1024.
  if (!error_.Error() && size) *size = info->size;
  return error_text();
}

const char* Vornclass::BHWSupport(vx_hwsupporttype kind, int* answer) {
  // Indexed by the numeric value of vx_hwsupporttype, so the order here must follow that enum.
  static const vx_metainfotype kQuestions[] = {VX_HW_SUPPORTS_ANALYZER,    VX_HW_SUPPORTS_EXERCISER,
                                               VX_HW_SUPPORTS_PERFORMANCE, VX_HW_SUPPORTS_WDX,
                                               VX_HW_SUPPORTS_ZQT,         VX_HW_HAS_QUANDREL};
  const int k = static_cast<int>(kind);
  // Keeps the index inside the six entries: 5 selects VX_HW_HAS_QUANDREL, while 6 or -1 gives the
  // answer 0 and the error text.
  if (k < 0 || k > 5) {
    if (answer) *answer = 0;
    return kWrongSupport;
  }
  return BHWMetaInfoBool(kQuestions[k], answer);
}

const char* Vornclass::BHWMetaInfoBool(vx_metainfotype question, int* answer) {
  return session_text(hw_->HWMetaInfo(question, answer, nullptr, nullptr, nullptr));
}

const char* Vornclass::BHWTableInfo(vx_hwmetainfotype column, int row, const char** text) {
  return session_text(hw_->HwTableInfo(column, row, text));
}

const char* Vornclass::BHWMetaCount(int* rows) { return session_text(hw_->HwTableCount(rows)); }
