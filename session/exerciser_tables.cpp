// The exerciser memories as tables for a grid or the interpreter: shape,
// columns and single cells.
#include <cstdio>

#include "session/exerciser_memories.h"
#include "session/vornclass.h"

namespace {

// Reads and writes exerciser memories as tables whose rows and columns count from 1, while the
// card's count from 0. The cell and column methods take the same path: find the memory's row of
// codes, have DynamicDataGet turn the column into a descriptor, then use that descriptor to
// describe, read or write. Failures of the card calls come back as the session's error text,
// whereas an unknown memory returns a fixed text before the card is touched.
const char kFatalUnknownMemory[] = "Fatal ERROR: Memory unknown !";
const char kUnknownMemory[] = "ERROR: Memory unknown !";

// Compares as a signed int so that a negative value is refused as well as one past the last row;
// either gives null, which callers must test before using the codes.
const ExerciserMemory* find_memory(vx_ememtype memory) {
  const int m = static_cast<int>(memory);
  return m >= 0 && m < kExerciserMemoryCount ? &kExerciserMemories[m] : nullptr;
}

}  // namespace

const char* Vornclass::GetTableRowCols(vx_ememtype memory, int32_t* lines, int32_t* columns) {
  const ExerciserMemory* m = find_memory(memory);
  if (!m) return kFatalUnknownMemory;
  uint32_t count = 0;
  // The line count comes from the card itself, so a failed read returns here with both outs
  // unwritten.
  if (session_text(hw_->ExerciserControl(m->lines_read, m->line_prop, 0, 0, &count)))
    return error_text();
  if (lines) *lines = static_cast<int32_t>(count);
  const vx_generic_infotype* group = nullptr;
  // Index 0 serves only to reach the group, whose count is the number of columns. If this fails,
  // *lines has already been set and *columns keeps its old value.
  error_ = hw_->DynamicDataGet(m->column_group, &group, 0, VX_INDEX_SEARCH, nullptr);
  if (!error_.Error() && columns) *columns = static_cast<int32_t>(group->count);
  return error_text();
}

const char* Vornclass::SetTableRows(vx_ememtype memory, int32_t lines) {
  const ExerciserMemory* m = find_memory(memory);
  if (!m) return kUnknownMemory;
  return session_text(hw_->ExerciserControl(m->lines_program, m->line_prop,
                                            static_cast<uint32_t>(lines), 0, nullptr));
}

const char* Vornclass::GetTableParam(vx_ememtype memory, int32_t column, char* name, int32_t* kind,
                                     int32_t* minimum, int32_t* maximum, char* values) {
  const ExerciserMemory* m = find_memory(memory);
  if (!m) return kUnknownMemory;
  const vx_generic_infotype* group = nullptr;
  const vx_param_infotype* desc = nullptr;
  // Column 1 is index 0 in the group. The descriptor is filled in by this call, so the error test
  // has to come before any use of desc.
  error_ = hw_->DynamicDataGet(m->column_group, &group, static_cast<uint32_t>(column) - 1u,
                               VX_INDEX_SEARCH, &desc);
  if (error_.Error()) return error_text();
  // Longer names are cut to VRN_TABLE_NAME_SIZE, terminator included, so the caller's buffer must
  // have that size.
  if (name) std::snprintf(name, VRN_TABLE_NAME_SIZE, "%s", desc->shortname);
  // Columns with value names report 6, those without report 2.
  if (kind) *kind = desc->valuenames ? 6 : 2;
  if (minimum) *minimum = static_cast<int32_t>(desc->min);
  if (maximum) *maximum = static_cast<int32_t>(desc->max);
  // No size comes with this buffer, so the caller must leave room for the whole list, joined with
  // ";".
  if (values) {
    ErrorClass err;
    err = VornXParamValueListGet(desc, 0, 0xFFFFFFFFu, ";", values);
    return session_text(err);
  }
  return error_text();
}

const char* Vornclass::GetTableData(vx_ememtype memory, int32_t row, int32_t column, int32_t* value,
                                    char* text) {
  const ExerciserMemory* m = find_memory(memory);
  if (!m) return kUnknownMemory;
  const vx_generic_infotype* group = nullptr;
  const vx_param_infotype* desc = nullptr;
  error_ = hw_->DynamicDataGet(m->column_group, &group, static_cast<uint32_t>(column) - 1u,
                               VX_INDEX_SEARCH, &desc);
  if (error_.Error()) return error_text();
  uint32_t cell = 0;
  error_ =
      hw_->ExerciserControl(m->cell_read, desc->propid, static_cast<uint32_t>(row) - 1u, 0, &cell);
  if (error_.Error()) return error_text();
  if (value) *value = static_cast<int32_t>(cell);
  if (text) {
    // A column without value names (or a value without one) shows no text.
    text[0] = '\0';
    VornXParamValue2String(desc->valuenames, cell, text, VRN_TABLE_TEXT_SIZE);
  }
  return error_text();
}

const char* Vornclass::SetTableData(vx_ememtype memory, int32_t row, int32_t column, int32_t value,
                                    const char* text) {
  const ExerciserMemory* m = find_memory(memory);
  if (!m) return kUnknownMemory;
  const vx_generic_infotype* group = nullptr;
  const vx_param_infotype* desc = nullptr;
  error_ = hw_->DynamicDataGet(m->column_group, &group, static_cast<uint32_t>(column) - 1u,
                               VX_INDEX_SEARCH, &desc);
  if (error_.Error()) return error_text();
  // Counts only when text is null; otherwise the number parsed from the text replaces it before
  // the write.
  auto number = static_cast<uint32_t>(value);
  if (text) {
    // A text the card cannot read as a value writes nothing.
    ErrorClass err;
    err = VornXParamString2Value(desc->valuenames, text, &number);
    if (err.Error()) return session_text(err);
  }
  return session_text(hw_->ExerciserControl(m->cell_program, desc->propid,
                                            static_cast<uint32_t>(row) - 1u, number, nullptr));
}
