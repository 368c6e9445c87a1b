#include <gtest/gtest.h>

#include <string>

#include "platform/cardapia/cardasim.h"
#include "platform/permlibp/permsim.h"

namespace {

class Permlibp : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    permsim_reset();
    for (int* h : {&a, &b}) {
      const b_hwtype hw = h == &a ? B_HW_T4473A : B_HW_T4472A;
      ASSERT_EQ(VornOpenAdv(h, B_PORT_OFFLINE, cardasim_offline_word(hw), nullptr, 1), B_OK);
    }
  }
  void TearDown() override {
    permsim_reset();
    cardasim_reset();
  }
  static std::string Report(int h) {
    const char* text = nullptr;
    EXPECT_EQ(VornZqtReportWrite(h, &text), B_OK);
    return text ? text : "";
  }
  int a = B_NO_HANDLE, b = B_NO_HANDLE;
};

TEST_F(Permlibp, EachHandleHasItsOwnContextAndReport) {
  EXPECT_EQ(VornZqtGenPropSet(a, BZQT_GEN_BUSWIDTH, 64), BZQT_ERR_NO_CONTEXT);
  EXPECT_STREQ(VornLastErrorStringGet(a), "No permutation context for the card");
  ASSERT_EQ(VornZqtInit(a), B_OK);
  ASSERT_EQ(VornZqtInit(b), B_OK);
  ASSERT_EQ(VornZqtGenPropSet(a, BZQT_GEN_BUSWIDTH, 64), B_OK);
  ASSERT_EQ(VornZqtGenPropSet(a, BZQT_GEN_BUSSPEED, 66), B_OK);
  ASSERT_EQ(VornZqtMAttrInit(a), B_OK);
  ASSERT_EQ(VornZqtMAttrPermPropSet(a, 0, 3), B_OK);
  ASSERT_EQ(VornZqtMAttrVariationSet(a, 1, "0,1,2", 0), B_OK);
  ASSERT_EQ(VornZqtReportPropSet(a, BZQT_REP_MA, 1), B_OK);
  ASSERT_EQ(VornZqtReportPropSet(a, BZQT_REP_MACONTENT, 255), B_OK);
  EXPECT_EQ(Report(a), "ZQT Report\nBus: 64 bit, 66 MHz\nMaster attributes: 0=3\n  1: 0,1,2\n");
  EXPECT_EQ(Report(b), "ZQT Report\nBus: 32 bit, 33 MHz\n") << "the other card's context";
  EXPECT_EQ(VornZqtTAttrPermPropSet(b, 0, 2), BZQT_ERR_NO_CONTEXT) << "target not initialised";
  EXPECT_EQ(permsim_variations(a, "master").at(1), "0,1,2");

  ASSERT_EQ(VornZqtDelete(a), B_OK);
  EXPECT_FALSE(permsim_has_context(a));
  EXPECT_TRUE(permsim_has_context(b));
  EXPECT_NE(VornZqtDelete(B_NO_HANDLE), B_OK) << "no card: refused without harm";
  EXPECT_EQ(VornZqtInit(B_NO_HANDLE), B_ERR_INVALID_HANDLE);
}

TEST_F(Permlibp, FaultsAndFilesLeaveTheirTextAsTheCardsLastError) {
  ASSERT_EQ(VornZqtInit(a), B_OK);
  permsim_log_enable(true);
  permsim_fault("VornZqtMAttrVariationSet", BZQT_ERR_NOT_VARIABLE);
  ASSERT_EQ(VornZqtMAttrInit(a), B_OK);
  EXPECT_EQ(VornZqtMAttrVariationSet(a, 4, "no", 0), BZQT_ERR_NOT_VARIABLE);
  EXPECT_EQ(VornLastErrorGet(a), BZQT_ERR_NOT_VARIABLE);
  EXPECT_STREQ(VornLastErrorStringGet(a), "injected fault in VornZqtMAttrVariationSet");
  EXPECT_EQ(permsim_log().back(),
            "VornZqtMAttrVariationSet(" + std::to_string(a) + ", 4, \"no\", 0)");
  const std::string file = ::testing::TempDir() + "permlibp_report_" +
                           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                           ".rpt";
  EXPECT_EQ(VornZqtReportFile(a, file.c_str()), B_OK);
  std::remove(file.c_str());
  EXPECT_EQ(VornZqtReportFile(a, "/nonexistent/dir/x.rpt"), B_ERR_FILE);
  EXPECT_STREQ(VornLastErrorStringGet(a), "Cannot create report file /nonexistent/dir/x.rpt");
}

}  // namespace
