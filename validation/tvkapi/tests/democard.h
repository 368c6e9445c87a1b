// The test double of a card driver, registered as the card of model T4474A
// until the drivers exist: it records what the tests ask of it and runs like
// any object of the tree. Also a run clock that goes fast.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "validation/core/include/tvkclock.h"
#include "validation/core/include/tvktestcard.h"

class DemoCard : public TVKTestCard {
 public:
  explicit DemoCard(TVKBase* parent) : TVKTestCard(parent) {}

  // Registers the card as the factory's test card for the life of the object.
  struct Registration {
    Registration();
    ~Registration();
    Factory replaced;
  };

  void GetAddress(int space, int prefetch, BAddress& address) override;
  BAddress AllocateBuffer(uint32_t size) override;
  void MasterReadSetup(const BAddress& address) override;
  void MasterWriteSetup(const BAddress& address) override;
  void MasterWRCSetup(const BAddress& address) override;
  void TargetTestSetup() override { Record("TargetTestSetup"); }
  void ObserverTestSetup() override { Record("ObserverTestSetup"); }
  void CPUTargetSetup(int space, int prefetch, const STestFct* function) override;
  void CPUTestSetup(const STestFct* function) override;
  uint32_t GetSystemID() override { return m_systemId; }
  bool IsInternal() override { return m_internal; }
  BString ConfigScan() override { return "Bus 0 Device 3 Function 0\n"; }
  void BandwidthSet(double fraction) override;
  void CardSetup() override;
  void Run() override;
  std::ostream& FinalReport(std::ostream& os, int& errors) override;

  // The calls, one text each, in order.
  std::vector<std::string> Calls();
  std::thread::id RunThread() const { return m_runThread; }

  uint32_t m_systemId = 1;
  bool m_internal = true;
  // Errors the card's final report counts.
  int m_reportErrors = 0;
  // The card fails as soon as it runs.
  bool m_failOnRun = false;
  // The card's set-up fails with this card error, as a driver's does.
  const char* m_setupError = nullptr;
  // The window GetAddress gives.
  uint32_t m_window = 0xD0000000;

 private:
  void Record(const std::string& call);

  std::mutex m_mutex;
  std::vector<std::string> m_calls;
  std::thread::id m_runThread;
};

// A run clock whose milliseconds pass twenty times faster than real ones.
class FastClock : public TVKClock {
 public:
  static constexpr int kSpeed = 20;
  FastClock() { TVKClock::Set(this); }
  ~FastClock() override { TVKClock::Set(nullptr); }
  int64_t NowMs() override;
  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 int64_t deadlineMs, const std::function<bool()>& done) override;

 private:
  const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
