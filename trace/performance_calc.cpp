// The performance calculation: one walk over the trace through the bus-state
// machine, closing each PCI-X transaction into the split-transaction
// processor and counting finished sequences into the pairs.
#include <strings.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hwlayer/prop.h"
#include "trace/logic_analyzer.h"
#include "trace/performance_data.h"

namespace {

const char kUploadError[] =
    "An Error occurred while uploading data. Please check connection and try again.";
const char kAbortedByUser[] = "Performance measures aborted by user ...";
const char kChangeTo32[] = "Please change to 32-Bit Mode !";
const char kChangeTo64[] = "Please change to 64-Bit Mode !";
const char kNoPerformanceBit[] =
    "No performance-bit set. Are you sure the trace/wfm-file was recorded with performance "
    "settings ?";

constexpr int kScanCancelled = 100;

enum BusState : int {
  BS_IDLE = 1,
  BS_DAC_ADDRESS = 2,
  BS_ADDRESS = 3,
  BS_UPPER_ADDRESS = 4,
  BS_ATTRIBUTE = 5,
  BS_RESPONSE = 6,
  BS_WAIT = 7,
  BS_DATA = 8,
  BS_RECOVER = 9,
  BS_DECODING = 10,
  BS_TERMINATION = 11,
};

// States of the machine between lines.
enum MachineState : int {
  ST_NONE = 0,
  ST_ADDRESS = 1,
  ST_ATTRIBUTE = 2,
  ST_RESPONSE = 3,
  ST_WAITING = 4,
  ST_DATA = 5,
  ST_RECOVERED = 6,
  ST_TERMINATING = 8,
};

constexpr int kCmdMemWrite = 7;
constexpr int kCmdMemReadBlock = 8;
constexpr int kCmdMemReadBlock2 = 14;

// The defaults walk the whole trace; stop_command stays 2 when an Address setting leaves out its
// command.
struct EndCondition {
  bool stop_at_address = false;
  int stop_command = 2;
  LongZ stop_address;
  bool sample_limit = false;
  long samples = 0;
};

// "SampleNum,<count>", "Address,<unused>,<command>,<hex address>" or the
// whole trace.
EndCondition ReadEndCondition(Prop* settings) {
  EndCondition end;
  const char* value = settings ? settings->get("PerfSetup.Settings.End") : nullptr;
  if (!value) return end;
  std::string fields[4];
  int n = 0;
  // The fourth comma makes n 4 and ends the loop, so fields[n] stays in range and further fields
  // are dropped.
  for (const char* p = value; *p && n < 4; ++p) {
    if (*p == ',') {
      ++n;
    } else {
      fields[n] += *p;
    }
  }
  const int count = n + 1;
  if (strcasecmp(fields[0].c_str(), "SampleNum") == 0 && count > 1) {
    end.sample_limit = true;
    end.samples = std::strtol(fields[1].c_str(), nullptr, 10);
  } else if (strcasecmp(fields[0].c_str(), "Address") == 0) {
    end.stop_at_address = true;
    if (count > 2) end.stop_command = static_cast<int>(std::strtol(fields[2].c_str(), nullptr, 10));
    if (count > 3) {
      const unsigned long long a = std::strtoull(fields[3].c_str(), nullptr, 16);
      end.stop_address = LongZ(static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(a));
    }
  }
  return end;
}

// Byte enables are active low, so the zeros are counted: 1100 binary gives 2 bytes.
uint32_t ZeroBits4(int32_t be) { return 4 - std::popcount(static_cast<uint32_t>(be) & 15u); }

uint32_t Low32(LongZ v) { return v.lsw(); }

}  // namespace

// One run's machine state over the records of the scan.
class PerformanceData::Scan {
 public:
  explicit Scan(PerformanceData& d) : d_(d) {}

