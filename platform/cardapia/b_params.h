// Parameter groups of the classic card function library: a group record,
// one record per parameter. Records are library-owned and stay valid while
// the card is open and its figures do not change.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

enum b_paramtype : int {
  B_PARAM_MASTER_BLOCK = 1,  // the block properties (b_blkproptype), id = property
  B_PARAM_MASTER_ATTR = 2,   // the master attributes (b_mattrproptype), id = property
  B_PARAM_DECODER = 5,       // the target decoders: count = decoders, numbered from 1
  B_PARAM_TARGET_ATTR = 11,  // the target attributes (b_tattrproptype), id = property
  B_PARAM_DATA_MEM = 13,     // the data memory: size in bytes, address mask
  B_PARAM_TRACE = 15,        // the trace memory: one record per label
  B_PARAM_OBSRULES = 19,     // the protocol rules: name, description, id = rule number
};

constexpr uint32_t B_PROTOCOL_RULES = 53;

// Search modes of VornParamInfoGet.
constexpr int B_INDEX_SEARCH = 1;
constexpr int B_ID_SEARCH = 2;

struct b_generic_infotype {
  const char* name;
  uint32_t size;          // trace group: depth in lines
  uint32_t count;         // records of the group
  uint32_t bytesperline;  // trace group: bytes of one line
  uint32_t addrmask;      // data memory: the mask of an internal address
};

struct b_param_infotype {
  const char* name;
  const char* description;
  uint32_t min;
  uint32_t max;
  uint32_t id;  // trace labels: the signal kind (b_sigkind)
  // Trace labels: where the value sits and how it reads. value = (word at
  // bitpos / 32 AND width ones << bitpos % 32), shifted right by shift
  // (left by -shift when negative). Width 0: not stored, reads `fixed`.
  uint32_t bitpos;
  uint32_t width;
  int32_t shift;
  uint32_t fixed;
  // Attributes: the attribute group of the page that holds the attribute.
  uint32_t group;
};

b_errtype VornGenInfoGet(int handle, b_paramtype group, const b_generic_infotype** out);
// Mode B_INDEX_SEARCH: key is the record's index; B_ID_SEARCH: its id.
// `reserved` is not used.
b_errtype VornParamInfoGet(int handle, b_paramtype group, uint32_t key, int reserved,
                           const b_param_infotype** out, int mode);
// 0 when the parameter of the block or attribute group takes the value
// (within its record's limits), else B_ERR_RANGE.
b_errtype VornParamCheck(int handle, b_paramtype group, uint32_t id, uint32_t value);
