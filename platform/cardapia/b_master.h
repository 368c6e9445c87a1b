// The card's exerciser: the master (generic properties, the block of the
// next single run, block pages and attribute pages) and the target's
// attribute pages.
//
// A block page is a list of block lines (the block properties of each);
// VornMasterBlockPageInit begins one, VornMasterBlockProg appends the
// current block to it, VornMasterBlockLineRead loads a line back. An
// attribute page holds B_MATTR_GROUPS groups of attribute lines (the
// target's B_TATTR_GROUPS); a group line is the current attribute line as
// VornMasterAttrGroupLineProg wrote it, and B_M_DOLOOP marks a group's last
// line. Reading a line that was never written fails with B_ERR_RANGE.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

// Master generic properties.
enum b_mastergentype : uint32_t {
  B_MGEN_REPEATMODE = 1,
  B_MGEN_LATMODE = 3,  // the latency counter releases the request
  B_MGEN_LATCTR = 4,
  B_MGEN_MASTERENABLE = 6,  // read only: bus master bit of the command register
  B_MGEN_ATTRMODE = 7,
  B_MGEN_64BIT_RESTRICTION_ENABLE = 14,
  B_MGEN_WARN64BIT = 15,
  B_MGEN_INVDATAENABLE = 16,
};
constexpr uint32_t B_REPEATMODE_INFINITE = 0;
constexpr uint32_t B_REPEATMODE_SINGLE = 1;
constexpr uint32_t B_ATTRMODE_SEQUENTIAL = 1;
constexpr uint32_t B_ATTRMODE_PAGE = 2;

// Master block properties (of the current block: the one the next
// VornMasterBlockRun runs and VornMasterBlockProg appends).
enum b_blkproptype : uint32_t {
  B_BLK_BUSADDR = 0,
  B_BLK_BUSCMD = 1,
  B_BLK_BYTEN = 2,  // active low: 0 enables all four bytes
  B_BLK_INTADDR = 3,
  B_BLK_NOFDWORDS = 4,
  B_BLK_ATTRPAGE = 5,
  B_BLK_COMPFLAG = 6,
  B_BLK_COMPOFFS = 7,
  B_BLK_BUSDAC = 8,
  B_BLK_BUSADDR_HI = 9,
  B_BLK_CONTATTR = 10,
  B_BLK_RESERVED11 = 11,
  B_BLK_RESERVED12 = 12,
};

// Bus commands.
constexpr uint32_t B_CMD_IO_READ = 2;
constexpr uint32_t B_CMD_IO_WRITE = 3;
constexpr uint32_t B_CMD_MEM_READ = 6;
constexpr uint32_t B_CMD_MEM_WRITE = 7;
constexpr uint32_t B_CMD_CONFIG_READ = 10;
constexpr uint32_t B_CMD_CONFIG_WRITE = 11;
constexpr uint32_t B_CMD_MEM_READMULTIPLE = 12;
constexpr uint32_t B_CMD_MEM_READLINE = 14;
constexpr uint32_t B_CMD_MEM_WRITEINVALIDATE = 15;

// Master attribute properties (their parameter records: B_PARAM_MASTER_ATTR).
enum b_mattrproptype : uint32_t {
  B_M_DOLOOP = 0,  // non-zero on the last line of a group
  B_M_WAITS = 1,
  B_M_LAST = 2,  // non-zero on the last data phase of a burst
  B_M_RELREQ = 3,
  B_M_STEPS = 12,
  B_M_TRYBACK = 13,
  B_M_DELAY = 14,
  B_M_REQ64 = 15,
  B_M_REPEAT = 24,
};
// The groups of a master attribute page.
enum b_mattrgrouptype : uint32_t {
  B_MATTR_BURST = 0,
  B_MATTR_WAITS = 1,
  B_MATTR_RELREQ = 2,
  B_MATTR_STEPS = 3,
  B_MATTR_DELAY = 4,
  B_MATTR_ERRORS = 5,
  B_MATTR_PARITY = 6,
  B_MATTR_REQ64 = 7,
  B_MATTR_TRYBACK = 8,
};
constexpr uint32_t B_MATTR_GROUPS = 9;