  // Runs the state machine on one record; false when the line does not fit.
  bool step(const perform_data_type& rec, uint32_t remaining) {
    // Each case checks the states its phase may follow; the caller answers a false with invalid(),
    // which drops the transaction gathered so far.
    MeasureClass& m = *d_.current_measure;
    const LongZ clocks = rec.clocks;
    switch (rec.phase) {
      case BS_IDLE:
        state_ = ST_NONE;
        return true;
      case BS_DAC_ADDRESS:
      case BS_ADDRESS:
        // A transaction that went idle without a termination is still open here, so this address
        // is refused and both are dropped.
        if (state_ != ST_NONE || open_) return false;
        open_ = true;
        m.start_line = LongZ(static_cast<uint32_t>(d_.trace_lines) - remaining);
        m.start_clock = d_.cycle_count;
        req64_ = rec.req64 == 0;
        m.address = LongZ(rec.ad);
        address_phase(rec);
        state_ = ST_ADDRESS;
        return true;
      case BS_UPPER_ADDRESS:
        if (state_ != ST_ADDRESS) return false;
        address_phase(rec);
        return true;
      case BS_ATTRIBUTE:
        if (state_ != ST_ADDRESS) return false;
        m.addr_clocks += clocks;
        attribute_phase(rec);
        state_ = ST_ATTRIBUTE;
        return true;
      case BS_DECODING:
        if (state_ != ST_ATTRIBUTE) return false;
        m.wait_clocks += clocks;
        return true;
      case BS_RESPONSE:
        if (state_ != ST_ATTRIBUTE) return false;
        m.wait_clocks += clocks;
        state_ = ST_RESPONSE;
        return true;
      case BS_WAIT:
        if (state_ != ST_RESPONSE && state_ != ST_WAITING) return false;
        m.wait_clocks += clocks;
        state_ = ST_WAITING;
        return true;
      case BS_DATA:
        if (state_ != ST_RESPONSE && state_ != ST_WAITING && state_ != ST_DATA) return false;
        // Runs before state_ becomes ST_DATA, because data_phase() recognises the first data phase
        // by the state still being response or waiting.
        data_phase(rec);
        m.data_clocks += clocks;
        if (req64_) (rec.tran64 ? m.data64_clocks : m.data64_refused_clocks) += clocks;
        state_ = ST_DATA;
        return true;
      case BS_RECOVER:
        if (state_ != ST_DATA) return false;
        m.recover_clocks += clocks;
        state_ = ST_RECOVERED;
        return true;
      case BS_TERMINATION:
        if (state_ != ST_RESPONSE && state_ != ST_WAITING && state_ != ST_TERMINATING) return false;
        m.term_clocks += clocks;
        state_ = ST_TERMINATING;
        return true;
      default:
        return false;
    }
  }

  // Idle lines and gaps end a transaction that has its termination.
  void idle() {
    if (closable()) close();
    state_ = ST_NONE;
  }

  void invalid() {
    // The line that did not fit counts as one clock on top of those gathered: 2 address and 3 wait
    // clocks make 6.
    d_.invalid_clocks += LongZ(1u) + HandleInvalidTransaction(d_.current_measure.get());
    open_ = false;
    state_ = ST_NONE;
  }

  void finish() {
    if (closable()) {
      close();
    } else {
      d_.invalid_clocks += HandleInvalidTransaction(d_.current_measure.get());
    }
  }

  // The current line was an accepted attribute phase.
  bool attribute_accepted() const { return attribute_line_; }
  void next_line() { attribute_line_ = false; }

 private:
  bool closable() const {
    const MeasureClass& m = *d_.current_measure;
    // A lone address line has one clock and fails; the attribute phase brings the sum to at least
    // 2.
    return open_ && m.termination >= P_TERM_M_ABORT && m.addr_clocks > LongZ(1u);
  }

  void close() {
    // Start() must read the measure before Reset() clears it. When it returns null, no pair counts
    // anything for this transaction.
    std::unique_ptr<SequenceClass> seq = d_.transaction_processor->Start(d_.current_measure.get());
    d_.current_measure->Reset();
    open_ = false;
    d_.StoreInRequesterCompleterPair(std::move(seq));
  }

  void address_phase(const perform_data_type& rec) {
    MeasureClass& m = *d_.current_measure;
    // A later address phase overwrites this, so after a dual address cycle it holds the command of
    // the upper-address line.
    m.cbe_command = rec.be_lo & 15;
    m.addr_clocks += rec.clocks;
    if (rec.cmd == PCIX_CMD_SPLIT_COMPLETION) m.sequence_id.Set(rec.ad);
    // The word from the first address phase is kept as the lower half: 1000 hex, then 1, gives
    // 1:00001000.
    if (rec.phase == BS_UPPER_ADDRESS) m.address = LongZ(rec.ad, Low32(m.address));
  }

