// Hand-made performance records and a bound master/target pair that counts
// them, for the pair's statistics and its text.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "hwlayer/prop.h"
#include "trace/pci/master_target_pair.h"

// One record: state, C/BE#, and the levels that the phase needs.
inline perform_data_type Rec(int state, int cbe = 0xF, uint32_t ad = 0, uint32_t clocks = 1) {
  perform_data_type r;
  r.state = state;
  r.cbe = cbe;
  r.ad = ad;
  r.clocks = LongZ(clocks);
  if (state >= 2 && state <= 4) r.frame = 0;
  if (state == 7 || state == 8) r.irdy = r.trdy = 0, r.devsel = 0;
  if (state == 6) r.irdy = 0, r.devsel = 0;  // the target is not ready
  return r;
}

// One step of a script: a record with the phase and termination the run
// would hand over with it.
struct Step {
  perform_data_type r;
  p_state_type phase = P_STATE_NONE;
  p_term_type term = P_TERM_NONE;
};

class PairTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kMasterBit = 1u << 3;

  void SetUp() override {
    prev_arb_bits = 0;
    std::snprintf(master_.name, sizeof master_.name, "CPU");
    master_.req_mask = master_.gnt_mask = kMasterBit;
    std::snprintf(target_.name, sizeof target_.name, "RAM");
    target_.base = LongZ(0x1000u);
    target_.size = LongZ(0x1000u);
    target_.space = TARGET_SPACE_ANY;
    bind(P_M_T_READ_WRITE);
  }
  void bind(p_m_t_task mode, int width = 32) {
    pair_.reset();
    pair_.set(&settings_, &master_, &target_, 33.0, width);
    pair_.setmode(mode);
  }

  // A transaction: address phase, `waits` target waits, `data` data phases,
  // ending as `term` on its last record. The master was granted before.
  std::vector<Step> transaction(int cmd, uint32_t address, int waits, int data,
                                p_term_type term = P_TERM_NORMAL, int cbe = 0) {
    std::vector<Step> s;
    s.push_back({Rec(3, cmd, address), P_STATE_ADDRESS});
    for (int i = 0; i < waits; ++i) s.push_back({Rec(6), P_STATE_WAIT});
    for (int i = 0; i < data; ++i) s.push_back({Rec(7, cbe), P_STATE_DATA});
    if (term == P_TERM_RETRY || data == 0) s.push_back({Rec(6), P_STATE_WAIT});
    s.back().term = term;
    return s;
  }
  // Feeds the steps; the master's grant on the line before every address.
  void feed(const std::vector<Step>& steps, p_override_type how = P_OVERRIDE_MASTER_TARGET) {
    for (Step s : steps) {
      s.r.arb_bits = kMasterBit;
      prev_arb_bits = kMasterBit;
      pair_.count(s.r, s.phase, s.term, how);
    }
  }

  Prop settings_;
  master_data_type master_;
  target_data_type target_;
  MasterTargetPair pair_;
};
