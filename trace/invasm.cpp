/*
 * Decodes a window of bus trace lines into text rows and machine states. invasm_basics must run
 * first to find the label positions; the caller then sets first and row_count, and invasm_run
 * walks the window. A pass of the loop computes the states of the next line while it fills the
 * text of the row before it, so a row is stored one pass after its own states. Gap lines get rows
 * of their own in between, and the optional dumps are written from the finished result.
 */
#include "trace/invasm.h"

#include <strings.h>

#include <cstdio>
#include <fstream>

#include "trace/debug_line.h"

using namespace ia;

const char* const kBusCycleColumns[kFields + 1] = {
    "LINE_NO",      "ACTIVE",   "IDLE",        "COMMANDS",        "DATA_ERROR",
    "AD_TXT",       "ADDRESS",  "DATA",        "ASCII_DATA",      "BE_TXT",
    "BYTE_EN",      "EXP_DATA", "EXP_HI_DATA", "WAITS",           "TERMINATION",
    "MISC",         "SIGNALS",  "CACHE",       "INTERRUPTS",      "EXP_ERROR",
    "CALC_PAR_ERR", "RULES_A",  "RULES_B",     "RULES_C",         "RULES_D",
    "RULES_E",      "RULES_F",  "RULES_G",     "RULES_H",         "TRANS_NAME",
    "MARKER",       "Master",   "Target",      "_Internal_Error", "_XREF_LINE",
    nullptr,
};

namespace {

constexpr uint32_t kDebug = 0x8000;

// The null entry has no fixed name: invasm_basics takes the name for kBstate from its caller.
constexpr const char* kLabelNames[kLabels] = {
    "FRAME",  "IRDY", "TRDY",  "CBE3_0", "DEVSEL", "STOP", "LOCK",  "PERR", "SERR",  "IDSEL",
    "CBE7_4", "AD64", "PAR64", "AD32",   "PAR",    "REQ",  nullptr, "GNT",  "ACK64", "REQ64",
};

// Without these the 64-bit parity check is off.
bool optional_label(int label) { return label == kCbeHi || label == kAdHi || label == kPar64; }

class Run {
 public:
  Run(InvasmSource& source, InvasmResult& result, const InvasmOptions& options)
      : src_(source), r_(result), opt_(options) {}
  void go();

 private:
  BusLine line_at(long row);
  std::unique_ptr<Fld_Array> labelled(long row) const;
  void store(long index, std::unique_ptr<Fld_Array> row);
  bool evaluate(long& cur, int gap_rows, Fld_Array* row);
  void row_dump() const;
  void state_dump() const;
  std::filesystem::path dump_path(const char* extension, bool keep_dotted) const;

