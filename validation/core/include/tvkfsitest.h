// The agent's memory test of a card's window, held by the card as its
// child when the window cannot be reached from this machine: start, status
// polls and stop are each one request to the agent, whose answers become
// log lines, error counts and errors.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>

#include "platform/fsikit/fsiclass.h"
#include "validation/core/include/tvkbase.h"

class TVKFSITest : public TVKBase {
 public:
  // The card's agent connection (not owned), the BAR and the bytes tested.
  TVKFSITest(TVKBase* parent, FSIClass& fsi, int bar, uint32_t size);
  TVKFSITest& operator=(const TVKFSITest&) = delete;

  // Starts the agent's test; a refusal throws and leaves st_STARTED.
  void Run() override;
  // Asks the agent to stop; the state stays.
  void Stop() override;
  // While running, asks the agent: finished ends the test, an error throws.
  EState UpdateStatus() override;
  std::ostream& GetLog(std::ostream& os) override;
  // "\tFound <n> data compare errors.", n added to errors, then the base's.
  std::ostream& FinalReport(std::ostream& os, int& errors) override;
  int GetErrorCount() const { return m_errorCount; }

 protected:
  // Logs the answer; throws es_TESTERROR "FSI Test failed: <text>" when it
  // is not the expected one, unless it says running and the action on
  // error is Continue.
  void CheckTestStatus(_fsi_teststatus_type answer, _fsi_teststatus_type expected);

 private:
  FSIClass* m_fsi;
  int m_bar;
  uint32_t m_size;
  std::atomic<int> m_errorCount{0};
};
