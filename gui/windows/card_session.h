// The card session calls of the card windows: pattern terms, the trigger sequencer and the
// signal table. Windows reach them through TheCardSession(), which is the frame's session
// unless a test put a recorder in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hwlayer/task_codes.h"
#include "platform/cardapix/vx_analyzer.h"

// One signal of a signal table (the interpreter's hw_table_s, as owned texts).
struct SignalRow {
  std::string name;
  int type = 0;  // 0 one bit, 1 several bits with value names, 2 several bits without
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  uint32_t width = 0;
  std::string valueNames;  // "name;name;..."
};

// Every call gives null on success or an error text valid until the next call.
class CardSession {
 public:
  virtual ~CardSession() = default;
  virtual const char* pattern_get(vx_patttype term, std::string* text) = 0;
  virtual const char* pattern_set(vx_patttype term, const std::string& text) = 0;
  virtual const char* pattern_defset() = 0;
  // text and value go in for the set tasks and come out for the read tasks.
  virtual const char* trigseq_control(vx_trigseqprogtype task, vx_triggentype gen,
                                      vx_trigtrantype tran, vx_trigcondtype cond, uint32_t line,
                                      std::string* text, uint32_t* value) = 0;
  // The signals of the groups in mask.
  virtual const char* signal_table(unsigned long mask, std::vector<SignalRow>* rows) = 0;
};

// The session the windows use now.
CardSession& TheCardSession();
// Replaces the frame's session for the windows; null goes back to it.
void SetCardSession(CardSession* session);
// The session of the frame's interpreter; calls fail with a text while there is none.
CardSession& FrameCardSession();

// Makes a session call's result the frame's last error and checks it: shows the error with "OK"
// and gives 0, or gives 1.
int CheckSessionError(const char* error);
