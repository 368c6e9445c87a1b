// Completer target (groups 4, 8) and completer initiator (5, 11).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

// Serves both as the upper limit of the line counts in the generic groups and as the number of
// lines in the behavior groups, so a count within its limits cannot exceed the lines that exist.
constexpr uint32_t kLines = kMemoryLines;
// Set on the behavior parameters of both tables except Repeat, which passes 0 in the flags
// position.
constexpr uint32_t kVar = VX_PARAMFLAG_VARIABLE;

// One overall count and one for each behavior group. The ids of groups 1 to 3 are computed from
// the id of group 0, so those ids have to stay consecutive. The minimum and the default are both
// 1: a count of 0 is outside the limits.
constexpr vx_param_infotype kCTGen[] = {
    param("Behavior Lines", "numbeh", "CTGen.NumBeh", VX_CTGEN_NUMBEH, 1, kLines, 1),
    param("Behavior Lines Group 0", "numbehg0", "CTGen.NumBehG0", VX_CTGEN_NUMBEHG0 + 0, 1, kLines, 1),
    param("Behavior Lines Group 1", "numbehg1", "CTGen.NumBehG1", VX_CTGEN_NUMBEHG0 + 1, 1, kLines, 1),
    param("Behavior Lines Group 2", "numbehg2", "CTGen.NumBehG2", VX_CTGEN_NUMBEHG0 + 2, 1, kLines, 1),
    param("Behavior Lines Group 3", "numbehg3", "CTGen.NumBehG3", VX_CTGEN_NUMBEHG0 + 3, 1, kLines, 1),
    param("Behavior Lines Group 4", "numbehg4", "CTGen.NumBehG4", VX_CTGEN_NUMBEHG4, 1, kLines, 1),
};

// One bit for each group, so group 4 is 1 << 4 = 0x10 and the five together make 0x1F. A further
// group needs a bit here as well as a count row in kCTGen.
constexpr uint32_t kCTGroups = 0x1F;  // behaviour groups 0-4
// The entry with the null name ends the list, as it does in the other name lists. The values 0 to
// 2 match the limits of the Decode Speed row.
constexpr vx_param_stringlisttype kDecSpeed[] = {{"A", 0}, {"B", 1}, {"C", 2}, {nullptr, 0}};

// After the id come minimum, maximum, default, value names, flags and group mask. Rows without
// value names still pass nullptr, because the arguments are positional and the flags and the mask
// follow it. Split Latency runs from 3 to 8 and so cannot default to 0 as Latency does. Repeat
// starts at 1, so a line counts at least once.
constexpr vx_param_infotype kCTBeh[] = {
    // Speed B by default: speed A is too slow for fast buses.
    param("Decode Speed", "decspeed", "CTBeh.DecSpeed", VX_CTBEH_DECSPEED, 0, 2, 1, kDecSpeed, kVar, kCTGroups),
    param("ACK64", "ack64", "CTBeh.Ack64", VX_CTBEH_ACK64, 0, 1, 1, kNoYes, kVar, kCTGroups),
    param("Initial Response", "initial", "CTBeh.Initial", VX_CTBEH_INITIAL, 0, 3, 0, kInitial, kVar, kCTGroups),
    param("Latency", "latency", "CTBeh.Latency", VX_CTBEH_LATENCY, 0, kMax, 0, nullptr, kVar, kCTGroups),
    param("Subsequent Response", "subseq", "CTBeh.Subseq", VX_CTBEH_SUBSEQ, 0, 2, 0, kSubseq, kVar, kCTGroups),
    param("Subsequent Phase", "subseqphase", "CTBeh.SubseqPhase", VX_CTBEH_SUBSEQPHASE, 0, kMax, 0, nullptr, kVar, kCTGroups),
    param("Split Latency", "splitlatency", "CTBeh.SplitLatency", VX_CTBEH_SPLITLATENCY, 3, 8, 3, nullptr, kVar, kCTGroups),
    param("Split Enable", "splitenable", "CTBeh.SplitEnable", VX_CTBEH_SPLITENABLE, 0, 1, 0, kNoYes, kVar, kCTGroups),
    param("Repeat", "repeat", "CTBeh.Repeat", VX_CTBEH_REPEAT, 1, kMax, 1, nullptr, 0, kCTGroups),
};

