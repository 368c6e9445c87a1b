/*
 * Runs one test on a set of cards in a thread of its own. InitWithList binds the cards and the
 * test function named in the settings, Check reports settings that do not fit, and PrepareRun
 * initializes the function and sets up the cards. RunLoop, the body of the thread, waits out the
 * start delay, starts the cards and suspends, while UpdateStatus compares the elapsed time with
 * m_duration and calls Stop when it has passed. Both sides work through m_state, m_startTime and
 * the stop request.
 */
#include "validation/core/include/tvktestbase.h"

#include <unistd.h>

#include <ostream>

#include "validation/core/include/tvkcardlist.h"
#include "validation/core/include/tvkclock.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestcard.h"

namespace {

constexpr char kSource[] = "testbase";

int64_t NowMs() { return TVKClock::Get().NowMs(); }

// Seconds as a time of day, "%H:%M:%S".
BString TimeOfDay(uint32_t seconds) {
  // The hours wrap at 24: 90061 seconds give 01:01:01.
  BString text;
  text.Format("%02u:%02u:%02u", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
  return text;
}

BErr TestNotFound(const BString& name) {
  return BErr(BErr::es_TESTNOTFOUND, BString("Test function: ") + name, 0);
}

}  // namespace

BString TVKElapsedText(double seconds) {
  char text[64];
  // The value is passed on in microseconds, so 2 seconds become 2000000.
  FormatWithUnit(text, sizeof text, seconds * 1000000, TVKTimeUnits);
  return BString(text);
}

// The comma expression registers Make for T_TEST as a side effect of static initialization; the
// constant itself is just true.
const bool TVKTestBase::ms_registered = (RegisterFactory(T_TEST, &TVKTestBase::Make), true);

TVKBase* TVKTestBase::Make(TVKBase* parent) { return new TVKTestBase(parent); }

TVKTestBase::TVKTestBase(TVKBase* parent) : TVKThread(parent, T_TEST) {}

TVKTestBase::~TVKTestBase() {
  // The request and the kill come before EndThread, so that a body still waiting for its start
  // time can leave the wait.
  SetStopRequest();
  m_startTimer.Kill();
  EndThread();
}

void TVKTestBase::Init() {
  CreateDefaultPropIfNotExists(pDuration);
  // UpdateStatus works with this copy, so a changed duration setting takes effect at the next Init
  // or PrepareRun.
  m_duration = m_prop[pDuration];
  TVKBase::Init();
}

void TVKTestBase::Run() {
  // Stop kills this timer, so it is reset before a new thread can reach its wait.
  m_startTimer.Reset();
  TVKThread::Run();
}

void TVKTestBase::Stop() {
  // The request comes first, so that the body woken by the kill sees it.
  SetStopRequest();
  m_startTimer.Kill();
  TVKThread::Stop();
}

// Collects problems in errors instead of throwing. A BErr thrown on the way, as by an unreadable
// address, is pushed as well, but it skips the checks that would have followed, including those of
// the base.
void TVKTestBase::Check(BErr& errors) {
  try {
    if (const STestFct* function = GetTestFct()) {
      // A missing list counts as 0 cards, which fails for a function with a minCards of 1.
      const int cards = m_childList ? m_childList->Count() : 0;
      if (cards < function->minCards || cards > function->maxCards) {
        BString text;
        text.Format("%s %s: Wrong number of cards configured: %d (range is %d-%d)",
                    static_cast<const char*>(Name()), static_cast<const char*>(m_ID), cards,
                    function->minCards, function->maxCards);
        errors.Push(BErr(BErr::es_FATAL, text, 0));
      }
      CheckTransfer(function->flags, errors);
    }
    TVKBase::Check(errors);
  } catch (const BErr& e) {
    errors.Push(e);
  }
}

// Looks only at settings that flags marks as used by the function and that are present; an absent
// one is no error here. TVKTestCard::CheckMasterTests uses this too, before it checks the range
// itself.
void TVKTestBase::CheckTransfer(uint32_t flags, BErr& errors) {
  BString text;
  if ((flags & TF_ADDRESS) && CheckProp(pAddress)) {
    // An unreadable address throws its own error.
    const BAddress address(static_cast<const char*>(m_prop[pAddress]));
    // The address text carries a space of its own, which has to agree with the separate address
    // space setting.
    if ((flags & TF_ADDRSPACE) && CheckProp(pAddressSpace) &&
        static_cast<uint32_t>(address.Space()) != static_cast<uint32_t>(m_prop[pAddressSpace])) {
      text.Format("%s %s: Address %s is not in address space %s", static_cast<const char*>(Name()),
                  static_cast<const char*>(m_ID), static_cast<const char*>(m_prop[pAddress]),
                  static_cast<const char*>(m_prop[pAddressSpace]));
      errors.Push(BErr(BErr::es_FATAL, text, 0));
    }
  }
  if ((flags & TF_SIZE) && CheckProp(pSize) && static_cast<uint32_t>(m_prop[pSize]) == 0) {
    text.Format("%s %s: Size of 0 bytes, nothing to transfer", static_cast<const char*>(Name()),
                static_cast<const char*>(m_ID));
    errors.Push(BErr(BErr::es_FATAL, text, 0));
  }
}

// The first failure skips the remaining steps. It is then logged and thrown on to the caller with
// the state already at st_ERROR.
void TVKTestBase::PrepareRun() {
  BErr errors;
  try {
    TVKBase::PrepareRun();
    m_duration = m_prop[pDuration];
    const STestFct* function = GetTestFct();
    if (function && function->init) {
      BErr::DbgPrint("Initializing test... %s\n", static_cast<const char*>(m_ID));
      m_log.GetOStream() << "Initializing test " << m_ID << " with function " << function->caption
                         << std::endl;
      if (m_ID == "SIG Posttest") {
        m_log.GetOStream() << "After test has finished, please reset your cardsettings and reboot"
                           << std::endl;
      }
      function->init(this);
    }
    bool limited = false;
    // 1.0 stands for the full bandwidth and the setting is a percentage, so 50 becomes 0.5.
    // TVKTestCard::BandwidthSet refuses values above 1.0, so a setting over 100 makes the prepare
    // fail.
    double limit = 1.0;
    if (function && (function->flags & TF_BANDWIDTH)) {
      limited = true;
      if (CheckProp(pBandwidth)) limit = static_cast<uint32_t>(m_prop[pBandwidth]) * 0.01;
    }
    const int count = m_childList ? m_childList->Count() : 0;
    for (int i = 0; i < count; ++i) {
      TVKBase* child = (*m_childList)[i];
      // The type check guards the cast below; children of other types are passed over.
      if (!child || child->GetObjectType() != T_TESTCARD) continue;
      TVKTestCard* card = static_cast<TVKTestCard*>(child);
      if (limited) card->BandwidthSet(limit);
      card->CardSetup();
    }
  } catch (const BErr& e) {
    errors.Push(e);
  }
  if (errors) {
    m_state = st_ERROR;
    m_log.GetOStream() << errors << std::endl;
    throw errors;
  }
}

// A BErr from any step ends in the handler below, which stores it in m_err, logs it and sets
// st_ERROR, so the failure is reported through the state and not by an exception leaving the
// thread.
void TVKTestBase::RunLoop() {
  try {
    if (CheckProp(pStartTimeOffset)) {
      BErr::DbgPrint("Waiting for starttime to expire...\n");
      const uint32_t delay = m_prop[pStartTimeOffset];
      if (delay > 0) {
        m_log.GetOStream() << "Test ready, waiting for start delay (" << TVKElapsedText(delay)
                           << ") to expire" << std::endl;
        // The delay is in seconds and is turned into milliseconds. The cast comes before the
        // multiplication, which in 32 bits would overflow from 4294968 seconds on.
        m_startTimer.Wait(static_cast<int64_t>(delay) * 1000);
      }
    }
    BErr::DbgPrint("Running test %s in thread\n", static_cast<const char*>(m_ID));
    // A stop requested during the delay skips the whole start, so no card is locked or run.
    if (!RequestStop()) {
      // An excluded test leaves at once and keeps its state, where other ends give st_STOPPED or
      // st_ERROR.
      if (m_state == st_EXCLUDED) return;
      if (m_state == st_UNINIT) Init();
      m_state = st_STARTED;
      // -1 means that the cards are not all started yet. UpdateStatus then reports st_STARTED and
      // measures no time.
      m_startTime = -1;
      m_err.Clear();
      BErr::DbgPrint("Running %s <%s>\n", static_cast<const char*>(Name()),
                     static_cast<const char*>(m_ID));
      m_log.GetOStream() << "Starting " << Name() << " <" << m_ID << "> at "
                         << CurrentTimeStr(nullptr) << std::endl;
      const int count = m_childList ? m_childList->Count() : 0;
      for (int i = 0; i < count; ++i) {
        TVKBase* card = (*m_childList)[i];
        if (!card) continue;
        // Each card must be locked for this test before it runs; a refusal goes to the handler
        // below as an AlreadyUsed error.
        if (!card->Lock(this, true)) throw AlreadyUsed(card);
        card->Run();
      }
      // Taken after the last card has started, so the time needed for starting does not count
      // towards the duration.
      m_startTime = NowMs();
    }
    const EState state = m_state;
    // Parks the thread while the cards work. If a stop has been requested by now, it goes straight
    // on to the final state.
    if (!RequestStop() && (state == st_RUNNING || state == st_STARTED)) Suspend();
  } catch (const BErr& e) {
    BErr::DbgPrint("Error in thread %ld: ", static_cast<long>(::gettid()));
    e.DbgPrint();
    m_err.Push(e);
    m_log.GetOStream() << e << std::endl;
    m_state = st_ERROR;
  }
  // st_ERROR outlasts the end of the thread, so that UpdateStatus can still report the failure.
  if (m_state != st_ERROR) m_state = st_STOPPED;
}

TVKBase::EState TVKTestBase::UpdateStatus() {
  // Read once, because the thread may store a new value meanwhile; the elapsed time and the test
  // for -1 below must use the same one.
  const int64_t started = m_startTime;
  // Whole seconds from the milliseconds, as the scenario counts its own.
  const int64_t elapsed = started >= 0 ? (NowMs() - started) / 1000 : 0;
  const BString elapsedText = TVKElapsedText(static_cast<double>(elapsed));
  EState state = TVKBase::UpdateStatus();
  if (state == st_RUNNING) {
    if (started == -1) {
      m_state = st_STARTED;
      return st_STARTED;
    }
    // Compares whole seconds and needs strictly more: with a duration of 10, a test at 10.9
    // seconds counts as 10 and goes on, and one at 11 seconds is stopped.
    if (elapsed > static_cast<int64_t>(m_duration)) {
      BErr::DbgPrint("%s %s: test time passed\n", static_cast<const char*>(Name()),
                     static_cast<const char*>(m_ID));
      try {
        Stop();
      } catch (const BErr& e) {
        // A failing stop becomes part of the result and keeps the test from being marked es_PASSED
        // below.
        m_err.Push(e);
      }
      std::ostream& log = m_log.GetOStream();
      log << Name() << " <" << m_ID << "> finished." << std::endl;
      log << " elapsed time is " << elapsedText << std::endl;
      if (m_err) {
        log << "Errors occurred: " << m_err << std::endl;
      } else {
        m_err = BErr::es_PASSED;
      }
    } else {
      m_log.GetOStream() << "time into test is " << elapsedText << "." << std::endl;
    }
  } else if (state == st_ERROR) {
    std::ostream& log = m_log.GetOStream();
    log << Name() << " <" << m_ID << "> failed." << std::endl;
    log << " elapsed time is " << elapsedText << std::endl;
  }
  // Read again, since Stop may have changed the state after the base returned its own.
  state = m_state;
  BErr::DbgPrint("UpdateStatus (%s <%s>) returns %ld\n", static_cast<const char*>(Name()),
                 static_cast<const char*>(m_ID), static_cast<long>(state));
  return state;
}

void TVKTestBase::Default() {
  TVKBase::Default();
  // Walks the definitions that have a default for tests and overwrites the settings, including
  // those already present.
  for (PropDefType* def = m_propDef.GetFirstApplicable(fm_DEFAULT, fm_TEST, 0); def;
       def = m_propDef.GetNextApplicable(fm_DEFAULT, fm_TEST, 0)) {
    m_prop[def->GetKey()] = m_propDef.GetDefaultSetting(def);
  }
}

std::ostream& TVKTestBase::StaticReport(std::ostream& os) {
  TVKBase::StaticReport(os);
  // Here and below, a missing setting gets its default written into m_prop before it is printed,
  // so a report can add settings.
  CreateDefaultPropIfNotExists(pStartTimeOffset);
  os << "Start time:\t\t\t" << TimeOfDay(m_prop[pStartTimeOffset]) << '\n';
  os << "Duration:\t\t\t" << TimeOfDay(m_prop[pDuration]) << '\n';
  if (const STestFct* function = GetTestFct()) {
    os << "Test function:\t\t" << function->caption << '\n';
    os << "Test description:\t\t" << function->description << '\n';
    os << '\n';
    if (function->flags & TF_ADDRSPACE) {
      CreateDefaultPropIfNotExists(pAddressSpace);
      os << "Address space:\t\t" << static_cast<const char*>(m_prop[pAddressSpace]) << '\n';
    }
    if (function->flags & TF_ADDRESS) {
      CreateDefaultPropIfNotExists(pAddress);
      os << "Address:\t\t\t" << static_cast<const char*>(m_prop[pAddress]) << '\n';
    }
    if (function->flags & TF_SIZE) {
      CreateDefaultPropIfNotExists(pSize);
      os << "Size:\t\t\t\t" << static_cast<uint32_t>(m_prop[pSize]) << " bytes" << '\n';
    }
    // Printed only if set; unlike its neighbours it is not filled in with a default.
    if ((function->flags & TF_PREFETCH) && CheckProp(pAddressPrefetch)) {
      os << "Prefetch:\t\t\t" << (static_cast<bool>(m_prop[pAddressPrefetch]) ? 1 : 0) << '\n';
    }
    if (function->flags & TF_BANDWIDTH) {
      CreateDefaultPropIfNotExists(pBandwidth);
      os << "Bandwidth:\t\t\t" << static_cast<uint32_t>(m_prop[pBandwidth]) << " %" << '\n';
    }
  }
  if (CheckProp(pDescription))
    os << "User description:\t\t" << static_cast<const char*>(m_prop[pDescription]) << '\n';
  return os;
}

// Rebuilds the card list from the ids in pItemList, looking each up in cards. A card that is
// unknown or cannot be locked is pushed to errors and the loop goes on with the next id.
void TVKTestBase::InitWithList(BErr& errors, const TVKList* cards) {
  TVKBase::Init();
  TVKList* old = m_childList;
  // Cleared before the delete, so that nothing run by the delete finds the dying list through the
  // member.
  m_childList = nullptr;
  delete old;
  m_childList = new TVKCardList(this);
  if (CheckProp(pItemList) && cards) {
    const BString items = m_prop[pItemList];
    for (uint32_t i = 0;; ++i) {
      const BString id = items.GetField(pDelimSet, i);
      // The first empty field ends the list.
      if (id.Length() == 0) break;
      TVKBase* card = (*cards)[id];
      if (!card) {
        errors.Push(BErr(BErr::es_CARDNOTFOUND, id, 0));
      } else if (card->Lock(this, true)) {
        m_childList->Insert(card, false);
        card->Init();
      } else {
        BString text;
        text.Format("%s %s: Cannot lock %s %s", static_cast<const char*>(Name()),
                    static_cast<const char*>(m_ID), static_cast<const char*>(card->Name()),
                    static_cast<const char*>(card->GetID()));
        errors.Push(BErr(BErr::es_FATAL, text, 0));
      }
    }
  }
  // The locks above serve only this set-up; RunLoop locks the cards again for the run.
  UnlockAll();
  if (CheckProp(pFunction)) {
    SetTestFct(BString(static_cast<const char*>(m_prop[pFunction])));
  } else {
    m_testFct = nullptr;
    errors.Push(BErr(BErr::es_TESTNOTFOUND, "No Test function specified!", 0));
  }
}

// Needs a child list, as InitWithList makes one, and throws without it.
TVKList& TVKTestBase::GetCardList() {
  if (!m_childList) throw TVKAssertion(kSource, "m_childList", __LINE__);
  return *m_childList;
}

// The setting takes precedence over the stored pointer: m_testFct is reused while its short name
// equals pFunction, and a changed setting causes a new lookup. Without the setting the stored
// function is returned, which may be null.
const STestFct* TVKTestBase::GetTestFct() {
  if (!CheckProp(pFunction)) return m_testFct;
  const BString name = m_prop[pFunction];
  if (m_testFct && name == m_testFct->shortName) return m_testFct;
  SetTestFct(name);
  return m_testFct;
}

void TVKTestBase::SetTestFct(const STestFct* function) {
  if (!function) return;
  m_testFct = function;
  // Writing the name back keeps setting and pointer in agreement, so the next GetTestFct needs no
  // lookup.
  m_prop[pFunction] = function->shortName;
}

void TVKTestBase::SetTestFct(const BString& name) {
  SetTestFct(GetTestFctByName(name));
  if (!m_testFct) throw TestNotFound(name);
}

// Start delay plus duration, in seconds: a delay of 30 and a duration of 600 give 630.
long TVKTestBase::GetTotalDuration() const {
  const TVKProp& props = m_prop;
  long total = static_cast<uint32_t>(props[pDuration]);
  if (props.Exists(pStartTimeOffset)) total += static_cast<uint32_t>(props[pStartTimeOffset]);
  return total;
}

uint32_t TVKTestBase::GetTestFctFlags(const BString& name) {
  const STestFct* function = GetTestFctByName(name);
  if (!function) throw TestNotFound(name);
  return function->flags;
}

// The table ends with an entry whose shortName is null. An unknown name gives null, which
// GetTestFctFlags turns into an error.
const STestFct* TVKTestBase::GetTestFctByName(const BString& name) {
  for (const STestFct* f = ms_testFcts; f->shortName; ++f) {
    if (name == f->shortName) return f;
  }
  return nullptr;
}
