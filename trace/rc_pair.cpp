/*
 * Collects the finished sequences that belong to one requester and one completer, and turns the
 * sums into the ratios used by the report tables and charts. A pair is bound by set and starts
 * collecting with setmode, which creates the measure and the charts; count then filters each
 * sequence through Matches and adds it through Accumulate. The const methods only read these sums.
 * Many of them divide by cyclecount, which is cleared here but never summed, so it must be filled
 * in from outside before the ratios mean anything.
 */
#include "trace/rc_pair.h"

namespace {

constexpr int kChartMax = 4096;
constexpr int kTopEntries = 10;
constexpr int kEffRows = 3;
constexpr int kBurstTermRows = 3;
constexpr int kBurstTermStep = 128;
constexpr int kLatencyRows = 4;
constexpr int kSeqlenRows = 2;

// The commands the usage charts show, in their order.
constexpr int kChartCodes[8] = {2, 3, 6, 7, 10, 11, 14, 15};

// Commands and completers are both translated into these codes, so that Matches can compare the
// two directly.
constexpr int32_t kSpaceAny = 0;
constexpr int32_t kSpaceIo = 2;
constexpr int32_t kSpaceMemory = 4;
constexpr int32_t kSpaceNone = 15;

// Space codes as a command addresses them; configuration commands share the
// code of "any".
int32_t CommandSpace(int command) {
  switch (command) {
    case 2:
    case 3:
      return kSpaceIo;
    case 6:
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
      return kSpaceMemory;
    case 10:
    case 11:
      return kSpaceAny;
    // Other commands, such as 12, address no space and can match only a completer that accepts any
    // space.
    default:
      return kSpaceNone;
  }
}

int32_t CompleterSpace(const completer_data_type* completer) {
  switch (completer ? completer->space : COMPLETER_SPACE_NONE) {
    case COMPLETER_SPACE_MEMORY:
      return kSpaceMemory;
    case COMPLETER_SPACE_IO:
      return kSpaceIo;
    case COMPLETER_SPACE_ANY:
      return kSpaceAny;
    default:
      return kSpaceNone;
  }
}

double D(LongZ v) { return static_cast<double>(v); }

// A chart that does not exist yet reads as 0, so the chart methods can be called before setmode.
double Cell(const std::unique_ptr<ChartClass>& chart, int row, int bucket) {
  return chart ? D(chart->GetLongZ(row, bucket)) : 0.0;
}

double Total(const std::unique_ptr<ChartClass>& chart) {
  return chart ? D(chart->GetTotal()) : 0.0;
}

template <int Rows, int Columns>
void Clear(LongZ (&table)[Rows][Columns]) {
  for (auto& row : table) {
    for (LongZ& cell : row) cell = LongZ();
  }
}

void Fill(double* out, int n, double value) {
  for (int i = 0; i < n; ++i) out[i] = value;
}

}  // namespace

// Leaves the pair unbound and without a measure, so count ignores sequences until set and setmode
// have been called again.
void RequesterCompleterPair::reset() {
  measure.reset();
  split_overhead = LongZ();
  overhead = LongZ();
  split_multi = LongZ();
  split_single = LongZ();
  split_count = LongZ();
  split_data = LongZ();
  split_latency = LongZ();
  split_length = LongZ();
  sequences = LongZ();
  cyclecount = LongZ();
  Clear(cmd_stat);
  Clear(term_distri);
  Clear(overhead_distri);
  bc_seq_chart.reset();
  bc_trans_chart.reset();
  eff_chart.reset();
  burst_term_chart.reset();
  latency_chart.reset();
  seqlen_chart.reset();
  mode = P_M_T_NOT_SELECTED;
  prop = nullptr;
  toplist.reset();
  hitflag = 0;
  requester = nullptr;
  completer = nullptr;
  bus_speed = 33.3;
  bus_width = 32;
  // Has to agree with the width above: 32 bits divided by 8.
  bytes_per_clock = 4.0;
}

// Keeps pointers to the two entries, not copies, so they must stay in place while the pair is in
// use. The completer's address and size are read anew for each sequence, but its space is
// translated once here; a later change of the space needs another set. The mode is cleared, so
// setmode comes after set.
void RequesterCompleterPair::set(Prop* settings, requester_data_type* requester_entry,
                                 completer_data_type* completer_entry, double speed, int width) {
  prop = settings;
  requester = requester_entry;
  completer = completer_entry;
  bus_speed = speed;
  bus_width = width;
  cmd_space = CompleterSpace(completer_entry);
  bytes_per_clock = width / 8.0;
  mode = P_M_T_NOT_SELECTED;
}

