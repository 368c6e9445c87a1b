/*
 * Checks how wide a trace line is and where a signal lies in it. The reset code status sets the
 * mode, so the geometry must change with it on an open card.
 */
#include "platform/cardapix/tests/fixture.h"

namespace {

class cardapixTrace : public CardTest {};

TEST_F(cardapixTrace, GeometryFollowsTheResetCode) {
  const int h = open_offline();
  uint32_t bytes = 0, pos = 0, len = 0;
  ASSERT_EQ(VornXTraceBytePerLineGet(h, &bytes), VX_OK);
  EXPECT_EQ(bytes, 16u);
  ASSERT_EQ(VornXTraceBitPosGet(h, VX_SIG_xact_cmd, &pos, &len), VX_OK);
  EXPECT_EQ(pos, 80u);
  EXPECT_EQ(len, 4u);
  EXPECT_NE(VornXTraceBitPosGet(h, VX_SIG_AD32_2, &pos, &len), VX_OK)
      << "mode 1 has no second data";
  EXPECT_NE(VornXLastErrorGet(h), 0);

  cardsim_status_set(h, VX_STAT_RESETCODE, 0x4);  // bit 3 clear: mode 2
  ASSERT_EQ(VornXTraceBytePerLineGet(h, &bytes), VX_OK);
  EXPECT_EQ(bytes, 24u);
  ASSERT_EQ(VornXTraceBitPosGet(h, VX_SIG_AD32_2, &pos, &len), VX_OK);
  // 128 is the first bit after the 16 bytes of a mode 1 line, and 128 + 32 fits in the 192 bits of
  // 24 bytes.
  EXPECT_EQ(pos, 128u);
  EXPECT_EQ(len, 32u);
}

TEST_F(cardapixTrace, BadArgumentsAnswerCodes) {
  const int h = open_offline();
  uint32_t pos = 0, len = 0;
  EXPECT_NE(VornXTraceBytePerLineGet(h, nullptr), VX_OK);
  EXPECT_NE(VornXTraceBitPosGet(h, VX_SIG_FRAME, nullptr, &len), VX_OK);
  EXPECT_NE(VornXTraceBitPosGet(h, 999, &pos, &len), VX_OK);
  EXPECT_NE(VornXTraceBitPosGet(h, VX_SIG_NO_LABEL, &pos, &len), VX_OK);
  // pos only serves as a valid output here.
  EXPECT_EQ(VornXTraceBytePerLineGet(VX_NO_HANDLE, &pos), VX_ERR_INVALID_HANDLE);
}

}  // namespace
