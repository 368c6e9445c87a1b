// Trace labels (group 20), built from the line layout in vx_trace.h, and
// the signals the pattern editors offer (group 21).
#include <array>
#include <cstddef>

#include "platform/cardapix/tables/table.h"
#include "platform/cardapix/vx_trace.h"

namespace cardapix {

namespace {

// Shifting a 32-bit value by 32 is undefined, so full-width labels take kMax directly. A width of
// 5 gives (1 << 5) - 1 = 0x1F.
constexpr uint32_t mask_of(uint32_t width) { return width >= 32 ? kMax : (1u << width) - 1; }

// Label descriptors: width in defaultval, code in propid, bit position in
// groupbits.
constexpr auto make_labels() {
  // Sized for mode 2 and used for both modes: info() merely reports a different count, so the mode
  // 1 labels must come first in vx_trace_layout.
  std::array<vx_param_infotype, VX_TRACE_LABELS_MODE2> out{};
  for (uint32_t i = 0; i < VX_TRACE_LABELS_MODE2; ++i) {
    const vx_trace_label& l = vx_trace_layout[i];
    // The width doubles as the default value and the bit position as the group bits, so code that
    // handles labels must not read these two fields in their usual sense.
    out[i] = param(l.name, l.name, l.name, static_cast<uint32_t>(l.code), 0, mask_of(l.width),
                   l.width, nullptr, 0, l.pos);
  }
  return out;
}

constexpr auto kLabels = make_labels();

constexpr vx_generic_infotype info(uint32_t depth, bool mode2) {
  return {"Trace", depth, mode2 ? VX_TRACE_LABELS_MODE2 : VX_TRACE_LABELS_MODE1,
          mode2 ? VX_TRACE_BYTES_MODE2 : VX_TRACE_BYTES_MODE1, 0};
}

// Indexed by depth, then by mode; trace_info() uses its bools as 0 and 1, so a deep board in mode
// 1 gets kInfos[1][0].
constexpr vx_generic_infotype kInfos[2][2] = {
    {info(VX_TRACE_DEPTH, false), info(VX_TRACE_DEPTH, true)},
    {info(VX_TRACE_DEPTH_DEEP, false), info(VX_TRACE_DEPTH_DEEP, true)},
};

constexpr vx_param_stringlisttype kPhases[] = {
    {"OUT_OF_SYNC", 0}, {"IDLE", 1}, {"DAC_LO", 2}, {"ADDR", 3}, {"DAC_HI", 4},
    {"ATTR", 5}, {"RESPONSE", 6}, {"WAIT", 7}, {"DATA", 8}, {"RECOVER", 9},
    {"DECODE", 10}, {"TERM", 11}, {nullptr, 0}};
constexpr vx_param_stringlisttype kTerms[] = {
    {"NONE", 0}, {"MASTER_ABORT", 1}, {"SPLIT_RESPONSE", 2}, {"TARGET_ABORT", 3},
    {"DISCONNECT_SDP", 4}, {"RETRY", 5}, {"DISCONNECT_ADB", 6}, {"MASTER_COMPLETION", 7},
    {nullptr, 0}};

constexpr uint32_t kBus = VX_SIGFLAG_BUS | VX_SIGFLAG_STORAGE | VX_SIGFLAG_CONDSTART;
constexpr uint32_t kBit = VX_SIGFLAG_STORAGE | VX_SIGFLAG_CONDSTART;
// Leaves out the storage and conditional start flags that kBus and kBit both have.
constexpr uint32_t kErr = VX_SIGFLAG_OBSERVER | VX_SIGFLAG_ERROR;

// Holds what the trace layout does not know about a signal; name and width are looked up by code
// in make_signals().
struct Signal {
  vx_sigtype code;
  uint32_t flags;
  const vx_param_stringlisttype* names;
};

constexpr Signal kSignalList[] = {
    {VX_SIG_AD32, kBus, nullptr},     {VX_SIG_AD64, kBus, nullptr},
    {VX_SIG_CBE3_0, kBus, nullptr},   {VX_SIG_CBE7_4, kBus, nullptr},
    {VX_SIG_bstate, kBus, kPhases},   {VX_SIG_xact_cmd, kBus, kBusCommands},
    {VX_SIG_term, kBus, kTerms},      {VX_SIG_FRAME, kBit, nullptr},
    {VX_SIG_IRDY, kBit, nullptr},     {VX_SIG_TRDY, kBit, nullptr},
    {VX_SIG_DEVSEL, kBit, nullptr},   {VX_SIG_STOP, kBit, nullptr},
    {VX_SIG_IDSEL, kBit, nullptr},    {VX_SIG_REQ64, kBit, nullptr},
    {VX_SIG_ACK64, kBit, nullptr},    {VX_SIG_LOCK, kBit, nullptr},
    {VX_SIG_PERR, kBit, nullptr},     {VX_SIG_SERR, kBit, nullptr},
    {VX_SIG_PAR, kBit, nullptr},      {VX_SIG_PAR64, kBit, nullptr},
    {VX_SIG_INTA, kBit, nullptr},     {VX_SIG_INTB, kBit, nullptr},
    {VX_SIG_INTC, kBit, nullptr},     {VX_SIG_INTD, kBit, nullptr},
    {VX_SIG_trigio0, kBit, nullptr},  {VX_SIG_trigio1, kBit, nullptr},
    {VX_SIG_trigio2, kBit, nullptr},  {VX_SIG_trigio3, kBit, nullptr},
    {VX_SIG_proterr, kErr, nullptr},  {VX_SIG_dcomperr, kErr, nullptr},
    {VX_SIG_spliterr, kErr, nullptr},
};

// Signal descriptors: width in defaultval, mask flags in flags.
constexpr auto make_signals() {
  std::array<vx_param_infotype, std::size(kSignalList)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    // kSignals is constexpr, so this lookup runs at compile time. Were it to yield null for a
    // code, the dereference below would stop the build instead of failing at run time.
    const vx_trace_label* l = vx_trace_label_of(kSignalList[i].code);
    // The maximum follows from the label's width, not from the value names. Unlike in
    // make_labels(), the group bits stay 0, so no bit position is recorded.
    out[i] = param(l->name, l->name, l->name, static_cast<uint32_t>(l->code), 0,
                   mask_of(l->width), l->width, kSignalList[i].names, kSignalList[i].flags);
  }
  return out;
}

constexpr auto kSignals = make_signals();

}  // namespace

const vx_param_infotype* const kTraceLabels = kLabels.data();

const vx_generic_infotype* trace_info(bool deep, bool mode2) { return &kInfos[deep][mode2]; }

// Filled in by hand because group() accepts a plain array and kSignals is a std::array.
const GroupTable kTraceSignalGroup = {
    VX_PARAM_TRACE_SIGNALS,
    {"Trace Signals", 1, static_cast<uint32_t>(kSignals.size()), 0, 0},
    kSignals.data()};

}  // namespace cardapix
