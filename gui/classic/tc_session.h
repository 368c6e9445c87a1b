// The direct session calls of the timing checker, which only classic cards have. Each returns
// an error text or null. The session in use fails every call until a classic card session (or
// a test) takes its place.
#pragma once

#include <cstdint>

class TcSession {
 public:
  virtual ~TcSession() = default;
  virtual const char* read_tc_status(int task, uint32_t* value);
  virtual const char* reset_tc();
  virtual const char* get_tc_props(int* setup, int* hold, int* third);
  virtual const char* set_tc_props(int setup, int hold);
  virtual const char* get_tc_genprops(int* automatic);
  virtual const char* set_tc_genprops(int automatic);
};

TcSession& TheTcSession();
// Replaces the session in use; null goes back to the one without a timing checker.
void SetTcSession(TcSession* session);
