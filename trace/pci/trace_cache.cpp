/*
 * Turns lines of a captured trace into label values by two routes: views worked out in advance,
 * and read, which checks its arguments on each call. The constructor takes geometry and labels
 * from the card, prepare sets the window and empties the pages for a trace, and start_records
 * resolves the labels before records are read. Both routes get their words from the page cache,
 * whose pointers last only until another block is loaded into the same page. Records go by views
 * while fast_records_ holds and the page loads, and label by label otherwise.
 */
#include "trace/pci/trace_cache.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "hwlayer/boardtable.h"
#include "hwlayer/classic/classic_trace.h"
#include "hwlayer/functionptr.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapia/b_trace.h"

namespace {

// Splits the card's bit position into a word and a mask: position 37 with width 4 gives word 1 and
// mask 0xF << 5 = 0x1E0. Width 0 gives mask 0, which the readers take as a label that is not
// stored.
Label_Record record_of(const hw_trace_label& l) {
  Label_Record r;
  r.kind = l.kind;
  r.word = static_cast<int>(l.bitpos / 32);
  r.width = static_cast<int>(l.width);
  // A shift by 32 is undefined for a 32-bit value, so full width has its own case.
  const uint32_t ones = l.width >= 32 ? 0xFFFFFFFFu : (1u << l.width) - 1;
  r.mask = ones << (l.bitpos % 32);
  r.shift = l.shift;
  r.fixed = l.fixed;
  r.name = l.name;
  return r;
}

// Clocks that one overflowed gap line stands for; 64 bits, since the value does not fit in 32.
constexpr uint64_t k2to32 = uint64_t{1} << 32;

}  // namespace

// The first query gives the trace's geometry and label count, the loop then asks for one label at
// a time. If any query fails, no pages are made and label_count_ stays 0, so read answers -1 and
// load null.
Data_Container::Data_Container(Hwclass* card, FunctionPtr* callbacks, long limit)
    : card_(card), callbacks_(callbacks) {
  const vx_generic_infotype* info = nullptr;
  std::vector<Label_Record> labels;
  bool ok = !card_->CurrHwSupport(&support_).Error() &&
            !card_->DynamicDataGet(VX_PARAM_TRACE, &info, 0, VX_INDEX_SEARCH, nullptr).Error() &&
            info;
  for (uint32_t i = 0; ok && i < info->count; ++i) {
    const vx_generic_infotype* g = nullptr;
    const vx_param_infotype* p = nullptr;
    ok = !card_->DynamicDataGet(VX_PARAM_TRACE, &g, i, VX_INDEX_SEARCH, &p).Error() && p;
    if (ok) labels.push_back(record_of(hw_label_of(*p)));
  }
  if (ok) {
    // The largest power of two that the limit, else the depth, allows.
    const uint64_t depth = info->size;
    // A limit below 1, or one not below the depth, leaves the depth to decide.
    const uint64_t room = limit >= 1 && static_cast<uint64_t>(limit) < depth
                              ? static_cast<uint64_t>(limit)
                              : std::max<uint64_t>(depth, kPageLines);
    // At least one page, and a power of two so that load can pick a page with a mask: a limit of
    // 100000 lines in a deeper trace gives 65536 lines, which is 512 pages.
    const uint64_t cache_lines = std::max<uint64_t>(std::bit_floor(room), kPageLines);
    pages_.resize(cache_lines / kPageLines);
    words_ = static_cast<int>(info->bytesperline / 4);
    card_->set_longs_per_lines(words_);
    labels_ = std::move(labels);
    // Counted before the closing record is added, so that read and view refuse its index.
    label_count_ = static_cast<int>(labels_.size());
  }
  labels_.emplace_back();  // kind 255
}

