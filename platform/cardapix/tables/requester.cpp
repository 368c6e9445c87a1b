// Requester initiator (groups 3, 7, 10) and requester target (6, 12).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

constexpr uint32_t kLines = kMemoryLines;
// Flags come after the name list in param(), so a row without value names has to pass nullptr to
// reach them.
constexpr uint32_t kVar = VX_PARAMFLAG_VARIABLE;

// With STOP the run ends at the abort and later blocks do not execute; with SKIP it goes on to the
// next block.
constexpr vx_param_stringlisttype kStopSkip[] = {{"STOP", 0}, {"SKIP", 1}, {nullptr, 0}};
// Only 0 has a name. Any other repeat count is a plain number, so the default of 1 has no default
// name: value_name() returns null for it.
constexpr vx_param_stringlisttype kRepeatBlk[] = {{"INFINITE", 0}, {nullptr, 0}};

// The ids of groups 0 to 8 are VX_RIGEN_NUMBEHG0 plus the group number, and those of skip
// registers 1 to 6 are VX_RIGEN_SKIPREG1 plus the number less one, so these ids must stay
// consecutive. Line counts start at 1, which puts an empty block or behavior list outside the
// range.
constexpr vx_param_infotype kRIGen[] = {
    param("Block Lines", "numblk", "RIGen.NumBlk", VX_RIGEN_NUMBLK, 1, kLines, 1),
    param("Block Repeat", "repeatblk", "RIGen.RepeatBlk", VX_RIGEN_REPEATBLK, 0, kMax, 1, kRepeatBlk),
    param("Behavior Lines", "numbeh", "RIGen.NumBeh", VX_RIGEN_NUMBEH, 1, kLines, 1),
    param("Behavior Lines Group 0", "numbehg0", "RIGen.NumBehG0", VX_RIGEN_NUMBEHG0 + 0, 1, kLines, 1),
    param("Behavior Lines Group 1", "numbehg1", "RIGen.NumBehG1", VX_RIGEN_NUMBEHG0 + 1, 1, kLines, 1),
    param("Behavior Lines Group 2", "numbehg2", "RIGen.NumBehG2", VX_RIGEN_NUMBEHG0 + 2, 1, kLines, 1),
    param("Behavior Lines Group 3", "numbehg3", "RIGen.NumBehG3", VX_RIGEN_NUMBEHG0 + 3, 1, kLines, 1),
    param("Behavior Lines Group 4", "numbehg4", "RIGen.NumBehG4", VX_RIGEN_NUMBEHG0 + 4, 1, kLines, 1),
    param("Behavior Lines Group 5", "numbehg5", "RIGen.NumBehG5", VX_RIGEN_NUMBEHG0 + 5, 1, kLines, 1),
    param("Behavior Lines Group 6", "numbehg6", "RIGen.NumBehG6", VX_RIGEN_NUMBEHG0 + 6, 1, kLines, 1),
    param("Behavior Lines Group 7", "numbehg7", "RIGen.NumBehG7", VX_RIGEN_NUMBEHG0 + 7, 1, kLines, 1),
    param("Behavior Lines Group 8", "numbehg8", "RIGen.NumBehG8", VX_RIGEN_NUMBEHG0 + 8, 1, kLines, 1),
    param("Behavior Lines Group 9", "numbehg9", "RIGen.NumBehG9", VX_RIGEN_NUMBEHG9, 1, kLines, 1),
    param("Skip Register 1", "skipreg1", "RIGen.SkipReg1", VX_RIGEN_SKIPREG1 + 0, 0, kMax, 0),
    param("Skip Register 2", "skipreg2", "RIGen.SkipReg2", VX_RIGEN_SKIPREG1 + 1, 0, kMax, 0),
    param("Skip Register 3", "skipreg3", "RIGen.SkipReg3", VX_RIGEN_SKIPREG1 + 2, 0, kMax, 0),
    param("Skip Register 4", "skipreg4", "RIGen.SkipReg4", VX_RIGEN_SKIPREG1 + 3, 0, kMax, 0),
    param("Skip Register 5", "skipreg5", "RIGen.SkipReg5", VX_RIGEN_SKIPREG1 + 4, 0, kMax, 0),
    param("Skip Register 6", "skipreg6", "RIGen.SkipReg6", VX_RIGEN_SKIPREG1 + 5, 0, kMax, 0),
    param("Skip Register 7", "skipreg7", "RIGen.SkipReg7", VX_RIGEN_SKIPREG7, 0, kMax, 0),
    param("On Target Abort", "tabort", "RIGen.TAbort", VX_RIGEN_TABORT, 0, 1, 0, kStopSkip),
    param("On Master Abort", "iabort", "RIGen.IAbort", VX_RIGEN_IABORT, 0, 1, 0, kStopSkip),
    // Off by default: callers ask the user before switching the master on.
    param("Master Enable", "menable", "RIGen.MEnable", VX_RIGEN_MENABLE, 0, 1, 0, kNoYes),
};

