/*
 * Forwards the exerciser windows' card calls to the session the program frame holds at that
 * moment. The session is looked up anew on each call, so a window never keeps a stale pointer;
 * while there is no frame or no session, the call gives the kNoSession text instead. One override
 * pointer, shared by all callers, decides whether they get this forwarder or a replacement.
 */
#include "gui/pcix/exe_session.h"

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"

namespace {

constexpr int32_t kValueNames = 6;

vx_ememtype Memory(int kind) { return static_cast<vx_ememtype>(kind); }

Vornclass* Session() { return TheFrame ? TheFrame->Session() : nullptr; }

class FrameSession : public ExerciserSession {
 public:
  const char* ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t first,
                               uint32_t second, uint32_t* result) override {
    Vornclass* s = Session();
    return s ? s->ExerciserControl(task, prop, first, second, result) : kNoSession;
  }
  const char* GetTableRowCols(int kind, int32_t* lines, int32_t* columns) override {
    Vornclass* s = Session();
    return s ? s->GetTableRowCols(Memory(kind), lines, columns) : kNoSession;
  }
  const char* SetTableRows(int kind, int32_t lines) override {
    Vornclass* s = Session();
    return s ? s->SetTableRows(Memory(kind), lines) : kNoSession;
  }
  // Asks in two steps: name, kind and range first, then the value names, and those only for kind
  // 6. The old values are cleared before the first error is looked at, so a reused Column never
  // shows another column's names. Without a session, out stays untouched.
  const char* GetTableParam(int kind, int32_t column, Column* out) override {
    Vornclass* s = Session();
    if (!s) return kNoSession;
    char name[VRN_TABLE_NAME_SIZE] = {};
    const char* error = s->GetTableParam(Memory(kind), column, name, &out->kind, &out->minimum,
                                         &out->maximum, nullptr);
    out->name = name;
    out->values.clear();
    // Only value names are asked for: the list of every number of a wide range fits no buffer.
    if (error || out->kind != kValueNames) return error;
    char values[VX_VALUELIST_SIZE] = {};
    error = s->GetTableParam(Memory(kind), column, nullptr, nullptr, nullptr, nullptr, values);
    out->values = values;
    return error;
  }
  // Either result pointer may be null. The session fills local buffers and only the wanted ones
  // are copied out, even after an error.
  const char* GetTableData(int kind, int32_t line, int32_t column, int32_t* value,
                           std::string* text) override {
    Vornclass* s = Session();
    if (!s) return kNoSession;
    char cell[VRN_TABLE_TEXT_SIZE] = {};
    int32_t number = 0;
    const char* error = s->GetTableData(Memory(kind), line, column, &number, cell);
    if (value) *value = number;
    if (text) *text = cell;
    return error;
  }
  const char* SetTableData(int kind, int32_t line, int32_t column, int32_t value,
                           const char* text) override {
    Vornclass* s = Session();
    return s ? s->SetTableData(Memory(kind), line, column, value, text) : kNoSession;
  }
  const char* StatusRead(uint32_t item, uint32_t* value) override {
    Vornclass* s = Session();
    return s ? s->StatusRead(item, value) : kNoSession;
  }
};

ExerciserSession* override_ = nullptr;

}  // namespace

ExerciserSession& FrameExerciserSession() {
  static FrameSession session;
  return session;
}

ExerciserSession& TheExerciserSession() { return override_ ? *override_ : FrameExerciserSession(); }

// Keeps only the pointer, so the caller must keep the object alive until it is replaced or set
// back to null.
void SetExerciserSession(ExerciserSession* session) { override_ = session; }
