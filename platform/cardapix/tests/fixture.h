// Shared set-up of the card library tests: a fresh simulator per test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/cardapix/cardsim.h"

class CardTest : public ::testing::Test {
 protected:
  void SetUp() override { cardsim_reset(); }
  void TearDown() override { cardsim_reset(); }

  // Opens an offline card of a hardware type, the way the hardware layer does.
  static int open_offline(vx_hwtype type = VX_HW_T4475A) {
    int h = VX_NO_HANDLE;
    EXPECT_EQ(VornXOpenAdv(&h, VX_PORT_OFFLINE, 0x73000u | type, nullptr, 3, 1), VX_OK);
    return h;
  }

  // A status figure of the card, read as a caller does.
  static uint32_t status(int h, vx_statustype item) {
    uint32_t v = 9;
    EXPECT_EQ(VornXStatusRead(h, item, &v), VX_OK);
    return v;
  }

  // Lines of the card's current trace, as the hardware layer reads them.
  static std::vector<uint32_t> read_trace(int h, uint32_t first, uint32_t count) {
    uint32_t bytes = 0;
    EXPECT_EQ(VornXTraceBytePerLineGet(h, &bytes), VX_OK);
    std::vector<uint32_t> words(count * (bytes / 4));
    EXPECT_EQ(VornXTraceDataRead(h, first, count, words.data()), VX_OK);
    return words;
  }
};

// Value of a label in a trace line, decoded by the layout.
inline uint32_t label(const uint32_t* line, vx_sigtype code) {
  const vx_trace_label* l = vx_trace_label_of(code);
  const uint32_t mask = l->width >= 32 ? 0xFFFFFFFFu : (1u << l->width) - 1;
  return (line[l->pos / 32] >> (l->pos % 32)) & mask;
}