// Places the window so that about `percent` of the memory lies before the trigger, moved to the
// start or end of the trace when the trigger is too near to it. A trace that fits in the memory
// keeps start 0 and end -1.
ErrorClass Data_Container::prepare(int trace_memory_k, int percent) {
  // At most 24 bits of K lines, so the product can need 34 bits and is kept in 64.
  memory_lines_ = static_cast<int64_t>(static_cast<uint32_t>(trace_memory_k) & 0xFFFFFF) * 1024;
  ErrorClass e = card_->TrcTriggerInfo(&trigger_, &lines_, &mode_, &fourth_);
  // Keeps line_words from answering out of the previous trace's page.
  hot_lines_ = 0;
  visible_ = memory_lines_ < lines_ ? static_cast<uint32_t>(memory_lines_) : lines_;
  if (e.Error()) return e;
  upload_error_.clear();
  upload_failures_ = 0;
  // The buffers stay allocated; only their contents are marked as not loaded.
  for (TracePage& p : pages_) p.block = -1;
  window_start_ = 0;
  window_end_ = -1;
  const int64_t m = memory_lines_, t = trigger_, l = lines_;
  const int64_t p = std::clamp(percent, 0, 100);
  if (m < l) {
    // Too few lines before the trigger, or none wanted: the window is the first m lines. The end
    // is exclusive.
    if (p == 0 || t < p * m / 100) {
      window_end_ = m;
    } else if (p == 100 || l - t < m * (100 - p) / 100) {
      window_start_ = static_cast<uint32_t>(l - m);
      window_end_ = l;
    } else {
      window_start_ = static_cast<uint32_t>(t - p * m / 100 + 1);
      window_end_ = t + (100 - p) * m / 100 + 1;
    }
  }
  return e;
}

// Null pointers are skipped, so a caller can ask for just the figures it needs.
void Data_Container::trigger_figures(uint32_t* trigger, uint32_t* lines, int* mode) const {
  if (trigger) *trigger = trigger_ - window_start_;
  if (lines) *lines = visible();
  if (mode) *mode = mode_;
}

const uint32_t* Data_Container::load(uint32_t line) {
  const uint32_t at = line + window_start_;
  if (line >= visible_ || at >= lines_ || pages_.empty() || words_ <= 0) return nullptr;
  // The page count is a power of two.
  TracePage& page = pages_[(at / kPageLines) & (pages_.size() - 1)];
  const uint32_t block = at & ~(kPageLines - 1);
  if (page.block != static_cast<long>(block)) {
    if (!page.lines) page.lines = std::make_unique<uint32_t[]>(size_t{kPageLines} * words_);
    // Cleared before the upload, which may leave the buffer half written: after a failure the page
    // counts as empty and the next request tries again. The hot page is dropped too, as it may be
    // this very buffer.
    page.block = -1;
    hot_lines_ = 0;
    // The last block of a trace is cut off at its last line.
    page.last = std::min(block + kPageLines - 1, lines_ - 1);
    if (const ErrorClass e = card_->TrcUploadData(block, page.last - block + 1, page.lines.get());
        e.Error()) {
      upload_error_ = e.ErrStr() ? e.ErrStr() : "";
      ++upload_failures_;
      return nullptr;
    }
    page.block = block;
  }
  if (at > page.last) return nullptr;
  hot_block_ = block;
  hot_lines_ = page.last - block + 1;
  hot_ = page.lines.get();
  return hot_ + size_t{at - block} * words_;
}

// Gives the same value as read for a line that can be read, but without its error codes. A stored
// label outside the line, or with a shift of 32 or more either way, gets the all-zero view, since
// such a shift would be undefined.
LabelView Data_Container::view(int label) const {
  LabelView v;
  if (label < 0 || label >= label_count_) return v;
  const Label_Record& l = labels_[label];
  if (l.mask == 0) {
    v.constant = l.fixed;
  } else if (l.word < words_ && l.shift > -32 && l.shift < 32) {
    v.word = static_cast<uint32_t>(l.word);
    v.mask = l.mask;
    // A one-bit label reads 0 or 1 wherever it lies, so its own bit position replaces the card's
    // shift.
    if (l.width == 1) {
      v.right = static_cast<uint8_t>(std::countr_zero(l.mask));
    } else if (l.shift >= 0) {
      v.right = static_cast<uint8_t>(l.shift);
    } else {
      v.left = static_cast<uint8_t>(-l.shift);
    }
  }
  return v;
}

