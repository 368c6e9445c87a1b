/*
 * Serves rows of the bus-cycle and transaction listers from one cached window of disassembled
 * lines. The order of calls is start, basics, then read as often as needed. A read inside the
 * window only formats rows; one outside it goes through find_window, which picks new limits, and
 * disassemble, which rebuilds both tables. Errors come back as text and null means success.
 * bus_cycles_ only points into result_, so it has to be cleared whenever the rows there are
 * dropped.
 */
#include "trace/invasm_lister.h"

#include <algorithm>
#include <vector>

#include "hwlayer/functionptr.h"
#include "hwlayer/prop.h"
#include "trace/debug_line.h"
#include "trace/lister_columns.h"
#include "trace/transaction_builder.h"

namespace {

constexpr uint32_t kInvasmListerDebug = 0x8000;
// Short requests are widened to this many lines, so that reads close by can reuse the window.
constexpr uint32_t kMinWindow = 50;
constexpr const char* kUploadFailed = "Uploading the data did not work properly.";

void lister_status(FunctionPtr* host, const char* text) {
  if (!host) return;
  if (host->dialog) {
    if (host->status_line) host->status_line(msl_lister, text);
  } else if (host->console_status) {
    host->console_status(msl_lister, "%s", text);
  }
}

// The phases at which a window may be cut: idle (1) and address (3).
bool window_edge(uint32_t phase) { return phase == 1 || phase == 3; }

}  // namespace

bool invasm_gap(dig_data_access& wave, uint32_t line, InvasmGap* gap) {
  uint32_t words[2] = {};
  uint32_t* sample = words;
  int32_t count = 1;
  gap_mode_type mode = gap_markers;
  wave.get_gap(static_cast<int32_t>(line + 1), count, &sample, mode);
  if (count < 1) return false;
  gap->mode = mode;
  gap->low = words[0];
  gap->high = words[1];
  return true;
}

void InvasmLister::start() {
  clear();
  result_ = std::make_unique<InvasmResult>();
}

void InvasmLister::clear() {
  transactions_.reset();
  result_.reset();
  bus_cycles_ = nullptr;
  window_first_ = window_end_ = 0;
}

const char* InvasmLister::basics(InvasmSource& source, const char* state_label, uint32_t trigger,
                                 uint32_t lines) {
  if (!result_) return nullptr;
  // Empties the window, so the next read of at least one line disassembles anew with the label
  // positions found here.
  window_first_ = window_end_ = 0;
  basics_error_ = invasm_basics(source, trigger, lines, *result_, state_label);
  // The text lives in basics_error_, so the pointer holds only until the next call changes that
  // string.
  return basics_error_.empty() ? nullptr : basics_error_.c_str();
}

// Starts the window at an idle or address line at or before first and ends
// it before one, at most 4096 lines.
const char* InvasmLister::find_window(InvasmSource& source, uint32_t first, uint32_t count) {
  // This frees the rows that bus_cycles_ points to, so the pointer is cleared right after.
  result_->drop_window();
  bus_cycles_ = nullptr;
  transactions_.reset();
  const uint32_t lines = result_->line_count;
  uint32_t start = first, length = std::max(count, kMinWindow), phase = 0;
  for (;;) {
    if (!source.phase(start, &phase)) return kUploadFailed;
    if (window_edge(phase) || start == 0) break;
    --start;
    ++length;
  }
  // Takes in the idle line ahead of an address phase as well: in the example start becomes 97 and
  // length 53.
  if (start != 0 && phase == 3) {
    uint32_t before = 0;
    if (!source.phase(start - 1, &before)) return kUploadFailed;
    if (before == 1) {
      --start;
      ++length;
    }
  }
  while (start + length < lines) {
    if (!source.phase(start + length, &phase)) return kUploadFailed;
    if (window_edge(phase)) break;
    ++length;
  }
  // The subtraction relies on start lying inside the trace; read has already turned away a first
  // at or past line_count.
  length = std::min({length, kMaxLines, lines - start});
  window_first_ = result_->first = start;
  // Stays as it is when the run lowers row_count for unreadable lines. Such a window still counts
  // as cached, and its missing rows come out as null.
  window_end_ = start + length;
  result_->row_count = length;
  return nullptr;
}

