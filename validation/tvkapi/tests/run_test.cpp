/*
 * Drives a whole TVKClass root through loading, running, stopping, reporting, saving and editing,
 * mostly with the demo setup. A test that runs takes the root from Root(), loads a setup with
 * CommandLine, calls Run and waits with PollUntilEnded before it reads the status and tvklog.txt,
 * because the run goes on in other threads. Faults are planted in a DemoCard between the load,
 * which makes the cards, and Run. Destroying the root counts as a step too: it ends the session
 * and writes the backup file.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkselect.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/tests/testsupport.h"
#include "validation/tvkapi/tests/runfixture.h"

namespace {

using RootRun = RunFixture;

TEST_F(RootRun, TheDemoScenarioRunsOnItsOwnThreads) {
  TVKClass& root = Root();
  // The offline switch takes effect although it follows -l: the cards come from the file. Without
  // it this load fails with "Card not found: C1", as the Editing test shows.
  CommandLine({"-l", Path("demo.tkv"), "-o"});
  EXPECT_EQ(root.Status(), TVKBase::st_IDLE);
  const TVKList& cards = *root.GetCardList();
  ASSERT_EQ(cards.Count(), 2);
  root.Run();
  const std::string delivered = PollUntilEnded();
  EXPECT_EQ(root.Status(), TVKBase::st_STOPPED) << delivered;

  // The casts are unchecked and rely on the demo setup giving DemoCard objects. The call lists are
  // read after the run has ended, when the test threads no longer add to them.
  auto* c1 = static_cast<DemoCard*>(cards["C1"]);
  auto* c2 = static_cast<DemoCard*>(cards["C2"]);
  EXPECT_NE(c1->RunThread(), std::this_thread::get_id());
  EXPECT_NE(c1->RunThread(), c2->RunThread()) << "one thread per test";
  // The lists are compared whole, so an extra, missing or reordered set-up call fails the test. C1
  // serves the protocol checker and is set up as an observer; C2 generates load and gets an
  // address, a 4096 byte master write and a bandwidth first. CardSetup comes last on both.
  EXPECT_EQ(c1->Calls(), (std::vector<std::string>{"ObserverTestSetup", "CardSetup"}));
  EXPECT_EQ(c2->Calls(), (std::vector<std::string>{"GetAddress 0 -1",
                                                   "MasterWriteSetup <MEM:d0000000\\h> size 4096",
                                                   "BandwidthSet 1", "CardSetup"}));

  const std::string log = Read("tvklog.txt");
  // Kept in a named string because the list below holds a bare pointer into it.
  const std::string hashes = std::string(TVKBase::SeparatorStr('#', "Marvole Kelvaro"));
  ExpectInOrder(
      log,
      {hashes.c_str(), "Log file opened at ", "Starting TVK Testing at ", "+++ Scenario <S1> +++",
       "Test ready, waiting for start delay (2 s) to expire", "Starting Test <T1> at ",
       "time into test is ", "Test <T1> finished.", "Scenario finished, no errors found.",
       "TVK Testing Results:", "No test errors found.", "TVK Testing finished."});
  // Checked apart from the ordered list: T1 and T2 run on separate threads, so the place of this
  // line relative to T1's is not fixed.
  EXPECT_NE(log.find("Test <T2> finished."), std::string::npos);
  EXPECT_EQ(log.find("TEST ABORTED BY USER"), std::string::npos);
  EXPECT_NE(delivered.find("TVK Testing finished."), std::string::npos) << "the host's poll";

  // The backup is written when the root goes, so it can be read only after this.
  m_root.reset();
  const std::string backup = Read("demo.tkv~");
  EXPECT_EQ(backup.rfind("# Marvole T4492A/93A Kelvaro Settings File\n", 0), 0u) << backup;
  EXPECT_NE(backup.find("[Test T2]"), std::string::npos);
  EXPECT_EQ(Read("demo.tkv"), kDemoSetup) << "the loaded file stays as it was";
}

TEST_F(RootRun, StopAbortsTheRun) {
  std::string setup = kDemoSetup;
  // The 14 characters of the old entry are swapped for an hour's duration. The run then cannot end
  // by itself before Stop, and the loop below is sure to see it running.
  setup.replace(setup.find("duration = \"5\""), 14, "duration = \"3600\"");
  Write("long.tkv", setup);
  TVKClass& root = Root();
  CommandLine({"-o", "-l", Path("long.tkv")});
  root.Run();
  while (root.Status() != TVKBase::st_RUNNING) std::this_thread::yield();
  // No polling follows: once Stop returns, the log must already hold the final lines and the
  // status must be settled.
  root.Stop();
  std::ostringstream all;
  root.GetLog(all);
  ExpectInOrder(all.str(),
                {"TEST ABORTED BY USER at ", "Scenario aborted by user, 0 errors found.",
                 "TVK Testing Results:",
                 "Testing aborted by user, found total of 0 test errors until then (see report "
                 "above).",
                 "TVK Testing finished."});
  // Searches from the abort mark onward, where no verdict of success may follow.
  const std::string after = all.str().substr(all.str().find("TEST ABORTED BY USER"));
  for (const char* verdict : {"no errors found", "No test errors found", "Scenario finished"}) {
    EXPECT_EQ(after.find(verdict), std::string::npos) << verdict << "\n" << after;
  }
  EXPECT_EQ(root.Status(), TVKBase::st_STOPPED);
  EXPECT_STREQ(root.GetRunError(), "") << "a stop is no error";
  const TVKList& tests = *root.GetTestList();
  EXPECT_EQ(tests["T1"]->Status(), TVKBase::st_STOPPED);
  EXPECT_FALSE(tests["T1"]->IsLocked()) << "the run releases its locks";
}

TEST_F(RootRun, CardErrorsEndTheRunInError) {
  TVKClass& root = Root();
  CommandLine({"-l", Path("demo.tkv"), "-o"});
  // Two errors reported by a card are counted but do not cut the scenario short: it says
  // "finished, 2 errors found", where a failed set-up says "failed".
  static_cast<DemoCard*>((*root.GetCardList())["C2"])->m_reportErrors = 2;
  root.Run();
  PollUntilEnded();
  EXPECT_EQ(root.Status(), TVKBase::st_ERROR);
  const std::string log = Read("tvklog.txt");
  EXPECT_NE(log.find("Scenario finished, 2 errors found."), std::string::npos) << log;
  EXPECT_NE(log.find("Found total of 2 test errors during testing (see report above)."),
            std::string::npos);
  // With errors that were merely counted, the run error is the summary line; a card that fails is
  // named instead, as in the next test.
  EXPECT_STREQ(root.GetRunError(),
               "Found total of 2 test errors during testing (see report above).\n");
}

// A card whose set-up fails ends the run before any test starts: the report
// counts the failure, names it, and the scenario's time is the real one.
TEST_F(RootRun, APreparationFailureEndsTheRunWithItsReason) {
  TVKClass& root = Root();
  CommandLine({"-l", Path("demo.tkv"), "-o"});
  static_cast<DemoCard*>((*root.GetCardList())["C2"])->m_setupError = "Value out of range";
  // The clock is moved on by 600000 before the run and not again afterwards. The scenario must
  // therefore report 0 elapsed; time that passed before its start must not be counted.
  ManualClock clock;
  clock.Advance(10 * 60 * 1000);
  root.Run();
  PollUntilEnded();
  EXPECT_EQ(root.Status(), TVKBase::st_ERROR);
  const std::string log = Read("tvklog.txt");
  ExpectInOrder(
      log,
      {"Initializing test T2 with function Busload Generator", "Card Error: Value out of range",
       "Final Report at", "Runtime errors: \nCard Error: Value out of range",
       "Scenario failed, 1 errors found.", "Total elapsed time of Scenario is 0 \xC2\xB5s.",
       "Found total of 1 test errors during testing (see report above).",
       "Runtime Errors occurred:\nCard Error: Value out of range"});
  for (const char* verdict : {"no errors found", "No test errors found"}) {
    EXPECT_EQ(log.find(verdict), std::string::npos) << verdict << "\n" << log;
  }
  // The run error puts the card's name before the text, which the log shows without it.
  EXPECT_STREQ(root.GetRunError(), "Testcard <C2>: Card Error: Value out of range\n");
}

// Splits the demo into two scenarios, lets the card of the first one fail, and runs that under
// both settings. The failure counts as one error either way; the setting decides only whether S2
// follows.
TEST_F(RootRun, TheActionOnErrorDecidesWhetherTheNextScenarioRuns) {
  for (const char* action : {"Stop", "Continue"}) {
    std::string setup = kDemoSetup;
    // A replace of length 0 inserts, so the line lands in front of interval.query and outside the
    // scenario, test and card sections.
    setup.replace(setup.find("interval.query"), 0, std::string("action.error = ") + action + "\n");
    const std::string both = "items.list = \"T1,T2\"";
    // S1 keeps T1, and T2 moves to a new section S2 that starts right behind it.
    setup.replace(setup.find(both), both.size(),
                  "items.list = \"T1\"\n[Scenario S2]\nitems.list = \"T2\"");
    Write("two.tkv", setup);
    TVKClass& root = Root();
    // ErrorOf gives the text of a thrown error, or "no error" when nothing was thrown.
    ASSERT_EQ(ErrorOf([&] { CommandLine({"-o", "-l", Path("two.tkv")}); }), "no error");
    static_cast<DemoCard*>((*root.GetCardList())["C1"])->m_failOnRun = true;
    ASSERT_EQ(ErrorOf([&] { root.Run(); }), "no error");
    PollUntilEnded();
    const std::string log = Read("tvklog.txt");
    // Either way the failed card is one error of the run.
    EXPECT_EQ(root.Status(), TVKBase::st_ERROR);
    EXPECT_NE(log.find("Found total of 1 test errors during testing"), std::string::npos) << log;
    EXPECT_STREQ(root.GetRunError(), "Testcard <C1>: failed\n");
    // "Stop" ends T1 and its scenario as failed, and S2 never appears in the log. With "Continue"
    // S1 counts as finished with one error, and T2 still runs.
    if (std::string(action) == "Stop") {
      EXPECT_NE(log.find("Test <T1> failed."), std::string::npos) << log;
      EXPECT_NE(log.find("Scenario failed, 1 errors found."), std::string::npos) << log;
      EXPECT_EQ(log.find("Scenario <S2>"), std::string::npos) << "the run ended";
    } else {
      EXPECT_NE(log.find("Scenario finished, 1 errors found."), std::string::npos) << log;
      EXPECT_NE(log.find("Test <T2> finished."), std::string::npos) << log;
    }
    // Ends this pass's root, so that the next pass loads its setup into a new one and the failure
    // set on C1 is not carried over.
    m_root.reset();
  }
}

TEST_F(RootRun, AnUnopenableLogFileIsReportedAndTheSetupStillLoads) {
  std::string setup = kDemoSetup;
  // The folder nosuch does not exist, so opening the log fails.
  setup.replace(setup.find("interval.query"), 0, "logfile = \"nosuch/tvklog.txt\"\n");
  Write("badlog.tkv", setup);
  TVKClass& root = Root();
  // The error reaches the caller, yet loading goes on past it, as the count of two tests at the
  // end proves.
  EXPECT_NE(ErrorOf([&] { CommandLine({"-o", "-l", Path("badlog.tkv")}); }), "no error");
  std::ostringstream log;
  // The message is read from the log kept by the root, since there is no file to read.
  root.GetNewLog(log);
  EXPECT_NE(log.str().find("Error opening log file nosuch/tvklog.txt\n  log will not be saved!\n"),
            std::string::npos)
      << log.str();
  EXPECT_EQ(root.GetTestList()->Count(), 2);
}

// Takes the root through four states that cannot run: nothing loaded, no scenarios, cards assigned
// wrongly, and a card that does not exist. The first three are refused by Run, the last already by
// the load.
TEST_F(RootRun, ConfigurationErrorsKeepARunFromStarting) {
  TVKClass& root = Root();
  EXPECT_NE(ErrorOf([&] { root.Run(); }).find("Cannot run"), std::string::npos);
  Write("empty.tkv", "interval.query = 1\\h\n");
  CommandLine({"-l", Path("empty.tkv")});
  EXPECT_NE(ErrorOf([&] { root.Run(); }).find("No scenarios configured."), std::string::npos);

  // T2 shares T1's card and has one too many.
  std::string setup = kDemoSetup;
  setup.replace(setup.find("items.list = \"C2\""), 17, "items.list = \"C2,C1\"");
  Write("twocards.tkv", setup);
  CommandLine({"-o", "-l", Path("twocards.tkv")});
  // Both faults must be in one error text, so the check may not stop at the first.
  const std::string checked = ErrorOf([&] { root.Run(); });
  EXPECT_NE(checked.find("Test T2: Wrong number of cards configured: 2 (range is 1-1)"),
            std::string::npos)
      << checked;
  EXPECT_NE(checked.find("Test <T2>: Testcard <C1> is already used"), std::string::npos);
  EXPECT_EQ(root.Status(), TVKBase::st_IDLE) << "nothing started";

  // The string already carries the change made above, so "C2,C1" is what has to be found here.
  setup.replace(setup.find("\"C2,C1\""), 7, "\"C9\"");
  Write("nocard.tkv", setup);
  // An unknown card makes the load throw, but both tests are kept and the root stays idle.
  const std::string loading = ErrorOf([&] { CommandLine({"-o", "-l", Path("nocard.tkv")}); });
  EXPECT_NE(loading.find("C9"), std::string::npos) << loading;
  EXPECT_EQ(root.Status(), TVKBase::st_IDLE) << "loaded as far as it could";
  EXPECT_EQ(root.GetTestList()->Count(), 2);
}

TEST_F(RootRun, CommandLine) {
  TVKClass& root = Root();
  // Caught by hand because the error code matters as well as the text: the usage arrives as an
  // es_TEXT error. ADD_FAILURE is reached only if nothing was thrown.
  try {
    CommandLine({"-h"});
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_TEXT);
    EXPECT_STREQ(e.GetErrorText(), root.CommandLineUsage());
  }
  EXPECT_EQ(ErrorOf([&] { CommandLine({"-x"}); }), root.CommandLineUsage());
  EXPECT_EQ(std::string(root.CommandLineUsage()).rfind("TVK Command line options:\n\n\td\t: ", 0),
            0u);

  // The default setup: one scenario, a test per test function, no cards.
  CommandLine({"-l", Path("demo.tkv"), "-d", "-s", Path("saved.tkv")});
  // The default setup wins over the file named by -l: S1, T1 and T2 are gone.
  EXPECT_EQ(root.GetChildList()->GetObjectIdList(), "Scenario 1");
  EXPECT_EQ(root.GetTestList()->Count(), 15);
  EXPECT_EQ((*root.GetTestList())[3]->GetID(), "Busload Generator");
  EXPECT_FALSE(root.IsOfflineMode());
  root.FileSave();
  EXPECT_NE(Read("saved.tkv").find("[Test Busload Generator]"), std::string::npos)
      << "-s names the file saved";
}

TEST_F(RootRun, StaticReportSections) {
  TVKClass& root = Root();
  std::ostringstream uninit;
  // A report may be asked for before anything is loaded; it says so instead of throwing.
  root.StaticReport(uninit);
  EXPECT_NE(uninit.str().find("Not initialized.\n"), std::string::npos);
  CommandLine({"-o", "-l", Path("demo.tkv")});
  std::ostringstream report;
  root.StaticReport(report);
  // The times are those of T1: a start delay of 2 s prints as 00:00:02, a duration of 5 s as
  // 00:00:05.
  ExpectInOrder(report.str(),
                {"Marvole Technologies T4492A/T4493A Chip/Kelvaro\n<<<< Static Report >>>>\n\n"
                 "Generated ",
                 " Software Information ", "TVK GUI Version:\t\t3.00.2.5\n",
                 "TvkAPI Dll Version:\t3.00.2.4\n", " System Information ", "Processor Type:\t\t",
                 "Number of Processors:\t", "Operating System:\t\t", " Scenarios ",
                 "Number of Scenarios:\t1\n\n*** Scenario 0 ***\nUser Name:\t\t\tS1\n", " Tests ",
                 "Number of Tests :\t2\n", "*** Test #0 ***\nUser Name:\t\t\tT1\n",
                 "Start time:\t\t\t00:00:02\nDuration:\t\t\t00:00:05\n"
                 "Test function:\t\tProtocol Checker\n",
                 " Test Cards ", "Number of Testcards :\t2\n"});
}

TEST_F(RootRun, SavingWritesABackupUnlessNamed) {
  TVKClass& root = Root();
  CommandLine({"-o", "-l", Path("demo.tkv")});
  root.FileSaveAs(Path("b.tkv").c_str());
  EXPECT_NE(Read("b.tkv").find("[Scenario S1]"), std::string::npos);
  // FileSave takes no name and goes on with the one given to FileSaveAs, hence b.tkv~. Nothing is
  // edited between the two saves, so both files must be equal.
  root.FileSave();
  EXPECT_NE(Read("b.tkv~").find("[Scenario S1]"), std::string::npos);
  EXPECT_EQ(Read("b.tkv"), Read("b.tkv~"));
}

// One long sequence in which later checks depend on earlier edits: the objects created here show
// up in the counts, names and selection lists further down.
TEST_F(RootRun, Editing) {
  TVKClass& root = Root();
  EXPECT_NE(ErrorOf([&] {
              CommandLine({"-l", Path("demo.tkv")});
            }).find("Card not found: C1"),
            std::string::npos)
      << "online the cards come from the port scans, which find none";
  EXPECT_NE(ErrorOf([&] { root.CreateObject(T_TESTCARD); }).find("tvkclass: tempObject != NULL"),
            std::string::npos)
      << "cards are made only offline";
  root.OfflineMode(true);
  EXPECT_TRUE(root.IsOfflineMode());
  // Loaded again: the tests lost the cards the online load did not find.
  CommandLine({"-o", "-l", Path("demo.tkv")});
  // New objects are named after their type with a number counted per type, so card, test and
  // scenario all start at 1 beside the loaded C1, T1 and S1.
  TVKBase* card = root.CreateObject(T_TESTCARD);
  EXPECT_EQ(root.GetCardList()->Count(), 3);
  EXPECT_EQ(card->GetID(), "Testcard 1");
  TVKBase* test = root.CreateObject(T_TEST);
  EXPECT_EQ(test->GetID(), "Test 1");
  EXPECT_STREQ(test->GetPropA(pDuration), "60") << "with its defaults";
  ASSERT_TRUE(test->CheckProp(pFunction)) << "saved with its function, it loads again";
  EXPECT_STREQ(test->GetPropA(pFunction), pSysMemRead);
  EXPECT_EQ(root.CreateObject(T_SCENARIO)->GetID(), "Scenario 1");
  // A pool cannot be created even offline, where cards can.
  EXPECT_NE(ErrorOf([&] { root.CreateObject(T_POOL); }).find("tempObject != NULL"),
            std::string::npos);

  // A card has nothing to select from and gives null, while the root itself is refused with an
  // error. Callers have to handle both.
  EXPECT_EQ(root.GetSelectionObject(card), nullptr);
  EXPECT_NE(ErrorOf([&] {
              root.GetSelectionObject(&root);
            }).find("(\"Cannot do this in GetSelectionObject\", 0)"),
            std::string::npos);
  // The caller owns the selection object. Its available list holds what S1 does not use yet, which
  // is just the new test.
  std::unique_ptr<TVKSelect> select(root.GetSelectionObject((*root.GetChildList())["S1"]));
  EXPECT_EQ(select->GetChildList()->GetObjectIdList(), "T1,T2");
  EXPECT_EQ(select->GetAvailableList()->GetObjectIdList(), "Test 1");
  select.reset();

  // T1's 2 s delay plus its 5 s duration. The new test's 60 s do not count, as S1 does not contain
  // it.
  EXPECT_EQ(root.GetTotalDuration(), 7);
  root.RemoveObject(T_TESTCARD, "C1");
  // C1 was T1's sole card. A list that loses its last entry is reported as null, not as an empty
  // list, and the same holds for the scenarios below.
  EXPECT_EQ((*root.GetTestList())["T1"]->GetChildList(), nullptr) << "out of every test";
  EXPECT_EQ((*root.GetCardList())["C1"], nullptr);
  EXPECT_NE(ErrorOf([&] { root.RemoveObject(T_POOL, "x"); }).find("Object name (type) not valid"),
            std::string::npos);

  root.RemoveObject(T_SCENARIO, "Scenario 1");
  root.RemoveObject(T_SCENARIO, "S1");
  EXPECT_EQ(root.GetChildList(), nullptr);
  EXPECT_NE(ErrorOf([&] { root.Run(); }).find("No scenarios configured."), std::string::npos);
  CommandLine({"-o", "-l", Path("demo.tkv")});
  EXPECT_EQ(root.GetChildList()->GetObjectIdList(), "S1") << "loaded again";
}

TEST_F(RootRun, FileFolders) {
  TVKClass& root = Root();
  root.SetDefaultDir(TVKClass::FT_TXT, "logs");
  struct Case {
    const char* name;
    const char* path;
  };
  // A bare name gets the folder and a backslash. A name with a drive colon or a slash of either
  // kind already says where it belongs and stays as it is.
  const Case cases[] = {
      {"log.txt", "logs\\log.txt"},
      {"C:log.txt", "C:log.txt"},
      {"logs\\log.txt", "logs\\log.txt"},
      {"other/log.txt", "other/log.txt"},
  };
  for (const Case& c : cases) {
    BString name = c.name;
    // Changes the name in place.
    root.MakeFilePath(TVKClass::FT_TXT, name);
    EXPECT_STREQ(name, c.path) << c.name;
  }
  EXPECT_STREQ(root.GetDefaultDir(TVKClass::FT_TXT), "logs");
  // Points the log folder at the test's own directory, so that the bare name opened next ends up
  // where Read looks.
  root.SetDefaultDir(TVKClass::FT_TXT, m_dir.string().c_str());
  root.OpenLogFile("other.txt");
  // std::endl flushes the line, which lets it be read back while the log is still open.
  root.Log().GetOStream() << "into the other file" << std::endl;
  EXPECT_EQ(Read("other.txt"), "into the other file\n");
  // The property keeps the name as given, without the folder.
  EXPECT_STREQ(root.GetPropA(pLogfile), "other.txt");
  root.FileSaveAs(Path("folders.tkv").c_str());  // the end saves next to it
  EXPECT_NE(ErrorOf([&] {
              // FT_LASTENTRY is the end mark of the file types and the first value out of range.
              // Setting checks that upper bound; the call below tries a value under the lower one.
              root.SetDefaultDir(TVKClass::FT_LASTENTRY, "x");
            }).find("tvkclass: fileType < FT_LASTENTRY"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] {
              root.GetDefaultDir(static_cast<TVKClass::EFileType>(-1));
            }).find("Unknown file type"),
            std::string::npos);
}

TEST_F(RootRun, ASecondInstanceIsRefused) {
  TVKClass& root = Root();
  try {
    // Uses the same mutex name as the living root, which is why Root() has to come first. The
    // constructor throws, so no second object exists afterwards.
    TVKClass second(MutexName().c_str());
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_FATAL);
    EXPECT_NE(std::string(e.GetErrorText())
                  .find("Mutex object could not be created. Maybe another instance of TVK "
                        "running?"),
              std::string::npos);
  }
  // The refusal leaves the first root as it was: nothing has been loaded into it yet.
  EXPECT_EQ(root.Status(), TVKBase::st_UNINIT);
}

}  // namespace