// Rebuilds everything from the list of labels, because one more label can tip the choice between
// runs and tables.
void LabelBits::add(const LabelView& v, int bit) {
  added_.push_back({v, bit});
  compile();
}

// Sorts the labels into constants, runs and byte tables. One-bit labels go all into runs or all
// into tables, whichever needs fewer reads, with runs preferred on a tie; labels of several bits
// use tables.
void LabelBits::compile() {
  constant_ = 0;
  runs_.clear();
  bytes_.clear();
  // A one-bit label's value is its bit of the word; 32 for none.
  const auto one_bit = [](const LabelView& v) {
    // Not a stored one-bit label. The 33 below is a bit that the view's shifts push out of the
    // value; both exceed 31 and so stay out of the runs.
    if (!std::has_single_bit(v.mask) || v.constant != 0) return 32;
    const int b = std::countr_zero(v.mask);
    return b < v.right || b - v.right + v.left >= 32 ? 33 : b;
  };
  std::vector<Run> runs;
  std::vector<uint64_t> single_bytes;  // word and byte of the one-bit labels
  for (const Added& a : added_) {
    const int b = one_bit(a.view);
    if (a.view.constant != 0 || b > 31) continue;
    // The distance from the bit in the word to its flag. Labels of one word with equal distance
    // share a run: bits 8 and 9 for flags 3 and 4 both move right by 5, with mask 0x300. For flags
    // 3 and 5 they need two runs but lie in one byte, so a table wins.
    const uint32_t right = b > a.bit ? static_cast<uint32_t>(b - a.bit) : 0;
    const uint32_t left = a.bit > b ? static_cast<uint32_t>(a.bit - b) : 0;
    auto at = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
      return r.word == a.view.word && r.right == right && r.left == left;
    });
    if (at == runs.end()) at = runs.insert(runs.end(), Run{a.view.word, 0, right, left});
    at->mask |= a.view.mask;
    const uint64_t byte = uint64_t{a.view.word} << 8 | static_cast<uint32_t>(b / 8);
    if (std::find(single_bytes.begin(), single_bytes.end(), byte) == single_bytes.end())
      single_bytes.push_back(byte);
  }
  const bool by_runs = runs.size() <= single_bytes.size();
  if (by_runs) runs_ = std::move(runs);
  for (const Added& a : added_) {
    const uint32_t flag = 1u << a.bit;
    if (a.view.constant != 0) {
      constant_ |= flag;
    } else if (!(by_runs && one_bit(a.view) <= 31)) {
      add_bytes(a.view, flag);
    }
  }
}

// Gives the flag to each table entry whose index has one of the label's bits set, so any bit that
// is set raises the flag. Labels that share a byte share its table, their flags joined by OR.
void LabelBits::add_bytes(const LabelView& v, uint32_t flag) {
  // The bits of the word that reach the value.
  for (uint32_t m = v.mask; m != 0; m &= m - 1) {
    const int b = std::countr_zero(m);
    // A bit shifted out of the value must not count towards it being nonzero.
    if (b < v.right || b - v.right + v.left >= 32) continue;
    const uint32_t shift = static_cast<uint32_t>(b) & ~7u;
    auto at = std::find_if(bytes_.begin(), bytes_.end(),
                           [&](const Byte& y) { return y.word == v.word && y.shift == shift; });
    if (at == bytes_.end()) {
      bytes_.emplace_back();
      at = bytes_.end() - 1;
      at->word = v.word;
      at->shift = shift;
    }
    for (uint32_t x = 0; x < 256; ++x)
      if ((x >> (b - shift)) & 1) at->bits[x] |= flag;
  }
}