// The bits are active low: a set bit turns its byte off. BYTE2 is 11, binary 1011, which leaves
// just bit 2 clear, and WORD0 is 12, binary 1100, for bytes 0 and 1. Masks without a name, such as
// 5, are still within the 0 to 15 range of the property.
constexpr vx_param_stringlisttype kByteEnables[] = {
    {"ALL", 0},  {"BYTE0", 14}, {"BYTE1", 13}, {"BYTE2", 11}, {"BYTE3", 7},
    {"WORD0", 12}, {"WORD1", 3}, {"NONE", 15}, {nullptr, 0}};
// Kept apart from kBehQueue because value 3 means AUTO for a block but NEXT for a behavior.
constexpr vx_param_stringlisttype kBlkQueue[] = {{"A", 1}, {"B", 2}, {"AUTO", 3}, {nullptr, 0}};
constexpr vx_param_stringlisttype kResource[] = {{"DATAMEM", 0}, {"DATAGEN", 1}, {nullptr, 0}};

// The largest byte count, 0x20000, is exactly the size of the internal address range 0 to 0x1FFFF,
// so one block starting at 0 can cover it. Each row limits its own property; a limit on address
// plus count cannot be expressed here. The command default 7 is named MEM_WRITE, not MemWrite,
// because value_name() takes the first match and joined() puts kBusCommands first.
constexpr vx_param_infotype kRIBlock[] = {
    param("Bus Address Lo", "busaddrlo", "RIBlk.BusAddrLo", VX_RIBLK_BUSADDR_LO, 0, kMax, 0, nullptr, kVar),
    param("Bus Address Hi", "busaddrhi", "RIBlk.BusAddrHi", VX_RIBLK_BUSADDR_HI, 0, kMax, 0, nullptr, kVar),
    param("Bus Command", "buscmd", "RIBlk.BusCmd", VX_RIBLK_BUSCMD, 0, 15, 7, kRequesterCommands.data(), kVar),
    param("Byte Enables", "byten", "RIBlk.ByteN", VX_RIBLK_BYTEN, 0, 15, 0, kByteEnables, kVar),
    param("Internal Address", "intaddr", "RIBlk.IntAddr", VX_RIBLK_INTADDR, 0, 0x1FFFF, 0, nullptr, kVar),
    param("Number of Bytes", "numbytes", "RIBlk.NumBytes", VX_RIBLK_NUMBYTES, 1, 0x20000, 4, nullptr, kVar),
    param("Conditional Start", "condstart", "RIBlk.CondStart", VX_RIBLK_CONDSTART, 0, 5, 0, kCondStart),
    param("Completion", "completion", "RIBlk.Completion", VX_RIBLK_COMPLETION, 0, 1, 0, kNoYes),
    param("Relaxed Ordering", "relaxorder", "RIBlk.RelaxOrder", VX_RIBLK_RELAXORDER, 0, 1, 0, kNoYes, kVar),
    param("No Snoop", "nosnoop", "RIBlk.NoSnoop", VX_RIBLK_NOSNOOP, 0, 1, 0, kNoYes, kVar),
    param("Reserved Bit 31", "reserved31", "RIBlk.Reserved31", VX_RIBLK_RESERVED31, 0, 1, 0, kNoYes),
    param("Queue", "queue", "RIBlk.Queue", VX_RIBLK_QUEUE, 1, 3, 3, kBlkQueue),
    param("Resource", "resource", "RIBlk.Resource", VX_RIBLK_RESOURCE, 0, 1, 0, kResource, kVar),
    param("Data Compare", "datacmp", "RIBlk.DataCmp", VX_RIBLK_DATACMP, 0, 1, 0, kOffOn),
};

