// Behaviour lines written into the card, and the results of the parts.
#include "permute/beh_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "permute/properties.h"
#include "permute/ri_data.h"
#include "permute/tests/fixture.h"
#include "permute/tests/part_fixture.h"
#include "permute/zqt_results.h"

namespace {

using namespace zqt;

// Runs the given calls with the card's call log on and returns the lines that contain "Beh" or
// "Gen". Lines such as those of VornXRIBlockSet are left out, and the log is cleared first so that
// earlier calls do not show up.
std::vector<std::string> logged(const std::function<void()>& run) {
  cardsim_log_clear();
  cardsim_log_enable(true);
  run();
  cardsim_log_enable(false);
  std::vector<std::string> out;
  for (const std::string& line : cardsim_log())
    if (line.find("Beh") != std::string::npos || line.find("Gen") != std::string::npos)
      out.push_back(line);
  return out;
}

// Holds one plan per test. It starts zeroed and is freed in TearDown, also in the tests that never
// call compute.
class BehProgramTest : public ZqtTest {
 protected:
  void TearDown() override {
    beh_plan_free(plan);
    ZqtTest::TearDown();
  }
  // Builds the RI result table and then the plan. A failing ASSERT leaves only this helper, so the
  // test itself would go on.
  void compute(const Part& part) {
    ASSERT_EQ(result_table_build(kRI, plan.results), VX_OK);
    uint32_t generator = 0;
    ASSERT_EQ(beh_plan_compute(VXZQT_GEN_ALGORITHM_PERM, generator, part.group, plan), VX_OK);
  }
  ZqtBehPlan plan{};
};

TEST_F(BehProgramTest, EachListGroupFillsItsPrimeOfLinesFromFirstPerm) {
  // Line j shows permutation First Perm + j of sequences that already
  // start at First Perm.
  const Part part(256, {{0x1, {1, 2}}, {0x6, {0, 1, 2}}}, 2);
  // The first list has two values and gets 2 lines, the second has three and gets 3. Each list
  // group repeats after its own number of lines.
  compute(part);
  const std::vector<std::string> log =
      logged([&] { EXPECT_EQ(beh_program(h, kRI, part.group, plan), VX_OK); });
  // The arguments of the Beh calls are handle, line, property and value. In the Gen calls, group
  // bit 0x1 sets property 3 to 2 lines, while 0x6 has two bits and sets both properties 4 and 5 to
  // 3 lines.
  EXPECT_EQ(log, (std::vector<std::string>{"VornXRIBehMemInit(1)", "VornXRIBehSet(1, 0, 0, 1)",
                                           "VornXRIBehSet(1, 1, 0, 2)", "VornXRIBehSet(1, 0, 1, 2)",
                                           "VornXRIBehSet(1, 1, 1, 0)", "VornXRIBehSet(1, 2, 1, 1)",
                                           "VornXRIGenSet(1, 3, 2)", "VornXRIGenSet(1, 4, 3)",
                                           "VornXRIGenSet(1, 5, 3)"}));
}

TEST_F(BehProgramTest, EveryPartHasItsOwnCalls) {
  // A list of one value needs a single line. The same group and plan go to three parts, and only
  // the part index passed to beh_program picks the card calls. Group bit 0x2 sets property 2 here
  // but property 4 on RI, as the counters start at a different property there.
  const Part part(256, {{0x2, {1}}});
  compute(part);
  const struct {
    ZqtGroupIndex part;
    std::vector<std::string> log;
  } cases[] = {
      {kRT, {"VornXRTBehMemInit(1)", "VornXRTBehSet(1, 0, 0, 1)", "VornXRTGenSet(1, 2, 1)"}},
      {kCI, {"VornXCIBehMemInit(1)", "VornXCIBehSet(1, 0, 0, 1)", "VornXCIGenSet(1, 2, 1)"}},
      {kCT, {"VornXCTBehMemInit(1)", "VornXCTBehSet(1, 0, 0, 1)", "VornXCTGenSet(1, 2, 1)"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(logged([&] { EXPECT_EQ(beh_program(h, c.part, part.group, plan), VX_OK); }), c.log);
}

TEST_F(BehProgramTest, ProgWritesEveryEnabledPartAndStopsAtAFailure) {
  // Without the block group, VornXZqtProg has only the behaviour parts to write.
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, 0), VX_OK);
  ASSERT_EQ(VornXZqtRTBehListSet(h, VX_RTBEH_LATENCY, "4,5"), VX_OK);
  ASSERT_EQ(VornXZqtProg(h), VX_OK);
  uint32_t v = 0;
  ASSERT_EQ(VornXRTBehGet(h, 1, VX_RTBEH_LATENCY, &v), VX_OK);
  EXPECT_EQ(v, 5u);
  // The five line counters of RT all have to show the 2 lines.
  for (uint32_t g = 0; g < 5; ++g) {
    ASSERT_EQ(VornXRTGenGet(h, static_cast<vx_rtgentype>(VX_RTGEN_NUMBEHG0 + g), &v), VX_OK);
    EXPECT_EQ(v, 2u) << g;
  }
  // All lists of one value: line 0 only, on every part.
  ASSERT_EQ(VornXZqtRTBehListDefaultSet(h, VX_RTBEH_LATENCY), VX_OK);
  std::vector<std::string> log = logged([&] { EXPECT_EQ(VornXZqtProg(h), VX_OK); });
  for (const std::string& line : log)
    if (line.find("BehSet(") != std::string::npos) {
      EXPECT_EQ(line.find("BehSet(1, 0,"), 7u) << line;
    }
  // The parts are written in the order RI, RT, CI, CT. A failure in RT must therefore leave the
  // log without a CI call, and the code has to come back both as the result and as the last error.
  cardsim_fault("VornXRTBehSet", VX_ERR_RANGE);
  log = logged([&] { EXPECT_EQ(VornXZqtProg(h), VX_ERR_RANGE); });
  for (const std::string& line : log) EXPECT_EQ(line.find("VornXCI"), std::string::npos) << line;
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_RANGE);
}

// This test does not use the fixture, so it resets the simulated card and frees its plan itself.
TEST(RIData, BytesAndRunsOfOnePass) {
  cardsim_reset();
  // List 2 is the byte count, in a list group of its own with prime 2.
  const Part part(256, {{0x2, {1, 2, 3}}, {0x4, {5}}, {0x1, {8, 16}}});
  ZqtBehPlan plan{};
  ASSERT_EQ(result_table_build(kRI, plan.results), VX_OK);
  uint32_t generator = 0;
  ASSERT_EQ(beh_plan_compute(VXZQT_GEN_ALGORITHM_PERM, generator, part.group, plan), VX_OK);
  // The lists with three values and with two values give 3 * 2 = 6; the list of one value adds
  // nothing.
  ASSERT_EQ(plan.permutations, 6u);
  vx_param_infotype block_param{};
  // A settings table made by hand with Block Size as its one parameter. It points at local
  // variables, so it must not go to settings_free.
  block_param.propid = VXZQT_RIBLKPERM_BLOCKSIZE;
  uint32_t block_size = 50;
  const ZqtSettings block{{"block", 0, 1, 0, 0}, &block_param, &block_size};
  const struct {
    const ZqtSettings* block;
    // The 6 permutations are 3 passes of 8 + 16 bytes, which makes 72, and 72 / 50 + 1 gives 2
    // runs. Without block settings the runs stay 0.
    uint32_t data, tuples_data, runs, tuples_runs;
  } cases[] = {{&block, 72, 72, 2, 2}, {nullptr, 72, 72, 0, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(ri_data_results(part.group, plan, c.block), VX_OK);
    uint32_t v[4] = {};
    settings_get(plan.results, VXZQT_BEHRES_DATA, &v[0]);
    settings_get(plan.results, VXZQT_BEHRES_TUPLES_DATA, &v[1]);
    settings_get(plan.results, VXZQT_BEHRES_RUNS, &v[2]);
    settings_get(plan.results, VXZQT_BEHRES_TUPLES_RUNS, &v[3]);
    EXPECT_EQ(std::vector<uint32_t>(v, v + 4),
              (std::vector<uint32_t>{c.data, c.tuples_data, c.runs, c.tuples_runs}));
    // Puts the runs back to their defaults. The second case does not write them, so it would
    // otherwise find those of the first.
    settings_default(plan.results);
  }
  beh_plan_free(plan);
}

// Goes through the public getters, which compute anew from the current settings, so a changed
// setting shows in the next call. The runs are 24 / 10 + 1 = 3. The lists of the other parts have
// one value each, which leaves them at permutation 1.
TEST_F(BehProgramTest, ResultGettersComputeEveryCall) {
  ASSERT_EQ(VornXZqtRIBehListSet(h, VX_RIBEH_BYTECOUNT, "8,16"), VX_OK);
  ASSERT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_BLOCKSIZE, 10), VX_OK);
  uint32_t v = 0;
  // One list group of the card's: prime 2, two permutations of 24 bytes.
  const struct {
    vx_errtype (*get)(int, uint32_t, uint32_t*);
    uint32_t id, value;
  } cases[] = {
      {VornXZqtRIBehResultGet, VXZQT_BEHRES_LASTPERM, 2},
      {VornXZqtRIBehResultGet, VXZQT_BEHRES_DATA, 24},
      {VornXZqtRIBehResultGet, VXZQT_BEHRES_RUNS, 3},
      {VornXZqtRTBehResultGet, VXZQT_BEHRES_LASTPERM, 1},
      {VornXZqtCIBehResultGet, VXZQT_BEHRES_TUPLES_LASTPERM, 1},
      {VornXZqtCTBehResultGet, VXZQT_BEHRES_LASTPERM, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.get(h, c.id, &v), VX_OK);
    EXPECT_EQ(v, c.value) << c.id;
  }
  EXPECT_EQ(VornXZqtRIBehResultGet(h, 4, &v), VX_ERR_PARAM_NOT_FOUND);
  // Data is a result of the RI part, and the RT table does not have the id.
  EXPECT_EQ(VornXZqtRTBehResultGet(h, VXZQT_BEHRES_DATA, &v), VX_ERR_PARAM_NOT_FOUND);
  // Switching a group off is no error for the getters: without the block group Runs reads 0, and
  // without the RI part its Last Perm does too.
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, 0), VX_OK);
  EXPECT_EQ(VornXZqtRIBehResultGet(h, VXZQT_BEHRES_RUNS, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_RIBEH, 0), VX_OK);
  EXPECT_EQ(VornXZqtRIBehResultGet(h, VXZQT_BEHRES_LASTPERM, &v), VX_OK);
  EXPECT_EQ(v, 0u);
}

}  // namespace
