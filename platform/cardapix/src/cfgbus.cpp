// The bus a card sits on as its configuration cycles see it, and the state
// the system's start-up leaves the card in.
#include "platform/cardapix/src/descriptors.h"
#include "platform/cardapix/src/settings.h"

namespace cardapix {

namespace {

namespace s = settings;

constexpr uint32_t kCommandRegister = 0x04, kLocationRegister = 0x64;
constexpr uint32_t kIoEnable = 0x1, kMemoryEnable = 0x2, kMasterEnable = 0x4;
constexpr uint32_t kConfigBytes = 256;
constexpr uint32_t kDevices = 32, kFunctions = 8;

// What the start-up sized and placed: memory BAR0 of 4 KB, the prefetchable
// 64-bit memory BAR2 of 1 MB (its data in the card's data memory) and I/O
// BAR4 of 256 bytes. A memory decoder counts as a 64-bit pair when callers
// look for a target (the validation driver skips the decoder after one), so
// the I/O decoder comes after both pairs.
struct DecoderStart {
  vx_dectype dec;
  uint32_t location, size, prefetch, base, ressize;
};
// clang-format off
constexpr DecoderStart kDecoders[] = {
    {VX_DEC_BAR0, VX_DECP_LOCATION_MEM, 12, 0, 0xF0000000, 12},
    {VX_DEC_BAR2, VX_DECP_LOCATION_MEM, 20, 1, 0xF0100000, 17},
    {VX_DEC_BAR4, VX_DECP_LOCATION_IO, 8,  0, 0x0000E000, 8},
};
// clang-format on

// Bits the start-up sets in the power-up header: the enables of the command
// register. The header's BARs keep their defaults: the decoders above are
// what the card answers on.
struct RegisterStart {
  uint32_t offset, bits;
};
constexpr RegisterStart kRegisters[] = {
    {kCommandRegister, kIoEnable | kMemoryEnable | kMasterEnable},
};

// A dual-port network controller: two functions with a 64-bit memory BAR of
// 128 KB each, memory and bus mastering enabled.
constexpr uint32_t kNetworkDevice = 4;
constexpr uint32_t kNetworkId = 0x03301B7A;  // device id << 16 | vendor id

cardsim_bus_function network_function(uint32_t function) {
  cardsim_bus_function f;
  f.config[0x00 / 4] = kNetworkId;
  f.config[0x04 / 4] = 0x02300000 | kMemoryEnable | kMasterEnable;
  f.config[0x08 / 4] = 0x02000001;                      // Ethernet controller, revision 1
  f.config[0x0C / 4] = function == 0 ? 0x00800000 : 0;  // multi-function header
  f.config[0x10 / 4] = (0xF0200000 + function * 0x20000) | 0x4;
  f.config[0x2C / 4] = kNetworkId;
  f.config[0x3C / 4] = (1 + function) << 8 | 0x0A;
  f.writable[0x04 / 4] = 0x00000147;
  f.writable[0x0C / 4] = 0x0000FF00;
  f.writable[0x10 / 4] = 0xFFFE0000;
  f.writable[0x14 / 4] = 0xFFFFFFFF;
  f.writable[0x3C / 4] = 0x000000FF;
  return f;
}

void set_both(Card& c, int group, uint32_t line, uint32_t prop, uint32_t value) {
  c.lib.values[{group, line, prop}] = value;
  c.card.values[{group, line, prop}] = value;
}

uint32_t card_register(const Card& c, uint32_t offset) {
  return s::card_value(c, VX_PARAM_CONFREG, offset / 4, kConfRegValue);
}

// The card's own device number on its bus.
uint32_t own_device(const Card& c) { return card_register(c, kLocationRegister) >> 3 & 0x1F; }

enum class Outcome { kDone, kMasterAbort, kTargetAbort };

// One configuration cycle to the address (select line, device, function,
// register) moving bytes between the configuration space and data memory.
Outcome config_cycle(Card& c, bool write, uint32_t address, uint32_t intaddr, uint32_t bytes,
                     uint32_t byte_enables) {
  const uint32_t device = address >> 11 & 0x1F;
  const uint32_t function = address >> 8 & 0x7;
  const uint32_t reg = address & 0xFF;
  // Devices above 15 have no select line within the address.
  if (device >= 16 || !(address >> (16 + device) & 1)) return Outcome::kMasterAbort;
  // The card's target does not answer its own requester's cycles.
  if (device == own_device(c)) return Outcome::kDone;
  const auto it = c.bus_functions.find(device << 3 | function);
  if (it == c.bus_functions.end()) return Outcome::kMasterAbort;
  cardsim_bus_function& f = it->second;
  if (f.target_abort) return Outcome::kTargetAbort;
  const uint32_t memory = card_group(c, VX_PARAM_DATA_MEM).info->size;
  c.datamem.resize(memory);
  for (uint32_t k = 0; k < bytes && reg + k < kConfigBytes && intaddr + k < memory; ++k) {
    const uint32_t at = reg + k;
    const uint32_t shift = 8 * (at % 4);
    uint32_t& word = f.config[at / 4];
    if (!write) {
      c.datamem[intaddr + k] = static_cast<uint8_t>(word >> shift);
      continue;
    }
    // Byte enables (active low) choose the bytes of a single dword.
    if (bytes <= 4 && (byte_enables >> k & 1)) continue;
    const uint32_t mask = (f.writable[at / 4] >> shift & 0xFF) << shift;
    word = (word & ~mask) | (uint32_t{c.datamem[intaddr + k]} << shift & mask);
  }
  return Outcome::kDone;
}

}  // namespace

void power_up(Card& c) {
  for (const DecoderStart& d : kDecoders) {
    set_both(c, VX_PARAM_DECPROP, d.dec, VX_DECP_LOCATION, d.location);
    set_both(c, VX_PARAM_DECPROP, d.dec, VX_DECP_SIZE, d.size);
    set_both(c, VX_PARAM_DECPROP, d.dec, VX_DECP_PREFETCH, d.prefetch);
    set_both(c, VX_PARAM_DECPROP, d.dec, VX_DECP_BASEADDR, d.base);
    set_both(c, VX_PARAM_DECPROP, d.dec, VX_DECP_RESSIZE, d.ressize);
  }
  for (const RegisterStart& r : kRegisters) {
    const uint32_t line = r.offset / 4;
    set_both(c, VX_PARAM_CONFREG, line, kConfRegValue,
             s::default_value(c, VX_PARAM_CONFREG, line, kConfRegValue) | r.bits);
  }
  c.powerup = c.lib;
  c.bus_functions.clear();
  for (uint32_t function = 0; function < 2; ++function)
    c.bus_functions[kNetworkDevice << 3 | function] = network_function(function);
}

void run_requester(Card& c) {
  // Without bus mastering the requester cannot start a cycle.
  if (!(card_register(c, kCommandRegister) & kMasterEnable)) return;
  const auto gen = [&](vx_rigentype prop) {
    return s::card_value(c, VX_PARAM_RIGEN, 0, static_cast<uint32_t>(prop));
  };
  const uint32_t blocks = gen(VX_RIGEN_NUMBLK);
  for (uint32_t line = 0; line < blocks; ++line) {
    const auto block = [&](vx_riblktype prop) {
      return s::card_value(c, VX_PARAM_RIBLK, line, static_cast<uint32_t>(prop));
    };
    const uint32_t cmd = block(VX_RIBLK_BUSCMD);
    const bool config = cmd == VX_RIBLK_BUSCMD_CONFIG_READ || cmd == VX_RIBLK_BUSCMD_CONFIG_WRITE;
    if (!config || block(VX_RIBLK_RESOURCE) != VX_RIBLK_RESOURCE_DATAMEM) continue;
    const Outcome o =
        config_cycle(c, cmd == VX_RIBLK_BUSCMD_CONFIG_WRITE, block(VX_RIBLK_BUSADDR_LO),
                     block(VX_RIBLK_INTADDR), block(VX_RIBLK_NUMBYTES), block(VX_RIBLK_BYTEN));
    if (o == Outcome::kMasterAbort) {
      c.status[VX_STAT_IABORT] = 1;
      if (gen(VX_RIGEN_IABORT) != VX_RIGEN_IABORT_SKIP) return;
    } else if (o == Outcome::kTargetAbort) {
      c.status[VX_STAT_TABORT] = 1;
      if (gen(VX_RIGEN_TABORT) != VX_RIGEN_TABORT_SKIP) return;
    }
  }
}

}  // namespace cardapix