// Bit n stands for group n, so ten groups give (1 << 10) - 1 = 0x3FF. Another group would need its
// bit here and its line count row in kRIGen.
constexpr uint32_t kRIGroups = 0x3FF;  // behaviour groups 0-9
constexpr vx_param_stringlisttype kBehQueue[] = {{"A", 1}, {"B", 2}, {"NEXT", 3}, {nullptr, 0}};
// Tags 0 to 31 are given as numbers; 32, one past them, selects AUTO and is the default.
constexpr vx_param_stringlisttype kTag[] = {{"AUTO", 32}, {nullptr, 0}};
// Also serves the Skip row of kRIBeh, where 0 reads as NO too; other values stay numbers.
constexpr vx_param_stringlisttype kNoDisconnect[] = {{"NO", 0}, {nullptr, 0}};

// Each row carries kRIGroups, so the properties exist in all ten groups. Repeat is the one row
// without kVar, and it passes an explicit 0 because the group bits come after the flags. Byte
// Count defaults to its maximum of 4096.
constexpr vx_param_infotype kRIBeh[] = {
    param("Queue", "queue", "RIBeh.Queue", VX_RIBEH_QUEUE, 1, 3, 1, kBehQueue, kVar, kRIGroups),
    param("Tag", "tag", "RIBeh.Tag", VX_RIBEH_TAG, 0, 32, 32, kTag, kVar, kRIGroups),
    param("Byte Count", "bytecount", "RIBeh.ByteCount", VX_RIBEH_BYTECOUNT, 1, 4096, 4096, nullptr, kVar, kRIGroups),
    param("Disconnect", "disconnect", "RIBeh.Disconnect", VX_RIBEH_DISCONNECT, 0, kMax, 0, kNoDisconnect, kVar, kRIGroups),
    param("Delay", "delay", "RIBeh.Delay", VX_RIBEH_DELAY, 0, kMax, 0, nullptr, kVar, kRIGroups),
    param("Steps", "steps", "RIBeh.Steps", VX_RIBEH_STEPS, 0, kMax, 0, nullptr, kVar, kRIGroups),
    param("REQ64", "req64", "RIBeh.Req64", VX_RIBEH_REQ64, 0, 1, 1, kNoYes, kVar, kRIGroups),
    param("Release Request", "relreq", "RIBeh.RelReq", VX_RIBEH_RELREQ, 0, 1, 0, kNoYes, kVar, kRIGroups),
    param("Repeat", "repeat", "RIBeh.Repeat", VX_RIBEH_REPEAT, 1, kMax, 1, nullptr, 0, kRIGroups),
    param("Skip", "skip", "RIBeh.Skip", VX_RIBEH_SKIP, 0, kMax, 0, kNoDisconnect, kVar, kRIGroups),
};

