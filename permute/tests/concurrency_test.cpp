// Calls for different handles from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "permute/tests/fixture.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 150;

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override { cardsim_reset(); }
  void TearDown() override { cardsim_reset(); }
};

// Each thread works its own handle; every answer must be its own.
TEST_F(ConcurrencyTest, ContextsOfDifferentHandlesDoNotMix) {
  std::vector<int> handles;
  for (int t = 0; t < kThreads; ++t) handles.push_back(open_card(0x73000u + 0x100u * (t + 1)));
  std::atomic<int> failures{0};
  std::atomic<int> first_failure{0};
  auto work = [&](int t) {
    const int h = handles[t];
    auto check = [&](bool ok, int line = __builtin_LINE()) {
      if (!ok && failures++ == 0) first_failure = line;
    };
    for (int round = 0; round < kRounds; ++round) {
      const uint32_t mine = static_cast<uint32_t>(t * 1000 + round);
      check(VornXZqtInit(h) == VX_OK);
      check(VornXZqtGenSet(h, VXZQT_GEN_SEED, mine) == VX_OK);
      // Its own value, then a run no other thread's value can join.
      const std::string text = std::to_string(mine) + ",2*" + std::to_string(100000 + t);
      check(VornXZqtRTBehListSet(h, VX_RTBEH_LATENCY, text.c_str()) == VX_OK);
      // A refused text records its offset on this handle only.
      const std::string bad = std::string(static_cast<size_t>(t) + 1, ' ') + ",";
      check(VornXZqtCTBehListSet(h, VX_CTBEH_LATENCY, bad.c_str()) == VX_ERR_LIST_SYNTAX);
      int p[5] = {};
      check(VornXLastErrorAllParamsGet(h, &p[0], &p[1], &p[2], &p[3], &p[4]) == VX_OK &&
            p[0] == t + 2);
      uint32_t seed = 0;
      check(VornXZqtGenGet(h, VXZQT_GEN_SEED, &seed) == VX_OK && seed == mine);
      char* got = nullptr;
      check(VornXZqtRTBehListGet(h, VX_RTBEH_LATENCY, &got) == VX_OK && got &&
            std::string(got) == text);
      char* dump = nullptr;
      check(VornXZqtDump(h, &dump) == VX_OK && dump &&
            std::string(dump).find("Seed          : " + std::to_string(mine) + "\n") !=
                std::string::npos);
      if (round % 10 == 9) check(VornXZqtDelete(h) == VX_OK);
    }
    VornXZqtDelete(h);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0) << "first at line " << first_failure.load();
}

// Delete and Init race with calls on the same handle: every call either
// finds the context or is turned away, and nothing is left locked.
TEST_F(ConcurrencyTest, DeleteTurnsWaitingCallsAway) {
  const int h = open_card();
  ASSERT_EQ(VornXZqtInit(h), VX_OK);
  std::atomic<int> unexpected{0};
  std::thread caller([&] {
    for (int i = 0; i < 2000; ++i) {
      uint32_t v = 0;
      const vx_errtype rc = VornXZqtGenGet(h, VXZQT_GEN_BUSWIDTH, &v);
      if (!(rc == VX_ERR_NO_CONTEXT || (rc == VX_OK && v == 64))) ++unexpected;
    }
  });
  std::thread owner([&] {
    for (int i = 0; i < 200; ++i) {
      if (VornXZqtDelete(h) != VX_OK) ++unexpected;
      if (VornXZqtInit(h) != VX_OK) ++unexpected;
    }
  });
  caller.join();
  owner.join();
  EXPECT_EQ(unexpected.load(), 0);
  uint32_t v = 0;
  EXPECT_EQ(VornXZqtGenGet(h, VXZQT_GEN_BUSWIDTH, &v), VX_OK);
  EXPECT_EQ(VornXZqtDelete(h), VX_OK);
}

}  // namespace
