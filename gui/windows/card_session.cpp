/*
 * Forwards card session calls to the interpreter session that the frame holds at that moment,
 * turning its C strings and tables into owned C++ values. Windows ask for the current session
 * object and get either a replacement set earlier or the single frame-backed one. Error texts pass
 * through unchanged, and a caller can hand them to CheckSessionError for display.
 */
#include "gui/windows/card_session.h"

#include "cmdlang/string_int.h"
#include "gui/shell/appframe.h"
#include "session/vornclass.h"

namespace {

constexpr const char* kNoSession = "ERROR: No card session.";

class FrameSession : public CardSession {
 public:
  const char* pattern_get(vx_patttype term, std::string* text) override {
    // The session is looked up on each call and not stored, so a session that appears, changes or
    // goes away is noticed.
    Vornclass* s = TheFrame ? TheFrame->Session() : nullptr;
    if (!s) return kNoSession;
    const char* got = nullptr;
    const char* error = s->pattern_get(term, &got);
    // A null text on success becomes an empty string; on an error the caller's text is left alone.
    if (!error) *text = got ? got : "";
    return error;
  }
  const char* pattern_set(vx_patttype term, const std::string& text) override {
    Vornclass* s = TheFrame ? TheFrame->Session() : nullptr;
    return s ? s->pattern_set(term, text.c_str()) : kNoSession;
  }
  const char* pattern_defset() override {
    Vornclass* s = TheFrame ? TheFrame->Session() : nullptr;
    return s ? s->pattern_defset() : kNoSession;
  }
  const char* trigseq_control(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran,
                              vx_trigcondtype cond, uint32_t line, std::string* text,
                              uint32_t* value) override {
    Vornclass* s = TheFrame ? TheFrame->Session() : nullptr;
    if (!s) return kNoSession;
    // Local copies carry the values in and out, so the caller's text and value change only on
    // success. Either pointer may be null: the call then gets "" or 0, and that result is dropped.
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
    Vornclass* s = TheFrame ? TheFrame->Session() : nullptr;
    if (!s) return kNoSession;
    hw_table_s* table = nullptr;
    uint32_t count = 0;
    const char* error = s->signal_list(static_cast<uint32_t>(mask), &table, &count);
    // Clearing comes before the error check, so a failed listing leaves no rows from an earlier
    // call.
    rows->clear();
    if (error) return error;
    // The table ends at count or at the first entry without a name, whichever comes first.
    for (uint32_t i = 0; i < count && table[i].name; ++i) {
      const hw_table_s& t = table[i];
      rows->push_back(
          {t.name, t.kind, t.minimum, t.maximum, t.width, t.value_names ? t.value_names : ""});
    }
    // The rows hold their own copies of the strings by now, so the table can be released.
    s->free_signal_list(table);
    return nullptr;
  }
};

CardSession* override_ = nullptr;

}  // namespace

CardSession& FrameCardSession() {
  static FrameSession session;
  return session;
}

CardSession& TheCardSession() { return override_ ? *override_ : FrameCardSession(); }

void SetCardSession(CardSession* session) { override_ = session; }

int CheckSessionError(const char* error) {
  CmdError = error;
  return TheFrame->CheckCmdError();
}
