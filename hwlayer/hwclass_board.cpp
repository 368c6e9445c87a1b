// Board identity and status: the board table, meta questions, versions,
// status registers and the bus figures of the card or of its settings.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

namespace {

const char kBadTableColumn[] = "ERROR: Invalid parameter for HWTableInfo";
const char kBadMetaQuestion[] = "ERROR: Invalid parameter for HWMetaInfo";
const char kNoOfflineStatus[] = "Status not available in OFFLINE mode";
const char kNoSystemInfo[] = "Illegal Hardware - cannot get system info.";
// Row number that asks HwTableInfo for the current board instead of a table row.
constexpr int kCurrentRow = 0xFFFF;
// Checked before an entry is appended. Even with three full 8-digit values an entry has 29
// characters, so the text ends at 32729 or less and fits the caller's 32768 with its terminator.
constexpr size_t kScanTextLimit = 32700;

}  // namespace

ErrorClass Hwclass::CurrHwSupport(uint32_t* mask) {
  if (mask) *mask = CurrHwInfoStruct().support;
  return ErrorClass();
}

ErrorClass Hwclass::HwTableCount(int* count) {
  if (count) *count = HW_BOARD_COUNT;
  return ErrorClass();
}

// Most answers point into the board table. The two flag columns are formatted into message_, so
// such a text changes with the next call that writes message_. An unknown column returns an error
// and leaves *text untouched.
ErrorClass Hwclass::HwTableInfo(vx_hwmetainfotype column, int row, const char** text) {
  const vx_hwinfo_type& r = row == kCurrentRow ? CurrHwInfoStruct() : hw_board_at(row);
  const char* answer = nullptr;
  char hex[16];
  switch (column) {
    case VX_HW_PRODUCT_STRING:
      answer = r.name;
      break;
    case VX_HW_NODEEP_PRODUCT_STRING:
      answer = r.identity;
      break;
    case VX_HW_ENHANCED_PRODUCT_STRING:
      answer = r.short_descr;
      break;
    case VX_HW_SUPPORT_FLAG:
    case VX_HW_OPTIONS_FLAG:
      std::snprintf(hex, sizeof hex, "%x", column == VX_HW_SUPPORT_FLAG ? r.support : r.spare);
      // The local buffer ends with this call, so the digits must move to the member before a
      // pointer is handed out. The format has no prefix: a mask of 0x1a reads "1a".
      message_ = hex;
      answer = message_.c_str();
      break;
    case VX_HW_TOOLTIP:
      answer = r.long_descr;
      break;
    default:
      return text_error(kBadTableColumn);
  }
  if (text) *text = answer;
  return ErrorClass();
}

ErrorClass Hwclass::HWMetaInfo(vx_metainfotype question, int* answer, vx_hwseriestype* series,
                               vx_hwtype* type, const char** text) {
  int dummy_answer = 0;
  vx_hwseriestype dummy_series;
  vx_hwtype dummy_type;
  if (!answer) answer = &dummy_answer;
  if (!series) series = &dummy_series;
  if (!type) type = &dummy_type;
  *answer = 0;
  *series = VX_HWSERIES_UNKNOWN;
  *type = VX_HW_NONE;
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  // Relies on the order of the enum: a question added outside these two ends is rejected before it
  // reaches the switch.
  if (question < VX_HW_HAS_QUANDREL || question > VX_HW_ENHANCED_DESCR) {
    err = kBadMetaQuestion;
    return err.unbound();
  }
  switch (question) {
    case VX_HW_HAS_QUANDREL:
      *answer = VornXHasQuandrel(handle_);
      break;
    case VX_HW_HAS_DEEP:
      *answer = VornXIsDeep(handle_);
      break;
    case VX_HW_GIVE_REAL_HW:
      err = VornXGetHWFromHandle(handle_, type);
      break;
    case VX_HW_GIVE_SERIES:
      *series = VornXHwSeriesGet(handle_);
      break;
    // The library has no direct answer here, so the real type is mapped to its name and the name
    // to its table row, whose support flag decides. A type without a name answers 0.
    case VX_HW_IS_COMPACT: {
      vx_hwtype real = VX_HW_NONE;
      err = VornXGetHWFromHandle(handle_, &real);
      const char* name = hw_board_name(real);
      *answer = name && (hw_board_by_name(name).support & HW_SUPPORT_COMPACT_PCI) ? 1 : 0;
      break;
    }
    case VX_HW_SUPPORTS_ANALYZER:
    case VX_HW_SUPPORTS_EXERCISER:
    case VX_HW_SUPPORTS_PERFORMANCE:
    case VX_HW_SUPPORTS_WDX:
    // These five capabilities are answered with 1 for whatever card is open, without asking it.
    case VX_HW_SUPPORTS_ZQT:
      *answer = 1;
      break;
    case VX_HW_ENHANCED_DESCR:
      if (text) *text = nullptr;
      break;
    default:
      break;  // the older board series: none of them
  }
  return err.unbound();
}

ErrorClass Hwclass::BoardInfo(vx_versiontype kind, const char** text) {
  if (text) *text = nullptr;
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXVersionRead(handle_, kind, text);
  return err.unbound();
}

