/*
 * Forms the root of the object tree: it owns the settings, the scenario list, the pools of tests
 * and cards, and the log. FileLoad fills the settings from a file or from defaults, and Init then
 * rebuilds all objects from them, so changes must reach the settings before Init is called. Run
 * checks the configuration and starts the thread, whose RunLoop takes the scenarios one after
 * another, polls them and writes the results. Stop requests the end and waits for the thread. The
 * log and the error text are shared between threads, each under its own mutex.
 */
#include "validation/core/include/tvkclass.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hostpath/hostpath.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkplatform.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvkscenario.h"
#include "validation/core/include/tvkselect.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/include/tvkversion.h"

namespace {

constexpr char kSource[] = "tvkclass";
constexpr char kProduct[] = "Marvole Kelvaro";
constexpr char kUntitled[] = "untitled.tkv";
constexpr char kUsage[] =
    "TVK Command line options:\n\n\td\t: use default settings (one scenario, one test)\n\tl "
    "file\t: load settings from file\n\ts file\t: use different file name for saving "
    "settings\n\to\t: start in offline/demo mode\n\n\th\t: display this message\n";

// The command-line option scanner: each argument that begins with "-" carries
// one letter; a letter followed by ':' in options takes the rest of its
// argument or the next one. -1 at the first other argument and at the end.
class OptionScanner {
 public:
  OptionScanner(int argc, char* const argv[]) : m_argc(argc), m_argv(argv) {}
  int Next(const char* options) {
    m_value = nullptr;
    // A lone "-" ends the options just as an ordinary argument does.
    if (m_index >= m_argc || !m_argv[m_index] || m_argv[m_index][0] != '-' ||
        m_argv[m_index][1] == '\0') {
      return -1;
    }
    const char* argument = m_argv[m_index++];
    const char letter = argument[1];
    // A ':' must be refused before the search, since strchr would find the one that marks an
    // option with a value.
    const char* known = letter == ':' ? nullptr : std::strchr(options, letter);
    if (!known) return '?';
    if (known[1] == ':') {  // the option takes a value
      // "-lfile" and "-l file" both yield "file"; a final "-l" with nothing behind it leaves the
      // value null.
      if (argument[2] != '\0') {
        m_value = argument + 2;
      } else if (m_index < m_argc) {
        m_value = m_argv[m_index++];
      }
    }
    return letter;
  }
  const char* Value() const { return m_value; }

 private:
  int m_argc;
  char* const* m_argv;
  int m_index = 1;
  const char* m_value = nullptr;
};

BString Banner(char separator, const char* title) {
  return TVKBase::SeparatorStr(separator, title);
}

// The failures of an object's subtree, one line each, the object's name in
// front: an object's runtime errors, or that it failed when none of its
// children did. A line already there is not added again.
void CollectFailures(const TVKBase& object, std::vector<std::string>& lines) {
  bool childFailed = false;
  const TVKList* children = object.GetChildList();
  for (int i = 0; children && i < children->Count(); ++i) {
    const TVKBase* child = (*children)[i];
    if (!child) continue;
    childFailed = childFailed || child->RunFailed();
    CollectFailures(*child, lines);
  }
  // The prefix gives lines such as "Test <A>: timeout". RunLoop compares line ends to find a text
  // again, so the error text has to stay last.
  const std::string who = std::string(object.Name()) + " <" + std::string(object.GetID()) + ">: ";
  auto add = [&lines](const std::string& line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  };
  if (object.GetErr()) {
    std::istringstream text(std::string(object.GetErr().GetErrorText()));
    for (std::string line; std::getline(text, line);) add(who + line);
  } else if (object.Status() == TVKBase::st_ERROR && !childFailed) {
    add(who + "failed");
  }
}

std::string FoundTotal(int errorTotal) {
  return "Found total of " + std::to_string(errorTotal) +
         " test errors during testing (see report above).";
}

// Lets a sequence of steps go on after one fails, keeping its error for a common throw at the end.
// Exceptions other than BErr pass through.
void Collect(BErr& errors, const std::function<void()>& step) {
  try {
    step();
  } catch (const BErr& e) {
    errors.Push(e);
  }
}

// The comma expression registers the factory as a side effect of initializing the constant. The
// parent is ignored, because this object is the root.
const bool kRegistered =
    (TVKBase::RegisterFactory(T_TVK, [](TVKBase*) -> TVKBase* { return new TVKClass; }), true);

}  // namespace

