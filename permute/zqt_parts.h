// Settings and variation lists of the requester-initiator block group and
// of the four behaviour parts (RI, RT, CI, CT). Same conventions as
// zqt_api.h. List texts handed out stay valid until the next list
// formatting in the same group.
#pragma once

#include <cstdint>

#include "permute/zqt_ids.h"
#include "platform/cardapix/cardapix.h"

extern "C" {

vx_errtype VornXZqtRIBlkPermDefaultSet(int handle);
vx_errtype VornXZqtRIBlkPermSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtRIBlkPermGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtRIBlkListDefaultSet(int handle, uint32_t id);
// The bus-command list holds either only I/O commands or none (else 78).
vx_errtype VornXZqtRIBlkListSet(int handle, uint32_t id, const char* text);
vx_errtype VornXZqtRIBlkListGet(int handle, uint32_t id, char** text);

// Per part: DefaultSet also returns the RI block group to its defaults.
vx_errtype VornXZqtRIDefaultSet(int handle);
vx_errtype VornXZqtRIBehPermDefaultSet(int handle);
vx_errtype VornXZqtRIBehPermSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtRIBehPermGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtRIBehListDefaultSet(int handle, uint32_t id);
vx_errtype VornXZqtRIBehListSet(int handle, uint32_t id, const char* text);
vx_errtype VornXZqtRIBehListGet(int handle, uint32_t id, char** text);

vx_errtype VornXZqtRTDefaultSet(int handle);
vx_errtype VornXZqtRTBehPermDefaultSet(int handle);
vx_errtype VornXZqtRTBehPermSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtRTBehPermGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtRTBehListDefaultSet(int handle, uint32_t id);
vx_errtype VornXZqtRTBehListSet(int handle, uint32_t id, const char* text);
vx_errtype VornXZqtRTBehListGet(int handle, uint32_t id, char** text);

vx_errtype VornXZqtCIDefaultSet(int handle);
vx_errtype VornXZqtCIBehPermDefaultSet(int handle);
vx_errtype VornXZqtCIBehPermSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtCIBehPermGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtCIBehListDefaultSet(int handle, uint32_t id);
vx_errtype VornXZqtCIBehListSet(int handle, uint32_t id, const char* text);
vx_errtype VornXZqtCIBehListGet(int handle, uint32_t id, char** text);

vx_errtype VornXZqtCTDefaultSet(int handle);
vx_errtype VornXZqtCTBehPermDefaultSet(int handle);
vx_errtype VornXZqtCTBehPermSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtCTBehPermGet(int handle, uint32_t id, uint32_t* value);
vx_errtype VornXZqtCTBehListDefaultSet(int handle, uint32_t id);
vx_errtype VornXZqtCTBehListSet(int handle, uint32_t id, const char* text);
vx_errtype VornXZqtCTBehListGet(int handle, uint32_t id, char** text);

}  // extern "C"
