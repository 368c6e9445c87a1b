// The command entry point: log, prefixes, card handle, parse, dispatch and
// the composition of answer and error.
#include <cstdio>

#include "cmdlang/card_dispatch.h"
#include "cmdlang/ignore_case.h"
#include "cmdlang/session_commands.h"
#include "cmdlang/string_int.h"
#include "platform/hostpath/hostpath.h"
#include "session/vornclass.h"

namespace {

constexpr const char* kNested = "ERROR: SendCommand called nested";
constexpr const char* kNestedLogLine = "ASSERTION: Error: SendCommand called nested";
constexpr const char* kNotExpected = "ERROR: !function did not return an expected error";

// Opens and closes the file for each line, so no log handle stays open between commands. fclose is
// tested before written because buffered text may fail only when flushed, and this order also
// closes the file after a failed write.
bool append_line(const std::string& file, const char* line) {
  FILE* log = std::fopen(HostPath(file.c_str()).c_str(), "a");
  if (log == nullptr) return false;
  const bool written = std::fputs(line, log) >= 0 && std::fputc('\n', log) != EOF;
  return std::fclose(log) == 0 && written;
}

// Lowers the nesting depth on every way out.
class NestingGuard {
 public:
  explicit NestingGuard(unsigned& depth) : depth_(depth) { ++depth_; }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  unsigned& depth_;
};

}  // namespace

void StringInt::SndCommand(const char* cmd, char** result, const char** error, CommandType type,
                           void** data) {
  if (cmd == nullptr) cmd = "";
  if (nesting_ != 0) {
    // Called from a host callback while a command runs: refused, so that the
    // outer command's list, buffers and handle stay as they are.
    if (!log_name_.empty() && append_line(log_name_, cmd)) append_line(log_name_, kNestedLogLine);
    *result = nullptr;
    *error = kNested;
    return;
  }
  // Raised only after the nested check above and before the remaining returns, so InterfaceFree()
  // answers 0 until this call is over, however it ends.
  NestingGuard nesting(nesting_);
  // Tested before message_ is cleared: in direct mode init_error_ points into message_, and
  // clearing first would leave an empty error text.
  if (init_error_ != nullptr) {
    *error = init_error_;
    return;
  }
  message_.clear();
  result_.clear();
  *error = nullptr;
  *result = nullptr;
  // The whole rest of the string is the log's file name and nothing is run. Handled before
  // log_command, so the switch itself enters neither the old nor the new log.
  if (cmd[0] == '@') {
    *error = set_command_log(cmd + 1);
    return;
  }
  log_command(cmd);
  bool expect_failure = false;
  // Only one prefix is taken, after logging, so the log shows the string as it was sent. "$"
  // overrides the caller's type, while "!" keeps it.
  if (cmd[0] == '$') {
    type = kSessionCommand;
    ++cmd;
  } else if (cmd[0] == '!') {
    expect_failure = true;
    ++cmd;
  }
  // run() answers false for a missing handle or a parse error, and those texts stay even under
  // "!". Otherwise the outcome is turned round: a failure becomes null, a success becomes
  // kNotExpected.
  if (run(cmd, result, error, type, data, expect_failure) && expect_failure)
    *error = *error != nullptr ? nullptr : kNotExpected;
}

bool StringInt::run(const char* text, char** result, const char** error, CommandType type,
                    void** data, bool first_only) {
  // In session mode a card command works on the session's handle, borrowed for this one string, so
  // each later return must release it. In direct mode card_handle_ is the object's own.
  const bool borrow = type == kCardCommand && mode_ == kSession && session_ != nullptr;
  if (borrow) {
    card_handle_ = session_->hw_handle();
    if (card_handle_ == VX_NO_HANDLE) {
      *error = session_->hw_error();
      return false;
    }
  }
  CommandList* list = nullptr;
  // A failed parse can still leave a list to clear. The release's answer is ignored here so that
  // the parse error is what the caller gets.
  if (const char* parse_error = parser_.cmd_parse(text, &list)) {
    *error = parse_error;
    if (list != nullptr) list->Clear();
    if (borrow) session_->rel_handle();
    return false;
  }
  // Stops at the first failure, keeping the answers gathered so far. Under "!" only the first
  // command runs: "!a; b" never reaches b.
  for (const Command* command = list->head; command != nullptr; command = command->next) {
    bool found = false;
    const char* failure = nullptr;
    if (type == kCardCommand) {
      failure = run_card_command(*command, result, &found);
    } else if (type == kSessionCommand) {
      if (const SessionCommand* row = find_session_command(command->name_text())) {
        found = true;
        failure = run_session_command(*row, *this, *command, data, result);
      }
    }
    if (!found) {
      std::string message = std::string("ERROR: Unknown Function: ") + command->name_text();
      // A session command typed as a card command: the user is told how to send it.
      if (type == kCardCommand && find_session_command(command->name_text()))
        message += std::string("\nSession commands begin with \"$\": $") + command->name_text();
      failure = set_message(std::move(message));
    }
    *error = failure;
    if (failure != nullptr || first_only) break;
  }
  list->Clear();
  if (borrow) {
    // The release may replace the library's or the session's texts.
    if (*error != nullptr) {
      error_copy_ = *error;
      *error = error_copy_.c_str();
      // The release's own error is dropped in favour of the command's failure; it is reported only
      // when the commands succeeded.
      session_->rel_handle();
    } else {
      *error = session_->rel_handle();
    }
  }
  return true;
}

const char* StringInt::run_card_command(const Command& command, char** result, bool* found) {
  // A refusal counts as found, otherwise run() would replace its text with the unknown function
  // message. The built-in commands are tried only when the catalogue has no match.
  if (const char* refused = data_memory_guard(command)) {
    *found = true;
    return refused;
  }
  const char* error = nullptr;
  *found = dispatch_catalogue_command(*this, command, result, &error);
  return *found ? error : run_builtin_card_command(command, result, found);
}

const char* StringInt::set_command_log(const char* name) {
  // Trial opening in append mode: it creates a missing file and keeps existing content. log_name_
  // changes only on success, so a failed "@" leaves the previous log in use.
  FILE* log = std::fopen(HostPath(name).c_str(), "a");
  if (log == nullptr) return set_message(std::string("ERROR: Cannot open command log ") + name);
  std::fclose(log);
  log_name_ = name;
  return nullptr;
}

void StringInt::log_command(const char* cmd) {
  // A failed write switches logging off for later strings, but the command itself still runs.
  if (!log_name_.empty() && !append_line(log_name_, cmd)) log_name_.clear();
}
