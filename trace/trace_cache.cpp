/*
 * Holds blocks of an uploaded trace in a ring of slots and reads label values out of them. The
 * constructor takes the line width and the label table from the card, and reset_trace drops the
 * blocks and reads the figures of the new trace. After that, find_line searches the slots and has
 * fill_chunk upload a block when none covers the line. The block found last stays in the hot_
 * fields, so hot_lines_ must go to 0 whenever that buffer is freed or refilled.
 */
#include "trace/trace_cache.h"

#include "hwlayer/functionptr.h"
#include "hwlayer/hwclass.h"

namespace {

Label_Info label_of(const vx_param_infotype& d) {
  Label_Info l;
  l.code = static_cast<int>(d.propid);
  l.word = static_cast<int>(d.groupbits / 32);
  l.shift = static_cast<int>(d.groupbits % 32);
  l.width = static_cast<int>(d.defaultval);
  // Shifting a 32-bit value by 32 is undefined in C++, so full width has its own case. A label at
  // bit 37 with width 4 gets word 1, shift 5 and mask 0x1E0.
  const uint32_t ones = l.width >= 32 ? 0xFFFFFFFFu : (1u << l.width) - 1;
  l.mask = ones << l.shift;
  l.name = d.longname;
  return l;
}

}  // namespace

Data_Container::Data_Container(Hwclass* card, FunctionPtr* callbacks)
    : card_(card), callbacks_(callbacks) {
  if (card_->CurrHwSupport(&support_).Error()) {
    // One blank label is kept while chunks_ stays empty, and without chunks lookup, find_line and
    // view all refuse.
    labels_.resize(1);
    return;
  }
  const vx_generic_infotype* header = nullptr;
  if (card_->DynamicDataGet(VX_PARAM_TRACE, &header, 0, VX_INDEX_SEARCH, nullptr).Error() ||
      !header) {
    labels_.resize(1);
    return;
  }
  words_ = static_cast<int>(header->bytesperline / 4);
  card_words_ = words_;
  card_->set_longs_per_lines(words_);
  chunks_.resize(kSlots);
  for (Trace_Chunk& c : chunks_) c.words = words_;
  for (uint32_t i = 0; i < header->count; ++i) {
    const vx_generic_infotype* g = nullptr;
    const vx_param_infotype* d = nullptr;
    if (card_->DynamicDataGet(VX_PARAM_TRACE, &g, i, VX_INDEX_SEARCH, &d).Error() || !d) break;
    labels_.push_back(label_of(*d));
  }
  label_count_ = static_cast<int>(labels_.size());
  // A blank entry closes the table and is not counted in label_count_.
  labels_.emplace_back();
}

ErrorClass Data_Container::reset_trace() {
  uint32_t trigger = 0, lines = 0;
  int flags = 0, mode = 0;
  ErrorClass e = card_->TrcTriggerInfo(&trigger, &lines, &flags, &mode);
  // No member has been changed yet, so after a failed query the former trace is still in place.
  if (e.Error()) return e;
  upload_error_.clear();
  upload_failures_ = 0;
  trigger_ = trigger;
  lines_ = lines;
  flags_ = flags;
  pmode_ = mode;
  chunk_count_ =
      lines_ >= kSlots * kBlockLines ? kSlots : static_cast<int>(lines_ / kBlockLines) + 1;
  uint32_t code = 0;
  if (card_->SystemInfo(VX_STAT_RESETCODE, &code).Error()) code = 0;
  words_ = (code & 0x8) ? 4 : 6;
  card_->set_longs_per_lines(words_);
  for (Trace_Chunk& c : chunks_) {
    c.valid = false;
    c.first = c.last = 0;
    c.words = words_;
    c.lines.reset();
  }
  hot_lines_ = 0;
  ring_ = 0;
  // The views of a scan are of the last trace's lines.
  scan_fast_ = scan_gaps_fast_ = false;
  return e;
}

int Data_Container::lookup(int label, uint32_t line, uint32_t* value) {
  if (label < 0 || label >= label_count_ || line >= lines_ || chunks_.empty()) return -1;
  const Label_Info& l = labels_[label];
  const uint32_t* words = line_words(line);
  if (!words) return -1;
  // The trace may have fewer words per line than the label table was made for; without this check
  // such a label would read into the next line.
  if (l.word >= hot_words_) return -1;
  *value = (words[l.word] & l.mask) >> l.shift;
  return 0;
}

