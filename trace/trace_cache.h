// Random access to the analyzer trace without holding it in memory: the
// trace is uploaded on demand in 256-line blocks into a ring of at most 75
// slots, and a label's value at a line is read from the block holding it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hwlayer/errorclass.h"
#include "trace/perform_data.h"

class Hwclass;
class FunctionPtr;
class Prop;

// One label: a bit field of one word of a trace line.
struct Label_Info {
  int code = 255;  // the card's label code; 255 closes the table
  int word = 0;    // word index in the line
  uint32_t mask = 0;
  int shift = 0;
  int width = 0;
  const char* name = nullptr;  // owned by the card library
};

// A label's place in the words of a line, worked out once for a trace:
// ((word & mask) >> shift) | constant. A label outside the line reads 0,
// and a view of no label its constant.
struct LabelView {
  uint32_t word = 0;
  uint32_t mask = 0;
  uint32_t shift = 0;
  uint32_t constant = 0;
  uint32_t of(const uint32_t* line) const { return ((line[word] & mask) >> shift) | constant; }
};

// One cache slot.
struct Trace_Chunk {
  std::unique_ptr<uint32_t[]> lines;  // words x 256, allocated at its first fill
  uint32_t first = 0;
  uint32_t last = 0;
  bool valid = false;
  int words = 0;
};

class Data_Container {
 public:
  static constexpr int kSlots = 75;
  static constexpr uint32_t kBlockLines = 256;

  Data_Container(Hwclass* card, FunctionPtr* callbacks);
  Data_Container(const Data_Container&) = delete;
  Data_Container& operator=(const Data_Container&) = delete;
  ~Data_Container() = default;

  // Starts a new trace: trigger figures from the card, every block dropped.
  ErrorClass reset_trace();
  // 0 and the value, or -1 (bad label, line past the end, failed upload).
  int lookup(int label, uint32_t line, uint32_t* value);
  // The card's text of the last failed upload of this trace, and how many failed; a new trace
  // clears both.
  const char* upload_error() const {
    return upload_error_.empty() ? nullptr : upload_error_.c_str();
  }
  uint32_t upload_failures() const { return upload_failures_; }
  // The words of a line; null past the end and when its block cannot be
  // uploaded. Walking the lines in order uploads each block once.
  const uint32_t* line_words(uint32_t line) {
    if (line - hot_first_ < hot_lines_) return hot_ + size_t{line - hot_first_} * hot_words_;
    return find_line(line);
  }
  // A label's view for line_words; false (and a view that reads 0) for no
  // such label or one outside the trace's line.
  bool view(int label, LabelView* view) const;
  // Uploads the block from first into the slot at the ring position.
  ErrorClass fill_chunk(uint32_t first);
  void trace_figures(uint32_t* trigger, uint32_t* lines, int* flags) const;
  ErrorClass bus_info(uint32_t* width, uint32_t* speed, uint32_t* pcix_mode);
  int label_count() const { return label_count_; }
  const Label_Info* labels() const { return labels_.data(); }
  int pmode() const { return pmode_; }
  // Gap lines carry clock counts.
  int gap_mode() const { return 1; }
  // Host question: the chosen button from 1, 0 when dismissed; 1 (the
  // first button) when there is no host to ask.
  int ask(const char* question, const char* b1, const char* b2, const char* b3);
  // Performance scan: records from start on, one per line or per run of
  // folded gap lines. next_record answers 0, -1 (a basic label missing or a
  // read failed) or 100 (the host cancelled through its progress callback);
  // upload_count only goes into the progress text.
  void begin_scan(uint32_t start);
  int next_record(perform_data_type* record, int* folded, int upload_count, Prop* settings);
  // Uploads during a scan use the card's continuing read.
  void set_scan_upload(int on);

  int chunk_count() const { return chunk_count_; }
  int words_per_line() const { return words_; }
  uint32_t hw_support() const { return support_; }

 private:
  const uint32_t* find_line(uint32_t line);
  // The block read last.
  const uint32_t* hot_ = nullptr;
  uint32_t hot_first_ = 0, hot_lines_ = 0;
  int hot_words_ = 0;

  int chunk_count_ = 0;
  int ring_ = 0;
  int words_ = 0;
  int card_words_ = 0;               // the card's own line width: a slot holds at least that
  std::vector<Trace_Chunk> chunks_;  // empty when the card gave no geometry
  Hwclass* card_;
  uint32_t trigger_ = 0;
  int flags_ = 0;
  int pmode_ = 0;
  FunctionPtr* callbacks_;
  uint32_t support_ = 0;
  uint32_t lines_ = 0;
  std::string upload_error_;
  uint32_t upload_failures_ = 0;
  int label_count_ = 0;
  std::vector<Label_Info> labels_;  // label_count_ + 1 entries

  // Label table positions the scan reads; -1 when the trace has none.
  struct ScanLabels {
    int phase = -1, label9 = -1, be_lo = -1, term = -1, cmd = -1, tran64 = -1, ad = -1;
    int label4 = -1, devsel = -1, irdy = -1, trdy = -1, gap = -1, gap_length = -1;
    int interrupts[4] = {-1, -1, -1, -1};
    int overflow = -1, be_hi = -1, req64 = -1, ack64 = -1;
  };
  int read_or(int label, uint32_t line, uint32_t absent, uint32_t* value);
  int fold_gaps(perform_data_type* record, int* folded);
  int report_progress(int upload_count, Prop* settings);

  uint32_t cursor_ = 0;
  int progress_count_ = 0;
  ScanLabels scan_;
  // Their views; a missing label's view reads the value it stands for.
  struct ScanViews {
    LabelView phase, label9, be_lo, term, cmd, tran64, ad, label4, devsel, irdy, trdy;
    LabelView interrupts[4];
    LabelView be_hi, req64, ack64;
    LabelView gap, gap_length, overflow;
  } scan_views_;
  // Every label the records (and the gap lines) read is in the line: they
  // read by view.
  bool scan_fast_ = false, scan_gaps_fast_ = false;
  char progress_text_[96] = {};
};
