/*
 * Runs a group of tests as one unit and reports on them together. InitWithList picks the tests by
 * name from a list that others share, Check refuses an empty selection, and Run, UpdateStatus and
 * Stop drive them through TVKBase. The state, m_startTime and m_aborted set on the way decide what
 * FinalReport says, so it belongs after a run.
 */
#include "validation/core/include/tvkscenario.h"

#include <algorithm>
#include <ostream>

#include "validation/core/include/tvkclock.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestbase.h"

namespace {

constexpr char kSource[] = "tvkscena";

}  // namespace

// The comma expression registers Make during static initialisation, so that scenarios can be
// created by type; the value is true whatever the call does.
const bool TVKScenario::ms_registered = (RegisterFactory(T_SCENARIO, &TVKScenario::Make), true);

TVKBase* TVKScenario::Make(TVKBase* parent) { return new TVKScenario(parent); }

// The division comes before the cast, so part seconds are dropped: 2999 ms gives 2.
double TVKScenario::Elapsed() const {
  return static_cast<double>((TVKClock::Get().NowMs() - m_startTime) / 1000);
}

void TVKScenario::InitWithList(BErr& errors, const TVKList* tests) {
  Init();
  TVKList* old = m_childList;
  // Cleared before the delete, so nothing called from there can reach the dying list.
  m_childList = nullptr;
  delete old;
  m_childList = new TVKList(this, T_TEST);
  if (CheckProp(pItemList) && tests) {
    const BString items = m_prop[pItemList];
    for (uint32_t i = 0;; ++i) {
      const BString id = items.GetField(pDelimSet, i);
      // The first empty field ends the item list.
      if (id.Length() == 0) break;
      TVKBase* test = (*tests)[id];
      if (!test) {
        // An unknown test is recorded and passed over, so one call reports all the names that are
        // not found.
        errors.Push(BErr(BErr::es_TESTNOTFOUND, id, 0));
        continue;
      }
      // Inserted without merging: the tests keep their identity and the node only shares in them.
      m_childList->Insert(test, false);
      if (!test->Lock(this, true)) {
        BString text;
        text.Format("%s %s: %s %s is already in use", static_cast<const char*>(Name()),
                    static_cast<const char*>(m_ID), static_cast<const char*>(test->Name()),
                    static_cast<const char*>(test->GetID()));
        errors.Push(BErr(BErr::es_FATAL, text, 0));
      }
    }
  }
  // The locks serve to find tests in use elsewhere and are not kept beyond this method.
  UnlockAll();
}

void TVKScenario::Check(BErr& errors) {
  TVKBase::Check(errors);
  if (!m_childList || m_childList->Count() == 0) {
    BString text;
    text.Format("%s %s: No tests configured", static_cast<const char*>(Name()),
                static_cast<const char*>(m_ID));
    errors.Push(BErr(BErr::es_FATAL, text, 0));
  }
  UnlockAll();
}

void TVKScenario::Run() {
  m_log.GetOStream() << "\n\n" << SeparatorStr('+', Name() + " <" + m_ID + ">") << std::endl;
  m_aborted = false;
  // Taken before the preparation, because a failed one is timed from here, while a successful one
  // does not count towards the elapsed time.
  const int64_t begun = TVKClock::Get().NowMs();
  try {
    PrepareRun();
  } catch (const BErr&) {
    // The scenario lasted as long as its preparation.
    m_startTime = begun;
    m_state = st_ERROR;
    throw;
  }
  m_startTime = TVKClock::Get().NowMs();
  m_log.GetOStream() << "\n******** Starting scenario at " << CurrentTimeStr(nullptr) << std::endl;
  TVKBase::Run();
}

void TVKScenario::Stop() {
  // Read before the base class's Stop, which may change it. Stopping a scenario that has already
  // ended is not an abort.
  const EState state = m_state;
  m_aborted = state == st_RUNNING || state == st_STARTED;
  TVKBase::Stop();
}

TVKBase::EState TVKScenario::UpdateStatus() {
  EState state = st_ERROR;
  try {
    state = TVKBase::UpdateStatus();
  } catch (const BErr&) {
    // Set before passing the exception on, so FinalReport says "Scenario failed".
    m_state = st_ERROR;
    throw;
  }
  if (state == st_RUNNING) {
    m_log.GetOStream() << "time into scenario is " << TVKElapsedText(Elapsed()) << "." << std::endl;
  }
  return state;
}

std::ostream& TVKScenario::GetLog(std::ostream& os) {
  // A scenario that has not got past its start writes no report heading.
  if (m_state != st_STARTED) {
    m_log.GetOStream() << "\n******** Report at " << CurrentTimeStr(nullptr) << std::endl;
  }
  return TVKBase::GetLog(os);
}

std::ostream& TVKScenario::FinalReport(std::ostream& os, int& errors) {
  os << "\n\n" << SeparatorStr('+', Name() + " <" + m_ID + ">") << '\n';
  os << "\n******** Final Report at " << CurrentTimeStr(nullptr) << '\n';
  TVKBase::FinalReport(os, errors);
  // A run can fail without any mismatch being counted; making it 1 keeps the report from saying
  // "no errors".
  if (errors == 0 && RunFailed()) errors = 1;
  os << '\n';
  if (m_aborted) {
    // Never "no errors" after an abort: the tests did not end.
    os << "Scenario aborted by user, " << errors;
  } else {
    // A finished run without errors reads "Scenario finished, no errors found.", a failed one with
    // two "Scenario failed, 2 errors found."
    os << (m_state == st_ERROR ? "Scenario failed, " : "Scenario finished, ");
    if (errors != 0) {
      os << errors;
    } else {
      os << "no";
    }
  }
  os << " errors found." << '\n';
  os << '\n' << SeparatorStr('+', "End of final report") << '\n';
  os << "Total elapsed time of Scenario is " << TVKElapsedText(Elapsed()) << "." << '\n';
  return os;
}

// Gives the longest duration, not the sum: tests of 60 and 90 give 90, and a scenario without
// tests gives 0.
long TVKScenario::GetTotalDuration() const {
  long longest = 0;
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    const TVKBase* theObj = (*m_childList)[i];
    if (!theObj) continue;
    // The cast below is unchecked and relies on this test of the type.
    if (theObj->GetObjectType() != T_TEST) {
      throw TVKAssertion(kSource, "theObj->GetObjectType() == T_TEST", __LINE__);
    }
    longest = std::max(longest, static_cast<const TVKTestBase*>(theObj)->GetTotalDuration());
  }
  return longest;
}
