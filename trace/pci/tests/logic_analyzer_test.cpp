/*
 * Drives LogicAnalyzer through its public calls over a simulated card: settings read at
 * construction, saving and taking a trace, both listers, trigger and run control, and the waveform
 * and gap data for a display. Settings go into host_ and card_ before an analyzer is built from
 * them, and vorn_result then takes the card's trace. Results are checked in the returned values
 * and in the simulator's call log, while injected faults show how card errors come back as texts.
 */
#include <cmath>
#include <filesystem>

#include "trace/pci/tests/fixture.h"

namespace {

class ClassicAnalyzer : public ClassicTest {
 protected:
  void TearDown() override {
    // path_ stays empty in tests that save nothing. Removing the file here also cleans up after a
    // failed assertion.
    if (!path_.empty()) std::filesystem::remove(path_);
    ClassicTest::TearDown();
  }
  std::string path_;
};

TEST_F(ClassicAnalyzer, ConstructionReadsTheHostSettings) {
  open("T4472B");
  // The mask is hexadecimal text without a prefix.
  host_.set("Analyzer.ErrorMask", "8000000a");
  host_.set("Analyzer.MemoryLimit", "16");
  LogicAnalyzer a(&callbacks_, nullptr, &hw_, &host_, &card_);
  LogicAnalyzer b(&callbacks_, nullptr, &hw_, &host_, &card_);
  EXPECT_EQ(b.instance(), a.instance() + 1);
  EXPECT_EQ(a.error_mask(), 0x8000000au);
  // The limit counts units of 1024 and a page takes 128, so 16 gives 128 pages. An empty setting
  // falls back to 65536, which is 512 pages.
  EXPECT_EQ(a.give_data_container()->page_count(), 16 * 1024 / 128);
  host_.set("Analyzer.MemoryLimit", "");
  a.reset();
  EXPECT_EQ(a.give_data_container()->page_count(), 65536 / 128) << "reset reads the limit again";
}

// The pre- and post-trigger lines of a saved trace follow the capture
// settings; the mode word is the one the card reports the trace with.
TEST_F(ClassicAnalyzer, ASavedTraceGetsTheWindowOfTheCaptureSettings) {
  // One row of settings with the window they should give. Memory "1" means 1024 lines, so a
  // prehistory of 25 % puts 256 before the trigger and 768 after it. Memory "0" reads as 1024 K,
  // or 1048576 lines, halved by 50 %. Performance mode, or no trigger mode at all, passes -1 for
  // both. The mode is 16 plus the flags given here.
  struct Case {
    const char *trigger_mode, *prehistory, *memory;
    int flags;
    int32_t before, after;
    int mode;
  };
  const Case cases[] = {
      {"Standard", "25", "1", 0, 256, 768, 16},
      {"Standard", "0", "1", 8, 512, 512, 24},          // 0 % reads as 50 %
      {"Sequencer", "50", "0", 0, 524288, 524288, 16},  // 0 K lines read as 1024
      {"performance", "25", "1", 8, -1, -1, 24},
      {nullptr, "25", "1", 0, -1, -1, 16},
  };
  open("T4472B");  // 64-bit
  path_ = ::testing::TempDir() + "classic_saved.wfm";
  cardasim_log_enable(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prehistory);
    if (c.trigger_mode) {
      card_.set("Mode.Analyzer.TriggerMode", c.trigger_mode);
    } else {
      // card_ keeps its keys from one round to the next, so a missing mode has to be removed
      // explicitly.
      card_.remove("Mode.Analyzer.TriggerMode");
    }
    card_.set("Capture.Trigger.PreHistory", c.prehistory);
    card_.set("Mode.Analyzer.TraceMem", c.memory);
    LogicAnalyzer la(&callbacks_, nullptr, &hw_, &host_, &card_);
    // Cleared after construction, so that the count below covers vorn_result alone.
    cardasim_log_clear();
    EXPECT_EQ(la.vorn_result("", path_.c_str(), c.flags), nullptr);
    EXPECT_EQ(cardasim_calls("VornTraceMemoryFileDumpAdv(" + std::to_string(handle()) + ", \"" +
                             path_ + "\", " + std::to_string(c.before) + ", " +
                             std::to_string(c.after) + ", null, " + std::to_string(c.mode) + ")"),
              1);
  }
}

