// Register access that bypasses the settings model: host PCI registers,
// direct card registers and their block read.
#include <algorithm>
#include <cstring>

#include "platform/cardapix/src/kept.h"

using namespace cardapix;

namespace {

// These names are the first half of a kept register's key, so a host register and a direct
// register with the same number stay separate.
constexpr const char* kHostPci = "hostpci";
constexpr const char* kDirect = "direct";

// Host registers by space in the high byte, address below.
uint32_t host_key(uint32_t space, uint32_t addr) { return (space << 24) ^ addr; }

}  // namespace

vx_errtype VornXHostPCIRegWrite(int h, uint32_t space, uint32_t addr, uint32_t value,
                                uint8_t size) {
  // The key is made of space and address only; size is not part of it, so accesses of different
  // widths at one address share a register.
  return store("VornXHostPCIRegWrite", h, kHostPci, host_key(space, addr), value, space, addr,
               value, unsigned{size});
}

vx_errtype VornXHostPCIRegRead(int h, uint32_t space, uint32_t addr, uint32_t* value,
                               uint8_t size) {
  // The 0 is the value for a register that holds nothing yet.
  return fetch("VornXHostPCIRegRead", h, kHostPci, host_key(space, addr), value, 0, space, addr,
               value, unsigned{size});
}

vx_errtype VornXDirectRegLogOpen(int h, const char* file) {
  return accept("VornXDirectRegLogOpen", h, file);
}

vx_errtype VornXDirectRegWrite(int h, uint32_t addr, uint32_t size, uint32_t value) {
  return store("VornXDirectRegWrite", h, kDirect, addr, value, addr, size, value);
}

vx_errtype VornXDirectRegRead(int h, uint32_t addr, uint32_t size, uint32_t* value) {
  return fetch("VornXDirectRegRead", h, kDirect, addr, value, 0, addr, size, value);
}

vx_errtype VornXDirectRegOrvelFlashRead(int h, uint32_t addr, uint32_t* value) {
  // Erased flash reads all ones.
  return fetch("VornXDirectRegOrvelFlashRead", h, kDirect, addr, value, 0xFFFFFFFFu, addr, value);
}

vx_errtype VornXDirectRegMaskWrite(int h, uint32_t addr, uint32_t size, uint32_t mask,
                                   uint32_t value) {
  return on_card(
      "VornXDirectRegMaskWrite", h,
      [&](Card& c) {
        // A register not written before counts as 0. Bits outside the mask survive: old 0xFF00,
        // mask 0x00FF and value 0x1234 give 0xFF34.
        const uint32_t old = kept_value(c, kDirect, addr, 0);
        c.kept[{kDirect, addr}] = (old & ~mask) | (value & mask);
        return VX_OK;
      },
      addr, size, mask, value);
}

vx_errtype VornXDirectBlockRead(int h, uint32_t addr, uint32_t size, uint32_t autoinc,
                                uint32_t datatype, uint32_t numbytes, uint8_t* buffer) {
  return on_card(
      "VornXDirectBlockRead", h,
      [&](Card& c) {
        // A null buffer is accepted when no bytes are asked for, since the loop below then never
        // runs.
        if (!buffer && numbytes)
          return c.fail(VX_ERR_NULL_POINTER, "VornXDirectBlockRead: null buffer");
        const uint32_t step = size == 0 ? 4 : size;
        // 64 bits, so that a step near the 32-bit limit cannot wrap the count.
        for (uint64_t done = 0; done < numbytes; done += step) {
          // Without autoinc each step reads the same register again. With it, 10 bytes from 0x100
          // at size 4 come from 0x100, 0x104 and 0x108.
          const uint32_t at = static_cast<uint32_t>(autoinc ? addr + done : addr);
          const uint32_t reg = kept_value(c, kDirect, at, 0);
          // The limit of 4 keeps the copy inside reg, and the remaining count keeps the last one
          // inside the buffer: 10 bytes at size 4 are copied as 4, 4 and 2.
          const uint64_t n = std::min<uint64_t>({step, 4, numbytes - done});
          std::memcpy(buffer + done, &reg, static_cast<size_t>(n));
        }
        return VX_OK;
      },
      addr, size, autoinc, datatype, numbytes, buffer);
}

vx_errtype VornXExpRomWrite(int h, uint32_t numbytes, const uint8_t* data) {
  return on_card(
      "VornXExpRomWrite", h,
      [&](Card& c) {
        if (numbytes > VX_EXPROM_SIZE)
          return c.fail(VX_ERR_RANGE,
                        "The expansion ROM holds " + std::to_string(VX_EXPROM_SIZE) + " bytes");
        if (!data && numbytes) return c.fail(VX_ERR_NULL_POINTER, "VornXExpRomWrite: null data");
        // Replaces the whole image instead of overlaying it: after 100 bytes and then 10, only the
        // 10 remain and the rest reads as erased. Writing zero bytes empties the ROM.
        c.exprom.assign(data, data + numbytes);
        return VX_OK;
      },
      numbytes, data);
}

vx_errtype VornXExpRomRead(int h, uint32_t offset, uint32_t numbytes, uint8_t* buffer) {
  return on_card(
      "VornXExpRomRead", h,
      [&](Card& c) {
        // The limit is the ROM's capacity, not the length of the image written, so reading beyond
        // a short image is allowed. The 64-bit sum keeps a large offset from wrapping past the
        // check.
        if (uint64_t{offset} + numbytes > VX_EXPROM_SIZE)
          return c.fail(VX_ERR_RANGE, "Read past the end of the expansion ROM");
        if (!buffer && numbytes) return c.fail(VX_ERR_NULL_POINTER, "VornXExpRomRead: null buffer");
        for (uint32_t i = 0; i < numbytes; ++i) {
          const uint64_t at = uint64_t{offset} + i;
          // Bytes the image does not reach read as 0xFF, as erased flash does.
          buffer[i] = at < c.exprom.size() ? c.exprom[at] : 0xFF;
        }
        return VX_OK;
      },
      offset, numbytes, buffer);
}
