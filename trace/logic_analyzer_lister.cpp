// The analyzer's lister path over the inverse assembler: window search,
// disassembly, transaction building and the column layouts of the settings.
#include <algorithm>
#include <vector>

#include "hwlayer/prop.h"
#include "trace/debug_line.h"
#include "trace/functionptr.h"
#include "trace/lister_columns.h"
#include "trace/logic_analyzer.h"
#include "trace/transaction_builder.h"

namespace {

constexpr uint32_t kDebug = 0x8000;
constexpr uint32_t kMinWindow = 50;

// The analyzer's trace as seen by the inverse assembler.
class AnalyzerSource : public InvasmSource {
 public:
  AnalyzerSource(LogicAnalyzer& la, Data_Container& cache, int phase_label)
      : la_(la), cache_(cache), phase_(phase_label) {}
  int label_count() const override { return cache_.label_count(); }
  const char* label_name(int label) const override { return cache_.labels()[label].name; }
  bool value(int label, uint32_t line, uint32_t* v) override {
    return cache_.lookup(label, line, v) == 0;
  }
  bool phase(uint32_t line, uint32_t* v) override { return cache_.lookup(phase_, line, v) == 0; }
  bool gap(uint32_t line, InvasmGap* gap) override {
    uint32_t words[2] = {};
    uint32_t* sample = words;
    int32_t count = 1;
    gap_mode_type mode = gap_markers;
    la_.get_gap(static_cast<int32_t>(line + 1), count, &sample, mode);
    if (count < 1) return false;
    gap->mode = mode;
    gap->low = words[0];
    gap->high = words[1];
    return true;
  }

 private:
  LogicAnalyzer& la_;
  Data_Container& cache_;
  int phase_;
};

void lister_status(FunctionPtr* host, const char* text) {
  if (!host) return;
  if (host->dialog) {
    if (host->status_line) host->status_line(msl_lister, text);
  } else if (host->console_status) {
    host->console_status(msl_lister, "%s", text);
  }
}

bool window_edge(uint32_t phase) { return phase == 1 || phase == 3; }

}  // namespace

long LogicAnalyzer::rows() const { return invasm_ ? invasm_->row_count : 0; }

const char* LogicAnalyzer::set_basics() {
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  trigger_info(&trigger, &lines, &flags);
  window_first_ = window_end_ = 0;
  AnalyzerSource source(*this, *cache_, idx_.phase);
  basics_error_ = invasm_basics(source, trigger, lines, *invasm_);
  return basics_error_.empty() ? nullptr : basics_error_.c_str();
}

const char* LogicAnalyzer::invasm(int flags) {
  AnalyzerSource source(*this, *cache_, idx_.phase);
  InvasmOptions options;
  options.error_mask = error_mask_;
  options.suppress = sequence_;
  options.flags = flags;
  invasm_run(source, *invasm_, options);
  bus_cycles_ = invasm_->rows.get();
  errors_[0] = static_cast<int32_t>(invasm_->rule_reports);
  errors_[1] = static_cast<int32_t>(invasm_->parity_errors);
  return nullptr;
}

const char* LogicAnalyzer::cyclecomp() {
  debug_line(0x10, "cyclecomp starting...");
  transactions_ = build_transactions(*invasm_);
  return transactions_ ? nullptr : kNoDataToCompress;
}

// Starts the window at an idle or address line at or before first and ends
// it before one, at most 4096 lines.
const char* LogicAnalyzer::find_window(uint32_t first, uint32_t count) {
  invasm_->drop_window();
  bus_cycles_ = nullptr;
  transactions_.reset();
  const uint32_t lines = invasm_->line_count;
  uint32_t start = first, length = std::max(count, kMinWindow), phase = 0;
  for (;;) {
    if (cache_->lookup(idx_.phase, start, &phase) != 0)
      return "Uploading the data did not work properly.";
    if (window_edge(phase) || start == 0) break;
    --start;
    ++length;
  }
  if (start != 0 && phase == 3) {
    uint32_t before = 0;
    if (cache_->lookup(idx_.phase, start - 1, &before) != 0)
      return "Uploading the data did not work properly.";
    if (before == 1) {
      --start;
      ++length;
    }
  }
  while (start + length < lines) {
    if (cache_->lookup(idx_.phase, start + length, &phase) != 0)
      return "Uploading the data did not work properly.";
    if (window_edge(phase)) break;
    ++length;
  }
  length = std::min({length, kMaxListerLines, lines - start});
  window_first_ = invasm_->first = start;
  window_end_ = start + length;
  invasm_->row_count = length;
  return nullptr;
}

const char* LogicAnalyzer::read_lister(int type, uint32_t first, uint32_t count, char** rows,
                                       uint32_t* line_numbers) {
  if (sequence_ == 0) sequence_ = 1;
  if (invasm_ && !invasm_->basics) {
    if (const char* e = set_basics()) return e;
  }
  if (!invasm_ || invasm_->line_count <= first) {
    for (uint32_t j = 0; j < count; ++j) rows[j] = nullptr;
    return nullptr;
  }
  if (count > kMaxListerLines) return "Too many lines to disassemble, sorry.";
  if (!bus_cycles_ || first < window_first_ || first + count > window_end_) {
    if (const char* e = find_window(first, count)) return e;
    debug_line(kDebug, "Disassembling from " + std::to_string(window_first_) + " to " +
                           std::to_string(window_end_));
    lister_status(callbacks_, msg_disassembling);
    debug_line(kDebug, "calling invasm...");
    invasm(0);
    debug_line(kDebug, "invasm returned: ok");
    debug_line(kDebug, "calling cyclecomp");
    if (const char* e = cyclecomp()) {
      debug_line(kDebug, std::string("cyclecomp returned: ") + e);
      if (callbacks_) callbacks_->vorn_note("%s", e);
      clear_all();
      return e;
    }
    debug_line(kDebug, "cyclecomp returned: ok");
  }
  const Lister_Table* table = nullptr;
  const char* const* names = nullptr;
  const char* key = nullptr;
  long row0 = 0;
  const long length = invasm_->row_count;
  if (type == kBusCycleLister) {
    table = bus_cycles_;
    names = kBusCycleColumns;
    key = "bus_cycle_columns";
    row0 = static_cast<long>(first) - static_cast<long>(window_first_);
  } else if (type == kTransactionLister) {
    table = transactions_.get();
    names = kTransactionColumns;
    key = "transaction_columns";
    if (table && first > window_first_ && static_cast<long>(count) < table->row_count()) {
      while (row0 < length && row0 < table->row_count() &&
             table->line_number(static_cast<int>(row0)) + invasm_->trigger < first)
        ++row0;
    }
  } else {
    return "This is not a valid lister.";
  }
  if (!table) return msg_no_columns_to_adjust;
  int columns = 0;
  while (names[columns]) ++columns;
  std::vector<int> flags(columns, kColumnShown | kColumnUnplaced), positions(columns, 0),
      widths(columns, 0);
  str2column(host_ ? host_->get(key) : nullptr, flags.data(), positions.data(), widths.data(),
             columns);
  for (uint32_t j = 0; j < count; ++j) {
    const long r = row0 + static_cast<long>(j);
    rows[j] = nullptr;
    if (r < 0 || r >= length || r >= table->row_count()) continue;
    const int row = static_cast<int>(r);
    rows[j] = copy_text(table->format_row(row, flags.data(), widths.data()));
    if (line_numbers) line_numbers[j] = table->line_number(row) + invasm_->trigger;
  }
  lister_status(callbacks_, "");
  return nullptr;
}
