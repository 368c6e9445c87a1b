/*
 * Checks the cache that stands between the trace readers and the card. It takes the label table
 * from the card when it is built and the figures of the trace with each reset_trace, before which
 * lookups fail. A lookup finds the line's block of 256 lines, uploads it if it is not held, and
 * cuts the label's bits out of the right word. Some tests switch on the card log and count the
 * uploads in it.
 */
#include "trace/trace_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "trace/tests/trace_fixture.h"

namespace {

class TraceCache : public TraceTest {
 protected:
  // Gives -1 for an unknown name; lookup turns that down, but it must not be used as an index into
  // labels().
  int index_of(const char* name) {
    const Label_Info* l = cache_->labels();
    for (int i = 0; i < cache_->label_count(); ++i)
      if (std::strcmp(l[i].name, name) == 0) return i;
    return -1;
  }
  int uploads() { return calls("VornXTraceDataRead("); }
  std::unique_ptr<Data_Container> cache_;
};

TEST_F(TraceCache, LabelTableFromTheCard) {
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  ASSERT_EQ(cache_->label_count(), static_cast<int>(VX_TRACE_LABELS_MODE1));
  // One entry past the count, code 255 marks the end of the table.
  EXPECT_EQ(cache_->labels()[cache_->label_count()].code, 255);
  EXPECT_EQ(cache_->words_per_line(), 4);
  const Label_Info& ad64 = cache_->labels()[index_of("AD64")];
  EXPECT_EQ(ad64.code, VX_SIG_AD64);
  EXPECT_EQ(ad64.word, 1);
  EXPECT_EQ(ad64.shift, 0);
  EXPECT_EQ(ad64.mask, 0xFFFFFFFFu);
  const Label_Info& term = cache_->labels()[index_of("term")];
  EXPECT_EQ(term.word, 2);
  EXPECT_EQ(term.shift, 12);
  // The mask is stored in place, not shifted down: 3 bits from bit 12 up give 0x7000.
  EXPECT_EQ(term.mask, 0x7u << 12);
}

struct ChunkCase {
  uint32_t lines;
  int chunks;
};

class ChunkCount : public TraceCache, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ChunkCount, FollowsTheLineCount) {
  card_trace(GetParam().lines, 0);
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  EXPECT_EQ(cache_->chunk_count(), 0);
  ASSERT_FALSE(cache_->reset_trace().Error());
  EXPECT_EQ(cache_->chunk_count(), GetParam().chunks);
}

// The count is lines / 256 + 1, at most 75. So 255 lines give 1 and 256 give 2, although one block
// would hold them; 19200 would give 76 and is cut to 75, the most blocks the cache holds.
INSTANTIATE_TEST_SUITE_P(Lines, ChunkCount,
                         ::testing::Values(ChunkCase{100, 1}, ChunkCase{255, 1}, ChunkCase{256, 2},
                                           ChunkCase{19199, 75}, ChunkCase{19200, 75},
                                           ChunkCase{65536, 75}));

TEST_F(TraceCache, UploadsWholeBlocksOnceAndRecyclesTheOldest) {
  card_trace(65536, 0);
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  uint32_t v = 0;
  EXPECT_EQ(cache_->lookup(0, 0, &v), -1) << "no trace before the first reset";
  ASSERT_FALSE(cache_->reset_trace().Error());
  cardsim_log_enable(true);
  const int phase = index_of("bstate");

  ASSERT_EQ(cache_->lookup(phase, 300, &v), 0);
  EXPECT_EQ(cardsim_log().back(),
            "VornXTraceDataRead(" + std::to_string(hw_->handle()) + ", 256, 256, ptr)");
  for (uint32_t line : {256u, 511u, 300u}) ASSERT_EQ(cache_->lookup(phase, line, &v), 0);
  EXPECT_EQ(uploads(), 1);

  // Blocks 2 .. 75 fill the other 74 slots; block 0 is new as well.
  ASSERT_EQ(cache_->lookup(phase, 0, &v), 0);
  // Loads 73 blocks, which together with blocks 1 and 0 make 75.
  for (uint32_t b = 2; b < 75; ++b) ASSERT_EQ(cache_->lookup(phase, b * 256, &v), 0);
  EXPECT_EQ(uploads(), 75);
  ASSERT_EQ(cache_->lookup(phase, 511, &v), 0);
  EXPECT_EQ(uploads(), 75) << "all 75 blocks held";
  // The 76th block replaces the first one filled (256 .. 511).
  ASSERT_EQ(cache_->lookup(phase, 75 * 256, &v), 0);
  ASSERT_EQ(cache_->lookup(phase, 0, &v), 0);
  EXPECT_EQ(uploads(), 76);
  ASSERT_EQ(cache_->lookup(phase, 300, &v), 0);
  EXPECT_EQ(uploads(), 77);

  // A new trace drops every block.
  ASSERT_FALSE(cache_->reset_trace().Error());
  ASSERT_EQ(cache_->lookup(phase, 0, &v), 0);
  EXPECT_EQ(uploads(), 78);
}

