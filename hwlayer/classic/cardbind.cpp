// The card-library calls the hardware layer makes, answered by the classic
// card library: what the classic cards do the same way is passed on with
// the classic numbers; what they do not have is refused, recorded as the
// card's last error, or answered the way a card without it would.
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "hwlayer/boardtable.h"
#include "hwlayer/bus_commands.h"
#include "hwlayer/classic/classic_binding.h"
#include "hwlayer/classic/classic_trace.h"
#include "platform/cardapia/cardapia.h"
#include "platform/cardapix/cardapix.h"

namespace {

// A call classic cards do not have, recorded as the card's last error.
vx_errtype refuse(int handle, b_errtype code = B_ERR_BAD_ARGUMENT) {
  return as_vx(VornLastErrorSet(handle, code));
}

// A unit of the card the classic card library does not offer (interrupts,
// resource locks, performance sequencers).
vx_errtype not_offered(int handle) { return refuse(handle, kNotOffered); }

// The parameter groups the classic cards share with the hardware layer.
bool classic_group(vx_paramtype group, b_paramtype* out) {
  // The pattern editors' signals are the trace labels.
  if (group == VX_PARAM_TRACE || group == VX_PARAM_TRACE_SIGNALS) {
    *out = B_PARAM_TRACE;
    return true;
  }
  if (group == VX_PARAM_OBSRULES) {
    *out = B_PARAM_OBSRULES;
    return true;
  }
  if (group == VX_PARAM_DATA_MEM) {
    *out = B_PARAM_DATA_MEM;
    return true;
  }
  return false;
}

// The names of the values of the coded labels, by value; the pattern editors offer them.
constexpr auto kBusCommands = [] {
  std::array<vx_param_stringlisttype, kBusCommandCount + 1> names{};
  for (int code = 0; code < kBusCommandCount; ++code)
    names[code] = {kPciCommands[code].label, static_cast<uint32_t>(code)};
  return names;
}();
// clang-format off
constexpr vx_param_stringlisttype kBusStates[] = {
    {"OUT_OF_SYNC", 0}, {"IDLE", 1}, {"DAC_LO", 2}, {"ADDR", 3}, {"DAC_HI", 4}, {"DECODE", 5},
    {"WAIT", 6}, {"DATA", 7}, {"LAST_DATA", 8}, {nullptr, 0}};
constexpr vx_param_stringlisttype kTerminations[] = {
    {"NONE", 0}, {"MASTER_ABORT", 1}, {"RESERVED_2", 2}, {"DISCONNECT_A", 3},
    {"DISCONNECT_B", 4}, {"STOP_1", 5}, {"STOP_2", 6}, {"TARGET_ABORT", 7}, {nullptr, 0}};
constexpr vx_param_stringlisttype kBurstOrders[] = {
    {"LINEAR", 0}, {"RESERVED_1", 1}, {"CACHE_WRAP", 2}, {"RESERVED_3", 3}, {nullptr, 0}};
constexpr vx_param_stringlisttype kDataPhases[] = {
    {"NONE", 0}, {"FIRST_READ", 1}, {"FIRST_WRITE", 2}, {"LATER_READ", 3}, {"LATER_WRITE", 4},
    {nullptr, 0}};
constexpr struct {
  b_sigkind kind;
  const vx_param_stringlisttype* names;
} kValueNames[] = {
    {B_SIG_BSTATE, kBusStates}, {B_SIG_BUSCMD, kBusCommands.data()}, {B_SIG_TERM, kTerminations},
    {B_SIG_BURST, kBurstOrders}, {B_SIG_DPCLASS, kDataPhases},
};
// clang-format on

// A trace label as a signal of the pattern editors: a stored label serves
// the trigger, storage and conditional-start patterns alike; a label the
// card hides (a leading '_') serves none. Coded labels name their values.
vx_param_infotype signal_record(const b_param_infotype& p) {
  vx_param_infotype r{};
  r.longname = r.shortname = r.definename = p.name;
  for (const auto& v : kValueNames)
    if (p.id == uint32_t(v.kind)) r.valuenames = v.names;
  r.max = p.width >= 32 ? 0xFFFFFFFFu : (1u << p.width) - 1;
  r.defaultval = p.width;
  r.propid = p.id;
  const bool shown = p.width && p.name && p.name[0] != '_';
  r.flags = shown ? VX_SIGFLAG_BUS | VX_SIGFLAG_STORAGE | VX_SIGFLAG_CONDSTART : 0;
  return r;
}

// A protocol rule in the layer's form: every classic rule is checked in
// the card's one mode.
vx_param_infotype rule_record(const b_param_infotype& p) {
  vx_param_infotype r{};
  r.longname = r.shortname = r.definename = p.name;
  r.propid = p.id;
  r.flags = VX_RULEFLAG_QUANDREL | VX_RULEFLAG_MODE1;
  return r;
}

// The records handed out, in the layer's own form: one per question asked,
// each kept until the same question is asked again or the card closes.
struct Records {
  std::mutex lock;
  std::map<std::pair<int, int>, vx_generic_infotype> groups;
  std::map<std::tuple<int, int, uint32_t, uint32_t>, vx_param_infotype> params;
  // The protocol observer's masks the host set, by card: rules 0-31 and 32-63, a bit a rule;
  // programmed into the card's mask registers.
  std::map<int, std::array<uint32_t, 2>> masks;
};
Records& records() {
  static Records r;
  return r;
}

// A status flag of the stored trace.
vx_errtype trace_flag(int handle, uint32_t bit, uint32_t* value) {
  uint32_t status = 0;
  const b_errtype rc = VornTraceStatusGet(handle, B_TRC_STAT, &status);
  if (rc == B_OK) *value = status & bit ? 1 : 0;
  return as_vx(rc);
}

// A bit of the card's status register.
vx_errtype status_flag(int handle, uint32_t bit, uint32_t* value) {
  uint32_t status = 0;
  const b_errtype rc = VornStatusRegGet(handle, &status);
  if (rc == B_OK) *value = status & bit ? 1 : 0;
  return as_vx(rc);
}

const char* board_name(int handle) {
  b_hwtype hw = B_HW_NONE;
  if (VornGetHWFromHandle(handle, &hw) != B_OK) return nullptr;
  return hw_board_name(static_cast<vx_hwtype>(hw));
}

}  // namespace

