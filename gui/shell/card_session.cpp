/*
 * Picks the session behind the shell's direct card calls: an installed override first, otherwise
 * the frame variant's, looked up afresh on each call.
 */
#include "gui/shell/card_session.h"

#include "gui/shell/appframe.h"

namespace {

CardSession* override_ = nullptr;

}  // namespace

CardSession& TheCardSession() { return override_ ? *override_ : TheFrame->Variant().cardSession(); }

void SetCardSession(CardSession* session) { override_ = session; }

int CheckSessionError(const char* error) {
  CmdError = error;
  return TheFrame->CheckCmdError();
}
