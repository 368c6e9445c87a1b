// What the classic family of the session layer does its own way: the main
// board assumed by default, the translators a card settings file goes
// through, the status words in the meaning vorn2 reads, and the session
// methods only the classic program calls, and the analyzer start with vorn2's trigger. The timing
// checker and the hot swap control, which the hardware layer has no group for, are the classic
// card library's own calls on the open card.
#include <strings.h>

#include <cstdio>
#include <string>

#include "hwlayer/classic/classic_binding.h"
#include "hwlayer/hwclass_errors.h"
#include "platform/cardapia/cardapia.h"
#include "session/classic/card_access.h"
#include "session/default_tables.h"
#include "session/family_trace.h"
#include "session/translators.h"
#include "session/vornclass.h"

namespace {

const char kCardChanged[] = "The card is not the one seen before.";
const char kWrongObserver[] = "Wrong Observer Access.";
const char kWrongTimingChecker[] = "Wrong Timing Checker Access.";
const char kWrongCompact[] = "Wrong CompactPCI Access.";
const char kWrongConfigTask[] = "Illegal task in td_info: use C_VALUE, C_VALUE_RW or C_MASK.";
const char kWrongConfigOffset[] = "Configuration space offset must be a multiple of 4 below 0x100.";

// The configuration header and device-specific DWords of the image.
constexpr uint32_t kConfigSpaceSize = 0x100;
// Rules per observer status word.
constexpr uint32_t kRulesPerWord = 32;

std::string config_key(bool mask, uint32_t offset) {
  char key[32];
  std::snprintf(key, sizeof key, mask ? "config.mask.%02x" : "config.value.%02x", offset);
  return key;
}

}  // namespace

extern const char vorn_default_board[] = "T4472B";

// Only what the classic card library keeps goes to the card: patterns and
// the trigger sequencer; reading back, the patterns alone (the sequencer
// keeps nothing a caller could read).
const char* Vornclass::VrnProp2Cardapi(int direction) {
  if (const char* text = VrnPATT2Cardapi(direction)) return text;
  return direction ? VrnTRIG2Cardapi(direction) : nullptr;
}

// Classic PCI has no split transactions: no line is one.
void Vornclass::split_search(uint32_t, uint32_t* found, char** texts, int* result) {
  if (found) *found = 0;
  if (texts) texts[0] = nullptr;
  if (result) *result = 2;
}

// vorn2's capture and trigger sequencer windows keep the trigger in their own card settings:
// the trigger sequencer is written from them (the user's program in the sequencer mode, the
// built-in one with the capture window's trigger pattern in the standard mode) and the analyzer
// runs with it. The performance mode captures as the other family does.
const char* Vornclass::start_la() {
  hw_->UseWfmFile(nullptr);  // a waveform file in use as trace source gives way to the card
  const char* mode = nullptr;
  GetVrnProp("Mode.Analyzer.TriggerMode", &mode);
  if (mode && strcasecmp(mode, "Performance") == 0) return session_text(hw_->LaRun());
  if (session_text(program_trigger_sequencer())) return error_text();
  return session_text(hw_->LaRunProgrammed());
}

// Bit 0 once the analyzer has stopped, bit 1 once it has triggered.
const char* Vornclass::la_status(int* status) {
  int flags = 0;
  if (session_text(hw_->TrcTriggerInfo(nullptr, nullptr, &flags, nullptr))) return error_text();
  if (status) *status = (flags & HW_TRC_RUNNING ? 0 : 1) | (flags & HW_TRC_TRIGGERED ? 2 : 0);
  return nullptr;
}

// Bits 0x01 master running, 0x10 protocol error, 0x20 data compare error,
// 0x80 master abort, as the card's status register holds them.
const char* Vornclass::vorn_status_get(uint32_t* status) {
  constexpr uint32_t kShown = 0x01 | 0x10 | 0x20 | 0x80;
  uint32_t word = 0;
  if (status) *status = 0;
  if (session_text(hw_->StatusRead(VX_STAT_CFGSTAT, &word))) return error_text();
  if (status) *status = word & kShown;
  return nullptr;
}

const char* Vornclass::hw_serialnumber_check() {
  const char* serial = nullptr;
  if (session_text(hw_->BoardInfo(VX_VERSION_SERIALNO, &serial))) return error_text();
  const std::string now = serial ? serial : "";
  const bool changed = !seen_serial_.empty() && seen_serial_ != now;
  seen_serial_ = now;
  return changed ? kCardChanged : nullptr;
}

const char* Vornclass::read_obs_mask(int rule, int* mask) { return get_obs_mask(rule, mask); }

const char* Vornclass::write_obs_mask(int rule, int mask) {
  if (const char* text = set_obs_mask(rule, mask)) return text;
  return prog_obs();
}

