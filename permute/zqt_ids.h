// Group ids and property ids of the permutation library's own tables, as
// callers pass them to the VornXZqt functions.
#pragma once

#include <cstdint>

// Group ids 34-45 (ids up to 32 are the card library's own groups).
enum zqt_grouptype : int {
  VX_PARAM_ZQT_GEN = 34,
  VX_PARAM_ZQT_REPORT = 35,
  VX_PARAM_ZQT_RIBLK = 36,
  VX_PARAM_ZQT_RIBLKPERM = 37,
  VX_PARAM_ZQT_RIBEH = 38,
  VX_PARAM_ZQT_RIBEHPERM = 39,
  VX_PARAM_ZQT_RTBEH = 40,
  VX_PARAM_ZQT_RTBEHPERM = 41,
  VX_PARAM_ZQT_CIBEH = 42,
  VX_PARAM_ZQT_CIBEHPERM = 43,
  VX_PARAM_ZQT_CTBEH = 44,
  VX_PARAM_ZQT_CTBEHPERM = 45,
};

// Generic settings. CT comes before CI.
enum zqt_gentype : uint32_t {
  VXZQT_GEN_USE_RIBLK = 0,
  VXZQT_GEN_USE_RIBEH = 1,
  VXZQT_GEN_USE_RTBEH = 2,
  VXZQT_GEN_USE_CTBEH = 3,
  VXZQT_GEN_USE_CIBEH = 4,
  VXZQT_GEN_ALGORITHM = 5,
  VXZQT_GEN_PRESET = 6,
  VXZQT_GEN_LEVEL = 7,
  VXZQT_GEN_BUSSPEED = 8,
  VXZQT_GEN_BUSWIDTH = 9,
  VXZQT_GEN_SEED = 10,
  VXZQT_GEN_XFERCLKS = 11,
  VXZQT_GEN_ADBLIMITATION = 12,
};

enum zqt_algorithmtype : uint32_t {
  VXZQT_GEN_ALGORITHM_PERM = 0,
  VXZQT_GEN_ALGORITHM_RANDOM = 1,
};

enum zqt_reporttype : uint32_t {
  VXZQT_REPORT_CARDAPI = 0,
  VXZQT_REPORT_CONTENTS = 1,
};

// Requester-initiator block settings.
enum zqt_riblkpermtype : uint32_t {
  VXZQT_RIBLKPERM_DIRECTION = 0,
  VXZQT_RIBLKPERM_BUSADDR_LO = 1,
  VXZQT_RIBLKPERM_BUSADDR_HI = 2,
  VXZQT_RIBLKPERM_INTADDR = 3,
  VXZQT_RIBLKPERM_RESOURCE = 4,
  VXZQT_RIBLKPERM_BLOCKSIZE = 5,
  VXZQT_RIBLKPERM_FILLGAPS = 6,
  VXZQT_RIBLKPERM_FIRSTPERM = 7,
  VXZQT_RIBLKPERM_STARTOFFSET = 8,
  VXZQT_RIBLKPERM_SIZELIMIT = 9,
  VXZQT_RIBLKPERM_TUPLES = 10,
};

// Requester-initiator block lists.
enum zqt_riblktype : uint32_t {
  VXZQT_RIBLK_ALIGN = 0,
  VXZQT_RIBLK_BUSCMD = 2,
  VXZQT_RIBLK_BYTEN = 3,
  VXZQT_RIBLK_NUMBYTES = 5,
  VXZQT_RIBLK_RELAXORDER = 8,
  VXZQT_RIBLK_NOSNOOP = 9,
};

// Settings of each behaviour part.
enum zqt_behpermtype : uint32_t {
  VXZQT_BEHPERM_FIRSTPERM = 0,
  VXZQT_BEHPERM_TUPLES = 1,
};

// Results of a computation.
enum zqt_riblkrestype : uint32_t {
  VXZQT_RIBLKRES_LASTPERM = 0,
  VXZQT_RIBLKRES_ACTUALSIZE = 1,
  VXZQT_RIBLKRES_NUMGAPS = 4,
  VXZQT_RIBLKRES_NUMSKIPPED = 5,
};

enum zqt_behrestype : uint32_t {
  VXZQT_BEHRES_LASTPERM = 0,
  VXZQT_BEHRES_TUPLES_LASTPERM = 1,
  VXZQT_BEHRES_DATA = 2,
  VXZQT_BEHRES_TUPLES_DATA = 3,
  VXZQT_BEHRES_RUNS = 6,
  VXZQT_BEHRES_TUPLES_RUNS = 7,
};
