#include <string>
#include <vector>

#include "hwlayer/functionptr.h"
#include "trace/tests/trace_fixture.h"

namespace {

class TraceScan : public TraceTest {
 protected:
  // Scans the whole trace, one record per call.
  std::vector<perform_data_type> scan_all(std::vector<int>* folds = nullptr) {
    Data_Container* cache = analyzer().give_data_container();
    cache->begin_scan(0);
    uint32_t lines = 0;
    cache->trace_figures(nullptr, &lines, nullptr);
    std::vector<perform_data_type> records;
    uint32_t consumed = 0;
    while (consumed < lines) {
      perform_data_type r{};
      int folded = 0;
      EXPECT_EQ(cache->next_record(&r, &folded, 1, &card_), 0);
      records.push_back(r);
      if (folds) folds->push_back(folded);
      // A plain line reports a fold of 0 but still uses up one line; adding the 0 would leave the
      // loop without an end.
      consumed += folded ? folded : 1;
    }
    return records;
  }
};

TEST_F(TraceScan, RecordsCarryTheLineFieldsAndFoldGapRuns) {
  TraceLine addr = TraceLine::idle();
  addr.set(VX_SIG_bstate, 2).set(VX_SIG_AD32, 0x1000).set(VX_SIG_xact_cmd, 7).set(VX_SIG_FRAME, 0);
  TraceLine data = TraceLine::idle();
  data.set(VX_SIG_bstate, 8).set(VX_SIG_AD32, 0xCAFE).set(VX_SIG_CBE3_0, 0x3).set(VX_SIG_IRDY, 0);
  data.set(VX_SIG_TRDY, 0).set(VX_SIG_term, 7).set(VX_SIG_INTB, 0);
  TraceLine gap_more = TraceLine::idle();
  gap_more.set(VX_SIG_gap, 1).set(VX_SIG_gap_count, 0);  // length 0: the run goes on
  TraceLine gap_end = TraceLine::idle();
  gap_end.set(VX_SIG_gap, 1).set(VX_SIG_gap_count, 40);
  take(wfm({addr, data, gap_more, gap_end, TraceLine::idle()}, 0));

  std::vector<int> folds;
  const auto records = scan_all(&folds);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].phase, 2);
  EXPECT_EQ(records[0].ad, 0x1000u);
  EXPECT_EQ(records[0].next_ad, 0xCAFEu) << "an address phase carries the next line's word";
  EXPECT_EQ(records[0].cmd, 7);
  EXPECT_EQ(records[0].label4, 0);
  EXPECT_EQ(records[1].be_lo, 3);
  EXPECT_EQ(records[1].next_ad, 0u);
  EXPECT_EQ(records[1].term, 7);
  EXPECT_EQ(records[1].interrupts, 0xD) << "INTB# asserted (low), the others high";
  EXPECT_EQ(records[1].be_hi, 0) << "a 64-bit bus reads the upper byte enables";
  EXPECT_EQ(records[2].phase, 1);
  // Two gap lines become one record, so the five lines give four records. Its clocks are 1 for the
  // line of length 0 plus 40, which is 41.
  EXPECT_EQ(folds[2], 2);
  EXPECT_EQ(records[2].clocks, LongZ(41u)) << "1 for the continued line, then the length";
  EXPECT_EQ(folds[3], 0);
  EXPECT_EQ(records[3].clocks, LongZ(1u));
}

TEST_F(TraceScan, A32BitBusHasNoUpperByteEnables) {
  card_.set("PCIBus.BusWidth", "32");
  card_trace(2, 0);
  take();
  const auto records = scan_all();
  ASSERT_GE(records.size(), 1u);
  EXPECT_EQ(records[0].be_hi, 255);
  EXPECT_EQ(records[0].req64, 1);
  EXPECT_EQ(records[0].ack64, 1);
}

TEST_F(TraceScan, ProgressIsReportedEveryTenThousandLinesAndCanCancel) {
  // The callback lambda captures nothing, so it can reach only variables of static storage. These
  // outlive a run of the test, hence the reset below.
  static std::vector<std::string> texts;
  static int answer;
  texts.clear();
  answer = 0;
  FunctionPtr host(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   [](double, char* text) {
                     texts.push_back(text);
                     return answer;
                   });
  card_trace(25000, 100);
  LogicAnalyzer la(&host, nullptr, hw_.get(), &host_, &card_);
  ASSERT_EQ(la.vorn_result(nullptr, nullptr, 0), nullptr);
  Data_Container* cache = la.give_data_container();
  cache->begin_scan(0);
  perform_data_type r{};
  int folded = 0, status = 0;
  for (uint32_t n = 0; n < 25000 && status == 0; n += folded ? folded : 1) {
    status = cache->next_record(&r, &folded, 3, &card_);
  }
  EXPECT_EQ(status, 0);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "1 / 25000 lines; Upload 3");

  texts.clear();
  answer = 1;
  // The scan begins again so that its first record falls on a reporting line, where the answer 1
  // turns into status 100.
  cache->begin_scan(0);
  EXPECT_EQ(cache->next_record(&r, &folded, 1, &card_), 100) << "a non-zero answer cancels";
}

TEST_F(TraceScan, MissingBasicLabelsOrLinesFail) {
  Data_Container* cache = analyzer().give_data_container();
  perform_data_type r{};
  int folded = 0;
  EXPECT_EQ(cache->next_record(&r, &folded, 1, &card_), -1) << "no scan begun";
  take(wfm({TraceLine::idle()}, 0));
  cache = analyzer().give_data_container();
  // The trace has one line, numbered 0, so a scan begun at 1 finds nothing to read.
  cache->begin_scan(1);
  EXPECT_EQ(cache->next_record(&r, &folded, 1, &card_), -1) << "past the last line";
}

}  // namespace
