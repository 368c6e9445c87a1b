// Protocol observer operations: the observer task switch of the card
// connection with its task numbers (0 set mask, 1 get mask, 2 read,
// 6 clear errors, 7 program).
#include "session/vornclass.h"

// Maps each observer operation to a task number of the hardware layer's observer switch, with the
// rule or index as second argument and an optional value pointer as third.
const char* Vornclass::get_obs_mask(int rule, int* mask) {
  uint32_t value = 0;
  const char* text =
      session_text(hw_->ObserverControl(OBS_MASK_GET, rule, mask ? &value : nullptr));
  // Written only on success; after an error the caller's mask keeps its old value.
  if (!text && mask) *mask = static_cast<int>(value);
  return text;
}

const char* Vornclass::set_obs_mask(int rule, int mask) {
  // The switch takes a pointer for reading and writing alike, so the mask needs a local copy.
  uint32_t value = static_cast<uint32_t>(mask);
  return session_text(hw_->ObserverControl(OBS_MASK_SET, rule, &value));
}

const char* Vornclass::prog_obs() {
  return session_text(hw_->ObserverControl(OBS_PROG, 0, nullptr));
}

const char* Vornclass::read_obs() {
  return session_text(hw_->ObserverControl(OBS_READ, 0, nullptr));
}

const char* Vornclass::get_obs_status(int task, int index, uint32_t* value) {
  // The caller chooses the task here, so the meaning of index and value depends on it.
  return session_text(hw_->ObserverControl(task, index, value));
}

const char* Vornclass::obs_clear_err() {
  return session_text(hw_->ObserverControl(OBS_STATUS_CLEAR, 0, nullptr));
}

const char* Vornclass::obs_err_list(const char** text) {
  return session_text(hw_->obs_err_list(text));
}

const char* Vornclass::obs_err_str(uint32_t rule, const char** text) {
  return session_text(hw_->ObserverError(rule, text));
}
