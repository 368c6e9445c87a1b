// The exerciser start check of the session.
#include "session/vornclass.h"

// Gates exerciser commands on the session's stored error. Commands from START_EXE to REINIT are
// refused while an error is pending; outside that range the old error is dropped first, except for
// DECODE_RELOAD, which keeps it.
const char* Vornclass::start_exe(ExerciserCommand command) {
  // Cleared ahead of the gate, so even a refused command drops the earlier message.
  compiler_err_ = nullptr;
  if (command >= START_EXE && command <= REINIT && error_.Error()) return error_text();
  if (command != DECODE_RELOAD) error_.Reset();
  if (const char* text = exerciser_start(command)) return text;
  return error_text();
}

const char* Vornclass::stop_exe() {
  if (const char* text = exerciser_stop()) return text;
  return error_text();
}

const char* Vornclass::get_compiler_err(const char** text) {
  // A missing message becomes an empty string, not null.
  if (text) *text = compiler_err_ ? compiler_err_ : "";
  return nullptr;
}

const char* Vornclass::ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t value1,
                                        uint32_t value2, uint32_t* result) {
  return session_text(hw_->ExerciserControl(task, prop, value1, value2, result));
}
