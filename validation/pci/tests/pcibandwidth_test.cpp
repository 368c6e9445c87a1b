// The master's share of the bus: the programmed pages read back, the
// clocks of their transfers modelled, and the idle clocks between bursts
// raised until the master keeps to the test's fraction.
#include <sstream>

#include "validation/pci/tests/pcifixture.h"

namespace {

class BandwidthTest : public PCIRunTest {
 protected:
  void SetUp() override {
    PCIRunTest::SetUp();
    BErr::ms_DbgStream = &debug;
  }
  void TearDown() override {
    BErr::ms_DbgStream = nullptr;
    PCIRunTest::TearDown();
  }
  // A write of 256 bytes at 0x1000: one block line of 64 dwords over the
  // plain attribute page (no waits, no steps, no burst ends).
  void Program(double fraction) {
    const BAddress range(0x1000, 0, BAddress::as_MEM, 256);
    Prepare(TVKTestCard::mm_WRITE, range, fraction);
    card->MasterAttributeSetup(range.Space());
    card->MasterBlockSetup(range);
    cardasim_log_clear();
    card->NewLog();
    debug.str("");
  }
  // The delay of the page's delay group, line 0.
  uint32_t Delay() const {
    return cardasim_attr_page(h, false, kAttrPage, B_MATTR_DELAY).at(0).at(B_M_DELAY);
  }
  static constexpr uint32_t kAttrPage = 1;  // master.attrpage.memory's default
  std::ostringstream debug;
};

TEST_F(BandwidthTest, TheDelayStretchesTheMastersTime) {
  struct Case {
    double fraction;
    uint32_t delay;  // 0: no override
    const char* percent;
  };
  // T = 66 data clocks, X = 27 other clocks: the master uses 66 / 93 of the bus;
  // the delay is (1 / f - 1) * 66 - 27, at most the attribute's 1023.
  const Case cases[] = {
      {0.5, 39, "50"}, {0.1, 567, "10"}, {0.05, 1023, "5"},  {0.0, 1023, "0"},
      {0.65, 0, ""},   {0.75, 0, ""},    {66.0 / 93, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    Program(c.fraction);
    card->BandwidthCompute();
    EXPECT_NE(debug.str().find("BandwidthSet results: \n  maxBandwidth:\t\t0.709677\n"),
              std::string::npos)
        << debug.str();
    EXPECT_NE(debug.str().find("  avgData:\t\t64.000000\n  totalData:\t\t64\n  numBlocks:\t\t"
                               "1.000000\n"),
              std::string::npos);
    EXPECT_NE(debug.str().find("  maxAvgBurst:\t\t4294967295.000000\n"), std::string::npos);
    if (c.delay == 0) {
      EXPECT_EQ(Delay(), 0u);
      EXPECT_TRUE(CallsOf("VornMasterAttrPropSet").empty());
      EXPECT_EQ(card->NewLog(), "");
      continue;
    }
    EXPECT_EQ(Delay(), c.delay);
    EXPECT_NE(debug.str().find("  setting delay to\t" + std::to_string(c.delay)),
              std::string::npos);
    EXPECT_EQ(card->NewLog(),
              std::string("Overriding user setting for parameter <delay> to limit bandwidth to ") +
                  c.percent + "%\n");
    EXPECT_EQ(cardasim_attr_page(h, false, kAttrPage, B_MATTR_DELAY).size(), 1u);
    EXPECT_EQ(cardasim_attr_page(h, false, kAttrPage, B_MATTR_DELAY).at(0).at(B_M_DOLOOP), 1u);
    EXPECT_EQ(cardasim_attr_page(h, false, kAttrPage, B_MATTR_WAITS).at(0).at(B_M_DELAY), 0u)
        << "the other groups keep their lines";
  }
}

TEST_F(BandwidthTest, AFullShareOrNoMasterReadsNothing) {
  Program(1.0);
  card->BandwidthCompute();
  EXPECT_TRUE(cardasim_log().empty());
  EXPECT_EQ(debug.str(), "");
  Program(0.5);
  card->m_unitArmed[TVKTestCard::u_MASTER] = false;
  card->BandwidthCompute();
  EXPECT_TRUE(cardasim_log().empty());
}

TEST_F(BandwidthTest, TheAveragesComeFromEachAttributesGroup) {
  Program(0.1);
  // Two lines in every group: the second ends the burst and loops.
  std::vector<cardasim_line> lines = {
      {{B_M_WAITS, 2}, {B_M_STEPS, 1}, {B_M_RELREQ, 15}, {B_M_REPEAT, 3}, {B_M_LAST, 0}},
      {{B_M_WAITS, 4}, {B_M_STEPS, 3}, {B_M_RELREQ, 5}, {B_M_LAST, 1}, {B_M_DOLOOP, 1}},
  };
  ASSERT_EQ(cardasim_attr_page_load(h, false, kAttrPage, lines), B_OK);
  ASSERT_EQ(VornMasterGenPropSet(h, B_MGEN_LATMODE, 1), B_OK);
  ASSERT_EQ(VornMasterGenPropSet(h, B_MGEN_LATCTR, 10), B_OK);
  card->BandwidthCompute();
  // relreq (2 * 10 + 5 + 10) / 2; 4 data phases per burst; 64 dwords make
  // 64 / 17.5 bursts.
  const std::string text = debug.str();
  for (const char* value :
       {"  avgWaits:\t\t3.000000\n", "  avgSteps:\t\t2.000000\n", "  avgBurst:\t\t4.000000\n",
        "  maxAvgBurst:\t\t17.500000\n", "  avgRelreq:\t\t17.500000\n",
        "  numBlocks:\t\t3.657143\n", "  maxBandwidth:\t\t0.768"}) {
    EXPECT_NE(text.find(value), std::string::npos) << value << " in\n" << text;
  }
  EXPECT_EQ(Delay(), 639u);

  // Without latency mode the request release does not count.
  Program(0.1);
  ASSERT_EQ(VornMasterGenPropSet(h, B_MGEN_LATMODE, 0), B_OK);
  ASSERT_EQ(cardasim_attr_page_load(h, false, kAttrPage, lines), B_OK);
  card->BandwidthCompute();
  EXPECT_NE(debug.str().find("  maxAvgBurst:\t\t4.000000\n  avgRelreq:\t\t0.000000\n"),
            std::string::npos)
      << debug.str();
  EXPECT_NE(debug.str().find("  numBlocks:\t\t16.000000\n"), std::string::npos);
}

TEST_F(BandwidthTest, AFailedReadEndsTheComputation) {
  Program(0.5);
  cardasim_fault("VornMasterBlockLineRead", B_ERR_RANGE);
  EXPECT_NE(ErrorOf([&] { card->BandwidthCompute(); }).find("VornMasterBlockLineRead"),
            std::string::npos);
  EXPECT_EQ(card->Status(), TVKBase::st_ERROR);
  EXPECT_EQ(Delay(), 0u);
}

}  // namespace