const uint32_t* Data_Container::find_line(uint32_t line) {
  if (line >= lines_ || chunks_.empty()) return nullptr;
  // Newest first: the slot before the ring position was filled last.
  int slot = ring_;
  const Trace_Chunk* found = nullptr;
  for (int n = 0; n < chunk_count_ && !found; ++n) {
    slot = slot == 0 ? chunk_count_ - 1 : slot - 1;
    const Trace_Chunk& c = chunks_[slot];
    if (c.valid && c.first <= line && line <= c.last) found = &c;
  }
  if (!found) {
    // fill_chunk moves ring_ on when it succeeds, so the slot it is about to fill has to be noted
    // first.
    const int filled = ring_;
    if (const ErrorClass e = fill_chunk(line - line % kBlockLines); e.Error()) {
      upload_error_ = e.ErrStr() ? e.ErrStr() : "";
      ++upload_failures_;
      return nullptr;
    }
    found = &chunks_[filled];
  }
  hot_ = found->lines.get();
  hot_first_ = found->first;
  hot_lines_ = found->last - found->first + 1;
  hot_words_ = found->words;
  return hot_ + size_t{line - hot_first_} * hot_words_;
}

bool Data_Container::view(int label, LabelView* view) const {
  *view = LabelView();
  if (label < 0 || label >= label_count_ || chunks_.empty()) return false;
  const Label_Info& l = labels_[label];
  // Every slot holds lines of the trace's width.
  if (l.word >= chunks_[0].words || l.shift >= 32) return false;
  view->word = static_cast<uint32_t>(l.word);
  view->mask = l.mask;
  view->shift = static_cast<uint32_t>(l.shift);
  return true;
}

ErrorClass Data_Container::fill_chunk(uint32_t first) {
  ErrorClass e;
  if (chunks_.empty() || chunk_count_ == 0 || first >= lines_) {
    e = "Trace line is not in the trace.";
    return e;
  }
  Trace_Chunk& c = chunks_[ring_];
  // The slot's old block goes.
  if (c.lines && c.lines.get() == hot_) hot_lines_ = 0;
  if (!c.lines) {
    // Sized for the wider of the trace's line and the line width first read from the card, so an
    // upload in either width fits.
    const int words = c.words > card_words_ ? c.words : card_words_;
    c.lines = std::make_unique<uint32_t[]>(static_cast<size_t>(words) * kBlockLines);
  }
  c.first = first;
  c.last = first + kBlockLines - 1 < lines_ - 1 ? first + kBlockLines - 1 : lines_ - 1;
  e = card_->TrcUploadData(c.first, c.last - c.first + 1, c.lines.get());
  // After a failed upload the slot stays invalid and ring_ does not move, so the next upload uses
  // the same slot.
  c.valid = !e.Error();
  if (c.valid) ring_ = ring_ + 1 >= chunk_count_ ? 0 : ring_ + 1;
  return e;
}

void Data_Container::trace_figures(uint32_t* trigger, uint32_t* lines, int* flags) const {
  if (trigger) *trigger = trigger_;
  if (lines) *lines = lines_;
  if (flags) *flags = flags_;
}

ErrorClass Data_Container::bus_info(uint32_t* width, uint32_t* speed, uint32_t* pcix_mode) {
  // A query runs only if the one before it succeeded, so after an error the remaining outputs are
  // not set.
  ErrorClass e = card_->SystemInfo(VX_STAT_BUSSPEED, speed);
  if (!e.Error()) e = card_->SystemInfo(VX_STAT_BUSWIDTH, width);
  if (!e.Error()) e = card_->SystemInfo(VX_STAT_PCIXMODE, pcix_mode);
  return e;
}

int Data_Container::ask(const char* question, const char* b1, const char* b2, const char* b3) {
  // Without a host nobody can refuse: the first button stands.
  if (!callbacks_ || !callbacks_->question) return 1;
  return callbacks_->question(question, b1, b2, b3);
}