TVKClass::TVKClass(const char* logMutexName)
    : TVKThread(nullptr, T_TVK),
      m_section(&m_propDef),
      m_testPool(this, T_TEST),
      m_cardPool(this, T_TESTCARD),
      m_logMutex(logMutexName) {
  m_prop[pVersionTvk] = kTVKLibraryVersionText.data();
  m_log.GetOStream() << kProduct << std::endl;
  m_log.GetOStream() << "Log file opened at " << CurrentTimeStr(nullptr) << std::endl;
  m_childList = new TVKList(this, T_SCENARIO);
  // The loop includes FT_LASTENTRY itself, whose entry ends the search in DirEntry; the array
  // therefore needs an element for it.
  for (int kind = FT_TXT; kind <= FT_LASTENTRY; ++kind) {
    m_defaultDirs[kind].fileType = static_cast<EFileType>(kind);
    m_defaultDirs[kind].directory = ".";
  }
}

TVKClass::~TVKClass() {
  try {
    // The thread works on the scenarios, so it has to be finished before they are saved and
    // deleted.
    const EState state = m_state;
    if (state == st_STARTED || state == st_RUNNING) Stop();
    EndThread();
    FileSave();
    TVKList* scenarios = m_childList;
    // Cleared before the delete, so that the base destructor finds no list and does not delete it
    // again.
    m_childList = nullptr;
    delete scenarios;
  } catch (const BErr& e) {
    BErr::DbgPrint("%s", static_cast<const char*>(e.GetErrorText()));
  }
}

// Rebuilds everything from the settings section and may be called again, as OfflineMode does.
// Cards come before tests and tests before scenarios, because tests are then set up with the card
// list and scenarios with the test list. Errors are collected, so a failing step still leaves the
// others done, and thrown together at the end.
void TVKClass::Init() {
  BErr errors;
  Discard();
  m_section.CheckOut(this, m_prop);
  // Offline mode already switched on, for example by the command line, is not undone by the
  // settings.
  if (!m_offline) m_offline = static_cast<bool>(m_prop[pOffline]);
  CreateDefaultPropIfNotExists(pLogfile);
  BString logName = m_prop[pLogfile];
  MakeFilePath(FT_TXT, logName);
  // A log file that cannot be opened does not stop the initialization; the error is reported with
  // the rest.
  try {
    m_log.NewLog(logName);
    m_log.GetOStream() << Banner('#', kProduct) << std::endl;
    m_log.GetOStream() << "Log file opened at " << CurrentTimeStr(nullptr) << std::endl;
  } catch (const BErr& e) {
    m_log.GetOStream() << "Error opening log file " << HostPath(logName) << std::endl;
    m_log.GetOStream() << "  log will not be saved!" << std::endl;
    errors.Push(e);
  }
  TVKBase::Init();
  // Discard cleared the flag above; without setting it again, the next FileSave would write
  // nothing.
  m_modified = true;
  // Removing the last scenario leaves no list.
  if (!m_childList) m_childList = new TVKList(this, T_SCENARIO);
  Collect(errors, [&] { m_cardPool.InitList(&m_section); });
  Collect(errors, [&] { m_testPool.InitList(&m_section); });
  Collect(errors, [&] {
    m_childList->InitList(&m_section);
    for (int i = 0; i < m_childList->Count(); ++i) (*m_childList)[i]->Init();
  });
  for (int i = 0; i < m_childList->Count(); ++i) {
    TVKBase* scenario = (*m_childList)[i];
    // The locks serve only the setup and are released below; a scenario that is excluded or held
    // by another object is passed over.
    if (scenario && scenario->GetObjectType() == T_SCENARIO && scenario->Lock(this, true)) {
      static_cast<TVKScenario*>(scenario)->InitWithList(errors, GetTestList());
    }
  }
  if (const TVKList* tests = GetTestList()) {
    for (int i = 0; i < tests->Count(); ++i) {
      TVKBase* test = (*tests)[i];
      if (test && test->Lock(this, true)) {
        Collect(errors,
                [&] { static_cast<TVKTestBase*>(test)->InitWithList(errors, GetCardList()); });
      }
    }
  }
  UnlockAll();
  // Tests that no scenario runs were locked above too; they stay free for editing.
  m_testPool.UnlockAll();
  if (errors) throw errors;
}

