// The interpreter object: runs command strings of the command language
// against a card session (session mode) or a card opened directly (direct
// mode) and hands back an answer text and an error text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmdlang/parser.h"
#include "hwlayer/functionptr.h"
#include "platform/cardapix/cardapix.h"
#include "session/hw_table.h"

class Vornclass;
class dig_data_access;

// 1 session commands in function syntax, 2 card commands of the catalogue.
enum CommandType : int {
  kSessionCommand = 1,
  kCardCommand = 2,
};

class StringInt {
 public:
  // Most characters the result text holds.
  static constexpr size_t kResultLimit = 32767;
  static constexpr const char* kTruncated = "-truncated-";

  // Session mode: opens a session of the card session layer on the host
  // settings file; the card is opened by the session's first hardware use.
  StringInt(const char* settings, FunctionPtr::StatusLineFn status_line,
            FunctionPtr::QuestionFn question, FunctionPtr::QueryFn cb3, FunctionPtr::TextFn cb4,
            FunctionPtr::TextFn cb5, FunctionPtr::BufferFn cb6, FunctionPtr::PrintFn cb7,
            FunctionPtr::ProgressFn progress);
  // Direct mode: opens the card itself; there is no session. The note
  // callback is accepted for the host's sake and not used.
  StringInt(vx_porttype port, unsigned long portnum, vx_fmtprintfunc fmtprint, vx_printfunc print,
            FunctionPtr::TextFn note, vx_queryfunc query);
  ~StringInt();
  StringInt(const StringInt&) = delete;
  StringInt& operator=(const StringInt&) = delete;

  // Runs every command of cmd. *result gets the answers (or null), *error
  // null for success or the error text. data, when not null, is a slot
  // through which a session command takes a parameter or delivers its
  // answer. Both texts stay valid until the next call.
  void SndCommand(const char* cmd, char** result, const char** error, CommandType type,
                  void** data);

  Vornclass* GetVornPtr() const { return session_; }
  // 0 while a command of this object is running.
  int InterfaceFree() const { return nesting_ == 0 ? 1 : 0; }
  dig_data_access* give_data_class();
  const char* hw_table_info(unsigned long mask, hw_table_s** table, unsigned long* count);
  const char* hw_table_free(hw_table_s* table);

  // ---- for the command blocks ----
  int card_handle() const { return card_handle_; }
  // Appends an answer to the result text, cut with "-truncated-" when it
  // does not fit.
  void append_answer(std::string_view answer);
  char* result_text() { return result_.data(); }
  // Replaces the message text and returns it.
  const char* set_message(std::string text);
  // Listing of count raw trace lines, or the card library's error text.
  const char* datalist(const uint32_t* lines, unsigned long count);
  // Hex dump of n bytes as text, or into the file that the command names as
  // its data_ptr [data] output file.
  const char* intelhexdump(const unsigned char* bytes, unsigned long n, const Command* command);

 private:
  enum Mode : int { kDirect = 0, kSession = 2 };

  // False when the string ended before its commands ran (no card handle,
  // parse error).
  bool run(const char* text, char** result, const char** error, CommandType type, void** data,
           bool first_only);
  // Null, or the error text when the log cannot be opened.
  const char* set_command_log(const char* name);
  void log_command(const char* cmd);
  const char* run_card_command(const Command& command, char** result, bool* found);
  const char* run_builtin_card_command(const Command& command, char** result, bool* found);
  const char* data_memory_guard(const Command& command);

  int card_handle_ = -1;
  int session_index_ = -1;
  Vornclass* session_ = nullptr;
  unsigned nesting_ = 0;
  Mode mode_ = kSession;
  std::string message_;
  std::string result_;
  const char* init_error_ = nullptr;
  CommandParser parser_;
  std::string log_name_;
  std::string help_text_;
  std::string error_copy_;
  std::string list_text_;
  std::string dump_text_;
};
