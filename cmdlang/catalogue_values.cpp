/*
 * Lookup data that ties the names of the card library's constants, and short aliases for them, to
 * numbers. Each array in the unnamed namespace holds one table of related constants, and a span at
 * the bottom makes it reachable from other code; no lookup is done here. An alias has meaning just
 * within its own table, because the same word can stand for different numbers in two of them. Rows
 * built with VX_VALUE name the constant itself, while rows in plain braces hold the name and
 * number as literals, which the compiler does not compare with the library. The tables are
 * constant data, so no set-up call is needed before using them.
 */
#include "cmdlang/catalogue_values.h"

#include <array>

#include "permute/zqt_ids.h"
#include "platform/cardapix/cardapix.h"

namespace {

// The digits in these aliases are part of the word and not the number: "sem10" gives 0 and "sem11"
// gives 1. In the kVxObsrule table the similar words "sem_10" and "sem_11" give 49 and 50, so the
// two tables cannot stand in for each other.
constexpr ValueEntry kVxAgenEntries[] = {
    {"VX_AGEN_SEM10", "sem10", 0},
    {"VX_AGEN_SEM11", "sem11", 1},
};
// In a brace row neither string is derived from the other, so the full name and the alias must
// both be spelled out. Here BLOCKMAX is abbreviated to "blkmax" while QUICKUPDATE keeps its whole
// word.
constexpr ValueEntry kVxCardapiEntries[] = {
    {"VX_CARDAPI_BLOCKMAX", "blkmax", 0},
    {"VX_CARDAPI_QUICKUPDATE", "quickupdate", 1},
};
// This table is also the source for the variant below, which copies its rows at compile time. A
// version kind added here appears in both tables without further work.
constexpr ValueEntry kVxVersionEntries[] = {
    VX_VALUE(VX_VERSION_PRODUCT, "product"),
    VX_VALUE(VX_VERSION_SERIALNO, "serialno"),
    VX_VALUE(VX_VERSION_BOARDID, "boardid"),
    VX_VALUE(VX_VERSION_XILINX, "xilinx"),
    VX_VALUE(VX_VERSION_FIRMWARE, "firmware"),
    VX_VALUE(VX_VERSION_CORE, "core"),
    VX_VALUE(VX_VERSION_ALTERA, "altera"),
    VX_VALUE(VX_VERSION_CARDAPI, "cardapi"),
    VX_VALUE(VX_VERSION_QUANDREL, "quandrel"),
    VX_VALUE(VX_VERSION_PELM, "pelm"),
    VX_VALUE(VX_VERSION_FIRMWARE_DATE, "firmwaredate"),
    VX_VALUE(VX_VERSION_ORVEL, "orvel"),
    VX_VALUE(VX_VERSION_TIBO, "tibo"),
};
// The version kinds as the session's board-information command reads them:
// "serial" is the spelling the about window sends.
constexpr auto kVxVersionSerialEntries = [] {
  // The length is taken from the source table, so the copy cannot fall short of it or overrun it
  // when rows are added. The empty braces give the elements defined values before the loop assigns
  // them.
  std::array<ValueEntry, std::size(kVxVersionEntries)> list{};
  // Rows keep their order, so the same index means the same version kind in both tables.
  for (size_t i = 0; i < list.size(); ++i) {
    list[i] = kVxVersionEntries[i];
    // The row is found by its number and not by its position, so reordering the source table does
    // no harm. The alias is replaced, not added: at i = 1 "serialno" becomes "serial", while the
    // full name and the number stay as copied. This table therefore has no "serialno" alias, and
    // the source table has no "serial".
    if (list[i].number == VX_VERSION_SERIALNO) list[i].alias = "serial";
  }
  // The result initialises a constexpr variable, so the whole loop runs during compilation and the
  // finished array has static storage. The span that refers to it later can rely on that lifetime.
  return list;
}();
// The full names share the VX_PATT_ prefix with the pattern terms in kVxPatttermEntries, but the
// two sets of rows do not overlap. The "pf" in front of each alias belongs to the word: the number
// 5 is reached through "pfrandom", not "random".
constexpr ValueEntry kVxPattEntries[] = {
    {"VX_PATT_CONST", "pfconst", 0},       {"VX_PATT_TOGGLE", "pftoggle", 1},
    {"VX_PATT_COUNTER", "pfcounter", 2},   {"VX_PATT_WALKBIT0", "pfwalkbit0", 3},
    {"VX_PATT_WALKBIT1", "pfwalkbit1", 4}, {"VX_PATT_RANDOM", "pfrandom", 5},
};
// The numbers run from 0 without a gap and follow the row order. They are literals, so moving a
// row does not change what it stands for.
constexpr ValueEntry kVxAddrspaceEntries[] = {
    {"VX_ADDRSPACE_CONFIG", "config", 0},
    {"VX_ADDRSPACE_IO", "io", 1},
    {"VX_ADDRSPACE_MEM", "mem", 2},
};
// The short words here return in kVxFwEntries with other numbers: "exe" is 0 here and 2 there, and
// "ana" is 3 here and 1 there. A command parameter has to be tied to the right table, because a
// wrong one would still find the word.
constexpr ValueEntry kVxReslockEntries[] = {
    {"VX_RESLOCK_EXERCISER", "exe", 0},
    {"VX_RESLOCK_OBSERVER", "obs", 1},
    {"VX_RESLOCK_PERFORMANCE", "per", 2},
    {"VX_RESLOCK_ANALYZER", "ana", 3},
};
// For the literal rows the number is the digit plus a fixed offset. Groups g1 to g8 are 3 plus the
// group, so "numbehg7" is 10, and skipreg2 to skipreg6 are 12 plus the digit, so "skipreg4" is 16.
// Other tables use the same group words with a different offset, so these rows cannot be copied
// across unchanged.
constexpr ValueEntry kVxRigenEntries[] = {
    VX_VALUE(VX_RIGEN_NUMBLK, "numblk"),     VX_VALUE(VX_RIGEN_REPEATBLK, "repeatblk"),
    VX_VALUE(VX_RIGEN_NUMBEH, "numbeh"),     VX_VALUE(VX_RIGEN_NUMBEHG0, "numbehg0"),
    {"VX_RIGEN_NUMBEHG1", "numbehg1", 4},    {"VX_RIGEN_NUMBEHG2", "numbehg2", 5},
    {"VX_RIGEN_NUMBEHG3", "numbehg3", 6},    {"VX_RIGEN_NUMBEHG4", "numbehg4", 7},
    {"VX_RIGEN_NUMBEHG5", "numbehg5", 8},    {"VX_RIGEN_NUMBEHG6", "numbehg6", 9},
    {"VX_RIGEN_NUMBEHG7", "numbehg7", 10},   {"VX_RIGEN_NUMBEHG8", "numbehg8", 11},
    VX_VALUE(VX_RIGEN_NUMBEHG9, "numbehg9"), VX_VALUE(VX_RIGEN_SKIPREG1, "skipreg1"),
    {"VX_RIGEN_SKIPREG2", "skipreg2", 14},   {"VX_RIGEN_SKIPREG3", "skipreg3", 15},
    {"VX_RIGEN_SKIPREG4", "skipreg4", 16},   {"VX_RIGEN_SKIPREG5", "skipreg5", 17},
    {"VX_RIGEN_SKIPREG6", "skipreg6", 18},   VX_VALUE(VX_RIGEN_SKIPREG7, "skipreg7"),
    VX_VALUE(VX_RIGEN_TABORT, "tabort"),     VX_VALUE(VX_RIGEN_IABORT, "iabort"),
    VX_VALUE(VX_RIGEN_MENABLE, "menable"),
};
// The low and high halves of the bus address are separate rows, and both aliases carry a suffix.
// There is no plain "busaddr" here, unlike in kZqtRiblkgapEntries, where that word is the row
// beside "busaddrhi".
constexpr ValueEntry kVxRiblkEntries[] = {
    VX_VALUE(VX_RIBLK_BUSADDR_LO, "busaddrlo"),  VX_VALUE(VX_RIBLK_BUSADDR_HI, "busaddrhi"),
    VX_VALUE(VX_RIBLK_BUSCMD, "buscmd"),         VX_VALUE(VX_RIBLK_BYTEN, "byten"),
    VX_VALUE(VX_RIBLK_INTADDR, "intaddr"),       VX_VALUE(VX_RIBLK_NUMBYTES, "numbytes"),
    VX_VALUE(VX_RIBLK_CONDSTART, "condstart"),   VX_VALUE(VX_RIBLK_COMPLETION, "completion"),
    VX_VALUE(VX_RIBLK_RELAXORDER, "relaxorder"), VX_VALUE(VX_RIBLK_NOSNOOP, "nosnoop"),
    VX_VALUE(VX_RIBLK_RESERVED31, "reserved31"), VX_VALUE(VX_RIBLK_QUEUE, "queue"),
    VX_VALUE(VX_RIBLK_RESOURCE, "resource"),     VX_VALUE(VX_RIBLK_DATACMP, "datacmp"),
};
// Several aliases, such as "queue", "delay", "steps" and "repeat", are also in kVxCibehEntries,
// where they lead to VX_CIBEH constants. The tables have to stay apart even though the words look
// interchangeable.
constexpr ValueEntry kVxRibehEntries[] = {
    VX_VALUE(VX_RIBEH_QUEUE, "queue"),         VX_VALUE(VX_RIBEH_TAG, "tag"),
    VX_VALUE(VX_RIBEH_BYTECOUNT, "bytecount"), VX_VALUE(VX_RIBEH_DISCONNECT, "disconnect"),
    VX_VALUE(VX_RIBEH_DELAY, "delay"),         VX_VALUE(VX_RIBEH_STEPS, "steps"),
    VX_VALUE(VX_RIBEH_REQ64, "req64"),         VX_VALUE(VX_RIBEH_RELREQ, "relreq"),
    VX_VALUE(VX_RIBEH_REPEAT, "repeat"),       VX_VALUE(VX_RIBEH_SKIP, "skip"),
};
// The group number is offset by 1 here, so "numbehg3" is 4, while the same word in kVxRigenEntries
// is 6.
constexpr ValueEntry kVxCtgenEntries[] = {
    VX_VALUE(VX_CTGEN_NUMBEH, "numbeh"),  VX_VALUE(VX_CTGEN_NUMBEHG0, "numbehg0"),
    {"VX_CTGEN_NUMBEHG1", "numbehg1", 2}, {"VX_CTGEN_NUMBEHG2", "numbehg2", 3},
    {"VX_CTGEN_NUMBEHG3", "numbehg3", 4}, VX_VALUE(VX_CTGEN_NUMBEHG4, "numbehg4"),
};
// This has the same aliases as kVxRtbehEntries plus the two split rows, "splitlatency" and
// "splitenable". The shared words still name different constants, VX_CTBEH here and VX_RTBEH
// there.
constexpr ValueEntry kVxCtbehEntries[] = {
    VX_VALUE(VX_CTBEH_DECSPEED, "decspeed"),
    VX_VALUE(VX_CTBEH_ACK64, "ack64"),
    VX_VALUE(VX_CTBEH_INITIAL, "initial"),
    VX_VALUE(VX_CTBEH_LATENCY, "latency"),
    VX_VALUE(VX_CTBEH_SUBSEQ, "subseq"),
    VX_VALUE(VX_CTBEH_SUBSEQPHASE, "subseqphase"),
    VX_VALUE(VX_CTBEH_SPLITLATENCY, "splitlatency"),
    VX_VALUE(VX_CTBEH_SPLITENABLE, "splitenable"),
    VX_VALUE(VX_CTBEH_REPEAT, "repeat"),
};
// The high half comes before the low half in these rows, the reverse of kVxRiblkEntries. Code that
// walks the table must go by the row's name or number and not expect the low half first.
constexpr ValueEntry kVxCtsplitEntries[] = {
    VX_VALUE(VX_CTSPLIT_ADDRMASK_HI, "addrmaskhi"),
    VX_VALUE(VX_CTSPLIT_ADDRMASK_LO, "addrmasklo"),
    VX_VALUE(VX_CTSPLIT_ADDRVAL_HI, "addrvalhi"),
    VX_VALUE(VX_CTSPLIT_ADDRVAL_LO, "addrvallo"),
    VX_VALUE(VX_CTSPLIT_CMDS, "cmds"),
    VX_VALUE(VX_CTSPLIT_DEC, "dec"),
    VX_VALUE(VX_CTSPLIT_QUEUE, "queue"),
};
// The aliases are the constant's last part in lower case with the underscore dropped, so
// TRIG_HISTORY is written "trighistory".
constexpr ValueEntry kVxTraceEntries[] = {
    VX_VALUE(VX_TRACE_HEARTBEATMODE, "heartbeatmode"),
    VX_VALUE(VX_TRACE_HEARTBEATVALUE, "heartbeatvalue"),
    VX_VALUE(VX_TRACE_TRIG_HISTORY, "trighistory"),
};
// The numbers run from 0 to 22 and then jump to 255 for "all". The last number is therefore
// neither an index into this table nor a count of its rows, and code that sizes an array by the
// largest number would get 256 places. Some aliases are cut shorter than the name, such as "para"
// for PARALLEL and "ppi" for PPISTATE.
constexpr ValueEntry kVxFwEntries[] = {
    {"VX_FW_BOOT", "boot", 0},         {"VX_FW_ANALYZER", "ana", 1},
    {"VX_FW_EXERCISER", "exe", 2},     {"VX_FW_PARSE", "parse", 3},
    {"VX_FW_HAL", "hal", 4},           {"VX_FW_EDITSET", "edit", 5},
    {"VX_FW_HOSTINT", "host", 6},      {"VX_FW_ZQT", "zqt", 7},
    {"VX_FW_WDX", "wdx", 8},           {"VX_FW_RS232", "rs232", 9},
    {"VX_FW_PARALLEL", "para", 10},    {"VX_FW_PCI", "pci", 11},
    {"VX_FW_DECODE", "dec", 12},       {"VX_FW_SERVICES", "service", 13},
    {"VX_FW_PERF", "perf", 14},        {"VX_FW_TRACEINOUT", "trace", 15},
    {"VX_FW_STACK", "stack", 16},      {"VX_FW_SYSTEM", "system", 17},
    {"VX_FW_APPLICATION", "appl", 18}, {"VX_FW_PSOS", "psos", 19},
    {"VX_FW_PPISTATE", "ppi", 20},     {"VX_FW_PPIOTHER", "ppiother", 21},
    {"VX_FW_PORTS", "ports", 22},      {"VX_FW_ALL", "all", 255},
};
// The alias "fba" is also in kVxPerfgenEntries, where it selects the VX_PERFGEN constant.
constexpr ValueEntry kVxTriggenEntries[] = {
    VX_VALUE(VX_TRIGGEN_FBA, "fba"),
    VX_VALUE(VX_TRIGGEN_FBB, "fbb"),
};
// Both aliases are repeated in kVxPerftranEntries. The word alone does not tell which set of
// constants is meant, so the choice of table has to.
constexpr ValueEntry kVxTrigtranEntries[] = {
    VX_VALUE(VX_TRIGTRAN_STATE, "state"),
    VX_VALUE(VX_TRIGTRAN_NEXTSTATE, "nextstate"),
};
// "x", "fbadec" and "fbaload" are shared with kVxPerfcondEntries. The "fbb" rows are in this table
// and not in that one.
constexpr ValueEntry kVxTrigcondEntries[] = {
    VX_VALUE(VX_TRIGCOND_X, "x"),
    VX_VALUE(VX_TRIGCOND_TRIG, "trig"),
    VX_VALUE(VX_TRIGCOND_SQ, "sq"),
    VX_VALUE(VX_TRIGCOND_FBADEC, "fbadec"),
    VX_VALUE(VX_TRIGCOND_FBALOAD, "fbaload"),
    VX_VALUE(VX_TRIGCOND_FBBDEC, "fbbdec"),
    VX_VALUE(VX_TRIGCOND_FBBLOAD, "fbbload"),
};
// The mixed case is part of the constants' own spelling: VX_SIG_AD64 is upper case to the end and
// VX_SIG_trigio0 is not. VX_VALUE is given the identifier itself and C++ identifiers are
// case-sensitive, so changing the case of a row to make the list uniform would break the build.
constexpr ValueEntry kVxSigEntries[] = {
    VX_VALUE(VX_SIG_AD64_2, ""),
    VX_VALUE(VX_SIG_AD32_2, ""),
    VX_VALUE(VX_SIG_AD64, ""),
    VX_VALUE(VX_SIG_AD32, ""),
    VX_VALUE(VX_SIG_FRAME, ""),
    VX_VALUE(VX_SIG_IRDY, ""),
    VX_VALUE(VX_SIG_TRDY, ""),
    VX_VALUE(VX_SIG_DEVSEL, ""),
    VX_VALUE(VX_SIG_IDSEL, ""),
    VX_VALUE(VX_SIG_STOP, ""),
    VX_VALUE(VX_SIG_REQ, ""),
    VX_VALUE(VX_SIG_GNT, ""),
    VX_VALUE(VX_SIG_PERR, ""),
    VX_VALUE(VX_SIG_SERR, ""),
    VX_VALUE(VX_SIG_PAR, ""),
    VX_VALUE(VX_SIG_RST, ""),
    VX_VALUE(VX_SIG_INTA, ""),
    VX_VALUE(VX_SIG_INTB, ""),
    VX_VALUE(VX_SIG_INTC, ""),
    VX_VALUE(VX_SIG_INTD, ""),
    VX_VALUE(VX_SIG_CBE3_0, ""),
    VX_VALUE(VX_SIG_CBE7_4, ""),
    VX_VALUE(VX_SIG_LOCK, ""),
    VX_VALUE(VX_SIG_PAR64, ""),
    VX_VALUE(VX_SIG_REQ64, ""),
    VX_VALUE(VX_SIG_ACK64, ""),
    VX_VALUE(VX_SIG_trigio0, ""),
    VX_VALUE(VX_SIG_trigio1, ""),
    VX_VALUE(VX_SIG_trigio2, ""),
    VX_VALUE(VX_SIG_trigio3, ""),
    VX_VALUE(VX_SIG_bstate, ""),
    VX_VALUE(VX_SIG_decode, ""),
    VX_VALUE(VX_SIG_term, ""),
    VX_VALUE(VX_SIG_xact_cmd, ""),
    VX_VALUE(VX_SIG_xact_tran64, ""),
    VX_VALUE(VX_SIG_ri_act, ""),
    VX_VALUE(VX_SIG_ct_act, ""),
    VX_VALUE(VX_SIG_ci_act, ""),
    VX_VALUE(VX_SIG_rt_act, ""),
    VX_VALUE(VX_SIG_ri_done, ""),
    VX_VALUE(VX_SIG_proterr, ""),
    VX_VALUE(VX_SIG_dcomperr, ""),
    VX_VALUE(VX_SIG_spliterr, ""),
    VX_VALUE(VX_SIG_c_rule0, ""),
    VX_VALUE(VX_SIG_c_rule1, ""),
    VX_VALUE(VX_SIG_c_rule2, ""),
    VX_VALUE(VX_SIG_c_rule3, ""),
    VX_VALUE(VX_SIG_ri_split_pending, ""),
    VX_VALUE(VX_SIG_pcix_men, ""),
    VX_VALUE(VX_SIG_ad_act, ""),
    VX_VALUE(VX_SIG_gap, ""),
    VX_VALUE(VX_SIG_gap_count, ""),
    VX_VALUE(VX_SIG_addr_phase_occ, ""),
    VX_VALUE(VX_SIG_NO_LABEL, ""),
};
// The numbers run from 0 to 56 without a gap and match each row's position. Within a family the
// number is a base plus the rule's digit: the sem rules start at 39, so "sem_11" is 39 + 11 = 50,
// and the next family, ecc, starts at 53. As the numbers are literals, a rule inserted in the
// middle would mean renumbering the rows after it by hand. The aliases keep their underscores,
// unlike those of most other tables.
constexpr ValueEntry kVxObsruleEntries[] = {
    {"VX_OBSRULE_INITIATOR_0", "initiator_0", 0},
    {"VX_OBSRULE_INITIATOR_1", "initiator_1", 1},
    {"VX_OBSRULE_INITIATOR_2", "initiator_2", 2},
    {"VX_OBSRULE_INITIATOR_3", "initiator_3", 3},
    {"VX_OBSRULE_TARGET_0", "target_0", 4},
    {"VX_OBSRULE_TARGET_1", "target_1", 5},
    {"VX_OBSRULE_TARGET_2", "target_2", 6},
    {"VX_OBSRULE_TARGET_3", "target_3", 7},
    {"VX_OBSRULE_TARGET_4", "target_4", 8},
    {"VX_OBSRULE_TARGET_5", "target_5", 9},
    {"VX_OBSRULE_TARGET_6", "target_6", 10},
    {"VX_OBSRULE_FRAME_0", "frame_0", 11},
    {"VX_OBSRULE_FRAME_1", "frame_1", 12},
    {"VX_OBSRULE_IRDY_0", "irdy_0", 13},
    {"VX_OBSRULE_IRDY_1", "irdy_1", 14},
    {"VX_OBSRULE_IRDY_2", "irdy_2", 15},
    {"VX_OBSRULE_IRDY_3", "irdy_3", 16},
    {"VX_OBSRULE_TRDY_0", "trdy_0", 17},
    {"VX_OBSRULE_TRDY_1", "trdy_1", 18},
    {"VX_OBSRULE_DEVSEL_0", "devsel_0", 19},
    {"VX_OBSRULE_DEVSEL_1", "devsel_1", 20},
    {"VX_OBSRULE_DEVSEL_2", "devsel_2", 21},
    {"VX_OBSRULE_DEVSEL_3", "devsel_3", 22},
    {"VX_OBSRULE_DEVSEL_4", "devsel_4", 23},
    {"VX_OBSRULE_STOP_0", "stop_0", 24},
    {"VX_OBSRULE_LAT_0", "lat_0", 25},
    {"VX_OBSRULE_LAT_1", "lat_1", 26},
    {"VX_OBSRULE_W64_0", "w64_0", 27},
    {"VX_OBSRULE_W64_1", "w64_1", 28},
    {"VX_OBSRULE_W64_2", "w64_2", 29},
    {"VX_OBSRULE_W64_3", "w64_3", 30},
    {"VX_OBSRULE_W64_4", "w64_4", 31},
    {"VX_OBSRULE_PAR_0", "par_0", 32},
    {"VX_OBSRULE_PAR_1", "par_1", 33},
    {"VX_OBSRULE_PAR_2", "par_2", 34},
    {"VX_OBSRULE_PAR_3", "par_3", 35},
    {"VX_OBSRULE_PAR_4", "par_4", 36},
    {"VX_OBSRULE_PAR_5", "par_5", 37},
    {"VX_OBSRULE_PAR_6", "par_6", 38},
    {"VX_OBSRULE_SEM_0", "sem_0", 39},
    {"VX_OBSRULE_SEM_1", "sem_1", 40},
    {"VX_OBSRULE_SEM_2", "sem_2", 41},
    {"VX_OBSRULE_SEM_3", "sem_3", 42},
    {"VX_OBSRULE_SEM_4", "sem_4", 43},
    {"VX_OBSRULE_SEM_5", "sem_5", 44},
    {"VX_OBSRULE_SEM_6", "sem_6", 45},
    {"VX_OBSRULE_SEM_7", "sem_7", 46},
    {"VX_OBSRULE_SEM_8", "sem_8", 47},
    {"VX_OBSRULE_SEM_9", "sem_9", 48},
    {"VX_OBSRULE_SEM_10", "sem_10", 49},
    {"VX_OBSRULE_SEM_11", "sem_11", 50},
    {"VX_OBSRULE_SEM_12", "sem_12", 51},
    {"VX_OBSRULE_SEM_13", "sem_13", 52},
    {"VX_OBSRULE_ECC_0", "ecc_0", 53},
    {"VX_OBSRULE_ECC_1", "ecc_1", 54},
    {"VX_OBSRULE_ECC_2", "ecc_2", 55},
    {"VX_OBSRULE_ECC_3", "ecc_3", 56},
};
// These rows name the constants and hold no literal numbers, so a change to a constant's value is
// picked up when this file is recompiled.
constexpr ValueEntry kVxPortEntries[] = {
    VX_VALUE(VX_PORT_RS232, ""),    VX_VALUE(VX_PORT_PARALLEL, ""),   VX_VALUE(VX_PORT_FASTHIF, ""),
    VX_VALUE(VX_PORT_PCI_CONF, ""), VX_VALUE(VX_PORT_PCI_IO, ""),     VX_VALUE(VX_PORT_USB, ""),
    VX_VALUE(VX_PORT_OFFLINE, ""),  VX_VALUE(VX_PORT_PRODUCTION, ""), VX_VALUE(VX_PORT_COUNT, ""),
    VX_VALUE(VX_PORT_CURRENT, ""),  VX_VALUE(VX_PORT_UNKNOWN, ""),
};
// Trigger and performance set-ups have parallel tables: this one matches kVxTriggenEntries in
// "fba" but has "ctramode" where the other has "fbb".
constexpr ValueEntry kVxPerfgenEntries[] = {
    VX_VALUE(VX_PERFGEN_FBA, "fba"),
    VX_VALUE(VX_PERFGEN_CTRAMODE, "ctramode"),
};
constexpr ValueEntry kVxPerftranEntries[] = {
    VX_VALUE(VX_PERFTRAN_STATE, "state"),
    VX_VALUE(VX_PERFTRAN_NEXTSTATE, "nextstate"),
};
// The counter rows "ctrainc" and "ctrbinc" take the place of the "trig" and "sq" rows of
// kVxTrigcondEntries.
constexpr ValueEntry kVxPerfcondEntries[] = {
    VX_VALUE(VX_PERFCOND_X, "x"),
    VX_VALUE(VX_PERFCOND_CTRAINC, "ctrainc"),
    VX_VALUE(VX_PERFCOND_CTRBINC, "ctrbinc"),
    VX_VALUE(VX_PERFCOND_FBADEC, "fbadec"),
    VX_VALUE(VX_PERFCOND_FBALOAD, "fbaload"),
};
// The digits in the aliases do not follow the row order: "bus2" and "bus3" come after the two cond
// rows. The one literal number, 13 for "tran0", equals that row's position counted from 0. These
// are terms of a pattern, and words such as "pfconst" from kVxPattEntries are not found here.
constexpr ValueEntry kVxPatttermEntries[] = {
    VX_VALUE(VX_PATT_BUS0, "bus0"),   VX_VALUE(VX_PATT_BUS1, "bus1"),
    VX_VALUE(VX_PATT_COND0, "cond0"), VX_VALUE(VX_PATT_COND1, "cond1"),
    VX_VALUE(VX_PATT_BUS2, "bus2"),   VX_VALUE(VX_PATT_BUS3, "bus3"),
    VX_VALUE(VX_PATT_OBS0, "obs0"),   VX_VALUE(VX_PATT_OBS1, "obs1"),
    VX_VALUE(VX_PATT_OBS2, "obs2"),   VX_VALUE(VX_PATT_OBS3, "obs3"),
    VX_VALUE(VX_PATT_OBS4, "obs4"),   VX_VALUE(VX_PATT_OBS5, "obs5"),
    VX_VALUE(VX_PATT_ERR0, "err0"),   {"VX_PATT_TRAN0", "tran0", 13},
};
// VX_DEC_RT has the alias "rtdec", so the alias cannot be worked out by stripping the prefix from
// the constant's name.
constexpr ValueEntry kVxDecEntries[] = {
    VX_VALUE(VX_DEC_BAR0, "bar0"),     VX_VALUE(VX_DEC_BAR1, "bar1"),
    VX_VALUE(VX_DEC_BAR2, "bar2"),     VX_VALUE(VX_DEC_BAR3, "bar3"),
    VX_VALUE(VX_DEC_BAR4, "bar4"),     VX_VALUE(VX_DEC_BAR5, "bar5"),
    VX_VALUE(VX_DEC_EXPROM, "exprom"), VX_VALUE(VX_DEC_RT, "rtdec"),
    VX_VALUE(VX_DEC_CONFIG, "config"),
};
// "baseaddr" has no "lo" suffix although a "baseaddrhi" row stands next to it. The bus address
// rows of kVxRiblkEntries mark both halves.
constexpr ValueEntry kVxDecpEntries[] = {
    VX_VALUE(VX_DECP_SIZE, "size"),
    VX_VALUE(VX_DECP_PREFETCH, "prefetch"),
    VX_VALUE(VX_DECP_LOCATION, "location"),
    VX_VALUE(VX_DECP_BASEADDR, "baseaddr"),
    VX_VALUE(VX_DECP_BASEADDR_HI, "baseaddrhi"),
    VX_VALUE(VX_DECP_RESOURCE, "resource"),
    VX_VALUE(VX_DECP_RESBASE, "resbase"),
    VX_VALUE(VX_DECP_RESSIZE, "ressize"),
    VX_VALUE(VX_DECP_COMPARE, "compare"),
};
// The aliases keep the err, int and trig part of the name because the words after it repeat.
// Without it "errnum", "intnum" and "trignum" would become three rows with the alias "num", and
// the source rows would collide in the same way.
constexpr ValueEntry kVxEgenEntries[] = {
    VX_VALUE(VX_EGEN_COMPLIANT, "compliant"),  VX_VALUE(VX_EGEN_ERR_SOURCE, "errsource"),
    VX_VALUE(VX_EGEN_ERR_NUM, "errnum"),       VX_VALUE(VX_EGEN_ERR_PHASE, "errphase"),
    VX_VALUE(VX_EGEN_ERR_WRPAR, "errwrpar"),   VX_VALUE(VX_EGEN_ERR_WRPAR64, "errwrpar64"),
    VX_VALUE(VX_EGEN_ERR_PERR, "errperr"),     VX_VALUE(VX_EGEN_ERR_SERR, "errserr"),
    VX_VALUE(VX_EGEN_ERR_ECC, "errecc"),       VX_VALUE(VX_EGEN_ERR_SUBPHASE, "errsubphase"),
    VX_VALUE(VX_EGEN_INT_SOURCE, "intsource"), VX_VALUE(VX_EGEN_INT_NUM, "intnum"),
    VX_VALUE(VX_EGEN_INT_DELAYA, "intdelaya"), VX_VALUE(VX_EGEN_INT_DELAYB, "intdelayb"),
    VX_VALUE(VX_EGEN_INT_DELAYC, "intdelayc"), VX_VALUE(VX_EGEN_INT_DELAYD, "intdelayd"),
    VX_VALUE(VX_EGEN_INT_RDONE, "intrdone"),   VX_VALUE(VX_EGEN_TRIG_SOURCE, "trigsource"),
    VX_VALUE(VX_EGEN_TRIG_NUM, "trignum"),     VX_VALUE(VX_EGEN_ARB, "arb"),
    VX_VALUE(VX_EGEN_ARBRI, "arbri"),          VX_VALUE(VX_EGEN_ARBCI, "arbci"),
    VX_VALUE(VX_EGEN_DATAGEN, "datagen"),      VX_VALUE(VX_EGEN_DATAFIX, "datafix"),
    VX_VALUE(VX_EGEN_PARTCOMP, "partcomp"),    VX_VALUE(VX_EGEN_DATASEED, "dataseed"),
};
// The attribute and address words appear again in kVxCibehEntries with other numbers: "attr25" is
// 15 here and 5 there. The group rows are offset by 1, so "numbehg7" is 8, against 10 in
// kVxRigenEntries. "mesad" is a contraction and does not follow from MESSAGE_AD by dropping the
// underscore.
constexpr ValueEntry kVxCigenEntries[] = {
    VX_VALUE(VX_CIGEN_NUMBEH, "numbeh"),    VX_VALUE(VX_CIGEN_NUMBEHG0, "numbehg0"),
    {"VX_CIGEN_NUMBEHG1", "numbehg1", 2},   {"VX_CIGEN_NUMBEHG2", "numbehg2", 3},
    {"VX_CIGEN_NUMBEHG3", "numbehg3", 4},   {"VX_CIGEN_NUMBEHG4", "numbehg4", 5},
    {"VX_CIGEN_NUMBEHG5", "numbehg5", 6},   {"VX_CIGEN_NUMBEHG6", "numbehg6", 7},
    {"VX_CIGEN_NUMBEHG7", "numbehg7", 8},   VX_VALUE(VX_CIGEN_NUMBEHG8, "numbehg8"),
    VX_VALUE(VX_CIGEN_MESSAGE_AD, "mesad"), VX_VALUE(VX_CIGEN_ADDR7, "addr7"),
    VX_VALUE(VX_CIGEN_ADDR30, "addr30"),    VX_VALUE(VX_CIGEN_ADDR31, "addr31"),
    VX_VALUE(VX_CIGEN_ATTR24, "attr24"),    {"VX_CIGEN_ATTR25", "attr25", 15},
    {"VX_CIGEN_ATTR26", "attr26", 16},      {"VX_CIGEN_ATTR27", "attr27", 17},
    VX_VALUE(VX_CIGEN_ATTR28, "attr28"),
};
// The three literal rows are the digits 25 to 27 less 20, so "attr27" is 7. In kVxCigenEntries the
// same words are 10 higher.
constexpr ValueEntry kVxCibehEntries[] = {
    VX_VALUE(VX_CIBEH_QUEUE, "queue"),         VX_VALUE(VX_CIBEH_ADDR7, "addr7"),
    VX_VALUE(VX_CIBEH_ADDR30, "addr30"),       VX_VALUE(VX_CIBEH_ADDR31, "addr31"),
    VX_VALUE(VX_CIBEH_ATTR24, "attr24"),       {"VX_CIBEH_ATTR25", "attr25", 5},
    {"VX_CIBEH_ATTR26", "attr26", 6},          {"VX_CIBEH_ATTR27", "attr27", 7},
    VX_VALUE(VX_CIBEH_ATTR28, "attr28"),       VX_VALUE(VX_CIBEH_ERRMESSAGE, "errmessage"),
    VX_VALUE(VX_CIBEH_PARTITION, "partition"), VX_VALUE(VX_CIBEH_CONDSTART, "condstart"),
    VX_VALUE(VX_CIBEH_DELAY, "delay"),         VX_VALUE(VX_CIBEH_STEPS, "steps"),
    VX_VALUE(VX_CIBEH_REQ64, "req64"),         VX_VALUE(VX_CIBEH_RELREQ, "relreq"),
    VX_VALUE(VX_CIBEH_REPEAT, "repeat"),
};
// The aliases and literal numbers are the same as in kVxCtgenEntries, "numbehg1" being 2 in both,
// but the full names differ, so a full name from one table is not found in the other.
constexpr ValueEntry kVxRtgenEntries[] = {
    VX_VALUE(VX_RTGEN_NUMBEH, "numbeh"),  VX_VALUE(VX_RTGEN_NUMBEHG0, "numbehg0"),
    {"VX_RTGEN_NUMBEHG1", "numbehg1", 2}, {"VX_RTGEN_NUMBEHG2", "numbehg2", 3},
    {"VX_RTGEN_NUMBEHG3", "numbehg3", 4}, VX_VALUE(VX_RTGEN_NUMBEHG4, "numbehg4"),
};
constexpr ValueEntry kVxRtbehEntries[] = {
    VX_VALUE(VX_RTBEH_DECSPEED, "decspeed"), VX_VALUE(VX_RTBEH_ACK64, "ack64"),
    VX_VALUE(VX_RTBEH_INITIAL, "initial"),   VX_VALUE(VX_RTBEH_LATENCY, "latency"),
    VX_VALUE(VX_RTBEH_SUBSEQ, "subseq"),     VX_VALUE(VX_RTBEH_SUBSEQPHASE, "subseqphase"),
    VX_VALUE(VX_RTBEH_REPEAT, "repeat"),
};
// The trigger lines have two runs of rows, one for the mode and one for the output. In the literal
// rows the mode is 3 plus the line and the output is 7 plus the line, so "trigio2mode" is 5 and
// "trigio2out" is 9.
constexpr ValueEntry kVxBoardEntries[] = {
    VX_VALUE(VX_BOARD_RESPECTBIOS, "respectbios"),
    VX_VALUE(VX_BOARD_BUSCLOCK, "busclock"),
    VX_VALUE(VX_BOARD_DISPLAY, "display"),
    VX_VALUE(VX_BOARD_TRIGIO0_MODE, "trigio0mode"),
    {"VX_BOARD_TRIGIO1_MODE", "trigio1mode", 4},
    {"VX_BOARD_TRIGIO2_MODE", "trigio2mode", 5},
    VX_VALUE(VX_BOARD_TRIGIO3_MODE, "trigio3mode"),
    VX_VALUE(VX_BOARD_TRIGIO0_OUT, "trigio0out"),
    {"VX_BOARD_TRIGIO1_OUT", "trigio1out", 8},
    {"VX_BOARD_TRIGIO2_OUT", "trigio2out", 9},
    VX_VALUE(VX_BOARD_TRIGIO3_OUT, "trigio3out"),
    VX_VALUE(VX_BOARD_PCIXCAP, "pcixcap"),
    VX_VALUE(VX_BOARD_M66EN, "m66en"),
};
// The numbers are plain choices and not bits to be combined: 1 for "ribeh" and 2 for "ctbeh" would
// add up to 3, which is "cibeh". "all" is simply the next number, 7, whereas the word "all" in
// kVxFwEntries is 255.
constexpr ValueEntry kVxSelftstEntries[] = {
    {"VX_SELFTST_RIBLK", "riblk", 0}, {"VX_SELFTST_RIBEH", "ribeh", 1},
    {"VX_SELFTST_CTBEH", "ctbeh", 2}, {"VX_SELFTST_CIBEH", "cibeh", 3},
    {"VX_SELFTST_RTBEH", "rtbeh", 4}, {"VX_SELFTST_DATA", "data", 5},
    {"VX_SELFTST_TRACE", "trace", 6}, {"VX_SELFTST_ALL", "all", 7},
};
// The aliases mostly drop the CMP, ERR, TRC and DIAG part of the name, so these groups share one
// set of words. A new row needs an alias that is unused in the whole table: "status", for
// instance, is already taken by VX_STAT_DIAG_STATUS. The literal numbers 1 to 17 are the compare
// results after "fail", and ACTUAL is shortened to "act" in two of them.
constexpr ValueEntry kVxStatEntries[] = {
    VX_VALUE(VX_STAT_CMP_FAIL, "fail"),
    {"VX_STAT_CMP_CMD", "cmd", 1},
    {"VX_STAT_CMP_ADDR_HI", "addrhi", 2},
    {"VX_STAT_CMP_ADDR_LO", "addrlo", 3},
    {"VX_STAT_CMP_EXTCMD", "extcmd", 4},
    {"VX_STAT_CMP_ATTR_LO", "attrlo", 5},
    {"VX_STAT_CMP_ACTUAL_HI", "acthi", 6},
    {"VX_STAT_CMP_ACTUAL_LO", "actlo", 7},
    {"VX_STAT_CMP_REF_HI", "refhi", 8},
    {"VX_STAT_CMP_REF_LO", "reflo", 9},
    {"VX_STAT_CMP_DATAPHASE", "dataphase", 10},
    {"VX_STAT_CMP_DATASUBPHASE", "datasubphase", 11},
    {"VX_STAT_CMP_BEATTR", "beattr", 12},
    {"VX_STAT_CMP_BEDATA", "bedata", 13},
    {"VX_STAT_CMP_XFERSIZE", "xfersize", 14},
    {"VX_STAT_CMP_ICMP", "icmp", 15},
    {"VX_STAT_CMP_TCMP", "tcmp", 16},
    {"VX_STAT_CMP_RESOURCE", "resource", 17},
    VX_VALUE(VX_STAT_ERR_PERR, "perr"),
    VX_VALUE(VX_STAT_ERR_SERR, "serr"),
    VX_VALUE(VX_STAT_ERR_WRPAR, "wrpar"),
    VX_VALUE(VX_STAT_ERR_WRPAR64, "wrpar64"),
    VX_VALUE(VX_STAT_INTA, "inta"),
    VX_VALUE(VX_STAT_INTB, "intb"),
    VX_VALUE(VX_STAT_INTC, "intc"),
    VX_VALUE(VX_STAT_INTD, "intd"),
    VX_VALUE(VX_STAT_OBS_ERR, "obserr"),
    VX_VALUE(VX_STAT_TRC_RUNNING, "running"),
    VX_VALUE(VX_STAT_TRC_TRIGGER, "trigger"),
    VX_VALUE(VX_STAT_TRC_MEMFULL, "memfull"),
    VX_VALUE(VX_STAT_TRC_TRIGPOS, "trigpos"),
    VX_VALUE(VX_STAT_TRC_LINES, "lines"),
    VX_VALUE(VX_STAT_PCIXPOWER, "pcixpower"),
    VX_VALUE(VX_STAT_PCIXMODE, "pcixmode"),
    VX_VALUE(VX_STAT_PCIRESET, "pcireset"),
    VX_VALUE(VX_STAT_RESETCODE, "resetcode"),
    VX_VALUE(VX_STAT_LASTRESET, "lastreset"),
    VX_VALUE(VX_STAT_BUSSPEED, "busspeed"),
    VX_VALUE(VX_STAT_PLLSPEED, "pllspeed"),
    VX_VALUE(VX_STAT_BUSWIDTH, "buswidth"),
    VX_VALUE(VX_STAT_PIGGYBACKID, "piggybackid"),
    VX_VALUE(VX_STAT_TRIGIO, "trigio"),
    VX_VALUE(VX_STAT_INVISIBLE, "invisible"),
    VX_VALUE(VX_STAT_USRSETT, "usrsett"),
    VX_VALUE(VX_STAT_STDRECOVR, "stdrecovr"),
    VX_VALUE(VX_STAT_IABORT, "iabort"),
    VX_VALUE(VX_STAT_TABORT, "tabort"),
    VX_VALUE(VX_STAT_TEST, "test"),
    VX_VALUE(VX_STAT_CFGSTAT, "cfgstat"),
    VX_VALUE(VX_STAT_CLK, "clk"),
    VX_VALUE(VX_STAT_SPLITFAIL, "splitfail"),
    VX_VALUE(VX_STAT_DIAG_ASICTEMP, "asictemp"),
    VX_VALUE(VX_STAT_DIAG_LM87TEMP, "lm87temp"),
    VX_VALUE(VX_STAT_DIAG_V5, "v5"),
    VX_VALUE(VX_STAT_DIAG_V12, "v12"),
    VX_VALUE(VX_STAT_DIAG_VIO, "vio"),
    VX_VALUE(VX_STAT_DIAG_VCC, "vcc"),
    VX_VALUE(VX_STAT_DIAG_VCORE, "vcore"),
    VX_VALUE(VX_STAT_DIAG_VCCP2, "vccp2"),
    VX_VALUE(VX_STAT_DIAG_VBOARD, "vboard"),
    VX_VALUE(VX_STAT_DIAG_STATUS, "status"),
    VX_VALUE(VX_STAT_DIAG_FANSPEED, "fanspeed"),
};
// Unlike the VX tables above, most of these aliases contain capitals. A lookup has to ignore case
// if "seed" is to match "Seed", and "useriblk" is lower case even though its neighbours are not.
constexpr ValueEntry kZqtGenEntries[] = {
    VX_VALUE(VXZQT_GEN_USE_RIBLK, "useriblk"),
    VX_VALUE(VXZQT_GEN_USE_RIBEH, "UseRIBeh"),
    VX_VALUE(VXZQT_GEN_USE_RTBEH, "UseRTBeh"),
    VX_VALUE(VXZQT_GEN_USE_CTBEH, "UseCTBeh"),
    VX_VALUE(VXZQT_GEN_USE_CIBEH, "UseCIBeh"),
    VX_VALUE(VXZQT_GEN_ALGORITHM, "Alg"),
    VX_VALUE(VXZQT_GEN_PRESET, "Preset"),
    VX_VALUE(VXZQT_GEN_LEVEL, "Level"),
    VX_VALUE(VXZQT_GEN_BUSSPEED, "BusSpeed"),
    VX_VALUE(VXZQT_GEN_BUSWIDTH, "BusWidth"),
    VX_VALUE(VXZQT_GEN_SEED, "Seed"),
    VX_VALUE(VXZQT_GEN_XFERCLKS, "XferClks"),
    VX_VALUE(VXZQT_GEN_ADBLIMITATION, "ADBLimitation"),
};
// These aliases start with a capital, as in the table for the general settings.
constexpr ValueEntry kZqtReportEntries[] = {
    VX_VALUE(VXZQT_REPORT_CARDAPI, "Cardapi"),
    VX_VALUE(VXZQT_REPORT_CONTENTS, "Contents"),
};
// Both words are also in kZqtRiblkpermEntries, where they stand for the VXZQT_RIBLKPERM constants.
constexpr ValueEntry kZqtBehpermEntries[] = {
    VX_VALUE(VXZQT_BEHPERM_FIRSTPERM, "firstperm"),
    VX_VALUE(VXZQT_BEHPERM_TUPLES, "tuples"),
};
// The results the behaviour parts carry: the requester initiator all of
// these, the other parts the first two.
constexpr ValueEntry kZqtRiBehresEntries[] = {
    VX_VALUE(VXZQT_BEHRES_LASTPERM, "lastperm"),
    VX_VALUE(VXZQT_BEHRES_TUPLES_LASTPERM, "tupleslastperm"),
    VX_VALUE(VXZQT_BEHRES_DATA, "data"),
    VX_VALUE(VXZQT_BEHRES_TUPLES_DATA, "tuplesdata"),
    VX_VALUE(VXZQT_BEHRES_RUNS, "runs"),
    VX_VALUE(VXZQT_BEHRES_TUPLES_RUNS, "tuplesruns"),
};
// The number of leading rows that the shorter span takes from the table above. It works by
// position, so "lastperm" and "tupleslastperm" must stay the first two rows; a row inserted before
// them would push one of them out of the shorter list without a compile error.
constexpr size_t kPartBehresCount = 2;
// The first and last permutation are kept in different tables: "firstperm" is a setting here, and
// "lastperm" is a result in kZqtRiblkresEntries.
constexpr ValueEntry kZqtRiblkpermEntries[] = {
    VX_VALUE(VXZQT_RIBLKPERM_DIRECTION, "direction"),
    VX_VALUE(VXZQT_RIBLKPERM_BUSADDR_LO, "busaddrlo"),
    VX_VALUE(VXZQT_RIBLKPERM_BUSADDR_HI, "busaddrhi"),
    VX_VALUE(VXZQT_RIBLKPERM_INTADDR, "intaddr"),
    VX_VALUE(VXZQT_RIBLKPERM_RESOURCE, "resource"),
    VX_VALUE(VXZQT_RIBLKPERM_BLOCKSIZE, "blocksize"),
    VX_VALUE(VXZQT_RIBLKPERM_FILLGAPS, "fillgaps"),
    VX_VALUE(VXZQT_RIBLKPERM_FIRSTPERM, "firstperm"),
    VX_VALUE(VXZQT_RIBLKPERM_STARTOFFSET, "startoffset"),
    VX_VALUE(VXZQT_RIBLKPERM_SIZELIMIT, "sizelimit"),
    VX_VALUE(VXZQT_RIBLKPERM_TUPLES, "tuples"),
};
// Apart from "align", these aliases repeat words from kVxRiblkEntries, but they lead to the
// VXZQT_RIBLK constants and not to the VX_RIBLK ones.
constexpr ValueEntry kZqtRiblkEntries[] = {
    VX_VALUE(VXZQT_RIBLK_ALIGN, "align"),           VX_VALUE(VXZQT_RIBLK_BUSCMD, "buscmd"),
    VX_VALUE(VXZQT_RIBLK_BYTEN, "byten"),           VX_VALUE(VXZQT_RIBLK_NUMBYTES, "numbytes"),
    VX_VALUE(VXZQT_RIBLK_RELAXORDER, "relaxorder"), VX_VALUE(VXZQT_RIBLK_NOSNOOP, "nosnoop"),
};
// The two literal numbers, 2 and 3, equal their rows' positions counted from 0. A change to the
// library's numbering would reach the VX_VALUE rows on a rebuild, but these two would have to be
// edited.
constexpr ValueEntry kZqtRiblkresEntries[] = {
    VX_VALUE(VXZQT_RIBLKRES_LASTPERM, "lastperm"),
    VX_VALUE(VXZQT_RIBLKRES_ACTUALSIZE, "actualsize"),
    {"VXZQT_RIBLKRES_TIME", "time", 2},
    {"VXZQT_RIBLKRES_TUPLES_TIME", "tuplestime", 3},
    VX_VALUE(VXZQT_RIBLKRES_NUMGAPS, "numgaps"),
    VX_VALUE(VXZQT_RIBLKRES_NUMSKIPPED, "numskipped"),
};
// The rows are numbered 0 to 4 by literals alone, so nothing in this table follows a library
// constant.
constexpr ValueEntry kZqtRiblkgapEntries[] = {
    {"VXZQT_RIBLKGAP_BUSADDR", "busaddr", 0},   {"VXZQT_RIBLKGAP_BUSADDRHI", "busaddrhi", 1},
    {"VXZQT_RIBLKGAP_BUSCMD", "buscmd", 2},     {"VXZQT_RIBLKGAP_BYTEN", "byten", 3},
    {"VXZQT_RIBLKGAP_NUMBYTES", "numbytes", 4},
};

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives these
// spans external linkage so that other files can use them. A span holds a pointer and a length and
// owns nothing, which works because the arrays have static storage. The initialisers are constant
// expressions, so the spans are ready before any dynamic initialisation runs, even for static
// objects in other files.
extern const std::span<const ValueEntry> kVxAgen = kVxAgenEntries;
extern const std::span<const ValueEntry> kVxCardapi = kVxCardapiEntries;
extern const std::span<const ValueEntry> kVxVersion = kVxVersionEntries;
// This span views the array computed above and not the plain version table. Choose it where
// "serial" must be accepted, and kVxVersion where "serialno" is the expected word.
extern const std::span<const ValueEntry> kVxVersionSerial = kVxVersionSerialEntries;
extern const std::span<const ValueEntry> kVxPatt = kVxPattEntries;
extern const std::span<const ValueEntry> kVxAddrspace = kVxAddrspaceEntries;
extern const std::span<const ValueEntry> kVxReslock = kVxReslockEntries;
extern const std::span<const ValueEntry> kVxRigen = kVxRigenEntries;
extern const std::span<const ValueEntry> kVxRiblk = kVxRiblkEntries;
extern const std::span<const ValueEntry> kVxRibeh = kVxRibehEntries;
extern const std::span<const ValueEntry> kVxCtgen = kVxCtgenEntries;
extern const std::span<const ValueEntry> kVxCtbeh = kVxCtbehEntries;
extern const std::span<const ValueEntry> kVxCtsplit = kVxCtsplitEntries;
extern const std::span<const ValueEntry> kVxTrace = kVxTraceEntries;
extern const std::span<const ValueEntry> kVxFw = kVxFwEntries;
extern const std::span<const ValueEntry> kVxTriggen = kVxTriggenEntries;
extern const std::span<const ValueEntry> kVxTrigtran = kVxTrigtranEntries;
extern const std::span<const ValueEntry> kVxTrigcond = kVxTrigcondEntries;
extern const std::span<const ValueEntry> kVxSig = kVxSigEntries;
extern const std::span<const ValueEntry> kVxObsrule = kVxObsruleEntries;
extern const std::span<const ValueEntry> kVxPort = kVxPortEntries;
extern const std::span<const ValueEntry> kVxPerfgen = kVxPerfgenEntries;
extern const std::span<const ValueEntry> kVxPerftran = kVxPerftranEntries;
extern const std::span<const ValueEntry> kVxPerfcond = kVxPerfcondEntries;
// The name is Patt followed by term, hence the three t's. Dropping the ending gives kVxPatt, which
// also compiles but views an unrelated table.
extern const std::span<const ValueEntry> kVxPattterm = kVxPatttermEntries;
extern const std::span<const ValueEntry> kVxDec = kVxDecEntries;
extern const std::span<const ValueEntry> kVxDecp = kVxDecpEntries;
extern const std::span<const ValueEntry> kVxEgen = kVxEgenEntries;
extern const std::span<const ValueEntry> kVxCigen = kVxCigenEntries;
extern const std::span<const ValueEntry> kVxCibeh = kVxCibehEntries;
extern const std::span<const ValueEntry> kVxRtgen = kVxRtgenEntries;
extern const std::span<const ValueEntry> kVxRtbeh = kVxRtbehEntries;
extern const std::span<const ValueEntry> kVxBoard = kVxBoardEntries;
extern const std::span<const ValueEntry> kVxSelftst = kVxSelftstEntries;
extern const std::span<const ValueEntry> kVxStat = kVxStatEntries;
extern const std::span<const ValueEntry> kZqtGen = kZqtGenEntries;
extern const std::span<const ValueEntry> kZqtReport = kZqtReportEntries;
extern const std::span<const ValueEntry> kZqtBehperm = kZqtBehpermEntries;
extern const std::span<const ValueEntry> kZqtRiBehres = kZqtRiBehresEntries;
// A shorter view of the same rows kZqtRiBehres covers, not a copy, so edits to the first two rows
// show up in both. first() requires a count no larger than the table: with 2 of 6 rows it yields
// "lastperm" and "tupleslastperm", and "data" and later rows are not found through it.
extern const std::span<const ValueEntry> kZqtBehres =
    std::span(kZqtRiBehresEntries).first(kPartBehresCount);
// The four block spans from here on overlap in their words: "numbytes" is in both kZqtRiblk and
// kZqtRiblkgap, and "busaddrhi" is in both kZqtRiblkperm and kZqtRiblkgap. Passing the wrong span
// can therefore still find a row, but one that belongs to another set of constants.
extern const std::span<const ValueEntry> kZqtRiblkperm = kZqtRiblkpermEntries;
extern const std::span<const ValueEntry> kZqtRiblk = kZqtRiblkEntries;
extern const std::span<const ValueEntry> kZqtRiblkres = kZqtRiblkresEntries;
extern const std::span<const ValueEntry> kZqtRiblkgap = kZqtRiblkgapEntries;
