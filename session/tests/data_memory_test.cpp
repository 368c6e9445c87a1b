/*
 * Tests the session's copy of a card data memory range against the simulated card. set_data_range
 * fixes the range; single words then go in and out of the copy, whole or partial transfers move it
 * to the card (1) or back (0), and files save or load it. A typical test fills the copy, downloads
 * it, overwrites the copy and uploads again, so that the words compared must have come from the
 * card. The session calls answer null on success and a message otherwise. Where the size of a
 * transfer matters, the simulator's log shows the address and byte count.
 */
#include <algorithm>
#include <fstream>
#include <string>

#include "session/tests/session_fixture.h"

namespace {

const char kNoRange[] = "Data Memory range must be set before accessing memory.";
const char kBoundary[] = "Data Memory Address must be on a DWord boundary";
const char kIllegal[] = "Attempt to use illegal Data Memory address range.";

class DataMemory : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    s_ = open();
  }
  // Words start, start + 1, ... at the addresses of the range.
  void fill_counting(uint32_t start, uint32_t end, uint32_t first) {
    // The end address is included: 0x100 to 0x110 with first 1 writes the five words 1 to 5. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    for (uint32_t a = start; a <= end; a += 4)
      ASSERT_EQ(s_->write_data_mem(a, first + (a - start) / 4), nullptr);
  }
  uint32_t word(uint32_t address) {
    // Preset so that a refused read returns a recognisable value instead of an uninitialised one.
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(s_->read_data_mem(address, &value), nullptr) << address;
    return value;
  }
  std::string path(const char* name) { return (dir_ / name).string(); }

  std::unique_ptr<Vornclass> s_;
};

// Address 0 is on a word boundary, so the missing range is the only reason left for a refusal.
TEST_F(DataMemory, EveryMethodNeedsARange) {
  uint32_t value = 0;
  EXPECT_STREQ(s_->read_data_mem(0, &value), kNoRange);
  EXPECT_STREQ(s_->write_data_mem(0, 1), kNoRange);
  EXPECT_STREQ(s_->reset_data_mem(0), kNoRange);
  EXPECT_STREQ(s_->up_down_load_data_mem(0), kNoRange);
  EXPECT_STREQ(s_->up_down_load_data_mem_range(0, 0, 0), kNoRange);
  EXPECT_STREQ(s_->save_load_data_mem(0, path("d.txt").c_str()), kNoRange);
}

TEST_F(DataMemory, RangeIsInclusiveAndChecked) {
  // The card defaults: 0 to 0x1FFF0, 32765 words.
  ASSERT_EQ(s_->set_data_range(0, 0x1FFF0), nullptr);
  ASSERT_EQ(s_->write_data_mem(0x1FFF0, 0x11223344), nullptr);
  EXPECT_EQ(word(0x1FFF0), 0x11223344u);
  uint32_t value = 0;
  // 0x1FFF4 is aligned but one word past the end. 0x1FFF1 is both unaligned and past the end and
  // gets the boundary text, so alignment is checked before the range.
  const struct {
    uint32_t address;
    const char* text;
  } cases[] = {{0x1FFF4, kIllegal}, {0x1FFEE, kBoundary}, {0x1FFF1, kBoundary}};
  for (const auto& c : cases) {
    EXPECT_STREQ(s_->read_data_mem(c.address, &value), c.text) << c.address;
    EXPECT_STREQ(s_->write_data_mem(c.address, 0), c.text) << c.address;
  }

  // 0 to 0x20000 is 32769 words, since both ends count. 0 to 0xFFFFFFFC is 2^32 bytes, a length
  // that would wrap to 0 in 32 bits and must still be refused.
  const struct {
    uint32_t start, end;
    const char* text;
  } ranges[] = {
      {2, 16, kBoundary},
      {0, 18, kBoundary},
      {16, 12, "Data Memory range end must not be below its start."},
      {0, 0x20000, kIllegal},  // longer than the card's data memory
      {0, 0xFFFFFFFC, kIllegal},
  };
  for (const auto& r : ranges)
    EXPECT_STREQ(s_->set_data_range(r.start, r.end), r.text) << r.start << " " << r.end;
  EXPECT_EQ(word(0x1FFF0), 0x11223344u) << "a refused range keeps the copy";

  // A range of the same length keeps the contents; at a new place.
  ASSERT_EQ(s_->set_data_range(0x10, 0x20000), nullptr);
  // The copy is kept by position in the range, so the last word moves from 0x1FFF0 to 0x20000. The
  // end address 0x20000 is accepted here, though refused with start 0: the limit is on the length.
  EXPECT_EQ(word(0x20000), 0x11223344u);
  EXPECT_STREQ(s_->read_data_mem(0xC, &value), kIllegal);
}

