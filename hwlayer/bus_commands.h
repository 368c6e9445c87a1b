// The bus commands by their C/BE# code, one table per bus: a row per code,
// a column for each output's spelling of the command, so that the outputs
// cannot disagree on which code a name stands for.
#pragma once

// The dual address cycle has the same code on both buses.
inline constexpr int kDualAddressCommand = 13;
// PCI-X: the split completion.
inline constexpr int kSplitCompletionCommand = 12;
inline constexpr int kBusCommandCount = 16;

struct PcixCommand {
  const char* report;  // the performance report's pair block
  const char* lister;  // the transaction lister's command column
  const char* label;   // the card library's value name of the command
};

// clang-format off
inline constexpr PcixCommand kPcixCommands[kBusCommandCount] = {
    // report        lister           label
    {"INT_ACK",      "Interr. Ack. ", "INTACK"},
    {"SPECIAL",      "Special Cyc. ", "SPECIAL"},
    {"IO_READ",      "I/O Read     ", "IO_READ"},
    {"IO_WRITE",     "I/O Write    ", "IO_WRITE"},
    {"RESERVED_1",   "RESERVED 4   ", "RESERVED4"},
    {"RESERVED_2",   "DevId Msg.   ", "DEVID_MSG"},
    {"MEM_RDWORD",   "Memory Rd DW ", "MEM_READDWORD"},
    {"MEM_WRITE",    "Memory Write ", "MEM_WRITE"},
    {"ALIAS_MEM_RB", "Alias Mem R.B", "ALIAS_MEM_READBLOCK"},
    {"ALIAS_MEM_WB", "Alias Mem W.B", "ALIAS_MEM_WRITEBLOCK"},
    {"CONFIG_READ",  "Config Read  ", "CONFIG_READ"},
    {"CONFIG_WRITE", "Config Write ", "CONFIG_WRITE"},
    {"SCOMPLETION",  "Split compl. ", "SPLIT"},
    {"DAC",          "Dual Ad Cyc. ", "DAC"},
    {"MEM_RBLOCK",   "Mem. Rd Blck ", "MEM_READBLOCK"},
    {"MEM_WBLOCK",   "Mem. Wt Blck ", "MEM_WRITEBLOCK"},
};
// clang-format on

struct PciCommand {
  const char* report;  // the classic performance report's pair block
  const char* lister;  // the listers' command column; none for a reserved code
  const char* label;   // value name of the classic bus_cmd trace label
  const char* state;   // the inverse assembler's command state
};

// clang-format off
inline constexpr PciCommand kPciCommands[kBusCommandCount] = {
    // report               lister          label            state
    {"INT_ACK",             "Interr. Ack.", "INT_ACK",       "INT_ACK"},
    {"SPECIAL",             "Special Cyc.", "SPECIAL",       "SP_CYCLE"},
    {"IO_READ",             "I/O Read    ", "IO_READ",       "IO_READ"},
    {"IO_WRITE",            "I/O Write   ", "IO_WRITE",      "IO_WRITE"},
    {"RESERVED_4",          nullptr,        "RESERVED_4",    "RSVD_CMD"},
    {"RESERVED_5",          nullptr,        "RESERVED_5",    "RSVD_CMD"},
    {"MEM_READ",            "Memory Read ", "MEM_READ",      "MEM_READ"},
    {"MEM_WRITE",           "Memory Write", "MEM_WRITE",     "MEM_WRITE"},
    {"RESERVED_8",          nullptr,        "RESERVED_8",    "RSVD_CMD"},
    {"RESERVED_9",          nullptr,        "RESERVED_9",    "RSVD_CMD"},
    {"CONFIG_READ",         "Config Read ", "CONF_READ",     "CONFIG_READ"},
    {"CONFIG_WRITE",        "Config Write", "CONF_WRITE",    "CONFIG_WRITE"},
    {"MEM_READMULTIPLE",    "Mem Rd Mult.", "MEM_READ_MULT", "MEM_READ_MULT"},
    {"DAC",                 "Dual Addr C.", "DUAL_ADDR",     "DUAL_ADDR_CYCLE"},
    {"MEM_READLINE",        "Mem Rd Line ", "MEM_READ_LINE", "MEM_RD_LINE"},
    {"MEM_WRITEINVALIDATE", "Mem Wr.&Inv.", "MEM_WRITE_INV", "MEM_WR_AND_INV"},
};
// clang-format on