  void attribute_phase(const perform_data_type& rec) {
    MeasureClass& m = *d_.current_measure;
    attribute_line_ = true;
    switch (pcix_command_kind(rec.cmd)) {
      case PCIX_KIND_DWORD: {
        // With be_lo 1100 binary and one clock the count is 2 bytes; a 64-bit transfer adds the
        // lanes enabled in be_hi.
        uint32_t lanes = ZeroBits4(rec.be_lo);
        if (rec.tran64) lanes += ZeroBits4(rec.be_hi);
        m.byte_lanes = LongZ(4u);
        m.byte_count = LongZ(lanes * Low32(rec.clocks));
        break;
      }
      case PCIX_KIND_BURST: {
        // The 12-bit count has its upper four bits in the byte enables and its lower eight in AD:
        // 1 and 10 hex give 272 bytes. Zero stands for 4096.
        const uint32_t n = ((static_cast<uint32_t>(rec.be_lo) & 15u) << 8) + (rec.ad & 255u);
        m.byte_count = LongZ(n == 0 ? 4096u : n);
        break;
      }
      default:
        break;
    }
    if (rec.cmd == PCIX_CMD_SPLIT_COMPLETION) {
      m.completer_id.Set(rec.ad);
      m.bcm = static_cast<int>((rec.ad >> 30) & 1u);
    } else {
      m.sequence_id.Set(rec.ad);
    }
  }

  void data_phase(const perform_data_type& rec) {
    MeasureClass& m = *d_.current_measure;
    const p_term_type t = DetectTermination(rec.term);
    const int kind = pcix_command_kind(rec.cmd);
    if (kind == PCIX_KIND_DWORD) {
      if (t == P_TERM_M_ABORT || t == P_TERM_SPLIT_RESP || t == P_TERM_T_ABORT || t == P_TERM_RETRY)
        return;
      m.bytes = m.byte_count;
      count_phase(m, Low32(m.byte_count), rec.clocks);
      return;
    }
    if (kind != PCIX_KIND_BURST) return;
    const uint32_t lanes = rec.tran64 ? 8u : 4u;
    const bool write = rec.cmd == kCmdMemWrite;
    uint32_t phase = 0;
    uint32_t enabled = 0;
    if (state_ == ST_RESPONSE || state_ == ST_WAITING) {
      // The first data phase covers only the lanes from the start address to the end of the bus
      // word: address 1005 hex on 8 lanes leaves 8 - 5 = 3 bytes.
      phase = lanes - Low32(m.address) % lanes;
      if (write) {
        if (m.byte_count < LongZ(phase)) {
          // The burst ends inside its first word, so its lanes begin at the address offset (mode
          // 2) rather than reaching up to the top lane (mode 1).
          phase = Low32(m.byte_count);
          enabled = ReturnTransferredByteForMemWrite(rec, phase, 2, m.address);
        } else {
          enabled = ReturnTransferredByteForMemWrite(rec, phase, 1, LongZ());
        }
      } else if (m.byte_count < LongZ(phase)) {
        phase = Low32(m.byte_count);
      }
    } else {
      // byte_lanes holds what earlier phases covered. 20 bytes from offset 5 on 8 lanes run as 3,
      // 8, 8 and 1.
      const uint32_t outstanding = Low32(m.byte_count) - Low32(m.byte_lanes);
      phase = outstanding > lanes ? lanes : outstanding;
      if (write) enabled = ReturnTransferredByteForMemWrite(rec, phase, 0, LongZ());
    }
    d_.phase_bytes = LongZ(phase);
    // Returns before byte_lanes advances, so a phase that moved nothing leaves the outstanding
    // count unchanged.
    if (t == P_TERM_M_ABORT || t == P_TERM_T_ABORT || t == P_TERM_RETRY) return;
    if (t == P_TERM_SPLIT_RESP && (rec.cmd == kCmdMemReadBlock || rec.cmd == kCmdMemReadBlock2))
      return;
    const uint32_t moved = write ? enabled : phase;
    m.bytes += LongZ(moved);
    count_phase(m, moved, rec.clocks);
    // Advances by covered lanes, not by bytes moved, since the byte count includes disabled lanes:
    // a write with 6 of 8 enabled adds 6 to bytes but 8 here.
    m.byte_lanes += LongZ(phase);
  }

