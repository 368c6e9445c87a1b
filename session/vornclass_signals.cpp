// Trace signal list, pattern terms, trigger sequencer and interrupt lines.
#include <strings.h>

#include <cstring>
#include <new>
#include <string>

#include "session/vornclass.h"

namespace {

// Builds the table of trace signals for the caller and forwards pattern, trigger sequencer and
// interrupt requests to the hardware layer. signal_list makes an array that ends with a nameless
// row; free_signal_list finds the end by that row, so the caller must hand back the same array
// with its names in place.
const char kIllegalParameter[] = "Illegal parameter.";
const char kNoMemory[] = "Could not allocate more Memory.";

// The copy includes the closing zero and belongs to the caller, who frees it with delete[]. Null
// means memory ran out.
char* copy_text(const std::string& text) {
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void free_row(hw_table_s& row) {
  // Deleting null does nothing, so a half-filled row can be freed as well.
  delete[] row.name;
  delete[] row.value_names;
  row.name = nullptr;
  row.value_names = nullptr;
}

// A row for the descriptor of one signal; false when memory runs out.
bool fill_row(hw_table_s& row, const vx_param_infotype& signal) {
  std::string names;
  // The descriptor's list ends at an entry without a name. Names "Off" and "On" are joined to
  // "Off;On;", and the last separator is removed below.
  for (const vx_param_stringlisttype* v = signal.valuenames; v && v->name; ++v) {
    names += v->name;
    names += ';';
  }
  if (!names.empty()) names.pop_back();
  row.minimum = signal.min;
  row.maximum = signal.max;
  row.width = signal.defaultval;
  // Compared as signed, so a width of 0xFFFFFFFF counts as -1 and gets kind 0. Wider signals get
  // kind 1 with value names and kind 2 without.
  if (static_cast<int32_t>(row.width) <= 1) {
    row.kind = 0;
  } else {
    row.kind = names.empty() ? 2 : 1;
  }
  // A signal without a long name gets an empty string, never null, because a null name would end
  // the list early in free_signal_list.
  row.name = copy_text(signal.longname ? signal.longname : "");
  row.value_names = names.empty() ? nullptr : copy_text(names);
  return row.name && (names.empty() || row.value_names);
}

}  // namespace

const char* Vornclass::signal_list(uint32_t mask, hw_table_s** list, uint32_t* count) {
  if (!count || !list) return kIllegalParameter;
  *count = 0;
  const vx_generic_infotype* group = nullptr;
  error_ = hw_->DynamicDataGet(VX_PARAM_TRACE_SIGNALS, &group, 0, VX_INDEX_SEARCH, nullptr);
  if (error_.Error()) return error_text();

  // First pass: only count the matches, so that the array can be allocated once at its final size.
  uint32_t selected = 0;
  for (uint32_t i = 0; i < group->count; ++i) {
    const vx_param_infotype* signal = nullptr;
    error_ = hw_->DynamicDataGet(VX_PARAM_TRACE_SIGNALS, &group, i, VX_INDEX_SEARCH, &signal);
    if (error_.Error()) return error_text();
    // One shared bit is enough to select a signal; a mask of 0 selects none.
    if (signal->flags & mask) ++selected;
  }

  // The parentheses zero all rows. The extra one stays zeroed and ends the list, so even an empty
  // selection returns a valid array.
  hw_table_s* rows = new (std::nothrow) hw_table_s[selected + 1]();
  if (!rows) return kNoMemory;
  uint32_t made = 0;
  // The limit on made keeps the second pass within the allocated rows and the end row untouched.
  for (uint32_t i = 0; i < group->count && made < selected; ++i) {
    const vx_param_infotype* signal = nullptr;
    error_ = hw_->DynamicDataGet(VX_PARAM_TRACE_SIGNALS, &group, i, VX_INDEX_SEARCH, &signal);
    if (error_.Error()) break;
    if (!(signal->flags & mask)) continue;
    // made rises before the result is known, so a row that failed halfway is included in the
    // cleanup below.
    if (!fill_row(rows[made++], *signal)) {
      error_ = kNoMemory;
      break;
    }
  }
  // On failure all rows are released here, and the caller's list pointer is not written.
  if (error_.Error()) {
    for (uint32_t i = 0; i < made; ++i) free_row(rows[i]);
    delete[] rows;
    return error_text();
  }
  *list = rows;
  *count = selected;
  return nullptr;
}

const char* Vornclass::free_signal_list(hw_table_s* list) {
  if (!list) return nullptr;
  // free_row clears the name of the current row only after it was tested; the loop then tests the
  // next one.
  for (hw_table_s* row = list; row->name; ++row) free_row(*row);
  delete[] list;
  return nullptr;
}

const char* Vornclass::pattern_set(vx_patttype term, const char* text) {
  return session_text(hw_->TrcPatternSet(text, term));
}

const char* Vornclass::pattern_get(vx_patttype term, const char** text) {
  return session_text(hw_->TrcPatternGet(text, term));
}

const char* Vornclass::pattern_defset() { return session_text(hw_->TrcPatternDefSet()); }

const char* Vornclass::trigseq_control(vx_trigseqprogtype task, vx_triggentype gen,
                                       vx_trigtrantype tran, vx_trigcondtype cond, uint32_t line,
                                       const char** text, uint32_t* value) {
  return session_text(hw_->TrigSeqControl(task, gen, tran, cond, line, text, value));
}

const char* Vornclass::generate_interrupt(int on) {
  static const char* const kLines[] = {
      "IntGen.Interrupts.IntA.Enabled", "IntGen.Interrupts.IntB.Enabled",
      "IntGen.Interrupts.IntC.Enabled", "IntGen.Interrupts.IntD.Enabled"};
  uint32_t mask = 0;
  for (uint32_t bit = 0; bit < 4; ++bit) {
    const char* enabled = nullptr;
    GetVrnProp(kLines[bit], &enabled);
    // IntA is bit 0 and IntD is bit 3, so IntA and IntC enabled give mask 5.
    if (strcasecmp(enabled, "TRUE") == 0) mask |= 1u << bit;
  }
  return session_text(hw_->InterruptGenerate(mask, on));
}
