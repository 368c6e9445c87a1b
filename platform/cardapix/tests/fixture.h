// Shared set-up of the card library tests: a fresh simulator per test.
#pragma once

#include <gtest/gtest.h>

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
};
