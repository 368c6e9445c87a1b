/*
 * Checks the cache through which the trace of the card is read: how many pages it has, which
 * window of the trace it covers, how a label's value is taken out of a line, and when a page is
 * uploaded. Building a container fixes its labels and page count, prepare() chooses the window,
 * and read() then fetches pages on demand. start_records() and next_record() turn the same lines
 * into records for the performance calculation. Expected values come from reading the card
 * directly or from the simulator's call log, which shows the uploads. One test needs no card and
 * compares the combined flag reader with single label views.
 */
#include <bit>
#include <functional>

#include "trace/pci/tests/fixture.h"

namespace {

class ClassicTraceCache : public ClassicTest {
 protected:
  // The page count is settled on construction, so the board must be open and its depth set before
  // this call. A limit of -1 means no limit.
  std::unique_ptr<Data_Container> cache(long limit = -1) {
    return std::make_unique<Data_Container>(&hw_, &callbacks_, limit);
  }
  // The card's trace depth.
  void depth(uint32_t lines) {
    // Starting from the model's own figures changes the depth alone; the model is fixed, so this
    // suits tests that open a T4472B.
    cardasim_figures fig = cardasim_model_figures(cardasim_offline_word(B_HW_T4472B));
    fig.depth = lines;
    ASSERT_EQ(cardasim_figures_set(handle(), fig), B_OK);
  }
  static int label(const Data_Container& c, b_sigkind kind) {
    for (int j = 0; j < c.label_count(); ++j)
      if (c.labels()[j].kind == kind) return j;
    // Passing this -1 on to read() makes the read fail with -1 too.
    return -1;
  }
  // A line of the card's trace, as the card stores it.
  std::vector<uint32_t> card_line(uint32_t line) {
    // Read past the cache, so it can serve as the expected value for a cached read. Word 0 holds
    // AD32.
    std::vector<uint32_t> w(6);
    EXPECT_EQ(VornTraceDataRead(handle(), line, 1, w.data()), B_OK);
    return w;
  }
};

TEST_F(ClassicTraceCache, PagesArePowersOfTwoFromTheDepthAndTheLimit) {
  open("T4472B");
  struct Case {
    uint32_t depth;
    long limit;
    int pages;
  };
  // A page holds 128 lines. The smaller of depth and limit is rounded down to a power of two and
  // divided by 128: 1000000 lines give 524288 and so 4096 pages, a limit of 100000 gives 65536 and
  // so 512. The result is never below one page.
  const Case cases[] = {
      {1000000, -1, 4096},     // 524288 lines
      {1000000, 100000, 512},  // 65536 lines
      {100, -1, 1},            // at least one page
      {65536, 65536, 512},     // a limit not below the depth: the depth
      {65536, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    depth(c.depth);
    EXPECT_EQ(cache(c.limit)->page_count(), c.pages) << c.limit;
  }
}

TEST_F(ClassicTraceCache, ACardWithoutAGeometryGivesAnEmptyCache) {
  open("T4472B");
  cardasim_fault("VornParamInfoGet", static_cast<b_errtype>(1));
  auto c = cache();
  EXPECT_EQ(c->page_count(), 0);
  EXPECT_EQ(c->label_count(), 0);
  // Even the empty label table has a readable first entry, and its kind 255 marks the end.
  EXPECT_EQ(c->labels()[0].kind, 255);
  ASSERT_FALSE(c->prepare(64, 50).Error());
  uint32_t v = 0;
  EXPECT_EQ(c->read(0, 0, &v), -1);
  EXPECT_EQ(c->read(5, 0, &v), -1);
  perform_data_type r;
  int consumed = 0;
  c->start_records(0);
  EXPECT_EQ(c->next_record(r, consumed, 1, &card_), -1) << "the basic labels are missing";
}

TEST_F(ClassicTraceCache, TheWindowFollowsTheTriggerAndThePreTriggerShare) {
  open("T4472B_DEEP");
  ASSERT_EQ(cardasim_trace_generate(handle(), 200000, 150000, 2), B_OK);
  struct Case {
    int memory_k, percent;
    uint32_t start;
    long end;
  };
  // Starts and ends are trace lines, the end exclusive. The trace has 200000 lines with the
  // trigger at 150000. For 64 K and 50 %, half of 65536 less one, 32767, goes before the trigger:
  // 150000 - 32767 = 117233, and 65536 lines on is 182769. For 192 K and 90 %, about 176947 lines
  // would have to come before the trigger, more than there are, so the window starts at 0. An end
  // of -1 stands for no cut at all.
  const Case cases[] = {
      {64, 50, 117233, 182769},  // around the trigger
      {64, 0, 0, 65536},         // no pre-trigger lines: from the start
      {64, 100, 200000 - 65536, 200000},
      {64, 250, 200000 - 65536, 200000},   // read as 100 %
      {192, 90, 0, 196608},                // not enough lines before the trigger
      {128, 10, 200000 - 131072, 200000},  // not enough lines after it
      {1024, 50, 0, -1},                   // the memory holds the whole trace
  };
  auto c = cache();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.memory_k * 1000 + k.percent);
    ASSERT_FALSE(c->prepare(k.memory_k, k.percent).Error());
    EXPECT_EQ(c->window_start(), k.start);
    EXPECT_EQ(c->window_end(), k.end);
    uint32_t trigger = 0, lines = 0;
    int mode = -1;
    c->trigger_figures(&trigger, &lines, &mode);
    // The trigger is counted from the window's start and may lie outside the window: with 0 % it
    // is 150000 in a window of 65536 lines.
    EXPECT_EQ(trigger, 150000 - k.start);
    EXPECT_EQ(lines, std::min<uint32_t>(200000, k.memory_k * 1024));
    EXPECT_EQ(mode, HW_TRC_TRIGGERED);
    uint32_t ad = 0;
    // The container is prepared again for each case, so a page kept from the previous window would
    // show up here as a wrong value.
    ASSERT_EQ(c->read(label(*c, B_SIG_AD32), 0, &ad), 0);
    EXPECT_EQ(ad, card_line(k.start)[0]) << "window line 0 is the window's first trace line";
  }
}

