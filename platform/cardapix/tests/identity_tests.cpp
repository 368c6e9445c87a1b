/*
 * Checks what a card tells about itself: versions, traits of its hardware type, status items, mode
 * and capabilities. The type passed to open_offline settles the traits, while the cardsim calls
 * change the simulated state that the library then reads back through the same handle. Figures can
 * be set for an open card or, in advance, for offline cards opened later, so the order of setting
 * and opening matters in some tests.
 */
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixIdentity = CardTest;

// A plain TEST without the fixture, because the version calls here need no card.
TEST(cardapixVersion, LibraryVersionAndCompareGrades) {
  const vx_vertype* own = xcardapi_version(0);
  ASSERT_NE(own, nullptr);
  // Putting the four fields into arrays compares them in one go and prints both versions when they
  // differ.
  EXPECT_EQ((std::array<int, 4>{own->major, own->minor, own->third, own->fourth}),
            (std::array<int, 4>{3, 0, 0, 6}));
  EXPECT_NE(xcardapi_version(1), nullptr);
  EXPECT_NE(xcardapi_version(2), nullptr);
  EXPECT_EQ(xcardapi_version(3), nullptr);

  struct Case {
    vx_vertype expected, actual;
    unsigned grade;
  };
  const Case cases[] = {
      {{3, 0, 0, 6}, {3, 0, 0, 6}, 0}, {{3, 0, 0, 6}, {3, 0, 0, 7}, 1},
      {{3, 0, 0, 6}, {3, 0, 0, 5}, 2}, {{3, 0, 2, 4}, {3, 0, 2, 5}, 1},
      {{3, 0, 2, 5}, {3, 0, 2, 4}, 2}, {{3, 0, 0, 6}, {3, 0, 1, 6}, 2},
      {{3, 0, 0, 6}, {2, 0, 0, 6}, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VornXVersionCompare(&c.expected, &c.actual, 0), c.grade)
        << int(c.actual.third) << "." << int(c.actual.fourth);
  // A missing expected version must count at least as badly as a real mismatch.
  EXPECT_GE(VornXVersionCompare(nullptr, own), 2u);
  EXPECT_EQ(VornXOSCheck(), nullptr);
  EXPECT_EQ(GetOsVersionShort(0), 0);
}

TEST_F(cardapixIdentity, IdentityFollowsHardwareType) {
  struct Row {
    vx_hwtype hw;
    int quandrel, deep;
    vx_hwseriestype series;
  };
  const Row rows[] = {
      {VX_HW_T4475A, 1, 0, VX_HWSERIES_A},      {VX_HW_T4475A_DEEP, 1, 1, VX_HWSERIES_A},
      {VX_HW_T4466A, 1, 0, VX_HWSERIES_A},      {VX_HW_T4475B, 1, 0, VX_HWSERIES_B},
      {VX_HW_T4475B_DEEP, 1, 1, VX_HWSERIES_B}, {VX_HW_T4466B, 1, 0, VX_HWSERIES_B},
      {VX_HW_T4481A, 0, 0, VX_HWSERIES_A},      {VX_HW_T4467A, 0, 0, VX_HWSERIES_A},
      {VX_HW_T4481B, 0, 0, VX_HWSERIES_B},      {VX_HW_T4467B, 0, 0, VX_HWSERIES_B},
  };
  for (const Row& r : rows) {
    const int h = open_offline(r.hw);
    EXPECT_EQ(VornXHasQuandrel(h), r.quandrel) << r.hw;
    // Each type in the table has exactly one of the two parts, so one column settles both answers.
    EXPECT_EQ(VornXHasOrvel(h), 1 - r.quandrel) << r.hw;
    EXPECT_EQ(VornXIsDeep(h), r.deep) << r.hw;
    EXPECT_EQ(VornXIsCore(h), 0);
    // This follows the reset code, not the type: the cards start with code 8, which is not mode 2.
    EXPECT_EQ(VornXIsMode2(h), 0);
    EXPECT_EQ(VornXHwSeriesGet(h), r.series);

    const char* text = nullptr;
    // Comparing the success with the expectation covers both directions: the version must be
    // readable when the part is there and must fail when it is not. The text is looked at only in
    // the first case.
    EXPECT_EQ(VornXVersionRead(h, VX_VERSION_QUANDREL, &text) == VX_OK, r.quandrel == 1);
    if (r.quandrel) {
      EXPECT_STREQ(text, "310\\h");
    }
    EXPECT_EQ(VornXVersionRead(h, VX_VERSION_ORVEL, &text) == VX_OK, r.quandrel == 0);
    VornXClose(h);
  }
}

TEST_F(cardapixIdentity, VersionTexts) {
  const int h = open_offline(VX_HW_T4475B);
  const char* text = nullptr;
  ASSERT_EQ(VornXVersionRead(h, VX_VERSION_PRODUCT, &text), VX_OK);
  EXPECT_STREQ(text, "T4475B");
  ASSERT_EQ(VornXVersionRead(h, VX_VERSION_CARDAPI, &text), VX_OK);
  EXPECT_STREQ(text, "3.0.0.6");
  ASSERT_EQ(VornXVersionRead(h, VX_VERSION_SERIALNO, &text), VX_OK);
  EXPECT_LE(std::string(text).size(), 20u);
  // A T4475B has no ORVEL part, so that kind is skipped here and checked on its own below. Every
  // other kind in the range must have a text.
  for (int kind = VX_VERSION_PRODUCT; kind <= VX_VERSION_TIBO; ++kind) {
    if (kind == VX_VERSION_ORVEL) continue;
    EXPECT_EQ(VornXVersionRead(h, static_cast<vx_versiontype>(kind), &text), VX_OK) << kind;
  }
  EXPECT_EQ(VornXVersionRead(h, VX_VERSION_ORVEL, &text), VX_ERR_NOT_PRESENT);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_NOT_PRESENT);
  // A number that is no version kind gets a different code from a kind this card merely lacks.
  EXPECT_EQ(VornXVersionRead(h, static_cast<vx_versiontype>(13), &text), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXVersionSet(h, VX_VERSION_FIRMWARE, "9.9"), VX_OK);
  ASSERT_EQ(VornXVersionRead(h, VX_VERSION_FIRMWARE, &text), VX_OK);
  EXPECT_STREQ(text, "9.9");
}

