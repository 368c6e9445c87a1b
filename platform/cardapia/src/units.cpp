// The status register, interrupts, the number display, the master's
// generic properties, runs and configuration cycles, the data memory and
// the card's own configuration space.
#include <cstring>

#include "platform/cardapia/src/exparams.h"
#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

constexpr uint32_t kRegisterBits = 0xFC;  // the dword offset of a configuration address
constexpr uint32_t kCommandMaster = 0x4;  // bus master bit of the command register

// Accepts the multiples of 4 from 0 to 252.
bool config_offset(uint32_t offset) { return offset % 4 == 0 && offset / 4 < kConfigDwords; }

b_errtype bad_offset(Card& c, uint32_t offset) {
  return c.fail(B_ERR_RANGE, "Configuration offset " + std::to_string(offset));
}

// Subtracts instead of adding, because address + count could wrap around 32 bits. Address 0xFFF0
// takes 0x10 bytes but not 0x11, and a count of 0 is still good at the very end, 0x10000.
bool in_data_mem(const Units& u, uint32_t address, uint32_t count) {
  return address <= u.data_mem.size() && count <= u.data_mem.size() - address;
}

// Word i of a fill pattern; false for a pattern that does not exist.
bool pattern_word(b_datapatttype pattern, uint32_t value1, uint32_t value2, uint32_t i,
                  uint32_t& rng, uint32_t& word) {
  switch (pattern) {
    case B_DATAPATT_CONST:
      word = value1;
      return true;
    case B_DATAPATT_COUNTER:
      // A step of 0 counts as 1: from 10, word 3 is 13.
      word = value1 + i * (value2 ? value2 : 1);
      return true;
    case B_DATAPATT_WALKBIT0:
      word = ~(1u << (i % 32));
      return true;
    case B_DATAPATT_WALKBIT1:
      word = 1u << (i % 32);
      return true;
    case B_DATAPATT_RANDOM:
      // Each word follows from the one before, so the caller keeps rng between calls and asks for
      // the words in order.
      rng = rng * 1664525u + 1013904223u;
      word = rng;
      return true;
  }
  return false;
}

// One configuration cycle of the block properties.
void config_cycle(Units& u, bool write) {
  const uint32_t address = u.block[B_BLK_BUSADDR];
  // Clears bits 2 to 7, the register number; the two lowest bits stay in the key. The default
  // own_config of 0xFFFFFFFF has those bits set, so it can match no key.
  const uint32_t key = address & ~kRegisterBits;
  // A cycle to the card itself sets a status bit and moves no data.
  if (key == u.own_config) {
    u.status |= B_STATUS_OWN_CONFIG;
    return;
  }
  const auto device = u.devices.find(key);
  // Nobody answers at this address, which ends in a master abort as on a real bus.
  if (device == u.devices.end()) {
    u.status |= B_STATUS_MASTER_ABORT;
    return;
  }
  // Byte enables are active low: 0 enables all four bytes, 0xE just byte 0.
  const uint32_t enables = ~u.block[B_BLK_BYTEN] & 0xF;
  const uint32_t first = (address & kRegisterBits) / 4;
  // The data memory is dword-wide: byte n of a dword travels on lane n.
  for (uint32_t i = 0; i < u.block[B_BLK_NOFDWORDS] && first + i < kConfigDwords; ++i) {
    const uint32_t at = (u.block[B_BLK_INTADDR] & ~3u) + 4 * i;
    // Dwords moved before the end of the data memory was met stay moved.
    if (!in_data_mem(u, at, 4)) break;
    uint8_t* reg = reinterpret_cast<uint8_t*>(&device->second[first + i]);
    // A disabled byte keeps its old content on the receiving side, be it the register or the data
    // memory.
    for (uint32_t b = 0; b < 4; ++b) {
      if (!(enables & (1u << b))) continue;
      if (write) {
        reg[b] = u.data_mem[at + b];
      } else {
        u.data_mem[at + b] = reg[b];
      }
    }
  }
}

}  // namespace

Decoder default_decoder(uint32_t number) {
  constexpr uint32_t kBases[kDecoders + 1] = {0,          0xFE000000, 0,         0x0000E000,
                                              0xFD000000, 0xFC000000, 0xFB000000};
  Decoder d;
  // A number beyond the last decoder keeps the base a new Decoder starts with.
  if (number <= kDecoders) d.base = kBases[number];
  if (number == B_DEC_STANDARD_1) d.size = d.ressize = 16;
  return d;
}

