// The classic permutation library: our own simulated replacement. It keeps
// one permutation context per card handle of the classic card library
// (VornZqtInit .. VornZqtDelete): bus figures, the report switches, and the
// permutation settings and variation lists of the master attributes, the
// target attributes and the master blocks. Generating writes the permuted
// lines into the card's attribute page or block page; VornZqtReportWrite
// gives the context's report as text. A failure is recorded as the
// handle's last error of the classic card library
// (VornLastErrorStringGet). All calls are thread-safe.
//
// A variation list is a comma-separated list of values, each optionally
// repeated ("3*1" is 1, 1, 1): numbers, "yes"/"on" (1), "no"/"off" (0), and
// for the target's termination "noterm", "retry", "disconnect", "abort". A
// block list holds sizes in dwords, byte enables ("dword0", "word0",
// "word1", "byte0" to "byte3"), commands ("mem_read", "mem_readline",
// "mem_readmultiple", "mem_write", "mem_writeinvalidate") or alignments
// ("(%32=4)": the address modulo 32 is 4). A list of anything else is
// refused with B_ERR_BAD_ARGUMENT. Generated lines take the values in turn,
// as many lines as the longest list has values.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

// The handle has no permutation context.
constexpr b_errtype BZQT_ERR_NO_CONTEXT = static_cast<b_errtype>(120);
// The card does not vary this parameter: its list is not taken.
constexpr b_errtype BZQT_ERR_NOT_VARIABLE = static_cast<b_errtype>(30);

enum bzqt_gentype : uint32_t { BZQT_GEN_BUSSPEED = 0, BZQT_GEN_BUSWIDTH = 3 };

// Report switches: a table on with 1, its contents with 255.
enum bzqt_reporttype : uint32_t {
  BZQT_REP_BLK = 1,
  BZQT_REP_MA = 2,
  BZQT_REP_TA = 3,
  BZQT_REP_BLOCKCONTENT = 7,
  BZQT_REP_MACONTENT = 8,
  BZQT_REP_TACONTENT = 9,
};
// The values the switches take: a table on, a table's contents all on.
constexpr uint32_t BZQT_REP_ON = 1;
constexpr uint32_t BZQT_REP_ALL = 255;

b_errtype VornZqtInit(int handle);
b_errtype VornZqtDelete(int handle);
b_errtype VornZqtGenPropSet(int handle, bzqt_gentype prop, uint32_t value);

b_errtype VornZqtReportPropDefaultSet(int handle);
b_errtype VornZqtReportPropSet(int handle, bzqt_reporttype prop, uint32_t value);
// The report of the context; the text stays valid until the next call.
b_errtype VornZqtReportWrite(int handle, const char** text);
// The same report into a file.
b_errtype VornZqtReportFile(int handle, const char* file);

b_errtype VornZqtMAttrInit(int handle);
b_errtype VornZqtMAttrPermPropDefaultSet(int handle);
b_errtype VornZqtMAttrPermPropSet(int handle, uint32_t prop, uint32_t value);
b_errtype VornZqtMAttrVariationDefaultSet(int handle);
b_errtype VornZqtMAttrVariationSet(int handle, uint32_t id, const char* list, uint32_t algorithm);

b_errtype VornZqtTAttrInit(int handle);
b_errtype VornZqtTAttrPermPropDefaultSet(int handle);
b_errtype VornZqtTAttrPermPropSet(int handle, uint32_t prop, uint32_t value);
b_errtype VornZqtTAttrVariationDefaultSet(int handle);
b_errtype VornZqtTAttrVariationSet(int handle, uint32_t id, const char* list, uint32_t algorithm);

// Generate the page of the group's setting 0 in the card (each group of
// the page gets the lines); the last line of a group loops.
b_errtype VornZqtMAttrGenerate(int handle);
b_errtype VornZqtTAttrGenerate(int handle);

// Master block permutation settings.
enum bzqt_blkproptype : uint32_t {
  BZQT_BLK_PAGENUM = 0,      // only BZQT_BLK_APPEND: after the card's current block lines
  BZQT_BLK_PAGESIZEMAX = 1,  // lines the generation may use
  BZQT_BLK_BUSADDR = 3,
  BZQT_BLK_BUSADDR_HI = 4,
  BZQT_BLK_BUSDAC = 5,
  BZQT_BLK_DIR = 6,  // 0 write, 1 read
  BZQT_BLK_INTADDR = 7,
  BZQT_BLK_NOFDWORDS = 8,  // dwords the blocks cover together
  BZQT_BLK_ATTRPAGE = 9,
  BZQT_BLK_COMPFLAG = 10,
  BZQT_BLK_COMPOFFS = 11,
  BZQT_BLK_CACHELINE = 12,
  BZQT_BLK_FILLGAPS = 13,
};
constexpr uint32_t BZQT_BLK_APPEND = 0xFFFF;
// What a block generation gives.
enum bzqt_blkresulttype : uint32_t { BZQT_BLK_PAGESIZEACT = 4 };
// The block variation lists.
enum bzqt_blkvartype : uint32_t {
  BZQT_BLK_SIZE = 0,
  BZQT_BLK_BYTEN = 1,
  BZQT_BLK_CMDS = 2,
  BZQT_BLK_ALIGN = 3,
};
// How the lists are combined.
enum bzqt_algtype : uint32_t {
  BZQT_ALG_PERM = 0,
  BZQT_ALG_RAND = 1,
  BZQT_ALG_RECOMM = 2,
  BZQT_ALG_VORN = 3,
};

b_errtype VornZqtBlockInit(int handle);
b_errtype VornZqtBlockPermPropDefaultSet(int handle);
b_errtype VornZqtBlockPermPropSet(int handle, bzqt_blkproptype prop, uint32_t value);
b_errtype VornZqtBlockVariationDefaultSet(int handle);
b_errtype VornZqtBlockVariationSet(int handle, bzqt_blkvartype id, const char* list,
                                   uint32_t algorithm);
// Appends the blocks that cover the settings' range, in the direction's
// commands, to the card's current block page. Their data-memory addresses
// wrap at the end of the card's data memory (VornGenInfoGet tells its size).
b_errtype VornZqtBlockGenerate(int handle);
b_errtype VornZqtBlockResultGet(int handle, bzqt_blkresulttype prop, uint32_t* value);
