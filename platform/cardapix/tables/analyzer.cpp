// Analyzer groups: pattern terms (30), trigger sequencer (31-33) and trace
// memory programming (37).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

// The rows do not follow the numbering of the names: BUS2 and BUS3 stand after the COND terms. An
// index search returns rows by position, so moving a row changes what an index means, while a
// search by id is unaffected.
constexpr vx_param_infotype kPatterns[] = {
    text_param("BUS0", "Capture.BUS0", VX_PATT_BUS0, "1"),
    text_param("BUS1", "Capture.BUS1", VX_PATT_BUS1, "1"),
    text_param("COND0", "ConditionalStart.Cond0", VX_PATT_COND0, "0"),
    text_param("COND1", "ConditionalStart.Cond1", VX_PATT_COND1, "0"),
    text_param("BUS2", "Capture.BUS2", VX_PATT_BUS2, "1"),
    text_param("BUS3", "Capture.BUS3", VX_PATT_BUS3, "1"),
    text_param("OBS0", "Capture.OBS0", VX_PATT_OBS0, "1"),
    text_param("OBS1", "Capture.OBS1", VX_PATT_OBS1, "1"),
    text_param("OBS2", "Capture.OBS2", VX_PATT_OBS2, "1"),
    text_param("OBS3", "Capture.OBS3", VX_PATT_OBS3, "1"),
    text_param("OBS4", "Capture.OBS4", VX_PATT_OBS4, "1"),
    text_param("OBS5", "Capture.OBS5", VX_PATT_OBS5, "1"),
    text_param("ERR0", "Capture.ERR0", VX_PATT_ERR0, "0"),
    text_param("ERR1", "Capture.ERR1", VX_PATT_ERR1, "0"),
};

// Both preloads default to kMax, the top of their range, and not to 0.
constexpr vx_param_infotype kTrigGen[] = {
    param("Preload FBA", "fba", "Capture.TrigSeq.FBA", VX_TRIGGEN_FBA, 0, kMax, kMax),
    param("Preload FBB", "fbb", "Capture.TrigSeq.FBB", VX_TRIGGEN_FBB, 0, kMax, kMax),
};

// A state lies between 0 and VX_TRIG_LINES - 1, the constant that also sizes the transition and
// condition groups, so the limits and the line counts move together. By default a line leads from
// state 0 to state 0.
constexpr vx_param_infotype kTrigTran[] = {
    param("State", "state", "State", VX_TRIGTRAN_STATE, 0, VX_TRIG_LINES - 1, 0),
    param("Next State", "nextstate", "NextState", VX_TRIGTRAN_NEXTSTATE, 0, VX_TRIG_LINES - 1, 0),
};

// These are texts, unlike the numeric states of the transitions. X and SQ carry "1" and the other
// terms "0".
constexpr vx_param_infotype kTrigCond[] = {
    text_param("X", "X", VX_TRIGCOND_X, "1"),
    text_param("Trigger", "Trig", VX_TRIGCOND_TRIG, "0"),
    text_param("Storage Qualifier", "SQ", VX_TRIGCOND_SQ, "1"),
    text_param("FBA Decrement", "FBADEC", VX_TRIGCOND_FBADEC, "0"),
    text_param("FBA Load", "FBALOAD", VX_TRIGCOND_FBALOAD, "0"),
    text_param("FBB Decrement", "FBBDEC", VX_TRIGCOND_FBBDEC, "0"),
    text_param("FBB Load", "FBBLOAD", VX_TRIGCOND_FBBLOAD, "0"),
};

// The heartbeat has a switch and a value of its own, so a value can be set while the mode is off.
// Trigger history defaults to 0x20, which is 32.
constexpr vx_param_infotype kTraceProg[] = {
    param("Heartbeat Mode", "heartbeatmode", "Trace.HeartbeatMode", VX_TRACE_HEARTBEATMODE, 0, 1, 0,
          kOffOn),
    param("Heartbeat Value", "heartbeatvalue", "Trace.HeartbeatValue", VX_TRACE_HEARTBEATVALUE, 0,
          kMax, 0),
    param("Trigger History", "trighistory", "Trace.TrigHistory", VX_TRACE_TRIG_HISTORY, 0, kMax,
          0x20),
};

}  // namespace

// The number before the table is the group's line count. A new group also needs an entry in the
// list in find_group(), or its id is not found.
const GroupTable kPatternGroup = group(VX_PARAM_PATTERNS, "Pattern Terms", 1, kPatterns);
const GroupTable kTrigGenGroup = group(VX_PARAM_TRIGGEN, "Trigger Sequencer", 1, kTrigGen);
const GroupTable kTrigTranGroup =
    group(VX_PARAM_TRIGTRAN, "Trigger Sequencer Transitions", VX_TRIG_LINES, kTrigTran);
const GroupTable kTrigCondGroup =
    group(VX_PARAM_TRIGCOND, "Trigger Sequencer Conditions", VX_TRIG_LINES, kTrigCond);
const GroupTable kTraceProgGroup = group(VX_PARAM_TRACEPROG, "Trace Memory", 1, kTraceProg);

}  // namespace cardapix