TEST_F(cardapixIdentity, StatusDefaults) {
  const int h = open_offline();
  const std::pair<vx_statustype, uint32_t> expected[] = {
      {VX_STAT_CMP_FAIL, 0},    {VX_STAT_PCIXMODE, 1},        {VX_STAT_RESETCODE, 8},
      {VX_STAT_LASTRESET, 0},   {VX_STAT_BUSSPEED, 66000000}, {VX_STAT_PLLSPEED, 66000000},
      {VX_STAT_BUSWIDTH, 64},   {VX_STAT_TRIGIO, 0xF},        {VX_STAT_TEST, VX_STAT_TEST_STOPPED},
      {VX_STAT_TRC_RUNNING, 0}, {VX_STAT_DIAG_V5, 5000},      {VX_STAT_DIAG_FANSPEED, 50},
  };
  for (const auto& [item, value] : expected) {
    // 0xDEAD is none of the expected values, so an item that is never stored cannot pass by
    // chance.
    uint32_t v = 0xDEAD;
    ASSERT_EQ(VornXStatusRead(h, item, &v), VX_OK) << item;
    EXPECT_EQ(v, value) << item;
  }
  // Every number below VX_STAT_COUNT must be readable, whatever its value, which means a new
  // status item needs support in the read call. The count itself is the first number refused.
  for (int item = 0; item < VX_STAT_COUNT; ++item) {
    uint32_t v;
    EXPECT_EQ(VornXStatusRead(h, static_cast<vx_statustype>(item), &v), VX_OK) << item;
  }
  uint32_t v;
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_COUNT, &v), VX_ERR_BAD_ARGUMENT);
}

