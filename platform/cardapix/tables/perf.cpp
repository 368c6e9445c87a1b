// Performance sequencers (groups 34-36): lines of transitions and
// conditions are measure x VX_PERF_LINES + line.
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

constexpr vx_param_stringlisttype kCtrAMode[] = {{"INC", 0}, {"INCBYTEN", 1}, {nullptr, 0}};

// The FBA preload spans the whole 32-bit range and defaults to its top, 0xFFFFFFFF, not to 0.
// Counter A defaults to INC, the name param() finds for value 0 in kCtrAMode.
constexpr vx_param_infotype kPerfGen[] = {
    param("Preload FBA", "fba", "Perf.FBA", VX_PERFGEN_FBA, 0, kMax, kMax),
    param("Counter A Mode", "ctramode", "Perf.CtrAMode", VX_PERFGEN_CTRAMODE, 0, 1, 0, kCtrAMode),
};

constexpr vx_param_infotype kPerfTran[] = {
    param("State", "state", "State", VX_PERFTRAN_STATE, 0, VX_PERF_LINES - 1, 0),
    param("Next State", "nextstate", "NextState", VX_PERFTRAN_NEXTSTATE, 0, VX_PERF_LINES - 1, 0),
};

// text_param() keeps the default as text and leaves the numeric range and default at 0, so min and
// max say nothing about these rows.
constexpr vx_param_infotype kPerfCond[] = {
    text_param("X", "X", VX_PERFCOND_X, "1"),
    text_param("Counter A Increment", "CtrAInc", VX_PERFCOND_CTRAINC, "0"),
    text_param("Counter B Increment", "CtrBInc", VX_PERFCOND_CTRBINC, "0"),
    text_param("FBA Decrement", "FBADEC", VX_PERFCOND_FBADEC, "0"),
    text_param("FBA Load", "FBALOAD", VX_PERFCOND_FBALOAD, "0"),
};

constexpr uint32_t kPerfLines = VX_PERF_MEASURES * VX_PERF_LINES;

}  // namespace

// Takes one line per measure, while the two groups below take kPerfLines, so a line index of one
// does not fit the other.
const GroupTable kPerfGenGroup =
    group(VX_PARAM_PERFGEN, "Performance Sequencer", VX_PERF_MEASURES, kPerfGen);
const GroupTable kPerfTranGroup =
    group(VX_PARAM_PERFTRAN, "Performance Sequencer Transitions", kPerfLines, kPerfTran);
const GroupTable kPerfCondGroup =
    group(VX_PARAM_PERFCOND, "Performance Sequencer Conditions", kPerfLines, kPerfCond);

}  // namespace cardapix