// Unlike the base version, this one does not initialize on its own: an uninitialized root is an
// error, and so is one without scenarios.
void TVKClass::Check(BErr& errors) {
  if (m_state == st_UNINIT) errors.Push(BErr(BErr::es_NOTINIT, "Cannot run", 0));
  if (m_childList && m_childList->Count() > 0) {
    for (int i = 0; i < m_childList->Count(); ++i) {
      if (TVKBase* scenario = (*m_childList)[i]) scenario->Check(errors);
    }
  } else {
    errors.Push(BErr(BErr::es_TEXT, "No scenarios configured.\n", 0));
  }
}

// Nothing is started if the check finds an error. The old error text is cleared and the timer,
// which an earlier Stop has killed, is reset before the thread can use either.
void TVKClass::Run() {
  BErr errors;
  Check(errors);
  if (errors) throw errors;
  SetRunError("");
  m_pollTimer.Reset();
  TVKThread::Run();
}

void TVKClass::Stop() {
  if (m_logMutex.Lock(true)) {
    m_log.GetOStream() << "TEST ABORTED BY USER at " << CurrentTimeStr(nullptr) << std::endl;
    // The mutex must be free again before the join below, since RunLoop needs it to write its last
    // reports.
    m_logMutex.Unlock();
  }
  // The request is set before the timer is killed, so that a loop woken from its wait finds it
  // when it tests RequestStop next.
  SetStopRequest();
  m_pollTimer.Kill();
  JoinThread();
}

// Runs the scenarios in list order until all are done, a stop is requested or an error ends the
// run. The outcome is gathered in result, errorTotal and failures, and m_state gets its final
// value only at the very end.
void TVKClass::RunLoop() {
  EState result = m_state;
  int errorTotal = 0;
  bool aborted = false;
  std::vector<std::string> failures;
  try {
    CreateDefaultPropIfNotExists(pIntervalQuery);
    // Widened to 64 bits before the multiplication, so large settings do not overflow. A setting
    // of 3 gives waits of 3000 while running and 1000 while still starting.
    const int64_t interval =
        static_cast<int64_t>(static_cast<uint32_t>(m_prop[pIntervalQuery])) * 1000;
    m_err.Clear();
    for (int i = 0; m_childList && i < m_childList->Count(); ++i) {
      if (RequestStop()) {
        aborted = true;
        break;
      }
      TVKBase* scenario = (*m_childList)[i];
      if (!scenario) continue;
      if (scenario->GetObjectType() != T_SCENARIO) {
        throw TVKAssertion(kSource, "scenario->GetObjectType() == T_SCENARIO", __LINE__);
      }
      result = m_state = st_STARTED;
      m_log.GetOStream() << '\n'
                         << Banner('*',
                                   BString("Starting TVK Testing at ") + CurrentTimeStr(nullptr))
                         << std::endl;
      if (!scenario->Lock(this, true)) throw BErr(BErr::es_FATAL, "Can't lock scenario", 0);
      // An error while starting or polling is caught in here, so that the scenario is still
      // stopped, unlocked and reported below before the run ends.
      try {
        BErr::DbgPrint("Starting Scenario %d\n", i);
        scenario->Run();
        // UpdateStatus works out the state anew from the tests; the loop ends once the scenario is
        // neither started nor running.
        while (!RequestStop() &&
               (scenario->UpdateStatus() == st_RUNNING || scenario->Status() == st_STARTED)) {
          if (!m_logMutex.Lock(true)) {
            throw TVKAssertion(kSource, "(\"Cannot lock log\", 0)", __LINE__);
          }
          // The mutex is held only while writing, not during the waits, so readers of the log get
          // their turn between polls.
          scenario->GetLog(m_log.GetOStream()).flush();
          m_logMutex.Unlock();
          const EState state = scenario->Status();
          if (state == st_STARTED) {
            result = m_state = st_STARTED;
            m_pollTimer.Wait(interval / 3);
          } else if (state == st_RUNNING) {
            result = m_state = st_RUNNING;
            m_pollTimer.Wait(interval);
          }
        }
      } catch (const BErr& e) {
        m_err.Push(e);
        result = st_ERROR;
      }
      // Called after a normal end as well, so the tests are stopped before their locks are
      // released and the final report is written.
      scenario->Stop();
      aborted = aborted || static_cast<TVKScenario*>(scenario)->Aborted();
      BErr::DbgPrint("Scenario %d finished\n", i);
      scenario->UnlockAll();
      if (m_logMutex.Lock(true)) {
        std::ostream& log = m_log.GetOStream();
        scenario->GetLog(log);
        int errors = 0;
        scenario->FinalReport(log, errors).flush();
        m_logMutex.Unlock();
        errorTotal += errors;
      }
      CollectFailures(*scenario, failures);
      // An error of the loop itself always ends the run; a failed scenario ends it only if the
      // settings say to stop on errors.
      if (m_state == st_ERROR || result == st_ERROR ||
          (scenario->Status() == st_ERROR && StopOnError())) {
        result = st_ERROR;
        break;
      }
    }
  } catch (const BErr& e) {
    BErr::DbgPrint("Caught exception in TVKClass::RunLoop");
    e.DbgPrint();
    m_err.Push(e);
    result = st_ERROR;
  }
  UnlockAll();
  // Set here as well, because WriteResults returns the result unchanged when it cannot get the log
  // mutex.
  if (errorTotal > 0) result = st_ERROR;
  result = WriteResults(errorTotal, result, aborted);
  if (result == st_ERROR) {
    // The loop's own errors after those of the objects, each once.
    std::istringstream text(std::string(m_err.GetErrorText()));
    for (std::string line; m_err && std::getline(text, line);) {
      const bool known = std::any_of(failures.begin(), failures.end(), [&](const std::string& f) {
        // A line counts as known if a collected failure ends with it: "timeout" is found in "Test
        // <A>: timeout". The size test comes first, as the subtraction would wrap around for a
        // longer line.
        return f.size() >= line.size() && f.compare(f.size() - line.size(), line.size(), line) == 0;
      });
      if (!known) failures.push_back(line);
    }
    // Errors the reports counted, where nothing failed.
    if (failures.empty() && errorTotal > 0) failures.push_back(FoundTotal(errorTotal));
    std::string reason;
    for (const std::string& line : failures) reason += line + "\n";
    SetRunError(BString(reason.c_str()));
  }
  // The state changes after the error text is set, so whoever sees the final st_ERROR finds the
  // reason ready.
  m_state = result == st_ERROR ? st_ERROR : st_STOPPED;
}

