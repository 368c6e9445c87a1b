#include "cmdlang/catalogue_values.h"

namespace {

constexpr ValueEntry kVxAgenEntries[] = {
    {"VX_AGEN_SEM10", "sem10", 0},
    {"VX_AGEN_SEM11", "sem11", 1},
};
constexpr ValueEntry kVxCardapiEntries[] = {
    {"VX_CARDAPI_BLOCKMAX", "blkmax", 0},
    {"VX_CARDAPI_QUICKUPDATE", "quickupdate", 1},
};
constexpr ValueEntry kVxVersionEntries[] = {
    {"VX_VERSION_PRODUCT", "product", 0},
    {"VX_VERSION_SERIALNO", "serialno", 1},
    {"VX_VERSION_BOARDID", "boardid", 2},
    {"VX_VERSION_XILINX", "xilinx", 3},
    {"VX_VERSION_FIRMWARE", "firmware", 4},
    {"VX_VERSION_CORE", "core", 5},
    {"VX_VERSION_ALTERA", "altera", 6},
    {"VX_VERSION_CARDAPI", "cardapi", 7},
    {"VX_VERSION_QUANDREL", "quandrel", 8},
    {"VX_VERSION_PELM", "pelm", 9},
    {"VX_VERSION_FIRMWARE_DATE", "firmwaredate", 10},
    {"VX_VERSION_ORVEL", "orvel", 11},
    {"VX_VERSION_TIBO", "tibo", 12},
};
constexpr ValueEntry kVxPattEntries[] = {
    {"VX_PATT_CONST", "pfconst", 0},       {"VX_PATT_TOGGLE", "pftoggle", 1},
    {"VX_PATT_COUNTER", "pfcounter", 2},   {"VX_PATT_WALKBIT0", "pfwalkbit0", 3},
    {"VX_PATT_WALKBIT1", "pfwalkbit1", 4}, {"VX_PATT_RANDOM", "pfrandom", 5},
};
constexpr ValueEntry kVxAddrspaceEntries[] = {
    {"VX_ADDRSPACE_CONFIG", "config", 0},
    {"VX_ADDRSPACE_IO", "io", 1},
    {"VX_ADDRSPACE_MEM", "mem", 2},
};
constexpr ValueEntry kVxReslockEntries[] = {
    {"VX_RESLOCK_EXERCISER", "exe", 0},
    {"VX_RESLOCK_OBSERVER", "obs", 1},
    {"VX_RESLOCK_PERFORMANCE", "per", 2},
    {"VX_RESLOCK_ANALYZER", "ana", 3},
};
constexpr ValueEntry kVxRigenEntries[] = {
    {"VX_RIGEN_NUMBLK", "numblk", 0},      {"VX_RIGEN_REPEATBLK", "repeatblk", 1},
    {"VX_RIGEN_NUMBEH", "numbeh", 2},      {"VX_RIGEN_NUMBEHG0", "numbehg0", 3},
    {"VX_RIGEN_NUMBEHG1", "numbehg1", 4},  {"VX_RIGEN_NUMBEHG2", "numbehg2", 5},
    {"VX_RIGEN_NUMBEHG3", "numbehg3", 6},  {"VX_RIGEN_NUMBEHG4", "numbehg4", 7},
    {"VX_RIGEN_NUMBEHG5", "numbehg5", 8},  {"VX_RIGEN_NUMBEHG6", "numbehg6", 9},
    {"VX_RIGEN_NUMBEHG7", "numbehg7", 10}, {"VX_RIGEN_NUMBEHG8", "numbehg8", 11},
    {"VX_RIGEN_NUMBEHG9", "numbehg9", 12}, {"VX_RIGEN_SKIPREG1", "skipreg1", 13},
    {"VX_RIGEN_SKIPREG2", "skipreg2", 14}, {"VX_RIGEN_SKIPREG3", "skipreg3", 15},
    {"VX_RIGEN_SKIPREG4", "skipreg4", 16}, {"VX_RIGEN_SKIPREG5", "skipreg5", 17},
    {"VX_RIGEN_SKIPREG6", "skipreg6", 18}, {"VX_RIGEN_SKIPREG7", "skipreg7", 19},
    {"VX_RIGEN_TABORT", "tabort", 20},     {"VX_RIGEN_IABORT", "iabort", 21},
    {"VX_RIGEN_MENABLE", "menable", 22},
};
constexpr ValueEntry kVxRiblkEntries[] = {
    {"VX_RIBLK_BUSADDR_LO", "busaddrlo", 0},   {"VX_RIBLK_BUSADDR_HI", "busaddrhi", 1},
    {"VX_RIBLK_BUSCMD", "buscmd", 2},          {"VX_RIBLK_BYTEN", "byten", 3},
    {"VX_RIBLK_INTADDR", "intaddr", 4},        {"VX_RIBLK_NUMBYTES", "numbytes", 5},
    {"VX_RIBLK_CONDSTART", "condstart", 6},    {"VX_RIBLK_COMPLETION", "completion", 7},
    {"VX_RIBLK_RELAXORDER", "relaxorder", 8},  {"VX_RIBLK_NOSNOOP", "nosnoop", 9},
    {"VX_RIBLK_RESERVED31", "reserved31", 10}, {"VX_RIBLK_QUEUE", "queue", 11},
    {"VX_RIBLK_RESOURCE", "resource", 12},     {"VX_RIBLK_DATACMP", "datacmp", 13},
};
constexpr ValueEntry kVxRibehEntries[] = {
    {"VX_RIBEH_QUEUE", "queue", 0},         {"VX_RIBEH_TAG", "tag", 1},
    {"VX_RIBEH_BYTECOUNT", "bytecount", 2}, {"VX_RIBEH_DISCONNECT", "disconnect", 3},
    {"VX_RIBEH_DELAY", "delay", 4},         {"VX_RIBEH_STEPS", "steps", 5},
    {"VX_RIBEH_REQ64", "req64", 6},         {"VX_RIBEH_RELREQ", "relreq", 7},
    {"VX_RIBEH_REPEAT", "repeat", 8},       {"VX_RIBEH_SKIP", "skip", 9},
};
constexpr ValueEntry kVxCtgenEntries[] = {
    {"VX_CTGEN_NUMBEH", "numbeh", 0},     {"VX_CTGEN_NUMBEHG0", "numbehg0", 1},
    {"VX_CTGEN_NUMBEHG1", "numbehg1", 2}, {"VX_CTGEN_NUMBEHG2", "numbehg2", 3},
    {"VX_CTGEN_NUMBEHG3", "numbehg3", 4}, {"VX_CTGEN_NUMBEHG4", "numbehg4", 5},
};
constexpr ValueEntry kVxCtbehEntries[] = {
    {"VX_CTBEH_DECSPEED", "decspeed", 0},
    {"VX_CTBEH_ACK64", "ack64", 1},
    {"VX_CTBEH_INITIAL", "initial", 2},
    {"VX_CTBEH_LATENCY", "latency", 3},
    {"VX_CTBEH_SUBSEQ", "subseq", 4},
    {"VX_CTBEH_SUBSEQPHASE", "subseqphase", 5},
    {"VX_CTBEH_SPLITLATENCY", "splitlatency", 6},
    {"VX_CTBEH_SPLITENABLE", "splitenable", 7},
    {"VX_CTBEH_REPEAT", "repeat", 8},
};
constexpr ValueEntry kVxCtsplitEntries[] = {
    {"VX_CTSPLIT_ADDRMASK_HI", "addrmaskhi", 0},
    {"VX_CTSPLIT_ADDRMASK_LO", "addrmasklo", 1},
    {"VX_CTSPLIT_ADDRVAL_HI", "addrvalhi", 2},
    {"VX_CTSPLIT_ADDRVAL_LO", "addrvallo", 3},
    {"VX_CTSPLIT_CMDS", "cmds", 4},
    {"VX_CTSPLIT_DEC", "dec", 5},
    {"VX_CTSPLIT_QUEUE", "queue", 6},
};
constexpr ValueEntry kVxTraceEntries[] = {
    {"VX_TRACE_HEARTBEATMODE", "heartbeatmode", 0},
    {"VX_TRACE_HEARTBEATVALUE", "heartbeatvalue", 1},
    {"VX_TRACE_TRIG_HISTORY", "trighistory", 2},
};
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
constexpr ValueEntry kVxTriggenEntries[] = {
    {"VX_TRIGGEN_FBA", "fba", 0},
    {"VX_TRIGGEN_FBB", "fbb", 1},
};
constexpr ValueEntry kVxTrigtranEntries[] = {
    {"VX_TRIGTRAN_STATE", "state", 0},
    {"VX_TRIGTRAN_NEXTSTATE", "nextstate", 1},
};
constexpr ValueEntry kVxTrigcondEntries[] = {
    {"VX_TRIGCOND_X", "x", 0},
    {"VX_TRIGCOND_TRIG", "trig", 1},
    {"VX_TRIGCOND_SQ", "sq", 2},
    {"VX_TRIGCOND_FBADEC", "fbadec", 3},
    {"VX_TRIGCOND_FBALOAD", "fbaload", 4},
    {"VX_TRIGCOND_FBBDEC", "fbbdec", 5},
    {"VX_TRIGCOND_FBBLOAD", "fbbload", 6},
};
constexpr ValueEntry kVxSigEntries[] = {
    {"VX_SIG_AD64_2", "", 0},
    {"VX_SIG_AD32_2", "", 1},
    {"VX_SIG_AD64", "", 2},
    {"VX_SIG_AD32", "", 3},
    {"VX_SIG_FRAME", "", 4},
    {"VX_SIG_IRDY", "", 5},
    {"VX_SIG_TRDY", "", 6},
    {"VX_SIG_DEVSEL", "", 7},
    {"VX_SIG_IDSEL", "", 8},
    {"VX_SIG_STOP", "", 9},
    {"VX_SIG_REQ", "", 10},
    {"VX_SIG_GNT", "", 11},
    {"VX_SIG_PERR", "", 12},
    {"VX_SIG_SERR", "", 13},
    {"VX_SIG_PAR", "", 14},
    {"VX_SIG_RST", "", 15},
    {"VX_SIG_INTA", "", 16},
    {"VX_SIG_INTB", "", 17},
    {"VX_SIG_INTC", "", 18},
    {"VX_SIG_INTD", "", 19},
    {"VX_SIG_CBE3_0", "", 20},
    {"VX_SIG_CBE7_4", "", 21},
    {"VX_SIG_LOCK", "", 22},
    {"VX_SIG_PAR64", "", 23},
    {"VX_SIG_REQ64", "", 24},
    {"VX_SIG_ACK64", "", 25},
    {"VX_SIG_trigio0", "", 26},
    {"VX_SIG_trigio1", "", 27},
    {"VX_SIG_trigio2", "", 28},
    {"VX_SIG_trigio3", "", 29},
    {"VX_SIG_bstate", "", 30},
    {"VX_SIG_decode", "", 31},
    {"VX_SIG_term", "", 32},
    {"VX_SIG_xact_cmd", "", 33},
    {"VX_SIG_xact_tran64", "", 34},
    {"VX_SIG_ri_act", "", 35},
    {"VX_SIG_ct_act", "", 36},
    {"VX_SIG_ci_act", "", 37},
    {"VX_SIG_rt_act", "", 38},
    {"VX_SIG_ri_done", "", 39},
    {"VX_SIG_proterr", "", 40},
    {"VX_SIG_dcomperr", "", 41},
    {"VX_SIG_spliterr", "", 42},
    {"VX_SIG_c_rule0", "", 43},
    {"VX_SIG_c_rule1", "", 44},
    {"VX_SIG_c_rule2", "", 45},
    {"VX_SIG_c_rule3", "", 46},
    {"VX_SIG_ri_split_pending", "", 47},
    {"VX_SIG_pcix_men", "", 48},
    {"VX_SIG_ad_act", "", 49},
    {"VX_SIG_gap", "", 50},
    {"VX_SIG_gap_count", "", 51},
    {"VX_SIG_addr_phase_occ", "", 52},
    {"VX_SIG_NO_LABEL", "", 255},
};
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
constexpr ValueEntry kVxPortEntries[] = {
    {"VX_PORT_RS232", "", 0},    {"VX_PORT_PARALLEL", "", 1},   {"VX_PORT_FASTHIF", "", 2},
    {"VX_PORT_PCI_CONF", "", 3}, {"VX_PORT_PCI_IO", "", 4},     {"VX_PORT_USB", "", 5},
    {"VX_PORT_OFFLINE", "", 6},  {"VX_PORT_PRODUCTION", "", 7}, {"VX_PORT_COUNT", "", 8},
    {"VX_PORT_CURRENT", "", 9},  {"VX_PORT_UNKNOWN", "", 255},
};
constexpr ValueEntry kVxPerfgenEntries[] = {
    {"VX_PERFGEN_FBA", "fba", 0},
    {"VX_PERFGEN_CTRAMODE", "ctramode", 1},
};
constexpr ValueEntry kVxPerftranEntries[] = {
    {"VX_PERFTRAN_STATE", "state", 0},
    {"VX_PERFTRAN_NEXTSTATE", "nextstate", 1},
};
constexpr ValueEntry kVxPerfcondEntries[] = {
    {"VX_PERFCOND_X", "x", 0},
    {"VX_PERFCOND_CTRAINC", "ctrainc", 1},
    {"VX_PERFCOND_CTRBINC", "ctrbinc", 2},
    {"VX_PERFCOND_FBADEC", "fbadec", 3},
    {"VX_PERFCOND_FBALOAD", "fbaload", 4},
};
constexpr ValueEntry kVxPatttermEntries[] = {
    {"VX_PATT_BUS0", "bus0", 0},   {"VX_PATT_BUS1", "bus1", 1},    {"VX_PATT_COND0", "cond0", 2},
    {"VX_PATT_COND1", "cond1", 3}, {"VX_PATT_BUS2", "bus2", 4},    {"VX_PATT_BUS3", "bus3", 5},
    {"VX_PATT_OBS0", "obs0", 6},   {"VX_PATT_OBS1", "obs1", 7},    {"VX_PATT_OBS2", "obs2", 8},
    {"VX_PATT_OBS3", "obs3", 9},   {"VX_PATT_OBS4", "obs4", 10},   {"VX_PATT_OBS5", "obs5", 11},
    {"VX_PATT_ERR0", "err0", 12},  {"VX_PATT_TRAN0", "tran0", 13},
};
constexpr ValueEntry kVxDecEntries[] = {
    {"VX_DEC_BAR0", "bar0", 0},     {"VX_DEC_BAR1", "bar1", 1}, {"VX_DEC_BAR2", "bar2", 2},
    {"VX_DEC_BAR3", "bar3", 3},     {"VX_DEC_BAR4", "bar4", 4}, {"VX_DEC_BAR5", "bar5", 5},
    {"VX_DEC_EXPROM", "exprom", 6}, {"VX_DEC_RT", "rtdec", 7},  {"VX_DEC_CONFIG", "config", 8},
};
constexpr ValueEntry kVxDecpEntries[] = {
    {"VX_DECP_SIZE", "size", 0},
    {"VX_DECP_PREFETCH", "prefetch", 1},
    {"VX_DECP_LOCATION", "location", 2},
    {"VX_DECP_BASEADDR", "baseaddr", 3},
    {"VX_DECP_BASEADDR_HI", "baseaddrhi", 4},
    {"VX_DECP_RESOURCE", "resource", 5},
    {"VX_DECP_RESBASE", "resbase", 6},
    {"VX_DECP_RESSIZE", "ressize", 7},
    {"VX_DECP_COMPARE", "compare", 8},
};
constexpr ValueEntry kVxEgenEntries[] = {
    {"VX_EGEN_COMPLIANT", "compliant", 0},   {"VX_EGEN_ERR_SOURCE", "errsource", 1},
    {"VX_EGEN_ERR_NUM", "errnum", 2},        {"VX_EGEN_ERR_PHASE", "errphase", 3},
    {"VX_EGEN_ERR_WRPAR", "errwrpar", 4},    {"VX_EGEN_ERR_WRPAR64", "errwrpar64", 5},
    {"VX_EGEN_ERR_PERR", "errperr", 6},      {"VX_EGEN_ERR_SERR", "errserr", 7},
    {"VX_EGEN_ERR_ECC", "errecc", 8},        {"VX_EGEN_ERR_SUBPHASE", "errsubphase", 9},
    {"VX_EGEN_INT_SOURCE", "intsource", 10}, {"VX_EGEN_INT_NUM", "intnum", 11},
    {"VX_EGEN_INT_DELAYA", "intdelaya", 12}, {"VX_EGEN_INT_DELAYB", "intdelayb", 13},
    {"VX_EGEN_INT_DELAYC", "intdelayc", 14}, {"VX_EGEN_INT_DELAYD", "intdelayd", 15},
    {"VX_EGEN_INT_RDONE", "intrdone", 16},   {"VX_EGEN_TRIG_SOURCE", "trigsource", 17},
    {"VX_EGEN_TRIG_NUM", "trignum", 18},     {"VX_EGEN_ARB", "arb", 19},
    {"VX_EGEN_ARBRI", "arbri", 20},          {"VX_EGEN_ARBCI", "arbci", 21},
    {"VX_EGEN_DATAGEN", "datagen", 22},      {"VX_EGEN_DATAFIX", "datafix", 23},
    {"VX_EGEN_PARTCOMP", "partcomp", 24},    {"VX_EGEN_DATASEED", "dataseed", 25},
};
constexpr ValueEntry kVxCigenEntries[] = {
    {"VX_CIGEN_NUMBEH", "numbeh", 0},     {"VX_CIGEN_NUMBEHG0", "numbehg0", 1},
    {"VX_CIGEN_NUMBEHG1", "numbehg1", 2}, {"VX_CIGEN_NUMBEHG2", "numbehg2", 3},
    {"VX_CIGEN_NUMBEHG3", "numbehg3", 4}, {"VX_CIGEN_NUMBEHG4", "numbehg4", 5},
    {"VX_CIGEN_NUMBEHG5", "numbehg5", 6}, {"VX_CIGEN_NUMBEHG6", "numbehg6", 7},
    {"VX_CIGEN_NUMBEHG7", "numbehg7", 8}, {"VX_CIGEN_NUMBEHG8", "numbehg8", 9},
    {"VX_CIGEN_MESSAGE_AD", "mesad", 10}, {"VX_CIGEN_ADDR7", "addr7", 11},
    {"VX_CIGEN_ADDR30", "addr30", 12},    {"VX_CIGEN_ADDR31", "addr31", 13},
    {"VX_CIGEN_ATTR24", "attr24", 14},    {"VX_CIGEN_ATTR25", "attr25", 15},
    {"VX_CIGEN_ATTR26", "attr26", 16},    {"VX_CIGEN_ATTR27", "attr27", 17},
    {"VX_CIGEN_ATTR28", "attr28", 18},
};
constexpr ValueEntry kVxCibehEntries[] = {
    {"VX_CIBEH_QUEUE", "queue", 0},          {"VX_CIBEH_ADDR7", "addr7", 1},
    {"VX_CIBEH_ADDR30", "addr30", 2},        {"VX_CIBEH_ADDR31", "addr31", 3},
    {"VX_CIBEH_ATTR24", "attr24", 4},        {"VX_CIBEH_ATTR25", "attr25", 5},
    {"VX_CIBEH_ATTR26", "attr26", 6},        {"VX_CIBEH_ATTR27", "attr27", 7},
    {"VX_CIBEH_ATTR28", "attr28", 8},        {"VX_CIBEH_ERRMESSAGE", "errmessage", 9},
    {"VX_CIBEH_PARTITION", "partition", 10}, {"VX_CIBEH_CONDSTART", "condstart", 11},
    {"VX_CIBEH_DELAY", "delay", 12},         {"VX_CIBEH_STEPS", "steps", 13},
    {"VX_CIBEH_REQ64", "req64", 14},         {"VX_CIBEH_RELREQ", "relreq", 15},
    {"VX_CIBEH_REPEAT", "repeat", 16},
};
constexpr ValueEntry kVxRtgenEntries[] = {
    {"VX_RTGEN_NUMBEH", "numbeh", 0},     {"VX_RTGEN_NUMBEHG0", "numbehg0", 1},
    {"VX_RTGEN_NUMBEHG1", "numbehg1", 2}, {"VX_RTGEN_NUMBEHG2", "numbehg2", 3},
    {"VX_RTGEN_NUMBEHG3", "numbehg3", 4}, {"VX_RTGEN_NUMBEHG4", "numbehg4", 5},
};
constexpr ValueEntry kVxRtbehEntries[] = {
    {"VX_RTBEH_DECSPEED", "decspeed", 0}, {"VX_RTBEH_ACK64", "ack64", 1},
    {"VX_RTBEH_INITIAL", "initial", 2},   {"VX_RTBEH_LATENCY", "latency", 3},
    {"VX_RTBEH_SUBSEQ", "subseq", 4},     {"VX_RTBEH_SUBSEQPHASE", "subseqphase", 5},
    {"VX_RTBEH_REPEAT", "repeat", 6},
};
constexpr ValueEntry kVxBoardEntries[] = {
    {"VX_BOARD_RESPECTBIOS", "respectbios", 0},
    {"VX_BOARD_BUSCLOCK", "busclock", 1},
    {"VX_BOARD_DISPLAY", "display", 2},
    {"VX_BOARD_TRIGIO0_MODE", "trigio0mode", 3},
    {"VX_BOARD_TRIGIO1_MODE", "trigio1mode", 4},
    {"VX_BOARD_TRIGIO2_MODE", "trigio2mode", 5},
    {"VX_BOARD_TRIGIO3_MODE", "trigio3mode", 6},
    {"VX_BOARD_TRIGIO0_OUT", "trigio0out", 7},
    {"VX_BOARD_TRIGIO1_OUT", "trigio1out", 8},
    {"VX_BOARD_TRIGIO2_OUT", "trigio2out", 9},
    {"VX_BOARD_TRIGIO3_OUT", "trigio3out", 10},
    {"VX_BOARD_PCIXCAP", "pcixcap", 11},
    {"VX_BOARD_M66EN", "m66en", 12},
};
constexpr ValueEntry kVxSelftstEntries[] = {
    {"VX_SELFTST_RIBLK", "riblk", 0}, {"VX_SELFTST_RIBEH", "ribeh", 1},
    {"VX_SELFTST_CTBEH", "ctbeh", 2}, {"VX_SELFTST_CIBEH", "cibeh", 3},
    {"VX_SELFTST_RTBEH", "rtbeh", 4}, {"VX_SELFTST_DATA", "data", 5},
    {"VX_SELFTST_TRACE", "trace", 6}, {"VX_SELFTST_ALL", "all", 7},
};
constexpr ValueEntry kVxStatEntries[] = {
    {"VX_STAT_CMP_FAIL", "fail", 0},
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
    {"VX_STAT_ERR_PERR", "perr", 18},
    {"VX_STAT_ERR_SERR", "serr", 19},
    {"VX_STAT_ERR_WRPAR", "wrpar", 20},
    {"VX_STAT_ERR_WRPAR64", "wrpar64", 21},
    {"VX_STAT_INTA", "inta", 22},
    {"VX_STAT_INTB", "intb", 23},
    {"VX_STAT_INTC", "intc", 24},
    {"VX_STAT_INTD", "intd", 25},
    {"VX_STAT_OBS_ERR", "obserr", 26},
    {"VX_STAT_TRC_RUNNING", "running", 27},
    {"VX_STAT_TRC_TRIGGER", "trigger", 28},
    {"VX_STAT_TRC_MEMFULL", "memfull", 29},
    {"VX_STAT_TRC_TRIGPOS", "trigpos", 30},
    {"VX_STAT_TRC_LINES", "lines", 31},
    {"VX_STAT_PCIXPOWER", "pcixpower", 32},
    {"VX_STAT_PCIXMODE", "pcixmode", 33},
    {"VX_STAT_PCIRESET", "pcireset", 34},
    {"VX_STAT_RESETCODE", "resetcode", 35},
    {"VX_STAT_LASTRESET", "lastreset", 36},
    {"VX_STAT_BUSSPEED", "busspeed", 37},
    {"VX_STAT_PLLSPEED", "pllspeed", 38},
    {"VX_STAT_BUSWIDTH", "buswidth", 39},
    {"VX_STAT_PIGGYBACKID", "piggybackid", 40},
    {"VX_STAT_TRIGIO", "trigio", 41},
    {"VX_STAT_INVISIBLE", "invisible", 42},
    {"VX_STAT_USRSETT", "usrsett", 43},
    {"VX_STAT_STDRECOVR", "stdrecovr", 44},
    {"VX_STAT_IABORT", "iabort", 45},
    {"VX_STAT_TABORT", "tabort", 46},
    {"VX_STAT_TEST", "test", 47},
    {"VX_STAT_CFGSTAT", "cfgstat", 48},
    {"VX_STAT_CLK", "clk", 49},
    {"VX_STAT_SPLITFAIL", "splitfail", 50},
    {"VX_STAT_DIAG_ASICTEMP", "asictemp", 51},
    {"VX_STAT_DIAG_LM87TEMP", "lm87temp", 52},
    {"VX_STAT_DIAG_V5", "v5", 53},
    {"VX_STAT_DIAG_V12", "v12", 54},
    {"VX_STAT_DIAG_VIO", "vio", 55},
    {"VX_STAT_DIAG_VCC", "vcc", 56},
    {"VX_STAT_DIAG_VCORE", "vcore", 57},
    {"VX_STAT_DIAG_VCCP2", "vccp2", 58},
    {"VX_STAT_DIAG_VBOARD", "vboard", 59},
    {"VX_STAT_DIAG_STATUS", "status", 60},
    {"VX_STAT_DIAG_FANSPEED", "fanspeed", 61},
};
constexpr ValueEntry kZqtGenEntries[] = {
    {"VXZQT_GEN_USE_RIBLK", "useriblk", 0},
    {"VXZQT_GEN_USE_RIBEH", "UseRIBeh", 1},
    {"VXZQT_GEN_USE_RTBEH", "UseRTBeh", 2},
    {"VXZQT_GEN_USE_CTBEH", "UseCTBeh", 3},
    {"VXZQT_GEN_USE_CIBEH", "UseCIBeh", 4},
    {"VXZQT_GEN_ALGORITHM", "Alg", 5},
    {"VXZQT_GEN_PRESET", "Preset", 6},
    {"VXZQT_GEN_LEVEL", "Level", 7},
    {"VXZQT_GEN_BUSSPEED", "BusSpeed", 8},
    {"VXZQT_GEN_BUSWIDTH", "BusWidth", 9},
    {"VXZQT_GEN_SEED", "Seed", 10},
    {"VXZQT_GEN_XFERCLKS", "XferClks", 11},
    {"VXZQT_GEN_ADBLIMITATION", "ADBLimitation", 12},
};
constexpr ValueEntry kZqtReportEntries[] = {
    {"VXZQT_REPORT_CARDAPI", "Cardapi", 0},
    {"VXZQT_REPORT_CONTENTS", "Contents", 1},
};
constexpr ValueEntry kZqtBehpermEntries[] = {
    {"VXZQT_BEHPERM_FIRSTPERM", "firstperm", 0},
    {"VXZQT_BEHPERM_TUPLES", "tuples", 1},
};
constexpr ValueEntry kZqtBehresEntries[] = {
    {"VXZQT_BEHRES_LASTPERM", "lastperm", 0}, {"VXZQT_BEHRES_TUPLES_LASTPERM", "tupleslastperm", 1},
    {"VXZQT_BEHRES_DATA", "data", 2},         {"VXZQT_BEHRES_TUPLES_DATA", "tuplesdata", 3},
    {"VXZQT_BEHRES_TIME", "time", 4},         {"VXZQT_BEHRES_TUPLES_TIME", "tuplestime", 5},
    {"VXZQT_BEHRES_RUNS", "runs", 6},         {"VXZQT_BEHRES_TUPLES_RUNS", "tuplesruns", 7},
};
constexpr ValueEntry kZqtRiblkpermEntries[] = {
    {"VXZQT_RIBLKPERM_DIRECTION", "direction", 0},
    {"VXZQT_RIBLKPERM_BUSADDR_LO", "busaddrlo", 1},
    {"VXZQT_RIBLKPERM_BUSADDR_HI", "busaddrhi", 2},
    {"VXZQT_RIBLKPERM_INTADDR", "intaddr", 3},
    {"VXZQT_RIBLKPERM_RESOURCE", "resource", 4},
    {"VXZQT_RIBLKPERM_BLOCKSIZE", "blocksize", 5},
    {"VXZQT_RIBLKPERM_FILLGAPS", "fillgaps", 6},
    {"VXZQT_RIBLKPERM_FIRSTPERM", "firstperm", 7},
    {"VXZQT_RIBLKPERM_STARTOFFSET", "startoffset", 8},
    {"VXZQT_RIBLKPERM_SIZELIMIT", "sizelimit", 9},
    {"VXZQT_RIBLKPERM_TUPLES", "tuples", 10},
};
constexpr ValueEntry kZqtRiblkEntries[] = {
    {"VXZQT_RIBLK_ALIGN", "align", 0},           {"VXZQT_RIBLK_BUSCMD", "buscmd", 2},
    {"VXZQT_RIBLK_BYTEN", "byten", 3},           {"VXZQT_RIBLK_NUMBYTES", "numbytes", 5},
    {"VXZQT_RIBLK_RELAXORDER", "relaxorder", 8}, {"VXZQT_RIBLK_NOSNOOP", "nosnoop", 9},
};
constexpr ValueEntry kZqtRiblkresEntries[] = {
    {"VXZQT_RIBLKRES_LASTPERM", "lastperm", 0}, {"VXZQT_RIBLKRES_ACTUALSIZE", "actualsize", 1},
    {"VXZQT_RIBLKRES_TIME", "time", 2},         {"VXZQT_RIBLKRES_TUPLES_TIME", "tuplestime", 3},
    {"VXZQT_RIBLKRES_NUMGAPS", "numgaps", 4},   {"VXZQT_RIBLKRES_NUMSKIPPED", "numskipped", 5},
};
constexpr ValueEntry kZqtRiblkgapEntries[] = {
    {"VXZQT_RIBLKGAP_BUSADDR", "busaddr", 0},   {"VXZQT_RIBLKGAP_BUSADDRHI", "busaddrhi", 1},
    {"VXZQT_RIBLKGAP_BUSCMD", "buscmd", 2},     {"VXZQT_RIBLKGAP_BYTEN", "byten", 3},
    {"VXZQT_RIBLKGAP_NUMBYTES", "numbytes", 4},
};

}  // namespace

extern const std::span<const ValueEntry> kVxAgen = kVxAgenEntries;
extern const std::span<const ValueEntry> kVxCardapi = kVxCardapiEntries;
extern const std::span<const ValueEntry> kVxVersion = kVxVersionEntries;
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
extern const std::span<const ValueEntry> kZqtBehres = kZqtBehresEntries;
extern const std::span<const ValueEntry> kZqtRiblkperm = kZqtRiblkpermEntries;
extern const std::span<const ValueEntry> kZqtRiblk = kZqtRiblkEntries;
extern const std::span<const ValueEntry> kZqtRiblkres = kZqtRiblkresEntries;
extern const std::span<const ValueEntry> kZqtRiblkgap = kZqtRiblkgapEntries;