// Replaces the measure, the top list and all charts, which discards what they held. Plain counters
// and tables such as sequences and cmd_stat are kept, since only reset clears them.
void RequesterCompleterPair::setmode(p_m_t_task new_mode) {
  mode = new_mode;
  // Without a selected mode the charts are still created, only switched off, because Accumulate
  // uses them without a null check. The measure is created too, so the table figures are counted
  // for such pairs as well.
  const int cells = mode == P_M_T_NOT_SELECTED ? ChartClass::kSwitchedOff : ChartClass::kLongZCells;
  const auto log_chart = [cells](int rows) {
    return std::make_unique<ChartClass>(0, kChartMax, 1, ChartClass::kPowerOfTwo, rows, cells);
  };
  toplist = std::make_unique<TopList>(kTopEntries);
  bc_seq_chart = log_chart(kCommands);
  bc_trans_chart = log_chart(kCommands);
  eff_chart = log_chart(kEffRows);
  // Linear, unlike the other charts: 0 to 4096 in steps of 128 makes 32 steps.
  burst_term_chart = std::make_unique<ChartClass>(0, kChartMax, kBurstTermStep, ChartClass::kLinear,
                                                  kBurstTermRows, cells);
  latency_chart = log_chart(kLatencyRows);
  seqlen_chart = log_chart(kSeqlenRows);
  measure = std::make_unique<MeasureClass>();
}

// Returns 1 when the sequence was counted and 0 otherwise, and leaves the same value in hitflag.
// seqmeasure points into the sequence, so it is valid only as long as the sequence lives.
int RequesterCompleterPair::count(SequenceClass* sequence, p_override_type override_, LongZ) {
  hitflag = 0;
  seqmeasure = sequence ? sequence->measure.get() : nullptr;
  // Nothing is counted before setmode has created the measure.
  if (!seqmeasure || !measure || !Matches(*seqmeasure, override_)) return 0;
  hitflag = 1;
  Accumulate(*seqmeasure);
  return hitflag;
}

// The override names the side that is not tested. The direction still counts when only one side is
// free, but P_OVERRIDE_ANY ignores it as well. A missing requester or completer matches nothing
// unless its test is left out.
bool RequesterCompleterPair::Matches(const MeasureClass& s, p_override_type override_) const {
  const bool requester_match = requester && requester->id.SameFunction(s.sequence_id);
  // The lowest command bit tells writes from reads: 6 is a memory read, 7 a memory write.
  const bool write = (s.cbe_command & 1) != 0;
  const bool direction_match = mode == P_M_T_READ ? !write : mode == P_M_T_WRITE ? write : true;
  bool completer_match = false;
  if (completer) {
    // The range excludes its end: address 0x1000 with size 0x100 takes 0x1000 to 0x10FF, and size
    // 0 takes nothing.
    const int32_t space = CommandSpace(s.command);
    // A difference, so that a range reaching the top of the address space
    // cannot wrap.
    const bool in_range =
        s.address >= completer->address && s.address - completer->address < completer->size;
    // A completer for any space takes every command in its range. Configuration commands carry
    // that same code, so they match no memory or I/O completer.
    completer_match =
        in_range && (cmd_space == kSpaceAny || (space == cmd_space && space != kSpaceNone));
  }
  switch (override_) {
    case P_OVERRIDE_REQUESTER_COMPLETER:
      return requester_match && completer_match && direction_match;
    case P_OVERRIDE_ANY_REQUESTER:
      return completer_match && direction_match;
    case P_OVERRIDE_ANY_COMPLETER:
      return requester_match && direction_match;
    case P_OVERRIDE_ANY:
      return true;
    default:
      return false;
  }
}