  static void count_phase(MeasureClass& m, uint32_t bytes, LongZ clocks) {
    if (bytes < MeasureClass::kPhaseSizes) m.data_phases_by_bytes[bytes] += clocks;
  }

  PerformanceData& d_;
  int state_ = ST_NONE;
  // Kept apart from state_, which idle() clears even when the transaction could not be closed.
  bool open_ = false;
  bool req64_ = false;
  bool attribute_line_ = false;
};

p_term_type PerformanceData::DetectTermination(int code) {
  return code >= 0 && code <= 7 ? static_cast<p_term_type>(code + 1) : P_TERM_INVALID;
}

LongZ PerformanceData::HandleInvalidTransaction(MeasureClass* m) {
  const LongZ clocks =
      m->addr_clocks + m->wait_clocks + m->data_clocks + m->recover_clocks + m->term_clocks;
  m->Reset();
  return clocks;
}

uint32_t PerformanceData::ReturnTransferredByteForMemWrite(const perform_data_type& rec, uint32_t n,
                                                           int mode, LongZ address) {
  const uint32_t lanes = rec.tran64 ? 8u : 4u;
  if (n > lanes) n = lanes;
  // The window marks the lanes the phase covers: the lowest n, the highest n in mode 1, or n from
  // the address offset in mode 2. With n 3 on 8 lanes, mode 1 gives E0 hex.
  uint32_t window = (1u << n) - 1u;
  if (mode == 1) window <<= lanes - n;
  if (mode == 2) window <<= address.lsw() % lanes;
  // Enables are active low. With window E0 and be_hi 0100 binary, lane 6 is off, which leaves A0
  // and a result of 2.
  const uint32_t inactive =
      (static_cast<uint32_t>(rec.be_lo) & 15u) | ((static_cast<uint32_t>(rec.be_hi) & 15u) << 4);
  return static_cast<uint32_t>(std::popcount(window & ~inactive & ((1u << lanes) - 1u)));
}

const char* PerformanceData::restart_and_calc(int continue_run, int32_t* aborted,
                                              Prop* pair_settings) {
  // Done for continued runs too, so no half-gathered transaction is carried from one upload into
  // the next.
  current_measure->Reset();
  transaction_processor->Reset();
  if (aborted) *aborted = 0;
  if (continue_run == 0) {
    upload_count = 1;
    cycle_count = LongZ();
  } else {
    for_used_pairs([](RequesterCompleterPair& p) { p.reset_hitflag_only(); });
    ++upload_count;
  }

  Data_Container* cache = analyzer ? analyzer->give_data_container() : nullptr;
  if (!cache) {
    cycle_count = LongZ();
    return kUploadError;
  }
  cache->begin_scan(0);
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  cache->trace_figures(&trigger, &lines, &flags);
  trace_lines = static_cast<int>(lines);
  uint32_t remaining = lines;

  const bool trace64 = (cache->pmode() & 2) != 0;
  if (trace64 != (bus_width == 64)) {
    // The caller sees the question's text too: without a host nobody would.
    const char* text = trace64 ? kChangeTo64 : kChangeTo32;
    cache->ask(text, "Ok", nullptr, nullptr);
    return text;
  }
  if (!(cache->pmode() & 1) && cache->ask(kNoPerformanceBit, "Yes", "No", nullptr) != 1)
    return kAbortedByUser;

  const EndCondition end = ReadEndCondition(settings);
  if (end.sample_limit) {
    // The lines analysed, so that line numbers stay those of the trace.
    const long n = end.samples < 0 ? 0 : end.samples;
    if (static_cast<unsigned long>(n) < remaining) remaining = static_cast<uint32_t>(n);
    trace_lines = static_cast<int>(remaining);
  }

  Scan scan(*this);
  perform_data_type rec{};
  while (remaining > 0) {
    int folded = 0;
    cache->set_scan_upload(1);
    const int status = cache->next_record(&rec, &folded, upload_count, settings);
    cache->set_scan_upload(0);
    if (status == kScanCancelled) {
      // The record in hand is still counted; the last statement of the loop then sets remaining to
      // 0, and the partial results stand.
      if (aborted) *aborted = 1;
    } else if (status != 0) {
      cycle_count = LongZ();
      return kUploadError;
    }
    // The gap has to end the transaction before step() handles the record, as step() itself never
    // closes one.
    if (rec.phase == BS_IDLE || folded > 0) scan.idle();
    if (folded > 1) {
      // The end of the loop takes off one line more: a record of 5 folded lines subtracts 4 here
      // and 1 there. The clamp keeps the unsigned count from wrapping.
      const uint32_t extra = static_cast<uint32_t>(folded - 1);
      remaining = extra < remaining ? remaining - extra : 0;
    }
    scan.next_line();
    if (!scan.step(rec, remaining)) scan.invalid();
    // Refused lines count here as well, so cycle_count covers the whole walk.
    cycle_count += rec.clocks;
    const p_term_type t = DetectTermination(rec.term);
    // Stored now and used later: closable() looks for it when the next idle line or the end of the
    // run comes. A code on an idle line is skipped, as it would mark the fresh measure of a
    // transaction not yet begun.
    if (t != P_TERM_INVALID && t != P_TERM_NONE && rec.phase != BS_IDLE &&
        rec.phase != BS_ADDRESS) {
      current_measure->command = rec.cmd;
      current_measure->termination = t;
    }
    // The row must exist before the transaction closes, or the newcomer's pairs would miss its
    // sequence.
    if (scan.attribute_accepted()) discover_requester(pair_settings);
    if (end.stop_at_address && current_measure->address == end.stop_address &&
        current_measure->cbe_command == end.stop_command) {
      // Makes closable() false, so finish() does not count the transaction that the run stops at.
      current_measure->addr_clocks = LongZ();
      break;
    }
    remaining = status == kScanCancelled || remaining == 0 ? 0 : remaining - 1;
  }
  scan.finish();
  for_used_pairs([this](RequesterCompleterPair& p) { p.SetCyclecount(cycle_count); });
  return nullptr;
}

