// Fitting RI blocks into their region, command lists, gaps and programming
// the block memory.
#include "permute/block_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "permute/results.h"
#include "permute/tests/fixture.h"
#include "permute/zqt_results.h"

namespace {

using namespace zqt;

// A copy of the compared fields of a ZqtBlockNode, which outlives the computation the node belongs
// to. perm 0 marks a gap or a filler.
struct Node {
  uint32_t perm;
  uint64_t start;
  uint32_t size, byten, adb;
  bool operator==(const Node&) const = default;
};

// googletest calls this to show a Node when a comparison fails. std::hex stays on after the start
// address, so byten and adb come out in hex as well: a byten of 14 prints as e.
void PrintTo(const Node& n, std::ostream* os) {
  *os << "{" << n.perm << ", 0x" << std::hex << n.start << ", 0x" << n.size << ", " << n.byten
      << ", " << n.adb << "}";
}

// Prepares a small region in which the expected chains can be worked out by hand: 0x200 bytes hold
// exactly 4 blocks of 0x80. The behaviour parts are switched off, so the block group is the only
// one computed and programmed. Tests change single settings or lists on top of this.
class BlockFitTest : public ZqtTest {
 protected:
  void SetUp() override {
    ZqtTest::SetUp();
    for (uint32_t use :
         {VXZQT_GEN_USE_RIBEH, VXZQT_GEN_USE_RTBEH, VXZQT_GEN_USE_CIBEH, VXZQT_GEN_USE_CTBEH})
      ASSERT_EQ(VornXZqtGenSet(h, use, 0), VX_OK);
    // Region 0x1000..0x11FF, blocks of 0x80; the attributes give 6 permutations.
    perm(VXZQT_RIBLKPERM_BUSADDR_LO, 0x1000);
    perm(VXZQT_RIBLKPERM_BLOCKSIZE, 0x200);
    perm(VXZQT_RIBLKPERM_FILLGAPS, 0);
    lists(VXZQT_RIBLK_NUMBYTES, "0x80");
    lists(VXZQT_RIBLK_RELAXORDER, "0,1");
    lists(VXZQT_RIBLK_NOSNOOP, "0,1");
  }

  // A failing ASSERT leaves only these helpers and not the calling test.
  void perm(uint32_t id, uint32_t v) { ASSERT_EQ(VornXZqtRIBlkPermSet(h, id, v), VX_OK); }
  void lists(uint32_t id, const char* t) { ASSERT_EQ(VornXZqtRIBlkListSet(h, id, t), VX_OK); }

  // The chain of a fresh computation.
  std::vector<Node> chain() {
    // The nodes are copied inside the callback, since with_results frees the chain as soon as the
    // callback returns.
    std::vector<Node> out;
    EXPECT_EQ(with_results(h,
                           [&](ZqtContext&, ZqtResults& r) {
                             for (const ZqtBlockNode* n = r.block.first; n; n = n->next)
                               out.push_back({n->perm, n->start, n->size, n->byten, n->adb});
                             return VX_OK;
                           }),
              VX_OK);
    return out;
  }

  uint32_t result(uint32_t id) {
    // The start value would show up if the getter returned VX_OK without writing.
    uint32_t v = 0xDEAD;
    EXPECT_EQ(VornXZqtRIBlkResultGet(h, id, &v), VX_OK);
    return v;
  }