TEST_F(TraceCache, LookupsOutsideTheTraceFailWithoutUpload) {
  card_trace(300, 0);
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  ASSERT_FALSE(cache_->reset_trace().Error());
  cardsim_log_enable(true);
  // A failed lookup must leave the caller's value alone, so the 7 has to survive all four calls.
  uint32_t v = 7;
  EXPECT_EQ(cache_->lookup(0, 300, &v), -1);
  EXPECT_EQ(cache_->lookup(0, 0xFFFFFFFF, &v), -1);
  EXPECT_EQ(cache_->lookup(cache_->label_count(), 0, &v), -1);
  EXPECT_EQ(cache_->lookup(-1, 0, &v), -1);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(uploads(), 0);
  // The last block is short: lines 256 .. 299.
  EXPECT_EQ(cache_->lookup(index_of("bstate"), 299, &v), 0);
  EXPECT_EQ(cardsim_log().back(),
            "VornXTraceDataRead(" + std::to_string(hw_->handle()) + ", 256, 44, ptr)");
}

TEST_F(TraceCache, ValuesComeFromTheirWordAndBits) {
  std::vector<TraceLine> lines(3, TraceLine::idle());
  lines[1].set(VX_SIG_AD32, 0x12345678).set(VX_SIG_term, 5).set(VX_SIG_bstate, 11);
  const std::string file = wfm(lines, 0);
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  // The file takes the place of the card's trace at the next reset_trace, so it has to be named
  // first.
  hw_->UseWfmFile(file.c_str());
  ASSERT_FALSE(cache_->reset_trace().Error());
  uint32_t v = 0;
  ASSERT_EQ(cache_->lookup(index_of("AD32"), 1, &v), 0);
  EXPECT_EQ(v, 0x12345678u);
  ASSERT_EQ(cache_->lookup(index_of("term"), 1, &v), 0);
  EXPECT_EQ(v, 5u);
  ASSERT_EQ(cache_->lookup(index_of("bstate"), 1, &v), 0);
  EXPECT_EQ(v, 11u);
  ASSERT_EQ(cache_->lookup(index_of("IRDY"), 2, &v), 0);
  EXPECT_EQ(v, 1u);
}

// The label table of a mode-2 card has labels in words 4 and 5; a mode-1
// trace has 4 words a line, so those labels read as failures.
TEST_F(TraceCache, LabelPastTheLineWidthFails) {
  cardsim_figures mode2;
  // Set before the cache is built, because the constructor already reads the label table.
  mode2.reset_code = 0;
  ASSERT_EQ(cardsim_figures_set(hw_->handle(), mode2), VX_OK);
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  ASSERT_EQ(cache_->label_count(), static_cast<int>(VX_TRACE_LABELS_MODE2));
  std::vector<TraceLine> lines(2, TraceLine::idle());
  lines[0].set(VX_SIG_AD32, 0xCAFE);
  hw_->UseWfmFile(wfm(lines, 0).c_str());
  ASSERT_FALSE(cache_->reset_trace().Error());
  EXPECT_EQ(cache_->words_per_line(), 4);
  uint32_t v = 99;
  EXPECT_EQ(cache_->lookup(index_of("AD32_2"), 0, &v), -1);
  EXPECT_EQ(cache_->lookup(index_of("AD64_2"), 1, &v), -1);
  EXPECT_EQ(v, 99u);
  ASSERT_EQ(cache_->lookup(index_of("AD32"), 0, &v), 0);
  EXPECT_EQ(v, 0xCAFEu);
}

TEST_F(TraceCache, BusInfoAndTriggerFigures) {
  card_trace(1000, 499);
  card_.set("PCIBus.BusSpeed", "133");
  card_.set("PCIBus.BusWidth", "32");
  cache_ = std::make_unique<Data_Container>(hw_.get(), nullptr);
  ASSERT_FALSE(cache_->reset_trace().Error());
  uint32_t trigger = 0, lines = 0, width = 0, speed = 0, mode = 0;
  int flags = 0;
  cache_->trace_figures(&trigger, &lines, &flags);
  EXPECT_EQ(trigger, 499u);
  EXPECT_EQ(lines, 1000u);
  EXPECT_EQ(flags, HW_TRC_TRIGGERED);
  ASSERT_FALSE(cache_->bus_info(&width, &speed, &mode).Error());
  EXPECT_EQ(width, 32u);
  // The setting 133 is in MHz, while bus_info reports Hz.
  EXPECT_EQ(speed, 133000000u);
  EXPECT_EQ(mode, 1u);
  EXPECT_EQ(cache_->gap_mode(), 1);
  EXPECT_EQ(cache_->ask("q", "a", "b", nullptr), 1) << "no host: the first button stands";
}

}  // namespace
