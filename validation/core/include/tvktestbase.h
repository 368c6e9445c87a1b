// A test: drives its test cards with one test function for a given time, on
// a thread of its own that waits for the start delay, starts the cards and
// sleeps until the test is stopped. The root's polling ends the test when
// its duration has passed. The test functions are rows of one static table.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>

#include "service/blocation.h"
#include "validation/core/include/tvkthread.h"
#include "validation/core/include/tvktimer.h"

class TVKTestBase;

// The test parameters a test function uses.
enum ETestFctFlags : uint32_t {
  TF_ADDRSPACE = 0x01,  // "address.space"
  TF_ADDRESS = 0x02,    // "address"
  TF_SIZE = 0x04,       // "size"
  TF_PREFETCH = 0x08,   // "address.prefetch"
  TF_BANDWIDTH = 0x10,  // "bandwidth"; the cards get a bandwidth limit
  TF_DEVICE = 0x20,     // "devicenumber", "pm.state.delay"
  TF_BARS = 0x40,       // "BAR0.data" ... "command.mask"
  TF_INTPIN = 0x80,     // "interrupt.pin"
};

// One test function.
struct STestFct {
  const char* caption;              // the default setup names its tests after it
  const char* shortName;            // the value of "function" and the key of the table
  void (*init)(TVKTestBase* test);  // sets the cards up; may be null
  void (*run)(TVKThread* thread);   // body of a processor-side thread; may be null
  void (*reserved)();
  int minCards;
  int maxCards;
  const char* description;
  uint32_t flags;  // ETestFctFlags
};

// µs up to milleniums: elapsed times are formatted from microseconds.
extern const BUnit TVKTimeUnits[];
// Seconds as "%.5lg <unit>" of the time-unit table ("1.25 min").
BString TVKElapsedText(double seconds);

class TVKTestBase : public TVKThread {
 public:
  // The table, ended by a row without short name.
  static const STestFct ms_testFcts[];

  // "duration" made when missing and taken, then the base Init.
  void Init() override;
  // Cuts the start delay short, then stops the thread and the cards.
  void Stop() override;
  void Run() override;
  // The card count the function allows, then the base check; collects only.
  void Check(BErr& errors) override;
  // Prepares the cards, runs the function's init and sets the cards up.
  void PrepareRun() override;
  // Ends the test once its duration has passed; progress lines.
  EState UpdateStatus() override;
  // Fills the test defaults.
  void Default() override;
  std::ostream& StaticReport(std::ostream& os) override;
  // Binds the cards named by "items.list" out of cards, and the function.
  virtual void InitWithList(BErr& errors, const TVKList* cards);

  TVKList& GetCardList();
  // The transfer the function's flags name: an address in the test's address
  // space, a size of at least one byte.
  void CheckTransfer(uint32_t flags, BErr& errors);
  // The function, kept in step with the property "function".
  const STestFct* GetTestFct();
  void SetTestFct(const STestFct* function);
  // Throws es_TESTNOTFOUND "Test function: <name>" when the test is then
  // without function.
  void SetTestFct(const BString& name);
  // "duration" plus "starttimeoffset", in seconds.
  long GetTotalDuration() const;

  static uint32_t GetTestFctFlags(const BString& name);
  // Exact (case-sensitive) match of the short name; null when none.
  static const STestFct* GetTestFctByName(const BString& name);

 protected:
  explicit TVKTestBase(TVKBase* parent);
  ~TVKTestBase() override;

  void RunLoop() override;

 private:
  static TVKBase* Make(TVKBase* parent);
  static const bool ms_registered;

  // Run-clock milliseconds when the cards were started; -1 while they start.
  std::atomic<int64_t> m_startTime{0};
  uint32_t m_duration = 0;
  const STestFct* m_testFct = nullptr;
  TVKTimer m_startTimer;
};