TEST_F(ClassicTraceCache, ReadsMaskAndShiftTheirLabel) {
  open("T4472B");
  cardasim_xact w;
  w.command = 7;
  w.address = 0x12345678;
  cardasim_step s;
  s.kind = cardasim_step::xact;
  s.transaction = w;
  script({idle(1), s, idle(3)}, 0, false);
  ASSERT_EQ(cardasim_trace_patch(handle(), 1, B_SIG_TERM, 5), B_OK);
  auto c = cache();
  ASSERT_FALSE(c->prepare(1024, 50).Error());
  struct Case {
    b_sigkind kind;
    uint32_t line, value;
  };
  const Case cases[] = {
      {B_SIG_BSTATE, 1, B_STATE_ADDR},
      {B_SIG_BUSCMD, 1, 7},
      {B_SIG_TERM, 1, 5},
      {B_SIG_AD32, 1, 0x12345678},
      {B_SIG_FRAME, 1, 0},
      {B_SIG_FRAME, 0, 1},
      {B_SIG_CBE3_0, 1, 7},
  };
  for (const Case& k : cases) {
    uint32_t v = 99;
    ASSERT_EQ(c->read(label(*c, k.kind), k.line, &v), 0) << k.kind;
    EXPECT_EQ(v, k.value) << k.kind;
  }
  cardasim_trace_patch(handle(), 2, B_SIG_GAP, 1);
  cardasim_trace_patch(handle(), 2, B_SIG_GAPADDR_LO, 0xABCDEF04);
  ASSERT_FALSE(c->prepare(1024, 50).Error());
  uint32_t v = 0;
  ASSERT_EQ(c->read(label(*c, B_SIG_GAPADDR_LO), 2, &v), 0);
  EXPECT_EQ(v, 0xABCDEF04u) << "a negative shift moves left";
}

TEST(ClassicLabelBits, FlagsAreSetWhereTheirViewsReadNotZero) {
  const auto view = [](uint32_t word, uint32_t mask, int right, int left, uint32_t constant) {
    LabelView v;
    v.word = word;
    v.mask = mask;
    v.right = static_cast<uint8_t>(right);
    v.left = static_cast<uint8_t>(left);
    v.constant = constant;
    return v;
  };
  // Runs of neighbours, single bits moved either way, a bit shifted out of
  // the value, several bits of one label, and labels that are not stored.
  const LabelView views[] = {
      view(1, 1u << 4, 4, 0, 0),   view(1, 1u << 5, 5, 0, 0),   view(1, 1u << 6, 6, 0, 0),
      view(0, 1u << 0, 0, 0, 0),   view(2, 1u << 31, 31, 0, 0), view(2, 1u << 16, 16, 0, 0),
      view(2, 1u << 17, 17, 0, 0), view(0, 1u << 3, 4, 0, 0),   view(1, 1u << 30, 0, 4, 0),
      view(1, 0x3F00, 8, 0, 0),    view(0, 0xF0, 0, 2, 0),      view(0, 0, 0, 0, 1),
      view(0, 0, 0, 0, 0),         view(0, 1u << 9, 9, 0, 0),   view(1, 1u << 20, 20, 0, 0),
  };
  const int count = static_cast<int>(std::size(views));
  // The all-zero line leaves only the label with constant 1 set, and the all-ones line exposes a
  // bit that its shift moves out of the value.
  const uint32_t lines[][3] = {{0, 0, 0},
                               {~0u, ~0u, ~0u},
                               {0x00000209, 0x40100070, 0x80030000},
                               {0x000000F8, 0x00003F00, 0x00010000},
                               {0x12345678, 0x9ABCDEF0, 0x0F1E2D3C}};
  // Flags in an order of their own, with gaps (read by byte tables), and
  // flags that follow the bits of the line (read by runs).
  const auto scattered = [](int i) { return (i * 7 + 3) % 32; };
  // Neighbouring bits get neighbouring flags: bits 4, 5 and 6 of word 1 become flags 7, 8 and 9.
  // Views can also share a flag, as the mask 0xF0 of word 0 lands on 7 too; the flag is then set
  // when either view reads not zero.
  const auto following = [&](int i) {
    const uint32_t m = views[i].mask;
    return m ? (std::countr_zero(m) + 3) % 32 : i;
  };
  const std::function<int(int)> orders[] = {scattered, following};
  for (const auto& flag_of : orders) {
    LabelBits bits;
    for (int i = 0; i < count; ++i) bits.add(views[i], flag_of(i));
    for (const auto& line : lines) {
      uint32_t expected = 0;
      for (int i = 0; i < count; ++i)
        if (views[i].of(line) != 0) expected |= 1u << flag_of(i);
      EXPECT_EQ(bits.of(line), expected)
          << std::hex << line[0] << ' ' << line[1] << ' ' << line[2] << " flag 0 at " << flag_of(0);
    }
  }
}