// Classic cards keep no error parameters.
vx_errtype VornXLastErrorAllParamsGet(int, int* p0, int* p1, int* p2, int* p3, int* p4) {
  for (int* p : {p0, p1, p2, p3, p4})
    if (p) *p = 0;
  return VX_OK;
}

int GetOsVersionShort(int) { return 0; }

vx_errtype VornXOpenAdv(int* handle, vx_porttype port, uint32_t portnum, void*, int mode, int) {
  return as_vx(VornOpenAdv(handle, classic_port(port), portnum, nullptr, mode));
}

vx_errtype VornXClose(int handle) {
  {
    std::lock_guard guard(records().lock);
    std::erase_if(records().groups, [&](const auto& e) { return e.first.first == handle; });
    std::erase_if(records().params, [&](const auto& e) { return std::get<0>(e.first) == handle; });
    records().masks.erase(handle);
  }
  return as_vx(VornClose(handle));
}

// Classic cards hold no connection and have no debug switch.
vx_errtype VornXConnect(int) { return VX_OK; }
vx_errtype VornXDisconnect(int) { return VX_OK; }
vx_errtype VornXDebug(int, int) { return VX_OK; }

vx_errtype VornXPing(int handle) { return as_vx(VornPing(handle)); }

vx_errtype VornXRS232BaudRateSet(int handle, uint32_t baud) {
  return as_vx(VornRS232BaudRateSet(handle, baud));
}

