// The error value of the card stack. An object holding a message text is an
// error; one without text is none, whatever its code. Bound to a card handle,
// setting a code fetches that card's own last-error text and parameters.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/cardapix/cardapix.h"

// Code the libraries use for their own free-text errors.
constexpr vx_errtype VX_ERR_FREETEXT = static_cast<vx_errtype>(39);

class ErrorClass {
 public:
  ErrorClass() = default;
  // Holds the code only: no text is looked up, so Error() stays 0.
  explicit ErrorClass(vx_errtype code) : code_(code) {}
  // Bound to a card handle, no error.
  explicit ErrorClass(int handle) : handle_(handle) {}
  // A copy keeps code, text and hint but forgets its card and parameters.
  ErrorClass(const ErrorClass& other);
  // The copy to return by value: a returned named object may be the caller's
  // own (copy elision), so it is unbound explicitly.
  ErrorClass unbound() const { return ErrorClass(*this); }
  ~ErrorClass() = default;

  ErrorClass& operator=(vx_errtype code);
  // Free-text error with code 39; a null text clears the object.
  ErrorClass& operator=(const char* text);
  // Takes everything, handle and parameters included.
  ErrorClass& operator=(const ErrorClass& other);

  int operator==(vx_errtype code) const { return code_ == code; }

  int Error() const { return text_.has_value(); }
  const char* ErrStr() const { return text_ ? text_->c_str() : nullptr; }
  operator const char*() const { return ErrStr(); }
  const char* HintStr() const { return hint_ ? hint_->c_str() : nullptr; }
  void SetHandle(int handle) { handle_ = handle; }

  // Appends to the held text; an absent side counts as empty. The code stays.
  const char* Append(const char* text);
  // Clears everything and unbinds the object.
  void Reset();

  vx_errtype Code() const { return code_; }
  int Handle() const { return handle_; }
  // The card's five last-error parameters, or null when none were fetched.
  const int* Params() const { return params_ ? params_->data() : nullptr; }

 private:
  void _construct(vx_errtype code, int handle, const char* text);
  void _reset();

  std::optional<std::array<int, 5>> params_;
  vx_errtype code_ = VX_OK;
  int handle_ = VX_NO_HANDLE;
  std::optional<std::string> text_;
  std::optional<std::string> hint_;
};