  // The commands of the bus-command slot and the read list.
  std::pair<std::vector<uint32_t>, std::vector<uint32_t>> commands() {
    // Copied for the same reason as the chain. The read list may be null; it is filled when the
    // direction has a read pass of its own.
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> out;
    with_results(h, [&](ZqtContext&, ZqtResults& r) {
      const ZqtBlkPlan& p = r.block;
      out.first.assign(p.slot_cmds.values, p.slot_cmds.values + p.slot_cmds.count);
      if (p.read_cmds.values)
        out.second.assign(p.read_cmds.values, p.read_cmds.values + p.read_cmds.count);
      return VX_OK;
    });
    return out;
  }
};

// The blocks are placed as 1 at 0x1000, 2 at 0x1180, 3 at 0x1080 and 4 at 0x1100, while the chain
// lists them by address. That is why the expected permutations read 1, 3, 4, 2.
TEST_F(BlockFitTest, OddBlocksFromTheLowEndEvenOnesFromTheHighEnd) {
  EXPECT_EQ(chain(), (std::vector<Node>{{1, 0x1000, 0x80, 0, 0},
                                        {3, 0x1080, 0x80, 0, 0},
                                        {4, 0x1100, 0x80, 0, 0},
                                        {2, 0x1180, 0x80, 0, 0}}));
  EXPECT_EQ(result(VXZQT_RIBLKRES_LASTPERM), 4u);  // 5 and 6 find no room
  EXPECT_EQ(result(VXZQT_RIBLKRES_ACTUALSIZE), 4u);
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMGAPS), 0u);
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMSKIPPED), 0u);
}

TEST_F(BlockFitTest, AlignmentPicksTheNearestFit) {
  // The alignment is the offset in a 128-byte line, so starts may be 0x1040, 0x10C0 and so on. For
  // block 1, 0x1040 skips 0x40 at the low end and 0x10C0 the same at the high end. For block 2 the
  // low skip is 0 and the high one 0x40.
  lists(VXZQT_RIBLK_ALIGN, "0x40");
  perm(VXZQT_RIBLKPERM_BLOCKSIZE, 0x180);
  // 1 at 0x1040 (equal skips, forward: low); 2 has the smaller low skip.
  EXPECT_EQ(chain(), (std::vector<Node>{{0, 0x1000, 0x40, 0, 0},
                                        {1, 0x1040, 0x80, 0, 0},
                                        {2, 0x10C0, 0x80, 0, 0},
                                        {0, 0x1140, 0x40, 0, 0}}));
}

// With gap filling on, the size limit covers blocks and gaps together. A block in the middle of a
// gap takes one line for itself and one for the additional gap, so limit 2 places nothing and
// limit 3 places block 1.
TEST_F(BlockFitTest, FillGapsCountsALineForEveryGapLeft) {
  perm(VXZQT_RIBLKPERM_FILLGAPS, 1);
  lists(VXZQT_RIBLK_ALIGN, "0x40");
  const struct {
    uint32_t limit;
    uint32_t actual_size;
    std::vector<Node> chain;
  } cases[] = {
      // One line goes to the region's gap: a middle block needs two more.
      {2, 1, {{0, 0x1000, 0x200, 0, 0}}},
      {3, 3, {{0, 0x1000, 0x40, 0, 0}, {1, 0x1040, 0x80, 0, 0}, {0, 0x10C0, 0x140, 0, 0}}},
      // Block 2 at the gap's start leaves one gap: one line.
      {4,
       4,
       {{0, 0x1000, 0x40, 0, 0},
        {1, 0x1040, 0x80, 0, 0},
        {2, 0x10C0, 0x80, 0, 0},
        {0, 0x1140, 0xC0, 0, 0}}},
  };
  for (const auto& c : cases) {
    perm(VXZQT_RIBLKPERM_SIZELIMIT, c.limit);
    EXPECT_EQ(chain(), c.chain) << c.limit;
    EXPECT_EQ(result(VXZQT_RIBLKRES_ACTUALSIZE), c.actual_size) << c.limit;
    // The gaps are the lines used minus the blocks placed. Limits 2, 3 and 4 place 0, 1 and 2
    // blocks, which gives 1 - 0 = 1, 3 - 1 = 2 and 4 - 2 = 2.
    EXPECT_EQ(result(VXZQT_RIBLKRES_NUMGAPS), c.actual_size - (c.limit > 2) - (c.limit > 3))
        << c.limit;
  }
}

// A clear bit enables a lane, so 14, binary 1110, moves lane 0 only. The filler has the same start
// and size with the opposite bits, 0001, and counts as a gap although the block spans the whole
// region.
TEST_F(BlockFitTest, ByteEnablesLeaveALaneFillerBehind) {
  lists(VXZQT_RIBLK_BYTEN, "BYTE0");  // 14: only lane 0
  perm(VXZQT_RIBLKPERM_BLOCKSIZE, 0x80);
  EXPECT_EQ(chain(), (std::vector<Node>{{1, 0x1000, 0x80, 14, 0}, {0, 0x1000, 0x80, 1, 0}}));
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMGAPS), 1u);
}