// The line just past the end is accepted and gives the label's fixed value without an upload.
// `value` is written only when the answer is 0, which read_by_label relies on for its defaults.
int Data_Container::read(int label, uint32_t line, uint32_t* value) {
  if (label < 0 || label >= label_count_ || pages_.empty() || line > visible()) return -1;
  const Label_Record& l = labels_[label];
  if (line == visible() || l.mask == 0) {
    *value = l.fixed;
    return 0;
  }
  // A label outside the line (the card's table against its own geometry)
  // cannot be read.
  if (l.word >= words_) return 1;
  const uint32_t* words = line_words(line);
  if (!words) return 1;
  const uint32_t bits = words[l.word] & l.mask;
  if (l.width == 1) {
    *value = bits ? 1 : 0;
  } else {
    *value = l.shift >= 0 ? bits >> l.shift : bits << -l.shift;
  }
  return 0;
}

// The width is asked for only after the clock succeeded, so on an error `width` may keep the
// caller's value.
ErrorClass Data_Container::bus_info(uint32_t* width, uint32_t* clock) {
  ErrorClass e = card_->SystemInfo(VX_STAT_BUSSPEED, clock);
  if (!e.Error()) e = card_->SystemInfo(VX_STAT_BUSWIDTH, width);
  return e;
}

// Finds the labels of the records, builds their views and flags, and decides whether records can
// be read by view at all. Must run before next_record, and again to start from another line.
void Data_Container::start_records(uint32_t first) {
  record_line_ = first;
  progress_count_ = 0;
  rec_ = RecordLabels();
  uint32_t width = 32, clock = 0;
  if (bus_info(&width, &clock).Error()) width = 32;
  // The first label of each kind.
  auto find = [&](int kind, int& at) {
    for (int j = 0; j < label_count_ && at < 0; ++j)
      if (labels_[j].kind == kind) at = j;
  };
  find(B_SIG_BSTATE, rec_.state);
  find(B_SIG_STOP, rec_.stop);
  find(B_SIG_CBE3_0, rec_.cbe);
  find(B_SIG_FRAME, rec_.frame);
  find(B_SIG_DEVSEL, rec_.devsel);
  find(B_SIG_IRDY, rec_.irdy);
  find(B_SIG_TRDY, rec_.trdy);
  find(B_SIG_GAP, rec_.gap);
  find(B_SIG_OVERFLOW, rec_.overflow);
  find(B_SIG_GAPCLOCKS, rec_.gap_clocks);
  find(B_SIG_AD32, rec_.ad);
  for (int n = 0; n < 4; ++n) find(B_SIG_INTA + n, rec_.interrupts[n]);
  for (int n = 0; n < B_ARB_LINES; ++n) find(B_SIG_ARB1 + n, rec_.arb[n]);
  basic_labels_ = rec_.state >= 0 && rec_.stop >= 0 && rec_.cbe >= 0 && rec_.ad >= 0;
  // On a narrower bus these stay missing and read as their idle values: 255 for the upper byte
  // enables, 1 for the request and acknowledge lines.
  if (width == 64) {
    find(B_SIG_CBE7_4, rec_.cbe_hi);
    find(B_SIG_REQ64, rec_.req64);
    find(B_SIG_ACK64, rec_.ack64);
  }
  // The views of the labels; a missing label reads the value it stands for.
  bool fast = words_ > 0;
  auto view_of = [&](int label, uint32_t absent, bool needed = true) {
    if (label < 0) {
      LabelView v;
      v.constant = absent;
      // A needed label that is missing turns the views off, so that the checked route reports it
      // instead of a default hiding it.
      fast = fast && !needed;
      return v;
    }
    const Label_Record& l = labels_[label];
    fast = fast && (l.mask == 0 || (l.word < words_ && l.shift > -32 && l.shift < 32));
    return view(label);
  };
  // A one-bit label reads 0 or 1 on every line.
  record_bits_ = LabelBits();
  auto bit_of = [&](int label, uint32_t absent, RecordBit bit, bool needed = false) {
    const LabelView v = view_of(label, absent, needed);
    // The flags can carry only 0 or 1. A wider label, or a fixed value such as 2, would lose its
    // value there and has to go through read.
    const bool one_bit = v.mask == 0 ? v.constant <= 1
                                     : std::has_single_bit(v.mask) && v.constant == 0 &&
                                           v.left == 0 && v.right == std::countr_zero(v.mask);
    fast = fast && one_bit;
    record_bits_.add(v, bit);
  };
  RecordViews& v = views_;
  v.state = view_of(rec_.state, 0);
  v.cbe = view_of(rec_.cbe, 0);
  v.ad = view_of(rec_.ad, 0);
  v.cbe_hi = view_of(rec_.cbe_hi, 255, false);
  bit_of(rec_.stop, 1, kStopBit, true);
  bit_of(rec_.req64, 1, kReq64Bit);
  bit_of(rec_.ack64, 1, kAck64Bit);
  bit_of(rec_.frame, 1, kFrameBit);
  bit_of(rec_.devsel, 1, kDevselBit);
  bit_of(rec_.irdy, 1, kIrdyBit);
  bit_of(rec_.trdy, 1, kTrdyBit);
  for (int n = 0; n < 4; ++n) bit_of(rec_.interrupts[n], 1, RecordBit(kIntABit + n));
  for (int n = 0; n < B_ARB_LINES; ++n) bit_of(rec_.arb[n], 1, RecordBit(kArb1Bit + n));
  // A missing gap label is an error of the gap lines.
  const bool gaps = support_ & HW_SUPPORT_GAP_LINES;
  bit_of(rec_.gap, 0, kGapBit, gaps);
  v.gap_clocks = view_of(rec_.gap_clocks, 0, gaps);
  bit_of(rec_.overflow, 0, kOverflowBit, gaps && (support_ & HW_SUPPORT_GAP_OVERFLOW));
  fast_records_ = fast;
  // With 0 the test in next_record never diverts a line to fold_gaps.
  gap_flag_ = gaps ? 1u << kGapBit : 0;
}