// Writes the closing summary and returns the result, which counted or runtime errors turn into
// st_ERROR; it is not changed back to anything better. An aborted run gets its own wording,
// whatever the count.
TVKBase::EState TVKClass::WriteResults(int errorTotal, EState result, bool aborted) {
  if (!m_logMutex.Lock(true)) return result;
  std::ostream& log = m_log.GetOStream();
  log << '\n' << Banner('*', "TVK Testing Results:") << '\n' << '\n';
  if (aborted) {
    log << "Testing aborted by user, found total of " << errorTotal
        << " test errors until then (see report above)." << '\n';
  } else if (errorTotal > 0) {
    log << FoundTotal(errorTotal) << '\n';
  } else if (!m_err) {
    log << "No test errors found." << '\n';
  }
  if (errorTotal > 0) result = st_ERROR;
  if (m_err) {
    log << "Runtime Errors occurred:" << '\n' << m_err << '\n';
    result = st_ERROR;
  }
  log << '\n' << Banner('*', "TVK Testing finished.") << '\n' << '\n';
  log.flush();
  m_logMutex.Unlock();
  return result;
}

// Returns a copy made under the mutex, because the run thread may replace the text at any moment.
BString TVKClass::GetRunError() const {
  std::lock_guard<std::mutex> lock(m_runErrorMutex);
  return m_runError;
}

void TVKClass::SetRunError(const BString& text) {
  std::lock_guard<std::mutex> lock(m_runErrorMutex);
  m_runError = text;
}

// If the mutex is not obtained, the stream comes back without any log text, here and in GetNewLog.
std::ostream& TVKClass::GetLog(std::ostream& os) {
  if (m_logMutex.Lock(false)) {
    m_log.PutOStreamAll(os);
    m_logMutex.Unlock();
  }
  return os;
}