// Mirrors the line counts of kRIGen for five groups. Ids 0 to 3 are offsets from
// VX_RTGEN_NUMBEHG0, while group 4 has a constant of its own.
constexpr vx_param_infotype kRTGen[] = {
    param("Behavior Lines", "numbeh", "RTGen.NumBeh", VX_RTGEN_NUMBEH, 1, kLines, 1),
    param("Behavior Lines Group 0", "numbehg0", "RTGen.NumBehG0", VX_RTGEN_NUMBEHG0 + 0, 1, kLines, 1),
    param("Behavior Lines Group 1", "numbehg1", "RTGen.NumBehG1", VX_RTGEN_NUMBEHG0 + 1, 1, kLines, 1),
    param("Behavior Lines Group 2", "numbehg2", "RTGen.NumBehG2", VX_RTGEN_NUMBEHG0 + 2, 1, kLines, 1),
    param("Behavior Lines Group 3", "numbehg3", "RTGen.NumBehG3", VX_RTGEN_NUMBEHG0 + 3, 1, kLines, 1),
    param("Behavior Lines Group 4", "numbehg4", "RTGen.NumBehG4", VX_RTGEN_NUMBEHG4, 1, kLines, 1),
};

// Five groups give (1 << 5) - 1 = 0x1F; it has to match the NumBehG rows of kRTGen.
constexpr uint32_t kTargetGroups = 0x1F;  // behaviour groups 0-4
constexpr vx_param_stringlisttype kRTDecSpeed[] = {{"A", 0}, {"B", 1}, {nullptr, 0}};

// The two response properties use different numbers for the same word: TABORT is 3 in kInitial but
// 2 in kSubseq, hence the maxima of 3 and 2. A value must not be carried over from one to the
// other. As in kRIBeh, Repeat is the row without kVar.
constexpr vx_param_infotype kRTBeh[] = {
    // Speed B by default: speed A is too slow for fast buses.
    param("Decode Speed", "decspeed", "RTBeh.DecSpeed", VX_RTBEH_DECSPEED, 0, 1, 1, kRTDecSpeed, kVar, kTargetGroups),
    param("ACK64", "ack64", "RTBeh.Ack64", VX_RTBEH_ACK64, 0, 1, 1, kNoYes, kVar, kTargetGroups),
    param("Initial Response", "initial", "RTBeh.Initial", VX_RTBEH_INITIAL, 0, 3, 0, kInitial, kVar, kTargetGroups),
    param("Latency", "latency", "RTBeh.Latency", VX_RTBEH_LATENCY, 0, kMax, 0, nullptr, kVar, kTargetGroups),
    param("Subsequent Response", "subseq", "RTBeh.Subseq", VX_RTBEH_SUBSEQ, 0, 2, 0, kSubseq, kVar, kTargetGroups),
    param("Subsequent Phase", "subseqphase", "RTBeh.SubseqPhase", VX_RTBEH_SUBSEQPHASE, 0, kMax, 0, nullptr, kVar, kTargetGroups),
    param("Repeat", "repeat", "RTBeh.Repeat", VX_RTBEH_REPEAT, 1, kMax, 1, nullptr, 0, kTargetGroups),
};

}  // namespace

// The extern declarations in table.h give these constants external linkage; a const at namespace
// scope would otherwise be private to its source file. group() deduces the property count from the
// array, so an added row is counted without further edits. The generic groups have a single line,
// the others kLines.
const GroupTable kRIGenGroup = group(VX_PARAM_RIGEN, "RI Generic", 1, kRIGen);
const GroupTable kRIBlockGroup = group(VX_PARAM_RIBLK, "RI Block", kLines, kRIBlock);
const GroupTable kRIBehGroup = group(VX_PARAM_RIBEH, "RI Behavior", kLines, kRIBeh);
const GroupTable kRTGenGroup = group(VX_PARAM_RTGEN, "RT Generic", 1, kRTGen);
const GroupTable kRTBehGroup = group(VX_PARAM_RTBEH, "RT Behavior", kLines, kRTBeh);

}  // namespace cardapix
