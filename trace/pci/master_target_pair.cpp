/*
 * Accounts bus clocks, bytes, waits, terminations and retries to one master and target, and
 * derives the report's ratios from them. A finished transaction goes through ended, which passes
 * it to retried or completed; these add its figures to the totals, the command tables and the
 * charts. Clocks that pass between transactions can be kept in a shared PairLedger, from which a
 * joined pair takes the difference since its last look. Retry slots are brought up to date lazily
 * in the same way, through a running sum. A pair is bound with set, then given its charts by
 * setmode.
 */
#include "trace/pci/master_target_pair.h"

#include <bit>

#include "trace/pci/report_figures.h"

// Shared by every pair: grants are tested against these bits, requests against the arb_bits of the
// record at hand.
uint32_t prev_arb_bits = 0;

using namespace report_figures;

namespace {

// A pair without charts (not bound since its reset) counts nothing into them.
void Add(const std::unique_ptr<ChartClass>& chart, int row, const LongZ& value,
         const LongZ& amount) {
  if (chart) chart->Add(row, value, amount);
}
void Add(const std::unique_ptr<ChartClass>& chart, int row, uint64_t value, uint64_t amount) {
  if (chart) chart->Add(row, LongZ(value), LongZ(amount));
}
// The first group indexes the slots of cmd_term_counts, the second the rows of term_chart.
constexpr int kTermRetry = 0, kTermDisc12 = 1, kTermDiscAB = 2, kTermNormal = 3;
constexpr int kByMaster = 0, kByTarget = 1, kByArbiter = 2;

}  // namespace

// A zero bit enables its byte, so a cbe of 0xC counts 2. The upper four enables count only when
// req64 and ack64 are both 0, as these signals are active low: 0xC with a cbe_hi of 0 gives 2 + 4
// = 6.
int enabled_bytes(const perform_data_type& r) {
  // The zero bits of four byte enables.
  static constexpr int kEnabled[16] = {4, 3, 3, 2, 3, 2, 2, 1, 3, 2, 2, 1, 2, 1, 1, 0};
  const auto zeros = [](int32_t v) { return kEnabled[v & 0xF]; };
  int n = zeros(r.cbe);
  if (r.req64 == 0 && r.ack64 == 0) n += zeros(r.cbe_hi);
  return n;
}

LongZ record_bytes(const perform_data_type& r) {
  // The product is formed in 64 bits and then split into the high and low words LongZ takes. Three
  // clocks with four enabled bytes make 12.
  const uint64_t v = r.clocks * static_cast<uint64_t>(enabled_bytes(r));
  return LongZ(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v));
}

// Returns the pair to its unbound state. The charts are released, so counting goes on without them
// until setmode makes new ones.
void MasterTargetPair::reset() {
  wait_chart.reset();
  burst_chart.reset();
  eff_chart.reset();
  term_chart.reset();
  latency_chart.reset();
  length_chart.reset();
  retry_top.reset();
  // Every counter, table and per-transaction value back to 0.
  const LongZ zero;
  for (LongZ* v : {&total_clocks,
                   &addr_clocks,
                   &wait_clocks,
                   &data_clocks,
                   &data64_clocks,
                   &data64_refused_clocks,
                   &transferred_bytes,
                   &retry_addr_clocks,
                   &retry_wait_clocks,
                   &no_req_clocks,
                   &req_idle_clocks,
                   &req_busy_clocks,
                   &gnt_clocks,
                   &decode_wait_clocks,
                   &init_master_wait_clocks,
                   &init_target_wait_clocks,
                   &init_both_wait_clocks,
                   &later_master_wait_clocks,
                   &later_target_wait_clocks,
                   &later_both_wait_clocks,
                   &retries_started,
                   &resolved_retry_attempts})
    *v = zero;
  tx = PairTransaction();
  for (uint64_t* v : {&tx_addr_clocks, &tx_req_idle_clocks, &tx_req_busy_clocks, &tx_gnt_clocks})
    *v = 0;
  for (LongZ& v : byte_count_clocks) v = zero;
  for (auto& row : cmd_stats)
    for (LongZ& v : row) v = zero;
  for (auto& row : cmd_term_counts)
    for (LongZ& v : row) v = zero;
  for (retry_data_type& s : retry_slots_) s = retry_data_type();
  for (uint64_t& v : retry_seen_) v = 0;
  retry_added_ = 0;
  cur_slot_ = -1;
  open_slots_ = 0;
  open_hashes_ = 0;
  ledger_group_ = -1;
  ledger_ = nullptr;
  settled_clocks_ = settled_data_clocks_ = retry_clocks_ = retry_data_clocks_ = 0;
  cur_addr = 0;
  cur_cmd = 0;
  mode = P_M_T_NOT_SELECTED;
  hit = 0;
  cmd_mask = 0;
  settings = nullptr;
  master = nullptr;
  target = nullptr;
  // First above end is an empty range, so no address lies in the target of an unbound pair.
  target_first_ = 1;
  target_end_ = 0;
  bus_speed = 33.3;
  bus_width = 32;
  bytes_per_clock = 4.0;
}

