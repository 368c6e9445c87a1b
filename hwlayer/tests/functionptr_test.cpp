/*
 * Checks the callback table that carries notes, status lines and questions to either a dialog host
 * or a console host. Fake callbacks append what they receive to a shared list and hand back a
 * preset answer; the tests compare both with what the table returns. The fixture resets this
 * shared state before each test, so call indices count from the test's own first call. Two tables
 * of null callbacks pin down the default answers.
 */
#include "hwlayer/functionptr.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "hwlayer/messages.h"

namespace {

// What the host callbacks saw; plain functions cannot capture, so they record
// here.
struct Call {
  std::string what;
  std::string text;
  std::vector<std::string> buttons;  // "<null>" for an absent button
  // Stays -1 for callbacks without a status type, which keeps them apart from the type 0 that
  // main_state sends.
  int type = -1;
};

std::vector<Call> calls;

void record(std::string what, std::string text = {}, std::vector<std::string> buttons = {},
            int type = -1) {
  calls.push_back({std::move(what), std::move(text), std::move(buttons), type});
}
// Returned by the fake question and the fake console queries; a test sets it before calling the
// table.
int answer = 0;
// Addresses handed to the console selftest, kept so that a test can tell the caller's own counters
// from copies.
int* seen_messages = nullptr;
int* seen_answers = nullptr;

// Makes a null label visible as text; building a std::string from a null pointer is undefined.
std::string button(const char* b) { return b ? b : "<null>"; }

// Expects a started va_list and leaves va_end to the caller. The 2048 bytes exceed the 511
// characters the table lets through, so a cut seen in a test was made by the table and not here.
std::string format_args(const char* format, va_list args) {
  char text[2048];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

void status_line(MainStatusLineType type, const char* text) { record("status", text, {}, type); }

int question(const char* text, const char* b1, const char* b2, const char* b3) {
  record("question", text, {button(b1), button(b2), button(b3)});
  return answer;
}

void console_status(MainStatusLineType type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  record("console status", format_args(format, args), {}, type);
  va_end(args);
}

void console_note(char* format, ...) {
  va_list args;
  va_start(args, format);
  record("console note", format_args(format, args));
  va_end(args);
}

int console_mem_query(char* text) {
  record("console mem query", text);
  return answer;
}

int console_seq_query() {
  record("console seq query");
  return answer;
}

int console_stop_query() {
  record("console stop query");
  return answer;
}

// Adds 10 to the caller's answers but returns 0. A table result of 11 from a start of 1 therefore
// comes from the counter and not from this return value.
int console_selftest(int* messages, int* answers, const char* format, ...) {
  va_list args;
  va_start(args, format);
  record("console selftest", format_args(format, args));
  va_end(args);
  seen_messages = messages;
  seen_answers = answers;
  *answers += 10;
  return 0;
}

int host_query() { return 0; }
// This callback and the next share a signature, so two distinct functions are needed to notice
// swapped slots.
void functionptr_host_text(const char*) {}
void host_other_text(const char*) {}
void host_buffer(char*) {}
void host_print(char*, ...) {}
int progress(double, char*) { return 0; }

FunctionPtr dialog_table() {
  return FunctionPtr(status_line, question, host_query, functionptr_host_text, host_other_text,
                     host_buffer, host_print, progress);
}

FunctionPtr console_table() {
  return FunctionPtr(console_status, console_note, host_query, functionptr_host_text,
                     host_other_text, console_mem_query, console_seq_query, console_stop_query,
                     console_selftest);
}

FunctionPtr empty_dialog_table() {
  // The value-initialised first pointer is null as well: the table has the dialog flavour but none
  // of its callbacks.
  return FunctionPtr(FunctionPtr::StatusLineFn{}, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
}

FunctionPtr empty_console_table() {
  return FunctionPtr(FunctionPtr::ConsoleStatusFn{}, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
}

class FunctionPtrTest : public testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    answer = 0;
    seen_messages = nullptr;
    seen_answers = nullptr;
  }
};

using Buttons = std::vector<std::string>;

// Each flavour must leave the other's own slots null, while host_cb3 to host_cb5 are filled by
// both.
TEST_F(FunctionPtrTest, ConstructorsPlaceEachCallback) {
  const FunctionPtr d = dialog_table();
  EXPECT_EQ(d.dialog, 1);
  EXPECT_EQ(d.status_line, status_line);
  EXPECT_EQ(d.question, question);
  EXPECT_EQ(d.host_cb3, host_query);
  EXPECT_EQ(d.host_cb4, functionptr_host_text);
  EXPECT_EQ(d.host_cb5, host_other_text);
  EXPECT_EQ(d.host_cb6, host_buffer);
  EXPECT_EQ(d.host_cb7, host_print);
  EXPECT_EQ(d.progress, progress);
  EXPECT_EQ(d.console_status, nullptr);
  EXPECT_EQ(d.console_note, nullptr);
  EXPECT_EQ(d.console_mem_query, nullptr);
  EXPECT_EQ(d.console_seq_query, nullptr);
  EXPECT_EQ(d.console_stop_query, nullptr);
  EXPECT_EQ(d.console_selftest, nullptr);

  const FunctionPtr c = console_table();
  EXPECT_EQ(c.dialog, 0);
  EXPECT_EQ(c.console_status, console_status);
  EXPECT_EQ(c.console_note, console_note);
  EXPECT_EQ(c.host_cb3, host_query);
  EXPECT_EQ(c.host_cb4, functionptr_host_text);
  EXPECT_EQ(c.host_cb5, host_other_text);
  EXPECT_EQ(c.console_mem_query, console_mem_query);
  EXPECT_EQ(c.console_seq_query, console_seq_query);
  EXPECT_EQ(c.console_stop_query, console_stop_query);
  EXPECT_EQ(c.console_selftest, console_selftest);
  EXPECT_EQ(c.status_line, nullptr);
  EXPECT_EQ(c.question, nullptr);
  EXPECT_EQ(c.host_cb6, nullptr);
  EXPECT_EQ(c.host_cb7, nullptr);
  EXPECT_EQ(c.progress, nullptr);
}

TEST_F(FunctionPtrTest, DialogQuestionsMapOneBasedButtons) {
  // Buttons count from 1 and the memory answers from 0, so Abort, button 1, gives 0 and Retry,
  // button 3, gives 2. A dismissed box gives -1 for both memory questions. For query_stop Yes
  // gives 0, and the other buttons as well as a dismissed box give 1.
  struct Case {
    int button;
    int mem_query;
    int instr_mem_query;
    int query_stop;
  };
  // 0 is a dismissed box.
  const Case cases[] = {{0, -1, -1, 1}, {1, 0, 0, 0}, {2, 1, 1, 1}, {3, 2, 2, 1}};
  FunctionPtr table = dialog_table();
  char text[] = "Memory test failed";
  for (const Case& c : cases) {
    answer = c.button;
    EXPECT_EQ(table.mem_query(text), c.mem_query) << "button " << c.button;
    EXPECT_EQ(table.instr_mem_query(), c.instr_mem_query) << "button " << c.button;
    EXPECT_EQ(table.query_stop(), c.query_stop) << "button " << c.button;
  }
  // Four cases with three questions each make 12 calls; the first three belong to the dismissed
  // box, in the order the loop asks.
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_EQ(calls[0].text, "Memory test failed");
  EXPECT_EQ(calls[0].buttons, (Buttons{"Abort", "Ignore", "Retry"}));
  EXPECT_EQ(calls[1].text, msg_empty_seq_program);
  EXPECT_EQ(calls[1].buttons, (Buttons{"Abort", "Continue", "<null>"}));
  EXPECT_EQ(calls[2].text, msg_xaction_block_not_completed);
  EXPECT_EQ(calls[2].buttons, (Buttons{"Yes", "No", "<null>"}));
}

TEST_F(FunctionPtrTest, ConsoleQueriesPassAnswersThrough) {
  FunctionPtr table = console_table();
  char text[] = "Memory test failed";
  // Lies outside the dialog's buttons 0 to 3 and must come back unaltered, as console answers are
  // not mapped.
  answer = 7;
  EXPECT_EQ(table.mem_query(text), 7);
  EXPECT_EQ(table.instr_mem_query(), 7);
  EXPECT_EQ(table.query_stop(), 7);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].what, "console mem query");
  EXPECT_EQ(calls[0].text, "Memory test failed");
  EXPECT_EQ(calls[1].what, "console seq query");
  EXPECT_EQ(calls[2].what, "console stop query");
}

