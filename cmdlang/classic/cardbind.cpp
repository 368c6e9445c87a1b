// The card-library calls the interpreter sources make, answered by the
// classic card library: direct-mode open and close, the last error, the
// device search, the trace line layout of the raw listing and the version
// checks. None of the answers leaves the library.
#include "hwlayer/classic/classic_binding.h"
#include "platform/cardapia/b_mailbox.h"
#include "platform/cardapia/cardapia.h"
#include "platform/cardapix/cardapix.h"

vx_errtype VornXOpen(int* handle, vx_porttype port, uint32_t portnum) {
  return as_vx(VornOpenAdv(handle, classic_port(port), portnum, nullptr, 0));
}

vx_errtype VornXClose(int handle) { return as_vx(VornClose(handle)); }

// The classic library writes no text of its own and asks nothing.
vx_errtype VornXCallBack(int, vx_fmtprintfunc, vx_printfunc, vx_queryfunc) { return VX_OK; }

int VornXLastErrorGet(int handle) { return VornLastErrorGet(handle); }

vx_errtype VornXDevIdentifierGet(uint32_t vendor, uint32_t device, uint32_t index,
                                 uint32_t* devid) {
  return as_vx(VornDevIdentifierGet(vendor, device, index, devid));
}

vx_errtype VornXTraceBytePerLineGet(int handle, uint32_t* bytes) {
  const b_generic_infotype* info = nullptr;
  const b_errtype rc = VornGenInfoGet(handle, B_PARAM_TRACE, &info);
  if (rc == B_OK && bytes) *bytes = info->bytesperline;
  return as_vx(rc);
}

// The raw listing names PCI-X signals, which classic traces do not carry
// under those numbers.
vx_errtype VornXTraceBitPosGet(int handle, int, uint32_t*, uint32_t*) {
  return as_vx(VornLastErrorSet(handle, kNotOffered));
}

// The classic library keeps no version records; a version the program
// expects is compared as the PCI-X library compares: the same first three
// parts, and a fourth at least as new, match.
const vx_vertype* xcardapi_version(int) { return nullptr; }

unsigned VornXVersionCompare(const vx_vertype* expected, const vx_vertype* actual, int) {
  if (!expected || !actual) return 2;
  if (expected->major != actual->major || expected->minor != actual->minor ||
      expected->third != actual->third)
    return 2;
  if (actual->fourth == expected->fourth) return 0;
  return actual->fourth > expected->fourth ? 1 : 2;
}

const char* VornXOSCheck() { return nullptr; }