std::ostream& TVKClass::GetNewLog(std::ostream& os) {
  if (m_logMutex.Lock(false)) {
    m_log.PutOStream(os);
    m_logMutex.Unlock();
  }
  return os;
}

void TVKClass::OpenLogFile(const BString& name) {
  m_prop[pLogfile] = name;
  m_modified = true;
  // The property keeps the name as given; only this copy gets the default directory, so a later
  // change of directory still takes effect.
  BString path = name;
  MakeFilePath(FT_TXT, path);
  m_log.NewLog(path);
}

std::ostream& TVKClass::StaticReport(std::ostream& os) {
  os << "Marvole Technologies T4492A/T4493A Chip/Kelvaro" << '\n';
  os << "<<<< Static Report >>>>" << '\n' << '\n';
  os << "Generated " << CurrentTimeStr(nullptr) << '\n';
  if (m_state == st_UNINIT) return os << "Not initialized." << '\n';
  auto section = [&](const char* key, const char* title) {
    // A section appears only if its property is true, and the title is written only then.
    if (!(m_prop[key] == true)) return false;
    os << '\n' << Banner('-', title) << '\n' << '\n';
    return true;
  };
  if (section(pReportStaticSoftwareinfo, "Software Information")) {
    os << "TVK GUI Version:\t\t" << kTVKHostVersionText.data() << '\n';
    os << "TvkAPI Dll Version:\t" << kTVKLibraryVersionText.data() << '\n';
  }
  if (section(pReportStaticSysteminfo, "System Information")) TVKPlatformInfo(os);
  if (section(pReportStaticScenario, "Scenarios")) {
    if (m_childList) {
      const int count = m_childList->Count();
      os << "Number of Scenarios:\t" << count << '\n';
      for (int i = 0; i < count; ++i) {
        TVKBase* scenario = (*m_childList)[i];
        if (!scenario) continue;
        os << '\n' << "*** Scenario " << i << " ***" << '\n';
        scenario->StaticReport(os);
      }
    } else {
      os << "< no scenarios configured >";
    }
  }
  if (section(pReportStaticTest, "Tests")) m_testPool.StaticReport(os);
  if (section(pReportStaticTestcard, "Test Cards")) m_cardPool.StaticReport(os);
  return os << '\n';
}

// Sets the root's default properties and creates one scenario and one test for each entry of the
// function table, which ends at a null shortName.
void TVKClass::Default() {
  for (PropDefType* def = m_propDef.GetFirstApplicable(fm_DEFAULT, fm_ROOT, 0); def;
       def = m_propDef.GetNextApplicable(fm_DEFAULT, fm_ROOT, 0)) {
    m_prop[def->GetKey()] = m_propDef.GetDefaultSetting(def);
  }
  TVKBase* newSc = CreateObject(T_SCENARIO);
  if (!newSc) throw TVKAssertion(kSource, "newSc", __LINE__);
  for (const STestFct* f = TVKTestBase::ms_testFcts; f->shortName; ++f) {
    TVKBase* newTest = CreateObject(T_TEST);
    if (!newTest) throw TVKAssertion(kSource, "newTest", __LINE__);
    static_cast<TVKTestBase*>(newTest)->SetTestFct(f);
    newTest->SetID(f->caption);
  }
  // Init discards all objects and reads them back from the section, so the defaults would be lost
  // without being saved there.
  SaveSettings(m_section);
}

// Returns a new object already placed in its list or pool, and throws rather than returning null,
// also for types it does not create.
TVKBase* TVKClass::CreateObject(ETVKObjectType type) {
  TVKBase* tempObject = nullptr;
  switch (type) {
    case T_SCENARIO:
      tempObject = New(this, T_SCENARIO);
      if (!tempObject) break;
      if (!m_childList) m_childList = new TVKList(this, T_SCENARIO);
      // The new scenario still has its type name as ID, so it is made unique before it joins the
      // others.
      tempObject->SetID(m_childList->MakeUniqueID(tempObject->GetID()));
      m_childList->Insert(tempObject, true);
      tempObject->Default();
      m_modified = true;
      break;
    case T_TEST:
      tempObject = New(&m_testPool, T_TEST);
      if (!tempObject) break;
      m_testPool.InsertObject(tempObject);
      tempObject->Default();
      // A new test runs, and is saved with, the function its definition defaults to.
      static_cast<TVKTestBase*>(tempObject)
          ->SetTestFct(tempObject->GetPropDefs()->GetDefaultSettingByName(pFunction));
      m_modified = true;
      break;
    case T_TESTCARD:
      // Cards can be created by hand only offline; online they come from the bus scans, and the
      // request ends in the exception below.
      if (!m_offline) break;
      tempObject = New(&m_cardPool, T_TESTCARD);
      if (!tempObject) break;
      tempObject->Default();
      tempObject->Init();
      m_cardPool.InsertObject(tempObject);
      break;
    default:
      break;
  }
  if (!tempObject) throw TVKAssertion(kSource, "tempObject != NULL", __LINE__);
  return tempObject;
}

