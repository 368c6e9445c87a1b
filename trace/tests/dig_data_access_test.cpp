/*
 * Checks what the base class dig_data_access gives a source that overrides only part of it.
 * FixedSource fills the inherited signal fields and delivers no samples, and the tests call it
 * through base references or pointers. They cover the empty starting state, what copies share, and
 * the get_data overloads a source leaves alone.
 */
#include "trace/dig_data_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The smallest source: a fixed signal array and no samples.
class FixedSource : public dig_data_access {
 public:
  FixedSource() = default;
  // Keeps the caller's pointer without copying the array, so the array must outlive this source
  // and its copies.
  FixedSource(dig_sig_t* signals, int16_t count) {
    sig_array = signals;
    sig_count = count;
    gsig.sig_type = 1;
    // -1 and 64 are recognisable values that the copy test looks for again.
    gsig.sig_index = -1;
    gsig.sig_bits = 64;
  }

  using dig_data_access::get_data;
  void get_data_info(int32_t& trigger, double& clock_ns, int32_t& lines) override {
    trigger = 0;
    clock_ns = 30.0;
    lines = 0;
  }
  // Overriding some get_data overloads hides the inherited ones in this class; the
  // using-declaration above keeps them visible.
  void get_data(int16_t, int32_t, int32_t& count, uint32_t**) override { count = 0; }
  void get_data(int16_t, int32_t, int32_t& count, uint8_t*) override { count = 0; }
  void get_gap(int32_t, int32_t& count, uint32_t**, gap_mode_type& mode) override {
    mode = gap_clocks;
    count = 0;
  }
};

dig_sig_t signal_named(const char* name, int16_t index) {
  dig_sig_t s = {};
  // One byte less than the field, so the zeroed last byte still ends a name that is too long.
  std::strncpy(s.sig_name, name, sizeof s.sig_name - 1);
  s.sig_index = index;
  s.sig_bits = 1;
  return s;
}

TEST(DigDataAccess, FreshObjectHasNoSignals) {
  FixedSource source;
  dig_data_access& access = source;
  EXPECT_EQ(access.get_num_sig(), 0);
  EXPECT_EQ(access.get_sig_info(), nullptr);
}

TEST(DigDataAccess, CopiesShareTheSignalArray) {
  dig_sig_t signals[] = {signal_named("FRAME", 0), signal_named("IRDY", 1)};
  FixedSource source(signals, 2);
  FixedSource copy(source);
  FixedSource assigned;
  assigned = source;

  // Runs the same checks on copy construction and on assignment.
  for (dig_data_access* access :
       {static_cast<dig_data_access*>(&copy), static_cast<dig_data_access*>(&assigned)}) {
    EXPECT_EQ(access->get_num_sig(), 2);
    EXPECT_EQ(access->get_sig_info(), signals);
    // The global record is the copy's own, with the same contents.
    EXPECT_NE(access->get_gsig_info(), source.get_gsig_info());
    EXPECT_EQ(access->get_gsig_info()->sig_index, -1);
    EXPECT_EQ(access->get_gsig_info()->sig_bits, 64);
  }

  // A write through the copy shows up in the source, since both point to one array.
  copy.get_sig_info()[1].sig_bits = 8;
  EXPECT_EQ(source.get_sig_info()[1].sig_bits, 8);
}

TEST(DigDataAccess, UnproducedRepresentationsDeliverNothing) {
  FixedSource source;
  dig_data_access& access = source;
  char* texts[1] = {nullptr};
  dig_status_tri_state_t tri_states[1];
  uint32_t words[1] = {0xA5A5A5A5u};
  dig_status_bus_t bus_states[1] = {{words}};
  dig_status_bit_t bit_states[1];
  int16_t states[1] = {7};

  // One count serves all five calls, and 1 differs from the 0 that FixedSource's own overloads
  // store, so a call that wrote 0 would show.
  int32_t count = 1;
  access.get_data(0, 1, count, texts);
  access.get_data(0, 1, count, tri_states);
  access.get_data(0, 1, count, bus_states);
  access.get_data(0, 1, count, bit_states);
  access.get_data(0, 1, count, states);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(texts[0], nullptr);
  EXPECT_EQ(bus_states[0].words, words);
  EXPECT_EQ(words[0], 0xA5A5A5A5u);
  EXPECT_EQ(states[0], 7);
}

}  // namespace