// In these cases 2, 6 and 14 are reads and 3, 7 and 15 writes. Directions 0 and 2 keep the reads
// of the list, direction 1 the writes. A list without a fitting command gets a counterpart
// instead: 6 becomes 15, 7 becomes 14, 2 and 3 change places. Direction 3 fills both lists and
// repeats the shorter one, so one write against two reads gives 7, 7.
TEST_F(BlockFitTest, CommandListsFollowTheDirection) {
  const struct {
    uint32_t direction;
    const char* list;
    std::vector<uint32_t> slot, read;
  } cases[] = {
      {0, "6,7", {6}, {}}, {2, "6,7,14", {6, 14}, {}},
      {1, "6,7", {7}, {}}, {1, "6", {15}, {}},
      {1, "2", {3}, {}},   {0, "7", {14}, {}},
      {0, "3", {2}, {}},   {3, "6,7,14", {7, 7}, {6, 14}},
      {3, "7", {7}, {14}}, {3, "3", {3}, {2}},
      {3, "6", {15}, {6}},
  };
  for (const auto& c : cases) {
    perm(VXZQT_RIBLKPERM_DIRECTION, c.direction);
    lists(VXZQT_RIBLK_BUSCMD, c.list);
    EXPECT_EQ(commands(), std::make_pair(c.slot, c.read)) << c.direction << " " << c.list;
  }
}

TEST_F(BlockFitTest, WriteReadCompareUsesHalfTheLinesAndCountsBoth) {
  perm(VXZQT_RIBLKPERM_DIRECTION, 3);
  perm(VXZQT_RIBLKPERM_SIZELIMIT, 5);  // 2 lines per pass
  // Four blocks would fit into the region, but 5 / 2 leaves 2 lines for each pass. The actual size
  // counts both passes, 2 * 2 = 4.
  EXPECT_EQ(result(VXZQT_RIBLKRES_LASTPERM), 2u);
  EXPECT_EQ(result(VXZQT_RIBLKRES_ACTUALSIZE), 4u);
}

// Several cases stand on both sides of a limit. From 0x68, 0x20 bytes end at 0x88, 8 past the
// 128-byte boundary, and are class 2; one byte more ends at 0x89 and is class 0. From 0x74, 0x10
// bytes are class 2 and 0x11 are class 3. A range that ends right on the boundary, such as 0x70 +
// 0x10, is class 0.
TEST(AdbClass, Boundaries) {
  const struct {
    uint64_t start;
    uint32_t size, adb;
  } cases[] = {
      {0x7C, 8, 1},    {0x78, 9, 1},    {0x78, 0x11, 3}, {0x77, 0xA, 2},  {0x68, 0x20, 2},
      {0x68, 0x21, 0}, {0x6F, 0x12, 2}, {0x74, 0x10, 2}, {0x74, 0x11, 3}, {0x71, 4, 3},
      {0x70, 4, 3},    {0x70, 0x10, 0}, {0x00, 0x80, 0}, {0x10, 0x61, 3}, {0x1000, 0x70, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(adb_class(c.start, c.size), c.adb) << std::hex << c.start << " " << c.size;
}

TEST_F(BlockFitTest, AdbLimitationSkipsBlocksAndMarksGaps) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ADBLIMITATION, 1), VX_OK);
  // One value in every list leaves a single permutation, so just one block is tried.
  lists(VXZQT_RIBLK_RELAXORDER, "0");
  lists(VXZQT_RIBLK_NOSNOOP, "0");
  perm(VXZQT_RIBLKPERM_BUSADDR_LO, 0x1070);
  perm(VXZQT_RIBLKPERM_BLOCKSIZE, 0x90);
  lists(VXZQT_RIBLK_NUMBYTES, "8");
  lists(VXZQT_RIBLK_ALIGN, "0x7C");
  // The block would end 4 bytes past a boundary: skipped, its gap stays.
  EXPECT_EQ(chain(), (std::vector<Node>{{0, 0x1070, 0x90, 0, 0}, {1, 0x107C, 8, 0, 1}}));
  // The skipped block stays in the chain with its permutation and its class, here 1, but it is
  // neither a placed block nor a gap. Last Perm therefore remains 0.
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMSKIPPED), 1u);
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMGAPS), 1u);
  EXPECT_EQ(result(VXZQT_RIBLKRES_LASTPERM), 0u);
  // A region that ends just past a boundary is an unusable gap.
  perm(VXZQT_RIBLKPERM_BUSADDR_LO, 0x107C);
  perm(VXZQT_RIBLKPERM_BLOCKSIZE, 8);
  EXPECT_EQ(chain(), (std::vector<Node>{{0, 0x107C, 8, 0, 1}, {1, 0x107C, 8, 0, 1}}));
  // The region runs from 0x107C to 0x1084 and is class 1 as a whole. Its node is in the chain, but
  // such a gap is not counted.
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMGAPS), 0u);
}