// Gap lines from the record line on, folded into the record's clocks.
int Data_Container::fold_gaps(perform_data_type& record, int& consumed) {
  int rc = 0;
  while (record_line_ < visible()) {
    uint32_t gap = 0, count = 0, overflow = 0;
    if (const uint32_t* w = fast_records_ ? line_words(record_line_) : nullptr) {
      const uint32_t bits = record_bits_.of(w);
      if (!((bits >> kGapBit) & 1)) break;
      count = views_.gap_clocks.of(w);
      // Cards without an overflow label mark an overflow by a count of 0.
      overflow = support_ & HW_SUPPORT_GAP_OVERFLOW ? (bits >> kOverflowBit) & 1 : count == 0;
    } else {
      if ((rc = read(rec_.gap, record_line_, &gap)) != 0 || gap != 1) break;
      if ((rc = read(rec_.gap_clocks, record_line_, &count)) != 0) break;
      if (support_ & HW_SUPPORT_GAP_OVERFLOW) {
        if ((rc = read(rec_.overflow, record_line_, &overflow)) != 0) break;
      } else {
        overflow = count == 0;
      }
    }
    ++record_line_;
    ++consumed;
    record.clocks += overflow ? k2to32 : count;
    if (!overflow) break;
  }
  return rc;
}