vx_errtype VornXBoardReset(int handle) { return as_vx(VornBoardReset(handle)); }

vx_errtype VornXGetHWFromHandle(int handle, vx_hwtype* hw) {
  b_hwtype type = B_HW_NONE;
  const b_errtype rc = VornGetHWFromHandle(handle, hw ? &type : nullptr);
  if (rc == B_OK) *hw = static_cast<vx_hwtype>(type);
  return as_vx(rc);
}

// The generation with decoded bus-state labels answers the first meta question.
int VornXHasQuandrel(int handle) { return VornHasTessaro(handle); }
int VornXHasOrvel(int) { return 0; }
int VornXIsCore(int) { return 0; }

int VornXIsDeep(int handle) {
  const char* name = board_name(handle);
  return name && std::strstr(name, "_DEEP") ? 1 : 0;
}

vx_hwseriestype VornXHwSeriesGet(int handle) {
  const char* name = board_name(handle);
  if (!name || std::strlen(name) < 6) return VX_HWSERIES_UNKNOWN;
  return name[5] == 'A' ? VX_HWSERIES_A : name[5] == 'B' ? VX_HWSERIES_B : VX_HWSERIES_UNKNOWN;
}

vx_errtype VornXVersionRead(int handle, vx_versiontype which, const char** text) {
  switch (which) {
    case VX_VERSION_PRODUCT:
      return as_vx(VornVersionGet(handle, B_VER_PRODUCT, text));
    case VX_VERSION_SERIALNO:
      return as_vx(VornVersionGet(handle, B_VER_SERIAL, text));
    case VX_VERSION_FIRMWARE:
      return as_vx(VornVersionGet(handle, B_VER_FIRMWARE, text));
    case VX_VERSION_CARDAPI:
      return as_vx(VornVersionGet(handle, B_VER_CARDAPI, text));
    default:
      return refuse(handle);
  }
}

vx_errtype VornXBasicIsBoardReset(int handle, int* answer) {
  return as_vx(VornBasicIsBoardReset(handle, answer));
}

// The classic library scans no PCI system.
vx_errtype VornXScanPCIDevices(uint32_t* count, const uint32_t** list) {
  if (!count || !list) return VX_ERR_NULL_POINTER;
  static const uint32_t kNone[1] = {};
  *count = 0;
  *list = kNone;
  return VX_OK;
}

vx_errtype VornXStatusRead(int handle, vx_statustype item, uint32_t* value) {
  if (!value) return refuse(handle, B_ERR_NULL_POINTER);
  switch (item) {
    case VX_STAT_TRC_RUNNING:
      return trace_flag(handle, B_TRCSTAT_RUNNING, value);
    case VX_STAT_TRC_TRIGGER:
      return trace_flag(handle, B_TRCSTAT_TRIGGERED, value);
    case VX_STAT_TRC_TRIGPOS:
      return as_vx(VornTraceStatusGet(handle, B_TRC_TRIGPOS, value));
    case VX_STAT_TRC_LINES:
      return as_vx(VornTraceStatusGet(handle, B_TRC_LINES, value));
    case VX_STAT_BUSSPEED:
    case VX_STAT_PLLSPEED:
      return as_vx(VornSystemInfoGet(handle, B_SINFO_BUSSPEED, value));
    case VX_STAT_BUSWIDTH:
      return as_vx(VornSystemInfoGet(handle, B_SINFO_BUSWIDTH, value));
    case VX_STAT_OBS_ERR:
      return status_flag(handle, B_STATUS_OBSERVER, value);
    case VX_STAT_INTA:
    case VX_STAT_INTB:
    case VX_STAT_INTC:
    case VX_STAT_INTD:
      return status_flag(handle, B_STATUS_INTA << (item - VX_STAT_INTA), value);
    // The classic card's status register as a whole: master busy, protocol error, data
    // compare error, master abort.
    case VX_STAT_CFGSTAT:
      return as_vx(VornStatusRegGet(handle, value));
    default:
      return not_offered(handle);
  }
}