Units::Units() {
  block = exerciser_defaults(B_PARAM_MASTER_BLOCK);
  attr = exerciser_defaults(B_PARAM_MASTER_ATTR);
  tattr = exerciser_defaults(B_PARAM_TARGET_ATTR);
  // Attribute page 0 holds, in each group, one default line looping back to itself.
  Line master_loop = attr, target_loop = tattr;
  // The loop is set in copies, so the current attribute lines keep their plain defaults.
  master_loop[B_M_DOLOOP] = 1;
  target_loop[B_T_DOLOOP] = 1;
  mattr_pages[0].fill({master_loop});
  tattr_pages[0].fill({target_loop});
  // Every bit may be written by the system until a mask is set.
  config_masks.fill(0xFFFFFFFF);
  // Card and host start out equal, so a property read is right even before the first
  // VornTargetDecoderRead.
  for (uint32_t n = 0; n <= kDecoders; ++n) decoders[n] = host[n] = default_decoder(n);
  config[0] = 0x7734F0E9;  // device and vendor id
  config[1] = 0x00000007;  // I/O, memory and bus master enabled
  config[3] = 0x00004008;  // latency timer 64 clocks, cache line 8 dwords
}

}  // namespace cardapia

using namespace cardapia;

b_errtype VornStatusRegGet(int handle, uint32_t* status) {
  return card_call(
      "VornStatusRegGet", handle,
      [&](Card& c) {
        if (!status) return c.fail(B_ERR_NULL_POINTER, "VornStatusRegGet: null address");
        Units& u = c.units;
        // Taken before the count goes down, so that run_busy is the exact number of busy answers.
        // After a run with 1, the first read shows busy and the second does not.
        const bool busy = u.master_running || u.busy_reads > 0;
        if (u.busy_reads > 0) --u.busy_reads;
        *status = u.status | (busy ? B_STATUS_MASTER_BUSY : 0);
        return B_OK;
      },
      status);
}

b_errtype VornStatusRegClear(int handle, uint32_t mask) {
  return card_call(
      "VornStatusRegClear", handle,
      [&](Card& c) {
        // Ones in the mask clear bits. The busy bit is added at each read and not kept here, so
        // clearing it does not end a run.
        c.units.status &= ~mask;
        return B_OK;
      },
      mask);
}

b_errtype VornInterruptGenerate(int handle, b_interrupttype line) {
  return card_call(
      "VornInterruptGenerate", handle,
      [&](Card& c) {
        if (line != B_INTA && line != B_INTB && line != B_INTC && line != B_INTD)
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown interrupt line " + std::to_string(line));
        // The line's enum value scales the first line's status bit, so the enum and the status
        // bits must stay in step. Earlier interrupts remain set until cleared.
        c.units.status |= B_STATUS_INTA * line;
        return B_OK;
      },
      line);
}

b_errtype VornDisplayPropSet(int handle, b_displaytype mode) {
  return card_call(
      "VornDisplayPropSet", handle,
      [&](Card& c) {
        if (mode != B_DISP_CARD && mode != B_DISP_USER)
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown display mode " + std::to_string(mode));
        c.units.display_mode = mode;
        return B_OK;
      },
      mode);
}

b_errtype VornDisplayWrite(int handle, uint32_t value) {
  return card_call(
      "VornDisplayWrite", handle,
      [&](Card& c) {
        // The value has to fit in 8 bits; it is kept whatever the display mode.
        if (value > 0xFF) return c.fail(B_ERR_RANGE, "Display value above 0xFF");
        c.units.display = value;
        return B_OK;
      },
      value);
}

b_errtype VornMasterGenPropSet(int handle, b_mastergentype prop, uint32_t value) {
  return card_call(
      "VornMasterGenPropSet", handle,
      [&](Card& c) {
        // The enable lives in bit 2 of configuration dword 1 and is refused here, so that there is
        // one place to change it.
        if (prop == B_MGEN_MASTERENABLE)
          return c.fail(B_ERR_BAD_ARGUMENT, "The master enable is set in configuration space");
        c.units.mgen[prop] = value;
        return B_OK;
      },
      prop, value);
}

b_errtype VornMasterGenPropGet(int handle, b_mastergentype prop, uint32_t* value) {
  return card_call(
      "VornMasterGenPropGet", handle,
      [&](Card& c) {
        // The enable is read from configuration space: a dword 1 of 0x7 answers 1, of 0x3 answers
        // 0. A property never set answers 0.
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornMasterGenPropGet: null address");
        *value = prop == B_MGEN_MASTERENABLE ? (c.units.config[1] & kCommandMaster ? 1 : 0)
                                             : c.units.mgen[prop];
        return B_OK;
      },
      prop, value);
}

b_errtype VornMasterBlockRun(int handle) {
  return card_call("VornMasterBlockRun", handle, [](Card& c) {
    Units& u = c.units;
    const uint32_t command = u.block[B_BLK_BUSCMD];
    // Configuration cycles are the ones that move data here; another command just makes the master
    // look busy.
    if (command == B_CMD_CONFIG_READ || command == B_CMD_CONFIG_WRITE)
      config_cycle(u, command == B_CMD_CONFIG_WRITE);
    // The work is already done by now; the busy reads let a caller's polling loop see a run.
    u.busy_reads = u.run_busy;
    return B_OK;
  });
}

