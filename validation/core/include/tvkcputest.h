// The processor side of a test: a thread, held by a card as its child,
// whose body is the run routine of the test function. It writes data
// patterns through a mapped window or I/O ports, reads them back in other
// widths and logs and counts every difference.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>

#include "platform/servkit/baddress.h"
#include "validation/core/include/tvkthread.h"

struct STestFct;

class TVKCPUTest : public TVKThread {
 public:
  // ID the function's caption; address is referred to, not copied.
  TVKCPUTest(TVKBase* parent, const STestFct* function, const BAddress& address);
  ~TVKCPUTest() override;
  TVKCPUTest& operator=(const TVKCPUTest&) = delete;

  // Logs the address and size, then starts the thread.
  void Run() override;
  // The log text not yet delivered, without a banner.
  std::ostream& GetLog(std::ostream& os) override;
  // "\tFound <n> data compare errors.", n added to errors, then the base's.
  std::ostream& FinalReport(std::ostream& os, int& errors) override;
  const BAddress& GetAddress() const { return *m_address; }
  int GetErrorCount() const { return m_errorCount; }

  // One difference found by the run routine: logged (the address, the value
  // read and the one expected, in hexadecimal) and counted. With the action
  // on error Stop it ends the routine.
  void DataCompareError(const char* width, uintptr_t address, uint32_t received, uint32_t expected);
  void DataCompareError(uintptr_t address, uint8_t received, uint8_t expected) {
    DataCompareError("BYTE", address, received, expected);
  }
  void DataCompareError(uintptr_t address, uint16_t received, uint16_t expected) {
    DataCompareError("WORD", address, received, expected);
  }
  void DataCompareError(uintptr_t address, uint32_t received, uint32_t expected) {
    DataCompareError("DWORD", address, received, expected);
  }

 protected:
  // The base start, then the function's run routine until it returns.
  void RunLoop() override;

 private:
  std::atomic<int> m_errorCount{0};
  const STestFct* m_testFct;
  const BAddress* m_address;
};
