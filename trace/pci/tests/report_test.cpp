/*
 * Checks the text and HTML of the classic performance report, partly against golden files and
 * partly by searching for single phrases. One fixture feeds records straight into a master-target
 * pair and prints just that pair's block; the other scripts a trace on the simulated card,
 * calculates from it and prints the whole report. Keys in the settings switch the parts of both on
 * and off. The whole report depends on an order of calls: settings and script, then perf(), then
 * restart_and_calc, then the report, since a report asked for before the calculation has no data
 * to show.
 */
#include <string>

#include "trace/pci/tests/pair_fixture.h"
#include "trace/pci/tests/perf_fixture.h"
#include "trace/pci/tests/report_fixture.h"
#include "trace/tests/golden.h"

namespace {

// The 8 passed last is the number that opens the block's heading. Returning c_str() ends the
// string at the first zero byte, so the unused rest of the buffer takes no part in comparisons.
std::string Print(MasterTargetPair& p, int html) {
  std::string buffer(PerformanceData::kReportSize, '\0');
  EXPECT_EQ(p.print(buffer.data(), PerformanceData::kReportSize, html, 8), 0);
  return buffer.c_str();
}

class PairText : public PairTest {
 protected:
  // Reads, writes, waits, a retried and a 64-bit transaction.
  void traffic() {
    feed(transaction(6, 0x1000, 2, 4));
    feed({{Rec(1)}});
    feed(transaction(7, 0x1100, 0, 2, P_TERM_NORMAL, 0x3));
    // The same command and address is retried twice; the third try ends in a disconnect instead.
    feed(transaction(14, 0x1200, 1, 0, P_TERM_RETRY));
    feed({{Rec(1)}, {Rec(1)}});
    feed(transaction(14, 0x1200, 1, 0, P_TERM_RETRY));
    feed(transaction(14, 0x1200, 0, 3, P_TERM_DISCONNECT_A));
    std::vector<Step> wide = transaction(12, 0x1300, 0, 2);
    // REQ64# and ACK64# are active low, so 0 marks them as asserted, and 0 on the upper byte
    // enables selects all four upper bytes.
    for (Step& s : wide) s.r.req64 = s.r.ack64 = 0, s.r.cbe_hi = 0;
    feed(wide);
    feed({{Rec(1)}});
  }
};

TEST_F(PairText, AnEmptyPairShowsEveryNoDataForm) {
  SetKeys(settings_, kPairKeys);
  EXPECT_GOLDEN("pair_empty.txt", Print(pair_, 0));
}

TEST_F(PairText, APopulatedPairAsTextAndAsHtml) {
  SetKeys(settings_, kPairKeys);
  bind(P_M_T_READ_WRITE, 64);
  traffic();
  EXPECT_GOLDEN("pair_populated.txt", Print(pair_, 0));
  EXPECT_GOLDEN("pair_populated.htm", Print(pair_, 1));
}

TEST_F(PairText, SwitchesAndBusWidthShapeTheBlock) {
  SetKeys(settings_, kPairKeys, "false");
  traffic();
  const std::string off = Print(pair_, 0);
  // With every key off, the heading and the end line remain, each underlined to its own length:
  // the heading has 72 characters, and "END OF " in place of "8 " makes the end line five longer,
  // 77.
  EXPECT_EQ(off, "8 MASTER - TARGET PAIR:             CPU <-> RAM             (Read Write)\n" +
                     std::string(72, '=') +
                     "\n\nEND OF MASTER - TARGET PAIR:             CPU <-> RAM             (Read "
                     "Write)\n" +
                     std::string(77, '=') + "\n\n");
  settings_.set("PerfSetup.Report.MPDataPhase", "True");
  for (int width : {32, 64}) {
    bind(P_M_T_READ, width);
    const std::string text = Print(pair_, 0);
    EXPECT_NE(text.find("(Read)"), std::string::npos);
    // A 32-bit bus must list 4 bytes but not 5, a 64-bit bus 8 but not 9.
    EXPECT_NE(text.find(std::to_string(width / 8) + " Bytes ...."), std::string::npos);
    EXPECT_EQ(text.find(std::to_string(width / 8 + 1) + " Bytes ...."), std::string::npos);
  }
  bind(P_M_T_NOT_SELECTED);
  EXPECT_EQ(Print(pair_, 0), "") << "a pair without a direction writes nothing";
  pair_.settings = nullptr;
  // The direction is set again so that the missing settings alone account for the empty text.
  pair_.mode = P_M_T_READ;
  EXPECT_EQ(Print(pair_, 0), "");
}

TEST_F(PairText, TheBlockStaysInsideTheRoomItIsGiven) {
  SetKeys(settings_, kPairKeys);
  traffic();
  // The heading and its underline already need more than the 100 characters of room, so the block
  // is cut: the terminator takes byte 99, the last one allowed, and the '#' at 100 must survive.
  std::string buffer(200, '#');
  pair_.print(buffer.data(), 100, 0, 8);
  EXPECT_EQ(buffer[99], '\0');
  EXPECT_EQ(buffer[100], '#');
}

class Report : public PerfTest, public UtcClock {
 protected:
  std::string report(int html) {
    char* text = nullptr;
    EXPECT_EQ(perf_->ReportFile(&text, html), nullptr);
    return text;
  }
  // One master and one target; interrupts, retries and 64-bit traffic.
  void measured() {
    card_.set("PerfSetup.MasterSet.Master1", "CPU,5,5");
    card_.set("PerfSetup.TargetSet.Target1", "RAM,00000000 00001000,00000000 00001000,MEM");
    card_.set("PerfSetup.PairSelect.Pair", "CPU,RAM,READWRITE");
    cardasim_step wide = by(xact(6, 4, 0x1000), 2);
    wide.transaction.wide = true;
    // Command 0 is the PCI interrupt acknowledge. One follows the INTA raised by 0x1 and one the
    // INTD raised by 0x8, so both lines get a latency.
    cardasim_step ack = xact(0, 1, 0);
    script({idle(1), wide, idle(1), by(xact(7, 2, 0x1100), 2), idle(1), interrupt(0x1), idle(6),
            by(ending(xact(6, 1, 0x1200), cardasim_end::retry), 2), idle(2), ack, idle(1),
            xact(7, 1, 0x8000), idle(2), by(xact(6, 3, 0x1200), 2), idle(1), interrupt(0x8),
            idle(300), ack, idle(1)},
           0, true);
    grant_before_address_phases();
    perf();
    ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
  }
};

TEST_F(Report, AMeasuredRunWithEveryPartAsTextAndAsHtml) {
  SetKeys(card_, kReportKeys);
  SetKeys(card_, kPairKeys);
  measured();
  // One configured master gives 3 here and ten give 12 in the largest setup: the count has two
  // entries more than the settings name.
  EXPECT_EQ(perf_->master_count, 3);
  const std::string text = report(0);
  EXPECT_GOLDEN("report_full.txt", text);
  const std::string html = report(1);
  EXPECT_GOLDEN("report_full.htm", html);
  EXPECT_NE(text.find("  Average INTA to Int_Ack Latency .... "), std::string::npos);
  // Every link of the page leads to an anchor of it.
  for (const char* name : {"PairSelect", "Interrupt", "Data_Phase", "T_Overhead", "RetryInfo",
                           "Efficiency", "Utilization", "Latency"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(html.find("<A HREF=\"#" + std::string(name) + "\">"), std::string::npos);
    EXPECT_NE(html.find("<A NAME=\"" + std::string(name) + "\">"), std::string::npos);
  }
}

TEST_F(Report, WithoutKeysOnlyTheHeaderAndTheSelectedPairsFrameRemain) {
  measured();
  EXPECT_GOLDEN("report_keys_off.txt", report(0));
  card_.set("PerfSetup.PairSelect.Pair", "");
  // The run is set up and calculated again so that the emptied selection takes effect; the trace
  // on the card is still the one scripted before.
  perf();
  ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
  const std::string text = report(0);
  EXPECT_EQ(text.find("MASTER - TARGET PAIR"), std::string::npos)
      << "the summary pair has no direction";
  EXPECT_NE(text.find(" -- End of Report -- \n\n"), std::string::npos);
}

TEST_F(Report, OnlyTheEfficiencyChartKeepsItsChapterHeading) {
  card_.set("PerfSetup.Report.EfficiencyChart", "TRUE");
  measured();
  EXPECT_GOLDEN("report_efficiency_chart.txt", report(0));
}

TEST_F(Report, InterruptStatisticsCanBeSwitchedOffWhileTheHistogramStays) {
  card_.set("PerfSetup.Report.Interrupt", "TRUE");
  card_.set("PerfSetup.Report.InterruptChart", "TRUE");
  card_.set("Capture.Storage.Performance.Interrupts.Enabled", "false");
  measured();
  const std::string text = report(0);
  EXPECT_EQ(text.find("Average INTA"), std::string::npos);
  // The chapter heading is followed directly by the histogram's section, with no averages in
  // between.
  EXPECT_NE(text.find("7 INTERRUPT STATISTICS\n======================\n\n  7.1 Interrupt Latency"),
            std::string::npos);
  // The open-ended last row is printed even though a script of a few hundred clocks has nothing to
  // put in it.
  EXPECT_NE(text.find("  16384+ |   0.00 % |   0.00 % |   0.00 % |   0.00 %\n"), std::string::npos);
}

TEST_F(Report, ARunWithoutInterruptsSaysNone) {
  card_.set("PerfSetup.Report.Interrupt", "TRUE");
  card_.set("PerfSetup.Report.InterruptChart", "TRUE");
  ASSERT_EQ(run({xact(6, 1), idle(2)}), nullptr);
  const std::string text = report(0);
  // Unlike switched-off statistics, enabled ones without interrupts keep their average lines and
  // fill them with "-none-".
  EXPECT_NE(text.find("  Average INTD to Int_Ack Latency ....    -none-\n\n  Average Overall "
                      "Interrupt Latency ..    -none-\n \n\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Total Number of INT"), std::string::npos);
  EXPECT_NE(text.find("   --  no interrupts occurred - no data available --   \n"),
            std::string::npos);
}

TEST_F(Report, WithoutDataOrBusSpeedTheReportStopsAfterTheDate) {
  SetKeys(card_, kReportKeys);
  script({xact(6, 1), idle(2)}, 0, true);
  perf();
  // No calculation has run yet, so this is the report without data, with all report keys on.
  EXPECT_GOLDEN("report_no_data.htm", report(1));
  ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
  perf_->set_bus_speed(0.05);
  EXPECT_GOLDEN("report_bad_speed.txt", report(0));
}

TEST_F(Report, TheLargestSetupFitsTheReportBuffer) {
  SetKeys(card_, kReportKeys);
  SetKeys(card_, kPairKeys);
  for (int n = 1; n <= 10; ++n) {
    const std::string i = std::to_string(n);
    card_.set(("PerfSetup.MasterSet.Master" + i).c_str(),
              ("Master" + i + "," + i + "," + i).c_str());
    card_.set(("PerfSetup.TargetSet.Target" + i).c_str(),
              ("Target" + i + "," + i + "000," + "1000,MEM").c_str());
  }
  card_.set("PerfSetup.PairSelect.Pair", "Master3,Target3,READ");
  ASSERT_EQ(run({xact(6, 2, 0x3000), idle(2)}), nullptr);
  ASSERT_EQ(perf_->master_count, 12);
  const std::string text = report(1);
  // Staying below the size leaves room for the terminator, and the closing tag shows that the page
  // was not cut short.
  EXPECT_LT(text.size(), static_cast<size_t>(PerformanceData::kReportSize));
  EXPECT_NE(text.find("</HTML>\n"), std::string::npos);
}

}  // namespace