TVKSelect* TVKClass::GetSelectionObject(TVKBase* object) {
  // A null object is treated as T_UNKNOWN and so throws like any type without a selection.
  // Scenarios choose among tests and tests among cards.
  switch (object ? object->GetObjectType() : T_UNKNOWN) {
    case T_SCENARIO:
      return new TVKSelect(object, GetTestList());
    case T_TEST:
      return new TVKSelect(object, GetCardList());
    case T_TESTCARD:
      return nullptr;
    default:
      throw TVKAssertion(kSource, "(\"Cannot do this in GetSelectionObject\", 0)", __LINE__);
  }
}

void TVKClass::RemoveObject(ETVKObjectType type, const BString& id) {
  // The section goes too, otherwise the next Init would bring the object back.
  m_section.RemoveSection(type, id);
  // References are removed before the pool entry: this call takes a test out of the scenarios, and
  // the test pool call below takes a card out of the tests, before the pools drop the objects
  // themselves.
  TVKBase::RemoveObject(type, id);
  if (type == T_TEST || type == T_TESTCARD) m_testPool.RemoveObject(type, id);
  if (type == T_TESTCARD) m_cardPool.RemoveObject(type, id);
  if (type != T_SCENARIO && type != T_TEST && type != T_TESTCARD) {
    throw TVKAssertion(kSource, "(\"Object name (type) not valid\", V_FALSE)", __LINE__);
  }
  m_modified = true;
}

void TVKClass::InsertObject(TVKBase* object) {
  if (!object) return;
  // With the scenario list in place the base call takes only scenarios and ignores the rest, which
  // go to their pools.
  TVKBase::InsertObject(object);
  if (object->GetObjectType() == T_TEST) m_testPool.InsertObject(object);
  if (object->GetObjectType() == T_TESTCARD) m_cardPool.InsertObject(object);
}

// The pools are not part of the child list, so the base call does not reach them; the same holds
// for SaveSettings.
void TVKClass::UpdateSettings(TVKPropSection& section) {
  TVKBase::UpdateSettings(section);
  m_testPool.UpdateSettings(section);
  m_cardPool.UpdateSettings(section);
}

void TVKClass::SaveSettings(TVKPropSection& section) {
  TVKBase::SaveSettings(section);
  m_testPool.SaveSettings(section);
  m_cardPool.SaveSettings(section);
}

bool TVKClass::StopOnError() {
  CreateDefaultPropIfNotExists(pActionOnError);
  // The value 0 means stop on errors. Objects below reach this answer through their parents.
  return static_cast<uint32_t>(m_prop[pActionOnError]) == 0;
}

const char* TVKClass::CommandLineUsage() const { return kUsage; }

// An empty name makes FileLoad use the defaults, and of several "-d" and "-l" options the last one
// decides. "-l a.tkv -o" loads a.tkv in offline mode. Help and unknown options throw the usage
// text, so nothing is loaded.
void TVKClass::CommandLineInit(int argc, char* const argv[]) {
  OptionScanner options(argc, argv);
  BString name;
  for (int letter = options.Next("dhl:s:o"); letter != -1; letter = options.Next("dhl:s:o")) {
    switch (letter) {
      case 'h':
      case '?':
        throw BErr(BErr::es_TEXT, kUsage, 0);
      case 'd':
        name = "";
        break;
      case 'l':
        name = options.Value() ? options.Value() : "";
        break;
      case 's':
        m_saveName = options.Value() ? options.Value() : "";
        break;
      case 'o':
        m_offline = true;
        break;
      default:
        throw BErr(BErr::es_SYNTAX, "Option not found. Use -h for help", letter);
    }
  }
  FileLoad(name, m_offline);
}