// Relies on the measure and the charts, which setmode creates together; count checks the measure
// before it calls this.
void RequesterCompleterPair::Accumulate(const MeasureClass& s) {
  ++sequences;
  MeasureClass& m = *measure;
  m.transaction_count += s.transaction_count;
  m.multi_transaction += s.multi_transaction;
  m.byte_lanes += s.byte_lanes;
  m.bytes += s.bytes;
  m.addr_clocks += s.addr_clocks;
  m.wait_clocks += s.wait_clocks;
  m.data_clocks += s.data_clocks;
  m.recover_clocks += s.recover_clocks;
  m.term_clocks += s.term_clocks;
  for (int k = 0; k < MeasureClass::kPhaseSizes; ++k) {
    m.data_phases_by_bytes[k] += s.data_phases_by_bytes[k];
  }
  m.data64_clocks += s.data64_clocks;
  m.data64_refused_clocks += s.data64_refused_clocks;
  m.sequence_length += s.sequence_length;
  // values[i] belongs to kKinds[i], so the order here must fit the indices used below.
  static constexpr p_measureclass_tasktype kKinds[] = {P_MEAS_IDLE, P_MEAS_REQ_OVERHEAD,
                                                       P_MEAS_COMPL_OVERHEAD, P_MEAS_FIRST_ADDR,
                                                       P_MEAS_FIRST_WAITS};
  LongZ values[5];
  s.GetValues(kKinds, 5, values);
  m.idle_before += values[0];

  const LongZ requester_overhead = values[1];
  const LongZ completer_overhead = values[2];
  if (s.is_split) {
    int completions = 0;
    for (const AddTransactionMeasureClass* r = s.more.get(); r; r = r->next.get()) {
      if (r->command == PCIX_CMD_SPLIT_COMPLETION) ++completions;
    }
    ++split_count;
    // A split without any completion in its chain counts as single, so split_single and
    // split_multi always add up to split_count.
    ++(completions > 1 ? split_multi : split_single);
    // The first transaction's address and waits are ordinary overhead; the
    // rest is what the split adds.
    const LongZ first = values[3] + values[4];
    // Moves clocks between two sums without changing their total: overheads of 6 and 14 with 5
    // clocks for the first address and waits add 15 here and 5 to overhead.
    split_overhead += requester_overhead + completer_overhead - first;
    overhead += first;
    split_data += s.data_clocks;
    split_latency += s.first_word_latency;
    split_length += s.sequence_length;
  } else {
    overhead += requester_overhead + completer_overhead;
  }
  s.AddToOverheadDistriArray(overhead_distri);

  // Protects the table index. A command outside the range has already been added to the totals
  // above.
  if (s.command >= 0 && s.command < kCommands) {
    LongZ(&stat)[5] = cmd_stat[s.command];
    // Columns of cmd_stat: 0 overhead clocks, 1 data clocks, 2 bytes, 3 split sequences, 4 64-bit
    // data clocks. Cmd_usage reads the first two.
    stat[0] += s.addr_clocks + s.wait_clocks + s.term_clocks + s.recover_clocks;
    stat[1] += s.data_clocks;
    stat[2] += s.bytes;
    stat[3] += LongZ(s.is_split);
    stat[4] += s.data64_clocks;
  }

  s.AddToBCOverCommandChart(*bc_seq_chart, 0);
  s.AddToBCOverCommandChart(*bc_trans_chart, 1);
  // All three rows are sorted by the sequence's byte count and hold bytes, data clocks and busy
  // clocks. Burst_usage divides the rows by each other, so they must use the same key.
  eff_chart->Add(0, s.bytes, s.bytes);
  eff_chart->Add(1, s.bytes, s.data_clocks);
  eff_chart->Add(2, s.bytes, s.BusyClocks());
  s.AddToBurstTermChartAndTermDistriArray(*burst_term_chart, term_distri);
  latency_chart->Add(0, s.first_word_latency, LongZ(1u));
  seqlen_chart->Add(0, s.sequence_length, LongZ(1u));
  toplist->Insert(s.command, s.address, s.first_word_latency, LongZ(), s.first_word_latency);
}

double RequesterCompleterPair::throughput(double seconds) const {
  // Written as a negated comparison so that a NaN is refused along with zero and negative times.
  if (!measure || !(seconds > 0)) return 0;
  return D(measure->bytes) / seconds / 1048576.0;
}

// Percent of what the busy clocks could have carried at full width. 0 also stands for "nothing to
// measure", and PrintTable relies on that before it divides.
double RequesterCompleterPair::efficiency() const {
  if (!measure) return 0;
  const double bytes = D(measure->bytes);
  const double busy = D(measure->BusyClocks());
  if (bytes == 0 || busy == 0 || !(bytes_per_clock > 0)) return 0;
  return bytes / busy / bytes_per_clock * 100.0;
}

double RequesterCompleterPair::utilization() const {
  const double cc = D(cyclecount);
  if (!measure || cc == 0) return 0;
  return D(measure->BusyClocks()) / cc * 100.0;
}

void RequesterCompleterPair::PCI_util(double* idle, double* ovh, double* split, double* dat) const {
  // Without a measure the outputs stay as the caller set them. With a measure but no clocks the
  // result is fully idle.
  if (!measure) return;
  *idle = 1;
  *ovh = 0;
  *split = 0;
  *dat = 0;
  // With 1000 clocks, 100 of overhead, 50 of split overhead and 250 of data, the results are 0.1,
  // 0.05 and 0.25, which leaves 0.6 idle.
  const double cc = D(cyclecount);
  if (cc == 0) return;
  *ovh = D(overhead) / cc;
  *split = D(split_overhead) / cc;
  *dat = D(measure->data_clocks) / cc;
  *idle = 1 - *ovh - *split - *dat;
}

// The used share of the bus capacity over all clocks, idle ones included: 1000 clocks at 32 bits
// could carry 4000 bytes, so 1000 bytes give 0.25.
void RequesterCompleterPair::PCI_throughput(double* used, double* free) const {
  *used = 0;
  *free = 1;
  const double cc = D(cyclecount);
  const int bytes_per_clock_whole = bus_width / 8;
  if (!measure || cc == 0 || bytes_per_clock_whole == 0) return;
  *used = D(measure->bytes) / cc / bytes_per_clock_whole;
  *free = 1 - *used;
}

