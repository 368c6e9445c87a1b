// Computations of a context: programming the card, results and gaps. Each
// call computes every enabled group afresh from the settings and lists
// (nothing is kept between calls); conventions as in zqt_api.h.
#pragma once

#include <cstdint>

#include "permute/zqt_ids.h"
#include "platform/cardapix/cardapix.h"

extern "C" {

// Programs the enabled groups in the order RI block, RI, RT, CI, CT. The
// first failing card call ends it; what was written before stays.
vx_errtype VornXZqtProg(int handle);

// One result of a part (zqt_behrestype) or of the RI block group
// (zqt_riblkrestype). A disabled group answers 0.
vx_errtype VornXZqtRIBehResultGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtRTBehResultGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtCIBehResultGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtCTBehResultGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtRIBlkResultGet(int handle, uint32_t id, uint32_t* value);

// Fields of a gap left by the block fitting.
enum zqt_gapfieldtype : uint32_t {
  VXZQT_GAP_START_LO = 0,
  VXZQT_GAP_START_HI = 1,
  VXZQT_GAP_BUSCMD = 2,  // always 0
  VXZQT_GAP_BYTEN = 3,
  VXZQT_GAP_SIZE = 4,
};
// Gaps (lane fillers and unusable gaps too) are numbered from 0 in address
// order; an index past them gives 25, an unknown field 105.
vx_errtype VornXZqtRIBlkGapGet(int handle, uint32_t index, uint32_t field, uint32_t* value);

}  // extern "C"