vx_errtype VornXStatusClear(int handle, vx_statustype item) {
  switch (item) {
    // A classic card has no last-reset item to clear.
    case VX_STAT_LASTRESET:
      return VX_OK;
    case VX_STAT_OBS_ERR: {
      const b_errtype rc = VornObsStatusClear(handle);
      return as_vx(rc == B_OK ? VornStatusRegClear(handle, B_STATUS_OBSERVER) : rc);
    }
    case VX_STAT_INTA:
    case VX_STAT_INTB:
    case VX_STAT_INTC:
    case VX_STAT_INTD:
      return as_vx(VornStatusRegClear(handle, B_STATUS_INTA << (item - VX_STAT_INTA)));
    default:
      return not_offered(handle);
  }
}

vx_errtype VornXGenInfoGet(int handle, vx_paramtype group, const vx_generic_infotype** out) {
  b_paramtype classic = B_PARAM_TRACE;
  if (!classic_group(group, &classic)) return refuse(handle, B_ERR_UNKNOWN_GROUP);
  const b_generic_infotype* info = nullptr;
  const b_errtype rc = VornGenInfoGet(handle, classic, out ? &info : nullptr);
  if (rc != B_OK) return as_vx(rc);
  std::lock_guard guard(records().lock);
  vx_generic_infotype& r = records().groups[{handle, group}];
  r = {info->name, info->size, info->count, info->bytesperline, 0};
  *out = &r;
  return VX_OK;
}

vx_errtype VornXParamInfoGet(int handle, vx_paramtype group, uint32_t key,
                             const vx_param_infotype** out, uint32_t mode) {
  b_paramtype classic = B_PARAM_TRACE;
  if (!classic_group(group, &classic)) return refuse(handle, B_ERR_UNKNOWN_GROUP);
  const b_param_infotype* p = nullptr;
  const b_errtype rc = VornParamInfoGet(handle, classic, key, 0, out ? &p : nullptr,
                                        mode == VX_ID_SEARCH ? B_ID_SEARCH : B_INDEX_SEARCH);
  if (rc != B_OK) return as_vx(rc);
  std::lock_guard guard(records().lock);
  vx_param_infotype& r = records().params[{handle, group, key, mode}];
  r = group == VX_PARAM_OBSRULES        ? rule_record(*p)
      : group == VX_PARAM_TRACE_SIGNALS ? signal_record(*p)
                                        : hw_label_record(*p);
  *out = &r;
  return VX_OK;
}

vx_errtype VornXTrigDefaultSet(int handle) { return as_vx(VornTrigSeqPropDefaultSet(handle)); }

vx_errtype VornXTrigTranSet(int handle, uint32_t line, vx_trigtrantype prop, uint32_t value) {
  const b_trigseqtype classic = prop == VX_TRIGTRAN_STATE ? B_TRIGSEQ_STATE : B_TRIGSEQ_NEXTSTATE;
  return as_vx(VornTrigSeqTranPropSet(handle, line, classic, value));
}

vx_errtype VornXTrigCondSet(int handle, uint32_t line, vx_trigcondtype prop, const char* cond) {
  switch (prop) {
    case VX_TRIGCOND_X:
      return as_vx(VornTrigSeqTranCondPropSet(handle, line, B_TRIGSEQ_XCOND, cond));
    case VX_TRIGCOND_TRIG:
      return as_vx(VornTrigSeqTranCondPropSet(handle, line, B_TRIGSEQ_TRIGCOND, cond));
    case VX_TRIGCOND_SQ:
      return as_vx(VornTrigSeqTranCondPropSet(handle, line, B_TRIGSEQ_SQCOND, cond));
    // The classic sequencer has one counter, loaded and counted per transition.
    case VX_TRIGCOND_FBALOAD:
      return as_vx(VornTrigSeqTranCondPropSet(handle, line, B_TRIGSEQ_CLOAD, cond));
    case VX_TRIGCOND_FBADEC:
      return as_vx(VornTrigSeqTranCondPropSet(handle, line, B_TRIGSEQ_CE, cond));
    // A second counter it does not have: only an empty condition is taken.
    case VX_TRIGCOND_FBBLOAD:
    case VX_TRIGCOND_FBBDEC:
      return !cond || *cond ? not_offered(handle) : VX_OK;
    default:
      return refuse(handle);
  }
}

