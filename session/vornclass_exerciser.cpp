// The exerciser start check of the session.
#include "session/vornclass.h"

const char* Vornclass::start_exe(ExerciserCommand command) {
  compiler_err_ = nullptr;
  const int c = static_cast<int>(command);
  if (c >= 0 && c <= 2 && error_.Error()) return error_text();
  if (c != 5) error_.Reset();
  return error_text();
}