// The same ratio as efficiency(), but as a fraction from 0 with its remainder to 1.
void RequesterCompleterPair::PCI_eff(double* eff, double* rest) const {
  *eff = 0;
  *rest = 1;
  if (!measure || cyclecount == LongZ()) return;
  const double busy = D(measure->BusyClocks());
  if (busy == 0 || !(bytes_per_clock > 0)) return;
  *eff = D(measure->bytes) / busy / bytes_per_clock;
  *rest = 1 - *eff;
}

// Gives the shares of sequences that were not split, split with at most one completion, and split
// with several. Of 10 sequences with 2 single and 1 multi split, the results are 0.7, 0.2 and 0.1.
void RequesterCompleterPair::PCI_64usage(double* unsplit, double* single, double* multi) const {
  *unsplit = 1;
  *single = 0;
  *multi = 0;
  if (!measure || cyclecount == LongZ() || measure->data_clocks == LongZ()) return;
  const double counted = D(sequences);
  if (counted == 0) return;
  *unsplit = (counted - D(split_count)) / counted;
  *single = D(split_single) / counted;
  *multi = D(split_multi) / counted;
}

void RequesterCompleterPair::Cmd_usage(double* out) const {
  Fill(out, kCmdUsageValues, 0);
  if (cyclecount == LongZ()) return;
  double total = 0;
  // The total starts at code 1 and includes commands the chart does not show, so the shares
  // written below may add up to less than 1.
  for (int code = 1; code < kCommands; ++code) total += D(cmd_stat[code][0]) + D(cmd_stat[code][1]);
  if (total == 0) return;
  for (int j = 0; j < 8; ++j) {
    out[2 * j] = D(cmd_stat[kChartCodes[j]][0]) / total;
    out[2 * j + 1] = D(cmd_stat[kChartCodes[j]][1]) / total;
  }
  // Two fixed values after the eight pairs; they are not measured and are written only when there
  // is something to show.
  out[16] = 0.002;
  out[17] = 0.002;
}

void RequesterCompleterPair::Burst_usage(double* out) const {
  if (!measure) return;
  Fill(out, kBurstUsageValues, 0);
  const double busy = D(measure->BusyClocks());
  if (cyclecount == LongZ() || busy == 0) return;
  const double data = D(measure->data_clocks);
  // Three values per bucket: its share of all data clocks, its share of all busy clocks, and the
  // efficiency within the bucket. The last is a ratio of its own and does not add up across
  // buckets.
  for (int i = 0; i < kLogBuckets; ++i) {
    const double bucket_busy = Cell(eff_chart, 2, i);
    out[3 * i] = data == 0 ? 0 : Cell(eff_chart, 1, i) / data;
    out[3 * i + 1] = bucket_busy / busy;
    out[3 * i + 2] = bucket_busy == 0 || !(bytes_per_clock > 0)
                         ? 0
                         : Cell(eff_chart, 0, i) / bucket_busy / bytes_per_clock;
  }
}

void RequesterCompleterPair::CmdOverBurst_usage(double* out) const {
  Fill(out, kCmdOverBurstValues, 0);
  // The total covers the chart as a whole, so each value is a share of everything counted, not of
  // its bucket or command.
  const double total = Total(bc_seq_chart);
  if (total == 0) return;
  for (int i = 0; i < kLogBuckets; ++i) {
    for (int j = 0; j < 8; ++j) out[8 * i + j] = Cell(bc_seq_chart, kChartCodes[j], i) / total;
  }
}

void RequesterCompleterPair::Latencies(double* out) const {
  Fill(out, kLatencyValues, 0);
  const double total = Total(latency_chart);
  if (cyclecount == LongZ() || total == 0) return;
  for (int i = 0; i < kLogBuckets; ++i) out[i] = Cell(latency_chart, 0, i) / total;
}

void RequesterCompleterPair::FullClocks(double* out) const {
  Fill(out, kFullClocksValues, 0);
  if (cyclecount == LongZ()) return;
  // Buckets past the chart's last read as 0.
  double sum = 0;
  // Divides by the sum of the values shown instead of the chart's total, so the shares add up to 1
  // even if the chart holds more buckets.
  for (int s = 0; s < kFullClocksValues; ++s) sum += Cell(seqlen_chart, 0, s);
  if (sum == 0) return;
  for (int s = 0; s < kFullClocksValues; ++s) out[s] = Cell(seqlen_chart, 0, s) / sum;
}

int RequesterCompleterPair::ConvertPTermToObsterm(p_term_type termination) {
  return pcix_observer_term(termination);
}