// The class of what is left over can rule out a block. Block 1 would take 0x1000 to 0x1067 and
// leave 0x20 bytes, the class 2 case of the boundary test. The block's node then carries class 2,
// and all 0x88 bytes are one gap again.
TEST_F(BlockFitTest, AdbClassTwoGapsSwallowTheirNeighbour) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ADBLIMITATION, 1), VX_OK);
  lists(VXZQT_RIBLK_RELAXORDER, "0");
  lists(VXZQT_RIBLK_NOSNOOP, "0");
  perm(VXZQT_RIBLKPERM_BLOCKSIZE, 0x88);
  lists(VXZQT_RIBLK_NUMBYTES, "0x68");
  // The gap 0x1068 + 0x20 ends 8 past the boundary: it takes the block.
  EXPECT_EQ(chain(), (std::vector<Node>{{1, 0x1000, 0x68, 0, 2}, {0, 0x1000, 0x88, 0, 0}}));
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMSKIPPED), 1u);
  EXPECT_EQ(result(VXZQT_RIBLKRES_NUMGAPS), 1u);
}

// Here the region itself has the forbidden class, so the whole computation fails instead of
// skipping a block. The getter leaves its output alone, and programming returns the same code.
TEST_F(BlockFitTest, AdbLimitationRefusesARegionOfClassThree) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ADBLIMITATION, 1), VX_OK);
  perm(VXZQT_RIBLKPERM_BUSADDR_LO, 0x1071);
  uint32_t v = 0xDEAD;
  EXPECT_EQ(VornXZqtRIBlkResultGet(h, VXZQT_RIBLKRES_LASTPERM, &v), VX_ERR_ADB_LIMIT);
  EXPECT_EQ(v, 0xDEADu);
  EXPECT_EQ(VornXZqtProg(h), VX_ERR_ADB_LIMIT);
}

// The settings give the chain of limit 3 in the gap filling test: a gap, block 1 and another gap.
// The index counts gaps only, so index 1 is the third node. The high address half comes from the
// region's setting.
TEST_F(BlockFitTest, GapsByIndexAndField) {
  perm(VXZQT_RIBLKPERM_FILLGAPS, 1);
  perm(VXZQT_RIBLKPERM_BUSADDR_HI, 2);
  lists(VXZQT_RIBLK_ALIGN, "0x40");
  perm(VXZQT_RIBLKPERM_SIZELIMIT, 3);
  const struct {
    uint32_t index, field, value;
  } cases[] = {
      {0, VXZQT_GAP_START_LO, 0x1000}, {0, VXZQT_GAP_START_HI, 2}, {0, VXZQT_GAP_SIZE, 0x40},
      {1, VXZQT_GAP_START_LO, 0x10C0}, {1, VXZQT_GAP_SIZE, 0x140}, {1, VXZQT_GAP_BUSCMD, 0},
      {1, VXZQT_GAP_BYTEN, 0},
  };
  for (const auto& c : cases) {
    uint32_t v = 0xDEAD;
    EXPECT_EQ(VornXZqtRIBlkGapGet(h, c.index, c.field, &v), VX_OK);
    EXPECT_EQ(v, c.value) << c.index << "/" << c.field;
  }
  uint32_t v = 0xDEAD;
  EXPECT_EQ(VornXZqtRIBlkGapGet(h, 0, 5, &v), VX_ERR_BAD_ARGUMENT);
  // There are two gaps, 0 and 1, so 2 is the first index refused.
  EXPECT_EQ(VornXZqtRIBlkGapGet(h, 2, VXZQT_GAP_SIZE, &v), VX_ERR_GAP_INDEX);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_GAP_INDEX);
  // The 9s would remain visible in a parameter that the call did not write.
  int p[5] = {9, 9, 9, 9, 9};
  ASSERT_EQ(VornXLastErrorAllParamsGet(h, &p[0], &p[1], &p[2], &p[3], &p[4]), VX_OK);
  EXPECT_EQ(std::vector<int>(p, p + 5), (std::vector<int>{0, 0, 0, 1, 2}));
  EXPECT_EQ(v, 0xDEADu);
}

