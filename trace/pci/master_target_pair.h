// One cell of the classic master/target grid: fed the performance records
// of a trace one by one, it decides at every address phase whether the
// transaction belongs to it, follows that transaction through its phases
// and at its end folds its figures into totals, per-command tables, six
// histograms and a top list of the slowest retried transactions. The
// metrics turn those figures into the arrays of the performance charts.
#pragma once

#include <cstdint>
#include <memory>

#include "trace/chart.h"
#include "trace/longz.h"
#include "trace/pci/perform_data.h"
#include "trace/pci/perform_types.h"
#include "trace/pci/toplist.h"

class Prop;

// What every pair of a run takes alike from a record, summed over the
// records so far: a pair that need not look at a record takes its share of
// these sums when it looks next, and its clocks when its address changes or
// one of its retries opens or closes.
struct PairLedger {
  // The clocks by the arbitration of a master's request and grant masks:
  // no request, a request without grant, a grant; idle records [0] and the
  // others [1] apart.
  struct Arbitration {
    uint32_t req_mask = 0, gnt_mask = 0;
    uint64_t clocks[2][3] = {};
  };
  static constexpr int kMaxMasks = 16;
  // Masks that are both 0 never see a request: their group takes every
  // record's clocks without working out its arbitration.
  static constexpr int kNoMasks = 0;
  uint64_t records = 0;
  uint64_t clocks = 0;
  uint64_t data_clocks = 0;  // of the records in the run's data phase
  uint64_t idle_records = 0;
  Arbitration masks[kMaxMasks];
  int mask_count = kNoMasks + 1;

  // The masks' group, a new one for masks not seen yet; -1 when full.
  int group_of(uint32_t req_mask, uint32_t gnt_mask);
  // Without branches: every record takes it for every group of masks.
  static int arbitration(uint32_t req_mask, uint32_t gnt_mask, uint32_t arb_bits,
                         uint32_t prev_bits) {
    return int{(req_mask & arb_bits) != 0} << int{(gnt_mask & prev_bits) != 0};
  }
  // Every record: inline.
  void add(const perform_data_type& r, p_state_type run_phase);
};

inline void PairLedger::add(const perform_data_type& r, p_state_type run_phase) {
  const uint64_t c = r.clocks;
  ++records;
  clocks += c;
  data_clocks += run_phase == P_STATE_DATA ? c : 0;
  const int busy = r.state != 1;
  idle_records += 1 - busy;
  masks[kNoMasks].clocks[busy][0] += c;
  const uint32_t arb = r.arb_bits, prev = prev_arb_bits;
  for (int i = kNoMasks + 1; i < mask_count; ++i) {
    Arbitration& a = masks[i];
    a.clocks[busy][arbitration(a.req_mask, a.gnt_mask, arb, prev)] += c;
  }
}

// One open retried transaction.
struct retry_data_type {
  uint32_t address = 0;
  int32_t active = 0;
  LongZ attempts;
  LongZ clocks;  // since the first retry
};

// The transaction a pair follows, from its address phase on: its phase and
// the sums that its records between address phases make. Every pair that
// follows the same transaction holds the same, but for the byte counts a
// transaction that ended without a termination left, so that one of these
// can count such records for them all; what the records add to a pair's
// own address clocks and decode waits is held apart until the pair takes it.
struct PairTransaction {
  static constexpr int kByteCounts = 9;  // clocks by enabled bytes, 0 .. 8
  int32_t phase = 0;
  int32_t data_phases = 0;
  uint64_t wait_clocks = 0, data_clocks = 0, data64_clocks = 0, data64_refused_clocks = 0,
           bytes = 0;
  uint64_t init_master_wait = 0, init_target_wait = 0, init_both_wait = 0;
  uint64_t sub_master_wait = 0, sub_target_wait = 0, sub_both_wait = 0, sub_wait = 0;
  uint64_t phase_irdy_wait = 0, phase_trdy_wait = 0;
  uint64_t byte_count_clocks[kByteCounts] = {};
  uint64_t added_addr_clocks = 0, added_decode_wait = 0;

