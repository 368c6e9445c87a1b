/*
 * Runs the performance analysis from a small written trace to the finished report, chart data and
 * pair tables. Most tests put settings on the card, let Calculate load the trace and run the
 * calculation, and then look at perf_ or the report text. Settings have to be in place before
 * Calculate, which resets the object and runs the whole scan again. Tests that need a wrong bus
 * width, a missing performance bit or an uncalculated object build their own PerformanceData
 * instead. Host questions and cancelling go through HostLog, whose static state SetUp restores for
 * each test.
 */
#include <cstring>

#include "trace/tests/golden.h"
#include "trace/tests/perf_trace.h"

namespace {

// Uses the bit places of Attr with function and tag left at 0, so that byte counts and tags can be
// or-ed in: Req(1, 2) is 0x11000.
constexpr uint32_t Req(uint32_t bus, uint32_t device) { return (bus << 16) | (device << 11); }

std::vector<TraceLine> TwoWrites() {
  std::vector<TraceLine> t{TraceLine::idle()};
  PerfTraceTest::Write(t, 0x1000, Req(1, 2), 8, 2);
  PerfTraceTest::Write(t, 0x2000, Req(1, 2), 16, 4);
  return t;
}

TEST_F(PerfTraceTest, EverySectionOnGivesTheGoldenReport) {
  AllKeys();
  card_.set("PerfSetup.PairSelect.Pair", "All Requesters,All Completers,ReadWrite");
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  const std::string report = Report();
  EXPECT_GOLDEN("perf_report_all.txt", report);
}

TEST_F(PerfTraceTest, HtmlDiffersOnlyInHeadTailAndAnchors) {
  AllKeys();
  card_.set("PerfSetup.PairSelect.Pair", "All Requesters,All Completers,ReadWrite");
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  const std::string text = Report(0);
  std::string html = Report(1);
  const std::string head =
      "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.2\">\n<HTML>\n<HEAD>\n<TITLE>T4475A PCI-X "
      "Performance Analyzer - Report File</TITLE>\n</HEAD>\n<BODY>\n<FONT "
      "FACE=\"Courier\">\n<PRE>\n";
  const std::string tail = "</PRE>\n</FONT>\n</BODY>\n</HTML>\n";
  ASSERT_EQ(html.substr(0, head.size()), head);
  ASSERT_EQ(html.substr(html.size() - tail.size()), tail);
  html = html.substr(head.size(), html.size() - head.size() - tail.size());
  const struct {
    const char* from;
    const char* to;
  } anchors[] = {
      {"<A HREF=\"#PairSelect\">", ""},
      {"<A NAME=\"PairSelect\">", ""},
      {"<A HREF=\"#Data_Phase\">", ""},
      {"<A HREF=\"#T_Overhead\">", ""},
      {"<A NAME=\"Utilization\">8.2 Bus Utilization</A>", "8.2 Bus Utilization"},
      {"<A NAME=\"Data_Phase\">  8.2.1 Data Phase </A>", "  8.2.1 Data Phase "},
      {"<A NAME=\"T_Overhead\">  8.2.2  Overhead </A>\n  ---------------",
       "  8.2.2 Overhead\n  --------------"},
      {"<A NAME=\"RetryInfo\">8.2.4 Command Termination, observed per Transaction</A>\n"
       "  ---------------------------------------------------\n",
       "8.2.4 Command Termination, observed per Transaction\n"
       "  -----------------------------------------------------\n"},
      {"<A NAME=\"Efficiency\">  8.3 Efficiency Statistics</A>", "  8.3 Efficiency Statistics"},
      {"<A NAME=\"Latency\">8.5 Latency", "8.5 Latency"},
      {"</A>", ""},
  };
  for (const auto& a : anchors) {
    const std::string from = a.from;
    size_t at = html.find(from);
    ASSERT_NE(at, std::string::npos) << a.from;
    // The search goes on behind the inserted text, so a replacement is not scanned again.
    for (; at != std::string::npos; at = html.find(from, at)) {
      html.replace(at, from.size(), a.to);
      at += std::strlen(a.to);
    }
  }
  EXPECT_EQ(html, text);
}

TEST_F(PerfTraceTest, AllKeysOffLeaveTheNumberedPairBlockAndEndLine) {
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  const std::string banner =
      "PCI-X Performance Analysis of the captured trace\n\nDate:  MM/DD at hh:mm h\n\n\n";
  EXPECT_EQ(Report(), banner + " -- End of Report -- \n\n");
  card_.set("PerfSetup.Report.InterruptChart", "True");
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  // With no pair set, the enabled key shows up as an Empty line. Once a pair is set below, that
  // line is gone and the pair block follows the banner directly.
  EXPECT_EQ(Report(), banner + "Empty PerfSetup.Report.InterruptChart\n -- End of Report -- \n\n");
  card_.set("PerfSetup.PairSelect.Pair", "All Requesters,All Completers,Write");
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  const std::string r = Report();
  EXPECT_EQ(r.find("Empty PerfSetup"), std::string::npos);
  // 34 characters cover the heading, its line break and the first letter of the pair's name.
  EXPECT_EQ(r.substr(banner.size(), 34), "8 REQUESTER - COMPLETER PAIR:\n   A");
}

TEST_F(PerfTraceTest, BusWidthMismatchAsksAndAnswersTheText) {
  const std::string file = wfm(TwoWrites(), 0);
  ASSERT_EQ(analyzer().vorn_result(file.c_str(), nullptr, 1), nullptr);
  PerformanceData d(&analyzer(), &card_);
  // Set after construction, so it no longer agrees with the trace when restart_and_calc compares
  // the two.
  d.bus_width = 32;  // the offline card traces 64 bits
  int32_t aborted = -1;
  const char* e = d.restart_and_calc(0, &aborted, &card_);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e, "Please change to 64-Bit Mode !");
  EXPECT_EQ(HostLog::questions(), std::vector<std::string>{"Please change to 64-Bit Mode !"});
  // A refused calculation is not a cancelled one, so aborted must be written as 0 although an
  // error text came back.
  EXPECT_EQ(aborted, 0);
  const char* text = nullptr;
  d.ReportFile(&text, 1);
  EXPECT_NE(std::string(text).find("- No data available. - \n"), std::string::npos);
  EXPECT_EQ(std::string(text).find("</HTML>"), std::string::npos);
}

