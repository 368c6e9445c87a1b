/*
 * Checks what the hardware class reports about its board: table rows, support mask, system
 * figures, status word, reset state, versions and the device scan. Answers come from the board
 * table, from the card settings when offline, or from the simulated card, and the tests vary these
 * sources in turn. Registers are set through hw_.handle(), so such tests first make a call that
 * opens the connection.
 */
#include <cstring>
#include <string>

#include "hwlayer/boardtable.h"
#include "hwlayer/tests/hwclass_fixture.h"

namespace {

using HwclassBoard = HwclassTest;

TEST_F(HwclassBoard, TableAnswersForTheConfiguredBoard) {
  host_.set("TestcardConfig.TestCard.MainBoard", "T4481A");
  uint32_t mask = 0;
  EXPECT_FALSE(hw_.CurrHwSupport(&mask).Error());
  EXPECT_EQ(mask, 0x7F13u);
  const char* text = nullptr;
  // Row 0xFFFF asks for the configured board, here the T4481A, so the text repeats the mask above
  // as lower-case hex without a prefix. Small numbers pick a row directly.
  ASSERT_FALSE(hw_.HwTableInfo(VX_HW_SUPPORT_FLAG, 0xFFFF, &text).Error());
  EXPECT_STREQ(text, "7f13");
  ASSERT_FALSE(hw_.HwTableInfo(VX_HW_ENHANCED_PRODUCT_STRING, 1, &text).Error());
  EXPECT_STREQ(text, "T4475A Deep (64 Bit, 133 MHz)");
  ASSERT_FALSE(hw_.HwTableInfo(VX_HW_TOOLTIP, 4, &text).Error());
  EXPECT_STREQ(text, "T4481A PCI-X Exerciser and Analyzer");
  int count = 0;
  hw_.HwTableCount(&count);
  EXPECT_EQ(count, 5);

  // With five rows, 0 to 4 are valid. A row outside them is no error but yields a null text, so
  // callers must test the pointer; an unknown kind of information, as below, is an error.
  for (int row : {5, 7, -1}) {
    text = "x";
    EXPECT_FALSE(hw_.HwTableInfo(VX_HW_PRODUCT_STRING, row, &text).Error()) << row;
    EXPECT_EQ(text, nullptr) << "row " << row << " is the terminating row";
  }
  EXPECT_STREQ(hw_.HwTableInfo(static_cast<vx_hwmetainfotype>(6), 0, &text).ErrStr(),
               "ERROR: Invalid parameter for HWTableInfo");
}

TEST_F(HwclassBoard, TheRowsAreModelsOfTheCardLibrarysCatalogue) {
  uint32_t count = 0;
  ASSERT_EQ(VornXGetCardTypeCount(&count), VX_OK);
  for (int row = 0; row < HW_BOARD_COUNT; ++row) {
    const vx_hwinfo_type& board = hw_board_at(row);
    EXPECT_STREQ(board.identity, board.name);
    // Name and type must match within the same catalogue entry; finding each in a different entry
    // does not count.
    bool listed = false;
    for (uint32_t i = 0; i < count && !listed; ++i) {
      vx_param_stringlisttype entry{};
      ASSERT_EQ(VornXGetCardTypeAtIndex(&entry, i), VX_OK);
      listed = std::strcmp(entry.name, board.name) == 0 &&
               entry.value == static_cast<uint32_t>(board.type);
    }
    EXPECT_TRUE(listed) << board.name << " as type " << board.type;
    int handle = VX_NO_HANDLE;
    // The row's offline port bits and its type are combined into one port number, from which the
    // library must derive the same type again.
    ASSERT_EQ(VornXOpen(&handle, VX_PORT_OFFLINE, board.offline_port | board.type), VX_OK);
    vx_hwtype hw = VX_HW_NONE;
    ASSERT_EQ(VornXGetHWFromHandle(handle, &hw), VX_OK);
    EXPECT_EQ(hw, board.type) << "the simulated card of the row";
    VornXClose(handle);
  }
}

TEST_F(HwclassBoard, UnknownBoardSupportsNothing) {
  host_.set("TestcardConfig.TestCard.MainBoard", "T9999");
  // Starts nonzero to prove that the mask is written for an unknown board too.
  uint32_t mask = 1;
  hw_.CurrHwSupport(&mask);
  EXPECT_EQ(mask, 0u);
}

TEST_F(HwclassBoard, SystemInfoOfflineComesFromTheCardSettings) {
  uint32_t value = 0;
  EXPECT_STREQ(hw_.SystemInfo(VX_STAT_BUSSPEED, &value).ErrStr(),
               "Illegal Hardware - cannot get system info.")
      << "a connection that was never opened";

  hw_.StatusRead(VX_STAT_TEST, &value);  // opens offline
  // Rows without a key show the defaults: 66 MHz, 64 bits, reset code 8 and PCI-X mode 1. The
  // speed setting is in MHz and the result in Hz, so "133" becomes 133000000. A leading blank and
  // a 0x prefix are accepted in the texts.
  const struct {
    vx_statustype kind;
    const char* key;
    const char* text;
    uint32_t expected;
  } cases[] = {
      {VX_STAT_BUSSPEED, nullptr, nullptr, 66000000},
      {VX_STAT_BUSSPEED, "PCIBus.BusSpeed", "133", 133000000},
      {VX_STAT_BUSWIDTH, nullptr, nullptr, 64},
      {VX_STAT_BUSWIDTH, "PCIBus.BusWidth", " 32", 32},
      {VX_STAT_RESETCODE, nullptr, nullptr, 8},
      {VX_STAT_RESETCODE, "PCIBus.ResetCode", "0x4", 4},
      {VX_STAT_PCIXMODE, nullptr, nullptr, 1},
  };
  for (const auto& c : cases) {
    // Fresh settings for each row, so that a key set earlier cannot hide a default.
    Prop card;
    if (c.key) card.set(c.key, c.text);
    card_ = card;
    value = 0;
    ASSERT_FALSE(hw_.SystemInfo(c.kind, &value).Error()) << c.kind;
    EXPECT_EQ(value, c.expected) << c.kind << " " << (c.text ? c.text : "absent");
  }
  EXPECT_STREQ(hw_.SystemInfo(VX_STAT_TEST, &value).ErrStr(),
               "Status not available in OFFLINE mode");

  card_.set("PCIBus.ResetCode", "0x4");
  EXPECT_EQ(hw_.HwIsMode2(), 1);
  EXPECT_EQ(hw_.HwIsQDR(), 1);
  // Reset code 4 counted as both mode 2 and QDR; code 5 is still mode 2 but no longer QDR.
  card_.set("PCIBus.ResetCode", "0x5");
  EXPECT_EQ(hw_.HwIsMode2(), 1);
  EXPECT_EQ(hw_.HwIsQDR(), 0);
}

TEST_F(HwclassBoard, OnlineCardAnswersItselfAndItsResetCodeIsCached) {
  host_.set("TestcardConfig.HostIF.Port", "USB");
  cardsim_figures fig;
  fig.bus_speed_hz = 133333333;
  cardsim_place_card(VX_PORT_USB, 1, fig);
  // HW_OPEN_FROM_SETTINGS makes the host's USB port count and not the offline port passed here;
  // the speed read below is the one given to the placed card.
  ASSERT_FALSE(hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
  uint32_t value = 0;
  ASSERT_FALSE(hw_.SystemInfo(VX_STAT_BUSSPEED, &value).Error());
  EXPECT_EQ(value, 133333333u);
  ASSERT_FALSE(hw_.SystemInfo(VX_STAT_RESETCODE, &value).Error());
  EXPECT_EQ(value, 8u);
  cardsim_status_set(hw_.handle(), VX_STAT_RESETCODE, 4);
  hw_.SystemInfo(VX_STAT_RESETCODE, &value);
  EXPECT_EQ(value, 8u) << "cached until the next open";
  hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
  // Must come after the reopening and before the next read, as that read fills the cache again.
  cardsim_status_set(hw_.handle(), VX_STAT_RESETCODE, 4);
  hw_.SystemInfo(VX_STAT_RESETCODE, &value);
  EXPECT_EQ(value, 4u);
}

TEST_F(HwclassBoard, BoardStatusWordCombinesThreeRegisters) {
  uint32_t word = 0;
  ASSERT_FALSE(hw_.GetBoardStatus(&word).Error());
  EXPECT_EQ(word, 0x1u) << "an idle exerciser";
  // The test register fills the low bits, a nonzero compare result sets bit 30 whatever its size,
  // and an observer error sets bit 31. With 5, 1 and 0x12 this gives 0x40000000 + 0x80000000 +
  // 0x12 = 0xC0000012.
  cardsim_status_set(hw_.handle(), VX_STAT_CMP_FAIL, 5);
  cardsim_status_set(hw_.handle(), VX_STAT_OBS_ERR, 0);
  cardsim_status_set(hw_.handle(), VX_STAT_TEST, 0x12);
  ASSERT_FALSE(hw_.GetBoardStatus(&word).Error());
  EXPECT_EQ(word, 0x40000012u);
  cardsim_status_set(hw_.handle(), VX_STAT_OBS_ERR, 1);
  hw_.GetBoardStatus(&word);
  EXPECT_EQ(word, 0xC0000012u);

  cardsim_fault("VornXStatusRead", static_cast<vx_errtype>(101));
  ErrorClass err = hw_.GetBoardStatus(&word);
  EXPECT_TRUE(err.Error());
  EXPECT_STREQ(err.ErrStr(), VornXLastErrorStringGet(hw_.handle())) << "the card's own text";
}

TEST_F(HwclassBoard, FirstResetQuestionAnswersOneWithoutTheCard) {
  cardsim_log_enable(true);
  int answer = 0;
  ASSERT_FALSE(hw_.IsBoardReset(&answer).Error());
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(calls("VornX"), 0);
  // The second question does reach the card, which answers 0, and the log shows that single call.
  ASSERT_FALSE(hw_.IsBoardReset(&answer).Error());
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(calls("VornXBasicIsBoardReset"), 1);
}

TEST_F(HwclassBoard, MetaQuestions) {
  // Preset to values that even a refused question must overwrite with 0, the unknown series and no
  // type.
  int answer = 9;
  vx_hwseriestype series = VX_HWSERIES_A;
  vx_hwtype type = VX_HW_T4475A;
  EXPECT_STREQ(
      hw_.HWMetaInfo(static_cast<vx_metainfotype>(13), &answer, &series, &type, nullptr).ErrStr(),
      "ERROR: Invalid parameter for HWMetaInfo");
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(series, VX_HWSERIES_UNKNOWN);
  EXPECT_EQ(type, VX_HW_NONE);

  const struct {
    vx_metainfotype question;
    int answer;
  } cases[] = {{VX_HW_HAS_QUANDREL, 1},
               {VX_HW_HAS_DEEP, 0},
               {VX_HW_IS_COMPACT, 0},
               {VX_HW_SUPPORTS_ANALYZER, 1},
               {VX_HW_SUPPORTS_ZQT, 1}};
  for (const auto& c : cases) {
    ASSERT_FALSE(hw_.HWMetaInfo(c.question, &answer, &series, &type, nullptr).Error());
    EXPECT_EQ(answer, c.answer) << c.question;
  }
  // This question is answered through the type argument, unlike the yes-or-no ones above.
  ASSERT_FALSE(hw_.HWMetaInfo(VX_HW_GIVE_REAL_HW, &answer, &series, &type, nullptr).Error());
  EXPECT_EQ(type, VX_HW_T4475A);
}

TEST_F(HwclassBoard, VersionsAndStatusGoThroughTheCard) {
  const char* text = nullptr;
  ASSERT_FALSE(hw_.BoardInfo(VX_VERSION_PRODUCT, &text).Error());
  EXPECT_STREQ(text, "T4475A");
  EXPECT_TRUE(hw_.BoardInfo(VX_VERSION_ORVEL, &text).Error())
      << "a Quandrel board has no Orvel part";
  cardsim_status_set(hw_.handle(), VX_STAT_OBS_ERR, 1);
  ASSERT_FALSE(hw_.StatusClear(VX_STAT_OBS_ERR).Error());
  // Starts at 7 so that the 0 expected below must have been read from the cleared register.
  uint32_t value = 7;
  ASSERT_FALSE(hw_.StatusRead(VX_STAT_OBS_ERR, &value).Error());
  EXPECT_EQ(value, 0u);
}

TEST_F(HwclassBoard, ReturnedErrorsAreUnbound) {
  const char* text = nullptr;
  // Two sources of errors: a version this board lacks, and below it a status read made to fail.
  // Both must come back without handle and parameters, so that a caller holds no tie to the
  // connection.
  const ErrorClass info = hw_.BoardInfo(VX_VERSION_ORVEL, &text);
  cardsim_fault("VornXStatusRead", static_cast<vx_errtype>(101));
  uint32_t value = 0;
  const ErrorClass status = hw_.StatusRead(VX_STAT_OBS_ERR, &value);
  for (const ErrorClass* err : {&info, &status}) {
    EXPECT_TRUE(err->Error());
    EXPECT_EQ(err->Handle(), VX_NO_HANDLE);
    EXPECT_EQ(err->Params(), nullptr);
  }
}

TEST_F(HwclassBoard, PciScanListsEveryDevice) {
  // PciScanDevices gets a bare pointer and no length, so the buffer has to be large enough
  // beforehand. The copy made below ends at the first null and drops the unused rest.
  std::string text(32768, '\0');
  ASSERT_FALSE(hw_.PciScanDevices(text.data()).Error());
  const std::string list(text.c_str());
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.rfind("0x", 0), 0u);
  EXPECT_NE(list.back(), ',') << "the final comma is cut";
  EXPECT_NE(list.find(",6a5e,7747"), std::string::npos) << list;
}

}  // namespace