void PerformanceData::discover_requester(Prop* pair_settings) {
  const SequenceIdClass id = current_measure->sequence_id;
  bool known = false;
  // Row 0 is All Requesters and is not compared. The loop goes on after a match, so duplicate rows
  // are marked too.
  for (int r = 1; r < requester_count; ++r) {
    if (requesters[r].id.SameFunction(id)) {
      requesters[r].found = 1;
      known = true;
    }
  }
  // A full table counts the newcomer under All Requesters only.
  if (known || requester_count >= kMaxRequesters) return;
  const int index = requester_count++;
  requester_data_type& entry = requesters[index];
  entry = requester_data_type{};
  entry.id = id;
  std::snprintf(entry.name, sizeof entry.name, "Req_%d", index);
  entry.found = 1;
  for (uint32_t n = 1; n <= kSettingKeys && !entry.user_defined; ++n) {
    requester_data_type key;
    if (FindReqIdInVrnProp(n, &key) && key.id.SameFunction(id)) entry.user_defined = 1;
  }
  for (int c = 0; c < completer_count; ++c) bind_pair(index, c, pair_settings, P_M_T_READ_WRITE);
}

void PerformanceData::StoreInRequesterCompleterPair(std::unique_ptr<SequenceClass> seq) {
  if (!seq) return;
  // The sequence is destroyed once this call ends, so count() must not keep the pointer.
  SequenceClass* s = seq.get();
  for (int r = 0; r < requester_count; ++r) {
    int matched = 0;
    for (int c = 0; c < completer_count; ++c) {
      RequesterCompleterPair& p = pairs[r][c];
      // Columns from 2 on are the configured completers, and each is tried even after another has
      // matched.
      if (c > 1) {
        matched += p.count(s, r > 0 ? P_OVERRIDE_REQUESTER_COMPLETER : P_OVERRIDE_ANY_REQUESTER,
                           cycle_count);
      } else if (c == 0) {
        p.count(s, r > 0 ? P_OVERRIDE_ANY_COMPLETER : P_OVERRIDE_ANY, cycle_count);
      }
    }
    // Column 1, Other Completer, takes what no configured completer matched, so it has to wait
    // until the whole row was tried.
    if (completer_count > 1 && matched == 0)
      pairs[r][1].count(s, r > 0 ? P_OVERRIDE_ANY_COMPLETER : P_OVERRIDE_ANY, cycle_count);
  }
}