  // At an address phase: phase 1 and every sum 0 but the byte counts,
  // which stay until the transaction completes.
  void open();
  // An idle, second address phase, wait or data record; the charts (null
  // for none) take the waits before each data phase and the latencies of
  // the later data phases.
  void add(const perform_data_type& r, ChartClass* wait_chart, ChartClass* latency_chart);
  // After the record that ends the transaction, as the pairs took it.
  void end(p_term_type term, ChartClass* wait_chart);
  // The waits of a phase into the wait histogram (null for none).
  void flush_waits(ChartClass* wait_chart);
  void clear_added() {
    added_addr_clocks = 0;
    added_decode_wait = 0;
  }
  bool same_byte_counts(const PairTransaction& t) const {
    bool same = true;
    for (int i = 0; i < kByteCounts; ++i) same &= byte_count_clocks[i] == t.byte_count_clocks[i];
    return same;
  }
};

class MasterTargetPair {
 public:
  static constexpr int kCommands = 16;
  static constexpr int kRetrySlots = 12;
  static constexpr int kTopEntries = 10;
  static constexpr int kWaitMax = 16;    // wait_chart: buckets 0 .. 17
  static constexpr int kLengthMax = 65;  // the other charts: buckets 0 .. 66
  static constexpr int kWaitBuckets = kWaitMax + 2;
  static constexpr int kBuckets = kLengthMax + 2;
  // The burst commands, the order of the usage arrays and tables.
  static constexpr int kBurstCommandCount = 9;
  static constexpr int kBurstCommands[kBurstCommandCount] = {2, 3, 6, 7, 10, 11, 12, 14, 15};
  // Sizes of the metric arrays.
  static constexpr int kCmdUsageValues = 2 * kBurstCommandCount;
  static constexpr int kBurstUsageValues = 3 * kBuckets;
  static constexpr int kCmdOverBurstValues = kBurstCommandCount * kBuckets;
  static constexpr int kLatencyValues = 4 * kBuckets;
  static constexpr int kFullClocksValues = kBuckets;

  MasterTargetPair() { reset(); }
  MasterTargetPair(const MasterTargetPair&) = delete;
  MasterTargetPair& operator=(const MasterTargetPair&) = delete;

  // Unbound: mode 3, no charts, no list, every counter and slot 0.
  void reset();
  void set(Prop* settings_store, master_data_type* master_entry, target_data_type* target_entry,
           double speed_mhz, int width_bits);
  // Between captures that are added up; the retry slots stay open.
  void reset_hitflag_only() {
    hit = 0;
    tx.phase = 0;
  }
  // New charts (none for mode 3) and a new list; counters stay.
  void setmode(p_m_t_task new_mode);
  // Accounts one record; 1 when its transaction belongs to the pair.
  int count(perform_data_type& record, p_state_type run_phase, p_term_type term,
            p_override_type how);
  // The run's ledger: a pair joins it at the start of a run (false when its
  // masks find no room, and it looks at every record), takes its share of
  // the records it did not look at before it looks at one, and counts the
  // record it looked at as taken. A pair need not look at an address phase
  // that starts no transaction for it, nor at another record while it
  // follows none, nor at an idle record that ends none.
  bool join(PairLedger& ledger);
  // A pair with a hit, or outside the ledger, may look at a record before
  // the next address phase.
  bool watching() const { return ledger_group_ < 0 || hit; }
  bool may_skip(const perform_data_type& r, p_term_type term) const {
    return ledger_group_ >= 0 && (!hit || (r.state == 1 && term == P_TERM_NONE));
  }
  // At an address phase: a pair in the ledger that gets no transaction
  // leaves the record to the ledger as one between address phases; one
  // that followed a transaction takes its share as its follower first.
  bool skips_address(const perform_data_type& r, p_override_type how, const PairLedger& ledger) {
    if (ledger_group_ < 0 || attributed(r, how)) return false;
    if (hit) {
      catch_up(ledger);
      hit = 0;
    }
    return true;
  }
  // A pair in the ledger without charts may leave the records between
  // address phases of the transaction it follows to a PairTransaction
  // shared with the others that follow it: it counts a record that ends
  // the transaction from the shared one, which then ends it for them all,
  // and takes it as it stands before it looks at a record again. What the
  // shared one added is the pair's own from then on.
  bool shares() const { return ledger_group_ >= 0 && mode == P_M_T_NOT_SELECTED; }
  void end_shared(const perform_data_type& r, p_state_type run_phase, p_term_type term,
                  p_override_type how, const PairTransaction& shared);
  void follow(const PairTransaction& shared) {
    take_added(shared);
    tx = shared;
    tx.clear_added();
  }
  void catch_up(const PairLedger& ledger) {
    if (taken_records_ != ledger.records) take_share(ledger);
  }
  // The ledger's clocks into the total and the open retries, at the end
  // of a run and before they are read.
  void settle(const PairLedger& ledger);
  // What the ledger adds for the record, taken already.
  void took(const perform_data_type& r);

