// Analyzer operations of the session.
#include <strings.h>

#include "session/family_trace.h"
#include "session/vornclass.h"

// Passes trace-analyzer requests from the session to the analyzer object and answers with a text,
// where null means success. Most calls return the analyzer's own text as it comes; the trigger and
// trace-size queries put their result in error_ first and answer through error_text().
const char* Vornclass::stop_la() { return analyzer_->stop_la(); }

const char* Vornclass::set_trigger(const char* pattern) {
  // The analyzer is stopped before the pattern changes. If the stop gives a text, that text is
  // returned and the new pattern is not set.
  if (const char* text = analyzer_->stop_la()) return text;
  return analyzer_->set_trigger(pattern);
}

const char* Vornclass::la_result(const char* read_file, const char* save_file, int flags) {
  return analyzer_->vorn_result(read_file, save_file, flags);
}

const char* Vornclass::trigger_info(uint32_t* trigger, uint32_t* lines, int* flags) {
  error_ = analyzer_->trigger_info(trigger, lines, flags);
  return error_text();
}

const char* Vornclass::GetMaxTraceSize(uint32_t* size) {
  if (size) *size = 0;
  const vx_generic_infotype* info = nullptr;
  error_ = hw_->DynamicDataGet(VX_PARAM_TRACE, &info, 0, VX_INDEX_SEARCH, nullptr);
  // info is read only after a successful lookup. The shift divides by 1024: 1048576 becomes 1024,
  // and a size below 1024 reads as 0.
  if (!error_.Error() && size) *size = info->size >> 10;
  return error_text();
}

const char* Vornclass::read_data(int signal, uint32_t first, uint32_t count, uint32_t* values) {
  return analyzer_->read_data(signal, first, count, values);
}

void Vornclass::set_ana_sq_bit(int value) { analyzer_->set_sq_bit(value); }

const char* Vornclass::GetTriggerMode(const char** name) {
  const char* answer = "None";
  // Set before the hardware query, so the caller has a valid name even when that query fails.
  if (name) *name = answer;
  uint32_t support = 0;
  if (session_text(hw_->CurrHwSupport(&support))) return error_text();
  const char* mode = nullptr;
  GetVrnProp("Mode.Analyzer.TriggerMode", &mode);
  // Case is ignored. A mode that matches none of the three names keeps "None".
  if (strcasecmp(mode, "Performance") == 0) {
    answer = "Performance";
  } else if (strcasecmp(mode, "Standard") == 0) {
    answer = "Standard";
  } else if (strcasecmp(mode, "Sequencer") == 0) {
    // The one property value reported under another name.
    answer = "Advanced";
  }
  if (name) *name = answer;
  return nullptr;
}

const char* Vornclass::DebugMode(int on) { return session_text(hw_->DebugMode(on)); }
