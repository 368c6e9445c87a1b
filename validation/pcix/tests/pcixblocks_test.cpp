/*
 * Checks how a card's master transfer tests become requester block lines: which commands, compare
 * flags, internal addresses and sizes are written, and into how many lines. Most tests take a card
 * from the fixture, run CardSetup and look at the outcome from two sides, by reading line
 * properties back through the handle and by searching the recorded library calls. Others call a
 * single setup step themselves and follow the line offset that the step advances. Refusals are
 * compared as the text that ErrorOf returns.
 */
#include "permute/zqt_parts.h"
#include "permute/zqt_results.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

// The simulated card's data memory: 128 KiB, its upper half for transfers.
constexpr uint32_t kBase = 0x10000;

// Reads a block line back as one value, so that a test can state a whole line in a single braced
// list.
class PcixBlocks : public PcixTest {
 protected:
  // The order of the members matters: At fills them and the tests write them by position, so {15,
  // 0, kBase, 0x1000} is command, compare flag, internal address, byte count.
  struct Line {
    uint32_t cmd, compare, intAddr, bytes;
  };
  static Line At(int h, uint32_t line) {
    return {Block(h, line, VX_RIBLK_BUSCMD), Block(h, line, VX_RIBLK_DATACMP),
            Block(h, line, VX_RIBLK_INTADDR), Block(h, line, VX_RIBLK_NUMBYTES)};
  }
  // Uses EXPECT, not ASSERT, so a wrong line reports all its differing properties at once. The
  // line number goes into each message because failures are located here and not in the calling
  // test.
  static void ExpectLine(int h, uint32_t line, Line expected) {
    const Line got = At(h, line);
    EXPECT_EQ(got.cmd, expected.cmd) << "line " << line;
    EXPECT_EQ(got.compare, expected.compare) << "line " << line;
    EXPECT_EQ(got.intAddr, expected.intAddr) << "line " << line;
    EXPECT_EQ(got.bytes, expected.bytes) << "line " << line;
  }
};

// A write-read-compare test needs two pairs of lines: command 15 sends the data out, then command
// 14 reads it back with the compare flag set.
TEST_F(PcixBlocks, APlainWriteReadCompareTestHasFourLines) {
  TestPcixCard& card = Master(false, TVKTestCard::mm_WRC, 0x10000, 0x1000);
  card.CardSetup();
  const int h = card.Handle();
  EXPECT_EQ(Calls("VornXRIBlockSet(" + std::to_string(h) + ", 3, 7, 1)").size(), 1u);
  EXPECT_TRUE(Calls("VornXRIBlockSet(" + std::to_string(h) + ", 4,").empty());
  // Each pair in its own part of the upper half: the second ends at the top.
  ExpectLine(h, 0, {15, 0, kBase, 0x1000});
  ExpectLine(h, 1, {14, 1, kBase, 0x1000});
  // The room runs from 0x10000 to 0x20000, so the second pair of 0x1000 bytes starts at 0x1F000.
  ExpectLine(h, 2, {15, 0, 0x20000 - 0x1000, 0x1000});
  ExpectLine(h, 3, {14, 1, 0x20000 - 0x1000, 0x1000});
  EXPECT_EQ(Block(h, 0, VX_RIBLK_BUSADDR_LO), 0x10000u);
  EXPECT_EQ(Block(h, 0, VX_RIBLK_COMPLETION), 1u);
  EXPECT_TRUE(card.m_unitSetUp[TVKTestCard::u_MASTER]);
  // All four lines use the same bus address, hence one identical trace for each line; only the
  // internal addresses differ between the pairs.
  EXPECT_EQ(Traced(" Block Transfer at address: <MEM:00010000\\h>").size(), 4u);
}

