// Host callback table: the card libraries never talk to the user themselves.
// A GUI host fills the dialog flavour (status line and one question box), a
// console host the console flavour; the members below hide the difference.
// Questions answer the chosen button's number from 1 (0 = dismissed).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "hwlayer/messages.h"

// Which field of the host's status line a status text goes to.
enum MainStatusLineType : int {
  msl_main = 0,
  msl_lister = 3,  // lister progress of the analyzer
};

class FunctionPtr {
 public:
  static constexpr int kTextSize = 512;

  using ConsoleStatusFn = void (*)(MainStatusLineType, const char*, ...);
  using ConsoleNoteFn = void (*)(char*, ...);
  using ConsoleMemQueryFn = int (*)(char*);
  using QueryFn = int (*)();
  using ConsoleSelftestFn = int (*)(int*, int*, const char*, ...);
  using StatusLineFn = void (*)(MainStatusLineType, const char*);
  using QuestionFn = int (*)(const char* text, const char* button1, const char* button2,
                             const char* button3);
  using TextFn = void (*)(const char*);
  using BufferFn = void (*)(char*);
  using PrintFn = void (*)(char*, ...);
  using ProgressFn = int (*)(double percent, char* text);
  // The classic card layers' two card-error callbacks (card handle, error
  // code[, details]), answering an error code; handed on, never called here.
  using CardErrorInfoFn = int (*)(int handle, uint32_t code, uint32_t* info);
  using CardErrorFn = int (*)(int handle, uint32_t code);

  // Dialog flavour; the classic hosts give the two card-error callbacks too.
  FunctionPtr(StatusLineFn status_line, QuestionFn question, QueryFn cb3, TextFn cb4, TextFn cb5,
              BufferFn cb6, PrintFn cb7, ProgressFn progress,
              CardErrorInfoFn card_error_info = nullptr, CardErrorFn card_error = nullptr);
  // Console flavour; likewise.
  FunctionPtr(ConsoleStatusFn status, ConsoleNoteFn note, QueryFn cb3, TextFn cb4, TextFn cb5,
              ConsoleMemQueryFn mem_query, QueryFn seq_query, QueryFn stop_query,
              ConsoleSelftestFn selftest, CardErrorInfoFn card_error_info = nullptr,
              CardErrorFn card_error = nullptr);

  FunctionPtr& operator=(const FunctionPtr&) = default;

  // The printf-style members format into a 512-byte buffer (longer texts are
  // cut); pass outside texts as ("%s", text).
  void vorn_note(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void main_state(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // 0 Abort, 1 Ignore, 2 Retry; -1 without an answer.
  int mem_query(char* text);
  // 0 Abort, 1 Continue; -1 without an answer.
  int instr_mem_query();
  // 0 stop (Yes), 1 go on.
  int query_stop();
  // Reports a self-test message; the dialog flavour counts it in *messages
  // and an answer "Continue" in *answers. Returns *answers.
  int selftest_fct(int* messages, int* answers, const char* format, ...)
      __attribute__((format(printf, 4, 5)));

  int dialog = 0;  // 1 dialog flavour, 0 console flavour
  ConsoleStatusFn console_status = nullptr;
  ConsoleNoteFn console_note = nullptr;
  ConsoleMemQueryFn console_mem_query = nullptr;
  QueryFn console_seq_query = nullptr;
  QueryFn console_stop_query = nullptr;
  ConsoleSelftestFn console_selftest = nullptr;
  StatusLineFn status_line = nullptr;
  QuestionFn question = nullptr;
  // Host callbacks 3 to 7 are kept for the host; this library does not call them.
  QueryFn host_cb3 = nullptr;
  TextFn host_cb4 = nullptr;
  TextFn host_cb5 = nullptr;
  BufferFn host_cb6 = nullptr;
  PrintFn host_cb7 = nullptr;
  ProgressFn progress = nullptr;  // an answer other than 0 cancels
  CardErrorInfoFn card_error_info = nullptr;
  CardErrorFn card_error = nullptr;
};

// Defined here so that every library of the card stack calls them without
// linking to one of the others.

inline FunctionPtr::FunctionPtr(StatusLineFn status_line, QuestionFn question, QueryFn cb3,
                                TextFn cb4, TextFn cb5, BufferFn cb6, PrintFn cb7,
                                ProgressFn progress, CardErrorInfoFn card_error_info,
                                CardErrorFn card_error)
    : dialog(1),
      status_line(status_line),
      question(question),
      host_cb3(cb3),
      host_cb4(cb4),
      host_cb5(cb5),
      host_cb6(cb6),
      host_cb7(cb7),
      progress(progress),
      card_error_info(card_error_info),
      card_error(card_error) {}

inline FunctionPtr::FunctionPtr(ConsoleStatusFn status, ConsoleNoteFn note, QueryFn cb3, TextFn cb4,
                                TextFn cb5, ConsoleMemQueryFn mem_query, QueryFn seq_query,
                                QueryFn stop_query, ConsoleSelftestFn selftest,
                                CardErrorInfoFn card_error_info, CardErrorFn card_error)
    : dialog(0),
      console_status(status),
      console_note(note),
      console_mem_query(mem_query),
      console_seq_query(seq_query),
      console_stop_query(stop_query),
      console_selftest(selftest),
      host_cb3(cb3),
      host_cb4(cb4),
      host_cb5(cb5),
      card_error_info(card_error_info),
      card_error(card_error) {}

// The console callbacks are printf-style themselves: the formatted text goes
// to them as an argument of "%s", never as their format, so that a '%' in it
// is shown as it is.

inline void FunctionPtr::vorn_note(const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (dialog) {
    if (question) question(text, "OK", nullptr, nullptr);
  } else if (console_note) {
    char plain[] = "%s";
    console_note(plain, text);
  }
}

inline void FunctionPtr::main_state(const char* format, ...) {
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

inline int FunctionPtr::mem_query(char* text) {
  if (dialog) return question ? question(text, msg_abort, msg_ignore, msg_retry) - 1 : -1;
  return console_mem_query ? console_mem_query(text) : -1;
}

inline int FunctionPtr::instr_mem_query() {
  if (dialog) {
    return question ? question(msg_empty_seq_program, msg_abort, msg_continue, nullptr) - 1 : -1;
  }
  return console_seq_query ? console_seq_query() : -1;
}

// Only an explicit Yes stops; No and a dismissed box go on.
inline int FunctionPtr::query_stop() {
  if (dialog) {
    if (!question) return 1;
    return question(msg_xaction_block_not_completed, msg_yes, msg_no, nullptr) == 1 ? 0 : 1;
  }
  return console_stop_query ? console_stop_query() : 1;
}

inline int FunctionPtr::selftest_fct(int* messages, int* answers, const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (dialog) {
    ++*messages;
    if (question && question(text, msg_continue, msg_abort, nullptr) == 1) ++*answers;
  } else if (console_selftest) {
    console_selftest(messages, answers, "%s", text);
  }
  return *answers;
}
