// A scenario: a group of tests that run at the same time. The root runs the
// scenarios one after the other; a scenario binds its tests by ID out of the
// test pool, writes its run banner, elapsed-time lines and final report.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>

#include "validation/core/include/tvkbase.h"

class TVKScenario : public TVKBase {
 public:
  // Binds the tests named by "items.list" out of tests; collects only.
  void InitWithList(BErr& errors, const TVKList* tests);
  // The longest total duration of its tests, in seconds.
  long GetTotalDuration() const;

  // A preparation that fails ends the scenario in error.
  void Run() override;
  // Remembers whether the scenario was still going (a user's stop).
  void Stop() override;
  void Check(BErr& errors) override;
  // A poll that fails ends the scenario in error.
  EState UpdateStatus() override;
  std::ostream& GetLog(std::ostream& os) override;
  // Its verdict: finished, failed, or aborted by the user, with the errors
  // counted.
  std::ostream& FinalReport(std::ostream& os, int& errors) override;
  // The last run was stopped before its tests ended.
  bool Aborted() const { return m_aborted; }

 protected:
  explicit TVKScenario(TVKBase* parent) : TVKBase(parent, T_SCENARIO) {}

 private:
  static TVKBase* Make(TVKBase* parent);
  static const bool ms_registered;
  // Whole seconds on the run clock since the last start.
  double Elapsed() const;

  // Run-clock milliseconds of the last start.
  std::atomic<int64_t> m_startTime{0};
  bool m_aborted = false;
};