TEST_F(cardapixIdentity, StatusSetThroughTestApiAndClear) {
  const int h = open_offline();
  uint32_t v = 0;
  // Latched items clear to 0; live items keep their value.
  ASSERT_EQ(cardsim_status_set(h, VX_STAT_LASTRESET, 1), VX_OK);
  ASSERT_EQ(cardsim_status_set(h, VX_STAT_INTA, 1), VX_OK);
  ASSERT_EQ(cardsim_status_set(h, VX_STAT_PIGGYBACKID, 2), VX_OK);
  // Clearing answers VX_OK for all three, although it changes only the latched two. The return
  // value does not tell a caller whether the item was reset.
  for (auto item : {VX_STAT_LASTRESET, VX_STAT_INTA, VX_STAT_PIGGYBACKID})
    EXPECT_EQ(VornXStatusClear(h, item), VX_OK);
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_LASTRESET, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_INTA, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_PIGGYBACKID, &v), VX_OK);
  EXPECT_EQ(v, 2u);
  EXPECT_EQ(VornXStatusClear(h, VX_STAT_CLEAR_ALL_CMP), VX_OK);
  EXPECT_EQ(VornXStatusClear(h, static_cast<vx_statustype>(127)), VX_ERR_BAD_ARGUMENT);
}

// Mode 2 is derived from the reset code: 3 and 0 give it, 0xA does not.
TEST_F(cardapixIdentity, ResetCodeDecidesMode2) {
  const int h = open_offline();
  ASSERT_EQ(cardsim_status_set(h, VX_STAT_RESETCODE, 0x3), VX_OK);
  EXPECT_EQ(VornXIsMode2(h), 1);
  cardsim_figures fig;
  fig.reset_code = 0xA;
  fig.bus_speed_hz = 133333333;
  fig.bus_width = 32;
  // These figures are taken up when an offline card is opened, so they have to be set before the
  // next open.
  cardsim_offline_figures_set(fig);
  const int other = open_offline(VX_HW_T4481A);
  EXPECT_EQ(VornXIsMode2(other), 0);
  uint32_t v = 0;
  EXPECT_EQ(VornXStatusRead(other, VX_STAT_BUSSPEED, &v), VX_OK);
  EXPECT_EQ(v, 133333333u);
  EXPECT_EQ(VornXStatusRead(other, VX_STAT_BUSWIDTH, &v), VX_OK);
  EXPECT_EQ(v, 32u);
  fig.reset_code = 0;
  // This changes a card that is already open. The mode must follow, so it may not be worked out
  // once at opening and kept.
  ASSERT_EQ(cardsim_figures_set(other, fig), VX_OK);
  EXPECT_EQ(VornXIsMode2(other), 1);
}

// Asking uses the answer up: after one reset the first call gives 1 and the next 0. A caller that
// needs the answer twice has to keep it.
TEST_F(cardapixIdentity, BoardResetAnswersOnce) {
  const int h = open_offline();
  int answer = -1;
  EXPECT_EQ(VornXBasicIsBoardReset(h, &answer), VX_OK);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(cardsim_board_reset(h), VX_OK);
  EXPECT_EQ(VornXBasicIsBoardReset(h, &answer), VX_OK);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(VornXBasicIsBoardReset(h, &answer), VX_OK);
  EXPECT_EQ(answer, 0);
}

TEST_F(cardapixIdentity, Capabilities) {
  const int h = open_offline();
  uint32_t caps = 0;
  ASSERT_EQ(VornXCapabilityRead(h, &caps), VX_OK);
  for (uint32_t unit : {VX_CAPABILITY_ANALYZER, VX_CAPABILITY_EXERCISER, VX_CAPABILITY_PERFORMANCE,
                        VX_CAPABILITY_OBSERVER}) {
    EXPECT_NE(caps & unit, 0u);
    EXPECT_EQ(VornXCapabilityCheck(h, unit), VX_OK);
  }
  // The top bit stands for no unit this card has, so the check fails with its own code.
  EXPECT_EQ(VornXCapabilityCheck(h, 0x80000000u), VX_ERR_CAPABILITY);
}

TEST_F(cardapixIdentity, StatusDumpWritesEveryItem) {
  const int h = open_offline();
  const std::string path = ::testing::TempDir() + "cardapix_status.txt";
  ASSERT_EQ(VornXStatusDump(h, path.c_str()), VX_OK);
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  // The dump writes one line for each status item, so the line count has to equal the number of
  // items.
  EXPECT_EQ(lines, VX_STAT_COUNT);
  std::remove(path.c_str());
  // The directory does not exist, so the file cannot be created, and the call must report that
  // instead of VX_OK.
  EXPECT_EQ(VornXStatusDump(h, "/nonexistent-dir/x.txt"), VX_ERR_FILE);
}

}  // namespace
