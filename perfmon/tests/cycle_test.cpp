// The measurement cycle of one tick over the simulated card.
#include "perfmon/tests/fixture.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

class Cycle : public PerfTest {
 protected:
  // An online card writing the report file (comma, new file).
  TVKPCIXCard& ReportingCard(vx_hwtype hw = VX_HW_T4475A_DEEP) {
    // The report options belong to the pool, and the file is opened only in Run, so a test can
    // still change them after this call.
    TVKPCIXCard& card = OnlineCard(hw);
    Pool().GetPropA(pOptionsReportCreate) = true;
    Pool().GetPropA(pOptionsReportSeparator) = "Comma";
    return card;
  }
};

TEST_F(Cycle, TicksOverTheCountersWriteTheReportFile) {
  TVKPCIXCard& card = ReportingCard();
  card.PrepareRun();
  card.Run();
  // Sequencer A (the whole bus): 320 bytes in 50 busy of 100 cycles; B (the card): 120 bytes
  // in 20 busy of 100, so that each of the six figures differs from the others.
  SetCounter(card.Handle(), 0, VX_PERFCTR_A, 320);
  // Measure 0 gives utilization 50 / 100 = 0.5, efficiency 320 / (50 * 8) = 0.8 and throughput 320
  // / (100 * 8) = 0.4.
  SetCounter(card.Handle(), 0, VX_PERFCTR_B, 50);
  SetCounter(card.Handle(), 0, VX_PERFCTR_REF, 100);
  // Measure 1 gives 20 / 100 = 0.2, 120 / (20 * 8) = 0.75 and 120 / (100 * 8) = 0.15.
  SetCounter(card.Handle(), 1, VX_PERFCTR_A, 120);
  SetCounter(card.Handle(), 1, VX_PERFCTR_B, 20);
  SetCounter(card.Handle(), 1, VX_PERFCTR_REF, 100);
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_RUNNING);
  // The counters have not changed since the first tick, so this one has to write the same line
  // again.
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_RUNNING);
  card.Stop();
  const std::vector<std::string> lines = Lines(Read("Report.qsl"));
  // The header, an empty line and one line for each of the two ticks.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "Utilization,Efficiency,Throughput,Utilization,Efficiency,Throughput,Trigger,Observer");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], lines[3]);
  // Utilization busy by total, efficiency bytes by 8 a busy cycle, throughput bytes by 8 a
  // cycle; no trigger, no violated rule.
  EXPECT_EQ(lines[2], "0.500000,0.800000,0.400000,0.200000,0.750000,0.150000,,\"\"");
}

TEST_F(Cycle, ACounterIsItsHighWordTimesTwoToThe32PlusItsLowWord) {
  TVKPCIXCard& card = ReportingCard();
  card.PrepareRun();
  card.Run();
  // Both low words are 0 and the high words are 1 and 2, so the busy share is 2^32 / 2^33 = 0.5.
  // Reading the low words alone would leave 0 of 0.
  SetCounter64(card.Handle(), 0, VX_PERFCTR_B, VX_PERFCTR_B_HI, 1ull << 32);
  SetCounter64(card.Handle(), 0, VX_PERFCTR_REF, VX_PERFCTR_REF_HI, 1ull << 33);
  card.UpdateStatus();
  double values[3] = {};
  int count = 0;
  card.BusPerformance().GetValues(mt_SYSTEM_PERFORMANCE, values, &count);
  // The first value is the utilization; the check on count makes sure that it was really filled
  // in.
  ASSERT_GE(count, 1);
  EXPECT_DOUBLE_EQ(values[0], 0.5);
}