  // A zero divisor gives the figure's no-data value.
  double throughput(double seconds) const;  // MB per second
  double efficiency() const;                // percent
  double utilization() const;               // percent
  void PCI_util(double* rest, double* overhead, double* retry, double* data) const;
  void PCI_eff(double* eff, double* rest) const;
  void PCI_64usage(double* wide, double* refused, double* narrow) const;
  void Cmd_usage(double* out) const;
  void Burst_usage(double* out) const;
  void CmdOverBurst_usage(double* out) const;
  void Latencies(double* out) const;
  void FullClocks(double* out) const;
  // One retry slot (0 .. kRetrySlots - 1) as it stands.
  retry_data_type retry_slot(int k) const;
  char* mastername() { return master ? master->name : empty_name_; }
  char* targetname() { return target ? target->name : empty_name_; }

  // The pair's block of the report; writes nothing for mode 3 or without a
  // settings store. The room is not read: the caller's buffer must hold
  // the whole block. Returns 0.
  int print(char* buffer, long room, int html, int number);

  // The transaction followed last, as it goes; together, as every record
  // the pair looks at reads and writes them.
  int32_t cur_cmd = 0;
  uint32_t cur_addr = 0;
  PairTransaction tx;
  uint64_t tx_addr_clocks = 0;
  uint64_t tx_req_idle_clocks = 0, tx_req_busy_clocks = 0, tx_gnt_clocks = 0;

  LongZ total_clocks;
  LongZ addr_clocks;
  LongZ wait_clocks;
  LongZ data_clocks;
  LongZ data64_clocks;
  LongZ data64_refused_clocks;
  LongZ transferred_bytes;
  LongZ retry_addr_clocks;
  LongZ retry_wait_clocks;
  LongZ no_req_clocks;
  LongZ req_idle_clocks;
  LongZ req_busy_clocks;
  LongZ gnt_clocks;
  LongZ byte_count_clocks[PairTransaction::kByteCounts];
  LongZ decode_wait_clocks;
  LongZ init_master_wait_clocks;
  LongZ init_target_wait_clocks;
  LongZ init_both_wait_clocks;
  LongZ later_master_wait_clocks;
  LongZ later_target_wait_clocks;
  LongZ later_both_wait_clocks;
  LongZ retries_started;
  LongZ resolved_retry_attempts;
  std::unique_ptr<ChartClass> wait_chart;  // rows IRDY#, TRDY# waits
  LongZ cmd_stats[kCommands][5];           // address and wait, data, bytes, all, 64-bit data clocks
  LongZ cmd_term_counts[kCommands][4];     // retries, disconnects 1/2, A/B, normal
  std::unique_ptr<ChartClass> burst_chart;    // one row per command
  std::unique_ptr<ChartClass> eff_chart;      // rows bytes, data clocks, clocks
  std::unique_ptr<ChartClass> term_chart;     // rows master, target, arbiter
  std::unique_ptr<ChartClass> latency_chart;  // first-word, subsequent, arbiter, bus access
  std::unique_ptr<ChartClass> length_chart;   // full clocks, first-word with retries
  Prop* settings = nullptr;
  std::unique_ptr<TopList> retry_top;
  double bus_speed = 33.3;
  int32_t bus_width = 32;
  double bytes_per_clock = 4.0;
  // What every pair reads at every address phase, together with the
  // ledger's counts below.
  int32_t hit = 0;
  p_m_t_task mode = P_M_T_NOT_SELECTED;
  int32_t cmd_mask = 0;
  master_data_type* master = nullptr;
  target_data_type* target = nullptr;

