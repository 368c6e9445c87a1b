// The trace cache's performance scan: the trace walked once from a start
// line, each line (or run of gap lines) as one record.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hwlayer/boardtable.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "trace/functionptr.h"
#include "trace/trace_cache.h"

namespace {

// Gap continuation comes from the trace's "overflow" label.
constexpr uint32_t kGapOverflowLabel = 0x40000;
constexpr uint32_t kProgressLines = 10000;

}  // namespace

void Data_Container::set_scan_upload(int on) { card_->set_scan_upload(on); }

// Resolves the labels once, so that next_record need not search the table at each line. It must
// run before next_record, and again after the label table changes, since scan_ holds table
// positions and scan_views_ word places.
void Data_Container::begin_scan(uint32_t start) {
  cursor_ = start;
  progress_count_ = 0;
  uint32_t width = 32, speed = 0, mode = 0;
  if (bus_info(&width, &speed, &mode).Error()) width = 32;
  scan_ = ScanLabels{};
  // The last label with a code wins.
  for (int i = 0; i < label_count_; ++i) {
    const int code = labels_[i].code;
    auto take = [&](int want, int& slot) {
      if (code == want) slot = i;
    };
    take(30, scan_.phase);
    take(9, scan_.label9);
    take(20, scan_.be_lo);
    take(32, scan_.term);
    take(33, scan_.cmd);
    take(34, scan_.tran64);
    take(3, scan_.ad);
    take(4, scan_.label4);
    take(7, scan_.devsel);
    take(5, scan_.irdy);
    take(6, scan_.trdy);
    take(50, scan_.gap);
    take(51, scan_.gap_length);
    for (int n = 0; n < 4; ++n) take(16 + n, scan_.interrupts[n]);
    // On a narrower bus these three stay at -1 even if the table has them, so be_hi reads 255 and
    // req64 and ack64 read 1.
    if (width == 64) {
      take(21, scan_.be_hi);
      take(24, scan_.req64);
      take(25, scan_.ack64);
    }
    if (labels_[i].name && std::strcmp(labels_[i].name, "overflow") == 0) scan_.overflow = i;
  }
  // A label the trace lacks reads as its given value; one outside the line
  // fails each read, and its records take the lookups.
  bool fast = true;
  auto view_of = [&](int label, uint32_t absent) {
    LabelView v;
    if (label < 0) {
      // A default view has mask 0, so of() yields just the constant: ((word & 0) >> 0) | 1 = 1.
      v.constant = absent;
    } else if (!view(label, &v)) {
      fast = false;
    }
    return v;
  };
  ScanViews& v = scan_views_;
  // The substitute values repeat those that next_record passes to its lookups. Change both
  // together, or a record would depend on which path read it.
  v.be_lo = view_of(scan_.be_lo, 0);
  v.be_hi = view_of(scan_.be_hi, 255);
  v.req64 = view_of(scan_.req64, 1);
  v.ack64 = view_of(scan_.ack64, 1);
  v.label9 = view_of(scan_.label9, 1);
  v.label4 = view_of(scan_.label4, 1);
  v.devsel = view_of(scan_.devsel, 1);
  v.trdy = view_of(scan_.trdy, 1);
  v.irdy = view_of(scan_.irdy, 1);
  v.phase = view_of(scan_.phase, 0);
  v.term = view_of(scan_.term, 0);
  v.cmd = view_of(scan_.cmd, 0);
  v.tran64 = view_of(scan_.tran64, 0);
  v.ad = view_of(scan_.ad, 0);
  for (int n = 0; n < 4; ++n) v.interrupts[n] = view_of(scan_.interrupts[n], 1);
  scan_fast_ = fast && !chunks_.empty();
  // Gap lines have their own flag, so a gap label outside the line slows down only fold_gaps. The
  // gap label itself must exist; a missing length or overflow label reads 0.
  fast = scan_.gap >= 0;
  v.gap = view_of(scan_.gap, 0);
  v.gap_length = view_of(scan_.gap_length, 0);
  v.overflow = view_of(scan_.overflow, 0);
  scan_gaps_fast_ = fast && !chunks_.empty();
}

// A label the trace lacks reads as its given value without failing.
int Data_Container::read_or(int label, uint32_t line, uint32_t absent, uint32_t* value) {
  if (label < 0) {
    *value = absent;
    return 0;
  }
  return lookup(label, line, value);
}

// Folds the gap lines at the cursor into the record; the status of the
// last read.
int Data_Container::fold_gaps(perform_data_type* record, int* folded) {
  int status = 0;
  // Without the overflow label, lengths 0, 0 and 40 on three gap lines give 1 + 1 + 40 = 42 clocks
  // and *folded = 3. A line that is no gap line ends the run and is left for the next record.
  while (cursor_ < lines_) {
    uint32_t gap = 0, length = 0, more = 0;
    const bool overflow = support_ & kGapOverflowLabel;
    if (const uint32_t* words = scan_gaps_fast_ ? line_words(cursor_) : nullptr) {
      gap = scan_views_.gap.of(words);
      if (gap != 1) break;
      length = scan_views_.gap_length.of(words);
      more = overflow ? scan_views_.overflow.of(words) : length == 0;
    } else {
      // Also reached when line_words gives null, so that the lookup supplies the status. The
      // cursor stays on a failed line, and the lines folded before it stay in the record.
      if ((status = lookup(scan_.gap, cursor_, &gap)) != 0) return status;
      if (gap != 1) break;
      if ((status = read_or(scan_.gap_length, cursor_, 0, &length)) != 0) return status;
      if (overflow) {
        if ((status = read_or(scan_.overflow, cursor_, 0, &more)) != 0) return status;
      } else {
        more = length == 0;
      }
    }
    record->phase = 1;
    record->term = 0;
    ++cursor_;
    ++*folded;
    if (!more) {
      record->clocks += LongZ(length);
      break;
    }
    record->clocks += LongZ(1u);
  }
  return status;
}

