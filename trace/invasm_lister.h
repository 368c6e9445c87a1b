// The lister path over the inverse assembler, shared by the analyzers of
// both card families. A request inside the current window reuses its
// disassembly; one outside it finds a new window of at least 50 and at most
// 4096 lines that starts at an idle or address line, disassembles it, builds
// its transactions and formats the rows by the host's column layouts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trace/dig_data_access.h"
#include "trace/invasm.h"
#include "trace/lister_rows.h"

class FunctionPtr;
class Prop;

// The gap of a trace line as a waveform interface gives it (line from 0).
bool invasm_gap(dig_data_access& wave, uint32_t line, InvasmGap* gap);

class InvasmLister {
 public:
  static constexpr uint32_t kMaxLines = 4096;

  // A new trace: no window yet.
  void start();
  // No trace: lister calls answer empty rows.
  void clear();
  bool has_trace() const { return result_ != nullptr; }
  bool labels_found() const { return result_ && result_->basics; }
  // Finds the labels, the bus-state label under `state_label`; null, or the
  // text naming the missing ones.
  const char* basics(InvasmSource& source, const char* state_label, uint32_t trigger,
                     uint32_t lines);
  // Lister type 10 (bus cycles) or 11 (transactions): count row texts from
  // `first` into rows (new[] texts, null where there is none) and, when
  // line_numbers is given, the trace line of each. A new disassembly leaves
  // its rule and parity report counts in counts[0] and counts[1].
  const char* read(InvasmSource& source, const InvasmOptions& options, FunctionPtr* host,
                   Prop* settings, int type, uint32_t first, uint32_t count, char** rows,
                   uint32_t* line_numbers, int32_t* counts);
  // Lines of the current window, 0 without one.
  long rows() const { return result_ ? result_->row_count : 0; }

 private:
  const char* find_window(InvasmSource& source, uint32_t first, uint32_t count);
  const char* disassemble(InvasmSource& source, const InvasmOptions& options, FunctionPtr* host,
                          int32_t* counts);

  std::unique_ptr<InvasmResult> result_;
  Lister_Table* bus_cycles_ = nullptr;  // the result's rows
  std::unique_ptr<Lister_Table> transactions_;
  uint32_t window_first_ = 0;
  uint32_t window_end_ = 0;
  std::string basics_error_;
};
