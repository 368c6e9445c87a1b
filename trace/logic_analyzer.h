// The trace-analysis front of one card session: takes new traces (from the
// card or a waveform file, optionally saving them), reads the PCI-X listers
// and raw label values, and serves the trace to waveform viewers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hwlayer/errorclass.h"
#include "trace/dig_data_access.h"
#include "trace/invasm_lister.h"
#include "trace/lister_rows.h"
#include "trace/trace_cache.h"
#include "trace/xlister.h"

class FunctionPtr;
class Hwclass;
class Prop;
struct cmd_table_s;

class LogicAnalyzer : public dig_data_access {
 public:
  // Largest transaction-lister request.
  static constexpr uint32_t kMaxListerLines = 4096;

  LogicAnalyzer(FunctionPtr* callbacks, cmd_table_s* table, Hwclass* card, Prop* host,
                Prop* card_settings);
  LogicAnalyzer(const LogicAnalyzer&) = delete;
  LogicAnalyzer& operator=(const LogicAnalyzer&) = delete;
  ~LogicAnalyzer() override;

  // Entry points answer null on success, else a text owned by the analyzer
  // or static.

  // New trace from read_file (null or empty: the card); saved to save_file
  // when one is named; flags bit 0 is the trace mode's caller bit.
  const char* vorn_result(const char* read_file, const char* save_file, int flags);
  // Analyzer control; the result becomes the last error.
  const char* start_la();
  const char* stop_la();
  // The pattern as trigger term 0.
  const char* set_trigger(const char* pattern);
  // Re-reads the card's trace geometry after a card change.
  void reset();
  void clear_all();
  const char* read_buscycle_lister(uint32_t first, uint32_t count, char** rows);
  // Backwards (forward 0): the count lines that end at line.
  const char* read_transaction_lister(uint32_t line, uint32_t count, int forward, char** rows);
  // See XLister::split_search; the texts go back through erase_lister.
  void split_search(uint32_t line, uint32_t* found, char** texts, int* result);
  // Frees the first count texts of a result array and nulls them.
  static void erase_lister(char** rows, uint32_t count);
  const char* trigger_info(uint32_t* trigger, uint32_t* lines, int* flags);
  const char* read_data(int label, uint32_t first, uint32_t count, uint32_t* values);
  void which_errors(int32_t* e1, int32_t* e3, int32_t* e4, int32_t* e2, int32_t* e5, int32_t* e6,
                    int32_t* e7) const;
  Data_Container* give_data_container() { return cache_.get(); }
  // Lines of the inverse-assembler window, 0 without a result.
  long rows() const;
  // The lister path over the inverse assembler (type 10 bus cycles, 11
  // transactions): rows as read_buscycle_lister, and when line_numbers is
  // given, the trace line of each row. The PCI-X sessions use the PCI-X
  // listers instead; on this path the sequence flag suppresses the checks.
  const char* read_lister(int type, uint32_t first, uint32_t count, char** rows,
                          uint32_t* line_numbers);
  void set_sq_bit(int on) { sequence_ = on; }
  int instance() const { return instance_; }
  uint32_t error_mask() const { return error_mask_; }

  // Waveform data access.
  void get_data_info(int32_t& trigger, double& clock_ns, int32_t& lines) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) override;
  void get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& mode) override;
  const char* read_error() const override { return cache_ ? cache_->upload_error() : nullptr; }
  using dig_data_access::get_data;

  static int usage_counter;

 private:
  // Label table positions of the labels the waveform access computes with.
  struct LabelIndices {
    int phase = -1, gap = -1, overflow = -1, gap_length = -1;
    int ecc[4] = {-1, -1, -1, -1};  // pseudo indices of "ECC" .. "ECC_4"
    int be_hi = -1, be_lo = -1, command = -1;
    int ecc_bits[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // codes 23, 24, 25, 14, 43, 44, 45, 46
  };

  void prepare_label_info();
  void free_signals();
  const char* error_text();
  // Value of a signal at a line: looked up, or computed for the ECC signals
  // and the mode-2 byte enables (the gap length is 0 off gap lines); -1 when a
  // lookup fails.
  int signal_value(int sig, uint32_t line, uint32_t* value);
  // Finds the inverse assembler's labels in the trace.
  const char* set_basics();

  int sequence_ = 0;
  int instance_;
  Hwclass* card_;
  std::unique_ptr<Data_Container> cache_;
  Prop* host_;
  Prop* card_settings_;
  std::unique_ptr<XLister> lister_;
  ErrorClass error_;
  uint32_t error_mask_ = 0;
  cmd_table_s* table_;
  int32_t errors_[7] = {};  // written by the inverse assembler
  FunctionPtr* callbacks_;
  LabelIndices idx_;
  InvasmLister raw_;    // started for each new trace
  bool mode2_ = false;  // of the signal list
};
