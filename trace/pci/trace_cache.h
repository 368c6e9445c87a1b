// The classic trace cache: random access to the captured trace without
// holding it. Lines are uploaded in pages of 128 into a direct-mapped set
// of pages whose count is a power of two sized from the trace depth and the
// host's memory limit. It computes the visible window of a trace longer
// than the trace memory from the trigger and the pre-trigger percentage,
// and reads the per-line records of the performance analysis.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hwlayer/errorclass.h"
#include "platform/cardapia/b_trace.h"
#include "trace/pci/perform_data.h"

class FunctionPtr;
class Hwclass;
class Prop;

// One label of the trace; a record of kind 255 closes the table.
struct Label_Record {
  int kind = 255;
  int word = 0;        // word index in the line
  uint32_t mask = 0;   // the label's bits in its word; 0: not stored
  int shift = 0;       // positive right, negative left
  uint32_t fixed = 0;  // value when not stored, and of the line past the end
  int width = 0;
  const char* name = nullptr;  // owned by the card library
};

// A label's place in the words of a line, worked out once: the value of a
// readable line is ((word & mask) >> right << left) | constant. A label
// that is not stored reads its fixed value as the constant; one outside the
// line reads 0.
struct LabelView {
  uint32_t word = 0;
  uint32_t mask = 0;
  uint8_t right = 0, left = 0;
  uint32_t constant = 0;
  uint32_t of(const uint32_t* line) const {
    return ((line[word] & mask) >> right << left) | constant;
  }
};

// Labels read together as flags: each label's value not 0 sets its bit of
// the word. One-bit labels whose bits lie in a word as their flags lie in
// the result are read as one run, with one shift, when that takes fewer
// reads than the bytes they lie in; the bytes of the line that hold the
// other labels are looked up in a table each.
class LabelBits {
 public:
  // The label of the view sets `bit` (0 .. 31).
  void add(const LabelView& v, int bit);
  uint32_t of(const uint32_t* line) const {
    uint32_t bits = constant_;
    for (const Run& r : runs_) bits |= (line[r.word] & r.mask) >> r.right << r.left;
    for (const Byte& b : bytes_) bits |= b.bits[(line[b.word] >> b.shift) & 0xFF];
    return bits;
  }

 private:
  struct Run {
    uint32_t word = 0, mask = 0;
    uint32_t right = 0, left = 0;  // one of them 0
  };
  struct Byte {
    uint32_t word = 0, shift = 0;
    uint32_t bits[256] = {};
  };
  struct Added {
    LabelView view;
    int bit = 0;
  };
  std::vector<Added> added_;
  std::vector<Run> runs_;
  std::vector<Byte> bytes_;
  uint32_t constant_ = 0;  // the bits of labels that are not stored
  // Runs and tables from the labels added so far.
  void compile();
  void add_bytes(const LabelView& v, uint32_t flag);
};

// One cached page of the classic trace cache: Data_Container::kPageLines
// lines of the card's words.
struct TracePage {
  long block = -1;  // first line of the loaded page, -1 when empty
  uint32_t last = 0;
  std::unique_ptr<uint32_t[]> lines;
};

class Data_Container {
 public:
  static constexpr uint32_t kPageLines = 128;

  // limit: lines the host lets the cache hold, -1 for the trace depth.
  Data_Container(Hwclass* card, FunctionPtr* callbacks, long limit);
  Data_Container(const Data_Container&) = delete;
  Data_Container& operator=(const Data_Container&) = delete;

  // A new trace: its figures from the card, every page emptied, the window
  // of a trace longer than `trace_memory_k` K lines.
  ErrorClass prepare(int trace_memory_k, int percent);
  // Trigger relative to the window, visible lines, mode word.
  void trigger_figures(uint32_t* trigger, uint32_t* lines, int* mode) const;
  // 0 and the value of a label at a window line; -1 for a line past the
  // end or no such label, 1 when the upload failed.
  int read(int label, uint32_t line, uint32_t* value);
  // The card's text of the last failed upload of this trace, and how many
  // failed; a new trace clears both.
  const char* upload_error() const {
    return upload_error_.empty() ? nullptr : upload_error_.c_str();
  }
  uint32_t upload_failures() const { return upload_failures_; }
  // The words of a window line; null for the line past the end and beyond,
  // and when its page cannot be uploaded. Walking the lines in order uploads
  // each page once.
  const uint32_t* line_words(uint32_t line) {
    const uint32_t at = line + window_start_;
    if (line < visible_ && at - hot_block_ < hot_lines_)
      return hot_ + size_t{at - hot_block_} * words_;
    return load(line);
  }
  // A label's view for line_words; all zero for no such label.
  LabelView view(int label) const;
  int label_count() const { return label_count_; }
  const Label_Record* labels() const { return labels_.data(); }
  // 1 when gap lines carry clock counts.
  int gap_mode() const { return (mode_ & 0x4) ? 1 : 0; }
  // The fourth trigger figure: the trace mode word.
  int sq_flag() const { return fourth_; }
  // Bus clock (Hz) and width (bits); the error of the last question asked.
  ErrorClass bus_info(uint32_t* width, uint32_t* clock);
  uint32_t hw_support() const { return support_; }
  int page_count() const { return static_cast<int>(pages_.size()); }
  uint32_t window_start() const { return window_start_; }
  long window_end() const { return window_end_; }

