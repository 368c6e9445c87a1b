/*
 * Checks the waveform view of a trace, where labels appear as signals and trace lines as samples
 * counted from 1. The tests load a trace, look a signal up by name with find and pass its
 * sig_index to get_data, which takes indexes and not names. The count argument goes in as the
 * number of samples wanted and comes back as the number delivered. A derived fixture changes the
 * board to cover a signal put together from several labels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "trace/tests/trace_fixture.h"

namespace {

class Waveform : public TraceTest {
 protected:
  // Returns a pointer into the analyzer's own signal table, or null when the name is not listed;
  // tests use the null to show that a signal is hidden.
  const dig_sig_t* find(const char* name) {
    dig_data_access& w = analyzer();
    for (int i = 0; i < w.get_num_sig(); ++i)
      if (std::strcmp(w.get_sig_info()[i].sig_name, name) == 0) return &w.get_sig_info()[i];
    return nullptr;
  }
};

TEST_F(Waveform, GeometryAndSamplePeriod) {
  card_trace(1000, 499);
  take();
  struct Case {
    const char* speed;
    double ns;
  };
  // A usable speed gives 1000 / MHz, so 133 is about 7.52 ns; a zero, empty or absent setting
  // falls back to 30 ns.
  for (const Case& c :
       {Case{"133", 1000.0 / 133}, Case{"0", 30.0}, Case{"", 30.0}, Case{nullptr, 30.0}}) {
    if (c.speed) {
      card_.set("PCIBus.BusSpeed", c.speed);
    } else {
      card_.remove("PCIBus.BusSpeed");
    }
    int32_t trigger = 0, lines = 0;
    double ns = 0;
    analyzer().get_data_info(trigger, ns, lines);
    // Line index 499 is sample 500, as samples count from 1.
    EXPECT_EQ(trigger, 500);
    EXPECT_EQ(lines, 1000);
    EXPECT_NEAR(ns, c.ns, 1e-9) << (c.speed ? c.speed : "missing");
  }
}

TEST_F(Waveform, SignalListHidesUnderscoreLabelsAndOffersNoEccHere) {
  dig_data_access& w = analyzer();
  EXPECT_EQ(w.get_num_sig(), static_cast<int>(VX_TRACE_LABELS_MODE1) - 1);
  EXPECT_EQ(find("_ri_spl_pnd"), nullptr);
  EXPECT_EQ(find("ECC"), nullptr) << "not an Orvel board";
  const dig_sig_t* ad = find("AD32");
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->sig_type, 1);
  EXPECT_EQ(ad->sig_index, 0);
  EXPECT_EQ(ad->sig_bits, 32);
  EXPECT_EQ(ad->sig_flag, 0) << "the label at position 0";
  const dig_sig_t* irdy = find("IRDY");
  ASSERT_NE(irdy, nullptr);
  EXPECT_EQ(irdy->sig_type, 0);
  EXPECT_EQ(irdy->sig_bits, 1);
  EXPECT_EQ(irdy->sig_flag, 1);
  const dig_sig_t* g = w.get_gsig_info();
  EXPECT_EQ(g->sig_type, 1);
  EXPECT_EQ(g->sig_index, -1);
  EXPECT_EQ(g->sig_bits, 64);
  EXPECT_EQ(g->sig_flag, 1);
}

TEST_F(Waveform, SamplesStopAtTheEndOfTheTrace) {
  std::vector<TraceLine> t(4, TraceLine::idle());
  for (uint32_t i = 0; i < 4; ++i) t[i].set(VX_SIG_AD32, 0x100 + i).set(VX_SIG_IRDY, i & 1);
  take(wfm(t, 0));
  const dig_sig_t* ad = find("AD32");
  const dig_sig_t* irdy = find("IRDY");
  uint32_t words[6][2] = {};
  uint32_t* values[6] = {words[0], words[1], words[2], words[3], words[4], words[5]};
  int32_t count = 6;
  analyzer().get_data(ad->sig_index, 2, count, values);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(words[0][0], 0x101u);
  EXPECT_EQ(words[2][0], 0x103u);
  uint8_t bits[4] = {9, 9, 9, 9};
  count = 4;
  analyzer().get_data(irdy->sig_index, 1, count, bits);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 1);
  count = 2;
  analyzer().get_data(irdy->sig_index, 0, count, bits);
  EXPECT_EQ(count, 0) << "sample 0 does not exist";
}

TEST_F(Waveform, GapWords) {
  std::vector<TraceLine> t(3, TraceLine::idle());
  t[1].set(VX_SIG_gap, 1).set(VX_SIG_gap_count, 0);
  t[2].set(VX_SIG_gap, 1).set(VX_SIG_gap_count, 5);
  t[0].set(VX_SIG_AD32, 77);  // shares the gap length's word on non-gap lines
  take(wfm(t, 0));
  // The 9s make sure that the zeros found later were written by get_gap and were not there before.
  uint32_t words[4][2] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
  uint32_t* values[4] = {words[0], words[1], words[2], words[3]};
  int32_t count = 4;
  gap_mode_type mode = gap_markers;
  analyzer().get_gap(1, count, values, mode);
  EXPECT_EQ(mode, gap_clocks);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(words[0][0], 0u);
  EXPECT_EQ(words[0][1], 0u);
  EXPECT_EQ(words[1][0], 0u);
  // The second word is 1 for a gap line of length 0, whose run goes on; the closing line has its
  // length in the first word and 0 here.
  EXPECT_EQ(words[1][1], 1u);
  EXPECT_EQ(words[2][0], 5u);
  EXPECT_EQ(words[2][1], 0u);
  // As a signal of its own, the gap length is 0 where the word holds AD32.
  count = 3;
  analyzer().get_data(find("gap_count")->sig_index, 1, count, values);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(words[0][0], 0u) << "not AD32's 77";
  EXPECT_EQ(words[1][0], 0u);
  EXPECT_EQ(words[2][0], 5u);
  count = 1;
  analyzer().get_data(find("AD32")->sig_index, 1, count, values);
  EXPECT_EQ(words[0][0], 77u);
}

class OrvelWaveform : public Waveform {
 protected:
  const char* board() const override { return "T4481A"; }
};

TEST_F(OrvelWaveform, EccSignalIsComposedOfItsBits) {
  ASSERT_NE(find("ECC"), nullptr);
  EXPECT_EQ(find("ECC")->sig_bits, 8);
  // The composed signal has no label of its own, so its index is the first one after the label
  // table.
  EXPECT_EQ(find("ECC")->sig_index, static_cast<int>(VX_TRACE_LABELS_MODE1));
  EXPECT_EQ(find("ECC_2"), nullptr) << "mode 1";
  std::vector<TraceLine> t(2, TraceLine::idle());
  // Bits 7, 1 and 0: codes 23, 25 and 14.
  t[1].set(VX_SIG_PAR64, 1).set(VX_SIG_ACK64, 1).set(VX_SIG_PAR, 1).set(VX_SIG_REQ64, 0);
  t[0].set(VX_SIG_c_rule3, 1).set(VX_SIG_REQ64, 1).set(VX_SIG_ACK64, 0);
  take(wfm(t, 0, 66, "T4481A"));
  uint32_t words[2][1] = {};
  uint32_t* values[2] = {words[0], words[1]};
  int32_t count = 2;
  analyzer().get_data(find("ECC")->sig_index, 1, count, values);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(words[0][0], 0x60u) << "codes 24 and 46";
  // Bits 7, 1 and 0 give 0x80 + 0x02 + 0x01 = 0x83. The first line has bits 6 and 5 instead: 0x40
  // + 0x20 = 0x60.
  EXPECT_EQ(words[1][0], 0x83u);
}

}  // namespace
