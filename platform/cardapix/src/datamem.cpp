// Data memory of the card and its fill patterns.
#include <cstring>

#include "platform/cardapix/src/descriptors.h"

using namespace cardapix;

namespace {

// The memory (allocated on first use), or null when the range does not fit.
uint8_t* range(Card& c, uint32_t addr, uint32_t numbytes) {
  const uint32_t size = card_group(c, VX_PARAM_DATA_MEM).info->size;
  // The sum is taken in 64 bits because 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass. An
  // empty range starting exactly at the end still fits.
  if (uint64_t{addr} + numbytes > size) {
    c.fail(VX_ERR_RANGE, "Data memory range " + std::to_string(addr) + "+" +
                             std::to_string(numbytes) + " past its " + std::to_string(size) +
                             " bytes");
    return nullptr;
  }
  // The first call grows the memory to its full size, filled with zeros; later calls at the same
  // size change nothing, so earlier contents survive.
  c.datamem.resize(size);
  return c.datamem.data() + addr;
}

// Word i of a pattern; false for a pattern that does not exist.
bool pattern_word(vx_datapatttype pattern, uint32_t value1, uint32_t value2, uint32_t i,
                  uint32_t& rng, uint32_t& word) {
  switch (pattern) {
    case VX_DATAPATT_CONST:
      word = value1;
      return true;
    case VX_DATAPATT_COUNTER:
      // A step of 0 counts as 1: from 10, value2 = 0 gives 10, 11, 12 and value2 = 4 gives 10, 14,
      // 18. Sums wrap at 32 bits.
      word = value1 + i * (value2 ? value2 : 1);
      return true;
    case VX_DATAPATT_WALKBIT0:
      // The modulo keeps the shift below 32, so the walk restarts every 32 words: word 33 is
      // 0xFFFFFFFD, like word 1.
      word = ~(1u << (i % 32));
      return true;
    case VX_DATAPATT_WALKBIT1:
      word = 1u << (i % 32);
      return true;
    case VX_DATAPATT_RANDOM:
      // Each word follows from the one before through rng, not from i, so the caller must ask for
      // the words in order and keep rng between calls.
      rng = rng * 1664525u + 1013904223u;
      word = rng;
      return true;
  }
  // Reached when the caller passes a number outside the enumeration.
  return false;
}

}  // namespace

vx_errtype VornXDataMemRead(int h, uint32_t addr, uint32_t numbytes, uint8_t* buffer) {
  return on_card(
      "VornXDataMemRead", h,
      [&](Card& c) {
        if (!buffer) return c.fail(VX_ERR_NULL_POINTER, "VornXDataMemRead: null buffer");
        const uint8_t* mem = range(c, addr, numbytes);
        // range has already reported the failure through c.fail, with the figures in its text.
        if (!mem) return VX_ERR_RANGE;
        if (numbytes) std::memcpy(buffer, mem, numbytes);
        return VX_OK;
      },
      addr, numbytes, buffer);
}

vx_errtype VornXDataMemWrite(int h, uint32_t addr, uint32_t numbytes, const uint8_t* data) {
  return on_card(
      "VornXDataMemWrite", h,
      [&](Card& c) {
        if (!data) return c.fail(VX_ERR_NULL_POINTER, "VornXDataMemWrite: null data");
        uint8_t* mem = range(c, addr, numbytes);
        if (!mem) return VX_ERR_RANGE;
        if (numbytes) std::memcpy(mem, data, numbytes);
        return VX_OK;
      },
      addr, numbytes, data);
}

vx_errtype VornXDataMemInit(int h) {
  return on_card("VornXDataMemInit", h, [](Card& c) {
    // Before first use the memory is empty and stays so here; range fills it with zeros when it
    // allocates, so both cases read as 0.
    c.datamem.assign(c.datamem.size(), 0);
    return VX_OK;
  });
}

vx_errtype VornXDataMemPatternFill(int h, uint32_t addr, uint32_t numbytes, uint32_t value1,
                                   uint32_t value2, vx_datapatttype pattern) {
  return on_card(
      "VornXDataMemPatternFill", h,
      [&](Card& c) {
        uint32_t rng = value1, word = 0;
        // A trial word rejects an unknown pattern before any memory is touched.
        if (!pattern_word(pattern, value1, value2, 0, rng, word))
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "Fill pattern " + std::to_string(pattern) + " does not exist");
        uint8_t* mem = range(c, addr, numbytes);
        if (!mem) return VX_ERR_RANGE;
        // The trial word advanced rng, so the seed is restored; otherwise a random fill would
        // start at its second word.
        rng = value1;
        for (uint32_t i = 0; i < numbytes / 4; ++i) {
          pattern_word(pattern, value1, value2, i, rng, word);
          // Bytes are stored lowest first whatever the host's byte order: 0x11223344 becomes 44 33
          // 22 11.
          for (int b = 0; b < 4; ++b) mem[i * 4 + b] = static_cast<uint8_t>(word >> (8 * b));
        }
        return VX_OK;
      },
      addr, numbytes, value1, value2, pattern);
}
