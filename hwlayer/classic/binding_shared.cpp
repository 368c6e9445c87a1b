// The parts of the classic card-library bindings that hwlayp and cmdexecp
// both build: error texts and port kinds.
#include "hwlayer/classic/classic_binding.h"
#include "platform/cardapia/cardapia.h"
#include "platform/cardapix/cardapix.h"

b_porttype classic_port(vx_porttype port) {
  switch (port) {
    case VX_PORT_RS232:
      return B_PORT_RS232;
    case VX_PORT_PARALLEL:
      return B_PORT_PARALLEL;
    case VX_PORT_FASTHIF:
      return B_PORT_FASTHIF;
    case VX_PORT_PCI_CONF:
      return B_PORT_PCI;
    case VX_PORT_PCI_IO:
      return B_PORT_PCI_IO;
    case VX_PORT_OFFLINE:
      return B_PORT_OFFLINE;
    default:
      return B_PORT_NONE;
  }
}

const char* VornXErrorStringGet(vx_errtype code) {
  if (code == as_vx(kNotOffered)) return kNotOfferedText;
  return VornErrorStringGet(static_cast<b_errtype>(code));
}

const char* VornXLastErrorStringGet(int handle) {
  if (VornLastErrorGet(handle) == kNotOffered) return kNotOfferedText;
  return VornLastErrorStringGet(handle);
}
