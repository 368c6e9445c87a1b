// The card session calls that the shared shell and windows make directly: pattern terms, the
// trigger sequencer, the signal table, the listers and waveform, the trace figures, the bus
// facts and the performance charts. They reach them through TheCardSession(), which is the
// program's session (ShellVariant::cardSession) unless a test put a recorder in its place; so
// the shared GUI libraries never call the card stack themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hwlayer/task_codes.h"
#include "platform/cardapix/vx_analyzer.h"
#include "platform/cardapix/vx_types.h"

class dig_data_access;

// One signal of a signal table (the interpreter's hw_table_s, as owned texts).
struct SignalRow {
  std::string name;
  int type = 0;  // 0 one bit, 1 several bits with value names, 2 several bits without
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  uint32_t width = 0;
  std::string valueNames;  // "name;name;..."
};

// The error of a session call while there is no card session.
inline constexpr const char* kNoSession = "ERROR: No card session.";

// Every call but waveclass gives null on success or an error text valid until the next call.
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
  // The trigger line and the number of lines of the uploaded trace.
  virtual const char* trigger_info(uint32_t* trigger, uint32_t* lines, int* flags) = 0;
  // Rows of the listers: their texts belong to the caller until handed back to erase_lister.
  virtual const char* read_buscycle_lister(uint32_t first, uint32_t count, char** rows) = 0;
  virtual const char* read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                              char** rows) = 0;
  virtual const char* erase_lister(char** rows, uint32_t count) = 0;
  // The uploaded trace's samples for the waveform display; null without a session.
  virtual dig_data_access* waveclass() = 0;
  virtual const char* SystemInfo(vx_statustype kind, uint32_t* value) = 0;
  // The values of one performance chart; they stay the session's.
  virtual const char* performance_chartdata(int chart, int* count, double** values, int* valid) = 0;
  // The program's folder, beside which the session finds the firmware images.
  virtual void set_program_folder(const std::string& folder) = 0;
};

// The session the shell and the windows use now.
CardSession& TheCardSession();
// Replaces the program's session for the shell and the windows; null goes back to it.
void SetCardSession(CardSession* session);

// Makes a session call's result the frame's last error and checks it: shows the error with "OK"
// and gives 0, or gives 1.
int CheckSessionError(const char* error);
