// The analyzer of one classic card session: takes new traces (from the card
// or a waveform file, optionally saving them), serves the bus-cycle and
// transaction listers, raw label values and the trace's performance records,
// and offers the trace to waveform viewers. The card generation decides the
// lister path: decoded bus-state labels go to the PciLister engine, raw PCI
// signals to the inverse assembler shared with the PCI-X build.
#pragma once

#include <cstdint>
#include <memory>

#include "hwlayer/errorclass.h"
#include "trace/dig_data_access.h"
#include "trace/invasm_lister.h"
#include "trace/pci/pci_lister.h"
#include "trace/pci/trace_cache.h"

class FunctionPtr;
class Hwclass;
class Prop;
struct cmd_table_s;

class LogicAnalyzer : public dig_data_access {
 public:
  // Largest lister request.
  static constexpr uint32_t kMaxListerLines = 4096;

  LogicAnalyzer(FunctionPtr* callbacks, cmd_table_s* table, Hwclass* card, Prop* host,
                Prop* card_settings);
  LogicAnalyzer(const LogicAnalyzer&) = delete;
  LogicAnalyzer& operator=(const LogicAnalyzer&) = delete;
  ~LogicAnalyzer() override;

  // Texts answered by the entry points: null for success, else owned by the
  // analyzer or static.

  // New trace from read_file (null or empty: the card), saved to save_file
  // when one is named; bit 3 of flags marks a performance upload.
  const char* vorn_result(const char* read_file, const char* save_file, int flags);
  void clear_all();
  // A new trace cache for a card whose trace geometry changed.
  void reset();
  long rows() const { return raw_.rows(); }
  // Both listers answer the card's text, with no rows, when a line of the
  // request could not be uploaded.
  const char* read_buscycle_lister(uint32_t first, uint32_t count, char** rows);
  // Backwards (forward 0): the count lines that end at `line`, one row in
  // the slot of each line where a transaction starts. Other lister errors
  // leave the rows empty.
  const char* read_transaction_lister(uint32_t line, uint32_t count, int forward, char** rows);
  // Frees count row texts of a lister answer and nulls them.
  static void erase_lister(char** rows, uint32_t count);
  const char* start_la();
  const char* stop_la();
  // The pattern as trigger term 0.
  const char* set_trigger(const char* pattern);
  const char* trigger_info(uint32_t* trigger, uint32_t* lines, int* mode);
  // count values of a label from first on.
  const char* read_data(int label, uint32_t first, uint32_t count, uint32_t* values);
  // Protocol-error count first, the data-error count fourth.
  void which_errors(int32_t* e1, int32_t* e3, int32_t* e4, int32_t* e2, int32_t* e5, int32_t* e6,
                    int32_t* e7) const;
  Data_Container* give_data_container() { return cache_.get(); }
  void set_sq_bit(int on) { sq_bit_ = on; }
  int instance() const { return instance_; }
  uint32_t error_mask() const { return error_mask_; }
  // The inverse-assembler path: type 10 bus cycles, 11 transactions; when
  // row_lines is given, the trace line of each row.
  const char* read_lister(int type, uint32_t first, uint32_t count, char** rows,
                          uint32_t* row_lines);

  // The trace for waveform viewers; samples count from 1.
  void get_data_info(int32_t& trigger, double& clock_ns, int32_t& lines) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) override;
  void get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& mode) override;
  const char* read_error() const override { return cache_ ? cache_->upload_error() : nullptr; }
  using dig_data_access::get_data;

  static int usage_counter;

 private:
  // Label numbers of the labels the analyzer computes with; -1 when none.
  struct LabelIndices {
    int state = -1, gap = -1, overflow = -1, gap_clocks = -1;
  };

  std::unique_ptr<Data_Container> new_cache() const;
  void prepare_label_info();
  const char* error_text() const { return error_.ErrStr(); }
  const char* card_answer(const ErrorClass& e);
  // Non-zero for the generation whose trace carries decoded bus-state labels.
  int decoded();
  // Finds the inverse assembler's labels in the trace.
  const char* set_basics();
  template <class Put>
  int32_t read_samples(int16_t sig, int32_t first, int32_t count, Put put);
  // After a lister read that began at `failures` failed uploads: e, or the
  // card's text when one more failed (the rows freed, no disassembly kept).
  const char* unread_lines(uint32_t failures, char** rows, uint32_t count, const char* e);

  int sq_bit_ = 0;
  int instance_;
  Hwclass* card_;
  std::unique_ptr<Data_Container> cache_;
  Prop* host_;
  Prop* card_settings_;
  std::unique_ptr<PciLister> lister_;
  ErrorClass error_;
  uint32_t error_mask_ = 0;
  cmd_table_s* table_;
  int32_t errors_[7] = {};
  FunctionPtr* callbacks_;
  InvasmLister raw_;  // started for each new trace
  LabelIndices idx_;
};
