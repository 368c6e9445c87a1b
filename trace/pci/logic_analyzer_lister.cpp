// The classic analyzer's listers: the card generation's engine, or the
// inverse assembler shared with the PCI-X build (trace/invasm_lister.h)
// reading the classic bus-state values.
#include <vector>

#include "hwlayer/hwclass.h"
#include "platform/cardapia/b_trace.h"
#include "trace/pci/logic_analyzer.h"

namespace {

// The classic trace as the inverse assembler reads it: the bus state of
// label "b_state" in the phase numbers of its machines, and FRAME# read as
// deasserted on a transfer the card marks as the last.
class ClassicSource : public InvasmSource {
 public:
  ClassicSource(dig_data_access& wave, Data_Container& cache, int state, bool gaps)
      : wave_(wave), cache_(cache), state_(state), gaps_(gaps) {}
  int label_count() const override { return cache_.label_count(); }
  const char* label_name(int label) const override { return cache_.labels()[label].name; }
  bool value(int label, uint32_t line, uint32_t* v) override {
    if (cache_.read(label, line, v) != 0) return false;
    uint32_t state = 0;
    if (cache_.labels()[label].kind == B_SIG_FRAME && cache_.read(state_, line, &state) == 0 &&
        state == B_STATE_LAST_DATA)
      *v = 1;
    return true;
  }
  bool phase(uint32_t line, uint32_t* v) override {
    uint32_t state = 0;
    if (cache_.read(state_, line, &state) != 0) return false;
    // Idle, dual address and address keep their numbers; every other value
    // is out of sync.
    constexpr uint32_t kPhase[] = {0, 1, 2, 3, 4, 10, 7, 8, 8};
    *v = state < sizeof kPhase / sizeof kPhase[0] ? kPhase[state] : 0;
    return true;
  }
  bool gap(uint32_t line, InvasmGap* gap) override {
    if (!gaps_) {
      *gap = InvasmGap{};
      return true;
    }
    return invasm_gap(wave_, line, gap);
  }

 private:
  dig_data_access& wave_;
  Data_Container& cache_;
  int state_;
  bool gaps_;  // the trace has gap labels
};

}  // namespace

const char* LogicAnalyzer::set_basics() {
  uint32_t trigger = 0, lines = 0;
  trigger_info(&trigger, &lines, nullptr);
  ClassicSource source(*this, *cache_, idx_.state, idx_.gap >= 0 && idx_.gap_clocks >= 0);
  return raw_.basics(source, "B_STATE", trigger, lines);
}

const char* LogicAnalyzer::read_lister(int type, uint32_t first, uint32_t count, char** rows,
                                       uint32_t* row_lines) {
  if (sq_bit_ == 0 && (cache_->sq_flag() != 0 || cache_->gap_mode())) sq_bit_ = 1;
  if (raw_.has_trace() && !raw_.labels_found()) {
    if (const char* e = set_basics()) return e;
  }
  ClassicSource source(*this, *cache_, idx_.state, idx_.gap >= 0 && idx_.gap_clocks >= 0);
  InvasmOptions options;
  options.error_mask = error_mask_;
  options.suppress = sq_bit_;
  const char* e =
      raw_.read(source, options, callbacks_, host_, type, first, count, rows, row_lines, errors_);
  // A failed disassembly drops every row and window.
  if (e && !raw_.has_trace()) clear_all();
  return e;
}

const char* LogicAnalyzer::unread_lines(uint32_t failures, char** rows, uint32_t count,
                                        const char* e) {
  if (cache_->upload_failures() == failures) return e;
  // Rows built from lines the card did not give are no rows, and a window
  // disassembled from them is not reused.
  erase_lister(rows, count);
  if (raw_.has_trace()) raw_.start();
  return cache_->upload_error();
}

const char* LogicAnalyzer::read_buscycle_lister(uint32_t first, uint32_t count, char** rows) {
  const uint32_t failures = cache_->upload_failures();
  const char* e = decoded() ? lister_->list(kBusCycleLister, first, count, rows)
                            : read_lister(kBusCycleLister, first, count, rows, nullptr);
  return unread_lines(failures, rows, count, e);
}

const char* LogicAnalyzer::read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                                   char** rows) {
  if (count > kMaxListerLines) return "Not more than 4096 lines in one chunk allowed.";
  if (count == 0) return nullptr;
  // The window: forward from `line`, or ending at `line` in the last slot.
  uint32_t start = line, offset = 0;
  if (!forward) {
    if (line >= count) {
      start = line - count + 1;
    } else {
      start = 0;
      offset = count - line - 1;
    }
  }
  const uint32_t failures = cache_->upload_failures();
  if (decoded()) {
    // The lister empties the slots it lists.
    for (uint32_t i = 0; i < offset; ++i) rows[i] = nullptr;
    lister_->list(kTransactionLister, start, count - offset, rows + offset);
    return unread_lines(failures, rows, count, nullptr);
  }
  for (uint32_t i = 0; i < count; ++i) rows[i] = nullptr;
  std::vector<char*> found(count, nullptr);
  std::vector<uint32_t> lines(count, 0);
  read_lister(kTransactionLister, start, count, found.data(), lines.data());
  if (const char* e = unread_lines(failures, found.data(), count, nullptr)) return e;
  // One row at the slot of each line where a transaction starts.
  for (uint32_t i = 0; i < count && found[i]; ++i) {
    const uint64_t slot = uint64_t{offset} + lines[i] - start;
    if (lines[i] >= start && slot < count && !rows[slot]) {
      rows[slot] = found[i];
      found[i] = nullptr;
    }
  }
  erase_lister(found.data(), count);
  return nullptr;
}
