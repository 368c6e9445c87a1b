// Lister operations of the session: the analyzer answers them.
#include "session/family_trace.h"
#include "session/vornclass.h"

// Forwards the bus-cycle and transaction listers to the analyzer, which fills the caller's rows,
// and releases such rows again.
const char* Vornclass::read_buscycle_lister(uint32_t first, uint32_t count, char** rows) {
  return analyzer_->read_buscycle_lister(first, count, rows);
}

const char* Vornclass::read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                               char** rows) {
  return analyzer_->read_transaction_lister(line, count, forward, rows);
}

const char* Vornclass::erase_lister(char** rows, uint32_t count) {
  // Called on the class, not through analyzer_, so this session's analyzer state plays no part.
  LogicAnalyzer::erase_lister(rows, count);
  return nullptr;
}