// Without counters set by the test the card counts its simulated bus: a
// minute of ticks gives charts that move and stay within 0 and 100 %.
TEST_F(Cycle, OnlineTheCountersFollowTheSimulatedBus) {
  TVKPCIXCard& card = ReportingCard();
  card.PrepareRun();
  card.Run();
  // The performance is held by reference, so each tick reads the card's current figures and not a
  // copy from before the loop.
  struct Chart {
    const char* name;
    const BPerformance& performance;
    int type;
  };
  const Chart charts[] = {{"bus", card.BusPerformance(), mt_SYSTEM_PERFORMANCE},
                          {"card", card.CardPerformance(), mt_CARD_PERFORMANCE}};
  // The lows start at the upper limit 1 and the highs at 0, so the first tick already replaces
  // them with real values.
  double low[2][3] = {{1, 1, 1}, {1, 1, 1}}, high[2][3] = {};
  for (int tick = 0; tick < 60; ++tick) {
    EXPECT_EQ(card.UpdateStatus(), TVKBase::st_RUNNING);
    double values[2][3] = {};
    // Index 0 is the bus and 1 the card, and the values are utilization, efficiency and throughput
    // in that order. The comparisons after this loop rely on both orders.
    for (int c = 0; c < 2; ++c) {
      int count = 0;
      charts[c].performance.GetValues(charts[c].type, values[c], &count);
      // The arrays have room for three values and the loop below reads all three, so any other
      // count ends the test here.
      ASSERT_EQ(count, 3);
      for (int v = 0; v < 3; ++v) {
        EXPECT_GE(values[c][v], 0.0) << charts[c].name << " " << v;
        EXPECT_LE(values[c][v], 1.0) << charts[c].name << " " << v;
        low[c][v] = std::min(low[c][v], values[c][v]);
        high[c][v] = std::max(high[c][v], values[c][v]);
      }
    }
    // Other masters share the bus with narrower transfers: the card has less of its time and
    // its bytes, but moves more of them a busy cycle.
    EXPECT_LT(values[1][0], values[0][0]) << "utilization at " << tick;
    EXPECT_GT(values[1][1], values[0][1]) << "efficiency at " << tick;
    EXPECT_LT(values[1][2], values[0][2]) << "throughput at " << tick;
  }
  card.Stop();
  // A chart that stands still would pass the range checks above; a spread of more than 0.05
  // between lowest and highest utilization rules that out.
  for (int c = 0; c < 2; ++c)
    EXPECT_GT(high[c][0] - low[c][0], 0.05) << charts[c].name << " utilization moves";
}

TEST_F(Cycle, OfflineTheRecordsAreSimulatedWithoutCardCallsAndLinesStillWritten) {
  Pool().FileLoad(nullptr, true);
  Pool().GetPropA(pOptionsReportCreate) = true;
  Pool().GetPropA(pOptionsReportTimestamp) = true;
  TVKPCIXCard& card = StartSelected();
  // Enabled after the start, so only calls made by the tick itself could show up in the log.
  cardsim_log_enable(true);
  card.UpdateStatus();
  EXPECT_TRUE(Calls("VornXPerf").empty());
  // The file is read while the run is still going, so the tick must already have brought its line
  // to the file without waiting for Stop.
  const std::vector<std::string> lines = Lines(Read("Report.qsl"));
  ASSERT_EQ(lines.size(), 3u);
  // No separator was set here, so the columns are parted by the default, a tab, and the timestamp
  // option puts the time in front.
  EXPECT_EQ(lines[0].rfind("Time\tUtilization\t", 0), 0u) << lines[0];
  // The last four characters are two tabs and two quotes: an empty trigger field followed by an
  // empty list of violated rules.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 4), "\t\t\"\"") << lines[2];
}

TEST_F(Cycle, ATriggerDumpsTheTraceToAFileAndRestartsTheCapture) {
  // A board without the deep trace memory: the dump of a stopped capture stays small.
  TVKPCIXCard& card = ReportingCard(VX_HW_T4481A);
  // The dump needs both settings: the next test uses the trace memory without the upload and gets
  // no file.
  card.GetPropA(pUseTracememory) = true;
  card.GetPropA(pUploadTrace) = true;
  card.GetPropA(pUploadTraceFile) = "tracemem";
  // The card number and the clock's seconds are joined in the file name: 3 and the fixed
  // 1000000000 give tracemem_31000000000.wfm.
  card.SetCardNumber(3);
  card.PrepareRun();
  card.Run();
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 1), VX_OK);
  cardsim_log_enable(true);
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_RUNNING);
  EXPECT_TRUE(std::filesystem::exists("tracemem_31000000000.wfm"));
  EXPECT_EQ(Calls("VornXTraceRun(").size(), 1u) << "the capture runs again";
  // Starts at 1 so that the 0 expected below can only come from the status read, which shows that
  // the restart cleared the trigger.
  uint32_t triggered = 1;
  ASSERT_EQ(VornXStatusRead(card.Handle(), VX_STAT_TRC_TRIGGER, &triggered), VX_OK);
  EXPECT_EQ(triggered, 0u);

  // A second trigger in the same second keeps the first dump.
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 2), VX_OK);
  // The test clock stands still, so this dump would get the name of the first one; the suffix _2
  // keeps them apart.
  card.UpdateStatus();
  EXPECT_TRUE(std::filesystem::exists("tracemem_31000000000_2.wfm"));
  // No new trigger was set since the last dump, so this tick writes a line with an empty trigger
  // field, the fifth line of the file.
  card.UpdateStatus();
  card.Stop();
  const std::vector<std::string> lines = Lines(Read("Report.qsl"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[2].find(",Trigger,\"\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(",Trigger,\"\""), std::string::npos) << "a new trigger is reported again";
  EXPECT_NE(lines[4].find(",,\"\""), std::string::npos) << lines[4];
}