const char* Vornclass::read_obs_status(int task, uint32_t* value) {
  if (!value) return kNoAddress;
  *value = 0;
  if (task == OBS_STATUS_READ) return get_obs_status(task, 0, value);
  uint32_t first = 0;
  switch (task) {
    case 3:
    case 4:
      break;
    case 7:
    case 8:
      first = kRulesPerWord;
      task -= 4;
      break;
    default:
      return kWrongObserver;
  }
  const vx_generic_infotype* rules = nullptr;
  error_ = hw_->DynamicDataGet(VX_PARAM_OBSRULES, &rules, 0, VX_INDEX_SEARCH, nullptr);
  if (error_.Error()) return error_text();
  for (uint32_t bit = 0; bit < kRulesPerWord && first + bit < rules->count; ++bit) {
    uint32_t set = 0;
    if (const char* text = get_obs_status(task, static_cast<int>(first + bit), &set)) return text;
    if (set) *value |= 1u << bit;
  }
  return nullptr;
}

const char* Vornclass::td_info_get(const char* task, uint32_t offset, uint32_t* value) {
  if (!value) return kNoAddress;
  *value = 0;
  const bool mask = task && strcasecmp(task, "C_MASK") == 0;
  if (!mask && !(task && strcasecmp(task, "C_VALUE") == 0)) return kWrongConfigTask;
  if (offset % 4 || offset >= kConfigSpaceSize) return kWrongConfigOffset;
  const char* text = nullptr;
  GetVrnProp(config_key(mask, offset).c_str(), &text);
  *value = vrn_conf2_cardapi_helper(text, nullptr, 0);
  return nullptr;
}