// Binds the pair to entries it only points to, so they have to outlive the binding. Counters stay
// as they are; the mode goes back to not selected, so setmode has to follow.
void MasterTargetPair::set(Prop* settings_store, master_data_type* master_entry,
                           target_data_type* target_entry, double speed_mhz, int width_bits) {
  settings = settings_store;
  master = master_entry;
  target = target_entry;
  bus_speed = speed_mhz;
  bus_width = width_bits;
  bytes_per_clock = bus_width / 8.0;
  // The end is base plus size, one past the last address. Without a target the range is 1 to 0,
  // which is empty.
  target_first_ = target ? as_u64(target->base) : 1;
  target_end_ = target ? as_u64(target->base + target->size) : 0;
  switch (target ? target->space : TARGET_SPACE_NONE) {
    case TARGET_SPACE_MEMORY:
      cmd_mask = 4;
      break;
    case TARGET_SPACE_IO:
      cmd_mask = 2;
      break;
    case TARGET_SPACE_ANY:
      cmd_mask = 0;
      break;
    default:
      cmd_mask = 15;
  }
  mode = P_M_T_NOT_SELECTED;
}

void MasterTargetPair::setmode(p_m_t_task new_mode) {
  mode = new_mode;
  // Mode 3 has no charts: none to count into at every transaction.
  const auto chart = [this](int max, int rows) {
    return mode == P_M_T_NOT_SELECTED ? nullptr
                                      : std::make_unique<ChartClass>(0, max, 1, ChartClass::kLinear,
                                                                     rows, ChartClass::kLongZCells);
  };
  // The list of retries is made in every mode, unlike the charts below.
  retry_top = std::make_unique<TopList>(kTopEntries);
  wait_chart = chart(kWaitMax, 2);
  burst_chart = chart(kLengthMax, kCommands);
  eff_chart = chart(kLengthMax, 3);
  term_chart = chart(kLengthMax, 3);
  latency_chart = chart(kLengthMax, 4);
  length_chart = chart(kLengthMax, 2);
}

// Puts the record's clocks into exactly one of three counters: no request, request without grant,
// or grant. The caller chooses the counter for the second case. Without a master both masks are 0,
// so the clocks count as no request.
void MasterTargetPair::arbitration(const perform_data_type& r, uint64_t& requesting_without_grant) {
  const uint32_t req = master ? master->req_mask : 0;
  const uint32_t gnt = master ? master->gnt_mask : 0;
  if ((req & r.arb_bits) == 0) {
    no_req_clocks += LongZ(r.clocks);
  } else if ((gnt & prev_arb_bits) == 0) {
    requesting_without_grant += r.clocks;
  } else {
    tx_gnt_clocks += r.clocks;
  }
}

