/*
 * Binds the shell's command channel and card session interfaces to the interpreter linked into the
 * program. The channel owns the interpreter and passes commands through unchanged. The session
 * owns nothing: it asks the frame for the current Vornclass on each call, so it follows the frame
 * when a session comes or goes. Without one, calls end early with a fixed error text, a null
 * pointer or no action.
 */
#include "gui/shell/card_stack.h"

#include "cmdlang/string_int.h"
#include "gui/shell/appframe.h"
#include "gui/shell/callbacks.h"
#include "session/vornclass.h"

namespace {

class InterpreterChannel : public CommandChannel {
 public:
  explicit InterpreterChannel(const std::string& iniPath)
      : interpreter_(iniPath.c_str(), StatusLineCallback, QuestionCallback, StopQueryCallback,
                     BannerCallback, MessageLogCallback, CliTextCallback, PrintfCallback,
                     ProgressCallback) {}

  void SndCommand(const char* command, char** answer, const char** error, CommandType type,
                  void** data) override {
    interpreter_.SndCommand(command, answer, error, type, data);
  }
  int InterfaceFree() const override { return interpreter_.InterfaceFree(); }
  Vornclass* GetVornPtr() const override { return interpreter_.GetVornPtr(); }

 private:
  StringInt interpreter_;
};

class InterpreterSession : public CardSession {
 public:
  const char* pattern_get(vx_patttype term, std::string* text) override {
    Vornclass* s = Session();
    if (!s) return kNoSession;
    const char* got = nullptr;
    const char* error = s->pattern_get(term, &got);
    // The caller's string changes only on success; a null result becomes an empty string.
    if (!error) *text = got ? got : "";
    return error;
  }
  const char* pattern_set(vx_patttype term, const std::string& text) override {
    Vornclass* s = Session();
    return s ? s->pattern_set(term, text.c_str()) : kNoSession;
  }
  const char* pattern_defset() override {
    Vornclass* s = Session();
    return s ? s->pattern_defset() : kNoSession;
  }
  const char* trigseq_control(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran,
                              vx_trigcondtype cond, uint32_t line, std::string* text,
                              uint32_t* value) override {
    Vornclass* s = Session();
    if (!s) return kNoSession;
    // in and number serve both directions: they start with the caller's values, and the call may
    // repoint or overwrite them. A null text or value is sent as "" or 0, and its result is
    // dropped.
    const char* in = text ? text->c_str() : "";
    uint32_t number = value ? *value : 0;
    const char* error = s->trigseq_control(task, gen, tran, cond, line, &in, &number);
    if (!error) {
      if (text) *text = in ? in : "";
      if (value) *value = number;
    }
    return error;
  }
  const char* signal_table(unsigned long mask, std::vector<SignalRow>* rows) override {
    Vornclass* s = Session();
    if (!s) return kNoSession;
    hw_table_s* table = nullptr;
    uint32_t count = 0;
    const char* error = s->signal_list(static_cast<uint32_t>(mask), &table, &count);
    // Cleared before the error test, so a failed call leaves no rows of an earlier one; only the
    // return without a session above leaves the list untouched.
    rows->clear();
    if (error) return error;
    // The table ends at count or at the first entry without a name, whichever comes first: with
    // count 5 and a null name at index 3, three rows are copied.
    for (uint32_t i = 0; i < count && table[i].name; ++i) {
      const hw_table_s& t = table[i];
      rows->push_back(
          {t.name, t.kind, t.minimum, t.maximum, t.width, t.value_names ? t.value_names : ""});
    }
    // The rows hold their own copies of the texts by now, so the table can go back to the session.
    s->free_signal_list(table);
    return nullptr;
  }
  // The trace windows and the frame's trace services said kNoInterpreter without a session.
  const char* trigger_info(uint32_t* trigger, uint32_t* lines, int* flags) override {
    Vornclass* s = Session();
    return s ? s->trigger_info(trigger, lines, flags) : kNoInterpreter;
  }
  const char* read_buscycle_lister(uint32_t first, uint32_t count, char** rows) override {
    Vornclass* s = Session();
    return s ? s->read_buscycle_lister(first, count, rows) : kNoInterpreter;
  }
  const char* read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                      char** rows) override {
    Vornclass* s = Session();
    return s ? s->read_transaction_lister(line, count, forward, rows) : kNoInterpreter;
  }
  const char* erase_lister(char** rows, uint32_t count) override {
    Vornclass* s = Session();
    return s ? s->erase_lister(rows, count) : kNoInterpreter;
  }
  dig_data_access* waveclass() override {
    Vornclass* s = Session();
    return s ? s->waveclass() : nullptr;
  }
  const char* SystemInfo(vx_statustype kind, uint32_t* value) override {
    Vornclass* s = Session();
    return s ? s->SystemInfo(kind, value) : kNoInterpreter;
  }
  const char* performance_chartdata(int chart, int* count, double** values, int* valid) override {
    Vornclass* s = Session();
    return s ? s->performance_chartdata(chart, count, values, valid) : kNoInterpreter;
  }
  void set_program_folder(const std::string& folder) override {
    if (Vornclass* s = Session()) s->set_program_folder(folder);
  }

 private:
  // Null both before the frame exists and while it has no session, so callers need a single test.
  static Vornclass* Session() { return TheFrame ? TheFrame->Session() : nullptr; }
};

}  // namespace

std::unique_ptr<CommandChannel> MakeInterpreterChannel(const std::string& iniPath) {
  return std::make_unique<InterpreterChannel>(iniPath);
}

CardSession& FrameCardSession() {
  // Built at first use and kept until the program ends; it has no fields, so one object can serve
  // all callers.
  static InterpreterSession session;
  return session;
}