TEST_F(ClassicAnalyzer, ASaveOrTriggerErrorIsReturnedAndLeavesNoTrace) {
  open("T4471A");
  path_ = ::testing::TempDir() + "classic_refused.wfm";
  LogicAnalyzer la(&callbacks_, nullptr, &hw_, &host_, &card_);
  cardasim_fault("VornTraceMemoryFileDumpAdv", B_ERR_FILE);
  EXPECT_STREQ(la.vorn_result(nullptr, path_.c_str(), 0),
               "injected fault in VornTraceMemoryFileDumpAdv");
  // Both start at 1, so the 0 found in lines must have been written by trigger_info.
  uint32_t trigger = 1, lines = 1;
  EXPECT_EQ(la.trigger_info(&trigger, &lines, nullptr), nullptr);
  EXPECT_EQ(lines, 0u) << "the trace was not taken";
  std::vector<char*> rows(5);
  EXPECT_EQ(la.read_buscycle_lister(0, 5, rows.data()), nullptr);
  // Without a trace the lister reports no error and leaves its slots empty, which texts turns into
  // five empty strings.
  EXPECT_EQ(texts(rows), std::vector<std::string>(5));

  // The fault hits one call and is then used up, so the second take succeeds on the same analyzer.
  cardasim_fault("VornTraceStatusGet", B_ERR_RANGE);
  EXPECT_STREQ(la.vorn_result(nullptr, nullptr, 0), "injected fault in VornTraceStatusGet");
  EXPECT_EQ(la.vorn_result(nullptr, nullptr, 0), nullptr) << "the next take works";
}

TEST_F(ClassicAnalyzer, TheDecodedGenerationGoesToItsOwnEngine) {
  open("T4472B");
  LogicAnalyzer& la = analyzer();
  std::vector<char*> rows(3);
  EXPECT_EQ(la.read_buscycle_lister(0, 3, rows.data()), nullptr);
  // The "ns " in a row marks the decoded engine's listing; an empty slot would fail too. texts has
  // freed the rows by the time the vector is used again.
  for (const std::string& row : texts(rows)) EXPECT_NE(row.find("ns "), std::string::npos) << row;
  EXPECT_EQ(la.read_transaction_lister(0, 3, 1, rows.data()), nullptr);
  // Called just to free the rows.
  texts(rows);
}

TEST_F(ClassicAnalyzer, ControlAndDataCallsReachTheCard) {
  open("T4471A");
  LogicAnalyzer& la = analyzer();
  cardasim_log_enable(true);
  EXPECT_EQ(la.set_trigger("b_state=3"), nullptr);
  EXPECT_EQ(cardasim_calls("VornPattSet(" + std::to_string(handle()) + ", 0, \"b_state=3\")"), 1);
  EXPECT_EQ(la.start_la(), nullptr);
  EXPECT_EQ(la.stop_la(), nullptr);
  cardasim_fault("VornTraceRun", B_ERR_RANGE);
  EXPECT_STREQ(la.start_la(), "injected fault in VornTraceRun");

  // Filled with 7 to show what gets written: the first read may fill two values, and the failing
  // one must leave the third alone.
  std::vector<uint32_t> values(3, 7);
  EXPECT_EQ(la.read_data(0, 4094, 2, values.data()), nullptr);
  EXPECT_STREQ(la.read_data(0, 4095, 3, values.data()), "Uploading this label did not work.")
      << "the line after the last reads its fixed value; the next one fails";
  EXPECT_EQ(values[2], 7u);
}