TEST_F(DataMemory, FillAndWholeTransfer) {
  ASSERT_EQ(s_->set_data_range(0x100, 0x110), nullptr);
  fill_counting(0x100, 0x110, 1);
  cardsim_log_enable(true);
  // Five words of 4 bytes make the 20 in the log, and 256 is the start address 0x100.
  ASSERT_EQ(s_->up_down_load_data_mem(1), nullptr);
  // Five words: the last one goes too.
  EXPECT_EQ(cardsim_log().back(), "VornXDataMemWrite(1, 256, 20, ptr)");
  // Resetting changes the copy only. The card keeps the downloaded words, which the upload below
  // must bring back as 1 to 5.
  ASSERT_EQ(s_->reset_data_mem(0xA5A5A5A5), nullptr);
  EXPECT_EQ(word(0x110), 0xA5A5A5A5u);
  ASSERT_EQ(s_->up_down_load_data_mem(0), nullptr);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(word(0x100 + 4 * i), i + 1);
}

TEST_F(DataMemory, PartialTransfersStayInsideTheCopy) {
  // A range that starts and ends off the 8-byte blocks of the card.
  ASSERT_EQ(s_->set_data_range(0x104, 0x114), nullptr);
  fill_counting(0x104, 0x114, 10);
  ASSERT_EQ(s_->up_down_load_data_mem(1), nullptr);
  ASSERT_EQ(s_->reset_data_mem(0), nullptr);
  cardsim_log_enable(true);
  // Transfers are widened to whole 8-byte blocks, then cut to the range. 0x10C alone becomes the
  // block at 0x108 (264) with 8 bytes; 0x108 to 0x110 runs to the end of the block at 0x110, 16
  // bytes; 0x104 would start at 0x100 but is cut back to 0x104 (260).
  const struct {
    uint32_t from, to;
    const char* call;
  } cases[] = {
      {0x104, 0x114, "VornXDataMemRead(1, 260, 20, ptr)"},
      {0x10C, 0x10C, "VornXDataMemRead(1, 264, 8, ptr)"},
      {0x108, 0x110, "VornXDataMemRead(1, 264, 16, ptr)"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(s_->up_down_load_data_mem_range(0, c.from, c.to), nullptr);
    EXPECT_EQ(cardsim_log().back(), c.call);
  }
  // The copy was zeroed before the transfers, so each word must have come from the card, and at
  // its own place.
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(word(0x104 + 4 * i), 10 + i);

  // In turn: end below start, start below the range, end one word past it, and an unaligned start
  // inside it.
  EXPECT_STREQ(s_->up_down_load_data_mem_range(0, 0x110, 0x108), kIllegal);
  EXPECT_STREQ(s_->up_down_load_data_mem_range(0, 0x100, 0x108), kIllegal);
  EXPECT_STREQ(s_->up_down_load_data_mem_range(0, 0x104, 0x118), kIllegal);
  EXPECT_STREQ(s_->up_down_load_data_mem_range(0, 0x106, 0x108), kBoundary);
}

TEST_F(DataMemory, APartialTransferOfAnotherTaskIsRefusedAndWritesNothing) {
  ASSERT_EQ(s_->set_data_range(0x100, 0x110), nullptr);
  fill_counting(0x100, 0x110, 1);
  ASSERT_EQ(s_->up_down_load_data_mem(1), nullptr);
  cardsim_log_enable(true);
  for (int task : {2, 3, 4, 5, 6, 7, -1, 0x7FFFFFFF})
    EXPECT_STREQ(s_->up_down_load_data_mem_range(task, 0x100, 0x108),
                 "Data Memory range task must be 0 (upload) or 1 (download).")
        << task;
  // An empty log shows that the refusal came before any card call.
  EXPECT_TRUE(cardsim_log().empty());
  // Zeroing the copy first makes the comparison below one of the card's words, which must still be
  // those downloaded before the refused calls.
  ASSERT_EQ(s_->reset_data_mem(0), nullptr);
  ASSERT_EQ(s_->up_down_load_data_mem(0), nullptr);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(word(0x100 + 4 * i), i + 1);
}

TEST_F(DataMemory, PartialTransfersAtTheTopOfTheAddressSpaceStayInsideTheCopy) {
  // Three words ending at 0xFFFFFFFB: the block after the last one wraps to 0.
  ASSERT_EQ(s_->set_data_range(0xFFFFFFF0, 0xFFFFFFF8), nullptr);
  cardsim_log_enable(true);
  // The block at 0xFFFFFFF8 ends at 2^32, which is 0 in 32 bits. The cut to the range must still
  // leave 4 bytes for the last word and 12 for all three.
  const struct {
    uint32_t from, to;
    const char* call;
  } cases[] = {
      {0xFFFFFFF8, 0xFFFFFFF8, "VornXDataMemRead(1, 4294967288, 4, ptr)"},
      {0xFFFFFFF0, 0xFFFFFFF8, "VornXDataMemRead(1, 4294967280, 12, ptr)"},
  };
  // The card may refuse these addresses; the transfer asked for is what counts.
  for (const auto& c : cases) {
    s_->up_down_load_data_mem_range(0, c.from, c.to);
    const auto log = cardsim_log();
    // The whole log is searched because other calls may follow a refused one. The two expected
    // texts differ, so the first case cannot satisfy the second.
    EXPECT_NE(std::find(log.begin(), log.end(), c.call), log.end()) << c.call;
  }
}

TEST_F(DataMemory, SaveWritesFourWordsALine) {
  ASSERT_EQ(s_->set_data_range(0, 16), nullptr);
  // Bytes are saved lowest first: 0x04030201 becomes 01 02 03 04, and the next word, 0x04030202,
  // becomes 02 02 03 04. The fifth word starts a second line.
  fill_counting(0, 16, 0x04030201);
  ASSERT_EQ(s_->write_data_mem(16, 0xDDCCBBAA), nullptr);
  const std::string file = path("five.txt");
  ASSERT_EQ(s_->save_load_data_mem(0, file.c_str()), nullptr);
  EXPECT_EQ(read_file(file),
            " 01 02 03 04 02 02 03 04 03 02 03 04 04 02 03 04\n"
            " aa bb cc dd\n");
  EXPECT_STREQ(s_->save_load_data_mem(0, path("no/such.txt").c_str()), "Could not open file.");
}

TEST_F(DataMemory, LoadTakesExactlyTheRange) {
  ASSERT_EQ(s_->set_data_range(0, 16), nullptr);
  // Filling the copy with 7 makes a partly loaded file visible: after each refusal below, the
  // first and last words must still be 7.
  ASSERT_EQ(s_->reset_data_mem(7), nullptr);
  const std::string twenty = " 00 01 02 03 10 11 12 13 20 21 22 23 30 31 32 33\n 40 41 42 43\n";
  const struct {
    const char* what;
    std::string text;
    const char* answer;
  } refused[] = {
      {"19 bytes", " 00 01 02 03 10 11 12 13 20 21 22 23 30 31 32 33\n 40 41 42\n",
       "File did not contain enough data and was NOT loaded!"},
      {"21 bytes", twenty + " 50\n", "File contained too much data and was NOT loaded!"},
      {"empty", "", "Empty File. Cannot read data."},
  };
  for (const auto& c : refused) {
    const std::string file = write_ini("bad.txt", c.text);
    EXPECT_STREQ(s_->save_load_data_mem(1, file.c_str()), c.answer) << c.what;
    EXPECT_EQ(word(0), 7u) << c.what;
    EXPECT_EQ(word(16), 7u) << c.what;
  }
  // A missing file, a directory and a device get the same answer; an endless device must not be
  // read as data.
  for (const std::string& file : {path("missing.txt"), dir_.string(), std::string("/dev/zero")}) {
    EXPECT_STREQ(s_->save_load_data_mem(1, file.c_str()), "Could not open file.") << file;
  }

  ASSERT_EQ(s_->save_load_data_mem(1, write_ini("good.txt", twenty).c_str()), nullptr);
  // The first byte in the file is the lowest of the word, so 00 01 02 03 loads as 0x03020100.
  EXPECT_EQ(word(0), 0x03020100u);
  EXPECT_EQ(word(12), 0x33323130u);
  EXPECT_EQ(word(16), 0x43424140u);
}

TEST_F(DataMemory, LoadFieldRules) {
  ASSERT_EQ(s_->set_data_range(0, 4), nullptr);
  // Two blanks in the first line mean two fields a line, so the third fields 05 and 07 are
  // dropped. A colon separates fields but is no blank. A field wider than a byte keeps its upper
  // digits, which run into the next byte: 1234 00 00 ff gives 0xFF001234.
  const struct {
    const char* what;
    const char* text;
    uint32_t word0, word1;
  } cases[] = {
      // The first line's blanks say how many fields a line gives.
      {"short first line", " 01 02\n 03 04 05\n 05 06 07\n 07 08\n", 0x04030201, 0x08070605},
      {"colons and CRLF", " 00: 11 22 33\r\n 44:55 66 77\r\n", 0x33221100, 0x77665544},
      {"wide field", " 1234 00 00 ff 01 02 03 04\n", 0xFF001234, 0x04030201},
  };
  // Only the first 1023 characters are the first line: the blanks after them
  // do not count, the rest of the line is read as the next one.
  const std::string long_first = " 01 02 03 04" + std::string(1011, ':') + "   \n 05 06 07 08 09\n";
  for (const auto& c : cases) {
    ASSERT_EQ(s_->save_load_data_mem(1, write_ini("f.txt", c.text).c_str()), nullptr) << c.what;
    EXPECT_EQ(word(0), c.word0) << c.what;
    EXPECT_EQ(word(4), c.word1) << c.what;
  }
  ASSERT_EQ(s_->save_load_data_mem(1, write_ini("long.txt", long_first).c_str()), nullptr);
  EXPECT_EQ(word(0), 0x04030201u);
  EXPECT_EQ(word(4), 0x08070605u);
  // Puts the wide-field words back, so that the round trip below starts from a word other than the
  // long-line result.
  ASSERT_EQ(s_->save_load_data_mem(1, write_ini("f.txt", cases[2].text).c_str()), nullptr);

  // What was saved loads back.
  const std::string file = path("round.txt");
  ASSERT_EQ(s_->save_load_data_mem(0, file.c_str()), nullptr);
  ASSERT_EQ(s_->reset_data_mem(0), nullptr);
  ASSERT_EQ(s_->save_load_data_mem(1, file.c_str()), nullptr);
  EXPECT_EQ(word(0), 0xFF001234u);
}

}  // namespace
