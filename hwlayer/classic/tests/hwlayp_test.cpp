// The hardware layer built for the classic cards, over the simulated
// classic card library.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hwlayer/classic/classic_trace.h"
#include "hwlayer/hwclass.h"
#include "platform/cardapia/cardasim.h"

namespace {

// Runs the hardware layer against the simulated card library, whose state is shared by the whole
// process and is therefore reset around each test. The settings objects are declared before hw_,
// which holds pointers to them, so they are built earlier and destroyed later. A test picks its
// card with open() and then compares what the layer answers with what the simulation was given or
// has logged.
class HwlaypTest : public ::testing::Test {
 protected:
  void SetUp() override { cardasim_reset(); }
  // The card is closed before the simulation behind it is reset. The waveform file goes last, and
  // path_ stays empty in tests that write none.
  void TearDown() override {
    hw_.CloseVorn();
    cardasim_reset();
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  // The board is chosen by name through the host settings, and the offline port means no real
  // connection is needed. A test may call this again after CloseVorn, as the board table test
  // does.
  void open(const char* board) {
    host_.set("TestcardConfig.TestCard.MainBoard", board);
    ASSERT_FALSE(hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
  }
  // Reads the label table as the trace library would: a first question without a record pointer
  // yields the group's count, then one question per index yields the records. The names in the
  // result still point into the card library's storage.
  std::vector<hw_trace_label> labels() {
    const vx_generic_infotype* info = nullptr;
    EXPECT_FALSE(hw_.DynamicDataGet(VX_PARAM_TRACE, &info, 0, VX_INDEX_SEARCH, nullptr).Error());
    std::vector<hw_trace_label> out;
    // EXPECT does not stop the function, so a null info has to be caught here; the result is then
    // an empty list.
    for (uint32_t i = 0; info && i < info->count; ++i) {
      const vx_param_infotype* p = nullptr;
      EXPECT_FALSE(hw_.DynamicDataGet(VX_PARAM_TRACE, &info, i, VX_INDEX_SEARCH, &p).Error());
      out.push_back(hw_label_of(*p));
    }
    return out;
  }

  Prop host_, card_;
  Hwclass hw_{&host_, nullptr, &card_};
  std::string path_;
};

// Each board row opens the card model of its name, and what the row says
// the board supports is what its card's label table shows.
TEST_F(HwlaypTest, BoardRowsAgreeWithTheirCards) {
  int rows = 0;
  ASSERT_FALSE(hw_.HwTableCount(&rows).Error());
  // The closing null row of the table is not counted.
  ASSERT_EQ(rows, 13);
  for (int row = 0; row < rows; ++row) {
    const char* name = nullptr;
    ASSERT_FALSE(hw_.HwTableInfo(VX_HW_PRODUCT_STRING, row, &name).Error());
    SCOPED_TRACE(name);
    open(name);
    vx_hwtype type = VX_HW_NONE;
    // Starting at -1 makes an answer that was never written differ from both 0 and 1.
    int decoded = -1, compact = -1;
    ASSERT_FALSE(hw_.HWMetaInfo(VX_HW_GIVE_REAL_HW, nullptr, nullptr, &type, nullptr).Error());
    ASSERT_FALSE(hw_.HWMetaInfo(VX_HW_HAS_QUANDREL, &decoded, nullptr, nullptr, nullptr).Error());
    ASSERT_FALSE(hw_.HWMetaInfo(VX_HW_IS_COMPACT, &compact, nullptr, nullptr, nullptr).Error());
    // The type the card reports must lead back to the row it was opened from, so a row with the
    // wrong hardware type fails here.
    EXPECT_STREQ(hw_board_name(type), name);
    EXPECT_EQ(decoded, std::strcmp(name, "T4471A") != 0);
    EXPECT_EQ(compact, std::strncmp(name, "T4483A", 6) == 0) << "the CompactPCI cards";
    uint32_t support = 0;
    ASSERT_FALSE(hw_.CurrHwSupport(&support).Error());
    bool counts = false, overflow = false;
    for (const hw_trace_label& l : labels()) {
      // The gap counter label can be listed with width 0, which means it is not stored, so its
      // width decides. For the overflow label being listed is enough.
      if (l.kind == B_SIG_GAPCLOCKS) counts = l.width != 0;
      if (l.kind == B_SIG_OVERFLOW) overflow = true;
    }
    EXPECT_EQ((support & HW_SUPPORT_GAP_LINES) != 0, counts);
    EXPECT_EQ((support & HW_SUPPORT_GAP_OVERFLOW) != 0, overflow);
    // The same Hwclass object is used for the next row, so this card has to be released first.
    hw_.CloseVorn();
  }
}

TEST_F(HwlaypTest, LabelsKeepTheirPlaceShiftAndFixedValue) {
  open("T4471B");
  const std::vector<hw_trace_label> l = labels();
  const auto by_kind = [&](int kind) {
    for (const hw_trace_label& x : l)
      if (x.kind == kind) return x;
    // A missing kind is reported here, and the empty label returned lets the remaining checks run;
    // its null name is something EXPECT_STREQ can compare.
    ADD_FAILURE() << "no label of kind " << kind;
    return hw_trace_label{};
  };
  EXPECT_STREQ(by_kind(B_SIG_BSTATE).name, "b_state");
  // Bit 64 is the first bit after two 32-bit words, so the four state bits start the third word of
  // the line.
  EXPECT_EQ(by_kind(B_SIG_BSTATE).bitpos, 64u);
  EXPECT_EQ(by_kind(B_SIG_BSTATE).width, 4u);
  EXPECT_EQ(by_kind(B_SIG_BSTATE).shift, 0);
  EXPECT_EQ(by_kind(B_SIG_TERM).shift, 8);
  // The shift travels through an unsigned field of the parameter record: -2 is carried as
  // 0xFFFFFFFE and must come back as -2. A stored 0x100 then reads as 0x400.
  EXPECT_EQ(by_kind(B_SIG_GAPADDR_LO).shift, -2) << "stored without its two low bits";
  // A label of width 0 has no bits in the line and reads its fixed value instead. REQ64# is active
  // low, so 1 means that no 64-bit transfer is requested.
  EXPECT_EQ(by_kind(B_SIG_REQ64).width, 0u) << "a 32-bit card";
  EXPECT_EQ(by_kind(B_SIG_REQ64).fixed, 1u);
}

// The pattern editors' signals: the coded labels name their values in value order, the others
// have no names, and hidden labels serve no pattern.
TEST_F(HwlaypTest, PatternSignalsNameTheValuesOfCodedLabels) {
  open("T4472B");
  const vx_generic_infotype* info = nullptr;
  // This has to be an ASSERT, since the loop below dereferences info.
  ASSERT_FALSE(
      hw_.DynamicDataGet(VX_PARAM_TRACE_SIGNALS, &info, 0, VX_INDEX_SEARCH, nullptr).Error());
  std::map<std::string, std::vector<std::string>> names;
  std::map<std::string, uint32_t> flags;
  for (uint32_t i = 0; i < info->count; ++i) {
    const vx_param_infotype* p = nullptr;
    ASSERT_FALSE(hw_.DynamicDataGet(VX_PARAM_TRACE_SIGNALS, &info, i, VX_INDEX_SEARCH, &p).Error());
    flags[p->longname] = p->flags;
    // Labels without coded values have a null list; the others end with an entry whose name is
    // null.
    for (const vx_param_stringlisttype* v = p->valuenames; v && v->name; ++v) {
      // The number of names collected so far is the value expected next, so a gap or a swap in a
      // list fails. ADDR, with value 3, has to follow exactly three names. This is also what lets
      // the cases below use a value as an index.
      EXPECT_EQ(v->value, names[p->longname].size()) << p->longname << " " << v->name;
      names[p->longname].push_back(v->name);
    }
  }
  // clang-format off
  const struct { const char* label; size_t count; size_t index; const char* name; } cases[] = {
      {"b_state",  9,  3,  "ADDR"},
      {"b_state",  9,  7,  "DATA"},
      {"bus_cmd",  16, 7,  "MEM_WRITE"},
      {"term",     8,  7,  "TARGET_ABORT"},
      {"burst",    4,  2,  "CACHE_WRAP"},
      {"dp_class", 5,  1,  "FIRST_READ"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The size is asserted before the indexing that follows. A label that was not listed gets an
    // empty entry from the map and stops here.
    ASSERT_EQ(names[c.label].size(), c.count);
    EXPECT_EQ(names[c.label][c.index], c.name);
    EXPECT_NE(flags[c.label] & VX_SIGFLAG_BUS, 0u);
  }
  EXPECT_TRUE(names["AD32"].empty());
  // Looking a label up in names creates an empty entry when there is none, so its presence is
  // established through flags first.
  ASSERT_TRUE(flags.count("FRAME"));
  EXPECT_TRUE(names["FRAME"].empty());
  for (const auto& [label, f] : flags) {
    if (label[0] == '_') {
      EXPECT_EQ(f, 0u) << label;
    }
  }
}

TEST_F(HwlaypTest, TriggerFiguresOfALiveTrace) {
  open("T4483A");
  ASSERT_EQ(cardasim_trace_generate(hw_.handle(), 3000, 1200, 4, true), B_OK);
  hw_.set_pmode(HW_PMODE_PERFORMANCE | HW_PMODE_64BIT);
  uint32_t trigger = 0, lines = 0;
  int flags = 0, mode = 0;
  ASSERT_FALSE(hw_.TrcTriggerInfo(&trigger, &lines, &flags, &mode).Error());
  EXPECT_EQ(trigger, 1200u);
  EXPECT_EQ(lines, 3000u);
  // The gap bit is not part of what the test sets: family_trace_figures adds it from the status of
  // the stopped trace.
  EXPECT_EQ(flags, HW_TRC_TRIGGERED | HW_TRC_GAP_CLOCKS);
  EXPECT_EQ(mode, HW_PMODE_PERFORMANCE | HW_PMODE_64BIT) << "the mode word handed out unchanged";

  ASSERT_EQ(cardasim_trace_generate(hw_.handle(), 3000, 1200, 4, false), B_OK);
  ASSERT_FALSE(hw_.TrcTriggerInfo(&trigger, &lines, &flags, &mode).Error());
  // The variable still holds the gap bit from the first call, so this also shows that the flags
  // are written afresh.
  EXPECT_EQ(flags, HW_TRC_TRIGGERED) << "only performance traces fold gaps";
}

TEST_F(HwlaypTest, AWaveformFileServesTheSameLinesAndFigures) {
  open("T4483A");
  const int h = hw_.handle();
  ASSERT_EQ(cardasim_trace_generate(h, 3000, 1200, 4, true), B_OK);
  // Room for 31 lines of six 32-bit words, 186 words in all.
  std::vector<uint32_t> card(31 * 6);
  hw_.set_longs_per_lines(6);
  ASSERT_FALSE(hw_.TrcUploadData(1190, 31, card.data()).Error());

  path_ = ::testing::TempDir() + "hwlayp_trace.wfm";
  ASSERT_FALSE(
      hw_.CreateWfmFile(path_.c_str(), 10, 20, nullptr, HW_PMODE_PERFORMANCE | HW_PMODE_64BIT)
          .Error());
  // From here on the figures and lines come from the file instead of the card.
  hw_.UseWfmFile(path_.c_str());
  uint32_t trigger = 0, lines = 0;
  int flags = 0, mode = 0;
  ASSERT_FALSE(hw_.TrcTriggerInfo(&trigger, &lines, &flags, &mode).Error());
  EXPECT_EQ(trigger, 10u);
  EXPECT_EQ(lines, 31u);
  EXPECT_EQ(flags, HW_TRC_TRIGGERED | HW_TRC_GAP_CLOCKS);
  // The two mode bits have passed through the file header's own bits and back, so this checks both
  // translations.
  EXPECT_EQ(mode, HW_PMODE_PERFORMANCE | HW_PMODE_64BIT);
  std::vector<uint32_t> file(31 * 6);
  ASSERT_FALSE(hw_.TrcUploadData(0, 31, file.data()).Error());
  EXPECT_EQ(file, card);
}

TEST_F(HwlaypTest, TheAnalyzerRunsAndStopsOnTheCard) {
  open("T4472B");
  card_.set("Capture.Trigger.PreHistory", "25");
  // The calls counted below are taken from the log, so it has to be on before the pattern is set.
  cardasim_log_enable(true);
  ASSERT_FALSE(hw_.TrcPatternSet("b_state=3", VX_PATT_BUS0).Error());
  ASSERT_FALSE(hw_.LaRun().Error());
  EXPECT_EQ(cardasim_calls("VornPattSet(" + std::to_string(hw_.handle()) + ", 0, \"b_state=3\")"),
            2)
      << "set, then programmed again with the run";
  EXPECT_EQ(cardasim_calls("VornTraceRun("), 1);
  ASSERT_FALSE(hw_.LaStop().Error());
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  // The mode pointer may be null, and a caller that needs just the position and flags passes none.
  ASSERT_FALSE(hw_.TrcTriggerInfo(&trigger, &lines, &flags, nullptr).Error());
  EXPECT_EQ(lines, 65536u);
  // In whole numbers 65535 * 25 / 100 is 16383, which leaves 49152 for the lines after the
  // trigger; the expected position is therefore 16383.
  EXPECT_EQ(trigger, 65535u - (65535u - 65535u * 25 / 100)) << "a quarter of the lines before";
}

TEST_F(HwlaypTest, WhatClassicCardsLackIsRefusedWithTheLibrarysText) {
  open("T4472B");
  uint32_t value = 0;
  // This item falls to the default case of VornXStatusRead, which records kNotOffered as the
  // card's last error; the text is then looked up from that code.
  ErrorClass e = hw_.StatusRead(VX_STAT_PCIXMODE, &value);
  ASSERT_TRUE(e.Error());
  EXPECT_STREQ(e.ErrStr(), "Not supported by the classic card library.");
  // These two are refused by the layer itself once the card is open, without a card-library call
  // for the unit, yet the user sees the same text.
  for (ErrorClass missing : {hw_.ExerciserControl(static_cast<vx_exeprogtype>(0), 0, 0, 0, &value),
                             hw_.ConfigControl(CONF_READ, 0, nullptr)})
    EXPECT_STREQ(missing.ErrStr(), "Not supported by the classic card library.");
  const vx_generic_infotype* info = nullptr;
  // A parameter group the classic cards do not share gets the library's own error code, and so a
  // different text from a missing unit.
  e = hw_.DynamicDataGet(VX_PARAM_CTBEH, &info, 0, VX_INDEX_SEARCH, nullptr);
  EXPECT_STREQ(e.ErrStr(), "Unknown parameter group");
  EXPECT_TRUE(hw_.TriggerMode(static_cast<vx_triggermodetype>(0), 5).Error()) << "no heartbeat";
}

// The data memory tasks move bytes to and from the card's memory and fill the whole of it.
TEST_F(HwlaypTest, DataMemoryTasksReachTheCardsMemory) {
  open("T4472B");
  const vx_generic_infotype* info = nullptr;
  ASSERT_FALSE(hw_.DynamicDataGet(VX_PARAM_DATA_MEM, &info, 0, VX_INDEX_SEARCH, nullptr).Error());
  // At 0x10000 bytes the last dword lies at 0xFFFC, which the fill and range checks below rely on.
  ASSERT_EQ(info->size, 0x10000u);

  std::array<uint32_t, 3> words = {0x11223344, 0x55667788, 0x99AABBCC};
  ASSERT_FALSE(hw_.DataMemControl(DM_WRITE, 0x100, 12, words.data()).Error());
  std::array<uint32_t, 3> read{};
  // Reading through the card library directly keeps a mistake in the layer's own read from hiding
  // one in its write.
  ASSERT_EQ(VornDataMemRead(hw_.handle(), 0x100, 12, read.data()), B_OK);
  EXPECT_EQ(read, words);
  read = {};
  // Address 0x104 is the second word written and 8 bytes cover two words, so the third element
  // keeps the zero it was just given.
  ASSERT_FALSE(hw_.DataMemControl(DM_READ, 0x104, 8, read.data()).Error());
  EXPECT_EQ(read, (std::array<uint32_t, 3>{0x55667788, 0x99AABBCC, 0}));

  const auto last_word = [&] {
    uint32_t w = 0;
    EXPECT_EQ(VornDataMemRead(hw_.handle(), 0xFFFC, 4, &w), B_OK);
    return w;
  };
  // The fill tasks are given no address, length or buffer here; they cover the memory from start
  // to end, which the last dword shows.
  ASSERT_FALSE(hw_.DataMemControl(DM_FILL_COUNTER, 0, 0, nullptr).Error());
  // There are 0x10000 / 4 = 0x4000 dwords, counted from 0, so the last one holds 0x3FFF.
  EXPECT_EQ(last_word(), 0x3FFFu) << "the whole memory counts by dwords";
  ASSERT_FALSE(hw_.DataMemControl(DM_FILL_WALK1, 0, 0, nullptr).Error());
  // The single bit moves up one place per dword and starts over after 32; 0x3FFF leaves remainder
  // 31, which is the top bit.
  EXPECT_EQ(last_word(), 0x80000000u);
  ASSERT_FALSE(hw_.DataMemControl(DM_FILL_ZERO, 0, 0, nullptr).Error());
  EXPECT_EQ(last_word(), 0u);

  // Eight bytes from 0xFFFC would end at 0x10004, four beyond the memory.
  ErrorClass e = hw_.DataMemControl(DM_READ, 0xFFFC, 8, read.data());
  ASSERT_TRUE(e.Error());
  EXPECT_STREQ(e.ErrStr(), "Data memory range beyond the memory");
  EXPECT_STREQ(hw_.DataMemControl(static_cast<vx_memprogtype>(7), 0, 0, nullptr).ErrStr(),
               "Wrong Data Memory command.");
}

// The observer's masks go to the card's mask registers when programmed; its first and
// accumulated errors and the status register's protocol error bit are the card's.
TEST_F(HwlaypTest, ObserverMasksAndErrorsAreTheCards) {
  open("T4472B");
  uint32_t value = 1;
  // One rule from each half of the observer: rule 3 is bit 3 of the first word, and rule 33 is bit
  // 1 of the second, as 33 = 32 + 1.
  for (int rule : {3, 33}) ASSERT_FALSE(hw_.ObserverControl(OBS_MASK_SET, rule, &value).Error());
  ASSERT_FALSE(hw_.ObserverControl(OBS_MASK_GET, 3, &value).Error());
  EXPECT_EQ(value, 1u);
  ASSERT_FALSE(hw_.ObserverControl(OBS_MASK_GET, 4, &value).Error());
  EXPECT_EQ(value, 0u);
  // Setting a mask changes just the copy kept in the binding's records; VornXObsProg later sends
  // both words together.
  EXPECT_EQ(cardasim_observer_masks(hw_.handle(), 1), (std::array<uint32_t, 2>{0, 0}))
      << "nothing reaches the card before it is programmed";
  ASSERT_FALSE(hw_.ObserverControl(OBS_PROG, 0, nullptr).Error());
  EXPECT_EQ(cardasim_observer_masks(hw_.handle(), 1), (std::array<uint32_t, 2>{1u << 3, 1u << 1}));

  // The words are the first errors, low and high, then the accumulated errors, low and high. Bit 2
  // of the last word is rule 34.
  ASSERT_EQ(cardasim_observer_status(hw_.handle(), 1u << 5, 0, 1u << 5 | 1u << 7, 1u << 2), B_OK);
  // The protocol error bit lives in the status register, apart from the observer words, so the
  // simulation has to be given it separately.
  ASSERT_EQ(cardasim_status_set(hw_.handle(), B_STATUS_OBSERVER), B_OK);
  // clang-format off
  const struct {
    int task, rule;
    uint32_t set;
  } cases[] = {
      {OBS_FIRST_ERROR_GET, 5, 1}, {OBS_FIRST_ERROR_GET, 7, 0},
      {OBS_ACCU_ERROR_GET,  7, 1}, {OBS_ACCU_ERROR_GET, 34, 1}, {OBS_ACCU_ERROR_GET, 35, 0},
      {OBS_STATUS_READ,     0, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    ASSERT_FALSE(hw_.ObserverControl(c.task, c.rule, &value).Error()) << c.task << " " << c.rule;
    EXPECT_EQ(value, c.set) << c.task << " " << c.rule;
  }
  // Clearing resets the observer words and then the status bit, which is why both are read back
  // afterwards.
  ASSERT_FALSE(hw_.ObserverControl(OBS_STATUS_CLEAR, 0, nullptr).Error());
  ASSERT_FALSE(hw_.ObserverControl(OBS_STATUS_READ, 0, &value).Error());
  EXPECT_EQ(value, 0u);
  ASSERT_FALSE(hw_.ObserverControl(OBS_ACCU_ERROR_GET, 7, &value).Error());
  EXPECT_EQ(value, 0u);
  // Rules run from 0 to 63; 64 would need a third mask word.
  EXPECT_TRUE(hw_.ObserverControl(OBS_MASK_SET, 64, &value).Error()) << "no rule 64";
}

// The protocol rules of the card, in the form the observer operations of
// the hardware layer give them.
// The interrupt lines the host asserts stand in the card's status until they are released; each
// line reads as its own status item.
TEST_F(HwlaypTest, InterruptLinesAreAssertedAndReleasedOnTheCard) {
  open("T4472B");
  // Gives the four lines as digits, INTA# first, so "1010" means INTA# and INTC#. A 9 in the
  // string shows a read that wrote nothing.
  const auto lines = [&] {
    std::string out;
    for (vx_statustype item : {VX_STAT_INTA, VX_STAT_INTB, VX_STAT_INTC, VX_STAT_INTD}) {
      uint32_t on = 9;
      EXPECT_FALSE(hw_.StatusRead(item, &on).Error());
      out += std::to_string(on);
    }
    return out;
  };
  EXPECT_EQ(lines(), "0000");
  // Bit 0 is INTA# and bit 3 is INTD#. The second argument asserts the lines when 1 and releases
  // them when 0.
  ASSERT_FALSE(hw_.InterruptGenerate(0x5, 1).Error());  // INTA# and INTC#
  EXPECT_EQ(lines(), "1010");
  // Asserting another line must leave those already standing as they are.
  ASSERT_FALSE(hw_.InterruptGenerate(0x2, 1).Error());
  EXPECT_EQ(lines(), "1110");
  ASSERT_FALSE(hw_.InterruptGenerate(0x1, 0).Error());
  EXPECT_EQ(lines(), "0110");
  // The other way to release a line: its status item is cleared by name, and INTC# has to survive
  // it.
  ASSERT_FALSE(hw_.StatusClear(VX_STAT_INTB).Error());
  EXPECT_EQ(lines(), "0010");
  // Bit 4 lies outside the four-line mask, so the request is refused before a line is touched.
  EXPECT_TRUE(hw_.InterruptGenerate(0x10, 1).Error()) << "there are four lines";
}

// The one counter of the classic sequencer takes its preload; a second counter is refused, and a
// line goes back to its defaults.
TEST_F(HwlaypTest, SequencerCounterPreloadAndLineDefaults) {
  open("T4472B");
  cardasim_log_enable(true);
  uint32_t value = 300;
  EXPECT_FALSE(
      hw_.SequencerControl(SEQ_GEN_SET, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, value, 0)
          .Error());
  EXPECT_FALSE(
      hw_.SequencerControl(SEQ_TRAN_DEFAULT, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, 0, 3)
          .Error());
  const std::vector<std::string> log = cardasim_log();
  // The log text is compared whole, including the handle 1, so the test depends on the reset in
  // SetUp and on this being the first card opened.
  EXPECT_NE(std::find(log.begin(), log.end(), "VornTrigSeqGenPropSet(1, 0, 300)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "VornTrigSeqTranPropDefaultSet(1, 3)"), log.end());
  value = 7;
  // The value has to be a real preload such as 7, because 0xFFFFFFFF means "leave it" and is
  // accepted for any counter.
  EXPECT_TRUE(hw_.TrigSeqControl(TRIGSEQ_GEN_SET, VX_TRIGGEN_FBB, VX_TRIGTRAN_STATE, VX_TRIGCOND_X,
                                 0, nullptr, &value)
                  .Error());
}

TEST_F(HwlaypTest, ProtocolRulesComeFromTheCard) {
  open("T4472B");
  const char* list = nullptr;
  ASSERT_FALSE(hw_.obs_err_list(&list).Error());
  // The list is one string of name and number pairs separated by commas; rfind with position 0
  // tests for a prefix.
  EXPECT_EQ(std::string(list).rfind("Rule 0,0,Rule 1,1,", 0), 0u);
  // The ten characters compared are exactly "Rule 52,52", so the list also has to end without a
  // trailing comma.
  EXPECT_EQ(std::string(list).substr(std::string(list).size() - 10), "Rule 52,52");
  const char* text = nullptr;
  ASSERT_FALSE(hw_.ObserverError(3, &text).Error());
  EXPECT_STREQ(text, "FRAME# must not be deasserted unless IRDY# is asserted.");
}

}  // namespace