// One request of each ending, one line a clock (requester 1,2; tag in bits 28..24):
//   1- 3 Memory Read Block, tag 1, 8 bytes, split response      (3 clocks, pending)
//   5- 9 its Split Completion, 2 data phases of 4 bytes         (5 clocks, completes: 1..9)
//  11-14 Memory Write Block, tag 2, retried                     (4 clocks, complete)
//  16-20 Memory Write Block, tag 3, 16 bytes, disconnected at 8 (5 clocks, pending)
//  22-26 its continuation, the other 8 bytes                    (5 clocks, completes: 16..26)
//  28-32 a Split Completion for tag 9, which nobody asked for   (5 clocks, orphan)
//  34-36 Memory Read Block, tag 4, split response, never completed (3 clocks)
// Three sequences of 9, 4 and 11 clocks from five transactions; the orphan and
// the open read are the two incomplete ones, with 5 + 3 clocks.
std::vector<TraceLine> EveryEnding() {
  constexpr uint32_t kReq = Req(1, 2), kCompleter = Req(3, 4);
  // The tag sits in the top byte of the attribute, above the requester, and the low byte holds the
  // byte count.
  auto tag = [](uint32_t t) { return t << 24; };
  std::vector<TraceLine> t{TraceLine::idle()};
  auto request = [&](uint32_t cmd, uint32_t address, uint32_t attr) {
    t.push_back(Phase(3, cmd, address, cmd));
    t.push_back(Phase(5, cmd, attr));
  };
  auto data = [&](uint32_t cmd, int phases, uint32_t term) {
    // The termination code goes on the last data phase alone; the earlier ones carry 0.
    for (int i = 0; i < phases; ++i) t.push_back(Phase(8, cmd, i, 0, i + 1 == phases ? term : 0));
  };
  auto end = [&] { t.push_back(TraceLine::idle()); };
  request(14, 0x100, tag(1) | kReq | 8);
  t.push_back(Phase(6, 14, 0, 0, 2));  // split response
  end();
  // A Split Completion carries the original requester and tag in its address phase and the
  // completer in its attribute phase. The same tag 1 is what ties it to the read above; the later
  // one with tag 9 finds no partner.
  request(12, tag(1) | kReq, kCompleter | 8);
  t.push_back(Phase(6, 12));
  data(12, 2, 7);
  end();
  request(15, 0x200, tag(2) | kReq | 16);
  t.push_back(Phase(6, 15));
  t.push_back(Phase(11, 15, 0, 0, 5));  // retry
  end();
  request(15, 0x300, tag(3) | kReq | 16);
  t.push_back(Phase(6, 15));
  data(15, 2, 6);  // disconnect at the next ADB
  end();
  // The continuation keeps tag 3 and starts where the first part stopped, at 0x300 + 8, with the
  // remaining 8 bytes.
  request(15, 0x308, tag(3) | kReq | 8);
  t.push_back(Phase(6, 15));
  data(15, 2, 7);
  end();
  request(12, tag(9) | kReq, kCompleter | 8);
  t.push_back(Phase(6, 12));
  data(12, 2, 7);
  end();
  request(14, 0x400, tag(4) | kReq | 8);
  t.push_back(Phase(6, 14, 0, 0, 2));
  end();
  return t;
}