vx_errtype VornXTrigProg(int handle) { return as_vx(VornTrigSeqProg(handle)); }

vx_errtype VornXPattGet(int handle, vx_patttype term, const char** pattern) {
  return as_vx(VornPattGet(handle, static_cast<uint32_t>(term), pattern));
}

// A pattern term is programmed when it is set.
vx_errtype VornXPattProg(int handle, vx_patttype term, const char* pattern) {
  return as_vx(VornPattSet(handle, static_cast<uint32_t>(term), pattern));
}

vx_errtype VornXPattDefaultSet(int handle) { return as_vx(VornPattDefaultSet(handle)); }

// Classic cards have no heartbeat trigger.
vx_errtype VornXTraceWrite(int handle, vx_tracetype prop, uint32_t value) {
  if (prop != VX_TRACE_TRIG_HISTORY) return refuse(handle);
  return as_vx(VornTracePropSet(handle, B_TRC_TRIG_HISTORY, value));
}

vx_errtype VornXAnalyzerRun(int handle) { return as_vx(VornTraceRun(handle)); }

vx_errtype VornXAnalyzerStop(int handle) { return as_vx(VornAnalyzerStop(handle)); }

vx_errtype VornXTraceDataRead(int handle, uint32_t first, uint32_t count, uint32_t* buffer) {
  return as_vx(VornTraceDataRead(handle, first, count, buffer));
}

// Classic cards read any lines in any order: a continuing read is a read.
vx_errtype VornXTraceDataReadAdv(int handle, uint32_t first, uint32_t count, uint32_t* buffer, int,
                                 uint32_t* state) {
  const b_errtype rc = VornTraceDataRead(handle, first, count, buffer);
  if (rc == B_OK && state) *state = first + count;
  return as_vx(rc);
}

// Classic waveform files are always text.
vx_errtype VornXTraceDumpAdv(int handle, const char* file, int32_t before, int32_t after,
                             int (*progress)(int), int mode, int) {
  return as_vx(VornTraceMemoryFileDumpAdv(handle, file, before, after, progress, mode));
}

// Analyzer settings, patterns and trigger sequencer back to their defaults.
vx_errtype VornXAllDefaultSet(int handle) {
  b_errtype rc = VornTracePropDefaultSet(handle);
  if (rc == B_OK) rc = VornPattDefaultSet(handle);
  if (rc == B_OK) rc = VornTrigSeqPropDefaultSet(handle);
  return as_vx(rc);
}

// Classic cards have one protocol mode; a rule's index is its number.
int VornXIsMode2(int) { return 0; }

vx_errtype VornXObsRuleGet(int handle, uint32_t index, vx_obsruletype* rule) {
  const b_param_infotype* p = nullptr;
  const b_errtype rc = VornParamInfoGet(handle, B_PARAM_OBSRULES, index, 0, &p, B_INDEX_SEARCH);
  if (rc == B_OK && rule) *rule = p->id;
  return as_vx(rc);
}

vx_errtype VornXObsRuleStringGet(int handle, vx_obsruletype rule, const char** text) {
  const b_param_infotype* p = nullptr;
  const b_errtype rc = VornParamInfoGet(handle, B_PARAM_OBSRULES, rule, 0, &p, B_ID_SEARCH);
  if (rc == B_OK && text) *text = p->description;
  return as_vx(rc);
}