  InvasmSource& src_;
  InvasmResult& r_;
  const InvasmOptions& opt_;
  InvasmChecks checks_;
  long state_[kMachines] = {};
  long last_[kMachines] = {};
};

// Row -1 is valid and reads the line before the window when first is above 0. A line before the
// trace, a missing label or a failed read leaves the BusLine defaults in place.
BusLine Run::line_at(long row) {
  BusLine b;
  const long line = static_cast<long>(r_.first) + row;
  if (line < 0) return b;
  for (int k = 0; k < kLabels; ++k) {
    uint32_t v = 0;
    if (r_.labels[k] >= 0 && src_.value(r_.labels[k], static_cast<uint32_t>(line), &v))
      b.sig[k] = v;
  }
  return b;
}

std::unique_ptr<Fld_Array> Run::labelled(long row) const {
  auto f = std::make_unique<Fld_Array>(kFields);
  char text[32];
  // Numbers count from the trigger: first 100, row 5 and trigger 103 give "    2:".
  std::snprintf(text, sizeof text,
                "%5ld:", static_cast<long>(r_.first) + row - static_cast<long>(r_.trigger));
  f->append(text, fLineNo);
  return f;
}

void Run::store(long index, std::unique_ptr<Fld_Array> row) {
  // The table takes ownership only when set_row succeeds; otherwise the unique_ptr still frees the
  // row. Index -1, from the first pass, has no row and is dropped here.
  if (index >= 0 && r_.rows->set_row(static_cast<int>(index), row.get())) row.release();
}

// Both machine sets for the line after cur; false when its phase cannot be read.
bool Run::evaluate(long& cur, int gap_rows, Fld_Array* row) {
  uint32_t phase = 0;
  if (!src_.phase(static_cast<uint32_t>(static_cast<long>(r_.first) + cur + 1), &phase))
    return false;
  // cur moves only after the phase was read, so on failure the caller still finds it on the old
  // row and can count the line as lost.
  ++cur;
  // The text belongs to the last row before any gap rows. With cur now 5 and no gap it is row 4;
  // with cur 7 and two gap rows, 5 and 6, it is again row 4.
  const long described = cur - 1 - gap_rows;
  const BusLine now = line_at(cur), desc = line_at(described), after = line_at(described + 1);
  // On the first pass described is -1, so there is no flag word to record reports in.
  const bool has_row = described >= 0 && described < static_cast<long>(r_.line_flags.size());
  checks_.line_flags = has_row ? &r_.line_flags[described] : nullptr;
  // The states go to row cur, while desc and row belong to the described row. state_ and last_
  // carry over from line to line.
  InvasmStep step{&now, &desc, &after, phase, state_, last_, r_.states[cur].data(), row, &checks_};
  evaluate_machines(step, 0, kSecondSet);
  evaluate_machines(step, kSecondSet, kExpected);
  return true;
}

void Run::go() {
  if (opt_.flags & 0x4) std::fputs("Now entering the inverse assembler...\n", stdout);
  checks_.error_mask = opt_.error_mask;
  checks_.suppress = opt_.suppress;
  checks_.wide = r_.wide;
  // A reference, so lowering rows in the loop also lowers the row_count that the caller sees.
  long& rows = r_.row_count;
  if (rows < 0) rows = 0;
  r_.rows = std::make_unique<Lister_Table>(static_cast<int>(rows));
  // One entry more than there are rows: the last pass, at cur == rows - 1, evaluates the line just
  // past the window to finish the last row.
  r_.states.assign(rows + 1, MachineStates{});
  r_.line_flags.assign(rows, 0);
  debug_line(kDebug, " got record&xaction memory for " + std::to_string(rows) + " rows");
  debug_line(kDebug, "entering state machine");
  debug_line(kDebug, "result->rows is now " + std::to_string(rows));

  long cur = -1;
  int gap_rows = 0;
  long before = -1;  // row of the last trace line before pending gap rows
  bool pending = false, mark = false;
  // Skips a line that cannot be read: cur moves past it and the window shrinks by one, so 100 rows
  // with one such line end as 99. Moving cur also keeps the loop from retrying the same line.
  auto lose_line = [&] {
    ++cur;
    if (rows > 0) --rows;
  };
  while (cur < rows) {
    std::unique_ptr<Fld_Array> row =
        cur >= 0 ? labelled(cur) : std::make_unique<Fld_Array>(kFields);
    InvasmGap gap;
    // The line past the window is not asked for its gap; the default InvasmGap then means none.
    if (cur + 1 < rows &&
        !src_.gap(static_cast<uint32_t>(static_cast<long>(r_.first) + cur + 1), &gap)) {
      lose_line();
      continue;
    }
    // In clock mode the line with the gap becomes a gap row: its text is the length, its states
    // hold kGapRow and the clock count, and the machines do not run on it.
    if (gap.mode == 1 && (gap.low || gap.high) && cur + 1 < rows) {
      row = labelled(cur + 1);
      char text[64];
      if (gap.high <= 1) {
        std::snprintf(text, sizeof text, "GAP of %10lu clocks",
                      static_cast<unsigned long>(gap.low));
      } else {
        std::snprintf(text, sizeof text, "GAP of 4294967296 clocks");
      }
      row->append(text, fMisc);
      // Only the first of several gap rows in succession sets before, because the unfinished row
      // lies ahead of them all.
      if (!pending) {
        pending = true;
        before = cur;
      }
      ++cur;
      r_.states[cur][kMain] = kGapRow;
      r_.states[cur][kSynced] = gap.low;
      ++gap_rows;
      store(cur, std::move(row));
      continue;
    }
    // The row to finish is the one before the gap, so it needs that row's number and not that of
    // the last gap row.
    if (gap_rows > 0 && cur >= 0) row = labelled(before);
    if (mark) {
      row->append("GAP", fMisc);
      mark = false;
    }
    // In marker mode the gap lies before line cur + 1, whose row is built on the next pass; mark
    // carries the "GAP" text over to it. suppress is set before evaluate, so the pass that crosses
    // the gap already runs with reports off.
    if (cur >= 0 && gap.mode == 0 && gap.low) {
      mark = true;
      checks_.suppress = 1;
    }
    if (!evaluate(cur, gap_rows, row.get())) {
      lose_line();
      continue;
    }
    gap_rows = 0;
    // After gap rows the finished text goes back to before, since cur - 1 now holds a gap row.
    // When the window began with a gap, before is -1 and store drops the row.
    if (pending) {
      pending = false;
      store(before, std::move(row));
    } else {
      store(cur - 1, std::move(row));
    }
  }
  debug_line(kDebug, "finished the dissasembling ");
  r_.rows->parse_keys(fXref);
  r_.rule_reports = checks_.rules;
  r_.parity_errors = checks_.parity;
  if (opt_.flags & 0x10) row_dump();
  if (opt_.flags & 0x20) state_dump();
  if (opt_.flags & 0x4) std::fputs("Done with the inverse assembler.\n", stderr);
  debug_line(kDebug, "about to return from invasm ");
}

std::filesystem::path Run::dump_path(const char* extension, bool keep_dotted) const {
  std::string name = opt_.dump_name.empty() ? "daten" : opt_.dump_name;
  // Only the file name is tested, so a dot in a folder name does not count. With "run.a" the row
  // dump goes to "run.a" and the state dump to "run.a.tab".
  const bool dotted =
      std::filesystem::path(name).filename().string().find('.') != std::string::npos;
  if (!(keep_dotted && dotted)) name += extension;
  return opt_.dump_dir.empty() ? std::filesystem::path(name) : opt_.dump_dir / name;
}

void Run::row_dump() const {
  std::ofstream out(dump_path(".inv", true), std::ios::binary | std::ios::trunc);
  for (long r = 0; r < r_.row_count; ++r) {
    const char* line = r_.rows->csv_row(static_cast<int>(r));
    // A row without text becomes an empty line, which keeps line numbers in the file in step with
    // row numbers.
    out << (line ? line : "") << '\n';
  }
}

void Run::state_dump() const {
  std::FILE* f = std::fopen(dump_path(".tab", false).c_str(), "w");
  // A dump that cannot be opened is skipped silently; the result of the run stays as it is.
  if (!f) return;
  std::fprintf(f, "# TABLE\n# MACHINES: %d\n", kMachines);
  for (int m = 0; m < kMachines; ++m)
    std::fprintf(f, "%s%s", kMachineNames[m], (m + 1) % 5 ? "  " : "\n");
  std::fprintf(f, "\n# STATES: %d\n", kStateCount);
  for (int s = 0; s < kStateCount; ++s) {
    std::fprintf(f, "%s,%d,", kStates[s].name, kStates[s].value);
    if ((s + 1) % 5 == 0) std::fputc('\n', f);
  }
  std::fprintf(f, "\n# START:\n");
  for (long r = 0; r < r_.row_count; ++r) {
    std::fprintf(f, "%5ld: ", r - static_cast<long>(r_.trigger));
    for (long v : r_.states[r]) std::fprintf(f, "%ld ", v);
    std::fputc('\n', f);
  }
  std::fclose(f);
}

}  // namespace