  // The performance reader: records from `first` on. next_record answers 0,
  // -1 when a basic label is missing, a failed read's code, or 100 when the
  // host cancelled through its progress callback; `consumed` the extra
  // lines folded into the record, `upload` goes into the progress text.
  void start_records(uint32_t first);
  // Most lines are in the page read last and neither gap lines nor the first
  // half of a dual address: those are read here, without a call.
  int next_record(perform_data_type& record, int& consumed, long upload, Prop* card_settings) {
    const uint32_t at = record_line_;
    const uint32_t hot = at + window_start_ - hot_block_;
    if (fast_records_ && basic_labels_ && at < visible_ && hot < hot_lines_) {
      const uint32_t* w = hot_ + size_t{hot} * words_;
      const uint32_t bits = record_bits_.of(w);
      if ((bits & gap_flag_) == 0) {
        take_fields(record, w, bits);
        if (record.state != B_STATE_DAC_LO) {
          consumed = 0;
          record.ad_next = 0;
          record.clocks = 1;
          return next_line(upload, card_settings);
        }
      }
    }
    return read_record(record, consumed, upload, card_settings);
  }

 private:
  uint32_t visible() const { return visible_; }
  const uint32_t* load(uint32_t line);
  int read_record(perform_data_type& record, int& consumed, long upload, Prop* card_settings);
  // The fields of a record but its clocks and the next line's address.
  void take_fields(perform_data_type& record, const uint32_t* w, uint32_t bits) const {
    const RecordViews& v = views_;
    const auto level = [&](RecordBit b) { return static_cast<int32_t>((bits >> b) & 1); };
    record.cbe = static_cast<int32_t>(v.cbe.of(w));
    record.cbe_hi = static_cast<int32_t>(v.cbe_hi.of(w));
    record.req64 = level(kReq64Bit);
    record.ack64 = level(kAck64Bit);
    record.stop = level(kStopBit);
    record.frame = level(kFrameBit);
    record.devsel = level(kDevselBit);
    record.irdy = level(kIrdyBit);
    record.trdy = level(kTrdyBit);
    record.state = static_cast<int32_t>(v.state.of(w));
    record.ad = v.ad.of(w);
    record.int_bits = static_cast<int32_t>((bits >> kIntABit) & 0xF);
    // Bit n + 1 while arbitration line n is low.
    record.arb_bits = (~bits >> kArb1Bit & ((1u << B_ARB_LINES) - 1)) << 1;
  }
  // Past the record's line; one report to the host per 10,000 lines.
  int next_line(long upload, Prop* card_settings) {
    ++record_line_;
    return record_line_ / 10000 == uint32_t(progress_count_) ? progress(upload, card_settings) : 0;
  }
  int fold_gaps(perform_data_type& record, int& consumed);
  int read_by_label(perform_data_type& record, uint32_t at);
  int progress(long upload, Prop* card_settings);

  std::vector<TracePage> pages_;
  std::vector<Label_Record> labels_;
  Hwclass* card_;
  int label_count_ = 0;
  uint32_t lines_ = 0;  // of the captured trace
  uint32_t trigger_ = 0;
  int mode_ = 0;
  int fourth_ = 0;
  uint32_t support_ = 0;
  std::string upload_error_;
  uint32_t upload_failures_ = 0;
  FunctionPtr* callbacks_;
  long window_end_ = -1;
  uint32_t window_start_ = 0;
  int64_t memory_lines_ = -1;
  int words_ = 0;
  uint32_t visible_ = 0;
  // The page read last.
  uint32_t hot_block_ = 0, hot_lines_ = 0;
  const uint32_t* hot_ = nullptr;

  // The performance reader.
  uint32_t record_line_ = 0;
  int progress_count_ = 0;
  struct RecordLabels {
    int state = -1, stop = -1, cbe = -1, frame = -1, devsel = -1, irdy = -1, trdy = -1;
    int gap = -1, overflow = -1, gap_clocks = -1, ad = -1;
    int interrupts[4] = {-1, -1, -1, -1};
    int arb[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int cbe_hi = -1, req64 = -1, ack64 = -1;
  } rec_;
  // The views of the labels of several bits; a missing label's view reads
  // the value it stands for.
  struct RecordViews {
    LabelView state, cbe, cbe_hi, ad, gap_clocks;
  } views_;
  // The one-bit labels, read together: a bit each, in the order the card
  // lays them out in its words, so that neighbours are read as one run.
  enum RecordBit : int {
    kFrameBit,
    kIrdyBit,
    kTrdyBit,
    kDevselBit,
    kStopBit,
    kIntABit,  // to kIntABit + 3: INTD#
    kGapBit = kIntABit + 4,
    kAck64Bit,
    kReq64Bit,
    kOverflowBit,
    kArb1Bit  // to kArb1Bit + 14
  };
  LabelBits record_bits_;
  // Every label the records read is in the line and the one-bit labels are
  // one bit: records read by view.
  bool fast_records_ = false;
  // The gap bit of the flags when the card writes gap lines, else 0.
  uint32_t gap_flag_ = 0;
  // The labels without which there are no records.
  bool basic_labels_ = false;
};