ErrorClass Hwclass::StatusRead(uint32_t reg, uint32_t* value) {
  if (value) *value = 0;
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  return read_status(static_cast<vx_statustype>(reg), value);
}

ErrorClass Hwclass::StatusClear(uint32_t reg) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXStatusClear(handle_, static_cast<vx_statustype>(reg));
  return err.unbound();
}

// Has three outcomes. A live card is read directly; an offline connection, or an online one with a
// waveform file, answers from the card settings; the rest, including a closed connection, gets an
// error. Unlike StatusRead, it does not call opened() itself.
ErrorClass Hwclass::SystemInfo(vx_statustype kind, uint32_t* value) {
  uint32_t dummy = 0;
  if (!value) value = &dummy;
  ErrorClass err;
  const bool live = (CurrHwInfoStruct().support & HW_SUPPORT_LIVE_SYSTEM_INFO) &&
                    state_ == HW_ONLINE && wfm_path_.empty();
  if (live) {
    // The first reset code read successfully is kept and answers later live requests without
    // another register read. A failed read is not remembered, so the next call tries again.
    if (kind == VX_STAT_RESETCODE && reset_code_known_) {
      *value = reset_code_;
      return err.unbound();
    }
    err = read_status(kind, value);
    if (!err.Error() && kind == VX_STAT_RESETCODE) {
      reset_code_ = *value;
      reset_code_known_ = 1;
    }
    return err.unbound();
  }
  if (state_ == HW_OFFLINE || (state_ == HW_ONLINE && !wfm_path_.empty())) {
    // The default applies only to a missing key; an empty or non-numeric text gives 0. Base 0,
    // used for the reset code, accepts 0x for hexadecimal and reads a leading 0 as octal.
    auto setting = [&](const char* key, int base, uint64_t absent) -> uint64_t {
      const char* v = card_ ? card_->get(key) : nullptr;
      return v ? std::strtoull(v, nullptr, base) : absent;
    };
    switch (kind) {
      case VX_STAT_PCIXMODE:
        *value = 1;
        break;
      case VX_STAT_RESETCODE:
        *value = static_cast<uint32_t>(setting("PCIBus.ResetCode", 0, 8));
        // An absent reset code counts as 8. The two cases below default to a speed of 66, which is
        // scaled to 66000000, and a width of 64.
        break;
      case VX_STAT_BUSSPEED:
        *value = static_cast<uint32_t>(setting("PCIBus.BusSpeed", 10, 66) * 1000000u);
        break;
      case VX_STAT_BUSWIDTH:
        *value = static_cast<uint32_t>(setting("PCIBus.BusWidth", 10, 64));
        break;
      default:
        err = kNoOfflineStatus;
        break;
    }
    return err.unbound();
  }
  err = kNoSystemInfo;
  return err.unbound();
}

// Packs three registers into one word: the test register as it is, bit 30 set when the
// compare-fail register is non-zero, bit 31 when the observer-error register is. For example 0x5,
// 0 and 3 give 0x80000005.
ErrorClass Hwclass::GetBoardStatus(uint32_t* word) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  uint32_t regs[3] = {};
  const vx_statustype order[3] = {VX_STAT_TEST, VX_STAT_CMP_FAIL, VX_STAT_OBS_ERR};
  // Stops at the first failed read. The registers not reached stay 0 and the word is still stored,
  // so it means something only when no error is returned.
  for (int i = 0; i < 3 && !err.Error(); ++i) err = read_status(order[i], &regs[i]);
  if (word) *word = regs[0] | (regs[1] ? 0x40000000u : 0) | (regs[2] ? 0x80000000u : 0);
  return err.unbound();
}

ErrorClass Hwclass::IsBoardReset(int* answer) {
  int dummy = 0;
  if (!answer) answer = &dummy;
  // The flag starts at 1, so the first call on a new connection reports a reset without opening
  // the card. It is cleared here, and later calls ask the library.
  if (board_reset_pending_) {
    board_reset_pending_ = 0;
    *answer = 1;
    return ErrorClass();
  }
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXBasicIsBoardReset(handle_, answer);
  return err.unbound();
}

// Needs no open card: the scan takes no handle. The list holds three values per device, so device
// i starts at 3 * i. On a failed scan the caller's text is left unwritten.
ErrorClass Hwclass::PciScanDevices(char* text) {
  ErrorClass err;
  uint32_t count = 0;
  const uint32_t* list = nullptr;
  err = VornXScanPCIDevices(&count, &list);
  if (err.Error()) return err.unbound();
  std::string out;
  for (uint32_t i = 0; list && i < count && out.size() <= kScanTextLimit; ++i) {
    char entry[48];
    std::snprintf(entry, sizeof entry, "0x%04x,%04x,%04x,", list[3 * i], list[3 * i + 1],
                  list[3 * i + 2]);
    out += entry;
  }
  // Removes the comma after the last entry; with no devices the text is empty and there is nothing
  // to remove.
  if (!out.empty()) out.pop_back();
  if (text) std::snprintf(text, 32768, "%s", out.c_str());
  return err.unbound();
}