TEST_F(PerfTraceTest, SequencesRunFromTheirFirstTransactionToTheCompletingOne) {
  AllKeys();
  card_.set("PerfSetup.PairSelect.Pair", "All Requesters,All Completers,ReadWrite");
  ASSERT_EQ(Calculate(EveryEnding()), nullptr);
  const std::string report = Report();
  for (const char* line : {
           "  No of sequences .....................          3\n",
           "  No of transactions ..................          5\n",
           "  No of incomplete sequences ...........          2\n",
           "  Total no of invalid clocks ...........          8\n",
           // (7 + 3) / 2: the retry moved no data
           "  Average First Word Latency ........  5 clocks \n",
           "  Average Split Rate ................   33.33 % \n",
           "  No of split sequences ................................          1 \n",
           "  Average first word latency of split transactions ..... 7 clocks\n",
           "  Average overall length of split transactions ......... 9 clocks\n",
           "  Average time overhead of split transactions ..........  77.78 %\n",
           // sequence length and first-word latency: 9 and 7, 4 and 0, 11 and 3
           "    0      |   0.00 % |   33.33 % \n",
           "    2-   3 |   0.00 % |   33.33 % \n",
           "    4-   7 |  33.33 % |   33.33 % \n",
           "    8-  15 |  66.67 % |    0.00 % \n",
       })
    EXPECT_NE(report.find(line), std::string::npos) << line << report;
}

TEST_F(PerfTraceTest, CancelledScanCountsWhatWasRead) {
  HostLog::cancel_at() = 0;  // the first progress report cancels
  int32_t aborted = -1;
  // Cancelling is no error: the call returns null and reports the stop through aborted. The one
  // line read before the first progress report stays counted.
  ASSERT_EQ(Calculate(TwoWrites(), &aborted), nullptr);
  EXPECT_EQ(aborted, 1);
  EXPECT_EQ(U(perf_->cycle_count), 1u);
}