// The full route behind next_record: gap lines, dual addresses, lines outside the hot page and
// labels without usable views.
int Data_Container::read_record(perform_data_type& record, int& consumed, long upload,
                                Prop* card_settings) {
  if (!basic_labels_) return -1;
  consumed = 0;
  record.clocks = 0;
  const uint32_t at = record_line_;
  // The one-bit labels of the line, read once for the gap and the record.
  const uint32_t* w = fast_records_ ? line_words(at) : nullptr;
  uint32_t bits = w ? record_bits_.of(w) : 0;
  // Without the words the gap bit is unknown, so fold_gaps has to look for itself.
  if ((support_ & HW_SUPPORT_GAP_LINES) && (!w || (bits >> kGapBit) & 1)) {
    const int rc = fold_gaps(record, consumed);
    // A gap record sets only the clocks; the other fields keep what the caller had in them.
    if (consumed > 0 || rc != 0) return rc;
    // Folding may have loaded the line's page.
    w = fast_records_ ? line_words(at) : nullptr;
    bits = w ? record_bits_.of(w) : 0;
  }
  int rc = 0;
  if (w) {
    take_fields(record, w, bits);
    // Last: the next line's page may take this one's place.
    record.ad_next = 0;
    if (record.state == B_STATE_DAC_LO && at + 1 < visible()) {
      if (const uint32_t* next = line_words(at + 1)) {
        record.ad_next = views_.ad.of(next);
      } else {
        uint32_t ad = 0;
        // The words could not be had, so read is asked again for the error code.
        rc = read(rec_.ad, at + 1, &ad);
        record.ad_next = ad;
      }
    }
  } else {
    // Also reached when the page did not load, and for the line just past the end, which yields
    // the labels' fixed values and no error. The caller has to stop at the visible line count.
    rc = read_by_label(record, at);
  }
  record.clocks = 1;
  if (rc != 0) {
    // Steps over the failed line, so that the next call does not meet it again.
    ++record_line_;
    return rc;
  }
  return next_line(upload, card_settings);
}

// A record of labels that are not all read by view.
int Data_Container::read_by_label(perform_data_type& record, uint32_t at) {
  int rc = 0;
  auto get = [&](int label, uint32_t absent, uint32_t line) {
    uint32_t v = absent;
    if (label >= 0) {
      const int r = read(label, line, &v);
      if (r != 0) rc = r;
    }
    return v;
  };
  record.cbe = static_cast<int32_t>(get(rec_.cbe, 0, at));
  record.cbe_hi = static_cast<int32_t>(get(rec_.cbe_hi, 255, at));
  record.req64 = static_cast<int32_t>(get(rec_.req64, 1, at));
  record.ack64 = static_cast<int32_t>(get(rec_.ack64, 1, at));
  record.stop = static_cast<int32_t>(get(rec_.stop, 1, at));
  record.frame = static_cast<int32_t>(get(rec_.frame, 1, at));
  record.devsel = static_cast<int32_t>(get(rec_.devsel, 1, at));
  record.irdy = static_cast<int32_t>(get(rec_.irdy, 1, at));
  record.trdy = static_cast<int32_t>(get(rec_.trdy, 1, at));
  record.state = static_cast<int32_t>(get(rec_.state, 0, at));
  record.ad = get(rec_.ad, 0, at);
  // Needs the state read above: only the first half of a dual address looks at the next line.
  record.ad_next =
      record.state == B_STATE_DAC_LO && at + 1 < visible() ? get(rec_.ad, 0, at + 1) : 0;
  record.int_bits = 0;
  for (int n = 0; n < 4; ++n) record.int_bits |= (get(rec_.interrupts[n], 1, at) & 1) << n;
  record.arb_bits = 0;
  for (int n = 0; n < B_ARB_LINES; ++n)
    if (rec_.arb[n] >= 0 && get(rec_.arb[n], 1, at) == 0) record.arb_bits |= 1u << (n + 1);
  return rc;
}

// The report to the host; 100 when it asks to cancel.
int Data_Container::progress(long upload, Prop* card_settings) {
  if (!callbacks_ || !callbacks_->progress) return 0;
  const char* memory = card_settings ? card_settings->get("Mode.Analyzer.TraceMem") : nullptr;
  // The setting counts K lines; a missing, zero or unreadable one means 4096.
  const long k = memory && std::atoi(memory) ? std::atol(memory) : 4096;
  const long total = std::max(1L, std::min<long>(k * 1024, visible()));
  char text[96];
  std::snprintf(text, sizeof text, "%ld / %ld lines; Upload %ld", static_cast<long>(record_line_),
                total, upload);
  // next_line compares this count with record_line_ / 10000, so raising it holds back the next
  // report until the next 10,000 lines are reached.
  ++progress_count_;
  return callbacks_->progress(100.0 * record_line_ / total, text) ? 100 : 0;
}
