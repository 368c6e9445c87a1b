// Inverse assembler of a conventional PCI bus: turns a window of trace lines
// into bus-cycle rows (one per line) by running the bus and rule machines
// line by line, and keeps the state of every machine at every row for the
// transaction builder. It reads the trace through InvasmSource only, so any
// analyzer whose trace has the bus labels can use it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "trace/invasm_machines.h"
#include "trace/lister_rows.h"

// Gap information of one trace line.
struct InvasmGap {
  int mode = 0;      // 1: the words are a clock count and a continuation flag
  uint32_t low = 0;  // gap length, or in mode 0 the gap flag
  uint32_t high = 0;
};

class InvasmSource {
 public:
  virtual ~InvasmSource() = default;
  virtual int label_count() const = 0;
  virtual const char* label_name(int label) const = 0;
  // False when the line cannot be read.
  virtual bool value(int label, uint32_t line, uint32_t* value) = 0;
  // Bus phase in the decoder numbering the machines use: 1 idle, 2 dual
  // address, 3 and 4 address, 7 wait, 8 transfer, 10 decoding.
  virtual bool phase(uint32_t line, uint32_t* phase) = 0;
  virtual bool gap(uint32_t line, InvasmGap* gap) = 0;
};

using MachineStates = std::array<long, ia::kMachines>;

// What a run needs and leaves behind.
struct InvasmResult {
  // Set by invasm_basics.
  uint32_t trigger = 0;
  uint32_t line_count = 0;
  bool basics = false;           // label positions found
  int labels[ia::kLabels] = {};  // label table positions, -1 when missing
  bool wide = true;              // the 64-bit labels are all there
  // Window of the next run, set by the caller.
  uint32_t first = 0;
  long row_count = 0;  // lowered by one for each line that cannot be read
  // Left by invasm_run.
  std::unique_ptr<Lister_Table> rows;
  std::vector<MachineStates> states;  // row count + 1 entries
  std::vector<uint32_t> line_flags;   // reported rule bits, bit 31 parity
  long rule_reports = 0;
  long parity_errors = 0;

  void drop_window();
};

// Bus-cycle column names, in field order, null-terminated.
extern const char* const kBusCycleColumns[ia::kFields + 1];

// Finds the labels by name, without regard to case; the bus-state label's
// name is the card family's. The text names the missing ones, empty when all
// are there.
std::string invasm_basics(InvasmSource& source, uint32_t trigger, uint32_t line_count,
                          InvasmResult& result, const char* state_label = "BSTATE");

struct InvasmOptions {
  uint32_t error_mask = 0;         // bit n masks rule n, bit 31 the parity checks
  int suppress = 0;                // no rule or parity report in this run
  int flags = 0;                   // 0x4 progress texts, 0x10 row dump, 0x20 state dump
  std::filesystem::path dump_dir;  // folder of the dumps; empty: the current one
  std::string dump_name;           // base name; empty: "daten"
};

// Disassembles the window [result.first, result.first + result.row_count).
void invasm_run(InvasmSource& source, InvasmResult& result, const InvasmOptions& options);