TEST_F(Cycle, ATriggerWithoutUploadIsReportedOnceAndTheCaptureLeftAlone) {
  TVKPCIXCard& card = ReportingCard();
  card.GetPropA(pUseTracememory) = true;
  card.PrepareRun();
  card.Run();
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 1), VX_OK);
  cardsim_log_enable(true);
  card.UpdateStatus();
  // The capture was not restarted, so the trigger is still set on the card, yet this tick must not
  // report it a second time.
  card.UpdateStatus();
  card.Stop();
  EXPECT_EQ(Calls("VornXTraceDumpAdv(").size(), 0u);
  const std::vector<std::string> lines = Lines(Read("Report.qsl"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[2].find(",Trigger,"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(",,\"\""), std::string::npos) << lines[3];
  // The status text shows the state of the capture and still says Triggered, while the report
  // lists the trigger only on the tick that found it.
  EXPECT_NE(std::string(card.TracememoryStatusText()).find(", Triggered"), std::string::npos);
}

TEST_F(Cycle, AViolatedRuleIsListedOnEachTickAndMaskedAfterTheCount) {
  TVKPCIXCard& card = ReportingCard();
  card.GetPropA(pUseObserver) = true;
  card.PrepareRun();
  card.Run();
  // The violation is set anew before each tick. The first three ticks list the rule, the fourth
  // only counts it, and after the loop the rule is masked on the card.
  for (int tick = 0; tick < 4; ++tick) {
    ASSERT_EQ(cardsim_obs_error_set(card.Handle(), 5, 1, 1), VX_OK);
    card.UpdateStatus();
  }
  EXPECT_EQ(card.ProtocolStatusText(), "Protocol Error");
  uint32_t mask = 0;
  ASSERT_EQ(VornXObsMaskGet(card.Handle(), 5, &mask), VX_OK);
  EXPECT_EQ(mask, 1u);
  card.Stop();
  const std::vector<std::string> lines = Lines(Read("Report.qsl"));
  ASSERT_EQ(lines.size(), 6u);
  for (int tick = 0; tick < 3; ++tick) {
    const std::string& line = lines[2 + tick];
    EXPECT_EQ(line.substr(line.size() - 17), ",,\"Target rule 1\"") << line;
  }
  EXPECT_EQ(lines[5].substr(lines[5].size() - 3), ",\"\"") << "masked: counted, not listed";
  std::ostringstream report;
  int errors = 0;
  card.FinalReport(report, errors);
  EXPECT_NE(report.str().find("\t5: violated 4 times, rule has been masked.\n"
                              "\tProtocol checker counted total 4 violations\n"),
            std::string::npos)
      << report.str();
  // The masked violation counts as an error too: three listed and one unlisted make four.
  EXPECT_EQ(errors, 4);
}

TEST_F(Cycle, AReportFileThatCannotBeOpenedRefusesTheRunAndStartsNothing) {
  TVKPCIXCard& card = ReportingCard();
  // The test's own folder starts out empty, so this path has no directory to create the file in.
  Pool().GetPropA(pOptionsReportFilename) = "no/such/folder/Report.qsl";
  card.GetPropA(pUseObserver) = true;
  card.PrepareRun();
  // Enabled after PrepareRun, so the log holds the calls of Run alone: the failed open must come
  // before any start of the counters.
  cardsim_log_enable(true);
  EXPECT_EQ(ErrorOf([&] { card.Run(); }), "File not found: no/such/folder/Report.qsl");
  EXPECT_TRUE(Calls("VornXPerfRun(").empty());
  EXPECT_EQ(Calls("VornXPerfStop(").size(), 1u) << "the counters are left stopped";
}

TEST_F(Cycle, KeepExistingAppendsTwoEmptyLinesAndTheHeader) {
  // The temporary stream is closed at the end of this statement, so the old line is in the file
  // before Run opens it.
  std::ofstream("Report.qsl") << "old\n";
  TVKPCIXCard& card = ReportingCard();
  Pool().GetPropA(pOptionsReportHowfile) = "KeepExisting";
  card.GetPropA(pMeasureTypeSeqA1) = "0";
  card.PrepareRun();
  card.Run();
  card.Stop();
  const std::vector<std::string> lines = Lines(Read("Report.qsl"));
  // Two empty lines part the old text from the new header. The last entry is the empty line after
  // the header, not the end of the text, for which Lines adds nothing; without a tick no figures
  // follow.
  const std::vector<std::string> expected = {
      "old", "", "", "Utilization,Efficiency,Throughput,Trigger,Observer", ""};
  EXPECT_EQ(lines, expected) << "a type without columns leaves only B's";
}

}  // namespace