 private:
  // The target's range, from set(); empty without a target.
  uint64_t target_first_ = 1, target_end_ = 0;
  int attributed(const perform_data_type& r, p_override_type how) const;
  // The record's arbitration clocks: an idle one's always, another's
  // outside the pair's transaction.
  void arbitrate(const perform_data_type& r);
  void arbitration(const perform_data_type& r, uint64_t& requesting_without_grant);
  // The record's clocks, ahead of the ledger for a pair in it.
  void count_clocks(uint64_t clocks, p_state_type run_phase);
  // The termination of the transaction the pair follows, from its figures.
  void ended(const perform_data_type& r, p_term_type term, p_override_type how,
             const PairTransaction& t);
  void retried(p_override_type how, const PairTransaction& t);
  void completed(p_override_type how, const PairTransaction& t);
  void account_latencies(p_override_type how);
  // The address clocks and decode waits the transaction's records added.
  void take_added(const PairTransaction& t);
  LongZ busy() const;

  // The ledger's sums this pair has taken.
  int ledger_group_ = -1;
  uint64_t taken_records_ = 0, taken_idle_records_ = 0;
  PairLedger::Arbitration taken_;
  void take_share(const PairLedger& ledger);
  // The retry slots: an open one's clocks are its own plus what every open
  // slot took since the slot's were last made exact.
  retry_data_type retry_slots_[kRetrySlots];
  uint64_t retry_seen_[kRetrySlots] = {};
  uint64_t retry_added_ = 0;
  uint32_t open_slots_ = 0;  // a bit per active retry slot
  // A bit per hash of an open slot's address: most addresses have no open
  // slot, and the filter tells so without a search.
  uint64_t open_hashes_ = 0;
  static uint64_t hash_bit(uint32_t address) {
    return uint64_t{1} << ((address * 0x9E3779B1u) >> 26);
  }
  // The open slot of cur_addr, -1 for none, kUnknownSlot until looked up.
  static constexpr int kUnknownSlot = -2;
  int cur_slot_ = -1;
  int cur_slot();
  void make_exact(int k);
  char empty_name_[1] = {};
  // The clocks, in the ledger's count, this pair has counted into its
  // total and into its open retries: a pair in the ledger counts them into
  // its total as it looks at a record, and into its retries only when
  // their own address changes, one of them opens or closes, or the run
  // ends.
  const PairLedger* ledger_ = nullptr;
  uint64_t settled_clocks_ = 0, settled_data_clocks_ = 0;
  uint64_t retry_clocks_ = 0, retry_data_clocks_ = 0;
  void take_clocks(const PairLedger& ledger);
  void settle_retries();
};

// Every pair at every address phase: inline.
inline int MasterTargetPair::attributed(const perform_data_type& r, p_override_type how) const {
  if (how == P_OVERRIDE_ANY) return 1;
  if (how != P_OVERRIDE_MASTER_TARGET && how != P_OVERRIDE_ANY_MASTER &&
      how != P_OVERRIDE_ANY_TARGET)
    return 0;
  const bool write = (r.cbe & 1) != 0;
  if ((mode == P_M_T_READ && write) || (mode == P_M_T_WRITE && !write)) return 0;
  const bool by_master = master && (master->gnt_mask & prev_arb_bits) != 0;
  if (how == P_OVERRIDE_ANY_TARGET) return by_master;
  const uint64_t a = (uint64_t{r.ad_next} << 32) | r.ad;
  const bool in_target = target_first_ <= a && a < target_end_;
  const bool command = (r.cbe & cmd_mask) == cmd_mask;
  return in_target && command && (how == P_OVERRIDE_ANY_MASTER || by_master);
}

// Every record a pair looks at: inline.
inline void MasterTargetPair::take_added(const PairTransaction& t) {
  tx_addr_clocks += t.added_addr_clocks;
  decode_wait_clocks += LongZ(t.added_decode_wait);
}

inline void MasterTargetPair::take_clocks(const PairLedger& ledger) {
  const uint64_t clocks = ledger.clocks - settled_clocks_;
  total_clocks += LongZ(static_cast<uint32_t>(clocks >> 32), static_cast<uint32_t>(clocks));
  settled_clocks_ = ledger.clocks;
  settled_data_clocks_ = ledger.data_clocks;
}

inline void MasterTargetPair::count_clocks(uint64_t c, p_state_type run_phase) {
  if (ledger_) take_clocks(*ledger_);
  total_clocks += LongZ(c);
  settled_clocks_ += c;
  settled_data_clocks_ += run_phase == P_STATE_DATA ? c : 0;
  if (!ledger_) settle_retries();
}