// Charts the request and grant clocks as one sample each, for two override types only. The
// counters are zeroed for every type, so the next transaction starts from 0.
void MasterTargetPair::account_latencies(p_override_type how) {
  if (how == P_OVERRIDE_MASTER_TARGET || how == P_OVERRIDE_ANY_TARGET) {
    Add(latency_chart, 3, tx_gnt_clocks, 1);
    Add(latency_chart, 2, tx_req_idle_clocks + tx_req_busy_clocks, 1);
  }
  tx_req_idle_clocks = 0;
  tx_req_busy_clocks = 0;
  tx_gnt_clocks = 0;
}

// Books a retried transaction apart from the completed ones: its address and wait clocks go to the
// retry totals. With 1 address and 3 wait clocks, r is 4 and is added to both the overhead and the
// full-length column of the command.
void MasterTargetPair::retried(p_override_type how, const PairTransaction& t) {
  retry_addr_clocks += LongZ(tx_addr_clocks);
  retry_wait_clocks += LongZ(t.wait_clocks);
  const LongZ r(tx_addr_clocks + t.wait_clocks);
  cmd_stats[cur_cmd][0] += r;
  cmd_stats[cur_cmd][3] += r;
  Add(burst_chart, cur_cmd, t.data_clocks, 1);
  Add(eff_chart, 2, LongZ(), r);
  Add(length_chart, 0, r, LongZ(1u));
  if (const int k = cur_slot(); k >= 0) {
    ++retry_slots_[k].attempts;
  } else {
    // A retry while every slot is open is not tracked.
    const int free = std::countr_one(open_slots_);
    // countr_one finds the lowest closed slot: open slots 0b0111 give 3.
    if (free < kRetrySlots) {
      // Settling first brings retry_added_ up to date, so the value stored in retry_seen_ below
      // keeps earlier clocks from being charged to the new slot. The slot starts with this
      // attempt's own clocks.
      settle_retries();
      retry_slots_[free] = retry_data_type{cur_addr, 1, LongZ(1u), r};
      retry_seen_[free] = retry_added_;
      open_slots_ |= 1u << free;
      open_hashes_ |= hash_bit(cur_addr);
      cur_slot_ = free;
      ++retries_started;
    }
  }
  account_latencies(how);
  tx_addr_clocks = 0;
}

// Adds a transaction that ended other than by a retry to the totals, and closes the retry slot of
// its address if one is open. tx_addr_clocks is read for several sums and is therefore cleared
// only after the charts.
void MasterTargetPair::completed(p_override_type how, const PairTransaction& t) {
  init_master_wait_clocks += LongZ(t.init_master_wait);
  init_target_wait_clocks += LongZ(t.init_target_wait);
  init_both_wait_clocks += LongZ(t.init_both_wait);
  later_master_wait_clocks += LongZ(t.sub_master_wait);
  later_target_wait_clocks += LongZ(t.sub_target_wait);
  later_both_wait_clocks += LongZ(t.sub_both_wait);
  addr_clocks += LongZ(tx_addr_clocks);
  wait_clocks += LongZ(t.wait_clocks);
  data_clocks += LongZ(t.data_clocks);
  data64_clocks += LongZ(t.data64_clocks);
  data64_refused_clocks += LongZ(t.data64_refused_clocks);
  transferred_bytes += LongZ(t.bytes);
  for (int i = 0; i < PairTransaction::kByteCounts; ++i)
    byte_count_clocks[i] += LongZ(t.byte_count_clocks[i]);
  // With 2 address, 3 wait and 8 data clocks, aw is 5 and all is 13. The columns of stats are
  // overhead, data clocks, bytes, all clocks and 64-bit data clocks.
  const uint64_t aw = tx_addr_clocks + t.wait_clocks;
  const uint64_t all = aw + t.data_clocks;
  LongZ* stats = cmd_stats[cur_cmd];
  stats[0] += LongZ(aw);
  stats[1] += LongZ(t.data_clocks);
  stats[2] += LongZ(t.bytes);
  stats[3] += LongZ(all);
  stats[4] += LongZ(t.data64_clocks);
  Add(burst_chart, cur_cmd, t.data_clocks, 1);
  // The three rows share the data clocks as their position, so Burst_usage can divide bytes by
  // clocks bucket by bucket.
  Add(eff_chart, 0, t.data_clocks, t.bytes);
  Add(eff_chart, 1, t.data_clocks, t.data_clocks);
  Add(eff_chart, 2, t.data_clocks, all);
  Add(length_chart, 0, all, 1);
  Add(latency_chart, 0, tx_addr_clocks + t.init_master_wait + t.init_target_wait + t.init_both_wait,
      1);
  tx_addr_clocks = 0;
  if (const int k = cur_slot(); k >= 0) {
    // The slot's clocks lag behind until settled, so this has to come before they are charted and
    // listed below.
    settle_retries();
    make_exact(k);
    retry_data_type& s = retry_slots_[k];
    resolved_retry_attempts += s.attempts;
    s.active = 0;
    open_slots_ &= ~(1u << k);
    // Addresses can share a hash bit, so clearing the bit of the closed slot could hide another
    // open one. The mask is rebuilt from the slots that remain.
    open_hashes_ = 0;
    for (uint32_t m = open_slots_; m != 0; m &= m - 1)
      open_hashes_ |= hash_bit(retry_slots_[std::countr_zero(m)].address);
    cur_slot_ = -1;
    Add(length_chart, 1, s.clocks, LongZ(1u));
    if (retry_top) retry_top->Insert(cur_cmd, s.address, s.clocks, s.attempts, s.clocks);
  }
  account_latencies(how);
}

