// The pattern expressions the card evaluates on its bus clocks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cardapix/src/expr.h"
#include "platform/cardapix/vx_analyzer.h"
#include "platform/cardapix/vx_trace.h"

namespace {

using cardapix::expr::Clock;
using cardapix::expr::holds;

void set(uint32_t* line, vx_sigtype code, uint32_t value) {
  const vx_trace_label* l = vx_trace_label_of(code);
  const uint32_t mask = l->width >= 32 ? 0xFFFFFFFFu : (1u << l->width) - 1;
  line[l->pos / 32] = (line[l->pos / 32] & ~(mask << (l->pos % 32))) | (value & mask)
                                                                           << (l->pos % 32);
}

// A data phase of a Memory Write Block at 0x12345678, trigger I/O line 0
// low, a protocol error; the clock before was the attribute phase.
class Expressions : public ::testing::Test {
 protected:
  Expressions() {
    set(line_, VX_SIG_bstate, 8);
    set(line_, VX_SIG_xact_cmd, 15);
    set(line_, VX_SIG_AD32, 0x12345678);
    set(line_, VX_SIG_proterr, 1);
    set(line_, VX_SIG_FRAME, 1);
    set(before_, VX_SIG_bstate, 5);
    set(before_, VX_SIG_xact_cmd, 15);
    clock_.line = line_;
    clock_.previous = before_;
    clock_.term = [this](int term) {
      const auto it = terms_.find(term);
      return it == terms_.end() ? std::string("0") : it->second;
    };
  }

  uint32_t line_[VX_TRACE_WORDS_MODE2] = {};
  uint32_t before_[VX_TRACE_WORDS_MODE2] = {};
  std::map<int, std::string> terms_ = {
      {VX_PATT_ERR0, "proterr|dcomperr|spliterr"},
      {VX_PATT_OBS0, "bstate==8"},
      {VX_PATT_OBS3, "(bstate==0)||(bstate==1)"},
      {VX_PATT_BUS0, "trigio0 == 0"},
      {VX_PATT_OBS5, "obs5"},  // names itself
  };
  Clock clock_;
};

TEST_F(Expressions, OperatorsNumbersAndNames) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"1", true},
      {"0", false},
      {"bstate==8", true},
      {"bstate = 8", true},
      {"bstate != 8", false},
      {"BSTATE==8", true},
      {"b_state==8", true},
      {"!obs3", true},
      {"!!obs3", false},
      {"obs0 && !obs1 ", true},  // obs1 is not programmed: "0"
      {"obs0 & obs3", false},
      {"obs3 | proterr", true},
      {"(xact_cmd==6||xact_cmd==15) && (bstate==3 || bstate==8)", true},
      {"!(bstate==8) || xact_cmd==15", true},
      {"err0", true},
      {"err0 | bus0", true},  // trigger I/O reads 0: bus0 holds
      {"bus0 && trigio0", false},
      {"ad32 == 12345678\\h", true},
      {"AD32 == 1234xxxx\\h", true},
      {"AD32 == 1235xxxx\\h", false},
      {"AD32 == 0x12345678", true},
      {"xact_cmd == 1111\\b", true},
      {"xact_cmd == 11x0\\b", false},
      {"xact_cmd == 1x1x\\b", true},
      {"FRAME", true},
      {"gap", false},
      {"addr_phase", false},
      {"T(bstate)", true},
      {"T(xact_cmd)", false},
      {"tc_fba", false},
      {"no_such_signal", false},
      {"obs5", false},  // a ring of terms ends
      // Nothing that does not parse holds, whatever its first part says.
      {"", false},
      {"   ", false},
      {"(1", false},
      {"1)", false},
      {"1 &&", false},
      {"bstate == 12ab", false},
      {"bstate == 12x", false},
      {"1 ~ 1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.text, clock_), c.expected) << c.text;
}

TEST_F(Expressions, CountersAndTheFirstClock) {
  clock_.tc_fba = true;
  EXPECT_TRUE(holds("err0 || tc_fba", clock_));
  EXPECT_FALSE(holds("tc_fbb", clock_));
  // Without a clock before, nothing has changed.
  clock_.previous = nullptr;
  EXPECT_FALSE(holds("T(bstate)", clock_));
  // Without terms, term names read 0.
  clock_.term = nullptr;
  EXPECT_FALSE(holds("obs0", clock_));
  EXPECT_TRUE(holds("!obs0", clock_));
}

}  // namespace