// With the largest permutation count the walk must still end quickly once
// nothing more can be placed, and give the chain of a short walk.
TEST_F(BlockFitTest, AFullOrUnusableRegionEndsTheWalkEarly) {
  const struct {
    uint32_t size, align;
    std::vector<Node> chain;
  } cases[] = {
      // Full: no gap is left.
      {0x200,
       0,
       {{1, 0x1000, 0x80, 0, 0},
        {3, 0x1080, 0x80, 0, 0},
        {4, 0x1100, 0x80, 0, 0},
        {2, 0x1180, 0x80, 0, 0}}},
      // The gap is large enough, but the alignment never lets a block in.
      {0xC0, 0x50, {{0, 0x1000, 0xC0, 0, 0}}},
  };
  // Alignment 0x50 would put the block at 0x1050 to 0x10CF, but the region ends at 0x10BF. The gap
  // is larger than the block and still never takes it.
  for (const auto& c : cases) {
    lists(VXZQT_RIBLK_ALIGN, std::to_string(c.align).c_str());
    std::vector<Node> out;
    // Uses on_context directly because the plan has to be changed between results_compute and the
    // end of the computation.
    ASSERT_EQ(on_context(h,
                         [&](ZqtContext& context) {
                           ZqtResults r{};
                           vx_errtype rc = results_compute(context, r);
                           if (rc == VX_OK) {
                             ZqtBlkPlan& plan = r.block;
                             // The chain of the normal walk must go first, so that blk_fit starts
                             // on a plan without nodes. The lists and slots of the plan are kept
                             // for the second walk.
                             blk_chain_free(plan);
                             plan.permutations = UINT32_MAX;
                             const ZqtFitParams fit{0x1000, c.size, 1000, 1, false, false};
                             rc = blk_fit(fit, context.groups[kRIBlk], plan);
                             for (const ZqtBlockNode* n = plan.first; n; n = n->next)
                               out.push_back({n->perm, n->start, n->size, n->byten, n->adb});
                           }
                           // Also reached when results_compute or blk_fit fails, so the plan is
                           // freed on both paths.
                           results_free(r);
                           return rc;
                         }),
              VX_OK);
    EXPECT_EQ(out, c.chain) << c.size;
  }
}

// The result table is built for a disabled group as well, so a known id reads 0 with VX_OK and an
// unknown id is still refused. The chain is empty, which makes even gap index 0 too large.
TEST_F(BlockFitTest, ADisabledBlockGroupHasNoResultsAndNoGaps) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, 0), VX_OK);
  EXPECT_EQ(result(VXZQT_RIBLKRES_ACTUALSIZE), 0u);
  uint32_t v = 0;
  EXPECT_EQ(VornXZqtRIBlkGapGet(h, 0, VXZQT_GAP_SIZE, &v), VX_ERR_GAP_INDEX);
  EXPECT_EQ(VornXZqtRIBlkResultGet(h, 2, &v), VX_ERR_PARAM_NOT_FOUND);
}