b_errtype VornMasterBlockPageRun(int handle, uint32_t page) {
  return card_call(
      "VornMasterBlockPageRun", handle,
      [](Card& c) {
        // The page number goes to the log and does not change the run.
        Units& u = c.units;
        if (u.abort_next) u.status |= B_STATUS_MASTER_ABORT;
        // Armed for one run: the abort is used up even if the page repeats.
        u.abort_next = false;
        // A repeating page stays busy until VornMasterStop, whereas a single one ends after
        // run_busy status reads.
        if (u.mgen[B_MGEN_REPEATMODE] == B_REPEATMODE_INFINITE) {
          u.master_running = true;
        } else {
          u.busy_reads = u.run_busy;
        }
        return B_OK;
      },
      page);
}

b_errtype VornMasterStop(int handle) {
  return card_call("VornMasterStop", handle, [](Card& c) {
    c.units.master_running = false;
    // Replaces what was left of the earlier count, so a stop can both shorten and lengthen the
    // busy time.
    c.units.busy_reads = c.units.stop_busy;
    return B_OK;
  });
}

b_errtype VornDataMemRead(int handle, uint32_t address, uint32_t count, void* buffer) {
  return card_call(
      "VornDataMemRead", handle,
      [&](Card& c) {
        if (!buffer) return c.fail(B_ERR_NULL_POINTER, "VornDataMemRead: null address");
        if (!in_data_mem(c.units, address, count))
          return c.fail(B_ERR_RANGE, "Data memory range beyond the memory");
        // With a count of 0 the address may be one past the last byte, which must not be indexed.
        if (count) std::memcpy(buffer, &c.units.data_mem[address], count);
        return B_OK;
      },
      address, count, buffer);
}

b_errtype VornDataMemWrite(int handle, uint32_t address, uint32_t count, const void* buffer) {
  return card_call(
      "VornDataMemWrite", handle,
      [&](Card& c) {
        if (!buffer) return c.fail(B_ERR_NULL_POINTER, "VornDataMemWrite: null address");
        // Checked as a whole before the copy, so a refused write changes no byte.
        if (!in_data_mem(c.units, address, count))
          return c.fail(B_ERR_RANGE, "Data memory range beyond the memory");
        if (count) std::memcpy(&c.units.data_mem[address], buffer, count);
        return B_OK;
      },
      address, count, buffer);
}

b_errtype VornDataMemPatternFill(int handle, uint32_t address, uint32_t count, uint32_t value1,
                                 uint32_t value2, b_datapatttype pattern) {
  return card_call(
      "VornDataMemPatternFill", handle,
      [&](Card& c) {
        uint32_t rng = value1, w = 0;
        // A trial of word 0 finds an unknown pattern before any memory is written.
        if (!pattern_word(pattern, value1, value2, 0, rng, w))
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Fill pattern " + std::to_string(pattern) + " does not exist");
        if (!in_data_mem(c.units, address, count))
          return c.fail(B_ERR_RANGE, "Data memory range beyond the memory");
        // The trial has already moved the random sequence on, so it starts again from the seed.
        rng = value1;
        // Whole dwords only: a count of 10 fills 8 bytes and leaves the last 2 as they were.
        for (uint32_t i = 0; i < count / 4; ++i) {
          pattern_word(pattern, value1, value2, i, rng, w);
          // The lowest byte goes first: 0x11223344 is stored as 44 33 22 11.
          for (uint32_t b = 0; b < 4; ++b)
            c.units.data_mem[address + 4 * i + b] = static_cast<uint8_t>(w >> (8 * b));
        }
        return B_OK;
      },
      address, count, value1, value2, pattern);
}

b_errtype VornConfRegGet(int handle, uint32_t offset, uint32_t* value) {
  return card_call(
      "VornConfRegGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornConfRegGet: null address");
        // Guards the index below: an offset such as 2 or 256 is refused.
        if (!config_offset(offset)) return bad_offset(c, offset);
        *value = c.units.config[offset / 4];
        return B_OK;
      },
      offset, value);
}

b_errtype VornConfRegSet(int handle, uint32_t offset, uint32_t value) {
  return card_call(
      "VornConfRegSet", handle,
      [&](Card& c) {
        if (!config_offset(offset)) return bad_offset(c, offset);
        // Stored whole, without config_masks, which concern the system's writes. Offset 4 also
        // changes the master enable that VornMasterGenPropGet answers.
        c.units.config[offset / 4] = value;
        return B_OK;
      },
      offset, value);
}

b_errtype VornConfRegMaskGet(int handle, uint32_t offset, uint32_t* mask) {
  return card_call(
      "VornConfRegMaskGet", handle,
      [&](Card& c) {
        if (!mask) return c.fail(B_ERR_NULL_POINTER, "VornConfRegMaskGet: null address");
        // Masks share the offsets of the registers, one mask for each dword.
        if (!config_offset(offset)) return bad_offset(c, offset);
        *mask = c.units.config_masks[offset / 4];
        return B_OK;
      },
      offset, mask);
}

b_errtype VornConfRegMaskSet(int handle, uint32_t offset, uint32_t mask) {
  return card_call(
      "VornConfRegMaskSet", handle,
      [&](Card& c) {
        if (!config_offset(offset)) return bad_offset(c, offset);
        // A 1 lets the system write that bit. The register's present value does not change.
        c.units.config_masks[offset / 4] = mask;
        return B_OK;
      },
      offset, mask);
}
