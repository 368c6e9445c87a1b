/*
 * Checks the text lines of the bus-activity listing against short scripted bus traces. The tests
 * script a trace, let the performance object analyse it and read the lines back by index; a golden
 * text holds the exact wording for the different transaction endings. The others cover a
 * transaction cut off by the end of the analysis, a line asked for before a run or at a very low
 * bus speed, a failed upload, and the efficiency figure.
 */
#include <cstdlib>

#include "trace/pci/tests/perf_fixture.h"
#include "trace/tests/golden.h"

namespace {

using BusActivity = PerfTest;

// One transaction of each ending, with a dual address cycle among them.
std::vector<cardasim_step> EveryEnding() {
  cardasim_step burst = xact(6, 4, 0x1000);
  burst.transaction.waits = 1;
  cardasim_step wide = xact(7, 3, 0x10);
  wide.transaction.wide = true;
  return {burst,
          idle(3),
          ending(xact(7, 2, 0x2000), cardasim_end::retry),
          idle(2),
          ending(xact(6, 1, 0x3000), cardasim_end::master_abort),
          idle(2),
          xact(6, 1, 0x700000040),
          idle(1),
          wide,
          idle(1),
          ending(xact(14, 3, 0x4000), cardasim_end::disconnect_a),
          idle(1),
          ending(xact(12, 3, 0x5000), cardasim_end::disconnect_b),
          idle(1),
          ending(xact(6, 3, 0x6000), cardasim_end::disconnect),
          idle(1),
          ending(xact(2, 1, 0x1001), cardasim_end::target_abort),
          idle(1),
          xact(11, 1, 0x40),
          idle(1)};
}

TEST_F(BusActivity, EachTransactionGivesOneLine) {
  ASSERT_EQ(run(EveryEnding()), nullptr);
  int32_t n = 0;
  perf_->BusActLines(&n);
  ASSERT_EQ(n, 10);
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += line(i) + "\n";
    // Whatever the command, the address column starts at the same place.
    EXPECT_EQ(line(i).find(" 0000"), line(0).find(" 0000")) << line(i);
  }
  EXPECT_GOLDEN("bus_activity_lines.txt", text);
  EXPECT_EQ(line(n), "") << "past the last entry";
}

TEST_F(BusActivity, ATransactionThatDoesNotEndInTheTraceIsAnInvalidLine) {
  // The read has its address on sample 0, the turnaround on 1 and data on 2 to 5, so an end at
  // sample 3 cuts it before its last data phase. It still counts as one entry.
  card_.set("PerfSetup.Settings.End", "SampleNum,3");
  ASSERT_EQ(run({xact(6, 4, 0x1000), idle(1)}), nullptr);
  ASSERT_EQ(perf_->busact_lines, 1);
  EXPECT_EQ(line(0), "Invalid Line.");
}

TEST_F(BusActivity, WithoutABusSpeedOrAnalysedLinesThereIsNoLine) {
  script({xact(6, 1), idle(1)}, 0, true);
  perf();
  EXPECT_EQ(line(0), "") << "before any run";
  ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
  EXPECT_NE(line(0), "");
  perf_->set_bus_speed(0.09);
  EXPECT_EQ(line(0), "");
}

TEST_F(BusActivity, AReadErrorIsReported) {
  ASSERT_EQ(run({xact(6, 1), idle(1)}), nullptr);
  la_->reset();  // a new, empty trace cache: the line must be uploaded again
  la_->give_data_container()->prepare(1024, 0);
  cardasim_fault("VornTraceDataRead", static_cast<b_errtype>(1), true);
  char* text = nullptr;
  EXPECT_STREQ(perf_->BusActivityLister(0, &text, nullptr),
               "Some Error occurred while uploading data. Check connection.");
  EXPECT_STREQ(text, "Invalid Line.");
}

TEST_F(BusActivity, EfficiencyDividesByTheBytesOfTheBusWidth) {
  const auto efficiency = [&](uint32_t width) {
    // The card's own figures and the PCIBus.BusWidth setting are changed together, so that both
    // name the same width when the run starts.
    cardasim_figures fig = cardasim_model_figures(cardasim_offline_word(B_HW_T4472B));
    fig.bus_width = width;
    EXPECT_EQ(cardasim_figures_set(handle(), fig), B_OK);
    card_.set("PCIBus.BusWidth", std::to_string(width).c_str());
    EXPECT_EQ(run({xact(6, 4, 0x1000), idle(1)}), nullptr);
    EXPECT_EQ(perf_->bus_width, static_cast<int32_t>(width));
    const std::string l = line(0);
    // The efficiency is the last number of the line. The search for the blank before it starts
    // three characters from the end, so a blank among the last two is passed over; atof skips the
    // leading blank and stops at the first character after the number.
    return std::atof(l.substr(l.rfind(' ', l.size() - 3)).c_str());
  };
  const double e64 = efficiency(64), e32 = efficiency(32);
  EXPECT_GT(e64, 0.0);
  // Half the width means half the possible bytes for the same transfers, hence twice the
  // percentage; the tolerance is there because both figures are read back from printed text.
  EXPECT_NEAR(e32, 2 * e64, 0.011);
}

}  // namespace
