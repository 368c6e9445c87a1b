/*
 * Holds the session in use as a pointer that starts at a built-in object whose calls all fail, so
 * TheTcSession() can always return a reference.
 */
#include "gui/classic/tc_session.h"

namespace {

constexpr const char* kNoTimingChecker = "ERROR: This card has no timing checker.";

TcSession none;
TcSession* current = &none;

}  // namespace

const char* TcSession::read_tc_status(int, uint32_t*) { return kNoTimingChecker; }
const char* TcSession::reset_tc() { return kNoTimingChecker; }
const char* TcSession::get_tc_props(int*, int*, int*) { return kNoTimingChecker; }
const char* TcSession::set_tc_props(int, int) { return kNoTimingChecker; }
const char* TcSession::get_tc_genprops(int*) { return kNoTimingChecker; }
const char* TcSession::set_tc_genprops(int) { return kNoTimingChecker; }

TcSession& TheTcSession() { return *current; }

// Keeps just the pointer, so the object must outlive its time as the current session.
void SetTcSession(TcSession* session) { current = session ? session : &none; }
