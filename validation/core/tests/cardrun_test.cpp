// A validation run over a card whose test has a processor side: the scan
// of the configuration space made from the CPU test's thread.
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvkclock.h"
#include "validation/core/tests/cardsupport.h"

namespace {

// A run clock whose milliseconds pass fifty times faster than real ones.
class QuickClock : public TVKClock {
 public:
  // The clock is global while this object lives and is taken out by the destructor, so the object
  // must outlive the run that uses it.
  QuickClock() { TVKClock::Set(this); }
  ~QuickClock() override { TVKClock::Set(nullptr); }
  int64_t NowMs() override {
    const auto real = std::chrono::steady_clock::now() - m_start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(real).count() * kSpeed;
  }
  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 int64_t deadlineMs, const std::function<bool()>& done) override {
    // Turns run time back into real time: 1000 run milliseconds left are 1000 * 1000 / 50 = 20000
    // microseconds. A deadline already past waits 0 and still evaluates done.
    const int64_t remaining = deadlineMs - NowMs();
    return cv.wait_for(
        lock, std::chrono::microseconds(remaining > 0 ? remaining * 1000 / kSpeed : 0), done);
  }

 private:
  static constexpr int kSpeed = 50;
  const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The card's location in the next run's factory.
const char* g_location = nullptr;

// The log of a run of one configuration scan over a card at the location.
std::string ScanRunLog(const char* location) {
  QuickClock clock;
  // The factory lambda captures nothing and reads this global when the card is made, so it is set
  // before the file is loaded.
  g_location = location;
  const TVKBase::Factory replaced =
      TVKBase::RegisterFactory(T_TESTCARD, [](TVKBase* parent) -> TVKBase* {
        FakeCard* card = new FakeCard(parent);
        card->SetLocation(g_location);
        // 0x0018 is device 3, function 0, as 3 << 3. In the next value the low half is vendor f0e9
        // and the high half device 7734; in the last one the upper three bytes are class 068000.
        card->m_space.Place(0x0018, 0x7734F0E9, 0x06800001);
        return card;
      });
  const std::string name = "TVK_CardRun_" + std::to_string(::getpid());
  std::string log;
  {
    // The inner block ends the root object while the quick clock and the replaced factory are
    // still in place.
    TVKClass root(name.c_str());
    root.SetDefaultDir(TVKClass::FT_TXT, ::testing::TempDir().c_str());
    root.SetDefaultDir(TVKClass::FT_TKV, ::testing::TempDir().c_str());
    const std::string path = TempFile("scanrun.tkv",
                                      "# Marvole T4492A/93A Kelvaro Settings File\n"
                                      "interval.query = 1\\h\n"
                                      "[Scenario S1]\nitems.list = \"T1\"\n"
                                      "[Test T1]\nfunction = \"configscan\"\nduration = \"1\"\n"
                                      "items.list = \"C1\"\n"
                                      "[Testcard C1]\n");
    root.FileLoad(path.c_str(), true);
    root.Run();
    std::ostringstream text;
    for (;;) {
      const TVKBase::EState state = root.Status();
      root.GetNewLog(text);
      if (state == TVKBase::st_STOPPED || state == TVKBase::st_ERROR) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Picks up lines logged after the last round had fetched the log.
    root.GetNewLog(text);
    log = text.str();
  }
  TVKBase::RegisterFactory(T_TESTCARD, replaced);
  return log;
}

TEST(CardRun, AConfigurationScanRunWritesTheScanIntoTheCardsLog) {
  const std::string log = ScanRunLog("Bus 0 Device 3 Function 0");
  EXPECT_NE(
      log.find("PCI Bus 0: 1 device(s)\n"
               "  Bus 0 Device 3 Function 0: Vendor f0e9 Device 7734 Class 068000 Header 00\n"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("No test errors found."), std::string::npos) << log;
}

// The location has no bus number, so the scan answers its error text alone; the closing newline is
// the one configscan_run adds.
TEST(CardRun, AFailedScanWritesItsErrorAsALine) {
  const std::string log = ScanRunLog("Unknown");
  EXPECT_NE(log.find("\nFatal Error: BPCIBus: no bus number\n"), std::string::npos) << log;
}

}  // namespace