inline void MasterTargetPair::arbitrate(const perform_data_type& r) {
  if (r.state == 1) arbitration(r, tx_req_idle_clocks);
  if (r.state != 0 && r.state != 1 && !hit) arbitration(r, tx_req_busy_clocks);
}

inline int MasterTargetPair::count(perform_data_type& r, p_state_type run_phase, p_term_type term,
                                   p_override_type how) {
  const uint64_t c = r.clocks;
  const bool address_phase = r.state == 2 || r.state == 3;
  count_clocks(c, run_phase);
  if (address_phase) hit = attributed(r, how);
  arbitrate(r);
  if (address_phase && hit) {
    if (r.ad != cur_addr) {
      settle_retries();
      cur_slot_ = kUnknownSlot;
    }
    cur_addr = r.ad;
    cur_cmd = r.cbe & 0xF;
    if (tx.phase != 0) tx_addr_clocks = 0;
    req_idle_clocks += LongZ(tx_req_idle_clocks);
    req_busy_clocks += LongZ(tx_req_busy_clocks);
    gnt_clocks += LongZ(tx_gnt_clocks);
    tx.open();
    tx_addr_clocks += c;
  } else if (hit || r.state == 1) {
    tx.add(r, wait_chart.get(), latency_chart.get());
    take_added(tx);
    tx.clear_added();
  }
  if (!hit) return hit;
  ended(r, term, how, tx);
  tx.end(term, wait_chart.get());
  return hit;
}

inline void MasterTargetPair::took(const perform_data_type& r) {
  if (ledger_group_ < 0) return;
  const uint64_t c = r.clocks;
  ++taken_records_;
  const int busy = r.state != 1;
  taken_idle_records_ += 1 - busy;
  taken_.clocks[busy][PairLedger::arbitration(taken_.req_mask, taken_.gnt_mask, r.arb_bits,
                                              prev_arb_bits)] += c;
}

// Enabled bytes of a data record: the zero bits of C/BE#[3:0], and of
// C/BE#[7:4] while REQ64# and ACK64# are both asserted.
int enabled_bytes(const perform_data_type& r);
// The bytes a data record moves: its clocks times its enabled bytes.
LongZ record_bytes(const perform_data_type& r);

// Every record between address phases: inline.
inline void PairTransaction::add(const perform_data_type& r, ChartClass* wait_chart,
                                 ChartClass* latency_chart) {
  const uint64_t c = r.clocks;
  switch (r.state) {
    case 1:
      phase = 0;
      data_phases = 0;
      break;
    case 4:
      open();
      added_addr_clocks += c;
      break;
    case 5:
      added_decode_wait += c;
      if (phase == 1 || phase == 2) {
        phase = 2;
        wait_clocks += c;
        if (r.irdy == 1) {
          init_both_wait += c;
          phase_irdy_wait += c;
        } else {
          init_target_wait += c;
        }
        phase_trdy_wait += c;
      } else {
        phase = 0;
      }
      break;
    case 6:
      if (phase >= 1 && phase <= 3) {
        phase = 2;
        wait_clocks += c;
        const bool later = data_phases != 0;
        if (r.irdy == 1 && r.trdy == 1) (later ? sub_both_wait : init_both_wait) += c;
        if (r.irdy == 1 && r.trdy == 0) (later ? sub_master_wait : init_master_wait) += c;
        if (r.irdy == 0 && r.trdy == 1) (later ? sub_target_wait : init_target_wait) += c;
        if (r.irdy == 1) phase_irdy_wait += c;
        if (r.trdy == 1) phase_trdy_wait += c;
        if (later) sub_wait += c;
      } else {
        phase = 0;
      }
      break;
    case 7:
    case 8:
      if (phase >= 1 && phase <= 3) {
        phase = 3;
        ++data_phases;
        data_clocks += c;
        if (r.req64 == 0 && r.ack64 == 0) data64_clocks += c;
        if (r.req64 == 0 && r.ack64 == 1) data64_refused_clocks += c;
        const int enabled = enabled_bytes(r);
        bytes += c * static_cast<uint64_t>(enabled);
        byte_count_clocks[enabled] += c;
        flush_waits(wait_chart);
        if (data_phases >= 2) {
          if (latency_chart) latency_chart->Add(1, LongZ(sub_wait), LongZ(1u));
          sub_wait = 0;
        }
      } else {
        phase = 0;
      }
      break;
    default:
      break;
  }
}