const char* InvasmLister::disassemble(InvasmSource& source, const InvasmOptions& options,
                                      FunctionPtr* host, int32_t* counts) {
  debug_line(kInvasmListerDebug, "Disassembling from " + std::to_string(window_first_) + " to " +
                                     std::to_string(window_end_));
  lister_status(host, msg_disassembling);
  debug_line(kInvasmListerDebug, "calling invasm...");
  invasm_run(source, *result_, options);
  bus_cycles_ = result_->rows.get();
  // Written only when a window is disassembled; a read served from the cached window leaves counts
  // untouched.
  if (counts) {
    counts[0] = static_cast<int32_t>(result_->rule_reports);
    counts[1] = static_cast<int32_t>(result_->parity_errors);
  }
  debug_line(kInvasmListerDebug, "invasm returned: ok");
  debug_line(kInvasmListerDebug, "calling cyclecomp");
  debug_line(0x10, "cyclecomp starting...");
  // Must follow invasm_run, whose rows and machine states are the input here.
  transactions_ = build_transactions(*result_);
  if (!transactions_) {
    debug_line(kInvasmListerDebug, std::string("cyclecomp returned: ") + kNoDataToCompress);
    if (host) host->vorn_note("%s", kNoDataToCompress);
    // Drops result_ too, so later reads deliver null rows until start and basics have run again.
    // read returns at once on this error and does not touch result_ afterwards.
    clear();
    return kNoDataToCompress;
  }
  debug_line(kInvasmListerDebug, "cyclecomp returned: ok");
  return nullptr;
}

const char* InvasmLister::read(InvasmSource& source, const InvasmOptions& options,
                               FunctionPtr* host, Prop* settings, int type, uint32_t first,
                               uint32_t count, char** rows, uint32_t* line_numbers,
                               int32_t* counts) {
  // Without a result, or with first past the end of the trace, the rows are null and the call
  // still succeeds.
  if (!result_ || result_->line_count <= first) {
    for (uint32_t j = 0; j < count; ++j) rows[j] = nullptr;
    return nullptr;
  }
  if (count > kMaxLines) return "Too many lines to disassemble, sorry.";
  if (!bus_cycles_ || first < window_first_ || first + count > window_end_) {
    if (const char* e = find_window(source, first, count)) return e;
    if (const char* e = disassemble(source, options, host, counts)) return e;
  }
  const Lister_Table* table = nullptr;
  const char* const* names = nullptr;
  const char* key = nullptr;
  long row0 = 0;
  const long length = result_->row_count;
  if (type == kBusCycleLister) {
    table = bus_cycles_;
    names = kBusCycleColumns;
    key = "bus_cycle_columns";
    // There is one row per line, so the offset into the window is the row: first 120 in a window
    // from 97 starts at row 23.
    row0 = static_cast<long>(first) - static_cast<long>(window_first_);
  } else if (type == kTransactionLister) {
    table = transactions_.get();
    names = kTransactionColumns;
    key = "transaction_columns";
    if (table && first > window_first_ && static_cast<long>(count) < table->row_count()) {
      while (row0 < length && row0 < table->row_count() &&
             table->line_number(static_cast<int>(row0)) + result_->trigger < first)
        ++row0;
    }
  } else {
    return "This is not a valid lister.";
  }
  if (!table) return msg_no_columns_to_adjust;
  int columns = 0;
  while (names[columns]) ++columns;
  // The defaults are in place before str2column applies the stored settings; without settings it
  // gets a null text.
  std::vector<int> flags(columns, kColumnShown | kColumnUnplaced), positions(columns, 0),
      widths(columns, 0);
  str2column(settings ? settings->get(key) : nullptr, flags.data(), positions.data(), widths.data(),
             columns);
  for (uint32_t j = 0; j < count; ++j) {
    const long r = row0 + static_cast<long>(j);
    rows[j] = nullptr;
    // Rows past the end stay null, and their line_numbers entries are not written.
    if (r < 0 || r >= length || r >= table->row_count()) continue;
    const int row = static_cast<int>(r);
    rows[j] = copy_text(table->format_row(row, flags.data(), widths.data()));
    if (line_numbers) line_numbers[j] = table->line_number(row) + result_->trigger;
  }
  // Takes down the progress text that disassemble put on the status line.
  lister_status(host, "");
  return nullptr;
}
