#include "platform/cardapix/cardapix.h"
#include "platform/cardapix/tests/fixture.h"

namespace {

using ConfReg = CardTest;

// The header at power-up: both copies and the defaults agree, line by line.
// The defaults are the card's header; the card starts as the system's start-up left it: I/O,
// memory and bus mastering on, the rest as the defaults give it.
TEST_F(ConfReg, TheCardStartsWithItsHeaderAsTheStartUpLeftIt) {
  const int h = open_offline(VX_HW_T4481A);
  struct Reg {
    uint32_t offset, start, def, mask;
  };
  const Reg regs[] = {
      {0x00, 0x00000000, 0x00000000, 0x00000000}, {0x04, 0x02B00007, 0x02B00000, 0x00000147},
      {0x10, 0x00000000, 0x00000000, 0xFFFFF000}, {0x14, 0x00000001, 0x00000001, 0xFFFFFF00},
      {0x18, 0x0000000C, 0x0000000C, 0xFFF00000}, {0x1C, 0x00000000, 0x00000000, 0xFFFFFFFF},
      {0x34, 0x00000060, 0x00000060, 0x00000000}, {0x3C, 0x00000100, 0x00000100, 0x000000FF},
      {0x60, 0x00007807, 0x00007807, 0x007F0000}, {0x40, 0x00000000, 0x00000000, 0x00000000},
  };
  for (const Reg& r : regs) {
    uint32_t value = 1, mask = 1, card = 1, cardMask = 1, def = 1, defMask = 1;
    ASSERT_EQ(VornXConfRegGet(h, r.offset, &value), VX_OK);
    ASSERT_EQ(VornXConfRegMaskGet(h, r.offset, &mask), VX_OK);
    ASSERT_EQ(VornXConfRegRead(h, r.offset, &card), VX_OK);
    ASSERT_EQ(VornXConfRegMaskRead(h, r.offset, &cardMask), VX_OK);
    ASSERT_EQ(VornXConfRegDefaultGet(h, r.offset, &def), VX_OK);
    ASSERT_EQ(VornXConfRegMaskDefaultGet(h, r.offset, &defMask), VX_OK);
    EXPECT_EQ(value, r.start) << r.offset;
    EXPECT_EQ(mask, r.mask) << r.offset;
    EXPECT_EQ(card, r.start) << r.offset;
    EXPECT_EQ(cardMask, r.mask) << r.offset;
    EXPECT_EQ(def, r.def) << r.offset;
    EXPECT_EQ(defMask, r.mask) << r.offset;
  }
  uint32_t differs = 1;
  ASSERT_EQ(VornXTConfigCheck(h, &differs), VX_OK);
  EXPECT_EQ(differs, 0u);
  // A change of the library copy differs from the card until it is programmed.
  ASSERT_EQ(VornXConfRegSet(h, 0x10, 0xFFF00000), VX_OK);
  ASSERT_EQ(VornXTConfigCheck(h, &differs), VX_OK);
  EXPECT_EQ(differs, 1u);
  ASSERT_EQ(VornXTConfigProg(h), VX_OK);
  ASSERT_EQ(VornXTConfigCheck(h, &differs), VX_OK);
  EXPECT_EQ(differs, 0u);
  uint32_t card = 0;
  ASSERT_EQ(VornXConfRegRead(h, 0x10, &card), VX_OK);
  EXPECT_EQ(card, 0xFFF00000u);
  VornXClose(h);
}

}  // namespace