// Nine group counts here, against five for the target. The address and attribute bits occur again
// in kCIBeh under the same short names, such as "addr7"; the group, the id and the CIGen or CIBeh
// prefix tell them apart. The ids of attribute bits 25 to 27 are offsets from bit 24, so bit 26 is
// VX_CIGEN_ATTR24 + 2.
constexpr vx_param_infotype kCIGen[] = {
    param("Behavior Lines", "numbeh", "CIGen.NumBeh", VX_CIGEN_NUMBEH, 1, kLines, 1),
    param("Behavior Lines Group 0", "numbehg0", "CIGen.NumBehG0", VX_CIGEN_NUMBEHG0 + 0, 1, kLines, 1),
    param("Behavior Lines Group 1", "numbehg1", "CIGen.NumBehG1", VX_CIGEN_NUMBEHG0 + 1, 1, kLines, 1),
    param("Behavior Lines Group 2", "numbehg2", "CIGen.NumBehG2", VX_CIGEN_NUMBEHG0 + 2, 1, kLines, 1),
    param("Behavior Lines Group 3", "numbehg3", "CIGen.NumBehG3", VX_CIGEN_NUMBEHG0 + 3, 1, kLines, 1),
    param("Behavior Lines Group 4", "numbehg4", "CIGen.NumBehG4", VX_CIGEN_NUMBEHG0 + 4, 1, kLines, 1),
    param("Behavior Lines Group 5", "numbehg5", "CIGen.NumBehG5", VX_CIGEN_NUMBEHG0 + 5, 1, kLines, 1),
    param("Behavior Lines Group 6", "numbehg6", "CIGen.NumBehG6", VX_CIGEN_NUMBEHG0 + 6, 1, kLines, 1),
    param("Behavior Lines Group 7", "numbehg7", "CIGen.NumBehG7", VX_CIGEN_NUMBEHG0 + 7, 1, kLines, 1),
    param("Behavior Lines Group 8", "numbehg8", "CIGen.NumBehG8", VX_CIGEN_NUMBEHG8, 1, kLines, 1),
    param("Message AD", "mesad", "CIGen.MessageAD", VX_CIGEN_MESSAGE_AD, 0, kMax, 0),
    param("Address Bit 7", "addr7", "CIGen.Addr7", VX_CIGEN_ADDR7, 0, 1, 0, kNoYes),
    param("Address Bit 30", "addr30", "CIGen.Addr30", VX_CIGEN_ADDR30, 0, 1, 0, kNoYes),
    param("Address Bit 31", "addr31", "CIGen.Addr31", VX_CIGEN_ADDR31, 0, 1, 0, kNoYes),
    param("Attribute Bit 24", "attr24", "CIGen.Attr24", VX_CIGEN_ATTR24 + 0, 0, 1, 0, kNoYes),
    param("Attribute Bit 25", "attr25", "CIGen.Attr25", VX_CIGEN_ATTR24 + 1, 0, 1, 0, kNoYes),
    param("Attribute Bit 26", "attr26", "CIGen.Attr26", VX_CIGEN_ATTR24 + 2, 0, 1, 0, kNoYes),
    param("Attribute Bit 27", "attr27", "CIGen.Attr27", VX_CIGEN_ATTR24 + 3, 0, 1, 0, kNoYes),
    param("Attribute Bit 28", "attr28", "CIGen.Attr28", VX_CIGEN_ATTR28, 0, 1, 0, kNoYes),
};