// The last record's clocks and arbitration are added before ended is called, because ended charts
// the request and grant clocks and then zeroes them.
void MasterTargetPair::end_shared(const perform_data_type& r, p_state_type run_phase,
                                  p_term_type term, p_override_type how,
                                  const PairTransaction& shared) {
  count_clocks(r.clocks, run_phase);
  arbitrate(r);
  take_added(shared);
  ended(r, term, how, shared);
}

void MasterTargetPair::ended(const perform_data_type& r, p_term_type term, p_override_type how,
                             const PairTransaction& t) {
  // Counts one termination in the command's table and charts the data clocks reached under whoever
  // caused it.
  const auto term_row = [&](int slot, int row) {
    ++cmd_term_counts[cur_cmd][slot];
    Add(term_chart, row, t.data_clocks, 1);
  };
  switch (term) {
    case P_TERM_NORMAL: {
      const uint32_t req = master ? master->req_mask : 0;
      const uint32_t gnt = master ? master->gnt_mask : 0;
      // The master still requests but its grant was gone in prev_arb_bits, so the end is put down
      // to the arbiter. With a grant mask of 2, previous bits of 1, and a request mask and
      // arb_bits of 4, this is true.
      const bool lost_grant = (gnt & prev_arb_bits) == 0 && (req & r.arb_bits) != 0;
      term_row(kTermNormal, lost_grant ? kByArbiter : kByMaster);
      break;
    }
    case P_TERM_RETRY:
      term_row(kTermRetry, kByTarget);
      break;
    case P_TERM_DISCONNECT_A:
    case P_TERM_DISCONNECT_B:
      term_row(kTermDiscAB, kByTarget);
      break;
    case P_TERM_DISCONNECT_1:
    case P_TERM_DISCONNECT_2:
      term_row(kTermDisc12, kByTarget);
      break;
    default:
      break;
  }
  // Disconnects count as completed, since only a retry takes the other path. P_TERM_NONE books
  // nothing.
  if (term == P_TERM_RETRY) {
    retried(how, t);
  } else if (term != P_TERM_NONE) {
    completed(how, t);
  }
}

// Starts a transaction with its counters at 0. byte_count_clocks is not among them: end clears it,
// except after a retry.
void PairTransaction::open() {
  phase = 1;
  data_phases = 0;
  for (uint64_t* v :
       {&wait_clocks, &data_clocks, &data64_clocks, &data64_refused_clocks, &bytes,
        &init_master_wait, &init_target_wait, &init_both_wait, &sub_master_wait, &sub_target_wait,
        &sub_both_wait, &phase_irdy_wait, &phase_trdy_wait, &sub_wait})
    *v = 0;
}