TEST_F(FunctionPtrTest, MissingCallbacksGiveDefaultAnswers) {
  // Both flavours must agree on the defaults, which equal those of a dismissed box: -1 for the
  // memory questions and 1 for query_stop. The selftest returns the answers counter as it stood,
  // here 2.
  for (FunctionPtr table : {empty_dialog_table(), empty_console_table()}) {
    char text[] = "x";
    int messages = 4;
    int answers = 2;
    EXPECT_EQ(table.mem_query(text), -1);
    EXPECT_EQ(table.instr_mem_query(), -1);
    EXPECT_EQ(table.query_stop(), 1);
    EXPECT_EQ(table.selftest_fct(&messages, &answers, "step %d", 1), 2);
    // These two have no result to check; they must merely return without calling through a null
    // pointer.
    table.vorn_note("note");
    table.main_state("state");
  }
}

TEST_F(FunctionPtrTest, DialogSelftestCountsMessagesAndContinues) {
  FunctionPtr table = dialog_table();
  int messages = 0;
  int answers = 0;
  // Four steps raise messages to 4. Continue, button 1, is pressed twice among them, and answers
  // ends at 2.
  const int buttons[] = {1, 2, 1, 0};
  for (const int b : buttons) {
    answer = b;
    // EXPECT_EQ holds answers by reference, so the returned value is compared with the counter as
    // the call left it.
    EXPECT_EQ(table.selftest_fct(&messages, &answers, "step %d", b), answers);
  }
  EXPECT_EQ(messages, 4);
  EXPECT_EQ(answers, 2);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].text, "step 2");
  EXPECT_EQ(calls[1].buttons, (Buttons{"Continue", "Abort", "<null>"}));
}

