/*
 * Sits between the exerciser windows and the frame's session while a test runs. Each override
 * turns its arguments into a text and passes it to Record, which stores it and looks for an armed
 * fault. A fault's message is returned at once and the card is not touched; otherwise the call
 * goes on to FrameExerciserSession(). Faults have to be armed before the window makes the call.
 */
#include "gui/pcix/tests/exe_recorder.h"

#include <algorithm>

namespace {

// long long holds both signed and unsigned 32-bit arguments, so 0xFFF80000 is written as
// 4294443008, not as a negative number. There are no blanks, which the prefixes in the tests rely
// on.
std::string Args(std::initializer_list<long long> values) {
  std::string text;
  for (long long v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

}  // namespace

// A call that fits several prefixes is returned once; an empty list of prefixes finds nothing.
std::vector<std::string> ExerciserRecorder::Only(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> found;
  for (const std::string& call : calls_)
    if (std::any_of(prefixes.begin(), prefixes.end(),
                    [&](const std::string& p) { return call.rfind(p, 0) == 0; }))
      found.push_back(call);
  return found;
}

void ExerciserRecorder::Fail(const std::string& call, const std::string& error, bool always) {
  faults_.emplace_back(call, error, always);
}

const char* ExerciserRecorder::Record(std::string call) {
  // Stored before the faults are searched, so a failed call is on record too.
  calls_.push_back(std::move(call));
  const auto it = std::find_if(faults_.begin(), faults_.end(), [&](const auto& f) {
    return calls_.back().rfind(std::get<0>(f), 0) == 0;
  });
  if (it == faults_.end()) return nullptr;
  // Copied into the member because the erase below destroys the fault's own string. The returned
  // pointer holds until the next injected error.
  error_ = std::get<1>(*it);
  if (!std::get<2>(*it)) faults_.erase(it);
  return error_.c_str();
}

const char* ExerciserRecorder::ExerciserControl(vx_exeprogtype task, cardapiPropType prop,
                                                uint32_t first, uint32_t second, uint32_t* result) {
  if (const char* e = Record("ExerciserControl(" + Args({task, prop, first, second}) + ")"))
    return e;
  return FrameExerciserSession().ExerciserControl(task, prop, first, second, result);
}

const char* ExerciserRecorder::GetTableRowCols(int kind, int32_t* lines, int32_t* columns) {
  if (const char* e = Record("GetTableRowCols(" + Args({kind}) + ")")) return e;
  return FrameExerciserSession().GetTableRowCols(kind, lines, columns);
}

const char* ExerciserRecorder::SetTableRows(int kind, int32_t lines) {
  if (const char* e = Record("SetTableRows(" + Args({kind, lines}) + ")")) return e;
  return FrameExerciserSession().SetTableRows(kind, lines);
}

const char* ExerciserRecorder::GetTableParam(int kind, int32_t column, Column* out) {
  if (const char* e = Record("GetTableParam(" + Args({kind, column}) + ")")) return e;
  return FrameExerciserSession().GetTableParam(kind, column, out);
}

const char* ExerciserRecorder::GetTableData(int kind, int32_t line, int32_t column, int32_t* value,
                                            std::string* text) {
  if (const char* e = Record("GetTableData(" + Args({kind, line, column}) + ")")) return e;
  return FrameExerciserSession().GetTableData(kind, line, column, value, text);
}

const char* ExerciserRecorder::SetTableData(int kind, int32_t line, int32_t column, int32_t value,
                                            const char* text) {
  std::string call = "SetTableData(" + Args({kind, line, column, value});
  // A null text and an empty one stay distinguishable: null without quotes, or a pair of quotes.
  call += text ? ",\"" + std::string(text) + "\")" : ",null)";
  if (const char* e = Record(call)) return e;
  return FrameExerciserSession().SetTableData(kind, line, column, value, text);
}

const char* ExerciserRecorder::StatusRead(uint32_t item, uint32_t* value) {
  if (const char* e = Record("StatusRead(" + Args({item}) + ")")) return e;
  return FrameExerciserSession().StatusRead(item, value);
}