// Closes the transaction; P_TERM_NONE leaves it open. The byte counts are zeroed here, so
// completed has to read them first.
void PairTransaction::end(p_term_type term, ChartClass* wait_chart) {
  if (term == P_TERM_NONE) return;
  if (term == P_TERM_RETRY || term == P_TERM_DISCONNECT_1 || term == P_TERM_DISCONNECT_2)
    flush_waits(wait_chart);
  // A completion takes the byte counts.
  if (term != P_TERM_RETRY)
    for (uint64_t& v : byte_count_clocks) v = 0;
  phase = 0;
}

// Charts the pending waits as one sample per row, row 0 for phase_irdy_wait and row 1 for
// phase_trdy_wait. They are cleared even without a chart, so they cannot run into the next data
// phase.
void PairTransaction::flush_waits(ChartClass* wait_chart) {
  if (wait_chart) {
    wait_chart->Add(0, LongZ(phase_irdy_wait), LongZ(1u));
    wait_chart->Add(1, LongZ(phase_trdy_wait), LongZ(1u));
  }
  phase_irdy_wait = 0;
  phase_trdy_wait = 0;
}

// Pairs with the same two masks share one group, so their arbitration is counted once. A new mask
// pair takes the next free entry; -1 means the table is full.
int PairLedger::group_of(uint32_t req_mask, uint32_t gnt_mask) {
  for (int i = 0; i < mask_count; ++i)
    if (masks[i].req_mask == req_mask && masks[i].gnt_mask == gnt_mask) return i;
  if (mask_count == kMaxMasks) return -1;
  masks[mask_count].req_mask = req_mask;
  masks[mask_count].gnt_mask = gnt_mask;
  return mask_count++;
}

// Takes the ledger's present figures as the baseline, so that only later records count for this
// pair. When no group is free it returns false, and the pair stays without a ledger.
bool MasterTargetPair::join(PairLedger& ledger) {
  ledger_group_ = ledger.group_of(master ? master->req_mask : 0, master ? master->gnt_mask : 0);
  taken_ = ledger_group_ >= 0 ? ledger.masks[ledger_group_] : PairLedger::Arbitration();
  ledger_ = ledger_group_ >= 0 ? &ledger : nullptr;
  taken_records_ = ledger.records;
  taken_idle_records_ = ledger.idle_records;
  settled_clocks_ = retry_clocks_ = ledger.clocks;
  settled_data_clocks_ = retry_data_clocks_ = ledger.data_clocks;
  return ledger_group_ >= 0;
}

void MasterTargetPair::settle(const PairLedger& ledger) {
  take_clocks(ledger);
  settle_retries();
}

// Answers a copy with the pending share added and leaves the slot itself unchanged. With 10 clocks
// stored, a running sum of 50 and 30 seen, the copy shows 30.
retry_data_type MasterTargetPair::retry_slot(int k) const {
  retry_data_type s = retry_slots_[k];
  if (s.active) s.clocks += LongZ(retry_added_ - retry_seen_[k]);
  return s;
}

// Looks the slot up only when it is marked unknown and then remembers it, -1 for none. If the hash
// bit of the address is not set, no slot is searched; if it is, the addresses are still compared,
// since a bit may stand for several.
int MasterTargetPair::cur_slot() {
  if (cur_slot_ == kUnknownSlot) {
    cur_slot_ = -1;
    const uint32_t open = open_hashes_ & hash_bit(cur_addr) ? open_slots_ : 0;
    for (uint32_t m = open; m != 0 && cur_slot_ < 0; m &= m - 1)
      if (retry_slots_[std::countr_zero(m)].address == cur_addr) cur_slot_ = std::countr_zero(m);
  }
  return cur_slot_;
}

// Adds the share the slot has not seen yet. Moving retry_seen_ up to the sum keeps it from being
// added twice.
void MasterTargetPair::make_exact(int k) {
  retry_slots_[k].clocks += LongZ(retry_added_ - retry_seen_[k]);
  retry_seen_[k] = retry_added_;
}

