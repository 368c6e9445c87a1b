// The performance run: one pass over the trace's performance records that
// follows interrupts and transaction phases, opens a bus-activity entry at
// every address phase, finds where and how each transaction ends and hands
// every record to the master/target pairs.
#include <strings.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "hwlayer/prop.h"
#include "trace/pci/logic_analyzer.h"
#include "trace/pci/performance_data.h"
#include "trace/pci/setting_tokens.h"

namespace {

const char kNoPerformanceData[] =
    "The data does not contain performance data. Can't decode.\nChange to performance mode and "
    "record again.";
const char kUploadError[] =
    "An Error occurred while uploading data. Please check connection and try again.";
constexpr int kPerformanceMode = 8;  // bit of the fourth trigger figure
constexpr int kCancelled = 100;
// Command code 0 on the C/BE# lines is the Interrupt Acknowledge cycle of PCI.
constexpr int kIntAck = 0;

// Where the run stops, from "mode,samples,command,address".
struct EndCondition {
  // These values stand when the setting is missing or lacks a token. Command 2 is an I/O read in
  // PCI.
  bool at_address = false;
  uint32_t command = 2;
  uint32_t address = 0;
};

// Changes lines only for a sample count and only downwards: "SampleNum,500" cuts 2000 lines to
// 500, while a negative count, or one not below the trace length, leaves them as they are.
EndCondition ReadEnd(Prop* settings, uint32_t& lines) {
  EndCondition end;
  const char* value = settings ? settings->get("PerfSetup.Settings.End") : nullptr;
  if (!value || !*value) return end;
  const std::vector<std::string> t = setting_tokens(value);
  const auto token = [&](size_t i) { return setting_token(t, i); };
  if (strcasecmp(t[0].c_str(), "SampleNum") == 0) {
    // Without a count the whole trace is analysed.
    if (const char* n = token(1)) {
      const long samples = std::strtol(n, nullptr, 10);
      if (samples >= 0 && static_cast<unsigned long>(samples) < lines)
        lines = static_cast<uint32_t>(samples);
    }
  } else if (strcasecmp(t[0].c_str(), "Address") == 0) {
    end.at_address = true;
    // The command is read as decimal and the address as hexadecimal: "Address,0,6,FE000000" ends
    // at a memory read, command 6, from 0xFE000000.
    if (const char* c = token(2)) end.command = static_cast<uint32_t>(std::strtoul(c, nullptr, 10));
    if (const char* a = token(3)) end.address = static_cast<uint32_t>(std::strtoul(a, nullptr, 16));
  }
  return end;
}

}  // namespace

// Gives each follower the ledger's share first and then the shared transaction. The added amounts
// are cleared only after the loop, since every follower must receive them, and once cleared a
// later call cannot hand them out again.
void PerformanceData::hand_over() {
  for (int i = 0; i < follower_count_; ++i) {
    MasterTargetPair& p = pairs[followers_[i].m][followers_[i].t];
    p.catch_up(ledger_);
    p.follow(followed_);
  }
  followed_.clear_added();
}

// The followers looked at the same records since the address phase, and
// hold the same but for the byte counts of a transaction that ended
// without a termination: those who hold the first one's share it, and the
// others look at the records themselves.
void PerformanceData::restart_followed() {
  followed_ = follower_count_ > 0 ? pairs[followers_[0].m][followers_[0].t].tx : PairTransaction();
  // The list is compacted in place; kept is at most i, so no entry is overwritten before it is
  // read. A pair stands in one of the two lists only, so looking_ has room for those moved.
  int kept = 0;
  for (int i = 0; i < follower_count_; ++i) {
    const PairTransaction& tx = pairs[followers_[i].m][followers_[i].t].tx;
    if (tx.same_byte_counts(followed_)) {
      followers_[kept++] = followers_[i];
    } else {
      looking_[looking_count_++] = followers_[i];
    }
  }
  follower_count_ = kept;
}

void PerformanceData::count_pairs(perform_data_type& r, p_state_type phase, p_term_type term) {
  // Between address phases the hits stay, and with them the test each
  // pair gets: the followers leave the records to the transaction they
  // share, and end it from there, and only the other pairs that follow
  // one, or that are outside the ledger, look at a record, and they may
  // leave it to the ledger too.
  const bool address = r.state == 2 || r.state == 3;
  if (address || !looking_valid_) return count_address(r, phase, term);
  // The record joins the shared transaction before the termination is handled, so the closing
  // record is part of what end_followed passes on.
  followed_.add(r, nullptr, nullptr);
  if (term != P_TERM_NONE) end_followed(r, phase, term);
  for (int i = 0; i < looking_count_; ++i) {
    MasterTargetPair& p = pairs[looking_[i].m][looking_[i].t];
    if (!p.may_skip(r, term)) look(p, r, phase, term, looking_[i].how);
  }
  // Comes after the pairs, because look brings a pair up to the ledger and then counts the record
  // itself. Added earlier, the record would already be in the ledger that catch_up reads.
  ledger_.add(r, phase);
}

