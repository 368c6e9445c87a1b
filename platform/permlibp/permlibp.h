// The classic permutation library: our own simulated replacement. It keeps
// one permutation context per card handle of the classic card library
// (VornZqtInit .. VornZqtDelete): bus figures, the report switches, and the
// permutation settings and variation lists of the master and the target
// attributes; VornZqtReportWrite gives the context's report as text. A
// failure is recorded as the handle's last error of the classic card
// library (VornLastErrorStringGet). All calls are thread-safe.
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
