// The card-call protocol: every library call of the driver holds the card
// handle's lock, and a lost session is reopened and the call made once more.
#include <ostream>

#include "validation/core/include/tvkpolicy.h"
#include "validation/pcix/include/pcixcard.h"

// Runs card calls under the handle's lock and turns failures into errors. Wrapped traces the call
// and, if the session was lost, reopens the card and tries once more; a failure that remains is
// recorded, puts the card in the error state and is thrown. Logged makes one attempt and returns
// false.
bool IsLostSession(int code) {
  return code == VX_ERR_SESSION_LOST || code == VX_ERR_SESSION_LOST_2 ||
         code == VX_ERR_SESSION_LOST_3;
}

BErr TVKPCIXCard::Assertion(const char* expression, int line) {
  return TVKAssertion("pcixcard", expression, line);
}

void TVKPCIXCard::RequireOpen(int line) const {
  if (!IsOpen()) throw Assertion("VornXIsOpen(m_handle.ConstHandle())", line);
}

int ReopenCard(int handle) {
  BErr::DbgPrint("### Re-Opening card on handle %ld\n", static_cast<long>(handle));
  return VornXReopen(handle, 1);
}

BString TVKPCIXCard::CallError(int line, const char* text) const {
  const char* last = VornXLastErrorStringGet(m_handle.ConstHandle());
  BString error;
  error.Format("%s (pcixcard, line %d): %s", text, line, last ? last : "");
  return error;
}

void TVKPCIXCard::Wrapped(int line, const char* text, const CardCall& call) {
  if (m_trace) *m_trace << line << ": " << text << std::flush;
  BErr error;
  {
    TVKHandle::Guard guard(m_handle);
    if (call(guard.Value()) == VX_OK) {
      if (m_trace) *m_trace << " success." << std::endl;
      return;
    }
    const int handle = m_handle.ConstHandle();
    // Built before any reopening, so the message describes the first failure even when the retry
    // fails differently.
    error = BErr(BErr::es_CARDERROR, CallError(line, text), 0);
    error.DbgPrint();
    int code = VornXLastErrorGet(handle);
    if (IsLostSession(code)) {
      if (ReopenCard(handle) != 0) {
        code = VX_ERR_SESSION_LOST;
      } else {
        // The outer guard is still held here, so the handle's lock must allow the same thread to
        // take it again.
        TVKHandle::Guard retry(m_handle);
        code = call(retry.Value());
      }
    }
    if (code == VX_OK) return;
    m_err.Push(error);
    m_state = st_ERROR;
  }
  throw BErr(m_err);
}

// Leaves m_err and m_state alone, for calls whose failure the caller can live with.
bool TVKPCIXCard::Logged(int line, const char* text, const CardCall& call) {
  TVKHandle::Guard guard(m_handle);
  if (call(guard.Value()) == VX_OK) return true;
  BErr::DbgPrint("%s", static_cast<const char*>(CallError(line, text)));
  return false;
}