namespace {

// A rule's bit in the observer's words: the word of its half and the bit in it.
constexpr uint32_t kRulesPerWord = 32;
constexpr uint32_t kObserverRules = 2 * kRulesPerWord;

}  // namespace

vx_errtype VornXObsMaskGet(int handle, vx_obsruletype rule, uint32_t* value) {
  if (!value) return refuse(handle, B_ERR_NULL_POINTER);
  if (rule >= kObserverRules) return refuse(handle, B_ERR_RANGE);
  if (!VornIsOpen(handle)) return refuse(handle, B_ERR_INVALID_HANDLE);
  std::lock_guard guard(records().lock);
  *value = records().masks[handle][rule / kRulesPerWord] >> (rule % kRulesPerWord) & 1;
  return VX_OK;
}

vx_errtype VornXObsMaskSet(int handle, vx_obsruletype rule, uint32_t value) {
  if (rule >= kObserverRules) return refuse(handle, B_ERR_RANGE);
  if (!VornIsOpen(handle)) return refuse(handle, B_ERR_INVALID_HANDLE);
  std::lock_guard guard(records().lock);
  uint32_t& word = records().masks[handle][rule / kRulesPerWord];
  const uint32_t bit = 1u << (rule % kRulesPerWord);
  word = value ? word | bit : word & ~bit;
  return VX_OK;
}

vx_errtype VornXObsProg(int handle) {
  std::array<uint32_t, 2> masks{};
  {
    std::lock_guard guard(records().lock);
    masks = records().masks[handle];
  }
  return as_vx(VornObsMaskRegSet(handle, masks[0], masks[1], 1));
}

// The card's observer words are read as they stand; reading them is the check that it answers.
vx_errtype VornXObsRead(int handle) {
  uint32_t word = 0;
  return as_vx(VornObsStatusGet(handle, B_OBS_ACCUERR, &word));
}

namespace {

vx_errtype observer_bit(int handle, vx_obsruletype rule, b_obsstattype low, b_obsstattype high,
                        uint32_t* value) {
  if (!value) return refuse(handle, B_ERR_NULL_POINTER);
  if (rule >= kObserverRules) return refuse(handle, B_ERR_RANGE);
  uint32_t word = 0;
  const b_errtype rc = VornObsStatusGet(handle, rule < kRulesPerWord ? low : high, &word);
  if (rc == B_OK) *value = word >> (rule % kRulesPerWord) & 1;
  return as_vx(rc);
}

}  // namespace

vx_errtype VornXObsFirstErrorGet(int handle, vx_obsruletype rule, uint32_t* value) {
  return observer_bit(handle, rule, B_OBS_FIRSTERR, B_OBS_FIRSTERR2, value);
}
vx_errtype VornXObsAccuErrorGet(int handle, vx_obsruletype rule, uint32_t* value) {
  return observer_bit(handle, rule, B_OBS_ACCUERR, B_OBS_ACCUERR2, value);
}

// Interrupt lines, bit 0 INTA# to bit 3 INTD#: asserted one by one; released by clearing
// their status bits.
vx_errtype VornXDataMemRead(int handle, uint32_t addr, uint32_t numbytes, uint8_t* buffer) {
  return as_vx(VornDataMemRead(handle, addr, numbytes, buffer));
}

vx_errtype VornXDataMemWrite(int handle, uint32_t addr, uint32_t numbytes, const uint8_t* data) {
  return as_vx(VornDataMemWrite(handle, addr, numbytes, data));
}

// The classic card has the same five patterns under the same numbers.
vx_errtype VornXDataMemPatternFill(int handle, uint32_t addr, uint32_t numbytes, uint32_t value1,
                                   uint32_t value2, vx_datapatttype pattern) {
  return as_vx(VornDataMemPatternFill(handle, addr, numbytes, value1, value2,
                                      static_cast<b_datapatttype>(pattern)));
}