// The requester runs the lines 0 .. NUMBLK - 1: every line set up, none more.
TEST_F(PcixBlocks, TheRequesterRunsEveryLineSetUp) {
  struct Case {
    bool zqt;
    TVKTestCard::EMasterMode mode;
    uint32_t lines;  // 0: as many as the permutation library placed
  };
  const Case cases[] = {
      {false, TVKTestCard::mm_WRC, 4},   {false, TVKTestCard::mm_READ, 1},
      {false, TVKTestCard::mm_WRITE, 1}, {true, TVKTestCard::mm_WRC, 0},
      {true, TVKTestCard::mm_READ, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.zqt ? " permuted" : " plain"));
    TestPcixCard& card = Master(c.zqt, c.mode);
    card.CardSetup();
    const int h = card.Handle();
    uint32_t numblk = 0;
    ASSERT_EQ(VornXRIGenGet(h, VX_RIGEN_NUMBLK, &numblk), VX_OK);
    uint32_t lines = 0;
    // What follows the prefix starts with the line number. For "VornXRIBlockSet(1, 3, 7, 1)" the
    // rest is "3, 7, 1)"; stoul stops at the comma and gives 3, so at least 4 lines were set up.
    const std::string prefix = "VornXRIBlockSet(" + std::to_string(h) + ", ";
    for (const std::string& call : Calls(prefix)) {
      lines = std::max(lines, static_cast<uint32_t>(std::stoul(call.substr(prefix.size()))) + 1);
    }
    // A permuted setup has no fixed line count, so there only the agreement with NUMBLK is
    // checked.
    if (c.lines) {
      EXPECT_EQ(lines, c.lines);
    }
    EXPECT_EQ(numblk, lines);
  }
}

TEST_F(PcixBlocks, OneLinePerPassAndTheSizeCutToTheRoom) {
  for (auto mode : {TVKTestCard::mm_WRITE, TVKTestCard::mm_READ}) {
    TestPcixCard& card = Master(false, mode, 0x10000, 0x40000);
    card.CardSetup();
    const int h = card.Handle();
    // The 0x40000 bytes asked for are cut to 0x10000, which is what remains between kBase and the
    // end of the memory at 0x20000. With only one direction there is nothing to compare, so the
    // flag stays 0.
    ExpectLine(h, 0, {mode == TVKTestCard::mm_WRITE ? 15u : 14u, 0, kBase, 0x10000});
    EXPECT_TRUE(Calls("VornXRIBlockSet(" + std::to_string(h) + ", 1,").empty()) << mode;
  }
  // A write-read-compare test as large as the room: both pairs at the base.
  TestPcixCard& card = Master(false, TVKTestCard::mm_WRC, 0x10000, 0x10000);
  card.CardSetup();
  // The second pair's start is 0x20000 - 0x10000 = 0x10000, the same as the first pair's.
  EXPECT_EQ(At(card.Handle(), 3).intAddr, kBase);
}

TEST_F(PcixBlocks, TheBusAddressKeepsItsLowBitsInTheDataMemory) {
  // The data memory's address mask (7) reaches the low bits of the bus address.
  TestPcixCard& card = Master(false, TVKTestCard::mm_WRITE, 0x10000, 0x1000);
  uint32_t offset = 0;
  card.BlockTransferSetup(BAddress(0x5678, 0, BAddress::as_MEM, 8), 8, 0x8000, 7, false, offset,
                          256);
  EXPECT_EQ(offset, 1u);
  EXPECT_EQ(At(card.Handle(), 0).intAddr, 0x8000u + 0x0) << "0x5678 & 7 = 0, aligned to 4";
  card.BlockTransferSetup(BAddress(0x5676, 0, BAddress::as_MEM, 8), 8, 0x8000, 7, false, offset,
                          256);
  EXPECT_EQ(At(card.Handle(), 1).intAddr, 0x8004u) << "(6 + 0x8000) | 6, aligned to 4";
  // The limit itself is already outside: with a limit of 256 the last usable line is 255.
  offset = 256;
  EXPECT_EQ(ErrorOf([&] {
              card.BlockTransferSetup(BAddress(0, 0, BAddress::as_MEM, 8), 8, 0, 7, false, offset,
                                      256);
            }),
            "Assertion failed pcixcard: offset < limit line 4033");
}