// Open retries count every clock but those of data phases at their own
// address: every open slot's share is one sum, the one of the current
// address has its own.
void MasterTargetPair::settle_retries() {
  if (open_slots_ != 0) {
    const uint64_t clocks = settled_clocks_ - retry_clocks_;
    const uint64_t data = settled_data_clocks_ - retry_data_clocks_;
    const int k = cur_slot();
    // The older share has to go in before the sum grows, because retry_seen_ then jumps to the new
    // sum and the difference would be lost.
    if (k >= 0) make_exact(k);
    retry_added_ += clocks;
    if (k >= 0) {
      // With 100 new clocks, 40 of them data, the sum grows by 100 for the other slots while this
      // one gets 60 directly. Marking the sum as seen keeps the 100 from being added on top.
      retry_slots_[k].clocks += LongZ(clocks - data);
      retry_seen_[k] = retry_added_;
    }
  }
  // The baselines move even with no slot open, so a slot opened later is not charged for this
  // time.
  retry_clocks_ = settled_clocks_;
  retry_data_clocks_ = settled_data_clocks_;
}

// The records since the pair looked last lie between two address phases:
// the pair's hit and address stayed as they are, and with a hit they are
// idle records that end no transaction. An idle record ends the pair's
// phase; without a hit the others count as arbitration outside its
// transaction.
void MasterTargetPair::take_share(const PairLedger& ledger) {
  if (ledger_group_ < 0) return;
  const PairLedger::Arbitration& now = ledger.masks[ledger_group_];
  uint64_t idle[3], busy[3];
  // Index 0 is no request, 1 a request without grant, 2 a grant. With a hit the busy difference is
  // dropped, as no busy record belongs to that stretch.
  for (int k = 0; k < 3; ++k) {
    idle[k] = now.clocks[0][k] - taken_.clocks[0][k];
    busy[k] = hit ? 0 : now.clocks[1][k] - taken_.clocks[1][k];
  }
  if (ledger.idle_records != taken_idle_records_) {
    tx.phase = 0;
    tx.data_phases = 0;
  }
  no_req_clocks += LongZ(idle[0] + busy[0]);
  tx_req_idle_clocks += idle[1];
  tx_req_busy_clocks += busy[1];
  tx_gnt_clocks += idle[2] + busy[2];
  // The snapshot moves only after the differences are taken; the next call counts from here.
  taken_ = now;
  taken_records_ = ledger.records;
  taken_idle_records_ = ledger.idle_records;
}

LongZ MasterTargetPair::busy() const {
  return addr_clocks + wait_clocks + data_clocks + retry_addr_clocks + retry_wait_clocks;
}

// Millions of bytes per second: 66000000 bytes in 2 seconds give 33. A time of 0 or less gives 0.
double MasterTargetPair::throughput(double seconds) const {
  return seconds > 0 ? D(transferred_bytes) / seconds / 1000000 : 0;
}

// Percent of what the busy clocks could carry at full width: 160 bytes in 50 clocks at 4 bytes per
// clock give 80. Retry clocks are part of busy and lower the figure.
double MasterTargetPair::efficiency() const {
  if (transferred_bytes == LongZ()) return 0;
  return D(transferred_bytes) / D(busy()) * 100 / bytes_per_clock;
}

double MasterTargetPair::utilization() const {
  const double t = D(total_clocks);
  return t == 0 ? 0 : D(busy()) / t * 100;
}

// Splits the total clocks into fractions that add up to 1. Of 100 clocks, 20 address and wait, 10
// retry and 50 data leave a rest of 0.2. Without clocks everything is rest, which also avoids the
// division by 0.
void MasterTargetPair::PCI_util(double* rest, double* overhead, double* retry, double* data) const {
  const double t = D(total_clocks);
  if (t == 0) {
    *rest = 1.0;
    *overhead = *retry = *data = 0;
    return;
  }
  *overhead = D(addr_clocks + wait_clocks) / t;
  *retry = D(retry_addr_clocks + retry_wait_clocks) / t;
  *data = D(data_clocks) / t;
  *rest = 1 - *overhead - *retry - *data;
}

