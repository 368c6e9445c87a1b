// Shared set-up of the permutation library tests: a fresh simulated card
// library and one offline card with a permutation context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "permute/zqt_api.h"
#include "permute/zqt_parts.h"
#include "platform/cardapix/cardsim.h"

inline int open_card(uint32_t portnum = 0x73000u | VX_HW_T4475A) {
  int h = VX_NO_HANDLE;
  EXPECT_EQ(VornXOpenAdv(&h, VX_PORT_OFFLINE, portnum, nullptr, 3, 1), VX_OK);
  return h;
}

class ZqtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    h = open_card();
    ASSERT_EQ(VornXZqtInit(h), VX_OK);
  }
  void TearDown() override {
    VornXZqtDelete(h);
    cardsim_reset();
  }

  uint32_t gen(uint32_t id) {
    uint32_t v = 0xDEAD;
    EXPECT_EQ(VornXZqtGenGet(h, id, &v), VX_OK);
    return v;
  }

  // The list text a getter hands out, or the getter's code as text.
  template <class Get>
  std::string list(Get get, uint32_t id) {
    char* text = nullptr;
    const vx_errtype rc = get(h, id, &text);
    return rc == VX_OK ? std::string(text) : "error " + std::to_string(rc);
  }

  int h = VX_NO_HANDLE;
};