// Lines written into the card: the call log without the read-backs.
class BlockProgramTest : public BlockFitTest {
 protected:
  // Programs the card and returns the logged lines that start with the block or the RI generic
  // calls; rfind with position 0 tests for a prefix. The log is switched off before the test reads
  // the card back, so those reads do not appear.
  std::vector<std::string> prog_log(vx_errtype expected = VX_OK) {
    cardsim_log_clear();
    cardsim_log_enable(true);
    EXPECT_EQ(VornXZqtProg(h), expected);
    cardsim_log_enable(false);
    std::vector<std::string> out;
    for (const std::string& line : cardsim_log())
      if (line.rfind("VornXRIBlock", 0) == 0 || line.rfind("VornXRIGen", 0) == 0)
        out.push_back(line);
    return out;
  }
  uint32_t card(uint32_t line, vx_riblktype prop) {
    uint32_t v = 0xDEAD;
    EXPECT_EQ(VornXRIBlockGet(h, line, prop, &v), VX_OK);
    return v;
  }
};

TEST_F(BlockProgramTest, OneLinePerBlockInPermutationOrder) {
  perm(VXZQT_RIBLKPERM_INTADDR, 0x100);
  perm(VXZQT_RIBLKPERM_STARTOFFSET, 10);
  lists(VXZQT_RIBLK_ALIGN, "3");
  const std::vector<std::string> log = prog_log();
  // Property 0 is written twice, first with the alignment 3 and then with the bus address 4099,
  // which is 0x1003. The order matters because the later value is the one that stays.
  const std::vector<std::string> first_line = {
      "VornXRIBlockDefaultSet(1, 10)",   "VornXRIBlockSet(1, 10, 4, 256)",
      "VornXRIBlockSet(1, 10, 12, 0)",   "VornXRIBlockSet(1, 10, 13, 0)",
      "VornXRIBlockSet(1, 10, 2, 14)",   "VornXRIBlockSet(1, 10, 3, 0)",
      "VornXRIBlockSet(1, 10, 0, 3)",    "VornXRIBlockSet(1, 10, 5, 128)",
      "VornXRIBlockSet(1, 10, 8, 0)",    "VornXRIBlockSet(1, 10, 9, 0)",
      "VornXRIBlockSet(1, 10, 0, 4099)", "VornXRIBlockSet(1, 10, 1, 0)",
      "VornXRIBlockSet(1, 10, 5, 128)",  "VornXRIBlockSet(1, 10, 3, 0)",
      "VornXRIBlockGet(1, 10, 2, ptr)",  "VornXRIBlockSet(1, 10, 7, 1)"};
  // Without this check a short log would make the range below run past its end.
  ASSERT_GE(log.size(), first_line.size() + 1);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + first_line.size()), first_line);
  EXPECT_EQ(log.back(), "VornXRIGenSet(1, 0, 13)");  // blocks 1..3 fit
  // Block 2 right after block 1 (no skip beats the high end's 0x7D).
  EXPECT_EQ(card(11, VX_RIBLK_BUSADDR_LO), 0x1083u);
  // The internal address goes on by the size of the block before: 0x100 + 0x80.
  EXPECT_EQ(card(11, VX_RIBLK_INTADDR), 0x180u);
  EXPECT_EQ(card(11, VX_RIBLK_RELAXORDER), 1u);
  EXPECT_EQ(card(11, VX_RIBLK_COMPLETION), 0u);
}