const char* Vornclass::td_info_set(const char* task, uint32_t offset, uint32_t value) {
  const bool mask = task && strcasecmp(task, "C_MASK") == 0;
  const bool typed = task && strcasecmp(task, "C_VALUE_RW") == 0;
  if (!mask && !typed && !(task && strcasecmp(task, "C_VALUE") == 0)) return kWrongConfigTask;
  if (offset % 4 || offset >= kConfigSpaceSize) return kWrongConfigOffset;
  if (typed) {
    uint32_t old = 0, changeable = 0;
    td_info_get("C_VALUE", offset, &old);
    td_info_get("C_MASK", offset, &changeable);
    value = (old & ~changeable) | (value & changeable);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08x\\h", value);
  return SetVrnProp(config_key(mask, offset).c_str(), text);
}

const char* Vornclass::reset_config_space() {
  // Keys never set are left alone; the image then reads its defaults.
  for (uint32_t offset = 0; offset < kConfigSpaceSize; offset += 4) {
    for (bool mask : {false, true}) {
      const std::string key = config_key(mask, offset);
      if (card_.get(key.c_str())) DelVrnProp(key.c_str());
    }
  }
  return nullptr;
}

// The card's own configuration space and the bits of it the system may write. Upload: every
// dword into the image; download: the dwords the image holds (one never set keeps the card's).
const char* Vornclass::up_down_load_config_space(int upload) {
  return session_text(on_card(*hw_, [&](int h) {
    for (uint32_t offset = 0; offset < kConfigSpaceSize; offset += 4) {
      uint32_t value = 0, mask = 0;
      b_errtype rc = B_OK;
      if (upload) {
        rc = VornConfRegGet(h, offset, &value);
        if (rc == B_OK) rc = VornConfRegMaskGet(h, offset, &mask);
        if (rc != B_OK) return rc;
        td_info_set("C_VALUE", offset, value);
        td_info_set("C_MASK", offset, mask);
        continue;
      }
      if (card_.get(config_key(false, offset).c_str())) {
        td_info_get("C_VALUE", offset, &value);
        rc = VornConfRegSet(h, offset, value);
      }
      if (rc == B_OK && card_.get(config_key(true, offset).c_str())) {
        td_info_get("C_MASK", offset, &mask);
        rc = VornConfRegMaskSet(h, offset, mask);
      }
      if (rc != B_OK) return rc;
    }
    return B_OK;
  }));
}

const char* Vornclass::prim_up_down_load_config_space(int upload, uint32_t* values,
                                                      uint32_t* masks) {
  if (!values || !masks) return kNoAddress;
  return session_text(on_card(*hw_, [&](int h) {
    for (uint32_t i = 0; i < kConfigHeaderDwords; ++i) {
      const uint32_t offset = 4 * i;
      b_errtype rc =
          upload ? VornConfRegGet(h, offset, &values[i]) : VornConfRegSet(h, offset, values[i]);
      if (rc == B_OK)
        rc = upload ? VornConfRegMaskGet(h, offset, &masks[i])
                    : VornConfRegMaskSet(h, offset, masks[i]);
      if (rc != B_OK) return rc;
    }
    return B_OK;
  }));
}

const char* Vornclass::prop_get_config_header(uint32_t* values, uint32_t* masks) {
  if (!values || !masks) return kNoAddress;
  for (uint32_t i = 0; i < kConfigHeaderDwords; ++i) {
    td_info_get("C_VALUE", 4 * i, &values[i]);
    td_info_get("C_MASK", 4 * i, &masks[i]);
  }
  return nullptr;
}

const char* Vornclass::get_tc_siglist(const char** text) {
  tc_signals_.clear();
  if (text) *text = tc_signals_.c_str();
  int h = 0;
  uint32_t count = 0;
  ErrorClass err = reach_card(*hw_, &h);
  if (!err.Error()) err = card_answer(h, VornTimCheckSignalCountGet(h, &count));
  for (uint32_t i = 0; !err.Error() && i < count; ++i) {
    const char* name = nullptr;
    uint32_t number = 0;
    err = card_answer(h, VornTimCheckSignalGet(h, i, &name, &number));
    if (err.Error()) break;
    if (i) tc_signals_ += ',';
    tc_signals_ += std::string(name) + ',' + std::to_string(number);
  }
  if (err.Error()) tc_signals_.clear();
  if (text) *text = tc_signals_.c_str();
  return session_text(err);
}

const char* Vornclass::read_tc_mask(int signal, int* mask) {
  if (mask) *mask = 0;
  uint32_t masked = 0;
  const char* text = session_text(on_card(
      *hw_, [&](int h) { return VornTimCheckMaskGet(h, static_cast<uint32_t>(signal), &masked); }));
  if (mask) *mask = static_cast<int>(masked);
  return text;
}

const char* Vornclass::write_tc_mask(int signal, int mask) {
  return session_text(on_card(*hw_, [&](int h) {
    return VornTimCheckMaskSet(h, static_cast<uint32_t>(signal), static_cast<uint32_t>(mask));
  }));
}

const char* Vornclass::read_tc_status(int task, uint32_t* value) {
  if (value) *value = 0;
  if (task < 3 || task > 7) return kWrongTimingChecker;
  if (!value) return kNoAddress;
  // Tasks 3-6 the error words of signals 0-31 .. 96-127, 7 the condition word.
  const auto which = task == 7 ? B_TC_CONDITION : static_cast<b_tcstattype>(task - 3);
  return session_text(on_card(*hw_, [&](int h) { return VornTimCheckStatusGet(h, which, value); }));
}

const char* Vornclass::clear_tc_err() {
  return session_text(on_card(*hw_, [](int h) { return VornTimCheckStatusClear(h); }));
}

const char* Vornclass::reset_tc() {
  return session_text(on_card(*hw_, [](int h) { return VornTimCheckDefaultSet(h); }));
}

// The third value is the automatic flag.
const char* Vornclass::get_tc_props(int* setup, int* hold, uint32_t* third) {
  int32_t times[2] = {}, automatic = 0;
  const char* text = session_text(on_card(*hw_, [&](int h) {
    b_errtype rc = VornTimCheckPropGet(h, B_TC_SETUP, &times[0]);
    if (rc == B_OK) rc = VornTimCheckPropGet(h, B_TC_HOLD, &times[1]);
    if (rc == B_OK) rc = VornTimCheckPropGet(h, B_TC_AUTO, &automatic);
    return rc;
  }));
  if (setup) *setup = times[0];
  if (hold) *hold = times[1];
  if (third) *third = static_cast<uint32_t>(automatic);
  return text;
}

const char* Vornclass::set_tc_props(int setup, int hold) {
  return session_text(on_card(*hw_, [&](int h) {
    const b_errtype rc = VornTimCheckPropSet(h, B_TC_SETUP, setup);
    return rc == B_OK ? VornTimCheckPropSet(h, B_TC_HOLD, hold) : rc;
  }));
}

const char* Vornclass::get_tc_genprops(uint32_t* automatic) {
  int32_t flag = 0;
  const char* text =
      session_text(on_card(*hw_, [&](int h) { return VornTimCheckPropGet(h, B_TC_AUTO, &flag); }));
  if (automatic) *automatic = static_cast<uint32_t>(flag);
  return text;
}

const char* Vornclass::set_tc_genprops(uint32_t automatic) {
  return session_text(on_card(*hw_, [&](int h) {
    return VornTimCheckPropSet(h, B_TC_AUTO, static_cast<int32_t>(automatic));
  }));
}

// 1 and 6 the mode preselected for the next power-up, 7 the mode the card runs; then the
// register bits INS, EXT, LOO, EIM (write 8-11, read 12-15) and the signals BD_SEL#, ENUM#,
// HEALTHY# (drive 16-18, read 19-21).
const char* Vornclass::CompactControl(int task, uint32_t* value) {
  if (task != 1 && task != 6 && (task < 7 || task > 21)) return kWrongCompact;
  if (!value) return kNoAddress;
  struct Use {
    b_cpcitype prop;
    bool write;
  };
  Use use{B_CPCI_NEXTMODE, task == 1};
  if (task == 7) use = {B_CPCI_MODE, false};
  if (task >= 8 && task <= 11) use = {static_cast<b_cpcitype>(B_CPCI_INS + (task - 8)), true};
  if (task >= 12 && task <= 15) use = {static_cast<b_cpcitype>(B_CPCI_INS + (task - 12)), false};
  if (task >= 16 && task <= 18) use = {static_cast<b_cpcitype>(B_CPCI_BDSEL + (task - 16)), true};
  if (task >= 19) use = {static_cast<b_cpcitype>(B_CPCI_BDSEL + (task - 19)), false};
  return session_text(on_card(*hw_, [&](int h) {
    return use.write ? VornCPCIPropSet(h, use.prop, *value) : VornCPCIPropGet(h, use.prop, value);
  }));
}
