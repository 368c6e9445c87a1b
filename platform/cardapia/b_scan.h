// The classic card library's port scan and its list of models.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

// What kind of card a scanned port holds.
enum b_familytype : uint32_t {
  B_FAMILY_NONE = 0,  // the port answered but no card was identified
  B_FAMILY_CLASSIC = 1,
  B_FAMILY_SECOND = 5,  // the second hardware generation (T4483A)
};

// The card library's description of one card on one port, as a port scan or a ping of the port
// finds it. The texts always end with a zero; serial reads "INVALID" when it could not be read.
struct TestcardPortInfo {
  const char* model;  // model name, library-owned
  char serial[21];
  char portname[27];
  b_porttype port;
  uint32_t portnum;
  const char* model2;  // model name again
  uint32_t hwcode;     // b_hwtype
  uint32_t family;     // b_familytype
  uint32_t devid;      // bus << 8 | device << 3 | function on the PCI port, else 0
};

// One entry of a name list: a name and its value.
struct v_param_stringlisttype {
  const char* name;
  int32_t value;
};

// The cards placed on ports (cardasim.h), in port order; the array belongs
// to the library and lasts until the next scan.
b_errtype VornPortScan(uint32_t* count, TestcardPortInfo** records);
// The card on one port, without a scan of the others: B_OK with its record
// as a scan fills it, B_ERR_NO_CARD when none answers there.
b_errtype VornPortPingQuick(b_porttype port, uint32_t portnum, TestcardPortInfo* out);
// The classic models: entry name = model, value = b_hwtype; names stay
// valid while the library is loaded.
b_errtype VornGetCardTypeCount(uint32_t* count);
b_errtype VornGetCardTypeAtIndex(v_param_stringlisttype* entry, uint32_t index);