vx_errtype VornXInterruptGenerate(int handle, uint32_t lines) {
  if (lines & ~0xFu) return refuse(handle, B_ERR_RANGE);
  for (uint32_t bit = 1; bit <= 8; bit <<= 1)
    if (lines & bit)
      if (const b_errtype rc = VornInterruptGenerate(handle, b_interrupttype(bit)); rc != B_OK)
        return as_vx(rc);
  return VX_OK;
}
vx_errtype VornXInterruptClear(int handle, uint32_t lines) {
  if (lines & ~0xFu) return refuse(handle, B_ERR_RANGE);
  return as_vx(VornStatusRegClear(handle, B_STATUS_INTA * lines));
}

// Classic cards hold no resource locks: none is held, none can be taken.
vx_errtype VornXResourceLock(int handle, vx_resourcetype) { return not_offered(handle); }
vx_errtype VornXResourceUnlock(int handle, vx_resourcetype) { return not_offered(handle); }
vx_errtype VornXAllResourceUnlock(int) { return VX_OK; }
vx_errtype VornXResourceIsLocked(int, vx_resourcetype, uint32_t* count, vx_porttype*) {
  if (count) *count = 0;
  return VX_OK;
}

// The trigger sequencer keeps nothing a caller could read back; its line
// count is fixed.
vx_errtype VornXTrigGenDefaultSet(int) { return VX_OK; }
vx_errtype VornXTrigGenGet(int handle, vx_triggentype, uint32_t*) { return not_offered(handle); }
// The one counter's preload; "none" leaves it as it is.
vx_errtype VornXTrigGenSet(int handle, vx_triggentype gen, uint32_t value) {
  if (value == 0xFFFFFFFFu) return VX_OK;
  if (gen != VX_TRIGGEN_FBA) return not_offered(handle);
  return as_vx(VornTrigSeqGenPropSet(handle, B_TRIGSEQGEN_CTRC_PREL, value));
}
vx_errtype VornXTrigTranDefaultSet(int handle, uint32_t line) {
  return as_vx(VornTrigSeqTranPropDefaultSet(handle, line));
}
vx_errtype VornXTrigTranGet(int handle, uint32_t, vx_trigtrantype, uint32_t*) {
  return not_offered(handle);
}
vx_errtype VornXTrigCondGet(int handle, uint32_t, vx_trigcondtype, const char**) {
  return not_offered(handle);
}
vx_errtype VornXTrigMaxNumLinesGet(int handle, uint32_t* value) {
  if (!value) return refuse(handle, B_ERR_NULL_POINTER);
  *value = B_TRIGSEQ_LINES;
  return VX_OK;
}
vx_errtype VornXTrigMaxNumLinesSet(int handle, uint32_t value) {
  return value == B_TRIGSEQ_LINES ? VX_OK : refuse(handle, B_ERR_RANGE);
}

vx_errtype VornXPerfDefaultSet(int handle, uint32_t) { return not_offered(handle); }
vx_errtype VornXPerfGenSet(int handle, uint32_t, vx_perfgentype, uint32_t) {
  return not_offered(handle);
}
vx_errtype VornXPerfTranDefaultSet(int handle, uint32_t, uint32_t) { return not_offered(handle); }
vx_errtype VornXPerfTranSet(int handle, uint32_t, uint32_t, vx_perftrantype, uint32_t) {
  return not_offered(handle);
}
vx_errtype VornXPerfCondSet(int handle, uint32_t, uint32_t, vx_perfcondtype, const char*) {
  return not_offered(handle);
}
vx_errtype VornXPerfProg(int handle, uint32_t) { return not_offered(handle); }
vx_errtype VornXPerfCtrRead(int handle, uint32_t, vx_perfctrtype, uint32_t*) {
  return not_offered(handle);
}
