/*
 * Passes messages and questions to the host flavour that the constructor chose: dialog 1 uses
 * status_line and question, dialog 0 the console callbacks. A null callback is skipped; mem_query
 * and instr_mem_query then answer -1 and query_stop answers 1. The printf-style members format the
 * text first and hand on the finished string.
 */
#include "trace/functionptr.h"

#include <cstdarg>
#include <cstdio>

#include "trace/messages.h"

namespace {
constexpr int kTextSize = 512;
}  // namespace

FunctionPtr::FunctionPtr(StatusLineFn status_line, QuestionFn question, QueryFn cb3, TextFn cb4,
                         TextFn cb5, BufferFn cb6, PrintFn cb7, ProgressFn progress)
    : dialog(1),
      status_line(status_line),
      question(question),
      host_cb3(cb3),
      host_cb4(cb4),
      host_cb5(cb5),
      host_cb6(cb6),
      host_cb7(cb7),
      progress(progress) {}

// Sets no dialog callback: status_line, question and progress stay null from their member
// initialisers.
FunctionPtr::FunctionPtr(ConsoleStatusFn status, ConsoleNoteFn note, QueryFn cb3, TextFn cb4,
                         TextFn cb5, ConsoleMemQueryFn mem_query, QueryFn seq_query,
                         QueryFn stop_query, ConsoleSelftestFn selftest)
    : dialog(0),
      console_status(status),
      console_note(note),
      console_mem_query(mem_query),
      console_seq_query(seq_query),
      console_stop_query(stop_query),
      console_selftest(selftest),
      host_cb3(cb3),
      host_cb4(cb4),
      host_cb5(cb5) {}

// The console callbacks are printf-style themselves: the formatted text goes
// to them as an argument of "%s", never as their format, so that a '%' in it
// is shown as it is.

void FunctionPtr::vorn_note(const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts at 511 characters and still terminates the text, which the callbacks rely on.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (dialog) {
    if (question) question(text, "OK", nullptr, nullptr);
  } else if (console_note) {
    // The callback takes a plain char*, to which a string literal does not convert, so the format
    // sits in a writable array.
    char plain[] = "%s";
    console_note(plain, text);
  }
}

void FunctionPtr::main_state(const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (dialog) {
    if (status_line) status_line(msl_main, text);
  } else if (console_status) {
    console_status(msl_main, "%s", text);
  }
}

int FunctionPtr::mem_query(char* text) {
  // Buttons count from 1, so the subtraction turns Abort 1 into 0, Retry 3 into 2 and a dismissed
  // box 0 into -1.
  if (dialog) return question ? question(text, msg_abort, msg_ignore, msg_retry) - 1 : -1;
  return console_mem_query ? console_mem_query(text) : -1;
}

int FunctionPtr::instr_mem_query() {
  if (dialog) {
    return question ? question(msg_empty_seq_program, msg_abort, msg_continue, nullptr) - 1 : -1;
  }
  return console_seq_query ? console_seq_query() : -1;
}

// Only an explicit Yes stops; No and a dismissed box go on.
int FunctionPtr::query_stop() {
  if (dialog) {
    if (!question) return 1;
    return question(msg_xaction_block_not_completed, msg_yes, msg_no, nullptr) == 1 ? 0 : 1;
  }
  return console_stop_query ? console_stop_query() : 1;
}

int FunctionPtr::selftest_fct(int* messages, int* answers, const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (dialog) {
    // Counted even when question is null; *answers rises only on button 1, Continue. In the
    // console flavour this code leaves both counters to the callback.
    ++*messages;
    if (question && question(text, msg_continue, msg_abort, nullptr) == 1) ++*answers;
  } else if (console_selftest) {
    console_selftest(messages, answers, "%s", text);
  }
  return *answers;
}