// The fraction is measured against busy clocks, not against the total; the total only decides
// whether there is anything to report.
void MasterTargetPair::PCI_eff(double* eff, double* rest) const {
  if (D(total_clocks) == 0) {
    *eff = 0;
    *rest = 1.0;
    return;
  }
  *eff = efficiency() / 100;
  *rest = 1 - *eff;
}

// Shares of the data clocks: 60 wide and 10 refused out of 100 give 0.6, 0.1 and 0.3. With no data
// clocks, narrow is reported as 1.
void MasterTargetPair::PCI_64usage(double* wide, double* refused, double* narrow) const {
  const double d = D(data_clocks);
  if (D(total_clocks) == 0 || d == 0) {
    *wide = *refused = 0;
    *narrow = 1.0;
    return;
  }
  *wide = D(data64_clocks) / d;
  *refused = D(data64_refused_clocks) / d;
  *narrow = D(data_clocks - data64_clocks - data64_refused_clocks) / d;
}

void MasterTargetPair::Cmd_usage(double* out) const {
  double s = 0;
  // Command 0 is left out of the sum. Column 0 also holds the clocks of retried attempts, so these
  // are part of a command's overhead share.
  for (int c = 1; c < kCommands; ++c) s += D(cmd_stats[c][0]) + D(cmd_stats[c][1]);
  const bool none = D(total_clocks) == 0 || s == 0;
  for (int i = 0; i < kBurstCommandCount; ++i) {
    const int c = kBurstCommands[i];
    out[2 * i] = none ? 0 : D(cmd_stats[c][0]) / s;
    out[2 * i + 1] = none ? 0 : D(cmd_stats[c][1]) / s;
  }
}

// Writes three values per bucket: its share of the data clocks, its share of the busy clocks, and
// its efficiency. A bucket with 200 bytes in 100 clocks at 4 bytes per clock has an efficiency of
// 0.5. Each divisor is checked for 0 on its own.
void MasterTargetPair::Burst_usage(double* out) const {
  const double b = D(busy()), d = D(data_clocks);
  const bool none = D(total_clocks) == 0 || b == 0;
  for (int k = 0; k < kBuckets; ++k) {
    const double clocks = Cell(eff_chart, 2, k);
    out[3 * k] = none || d == 0 ? 0 : Cell(eff_chart, 1, k) / d;
    out[3 * k + 1] = none ? 0 : clocks / b;
    out[3 * k + 2] = none || clocks == 0 ? 0 : Cell(eff_chart, 0, k) / clocks / bytes_per_clock;
  }
}

// out is ordered by bucket first, then by position in kBurstCommands, and needs kBuckets times
// kBurstCommandCount entries.
void MasterTargetPair::CmdOverBurst_usage(double* out) const {
  const double total = Total(burst_chart);
  for (int k = 0; k < kBuckets; ++k)
    for (int i = 0; i < kBurstCommandCount; ++i)
      out[kBurstCommandCount * k + i] =
          total == 0 ? 0 : Cell(burst_chart, kBurstCommands[i], k) / total;
}

// One total divides all four rows, so a value is a share of the whole chart and not of its own
// row. out needs 4 entries per bucket.
void MasterTargetPair::Latencies(double* out) const {
  const double total = Total(latency_chart);
  const bool none = D(total_clocks) == 0 || total == 0;
  for (int k = 0; k < kBuckets; ++k)
    for (int r = 0; r < 4; ++r) out[4 * k + r] = none ? 0 : Cell(latency_chart, r, k) / total;
}

void MasterTargetPair::FullClocks(double* out) const {
  double l = 0;
  // Only row 0, the length of single transactions, is summed; row 1 holds the clocks of resolved
  // retries and stays out.
  for (int k = 0; k < kBuckets; ++k) l += Cell(length_chart, 0, k);
  const bool none = D(total_clocks) == 0 || l == 0;
  for (int k = 0; k < kBuckets; ++k) out[k] = none ? 0 : Cell(length_chart, 0, k) / l;
}