// Target attribute properties (B_PARAM_TARGET_ATTR).
enum b_tattrproptype : uint32_t {
  B_T_DOLOOP = 0,
  B_T_TERM = 1,
  B_T_WAITS = 2,
  B_T_ACK64 = 7,
};
// Target terminations (B_T_TERM).
constexpr uint32_t B_TTERM_NOTERM = 0;
constexpr uint32_t B_TTERM_RETRY = 1;
constexpr uint32_t B_TTERM_DISCONNECT = 2;
constexpr uint32_t B_TTERM_ABORT = 3;
enum b_tattrgrouptype : uint32_t {
  B_TATTR_TERM = 0,
  B_TATTR_WAITS = 1,
  B_TATTR_ERRORS = 2,
  B_TATTR_PARITY = 3,
  B_TATTR_ACK64 = 4,
};
constexpr uint32_t B_TATTR_GROUPS = 5;

// Pages 0 to B_PAGES - 1, each of at most B_PAGE_LINES lines (per group). At power-on
// attribute page 0 of the master and of the target holds in each group one default
// line with its loop bit set; the other attribute pages are empty.
constexpr uint32_t B_PAGES = 256;
constexpr uint32_t B_PAGE_LINES = 256;

b_errtype VornMasterGenPropSet(int handle, b_mastergentype prop, uint32_t value);
b_errtype VornMasterGenPropGet(int handle, b_mastergentype prop, uint32_t* value);

b_errtype VornMasterBlockPropSet(int handle, b_blkproptype prop, uint32_t value);
b_errtype VornMasterBlockPropGet(int handle, b_blkproptype prop, uint32_t* value);
b_errtype VornMasterBlockPropDefaultSet(int handle);
// Empties the page and makes it the one VornMasterBlockProg appends to.
b_errtype VornMasterBlockPageInit(int handle, uint32_t page);
b_errtype VornMasterBlockProg(int handle);
// The line becomes the current block; *last non-zero on the page's last line.
b_errtype VornMasterBlockLineRead(int handle, uint32_t page, uint32_t line, uint32_t* last);
// Runs the current block once.
b_errtype VornMasterBlockRun(int handle);
// Runs a block page: once (B_REPEATMODE_SINGLE) or until stopped.
b_errtype VornMasterBlockPageRun(int handle, uint32_t page);
b_errtype VornMasterStop(int handle);

// Empties every group of the page.
b_errtype VornMasterAttrPageInit(int handle, uint32_t page);
b_errtype VornMasterAttrPropDefaultSet(int handle);
// A value beyond the attribute's record limits is refused (B_ERR_RANGE).
b_errtype VornMasterAttrPropSet(int handle, b_mattrproptype prop, uint32_t value);
b_errtype VornMasterAttrPropGet(int handle, b_mattrproptype prop, uint32_t* value);
// The current line as line `line` of every group of the page.
b_errtype VornMasterAttrLineProg(int handle, uint32_t page, uint32_t line);
// ... of one group; the line is at most the group's line count (appends).
b_errtype VornMasterAttrGroupLineProg(int handle, b_mattrgrouptype group, uint32_t page,
                                      uint32_t line);
// The group's line becomes the current line.
b_errtype VornMasterAttrGroupLineRead(int handle, b_mattrgrouptype group, uint32_t page,
                                      uint32_t line);

b_errtype VornTargetAttrPageInit(int handle, uint32_t page);
b_errtype VornTargetAttrPropDefaultSet(int handle);
b_errtype VornTargetAttrPropSet(int handle, b_tattrproptype prop, uint32_t value);
b_errtype VornTargetAttrGroupLineProg(int handle, b_tattrgrouptype group, uint32_t page,
                                      uint32_t line);
// The page the target answers with.
b_errtype VornTargetAttrPageSelect(int handle, uint32_t page);