TEST_F(ClassicTraceCache, TheLineAfterTheLastAndUnstoredLabelsNeedNoUpload) {
  open("T4471B");  // 32-bit: REQ64# is described, not stored
  ASSERT_EQ(cardasim_trace_generate(handle(), 300, 10, 1), B_OK);
  auto c = cache();
  ASSERT_FALSE(c->prepare(1024, 50).Error());
  cardasim_log_enable(true);
  uint32_t v = 0;
  ASSERT_EQ(c->read(label(*c, B_SIG_FRAME), 300, &v), 0);
  EXPECT_EQ(v, 1u) << "the fixed value of FRAME#";
  ASSERT_EQ(c->read(label(*c, B_SIG_REQ64), 7, &v), 0);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(uploads(), 0);
  EXPECT_EQ(c->read(label(*c, B_SIG_FRAME), 301, &v), -1);
  EXPECT_EQ(c->read(-1, 0, &v), -1);
  EXPECT_EQ(c->read(c->label_count(), 0, &v), -1) << "past the label table";
}

TEST_F(ClassicTraceCache, LinesAPageCountApartShareOnePage) {
  open("T4472B");
  ASSERT_EQ(cardasim_trace_generate(handle(), 4096, 10, 1), B_OK);
  auto c = cache(256);  // two pages
  ASSERT_EQ(c->page_count(), 2);
  ASSERT_FALSE(c->prepare(1024, 50).Error());
  const int ad = label(*c, B_SIG_AD32);
  cardasim_log_enable(true);
  uint32_t v = 0;
  for (uint32_t line : {0u, 256u, 0u, 256u, 300u}) ASSERT_EQ(c->read(ad, line, &v), 0);
  EXPECT_EQ(uploads(), 4) << "0 and 256 take turns in slot 0; 300 lies in the page of 256";
  cardasim_log_clear();
  for (uint32_t line : {0u, 128u, 1u, 129u, 255u}) ASSERT_EQ(c->read(ad, line, &v), 0);
  EXPECT_EQ(uploads(), 2) << "one upload per page";
  EXPECT_EQ(cardasim_log()[0], "VornTraceDataRead(" + std::to_string(handle()) + ", 0, 128, ptr)");

  // The fault hits one call only. Its code comes back from read(), and the slot must not count as
  // filled, or the second read would return stale data.
  cardasim_fault("VornTraceDataRead", static_cast<b_errtype>(1));
  EXPECT_EQ(c->read(ad, 1000, &v), 1) << "a failed upload";
  EXPECT_EQ(c->read(ad, 1000, &v), 0) << "tried again on the next read";
  EXPECT_EQ(v, card_line(1000)[0]);
}

TEST_F(ClassicTraceCache, BusFiguresComeFromTheCardSettingsOffline) {
  open("T4472B");
  card_.set("PCIBus.BusSpeed", "66");
  uint32_t width = 0, clock = 0;
  ASSERT_FALSE(cache()->bus_info(&width, &clock).Error());
  EXPECT_EQ(width, 64u);
  EXPECT_EQ(clock, 66000000u);
}

