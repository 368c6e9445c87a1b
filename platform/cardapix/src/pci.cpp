// The PCI system the simulated card sits in, as a device scan sees it.
#include "platform/cardapix/src/sim.h"

namespace cardapix {

std::vector<uint32_t> default_pci_devices() {
  // Slot numbers are bus << 8 | device << 3 | function.
  return {
      0x0000, 0x1B7A, 0x0100,  // host bridge
      0x0008, 0x1B7A, 0x0210,  // PCI-X bridge to bus 2
      0x0200, 0x6A5E, 0x7747,  // the card
  };
}

}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXScanPCIDevices(uint32_t* count, const uint32_t** list) {
  return free_call<vx_errtype>(
      "VornXScanPCIDevices", VX_OK,
      [&] {
        if (!count || !list) return VX_ERR_NULL_POINTER;
        const std::vector<uint32_t>& devices = state().pci_devices;
        *count = static_cast<uint32_t>(devices.size() / 3);
        *list = devices.data();
        return VX_OK;
      },
      count, list);
}