// 0x10040 is a multiple of 64 but not of the 128 bytes between two boundaries. Adding 0x1000 keeps
// that remainder, so the end is wrong as well, and both complaints arrive in one error.
TEST_F(PcixBlocks, AMemoryTransferMustLieOnTheDisconnectBoundary) {
  TestPcixCard& card = Master(false, TVKTestCard::mm_WRITE, 0x10040, 0x1000);
  EXPECT_EQ(ErrorOf([&] { card.CardSetup(); }),
            "Card Error: Start Address (<MEM:00010040\\h>) must be on ADB boundary!\n"
            "Card Error: End Address (<MEM:00011040\\h>) must be on ADB boundary!");
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
  EXPECT_FALSE(card.GetErr());
  // The addresses are checked before any line is written, so a refused test leaves the block
  // memory as it was.
  EXPECT_TRUE(Calls("VornXRIBlockSet").empty());
}

TEST_F(PcixBlocks, IoTransfersTakeTheIoCommandsWithoutPermutation) {
  TestPcixCard& card = Prepared(true);
  // 0x1004 would fail the boundary rule for memory; an I/O address is not held to it. Its low bits
  // reach the internal address, giving kBase + 4.
  card.MasterWRCSetup(BAddress(0x1004, 0, BAddress::as_IO, 8));
  card.CardSetup();
  const int h = card.Handle();
  ExpectLine(h, 0, {3, 0, kBase + 4, 8});
  ExpectLine(h, 1, {2, 1, kBase + 4, 8});
  EXPECT_TRUE(Traced("VXZQT_GEN_USE_RIBLK, VX_YES").empty());
  EXPECT_TRUE(Traced("VornXZqtRIBlkPermSet").empty());
}

TEST_F(PcixBlocks, AnAddressOfNoTestableSpaceIsRefused) {
  TestPcixCard& card = Prepared(false);
  // RequesterBlkSetup is called without CardSetup, so the test arms the master unit and picks the
  // mode itself.
  card.m_unitArmed[TVKTestCard::u_MASTER] = true;
  card.m_masterMode = TVKTestCard::mm_WRITE;
  EXPECT_EQ(ErrorOf([&] { card.RequesterBlkSetup(BAddress(0, 0, BAddress::as_CONF, 4)); }),
            "Card Error: Invalid address space for test");
  // The error is both thrown and kept in the card, while the status stays idle.
  EXPECT_EQ(std::string(card.GetErr().GetErrorText()),
            "Card Error: Invalid address space for test");
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
}

TEST_F(PcixBlocks, PermutedPassesFillTheLinesTheyNeed) {
  TestPcixCard& card = Master(true, TVKTestCard::mm_WRITE, 0x10000, 0x1000);
  uint32_t offset = 0;
  card.ZQTBlockTransferSetup(BAddress(0x10000, 0, BAddress::as_MEM, 0x1000), 0x1000, kBase, true,
                             false, offset, 128);
  uint32_t limit = 0;
  VornXZqtRIBlkPermGet(card.Handle(), VXZQT_RIBLKPERM_SIZELIMIT, &limit);
  EXPECT_EQ(limit, 128u);
  // Unlike the plain setup, one call may take several lines. Since offset began at 0, it must end
  // at exactly the number of lines the library reports as used.
  uint32_t used = 0;
  VornXZqtRIBlkResultGet(card.Handle(), VXZQT_RIBLKRES_ACTUALSIZE, &used);
  EXPECT_GT(used, 1u);
  EXPECT_EQ(offset, used);
  offset = 256;
  EXPECT_EQ(ErrorOf([&] {
              card.ZQTBlockTransferSetup(BAddress(0x10000, 0, BAddress::as_MEM, 0x1000), 0x1000,
                                         kBase, true, false, offset, 256);
            }),
            "Assertion failed pcixcard: limit > offset line 4093");
}

}  // namespace
