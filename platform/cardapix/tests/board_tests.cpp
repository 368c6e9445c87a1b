/*
 * Checks board reset and closed handles on an offline card. A property lives twice: Set and Get
 * work on the library copy, while Prog and Read move it to and from the card. The tests therefore
 * look at both copies after a reset.
 */
#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixBoard = CardTest;

TEST_F(cardapixBoard, ResetIsReportedOnceAndRestoresDefaults) {
  const int h = open_offline();
  uint32_t def = 0, v = 0;
  ASSERT_EQ(VornXBoardGet(h, VX_BOARD_DISPLAY, &def), VX_OK);
  // Flipping the lowest bit makes the value differ from the default, whatever that is.
  ASSERT_EQ(VornXBoardSet(h, VX_BOARD_DISPLAY, def ^ 1), VX_OK);
  ASSERT_EQ(VornXBoardProg(h), VX_OK);

  ASSERT_EQ(VornXBoardReset(h), VX_OK);
  int answer = -1;
  EXPECT_EQ(VornXBasicIsBoardReset(h, &answer), VX_OK);
  EXPECT_EQ(answer, 1);
  // The first query used up the reset report, so the second must answer 0.
  EXPECT_EQ(VornXBasicIsBoardReset(h, &answer), VX_OK);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(VornXStatusRead(h, VX_STAT_LASTRESET, &v), VX_OK);
  EXPECT_EQ(v, 1u);

  ASSERT_EQ(VornXBoardGet(h, VX_BOARD_DISPLAY, &v), VX_OK);
  EXPECT_EQ(v, def) << "library copy";
  // Without this read, the next Get would see the library copy again.
  ASSERT_EQ(VornXBoardRead(h), VX_OK);
  ASSERT_EQ(VornXBoardGet(h, VX_BOARD_DISPLAY, &v), VX_OK);
  EXPECT_EQ(v, def) << "card copy";
}

TEST_F(cardapixBoard, TestApiResetIsTheSame) {
  const int h = open_offline();
  ASSERT_EQ(VornXBoardSet(h, VX_BOARD_DISPLAY, 0), VX_OK);
  ASSERT_EQ(cardsim_board_reset(h), VX_OK);
  uint32_t v = 0, def = 0;
  ASSERT_EQ(VornXBoardGet(h, VX_BOARD_DISPLAY, &v), VX_OK);
  ASSERT_EQ(VornXBoardDefaultSet(h), VX_OK);
  ASSERT_EQ(VornXBoardGet(h, VX_BOARD_DISPLAY, &def), VX_OK);
  EXPECT_EQ(v, def);
}

TEST_F(cardapixBoard, ClosedHandlesAreRefused) {
  const int h = open_offline();
  EXPECT_EQ(VornXDebug(h, 1), VX_OK);
  ASSERT_EQ(VornXClose(h), VX_OK);
  EXPECT_EQ(VornXBoardReset(h), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(VornXDebug(h, 0), VX_ERR_INVALID_HANDLE);
}

}  // namespace