void TVKClass::FileLoad(const char* name, bool offline) {
  BErr errors;
  Discard();
  m_section.DiscardAllSections();
  Collect(errors, [&] {
    if (name && *name) {
      m_fileName = name;
      BErr::DbgPrint("Loading settings file %s\n", name);
      m_section.LoadSettings(name);
    } else {
      Default();
    }
  });
  // Set before Init, which decides by it whether cards are scanned or built from sections. A false
  // argument does not switch the mode off.
  if (offline) m_offline = true;
  // Init runs even after a failed load, and both errors are thrown together.
  Collect(errors, [&] { Init(); });
  if (errors) throw errors;
}

void TVKClass::FileSave() {
  if (!m_modified) return;
  // Brings the current properties of all objects into the section, which is what gets written.
  UpdateSettings(m_section);
  // Without a save name the loaded file is not overwritten: a.tkv is saved as "a.tkv~", and
  // settings without a file as "untitled.tkv~".
  if (m_saveName.Length() == 0) {
    if (m_fileName.Length() == 0) m_fileName = kUntitled;
    m_saveName = m_fileName + "~";
  }
  m_section.SaveSettings(m_saveName);
}

void TVKClass::FileSaveAs(const char* name) {
  if (name && *name) m_saveName = name;
  FileSave();
  // The saved file becomes the current one. With the save name cleared, the next FileSave goes to
  // the new name plus "~" again.
  m_fileName = m_saveName;
  m_saveName = "";
}

void TVKClass::OfflineMode(bool on) {
  if (IsOfflineMode() == on) return;
  m_offline = on;
  m_prop[pOffline] = on;
  // The new mode must be in the section before Init, which reads the properties from there and
  // would otherwise switch offline mode on again from the old value.
  SaveSettings(m_section);
  Init();
}

long TVKClass::GetTotalDuration() const {
  long total = 0;
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    const TVKBase* theObj = (*m_childList)[i];
    if (!theObj) continue;
    // Checked before the cast below, which does not test the type itself.
    if (theObj->GetObjectType() != T_SCENARIO) {
      throw TVKAssertion(kSource, "theObj->GetObjectType() == T_SCENARIO", __LINE__);
    }
    total += static_cast<const TVKScenario*>(theObj)->GetTotalDuration();
  }
  return total;
}

const TVKClass::SDefaultDirs& TVKClass::DirEntry(EFileType kind) const {
  // FT_LASTENTRY only marks the end of the table and has no directory of its own.
  if (kind >= FT_LASTENTRY) throw TVKAssertion(kSource, "fileType < FT_LASTENTRY", __LINE__);
  for (const SDefaultDirs& entry : m_defaultDirs) {
    if (entry.fileType == FT_LASTENTRY) break;
    if (entry.fileType == kind) return entry;
  }
  throw BErr(BErr::es_FATAL, "Unknown file type", 0);
}

void TVKClass::SetDefaultDir(EFileType kind, const BString& directory) {
  // The lookup is const because GetDefaultDir shares it; this method is not, so the entry may be
  // changed.
  const_cast<SDefaultDirs&>(DirEntry(kind)).directory = directory;
}

const BString& TVKClass::GetDefaultDir(EFileType kind) const { return DirEntry(kind).directory; }

// Puts the default directory in front of a bare name: "run.txt" becomes ".\run.txt" with the
// directory ".". A name with a drive or a folder, such as "c:run.txt" or "logs/run.txt", stays as
// it is.
void TVKClass::MakeFilePath(EFileType kind, BString& name) const {
  const char* text = name;
  const bool drive = name.Length() >= 2 && text[1] == ':';
  const bool folder = std::strchr(text, '\\') || std::strchr(text, '/');
  if (drive || folder) return;
  name = GetDefaultDir(kind) + "\\" + name;
}

void TVKClass::Discard() {
  if (m_childList) m_childList->DiscardList();
  m_testPool.DiscardList();
  m_cardPool.DiscardList();
  // Nothing is left to save after this; callers that build new content set the flag again.
  m_modified = false;
}