TEST_F(PerfTraceTest, NewRequestersStopAtTheTableAndStillCountUnderAll) {
  std::vector<TraceLine> t{TraceLine::idle()};
  // Thirteen devices each make one write, more than the requester table can take.
  for (uint32_t dev = 1; dev <= 13; ++dev) Write(t, 0x1000, Req(2, dev), 4, 1);
  ASSERT_EQ(Calculate(t), nullptr);
  EXPECT_EQ(perf_->requester_count, PerformanceData::kMaxRequesters);
  EXPECT_STREQ(perf_->requesters[11].name, "Req_11");
  // pairs[0][0] collects the traffic of all requesters, so it reaches 13 even though the last
  // devices found no room for an entry of their own.
  EXPECT_EQ(U(perf_->pairs[0][0].sequences), 13u);
  EXPECT_EQ(U(perf_->pairs[11][0].sequences), 1u);
  EXPECT_EQ(perf_->pairs[11][0].mode, P_M_T_READ_WRITE);
}

TEST_F(PerfTraceTest, SampleNumLimitsTheLinesAndAddressStopsAtTheWrite) {
  const std::vector<TraceLine> t = TwoWrites();
  const struct {
    const char* end;
    uint64_t clocks;
    uint64_t sequences;
  } cases[] = {
      {"All", t.size(), 2},
      {"SampleNum,100", t.size(), 2},
      {"samplenum,6", 6, 1},
      {"Address,0,7,2000", 8, 1},  // the second write is discarded at its address
  };
  for (const auto& c : cases) {
    card_.set("PerfSetup.Settings.End", c.end);
    ASSERT_EQ(Calculate(t), nullptr) << c.end;
    EXPECT_EQ(U(perf_->cycle_count), c.clocks) << c.end;
    EXPECT_EQ(U(perf_->pairs[0][0].sequences), c.sequences) << c.end;
  }
}

TEST_F(PerfTraceTest, ChartDataBeforeAndAfterACalculation) {
  PerformanceData fresh(&analyzer(), &card_);
  const struct {
    int type;
    // Before a calculation each chart type still gives its fixed number of placeholder values,
    // marked as not valid. An unknown type such as 42 gives an empty list, not an error.
    std::vector<double> before;
  } cases[] = {
      {0, {1.0, 0, 0, 0}},
      {1, {0, 0}},
      {2, {0.001, 0.001, 0.998}},
      {3, {}},
      {8, {}},
      {5, std::vector<double>(18, 0)},
      {6, std::vector<double>(112, 0)},
      {7, std::vector<double>(42, 0)},
      {9, std::vector<double>(14, 0)},
      {11, {0, 0}},
      {42, {}},
  };
  for (const auto& c : cases) {
    int count = -1, valid = -1;
    double* values = nullptr;
    EXPECT_EQ(fresh.ChartData(c.type, &count, &values, &valid), nullptr);
    EXPECT_EQ(std::vector<double>(values, values + count), c.before) << c.type;
    EXPECT_EQ(valid, 0);
  }
  card_.set("PerfSetup.PairSelect.Pair", ",,READWRITE");
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  int count = 0, valid = 0;
  double* values = nullptr;
  perf_->ChartData(0, &count, &values, &valid);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(valid, 1);
  // 15 clocks, 6 of them data.
  EXPECT_DOUBLE_EQ(values[2], 6.0 / 15);
  // The four values are shares of the same clocks and leave none out, so they add up to 1.
  EXPECT_DOUBLE_EQ(values[0] + values[1] + values[2] + values[3], 1.0);
  perf_->ChartData(3, &count, &values, &valid);
  // This type has no values even after a calculation, and valid goes back to 0 from the 1 of the
  // call before.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(valid, 0);
}

