/*
 * Forwards the timing checker window's calls and the CompactPCI control to the current classic
 * session. Each call fetches the session from TheFrame anew, so no pointer to it is kept here, and
 * answers kNoInterpreter while there is none. UseClassicTcSession installs or withdraws the one
 * adapter object that does this for the window.
 */
#include "gui/classic/classic_session.h"

#include <cstdint>

#include "gui/classic/tc_session.h"
#include "gui/shell/appframe.h"
#include "session/vornclass.h"

namespace {

class ClassicTcSession : public TcSession {
 public:
  const char* read_tc_status(int task, uint32_t* value) override {
    Vornclass* s = TheFrame->Session();
    return s ? s->read_tc_status(task, value) : kNoInterpreter;
  }
  const char* reset_tc() override {
    Vornclass* s = TheFrame->Session();
    return s ? s->reset_tc() : kNoInterpreter;
  }
  const char* get_tc_props(int* setup, int* hold, int* third) override {
    Vornclass* s = TheFrame->Session();
    if (!s) return kNoInterpreter;
    uint32_t word = 0;
    const char* error = s->get_tc_props(setup, hold, &word);
    // The session fills a 32-bit word, so the value goes through a local one; a caller that passes
    // null gets no third value.
    if (third) *third = int(word);  // the windows ask for none
    return error;
  }
  const char* set_tc_props(int setup, int hold) override {
    Vornclass* s = TheFrame->Session();
    return s ? s->set_tc_props(setup, hold) : kNoInterpreter;
  }
  const char* get_tc_genprops(int* automatic) override {
    Vornclass* s = TheFrame->Session();
    if (!s) return kNoInterpreter;
    uint32_t word = 0;
    const char* error = s->get_tc_genprops(&word);
    if (automatic) *automatic = int(word);
    return error;
  }
  const char* set_tc_genprops(int automatic) override {
    Vornclass* s = TheFrame->Session();
    return s ? s->set_tc_genprops(uint32_t(automatic)) : kNoInterpreter;
  }
};

ClassicTcSession tcSession;

}  // namespace

void UseClassicTcSession(bool on) { SetTcSession(on ? &tcSession : nullptr); }

const char* ClassicCompactControl(unsigned long task, unsigned long* value) {
  Vornclass* s = TheFrame->Session();
  if (!s) return kNoInterpreter;
  // The word carries the caller's value in and the result out. It is copied back even when an
  // error text is returned, but *value stays untouched without a session.
  uint32_t word = uint32_t(*value);
  const char* error = s->CompactControl(int(task), &word);
  *value = word;
  return error;
}
