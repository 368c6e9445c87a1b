/*
 * Assigning a code or a text first clears the held message through _reset, then stores the new
 * one. _reset leaves the handle alone, so a handle set earlier decides how a code is explained: by
 * the card's last error when bound, by the general text for that code when not. Texts are copied
 * into the object, so a message outlives the buffer it came from.
 */
#include "hwlayer/errorclass.h"

namespace {
std::optional<std::string> _mystrdup(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}
}  // namespace

ErrorClass::ErrorClass(const ErrorClass& other)
    : code_(other.code_), text_(other.text_), hint_(other.hint_) {}

void ErrorClass::_construct(vx_errtype code, int handle, const char* text) {
  code_ = code;
  handle_ = handle;
  text_ = _mystrdup(text);
  hint_.reset();
}

void ErrorClass::_reset() {
  text_.reset();
  hint_.reset();
  params_.reset();
  code_ = VX_OK;
}

ErrorClass& ErrorClass::operator=(vx_errtype code) {
  _reset();
  code_ = code;
  if (code == VX_OK) return *this;
  if (handle_ == VX_NO_HANDLE) {
    text_ = _mystrdup(VornXErrorStringGet(code));
    return *this;
  }
  text_ = _mystrdup(VornXLastErrorStringGet(handle_));
  std::array<int, 5> p{};
  VornXLastErrorAllParamsGet(handle_, &p[0], &p[1], &p[2], &p[3], &p[4]);
  params_ = p;
  return *this;
}

ErrorClass& ErrorClass::operator=(const char* text) {
  _reset();
  if (text) _construct(VX_ERR_FREETEXT, handle_, text);
  return *this;
}

ErrorClass& ErrorClass::operator=(const ErrorClass& other) {
  // Without this check _reset would clear the source before it is copied.
  if (this == &other) return *this;
  _reset();
  code_ = other.code_;
  handle_ = other.handle_;
  text_ = other.text_;
  hint_ = other.hint_;
  params_ = other.params_;
  return *this;
}

const char* ErrorClass::Append(const char* text) {
  if (!text_ && !text) return nullptr;
  std::string joined = text_.value_or(std::string());
  if (text) joined += text;
  text_ = std::move(joined);
  return text_->c_str();
}

void ErrorClass::Reset() {
  _reset();
  handle_ = VX_NO_HANDLE;
}
