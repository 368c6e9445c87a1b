// The card's numbers for each exerciser memory, indexed by vx_ememtype.
#pragma once

#include <cstdint>
#include <iterator>

#include "hwlayer/task_codes.h"
#include "platform/cardapix/cardapix.h"
#include "session/vornclass.h"

// Ties each exerciser memory to the control codes and parameter groups for its line count and
// cells, so one set of table methods can serve them all by index.
struct ExerciserMemory {
  vx_paramtype line_group;  // holds the line-count parameter
  // Tells line counts apart within one group: the first two rows share VX_PARAM_RIGEN and its
  // calls, with 0 and 2 here.
  uint32_t line_prop;
  vx_exeprogtype lines_program;
  vx_exeprogtype lines_read;
  vx_exeprogtype cell_program;
  vx_exeprogtype cell_read;
  vx_paramtype column_group;
};

inline constexpr ExerciserMemory kExerciserMemories[] = {
    {VX_PARAM_RIGEN, 0, EXE_RI_GEN_SET, EXE_RI_GEN_GET, EXE_RI_BLOCK_SET, EXE_RI_BLOCK_GET,
     VX_PARAM_RIBLK},
    {VX_PARAM_RIGEN, 2, EXE_RI_GEN_SET, EXE_RI_GEN_GET, EXE_RI_BEH_SET, EXE_RI_BEH_GET,
     VX_PARAM_RIBEH},
    {VX_PARAM_CTGEN, 0, EXE_CT_GEN_SET, EXE_CT_GEN_GET, EXE_CT_BEH_SET, EXE_CT_BEH_GET,
     VX_PARAM_CTBEH},
    {VX_PARAM_CIGEN, 0, EXE_CI_GEN_SET, EXE_CI_GEN_GET, EXE_CI_BEH_SET, EXE_CI_BEH_GET,
     VX_PARAM_CIBEH},
    {VX_PARAM_RTGEN, 0, EXE_RT_GEN_SET, EXE_RT_GEN_GET, EXE_RT_BEH_SET, EXE_RT_BEH_GET,
     VX_PARAM_RTBEH},
};
inline constexpr int kExerciserMemoryCount = VX_EMEM_RTBEH + 1;
// Breaks the build when rows are added or dropped without VX_EMEM_RTBEH matching; swapped rows go
// unnoticed.
static_assert(std::size(kExerciserMemories) == kExerciserMemoryCount);