// The order matters: catch_up covers the records the pair left out, count tests this one, and took
// tells the pair that it has dealt with it, before the caller adds it to the ledger.
int PerformanceData::look(MasterTargetPair& p, perform_data_type& r, p_state_type phase,
                          p_term_type term, p_override_type how) {
  p.catch_up(ledger_);
  const int hit = p.count(r, phase, term, how);
  p.took(r);
  return hit;
}

// Each follower ends with its own test but from the same transaction, so followed_ is ended and
// cleared only when all of them have read it.
void PerformanceData::end_followed(perform_data_type& r, p_state_type phase, p_term_type term) {
  for (int i = 0; i < follower_count_; ++i) {
    MasterTargetPair& p = pairs[followers_[i].m][followers_[i].t];
    p.catch_up(ledger_);
    p.end_shared(r, phase, term, followers_[i].how, followed_);
    p.took(r);
  }
  followed_.end(term, nullptr);
  followed_.clear_added();
}

void PerformanceData::count_address(perform_data_type& r, p_state_type phase, p_term_type term) {
  const int m_count = master_count, t_count = target_count;
  const bool address = r.state == 2 || r.state == 3;
  // The follower list is about to be rebuilt, so the old followers must get their part of the
  // shared transaction first.
  hand_over();
  follower_count_ = 0;
  looking_count_ = 0;
  looking_valid_ = true;
  // Returns the pair's hit even when the record is skipped, because the tests chosen for the
  // "Other" pairs depend on it. The pair is then put into one of the two lists, or into neither
  // when it need not see the records before the next address phase.
  const auto count = [&](int m, int t, p_override_type how) {
    MasterTargetPair& p = pairs[m][t];
    const bool skip = address ? p.skips_address(r, how, ledger_) : p.may_skip(r, term);
    const int hit = skip ? p.hit : look(p, r, phase, term, how);
    if (p.hit && p.shares()) {
      followers_[follower_count_++] = {m, t, how};
    } else if (p.watching()) {
      looking_[looking_count_++] = {m, t, how};
    }
    return hit;
  };
  int hits[kRecords] = {};
  int all_hits = 0;
  // Configured records come first in pairs, then "Other", then "All": with four masters m is 0 and
  // 1 for configured ones, 2 for "Other" and 3 for "All". These pairs must be counted first, as
  // their hits decide what "Other" may take.
  for (int t = 0; t < t_count - 2; ++t) {
    int sum = 0;
    for (int m = 0; m < m_count - 2; ++m) {
      const int h = count(m, t, P_OVERRIDE_MASTER_TARGET);
      sum += h;
      hits[m] += h;
    }
    // "Other" gets the transaction only if no configured master matched it for this target, so a
    // transaction is not shown under both.
    if (m_count > 1) count(m_count - 2, t, sum > 0 ? P_OVERRIDE_NEVER : P_OVERRIDE_ANY_MASTER);
    all_hits += count(m_count - 1, t, P_OVERRIDE_ANY_MASTER);
  }
  // The "Other" target works the same way: a master gets P_OVERRIDE_NEVER here if one of its
  // configured targets was hit, and all_hits does the same for the "All" master.
  if (t_count > 1) {
    int sum = 0;
    for (int m = 0; m < m_count - 2; ++m)
      sum += count(m, t_count - 2, hits[m] > 0 ? P_OVERRIDE_NEVER : P_OVERRIDE_ANY_TARGET);
    if (m_count > 1)
      count(m_count - 2, t_count - 2,
            sum == 0 && all_hits == 0 ? P_OVERRIDE_ANY : P_OVERRIDE_NEVER);
    count(m_count - 1, t_count - 2, all_hits > 0 ? P_OVERRIDE_NEVER : P_OVERRIDE_ANY);
  }
  // The "All" targets: configured masters are tested first, and "Other" takes what none of them
  // hit. The size checks keep m_count - 2 from becoming -1 when only "All" exists.
  if (m_count > 1) {
    int sum = 0;
    for (int m = 0; m < m_count - 2; ++m) sum += count(m, t_count - 1, P_OVERRIDE_ANY_TARGET);
    count(m_count - 2, t_count - 1, sum > 0 ? P_OVERRIDE_NEVER : P_OVERRIDE_ANY);
  }
  count(m_count - 1, t_count - 1, P_OVERRIDE_ANY);
  // Needs the transactions as the pairs hold them after looking at this record, so it cannot run
  // before the last count.
  restart_followed();
  ledger_.add(r, phase);
}