int Data_Container::report_progress(int upload_count, Prop* settings) {
  if (cursor_ / kProgressLines != static_cast<uint32_t>(progress_count_) || !callbacks_ ||
      !callbacks_->progress) {
    return 0;
  }
  const char* mem = settings ? settings->get("Mode.Analyzer.TraceMem") : nullptr;
  // The setting counts units of 1024 lines; missing, zero or non-numeric text gives 4096, that is
  // 4194304 lines. Cut down to a trace of 100000 lines, cursor 10000 shows as 10 percent.
  uint64_t size = mem ? std::strtoull(mem, nullptr, 10) : 0;
  if (size == 0) size = 4096;
  size *= 1024;
  if (size > lines_) size = lines_;
  std::snprintf(progress_text_, sizeof progress_text_, "%ld / %ld lines; Upload %ld",
                static_cast<long>(cursor_), static_cast<long>(size),
                static_cast<long>(upload_count));
  const double percent =
      size ? static_cast<double>(cursor_) / static_cast<double>(size) * 100.0 : 0;
  ++progress_count_;
  return callbacks_->progress(percent, progress_text_) != 0 ? 100 : 0;
}

int Data_Container::next_record(perform_data_type* record, int* folded, int upload_count,
                                Prop* settings) {
  if (scan_.phase < 0 || scan_.label9 < 0 || scan_.be_lo < 0 || scan_.ad < 0 || !record) return -1;
  int dummy = 0;
  if (!folded) folded = &dummy;
  *folded = 0;
  record->clocks = LongZ();
  if ((support_ & HW_SUPPORT_GAP_LINES) && scan_.gap >= 0) {
    // A gap run is a record of its own and makes no progress report. Only clocks, phase and term
    // are set; the other fields keep what the caller had in them.
    const int status = fold_gaps(record, folded);
    if (*folded != 0 || status != 0) return status;
  }

  const uint32_t line = cursor_;
  int failed = 0;
  // Null also past the end or when the block cannot be uploaded; the lookups further down then run
  // and turn the failure into -1.
  const uint32_t* words = scan_fast_ ? line_words(line) : nullptr;
  if (words) {
    const ScanViews& v = scan_views_;
    const auto get = [&](const LabelView& view) { return static_cast<int32_t>(view.of(words)); };
    record->be_lo = get(v.be_lo);
    record->be_hi = get(v.be_hi);
    record->req64 = get(v.req64);
    record->ack64 = get(v.ack64);
    record->label9 = get(v.label9);
    record->label4 = get(v.label4);
    record->devsel = get(v.devsel);
    record->trdy = get(v.trdy);
    record->irdy = get(v.irdy);
    record->phase = get(v.phase);
    record->term = get(v.term);
    record->cmd = get(v.cmd);
    record->tran64 = get(v.tran64);
    record->ad = v.ad.of(words);
    int32_t interrupts = 0;
    // Values 1, 0, 1, 1 pack to 1 + 4 + 8 = 13; a trace with none of the four labels gives 15.
    for (int n = 0; n < 4; ++n) interrupts |= (get(v.interrupts[n]) & 1) << n;
    record->interrupts = interrupts;
    // Last: the next line's block may take this one's place.
    record->next_ad = 0;
    if (record->phase == 2 && line + 1 < lines_) {
      uint32_t next = 0;
      if (lookup(scan_.ad, line + 1, &next) != 0) failed = -1;
      record->next_ad = next;
    }
    record->errors = 0;
    record->clocks = LongZ(1u);
    // The cursor moves on before a failure is returned, so a line that cannot be read is not met
    // again by the next call.
    ++cursor_;
    if (failed) return failed;
    return report_progress(upload_count, settings);
  }
  // A failed read is remembered and the remaining fields are still read, so one bad label does not
  // leave the rest of the record unset.
  auto get = [&](int label, uint32_t absent) -> int32_t {
    uint32_t v = 0;
    if (read_or(label, line, absent, &v) != 0) failed = -1;
    return static_cast<int32_t>(v);
  };
  record->be_lo = get(scan_.be_lo, 0);
  record->be_hi = get(scan_.be_hi, 255);
  record->req64 = get(scan_.req64, 1);
  record->ack64 = get(scan_.ack64, 1);
  record->label9 = get(scan_.label9, 1);
  record->label4 = get(scan_.label4, 1);
  record->devsel = get(scan_.devsel, 1);
  record->trdy = get(scan_.trdy, 1);
  record->irdy = get(scan_.irdy, 1);
  record->phase = get(scan_.phase, 0);
  record->term = get(scan_.term, 0);
  record->cmd = get(scan_.cmd, 0);
  record->tran64 = get(scan_.tran64, 0);
  record->ad = static_cast<uint32_t>(get(scan_.ad, 0));
  record->next_ad = 0;
  if (record->phase == 2 && line + 1 < lines_) {
    uint32_t v = 0;
    if (lookup(scan_.ad, line + 1, &v) != 0) failed = -1;
    record->next_ad = v;
  }
  record->interrupts = 0;
  for (int n = 0; n < 4; ++n) record->interrupts |= (get(scan_.interrupts[n], 1) & 1) << n;
  record->errors = 0;
  record->clocks = LongZ(1u);
  ++cursor_;
  if (failed) return failed;
  return report_progress(upload_count, settings);
}