// Keeps the label positions, trigger and line count, so another window can be run without a new
// invasm_basics.
void InvasmResult::drop_window() {
  rows.reset();
  states.clear();
  line_flags.clear();
  rule_reports = parity_errors = 0;
}

std::string invasm_basics(InvasmSource& source, uint32_t trigger, uint32_t line_count,
                          InvasmResult& result, const char* state_label) {
  result.trigger = trigger;
  result.line_count = line_count;
  result.wide = true;
  std::string missing;
  for (int k = 0; k < kLabels; ++k) {
    const char* wanted = k == kBstate ? state_label : kLabelNames[k];
    int& pos = result.labels[k];
    pos = -1;
    for (int j = 0; j < source.label_count(); ++j) {
      const char* name = source.label_name(j);
      // The search goes on after a match, so the last of several labels with the same name counts.
      if (name && strcasecmp(name, wanted) == 0) pos = j;
    }
    if (pos >= 0) continue;
    if (optional_label(k)) {
      // An optional label borrows position 0 to keep its reads valid. The value read there has no
      // meaning, which is why wide goes false.
      pos = 0;
      result.wide = false;
    } else {
      missing += std::string("\"") + wanted + "\",";
    }
  }
  debug_line(kDebug, "1st checkpoint");
  result.basics = missing.empty();
  return missing.empty() ? std::string() : "These labels are missing: " + missing;
}

void invasm_run(InvasmSource& source, InvasmResult& result, const InvasmOptions& options) {
  // A fresh Run starts all machines from zeroed states, so nothing carries over from an earlier
  // window.
  Run(source, result, options).go();
}