TEST_F(PerfTraceTest, BusActivityHasOnlyTheClosingEntry) {
  ASSERT_EQ(Calculate(TwoWrites()), nullptr);
  const int lines = static_cast<int>(TwoWrites().size());
  int32_t out = -1;
  // Going from a line to its entry works up to one past the line count, 16 here, and gives entry 0
  // throughout.
  for (int line = 0; line <= lines + 1; ++line) {
    EXPECT_EQ(perf_->GiveBusActHash(0, line, &out), nullptr);
    EXPECT_EQ(out, 0);
  }
  EXPECT_EQ(perf_->GiveBusActHash(1, 0, &out), nullptr);
  // In the other direction the single entry, 0, leads to the line count of 15.
  EXPECT_EQ(out, lines);
  const struct {
    int to_line;
    int32_t value;
  } refused[] = {{1, 1}, {1, -1}, {0, -1}, {0, lines + 2}};
  for (const auto& r : refused) {
    out = -1;
    EXPECT_STREQ(perf_->GiveBusActHash(r.to_line, r.value, &out), "Value is out of bound, sorry.");
    EXPECT_EQ(out, 0);
  }
}

TEST_F(PerfTraceTest, SetsComeFromTheSettings) {
  card_.set("PerfSetup.RequesterSet.Requester1", "Bridge,1,2,0");
  card_.set("PerfSetup.CompleterSet.Completer1", "SRAM_CONTROLLER,0000000f 00001000,1000,mem");
  card_.set("PerfSetup.CompleterSet.Completer2", "Bad,0,0,PCI");
  card_.set("PerfSetup.PairSelect.Pair", "nobody,SRAM_CONTROLLER,read");
  PerformanceData d(&analyzer(), &card_);
  EXPECT_EQ(d.requester_count, 2);
  // The count of 3 is the entry for all completers, Other Completer, and the one that was
  // accepted; Bad is dropped.
  EXPECT_EQ(d.completer_count, 3);
  EXPECT_STREQ(d.completers[1].name, "Other Completer");
  // The address is given as two hexadecimal 32-bit words, high word first, and the size is
  // hexadecimal as well.
  EXPECT_EQ(U(d.completers[2].address), 0xf00001000u);
  EXPECT_EQ(U(d.completers[2].size), 0x1000u);
  // The unknown requester name falls back to index 0, while the completer is found at index 2
  // behind the two built-in entries.
  EXPECT_EQ(d.selected_pair, &d.pairs[0][2]);
  EXPECT_EQ(d.selected_pair->mode, P_M_T_READ);

  card_.remove("PerfSetup.CompleterSet.Completer1");
  // reset reads the sets again. Only the rejected completer is left, so the pair's completer name
  // no longer matches and the selection falls back to the overall pair.
  d.reset(0);
  EXPECT_EQ(d.completer_count, 1);  // no kept completer: no Other Completer
  EXPECT_EQ(d.selected_pair, &d.pairs[0][0]);
}

}  // namespace

namespace {

TEST_F(PerfTraceTest, WithoutThePerformanceBitOnlyYesGoesOn) {
  const struct {
    int answer;  // button from 1; 0 = dismissed
    bool goes_on;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const auto& c : cases) {
    HostLog::questions().clear();
    HostLog::answer() = c.answer;
    const std::string file = wfm(TwoWrites(), 0);
    // The last argument leaves the performance bit out, which is what makes restart_and_calc ask
    // the host.
    ASSERT_EQ(analyzer().vorn_result(file.c_str(), nullptr, 0), nullptr);
    PerformanceData d(&analyzer(), &card_);
    int32_t aborted = -1;
    const char* e = d.restart_and_calc(0, &aborted, &card_);
    // This has to stop the test on failure, because the next line reads the first question.
    ASSERT_EQ(HostLog::questions().size(), 1u);
    EXPECT_EQ(HostLog::questions()[0].rfind("No performance-bit set.", 0), 0u);
    if (c.goes_on) {
      EXPECT_EQ(e, nullptr) << e;
    } else {
      // Dismissing the question, answer 0, counts as a No.
      EXPECT_STREQ(e, "Performance measures aborted by user ...") << c.answer;
    }
  }
}

}  // namespace