using namespace cardapix;

namespace {

template <class Body>
vx_errtype on_function(int handle, uint32_t device, uint32_t function, Body body) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (device >= kDevices || function >= kFunctions) return VX_ERR_BAD_ARGUMENT;
  return body(*c, device << 3 | function);
}

}  // namespace

vx_errtype cardsim_bus_function_set(int handle, uint32_t device, uint32_t function,
                                    const cardsim_bus_function& f) {
  return on_function(handle, device, function, [&](Card& c, uint32_t at) {
    if (device == own_device(c)) return VX_ERR_BAD_ARGUMENT;
    c.bus_functions[at] = f;
    return VX_OK;
  });
}

vx_errtype cardsim_bus_function_remove(int handle, uint32_t device, uint32_t function) {
  return on_function(handle, device, function, [](Card& c, uint32_t at) {
    c.bus_functions.erase(at);
    return VX_OK;
  });
}

vx_errtype cardsim_bus_function_get(int handle, uint32_t device, uint32_t function,
                                    cardsim_bus_function* f) {
  if (!f) return VX_ERR_NULL_POINTER;
  return on_function(handle, device, function, [&](Card& c, uint32_t at) {
    const auto it = c.bus_functions.find(at);
    if (it == c.bus_functions.end()) return VX_ERR_NOT_PRESENT;
    *f = it->second;
    return VX_OK;
  });
}

vx_errtype cardsim_bus_device_set(int handle, uint32_t device, uint32_t function,
                                  const std::array<uint8_t, 256>& config) {
  cardsim_bus_function f;
  for (uint32_t at = 0; at < kConfigBytes; ++at)
    f.config[at / 4] |= uint32_t{config[at]} << 8 * (at % 4);
  f.writable.fill(0xFFFFFFFF);
  return cardsim_bus_function_set(handle, device, function, f);
}

vx_errtype cardsim_bus_clear(int handle) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  c->bus_functions.clear();
  return VX_OK;
}

vx_errtype cardsim_bus_location_set(int handle, uint32_t bus, uint32_t device, uint32_t function) {
  if (bus > 0xFF) return VX_ERR_BAD_ARGUMENT;
  return on_function(handle, device, function, [&](Card& c, uint32_t at) {
    const SettingKey key{VX_PARAM_CONFREG, kLocationRegister / 4, kConfRegValue};
    const uint32_t value = (card_register(c, kLocationRegister) & ~0xFFFFu) | bus << 8 | at;
    for (SettingCopy* copy : {&c.lib, &c.card, &c.powerup}) copy->values[key] = value;
    // The card takes the device's place on the bus.
    for (uint32_t fn = 0; fn < kFunctions; ++fn) c.bus_functions.erase(device << 3 | fn);
    return VX_OK;
  });
}
