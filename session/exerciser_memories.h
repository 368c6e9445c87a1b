// The card's numbers for each exerciser memory, indexed by vx_ememtype.
#pragma once

#include <cstdint>

#include "platform/cardapix/cardapix.h"

struct ExerciserMemory {
  vx_paramtype line_group;  // holds the line-count parameter
  uint32_t line_prop;
  int lines_program;
  int lines_read;
  int cell_program;
  int cell_read;
  vx_paramtype column_group;
};

inline constexpr ExerciserMemory kExerciserMemories[] = {
    {VX_PARAM_RIGEN, 0, 9, 11, 12, 14, VX_PARAM_RIBLK},
    {VX_PARAM_RIGEN, 2, 9, 11, 16, 18, VX_PARAM_RIBEH},
    {VX_PARAM_CTGEN, 0, 20, 22, 23, 25, VX_PARAM_CTBEH},
    {VX_PARAM_CIGEN, 0, 27, 29, 30, 32, VX_PARAM_CIBEH},
    {VX_PARAM_RTGEN, 0, 34, 36, 37, 39, VX_PARAM_RTBEH},
};
inline constexpr int kExerciserMemoryCount = 5;