TEST_F(FunctionPtrTest, ConsoleSelftestHandsOverCountersAndReturnsAnswers) {
  FunctionPtr table = console_table();
  int messages = 3;
  int answers = 1;
  EXPECT_EQ(table.selftest_fct(&messages, &answers, "%d%% done", 50), 11);
  EXPECT_EQ(seen_messages, &messages);
  EXPECT_EQ(seen_answers, &answers);
  // The fake callback leaves messages alone, so an unchanged 3 shows that the table does no
  // counting of its own in the console flavour, unlike in the dialog one.
  EXPECT_EQ(messages, 3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "50% done");
}

TEST_F(FunctionPtrTest, NoteAndStatusInBothFlavours) {
  FunctionPtr dialog = dialog_table();
  dialog.vorn_note("Error %d in %s", 42, "lister");
  dialog.main_state("Uploading %u lines", 100u);
  FunctionPtr console = console_table();
  // A '%' in the formatted text must reach the console callbacks unchanged.
  console.vorn_note("%s", "100% sure");
  console.main_state("%d%% done", 30);

  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].what, "question");
  EXPECT_EQ(calls[0].text, "Error 42 in lister");
  EXPECT_EQ(calls[0].buttons, (Buttons{"OK", "<null>", "<null>"}));
  EXPECT_EQ(calls[1].what, "status");
  EXPECT_EQ(calls[1].text, "Uploading 100 lines");
  // main_state takes no type from its caller; both flavours pass 0 on to the host.
  EXPECT_EQ(calls[1].type, 0);
  EXPECT_EQ(calls[2].what, "console note");
  EXPECT_EQ(calls[2].text, "100% sure");
  EXPECT_EQ(calls[3].what, "console status");
  EXPECT_EQ(calls[3].text, "30% done");
  EXPECT_EQ(calls[3].type, 0);
}

TEST_F(FunctionPtrTest, LongTextIsCutToTheBuffer) {
  // Of 1000 characters 511 must arrive, as many as a 512-byte buffer holds beside its ending null.
  // Note, status and selftest run in both flavours, which makes the six calls below.
  const std::string longer(1000, 'x');
  FunctionPtr dialog = dialog_table();
  dialog.vorn_note("%s", longer.c_str());
  dialog.main_state("%s", longer.c_str());
  int messages = 0;
  int answers = 0;
  dialog.selftest_fct(&messages, &answers, "%s", longer.c_str());
  FunctionPtr console = console_table();
  console.vorn_note("%s", longer.c_str());
  console.main_state("%s", longer.c_str());
  console.selftest_fct(&messages, &answers, "%s", longer.c_str());

  ASSERT_EQ(calls.size(), 6u);
  for (const Call& call : calls) EXPECT_EQ(call.text, std::string(511, 'x')) << call.what;
}

TEST_F(FunctionPtrTest, AssignmentTakesOverFlavourAndCallbacks) {
  // Starting from a console table forces the flavour to change along with the callbacks. The
  // answer 3 coming back as 2 shows the dialog mapping at work; a leftover console flavour would
  // pass 3 through or find no callback.
  FunctionPtr table = console_table();
  table = dialog_table();
  answer = 3;
  char text[] = "t";
  EXPECT_EQ(table.mem_query(text), 2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "question");
}

}  // namespace
