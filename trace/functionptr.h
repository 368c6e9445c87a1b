// Host callback table: the card libraries never talk to the user themselves.
// A GUI host fills the dialog flavour (status line and one question box), a
// console host the console flavour; the members below hide the difference.
// Questions answer the chosen button's number from 1 (0 = dismissed).
#pragma once

// Which field of the host's status line a status text goes to.
enum MainStatusLineType : int {
  msl_main = 0,
  msl_lister = 3,  // lister progress of the analyzer
};

class FunctionPtr {
 public:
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

  // Dialog flavour.
  FunctionPtr(StatusLineFn status_line, QuestionFn question, QueryFn cb3, TextFn cb4,
              TextFn cb5, BufferFn cb6, PrintFn cb7, ProgressFn progress);
  // Console flavour.
  FunctionPtr(ConsoleStatusFn status, ConsoleNoteFn note, QueryFn cb3, TextFn cb4, TextFn cb5,
              ConsoleMemQueryFn mem_query, QueryFn seq_query, QueryFn stop_query,
              ConsoleSelftestFn selftest);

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
};