TEST_F(ClassicAnalyzer, WaveformGeometryAndSignals) {
  open("T4471A");  // 32-bit, no gap counters
  ASSERT_EQ(cardasim_trace_generate(handle(), 500, 120, 3), B_OK);
  struct Case {
    const char* speed;
    double period;
  };
  for (const Case& c : {Case{"66", 1000.0 / 66}, Case{"0", 30.0}, Case{"", 30.0}}) {
    card_.set("PCIBus.BusSpeed", c.speed);
    // Replaces la_ and destroys the analyzer of the round before, so a reference must not be kept
    // across rounds.
    LogicAnalyzer& la = analyzer();
    int32_t trigger = 0, lines = 0;
    double period = 0;
    la.get_data_info(trigger, period, lines);
    EXPECT_EQ(trigger, 121);
    EXPECT_EQ(lines, 500);
    // The period is 1000 divided by the bus speed, about 15.15 for 66; a speed of zero or an empty
    // one gives 30.
    EXPECT_DOUBLE_EQ(period, c.period) << c.speed;
  }
  LogicAnalyzer& la = *la_;
  std::vector<std::string> names;
  for (int i = 0; i < la.get_num_sig(); ++i) names.push_back(la.get_sig_info()[i].sig_name);
  EXPECT_NE(std::find(names.begin(), names.end(), "b_state"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "AD64"), names.end()) << "not stored";
  EXPECT_EQ(std::find(names.begin(), names.end(), "_gap_clocks"), names.end()) << "hidden";
  EXPECT_EQ(la.get_sig_info()[0].sig_flag, 0);
  EXPECT_EQ(la.get_sig_info()[1].sig_flag, 1);
  EXPECT_EQ(la.get_gsig_info()->sig_bits, 64);

  // Samples count from 1; a read past the end shortens the answer.
  const int16_t state = la.get_sig_info()[0].sig_index;
  std::vector<uint8_t> bits(5);
  // In and out: five samples are wanted from sample 499, and the call lowers the count to the
  // three it can give.
  int32_t count = 5;
  la.get_data(state, 499, count, bits.data());
  EXPECT_EQ(count, 3) << "lines 498, 499 and the fixed value after them";
}

TEST_F(ClassicAnalyzer, GapWordsFollowTheGapModeAndTheOverflowLabel) {
  constexpr uint64_t k2to32 = uint64_t{1} << 32;
  struct Case {
    const char* board;
    bool performance;
    uint64_t idle;
    gap_mode_type mode;
    std::vector<uint32_t> words;  // two per sample from the idle line before the gap
  };
  // Low word first: {0, 1} is 2^32 clocks and {10, 0} is 10, so a long gap is spread over two
  // samples. Together they fall 2 short of the idle stretch. In marker mode a flagged line reads
  // {1, 0}, whatever its length.
  const Case cases[] = {
      {"T4472B", true, k2to32 + 12, gap_clocks, {0, 0, 0, 1, 10, 0, 0, 0}},
      {"T4483A", true, k2to32 + 12, gap_clocks, {0, 0, 0, 1, 10, 0, 0, 0}},
      {"T4472B", false, 20, gap_markers, {0, 0, 1, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    open(c.board);
    script({xact(7), idle(c.idle)}, 0, c.performance);
    if (!c.performance) {
      // A gap flag on plain lines: a marker.
      cardasim_trace_patch(handle(), 4, B_SIG_GAP, 1);
      cardasim_trace_patch(handle(), 5, B_SIG_GAP, 1);
    }
    LogicAnalyzer& la = analyzer();
    // Filled with 99, which no case expects, so a word that get_gap leaves unwritten shows up.
    std::vector<uint32_t> words(8, 99);
    uint32_t* samples[4] = {&words[0], &words[2], &words[4], &words[6]};
    int32_t count = 4;
    gap_mode_type mode = gap_markers;
    la.get_gap(4, count, samples, mode);  // lines 3 to 6
    EXPECT_EQ(count, 4);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(words, c.words);
    // The next round opens another board on the same hw_, so this card is closed first. TearDown
    // closes once more after the last round.
    hw_.CloseVorn();
  }
}

}  // namespace
