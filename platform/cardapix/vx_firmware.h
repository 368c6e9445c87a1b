// Firmware images of the boards: find the board on a port, check which
// image files differ from what the board holds, and write them. No handle:
// the board need not be open. A board starts holding no image, so that
// every image of its set needs an update until written.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

// Image indices: 0-3 for Quandrel boards other than type 6 and 8, 4-10
// for types 6 and 8 (see VornXHardwareCheck).
constexpr int VX_IMAGE_COUNT = 11;

// Printf-style print callback: it is called with the format "%s" and one
// text, "#<percent>" for progress or "$<message>" for a message.
using vx_hwprintfunc = void (*)(char*, ...);

// *found 1 and the board's type when a board answers on the port; the
// offline port answers the type in the port number's low 4 bits.
vx_errtype VornXHardwareDetect(vx_porttype port, uint32_t portnum, vx_hwtype* type, int* found);
// flags[i] := 1 when image i of the board's set differs from the file at
// paths[i] (paths of the other set are not read, their flags 0). An image
// file of the set that cannot be read answers VX_ERR_IMAGE_FILE and writes
// no flag.
vx_errtype VornXHardwareCheck(vx_hwtype type, vx_porttype port, uint32_t portnum,
                              const char* const paths[VX_IMAGE_COUNT],
                              uint8_t flags[VX_IMAGE_COUNT]);
// Writes the images whose path is not null. Every file is read before the
// first is written: a file that cannot be read (VX_ERR_IMAGE_FILE) or an
// image of the other set (VX_ERR_IMAGE_SET) changes nothing. print may be
// null.
vx_errtype VornXHardwareUpdate(vx_hwtype type, vx_porttype port, uint32_t portnum,
                               const char* const paths[VX_IMAGE_COUNT], vx_hwprintfunc print);

// Images loaded through a card handle. A check answers *need 1 while the
// image was not loaded from that file through this handle, else 0.
vx_errtype VornXXilinxLoad(int handle, const char* file);
vx_errtype VornXXilinxCheck(int handle, const char* file, uint32_t* need);
vx_errtype VornXJalkLoad(int handle, const char* file);
vx_errtype VornXJalkCheck(int handle, const char* file, uint32_t* need);
vx_errtype VornXCoreLoad(int handle, const char* file);
vx_errtype VornXCoreCheck(int handle, const char* file, uint32_t* need);
vx_errtype VornXBiosLoad(int handle, const char* file);
vx_errtype VornXBiosCheck(int handle, const char* file, uint32_t* need);
vx_errtype VornXAlteraLoad(int handle, const char* file);
vx_errtype VornXAlteraCheck(int handle, const char* file, uint32_t* need);
vx_errtype VornXPelmLoad(int handle, const char* file);
vx_errtype VornXOrvelLoad(int handle, uint32_t image, const char* file);
vx_errtype VornXOrvelLoadAdv(int handle, uint32_t image, uint32_t maxbytes, const char* file);
vx_errtype VornXOrvelCheck(int handle, uint32_t image, const char* file, uint32_t* need);
vx_errtype VornXOrvelImageErase(int handle, uint32_t image);
vx_errtype VornXOrvelSectorsErase(int handle, uint32_t image, uint32_t sector);
// Seven build dates (seconds since 1970) of the Altera chain.
vx_errtype VornXAlteraDateGet(int handle, uint32_t* dates);
