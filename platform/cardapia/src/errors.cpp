// Error texts and the per-handle last error.
#include <map>

#include "platform/cardapia/src/sim.h"

namespace cardapia {

// Known codes give literals that last for the whole program. B_OK has no entry, so callers deal
// with it first.
const char* error_text(b_errtype code) {
  static const std::map<int, const char*> kTexts = {
      {B_ERR_INVALID_HANDLE, "Invalid card handle"},
      {B_ERR_NO_CARD, "No card on port"},
      {B_ERR_NULL_POINTER, "Null pointer argument"},
      {B_ERR_RANGE, "Value out of range"},
      {B_ERR_UNKNOWN_GROUP, "Unknown parameter group"},
      {B_ERR_BAD_ARGUMENT, "Invalid argument"},
      {B_ERR_FILE, "Cannot write file"},
      {B_ERR_CANCELLED, "Cancelled by the caller"},
      {B_ERR_RUNNING, "The analyzer is still capturing"},
      {B_ERR_NOT_OFFERED, "The card has no such unit"},
  };
  if (auto it = kTexts.find(code); it != kTexts.end()) return it->second;
  // Another code (an injected one): valid until the thread asks again.
  thread_local std::string other;
  // The buffer is one per thread and reused, so a second unknown code overwrites the text returned
  // for the first.
  other = "Card error " + std::to_string(code);
  return other.c_str();
}

}  // namespace cardapia

using namespace cardapia;

const char* VornErrorStringGet(b_errtype code) {
  std::lock_guard guard(lock());
  if (auto fault = begin_call("VornErrorStringGet", code)) return nullptr;
  return code == B_OK ? nullptr : error_text(code);
}

int VornLastErrorGet(int handle) {
  return card_value<int>("VornLastErrorGet", handle, B_ERR_INVALID_HANDLE,
                         [](Card& c) { return static_cast<int>(c.error); });
}

// Prefers the text recorded with the error and falls back to the general text of its code.
const char* VornLastErrorStringGet(int handle) {
  return card_value<const char*>(
      "VornLastErrorStringGet", handle, error_text(B_ERR_INVALID_HANDLE), [](Card& c) {
        if (c.error == B_OK) return c.keep("No error");
        // The conditional mixes a char pointer and a string, so it yields a temporary string. Its
        // characters would be gone after the return, which is why the text goes through keep.
        return c.keep(c.error_text.empty() ? error_text(c.error) : c.error_text);
      });
}

// Clearing the text stops an older message from being shown with the new code.
b_errtype VornLastErrorSet(int handle, b_errtype code) {
  const b_errtype rc = card_call(
      "VornLastErrorSet", handle,
      [&](Card& c) {
        c.error = code;
        c.error_text.clear();
        return B_OK;
      },
      code);
  // Success returns the code just stored, not B_OK, so a caller can record an error and return it
  // in one statement.
  return rc == B_OK ? code : rc;
}

b_errtype VornLastErrorRecord(int handle, b_errtype code, const char* text) {
  const b_errtype rc = card_call(
      "VornLastErrorRecord", handle,
      [&](Card& c) {
        c.error = code;
        // A null text is stored as empty, which makes VornLastErrorStringGet use the general text.
        c.error_text = text ? text : "";
        return B_OK;
      },
      code, text);
  return rc == B_OK ? code : rc;
}
