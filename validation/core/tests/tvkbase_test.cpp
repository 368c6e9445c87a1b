/*
 * Exercises the base class of the object tree: type names and definitions, banners, states, locks,
 * child lists, logs and the factory. Small trees are built from plain test objects whose states
 * are mostly set by hand, so that one call on the root shows how a state, an error or a lock
 * travels through tests and cards. Calls go down through the child lists, while questions such as
 * whether to stop on an error go up through the parent links. Children come from the heap because
 * the last list that holds them deletes them; roots and lone objects mostly live on the stack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "service/berr.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/tests/testsupport.h"

namespace {

// The lookup ignores case but wants the full name, so Card does not match Testcard. The way back
// gives one fixed spelling. A name or number that belongs to no type throws an assertion.
TEST(TVKBase, TypeNamesBothWays) {
  struct Case {
    const char* name;
    ETVKObjectType type;
  };
  const Case cases[] = {
      {"SCENARIO", T_SCENARIO}, {"tvk", T_TVK},         {"unknown", T_UNKNOWN},
      {"Testcard", T_TESTCARD}, {"cputest", T_CPUTEST}, {"FSITest", T_FSITEST},
      {"Pool", T_POOL},
  };
  for (const Case& c : cases) EXPECT_EQ(TVKBase::GetObjectTypeByName(c.name), c.type) << c.name;
  EXPECT_STREQ(TVKBase::GetNameByObjectType(T_TEST), "Test");
  EXPECT_STREQ(TVKBase::GetNameByObjectType(T_UNKNOWN), "Unknown");

  try {
    TVKBase::GetObjectTypeByName("Card");
    // Reached only when the call did not throw, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_ASSERTION);
    // Checks the start of the message and leaves the source line number behind it open.
    EXPECT_EQ(std::string(e.GetErrorText())
                  .rfind("Assertion failed tvkbase: (\"Unknown Type of object\", 0) line ", 0),
              0u);
  }
  try {
    TVKBase::GetNameByObjectType(static_cast<ETVKObjectType>(10));
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(std::string(e.GetErrorText())
                  .rfind("Assertion failed tvkbase: (\"Unknown  object\", 0) line ", 0),
              0u);
  }
}

// The flag selects the definitions an object gets. A type without a flag of its own, such as a
// pool, gets a set of 68, larger than that of the flagged types here.
TEST(TVKBase, ObjectsTakeTheDefinitionsOfTheirKind) {
  struct Case {
    ETVKObjectType type;
    uint32_t flag;
    uint32_t definitions;
  };
  const Case cases[] = {
      {T_TVK, 0x100000, 15},      {T_SCENARIO, 0x200000, 1}, {T_TEST, 0x400000, 27},
      {T_TESTCARD, 0x800000, 27}, {T_POOL, 0, 68},           {T_CPUTEST, 0, 68},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVKBase::GetObjectFlags(c.type), c.flag) << c.type;
    TestObject o(c.type);
    EXPECT_EQ(o.GetPropDefs()->Count(), c.definitions) << c.type;
    EXPECT_EQ(o.GetID(), o.Name()) << "the ID starts as the type name";
  }
}

// Banners are 70 characters wide as long as the title fits. The left run has (68 - length) / 2 + 1
// separators: 28 for the 13 characters of "Scenario <S1>", and then 28 + 1 + 13 + 1 + 27 = 70. At
// 68 characters one separator and a space remain on the left and nothing on the right. From 69 on
// the title simply gets three separators on either side, and the banner grows with it.
TEST(TVKBase, Banners) {
  const std::string title68(68, 't');
  const std::string title13 = "Scenario <S1>";
  struct Case {
    char separator;
    std::string title;
    std::string banner;
  };
  const Case cases[] = {
      {'*', "", std::string(35, '*') + "  " + std::string(33, '*')},
      {'-', title13, std::string(28, '-') + " " + title13 + " " + std::string(27, '-')},
      {'#', title68, "# " + title68},
      {'*', std::string(69, 'a'), "***" + std::string(69, 'a') + "***"},
      {'*', std::string(70, 'b'), "***" + std::string(70, 'b') + "***"},
      {'+', std::string(100, 'c'), "+++" + std::string(100, 'c') + "+++"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(TVKBase::SeparatorStr(c.separator, c.title.c_str())), c.banner)
        << c.title;
  }
}

TEST(TVKBase, TimeStampText) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may overwrite the text getenv pointed to. Afterwards old serves just to
  // tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  // Makes the C library read the changed TZ, so the expected text does not depend on the machine's
  // time zone.
  tzset();
  const std::time_t when = 1765919220;  // 16-Dec-2025 21:07:00 UTC
  EXPECT_STREQ(TVKBase::CurrentTimeStr(&when), "16-Dec-2025, 21:07:00 h");
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // The zone is process-wide; without this call later tests would go on in UTC.
  tzset();
}

// A root with two tests, each with one card; the states are set by hand.
struct Tree {
  // Make sets the link to the parent and InsertObject enters the child in the list. Both are
  // needed: calls like Run go down through the lists, and StopOnError is asked upwards through the
  // parents.
  explicit Tree(bool stopOnError) : root(stopOnError) {
    t1 = TestObject::Make(T_TEST, "T1", &root);
    t2 = TestObject::Make(T_TEST, "T2", &root);
    c1 = TestObject::Make(T_TESTCARD, "C1", t1);
    c2 = TestObject::Make(T_TESTCARD, "C2", t2);
    root.InsertObject(t1);
    root.InsertObject(t2);
    t1->InsertObject(c1);
    t2->InsertObject(c2);
  }
  TestRoot root;
  TestObject* t1;
  TestObject* t2;
  TestObject* c1;
  TestObject* c2;
};

// Among the children running outranks started, started outranks stopped, and stopped outranks
// paused and idle. An error counts when the root answers that it stops on errors; otherwise the
// remaining child decides, as in the fifth row. A root that is idle or paused keeps its state
// whatever the cards do.
TEST(TVKBase, UpdateStatusFollowsTheChildren) {
  using S = TVKBase::EState;
  struct Case {
    bool stopOnError;
    S root, c1, c2;  // the tests take their cards' states through the poll
    S expected;
  };
  // clang-format off
  const Case cases[] = {
      {true,  S::st_RUNNING, S::st_RUNNING, S::st_STARTED, S::st_RUNNING},
      {true,  S::st_RUNNING, S::st_STARTED, S::st_STOPPED, S::st_STARTED},
      {true,  S::st_STARTED, S::st_STOPPED, S::st_PAUSED,  S::st_STOPPED},
      {true,  S::st_RUNNING, S::st_IDLE,    S::st_STOPPED, S::st_STOPPED},
      {false, S::st_RUNNING, S::st_RUNNING, S::st_ERROR,   S::st_RUNNING},
      {true,  S::st_RUNNING, S::st_RUNNING, S::st_ERROR,   S::st_ERROR},
      {true,  S::st_IDLE,    S::st_RUNNING, S::st_RUNNING, S::st_IDLE},
      {true,  S::st_PAUSED,  S::st_STOPPED, S::st_STOPPED, S::st_PAUSED},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new tree for each case, because the poll also changes the states of the tests in between.
    Tree tree(c.stopOnError);
    tree.root.SetState(c.root);
    // The tests start as running so that they take part in the poll and pass on what their cards
    // report.
    tree.t1->SetState(S::st_RUNNING);
    tree.t2->SetState(S::st_RUNNING);
    tree.c1->SetState(c.c1);
    tree.c2->SetState(c.c2);
    EXPECT_EQ(tree.root.UpdateStatus(), c.expected) << c.root << " " << c.c1 << " " << c.c2;
  }
  // Without children the state stays.
  TestObject leaf(T_TEST);
  leaf.SetState(TVKBase::st_RUNNING);
  EXPECT_EQ(leaf.UpdateStatus(), TVKBase::st_RUNNING);
}

TEST(TVKBase, RunLocksAndStartsTheSubtree) {
  Tree tree(true);
  tree.root.Run();
  EXPECT_EQ(tree.root.Status(), TVKBase::st_RUNNING);
  EXPECT_EQ(tree.c2->Status(), TVKBase::st_RUNNING);
  EXPECT_TRUE(tree.c1->IsLocked());
  std::ostringstream log;
  tree.t1->GetNewLog(log);
  // The time follows in the log, so just the beginning is compared.
  EXPECT_EQ(log.str().rfind("Starting Test <T1> at ", 0), 0u) << log.str();

  tree.root.Stop();
  EXPECT_EQ(tree.c1->Status(), TVKBase::st_STOPPED);
  EXPECT_TRUE(tree.c1->IsLocked()) << "Stop keeps the locks";
  // Releasing is a separate step after Stop, and one call on the root reaches tests and cards
  // alike.
  tree.root.UnlockAll();
  EXPECT_FALSE(tree.c1->IsLocked());
  EXPECT_FALSE(tree.t2->IsLocked());
}

// PrepareRun brings the whole tree to started and locks it without running it. Pause then has no
// effect until Run has made the objects running.
TEST(TVKBase, PrepareAndPause) {
  Tree tree(true);
  tree.root.PrepareRun();
  EXPECT_EQ(tree.root.Status(), TVKBase::st_STARTED);
  EXPECT_EQ(tree.c2->Status(), TVKBase::st_STARTED) << "initialised and prepared";
  EXPECT_TRUE(tree.c2->IsLocked());
  tree.root.Pause();
  EXPECT_EQ(tree.root.Status(), TVKBase::st_STARTED) << "only a running object pauses";
  tree.root.UnlockAll();
  tree.root.Run();
  tree.root.Pause();
  EXPECT_EQ(tree.root.Status(), TVKBase::st_PAUSED);
  EXPECT_EQ(tree.c1->Status(), TVKBase::st_PAUSED);
  EXPECT_EQ(tree.c1->GetParentObjectType(), T_TEST);
  // The root has no parent, and the question is answered with T_UNKNOWN instead of failing.
  EXPECT_EQ(tree.root.GetParentObjectType(), T_UNKNOWN);
}

TEST(TVKBase, AChildHeldByAnotherOwnerIsRefused) {
  Tree tree(true);
  TestObject other(T_SCENARIO, "S9");
  // The second test now belongs to a scenario outside the tree, so the root cannot lock it when
  // its run gets there.
  ASSERT_TRUE(tree.t2->Lock(&other, true));
  try {
    tree.root.Run();
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_FATAL);
    EXPECT_NE(std::string(e.GetErrorText()).find("TVK <TVK>: Test <T2> is already used"),
              std::string::npos)
        << e.GetErrorText();
  }
  // The refusal comes in the middle of the start: T1 already runs, while the root has not gone
  // beyond started. Whoever catches the error has a partly running tree to stop.
  EXPECT_EQ(tree.root.Status(), TVKBase::st_STARTED);
  EXPECT_EQ(tree.t1->Status(), TVKBase::st_RUNNING) << "children before the refusal run";

  BErr errors;
  Tree second(true);
  ASSERT_TRUE(second.t1->Lock(&other, true));
  // Unlike Run, Check adds what it finds to the error object passed in and does not throw, which
  // lets it reach T2 as well. It takes the locks on the way.
  second.root.Check(errors);
  EXPECT_NE(std::string(errors.GetErrorText()).find("Test <T1> is already used"),
            std::string::npos);
  EXPECT_TRUE(second.t2->IsLocked()) << "the check goes on with the next child";
}

// With false as second argument Lock just asks whether the object could be taken; with true it
// takes it. The same owner may lock again, another one is refused until Unlock. An excluded object
// refuses even the question.
TEST(TVKBase, LockOwnership) {
  TestObject o(T_TEST);
  TestObject a(T_SCENARIO, "A");
  TestObject b(T_SCENARIO, "B");
  EXPECT_TRUE(o.Lock(&a, false));
  EXPECT_FALSE(o.IsLocked()) << "a test takes nothing";
  EXPECT_TRUE(o.Lock(&a, true));
  EXPECT_TRUE(o.Lock(&a, true));
  EXPECT_FALSE(o.Lock(&b, true));
  o.Unlock();
  o.SetState(TVKBase::st_EXCLUDED);
  EXPECT_FALSE(o.Lock(&b, false));
}

TEST(TVKBase, ExcludedObjectsStayOutOfRuns) {
  TestObject o(T_TESTCARD);
  o.SetState(TVKBase::st_EXCLUDED);
  o.Init();
  o.Run();
  o.PrepareRun();
  EXPECT_EQ(o.Status(), TVKBase::st_EXCLUDED);
  EXPECT_FALSE(o.Log().HasNewData());
}

// A child whose Stop fails.
class FailingStop : public TestObject {
 public:
  explicit FailingStop(const char* id) : TestObject(T_TEST, id) {}
  void Stop() override {
    // The base Stop comes first, so the object is already stopped when the error is thrown, and
    // the test can see that it was reached.
    TestObject::Stop();
    throw BErr(BErr::es_TESTERROR, GetID(), 0);
  }
};

// The failing children stand before and after B, so an error from A must not keep B and C from
// being stopped. The root collects both errors, becomes stopped itself and throws afterwards.
TEST(TVKBase, StopStopsEveryChildAndThrowsTheirErrorsTogether) {
  TestRoot root;
  FailingStop* a = new FailingStop("A");
  TestObject* b = TestObject::Make(T_TEST, "B");
  FailingStop* c = new FailingStop("C");
  root.InsertObject(a);
  root.InsertObject(b);
  root.InsertObject(c);
  b->SetState(TVKBase::st_ERROR);
  const std::string text = ErrorOf([&] { root.Stop(); });
  EXPECT_NE(text.find("A"), std::string::npos) << text;
  EXPECT_NE(text.find("C"), std::string::npos) << text;
  EXPECT_EQ(c->Status(), TVKBase::st_STOPPED);
  EXPECT_EQ(b->Status(), TVKBase::st_ERROR) << "an error survives Stop";
  EXPECT_EQ(root.Status(), TVKBase::st_STOPPED);
}

// A card in error makes the test ask whether to stop, and this test has no parent to pass the
// question to. The assertion thrown is the expected answer; TestRoot avoids it by answering
// itself.
TEST(TVKBase, OrphansHaveNoAnswers) {
  TestObject o(T_TEST);
  o.SetState(TVKBase::st_RUNNING);
  TestObject* card = TestObject::Make(T_TESTCARD, "C", &o);
  o.InsertObject(card);
  card->SetState(TVKBase::st_ERROR);
  const std::string text = ErrorOf([&] { o.UpdateStatus(); });
  EXPECT_NE(text.find("(\"An orphan!\", V_FALSE)"), std::string::npos) << text;
}

TEST(TVKBase, ChildListsHoldOneType) {
  TestRoot root;
  root.InsertObject(TestObject::Make(T_SCENARIO, "S1"));
  TestObject* test = TestObject::Make(T_TEST, "T1");
  root.InsertObject(test);
  // The first child fixed the list's type to scenario, so the test was turned away and still
  // belongs to the caller.
  delete test;  // not taken: the list holds scenarios
  root.InsertObject(TestObject::Make(T_SCENARIO, "S2"));
  EXPECT_EQ(root.GetChildList()->GetObjectIdList(), "S1,S2");
  root.UpdateItemList();
  EXPECT_STREQ(root.GetPropA(pItemList), "S1,S2");

  TVKBase* s1 = (*root.GetChildList())[0];
  s1->InsertObject(TestObject::Make(T_TEST, "S2"));
  // Type and ID must both match. The test named S2 below S1 stays, although it shares the ID.
  root.RemoveObject(T_SCENARIO, "S2");
  EXPECT_EQ(root.GetChildList()->GetObjectIdList(), "S1") << "only the direct children";
  EXPECT_EQ(s1->GetChildList()->Count(), 1);
  // The root's own list holds scenarios, so the search for a test goes on in the children's lists.
  // Removing the last entry drops the list as well, which is why a null pointer is expected and
  // not an empty list.
  root.RemoveObject(T_TEST, "S2");
  EXPECT_EQ(s1->GetChildList(), nullptr) << "the only child removed";

  TestObject copy(T_TVK);
  // The second root takes over the same objects and not copies, hence the count of 2. Passing null
  // gives up its list again.
  copy.UpdateChildList(root.GetChildList());
  EXPECT_EQ((*root.GetChildList())[0]->GetRefCount(), 2) << "shared by both lists";
  copy.UpdateChildList(nullptr);
  EXPECT_EQ(copy.GetChildList(), nullptr);
}

TEST(TVKBase, MergeTakesOverAnEqualObject) {
  TestObject* kept = TestObject::Make(T_TEST, "T1");
  TestObject* other = TestObject::Make(T_TEST, "T1");
  other->Props().AddProp(pDuration, "7");
  EXPECT_EQ(kept->Merge(other), kept);
  EXPECT_STREQ(kept->GetPropA(pDuration), "7");
  TestObject card(T_TESTCARD, "T1");
  // Equal IDs are not enough: the card is also called T1 but has another type, so Merge throws.
  EXPECT_NE(ErrorOf([&] { kept->Merge(&card); }).find("*this == *other"), std::string::npos);
  // Never entered in a list, so no list deletes it.
  delete kept;
}

// An object that is merely started and has no new log lines is left out, while its card with a
// line appears under its own banner. An idle object shows its banner even without a line.
TEST(TVKBase, ReportsAndLogs) {
  Tree tree(true);
  tree.c1->Log().GetOStream() << "card line" << std::endl;
  tree.root.SetState(TVKBase::st_STARTED);
  tree.t1->SetState(TVKBase::st_STARTED);
  std::ostringstream log;
  tree.root.GetLog(log);
  const std::string text = log.str();
  EXPECT_EQ(text.find("TVK <TVK>"), std::string::npos) << "a waiting object without news";
  EXPECT_EQ(text.find("Test <T1>"), std::string::npos);
  EXPECT_NE(
      text.find("\n" + std::string(TVKBase::SeparatorStr('-', "Testcard <C1>")) + "\ncard line\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find(" Test <T2> "), std::string::npos) << "an idle object shows its banner";

  tree.t2->SetState(TVKBase::st_IDLE);
  std::ostringstream report;
  int errors = 0;
  tree.root.FinalReport(report, errors);
  EXPECT_EQ(errors, 0);
  // The final report of the root begins directly with the first test's banner, without one for the
  // root.
  EXPECT_EQ(
      report.str().rfind(
          "\n" + std::string(TVKBase::SeparatorStr('-', "Test <T1>")) + "\nTest results:\n\n", 0),
      0u)
      << report.str();
  std::ostringstream user;
  tree.t1->StaticReport(user);
  EXPECT_EQ(user.str(), "User Name:\t\t\tT1\n");
}

// A value already present wins, so duration stays 9. Size was missing and gets its default of
// 4096, bandwidth the number passed in, and an empty default creates no property at all.
TEST(TVKBase, DefaultsOnlyWhereMissing) {
  TestObject test(T_TEST, "T1");
  test.Props().AddProp(pDuration, "9");
  struct Probe : TestObject {
    using TestObject::CreateDefaultPropIfNotExists;
    using TestObject::CreateDWordPropIfNotExists;
  };
  Probe& probe = static_cast<Probe&>(test);
  probe.CreateDefaultPropIfNotExists(pDuration);
  probe.CreateDefaultPropIfNotExists(pDescription);  // empty default: nothing stored
  probe.CreateDefaultPropIfNotExists(pSize);
  probe.CreateDWordPropIfNotExists(pBandwidth, 40);
  EXPECT_STREQ(test.GetPropA(pDuration), "9");
  EXPECT_FALSE(test.CheckProp(pDescription));
  EXPECT_STREQ(test.GetPropA(pSize), "4096");
  EXPECT_EQ(static_cast<uint32_t>(test.GetPropA(pBandwidth)), 40u);
}

// Without a registered maker New returns null, and so does a number such as 42 that is no type;
// neither case throws.
TEST(TVKBase, TheFactoryMakesRegisteredTypes) {
  EXPECT_EQ(TVKBase::New(nullptr, T_THREAD), nullptr);
  TVKBase::RegisterFactory(T_THREAD, [](TVKBase* parent) -> TVKBase* {
    return TestObject::Make(T_THREAD, "made", parent);
  });
  TestRoot root;
  TVKBase* made = TVKBase::New(&root, T_THREAD);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetParent(), &root);
  EXPECT_EQ(made->GetID(), "made");
  root.InsertObject(made);  // the list deletes it
  // The registration is static and would outlive this test, so it is taken back, and the next line
  // checks that the type is unknown to the factory again.
  TVKBase::RegisterFactory(T_THREAD, nullptr);
  EXPECT_EQ(TVKBase::New(nullptr, T_THREAD), nullptr);
  EXPECT_EQ(TVKBase::New(nullptr, static_cast<ETVKObjectType>(42)), nullptr);
}

}  // namespace