// The same chain as with limit 3 in the gap filling test. The block comes first, then the gap at
// 0x10C0 and last the one at 0x1000. The gap lines take the block's command and data compare, and
// the card's block count includes them.
TEST_F(BlockProgramTest, GapsFollowTheBlocksFromTheTopDown) {
  perm(VXZQT_RIBLKPERM_FILLGAPS, 1);
  lists(VXZQT_RIBLK_ALIGN, "0x40");
  perm(VXZQT_RIBLKPERM_SIZELIMIT, 3);
  perm(VXZQT_RIBLKPERM_DIRECTION, 2);
  lists(VXZQT_RIBLK_BUSCMD, "6");
  prog_log();
  const struct {
    uint32_t line, lo, size, cmd, completion;
  } lines[] = {{0, 0x1040, 0x80, 6, 1}, {1, 0x10C0, 0x140, 6, 0}, {2, 0x1000, 0x40, 6, 0}};
  for (const auto& l : lines) {
    EXPECT_EQ(card(l.line, VX_RIBLK_BUSADDR_LO), l.lo) << l.line;
    EXPECT_EQ(card(l.line, VX_RIBLK_NUMBYTES), l.size) << l.line;
    EXPECT_EQ(card(l.line, VX_RIBLK_BUSCMD), l.cmd) << l.line;
    EXPECT_EQ(card(l.line, VX_RIBLK_DATACMP), 1u) << l.line;
    EXPECT_EQ(card(l.line, VX_RIBLK_COMPLETION), l.completion) << l.line;
  }
  uint32_t numblk = 0;
  ASSERT_EQ(VornXRIGenGet(h, VX_RIGEN_NUMBLK, &numblk), VX_OK);
  EXPECT_EQ(numblk, 3u);
}

// The region of 0x180 bytes holds three blocks, and the two commands alternate over them. Each of
// the three lines is the first one or has a command different from the line before, and all of
// them get the completion bit.
TEST_F(BlockProgramTest, CompletionWhereReadDwordRunsStartOrEnd) {
  perm(VXZQT_RIBLKPERM_BLOCKSIZE, 0x180);
  lists(VXZQT_RIBLK_BUSCMD, "6,14");  // periods 2 (cmd), 3, 5: 1..3 fit
  lists(VXZQT_RIBLK_RELAXORDER, "0");
  prog_log();
  // Lines in permutation order: commands 6, 14, 6.
  EXPECT_EQ(card(0, VX_RIBLK_COMPLETION), 1u);
  EXPECT_EQ(card(1, VX_RIBLK_COMPLETION), 1u);
  EXPECT_EQ(card(2, VX_RIBLK_COMPLETION), 1u);
  lists(VXZQT_RIBLK_BUSCMD, "14");
  prog_log();
  // With 14 on every line the command never changes, so the middle line stays without the bit.
  EXPECT_EQ(card(1, VX_RIBLK_COMPLETION), 0u);
}

TEST_F(BlockProgramTest, TheReadPassFollowsTheWritePass) {
  perm(VXZQT_RIBLKPERM_DIRECTION, 3);
  perm(VXZQT_RIBLKPERM_SIZELIMIT, 4);
  perm(VXZQT_RIBLKPERM_STARTOFFSET, 1);
  lists(VXZQT_RIBLK_BUSCMD, "6,7");
  prog_log();
  const struct {
    uint32_t line, lo, cmd, compare;
  } lines[] = {{1, 0x1000, 7, 0}, {2, 0x1180, 7, 0}, {3, 0x1000, 6, 1}, {4, 0x1180, 6, 1}};
  for (const auto& l : lines) {
    EXPECT_EQ(card(l.line, VX_RIBLK_BUSADDR_LO), l.lo) << l.line;
    EXPECT_EQ(card(l.line, VX_RIBLK_BUSCMD), l.cmd) << l.line;
    EXPECT_EQ(card(l.line, VX_RIBLK_DATACMP), l.compare) << l.line;
  }
  uint32_t numblk = 0;
  ASSERT_EQ(VornXRIGenGet(h, VX_RIGEN_NUMBLK, &numblk), VX_OK);
  EXPECT_EQ(numblk, 5u);
}

// The default call goes through and the first set call is logged before its error comes back.
// Nothing may follow it, not even the block count, so the card is not told of lines that were left
// half written.
TEST_F(BlockProgramTest, AFailingCardCallEndsTheProgramming) {
  cardsim_fault("VornXRIBlockSet", VX_ERR_RANGE);
  const std::vector<std::string> log = prog_log(VX_ERR_RANGE);
  EXPECT_EQ(log, (std::vector<std::string>{"VornXRIBlockDefaultSet(1, 0)",
                                           "VornXRIBlockSet(1, 0, 4, 0)"}));
}

}  // namespace