class ClassicRecords : public ClassicTraceCache {
 protected:
  // Collects records until the trace ends or next_record() returns something other than 0; the
  // record of that last call is kept too. The container advances by itself, and line only tracks
  // how far it has come, by at least one so that the loop ends. The 7 is the number shown after
  // "Upload" in the progress text.
  std::vector<perform_data_type> records(int* result = nullptr) {
    auto c = cache();
    EXPECT_FALSE(c->prepare(1024, 0).Error());
    c->start_records(0);
    std::vector<perform_data_type> out;
    perform_data_type r;
    int consumed = 0, rc = 0;
    uint32_t lines = 0;
    c->trigger_figures(nullptr, &lines, nullptr);
    for (uint32_t line = 0; line < lines && rc == 0; line += consumed ? consumed : 1) {
      rc = c->next_record(r, consumed, 7, &card_);
      out.push_back(r);
      consumed_.push_back(consumed);
    }
    if (result) *result = rc;
    return out;
  }
  std::vector<int> consumed_;
};

TEST_F(ClassicRecords, GapLinesFoldIntoOneRecordOfTheirClocks) {
  constexpr uint64_t k2to32 = uint64_t{1} << 32;
  for (const char* board : {"T4472B", "T4483A"}) {  // without and with an overflow label
    SCOPED_TRACE(board);
    open(board);
    script({xact(7), idle(2 * k2to32 + 12)}, 0, true);
    // The consumed counts pile up over calls, so they are cleared to make index 4 belong to this
    // board.
    consumed_.clear();
    const std::vector<perform_data_type> r = records();
    // write: address, data, turnaround; idle; the three gap lines; idle.
    ASSERT_EQ(r.size(), 6u);
    // The idle run is 2 * 2^32 + 12 clocks; the idle lines on either side of the gap take one
    // each, which leaves + 10. The sum needs more than 32 bits.
    EXPECT_EQ(r[4].clocks, 2 * k2to32 + 10);
    EXPECT_EQ(consumed_[4], 3);
    EXPECT_EQ(r[0].state, B_STATE_ADDR);
    EXPECT_EQ(r[0].cbe, 7);
    EXPECT_EQ(r[0].frame, 0);
    EXPECT_EQ(r[1].state, B_STATE_DATA);
    EXPECT_EQ(r[1].trdy, 0);
    EXPECT_EQ(r[1].arb_bits, 1u << 1) << "the card is master 1";
    EXPECT_EQ(r[1].clocks, 1u);
    EXPECT_EQ(r[3].clocks, 1u);
    hw_.CloseVorn();
  }
}

TEST_F(ClassicRecords, RecordsCarryDualAddressesInterruptsAndTheWideSignals) {
  open("T4472B");
  cardasim_step irq;
  irq.kind = cardasim_step::interrupt;
  irq.lines = 0x4;  // INTC#
  cardasim_step dac = xact(6, 1, 0x700000040);
  dac.transaction.master = 3;
  dac.transaction.wide = true;
  script({irq, dac});
  const std::vector<perform_data_type> r = records();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0].state, B_STATE_DAC_LO);
  EXPECT_EQ(r[0].ad, 0x40u);
  EXPECT_EQ(r[0].ad_next, 7u) << "the upper address of the second address phase";
  EXPECT_EQ(r[1].ad_next, 0u);
  // Interrupt lines are active low: 0xB is binary 1011, with bit 2 cleared for INTC#.
  EXPECT_EQ(r[0].int_bits, 0xB) << "INTC# asserted";
  EXPECT_EQ(r[0].arb_bits, 1u << 3);
  EXPECT_EQ(r[0].req64, 0);
  // In the first of two address phases the lower C/BE# lines carry the dual address command and
  // the upper ones the real command, here the read, 6.
  EXPECT_EQ(r[0].cbe_hi, 6);
  EXPECT_EQ(r[2].state, B_STATE_WAIT) << "a read turns AD around";
  EXPECT_EQ(r[2].ack64, 0);
}

TEST_F(ClassicRecords, TheHostSeesProgressAndMayCancel) {
  open("T4472B");
  ASSERT_EQ(cardasim_trace_generate(handle(), 25000, 10, 1), B_OK);
  int rc = 0;
  records(&rc);
  EXPECT_EQ(rc, 0);
  // Progress is reported on the first line and then every 10000 lines, with the percentage in
  // front: 10000 of 25000 is 40.
  EXPECT_EQ(
      HostLog::get().progress,
      (std::vector<std::string>{"0 1 / 25000 lines; Upload 7", "40 10000 / 25000 lines; Upload 7",
                                "80 20000 / 25000 lines; Upload 7"}));
  HostLog::get().progress.clear();
  HostLog::get().cancel = 1;
  // The cancel is noticed at the first progress report, so one record comes out, with the result
  // 100.
  EXPECT_EQ(records(&rc).size(), 1u);
  EXPECT_EQ(rc, 100);
}

}  // namespace