// Nine bits, the highest being 1 << 8 = 0x100 for group 8. It has to agree with the group counts
// in kCIGen.
constexpr uint32_t kCIGroups = 0x1FF;  // behaviour groups 0-8
// Values start at 1, in line with the minimum of the Queue row, so 0 is not a queue setting. The
// default of 3 is AUTO. A name added at the end needs a higher maximum in that row too.
constexpr vx_param_stringlisttype kCIQueue[] = {
    {"NEXT", 1}, {"NONE", 2}, {"AUTO", 3}, {"ASKIP", 4}, {"BSKIP", 5}, {"CSKIP", 6},
    {"DSKIP", 7}, {"AWAIT", 8}, {"BWAIT", 9}, {"CWAIT", 10}, {"DWAIT", 11}, {nullptr, 0}};
// Just 0 has a name. The Partition row allows values up to kMax, and those above 0 are plain
// numbers.
constexpr vx_param_stringlisttype kNoPartition[] = {{"NO", 0}, {nullptr, 0}};

// Most settings default to 0. The exceptions are Queue with AUTO, REQ64 with 1, as ACK64 has on
// the target side, and Repeat with 1, which is also its minimum.
constexpr vx_param_infotype kCIBeh[] = {
    param("Queue", "queue", "CIBeh.Queue", VX_CIBEH_QUEUE, 1, 11, 3, kCIQueue, kVar, kCIGroups),
    param("Address Bit 7", "addr7", "CIBeh.Addr7", VX_CIBEH_ADDR7, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Address Bit 30", "addr30", "CIBeh.Addr30", VX_CIBEH_ADDR30, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Address Bit 31", "addr31", "CIBeh.Addr31", VX_CIBEH_ADDR31, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Attribute Bit 24", "attr24", "CIBeh.Attr24", VX_CIBEH_ATTR24 + 0, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Attribute Bit 25", "attr25", "CIBeh.Attr25", VX_CIBEH_ATTR24 + 1, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Attribute Bit 26", "attr26", "CIBeh.Attr26", VX_CIBEH_ATTR24 + 2, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Attribute Bit 27", "attr27", "CIBeh.Attr27", VX_CIBEH_ATTR24 + 3, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Attribute Bit 28", "attr28", "CIBeh.Attr28", VX_CIBEH_ATTR28, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Error Message", "errmessage", "CIBeh.ErrMessage", VX_CIBEH_ERRMESSAGE, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Partition", "partition", "CIBeh.Partition", VX_CIBEH_PARTITION, 0, kMax, 0, kNoPartition, kVar, kCIGroups),
    param("Conditional Start", "condstart", "CIBeh.CondStart", VX_CIBEH_CONDSTART, 0, 5, 0, kCondStart, kVar, kCIGroups),
    param("Delay", "delay", "CIBeh.Delay", VX_CIBEH_DELAY, 0, kMax, 0, nullptr, kVar, kCIGroups),
    param("Steps", "steps", "CIBeh.Steps", VX_CIBEH_STEPS, 0, kMax, 0, nullptr, kVar, kCIGroups),
    param("REQ64", "req64", "CIBeh.Req64", VX_CIBEH_REQ64, 0, 1, 1, kNoYes, kVar, kCIGroups),
    param("Release Request", "relreq", "CIBeh.RelReq", VX_CIBEH_RELREQ, 0, 1, 0, kNoYes, kVar, kCIGroups),
    param("Repeat", "repeat", "CIBeh.Repeat", VX_CIBEH_REPEAT, 1, kMax, 1, nullptr, 0, kCIGroups),
};

}  // namespace

// The generic groups have a single line, since their settings hold for the whole target or
// initiator. The behavior groups have kLines lines with one set of parameters each.
const GroupTable kCTGenGroup = group(VX_PARAM_CTGEN, "CT Generic", 1, kCTGen);
const GroupTable kCTBehGroup = group(VX_PARAM_CTBEH, "CT Behavior", kLines, kCTBeh);
const GroupTable kCIGenGroup = group(VX_PARAM_CIGEN, "CI Generic", 1, kCIGen);
const GroupTable kCIBehGroup = group(VX_PARAM_CIBEH, "CI Behavior", kLines, kCIBeh);

}  // namespace cardapix