// Followers hold their latest records only in followed_, so hand_over must run before the pairs
// settle. An upload error also comes through here, which keeps the partial pair results.
void PerformanceData::settle_pairs() {
  hand_over();
  for (int m = 0; m < master_count; ++m)
    for (int t = 0; t < target_count; ++t) {
      pairs[m][t].catch_up(ledger_);
      pairs[m][t].settle(ledger_);
    }
}

const char* PerformanceData::restart_and_calc(int continue_run, int32_t* aborted, Prop*) {
  if (aborted) *aborted = 0;
  if (continue_run) {
    for (int m = 0; m < master_count; ++m)
      for (int t = 0; t < target_count; ++t) pairs[m][t].reset_hitflag_only();
    ++run_number;
  } else {
    run_number = 1;
    for (LongZ* v :
         {&total_clocks, &addr_clocks, &wait_clocks, &data_clocks, &transferred_bytes,
          &retry_addr_clocks, &retry_wait_clocks, &data64_clocks, &data64_refused_clocks})
      *v = LongZ();
  }
  for (int i = 0; i < kInterruptLines; ++i) int_count[i] = int_latency[i] = LongZ();
  // Lines in the order they were asserted, -1 for a free slot; an acknowledge cycle is credited to
  // the line at ring_read.
  int ring[kInterruptLines] = {-1, -1, -1, -1};
  int ring_read = 0, ring_write = 0;
  uint32_t pending = 0;  // a bit per interrupt line
  uint64_t latency[kInterruptLines] = {};
  // INTx# lines are active low, so 0xF means none asserted, and a line already low in the first
  // record counts as a new interrupt.
  int levels = 0xF;

  Data_Container* cache = analyzer ? analyzer->give_data_container() : nullptr;
  if (!cache) {
    total_clocks = LongZ();
    return kUploadError;
  }
  cache->start_records(0);
  cache->trigger_figures(nullptr, &samples_analysed, nullptr);
  if ((cache->sq_flag() & kPerformanceMode) == 0) return kNoPerformanceData;
  // May lower samples_analysed, which from here on limits the loop and is the base of the line
  // numbers, so it has to follow trigger_figures.
  const EndCondition end = ReadEnd(settings, samples_analysed);

  // The transaction being followed.
  p_state_type phase = P_STATE_NONE, prev_phase = P_STATE_NONE;
  int data_flag = 0, prev_state = 1, prev_irdy = 1;
  uint32_t address = 0, command = 0;
  bool address_seen = false;
  // Clocks and bytes wait here until the termination shows whether they belong to the retry totals
  // or the normal ones.
  LongZ tx_addr, tx_wait, tx_data, tx_data64, tx_refused, tx_bytes;

  ledger_ = PairLedger();
  for (int m = 0; m < master_count; ++m)
    for (int t = 0; t < target_count; ++t) pairs[m][t].join(ledger_);
  // Forces the first record through count_address whatever its state, so the lists are built anew
  // for this run.
  looking_valid_ = false;
  follower_count_ = 0;

  perform_data_type r;
  r.state = 1;
  r.int_bits = 0xF;
  r.arb_bits = 0;
  prev_arb_bits = 0;
  uint32_t remaining = samples_analysed;
  while (remaining > 0) {
    int consumed = 0;
    const int rc = cache->next_record(r, consumed, run_number, settings);
    --remaining;
    // The loop is not left at once: this record is still counted, and the run then ends through
    // settle_pairs like a full one.
    if (rc == kCancelled) {
      remaining = 0;
      if (aborted) *aborted = 1;
    } else if (rc != 0) {
      settle_pairs();
      total_clocks = LongZ();
      return kUploadError;
    }
    if (r.state == 0) continue;
    // One line was taken off above, the rest follows here: a record of 3 lines takes 10 remaining
    // to 9 and then 7. The test stops the unsigned count at 0.
    if (consumed > 1)
      remaining = remaining > uint32_t(consumed - 1) ? remaining - (consumed - 1) : 0;
    const LongZ c(r.clocks);
    total_clocks += c;

    if (r.int_bits != levels) {
      for (int i = 0; i < kInterruptLines; ++i) {
        // Only a change from high to low counts: from 0xF to 0xD, bit 1 fell, so INTB# gets one
        // interrupt.
        if (!((levels >> i) & 1) || ((r.int_bits >> i) & 1)) continue;
        ++int_count[i];
        pending |= 1u << i;
        // A fifth waiting interrupt takes the oldest slot.
        ring[ring_write] = i;
        ring_write = (ring_write + 1) % kInterruptLines;
        latency[i] = 0;
      }
      levels = r.int_bits;
    }

    switch (r.state) {
      case 1:
        phase = P_STATE_NONE;
        data_flag = 0;
        break;
      case 2:
      case 3:
      case 4:
        // State 4 adds address clocks and sets the command, but keeps the address and opens no
        // bus-activity entry.
        if (r.state != 4) {
          address = r.ad;
          address_seen = true;
          // A transaction still open here never terminated, so its address clocks are dropped; its
          // other sums are cleared below.
          if (phase != P_STATE_NONE) tx_addr = LongZ();
          if (r.cbe == kIntAck && ring[ring_read] >= 0) {
            const int line = ring[ring_read];
            pending &= ~(1u << line);
            // The classic buckets are floor(log2 latency), one below the
            // shared power-of-two rule: halving the value gives them.
            const uint64_t l = latency[line] > 0xFFFFFFFFu ? 0xFFFFFFFFu : latency[line];
            if (int_latency_chart) int_latency_chart->Count(line, static_cast<uint32_t>(l) >> 1);
            ring[ring_read] = -1;
            ring_read = (ring_read + 1) % kInterruptLines;
          }
          // Once the table is full, later transactions are still analysed but get no entry.
          if (busact_lines < kBusActEntries) {
            busact_clock_msw[busact_lines] = total_clocks.msw();
            busact_clock_lsw[busact_lines] = total_clocks.lsw();
            busact_first_line[busact_lines] = static_cast<int32_t>(samples_analysed - remaining);
            ++busact_lines;
          }
        }
        phase = P_STATE_ADDRESS;
        command = static_cast<uint32_t>(r.cbe);
        data_flag = 0;
        tx_addr += c;
        tx_wait = tx_data = tx_data64 = tx_refused = tx_bytes = LongZ();
        break;
      case 5:
        // Directly after a data phase this state ends the tracking, while state 6 goes on as a
        // wait.
        if (phase == P_STATE_ADDRESS || phase == P_STATE_WAIT) {
          phase = P_STATE_WAIT;
          tx_wait += c;
        } else {
          phase = P_STATE_NONE;
        }
        break;
      case 6:
        if (phase != P_STATE_NONE) {
          phase = P_STATE_WAIT;
          tx_wait += c;
        }
        break;
      case 7:
      case 8:
        if (phase != P_STATE_NONE) {
          phase = P_STATE_DATA;
          data_flag = 1;
          tx_data += c;
          // REQ64# and ACK64# are active low: both 0 is a 64-bit transfer, a request without
          // acknowledge a refused one. Both are also part of tx_data.
          if (r.req64 == 0 && r.ack64 == 0) tx_data64 += c;
          if (r.req64 == 0 && r.ack64 == 1) tx_refused += c;
          tx_bytes += record_bytes(r);
        }
        break;
      default:
        break;
    }

    // The pending interrupts whose line is still asserted.
    for (uint32_t m = pending & ~static_cast<uint32_t>(levels); m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      int_latency[i] += c;
      latency[i] += as_u64(c);
    }

    const p_term_type term = DetectTermination(r.frame, r.devsel, r.stop, data_flag, phase,
                                               prev_phase, r.state, prev_state, prev_irdy);
    prev_phase = phase;
    prev_irdy = r.irdy;
    prev_state = r.state;
    // The phase is reset below when a transaction ends, but the pairs need the one this record was
    // in.
    const p_state_type counted_phase = phase;
    // A retry moves no data, so only address and wait clocks are booked. tx_addr must be cleared
    // by hand, since the address case adds to it.
    if (term == P_TERM_RETRY) {
      retry_addr_clocks += tx_addr;
      retry_wait_clocks += tx_wait;
      tx_addr = LongZ();
      phase = P_STATE_NONE;
    } else if (term != P_TERM_NONE) {
      addr_clocks += tx_addr;
      wait_clocks += tx_wait;
      data_clocks += tx_data;
      data64_clocks += tx_data64;
      data64_refused_clocks += tx_refused;
      transferred_bytes += tx_bytes;
      tx_addr = LongZ();
      phase = P_STATE_NONE;
    }
    count_pairs(r, counted_phase, term);
    // The matching record is counted before the run stops. address_seen keeps the initial address
    // 0 from matching an end address of 0 before any address phase.
    if (end.at_address && address_seen && address == end.address && command == end.command) break;
    prev_arb_bits = r.arb_bits;
  }
  settle_pairs();
  return nullptr;
}
