/*
 * Sets up and closes the interpreter in its two modes and keeps the texts it hands out. Session
 * mode starts the session layer and leaves card_handle_ unset until a card command borrows it;
 * direct mode opens the card at once, and the session queries then answer null or an error. A
 * failed start leaves its text in init_error_, which SndCommand returns instead of running
 * anything.
 */
#include "cmdlang/string_int.h"

#include <algorithm>

#include "cmdlang/family.h"
#include "session/session_table.h"

StringInt::StringInt(const char* settings, FunctionPtr::StatusLineFn status_line,
                     FunctionPtr::QuestionFn question, FunctionPtr::QueryFn cb3,
                     FunctionPtr::TextFn cb4, FunctionPtr::TextFn cb5, FunctionPtr::BufferFn cb6,
                     FunctionPtr::PrintFn cb7, FunctionPtr::ProgressFn progress) {
  // Reserved once, so that the result pointer handed out stays valid while
  // later answers of the same string are appended.
  result_.reserve(kResultLimit + 1);
  init_error_ = VORN_INIT(&session_index_, settings, status_line, question, cb3, cb4, cb5, cb6, cb7,
                          progress);
  session_ = vorn_instance(session_index_);
}

StringInt::StringInt(vx_porttype port, unsigned long portnum, vx_fmtprintfunc fmtprint,
                     vx_printfunc print, FunctionPtr::TextFn, vx_queryfunc query)
    : mode_(kDirect) {
  result_.reserve(kResultLimit + 1);
  vx_errtype code = VornXOpen(&card_handle_, port, static_cast<uint32_t>(portnum));
  // The callbacks are registered only on an opened card; code keeps the first failure, whose text
  // goes into init_error_.
  if (code == VX_OK) code = VornXCallBack(card_handle_, fmtprint, print, query);
  if (code != VX_OK) {
    const char* text = VornXErrorStringGet(code);
    init_error_ = set_message("Error while opening: <" + std::string(text ? text : "") + ">");
  }
}

StringInt::~StringInt() {
  if (mode_ == kDirect)
    VornXClose(card_handle_);
  else
    VORN_DLL_CLOSE(session_index_);
}

dig_data_access* StringInt::give_data_class() {
  return session_ != nullptr ? session_->waveclass() : nullptr;
}

const char* StringInt::hw_table_info(unsigned long mask, hw_table_s** table, unsigned long* count) {
  if (session_ == nullptr) return "ERROR: No card session (direct mode).";
  uint32_t rows = 0;
  // rows starts at 0 and is passed on only when the caller wants a count.
  const char* error =
      session_->signal_list(family_signal_groups(mask), table, count != nullptr ? &rows : nullptr);
  if (count != nullptr) *count = rows;
  return error;
}

const char* StringInt::hw_table_free(hw_table_s* table) {
  if (session_ != nullptr) session_->free_signal_list(table);
  return nullptr;
}

void StringInt::append_answer(std::string_view answer) {
  if (result_.size() + answer.size() <= kResultLimit) {
    result_.append(answer);
    return;
  }
  const size_t marker = std::char_traits<char>::length(kTruncated);
  // With less room than the marker needs, the marker replaces the tail of
  // what is there, so the text always ends in it and never grows past the
  // limit.
  const size_t keep = std::min(result_.size(), kResultLimit - marker);
  result_.resize(keep);
  // With 32000 characters held and 1000 to add, keep is 32000, 756 characters of the answer fit,
  // and the 11 of the marker bring the text to exactly 32767.
  result_.append(answer.substr(0, kResultLimit - marker - keep));
  result_.append(kTruncated);
}

const char* StringInt::set_message(std::string text) {
  // The returned pointer refers to message_, so it holds only until the next set_message or the
  // clearing in SndCommand.
  message_ = std::move(text);
  return message_.c_str();
}
