/*
 * Checks the list of test objects, the pool built on it and the selection that moves objects
 * between two lists. List nodes count references, so an object lives until the last node holding
 * it goes; the tests follow this through reference counts and a deletion counter. A list is a
 * chain of nodes used through its head, and callers must go on with the head that Remove returns.
 * A pool keeps its list even when emptied and numbers the IDs of what is inserted through it. A
 * selection starts from a scenario and a pool's list, and changes the scenario only when
 * ApplyChanges is called.
 */
#include "validation/core/include/tvklist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkpool.h"
#include "validation/core/include/tvkselect.h"
#include "validation/core/tests/testsupport.h"

namespace {

// Counts the objects it deletes.
class Counted : public TestObject {
 public:
  Counted(const char* id, int* deleted) : TestObject(T_TEST, id), m_deleted(deleted) {}
  ~Counted() override { ++*m_deleted; }

 private:
  // Not owned. The counter must outlive the object, because the destructor adds to it; tests
  // therefore declare it before their lists.
  int* m_deleted;
};

// Looking up or removing something the list does not hold is harmless: a lookup gives null and
// Remove returns the list itself. Inserting null is ignored, unlike removing null, which throws.
TEST(TVKList, AnEmptyList) {
  TVKList list(nullptr, T_TEST);
  TestObject probe(T_TEST);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list[0], nullptr);
  EXPECT_EQ(list["Test"], nullptr);
  EXPECT_EQ(list.GetObjectIdList(), "");
  EXPECT_EQ(list.Remove(&probe), &list);
  EXPECT_EQ(list.GetParentObjectType(), T_UNKNOWN);
  list.Insert(nullptr, true);
  EXPECT_EQ(list.Count(), 0);
}

// The count of 3 is two nodes in the first list and one in the second. When the second list leaves
// its scope two references remain, and deleting the first list drops both but deletes the object
// once.
TEST(TVKList, NodesCountReferences) {
  int deleted = 0;
  Counted* shared = new Counted("X", &deleted);
  auto* first = new TVKList(nullptr, T_TEST);
  {
    TVKList second(nullptr, T_TEST);
    first->Insert(shared, false);
    first->Insert(shared, false);
    second.Insert(shared, false);
    EXPECT_EQ(first->Count(), 2) << "a list without merging holds it twice";
    EXPECT_EQ(shared->GetRefCount(), 3);
  }
  EXPECT_EQ(deleted, 0) << "the first list still holds it";
  delete first;
  EXPECT_EQ(deleted, 1);
}

TEST(TVKList, IndexIdsAndRemoval) {
  // The list is on the heap because removing objects can use up its nodes. The last Remove returns
  // null, so there is nothing left to delete at the end.
  TVKList* list = new TVKList(nullptr, T_TEST);
  TestObject* x = TestObject::Make(T_TEST, "X");
  TestObject* y = TestObject::Make(T_TEST, "Y");
  TestObject* z = TestObject::Make(T_TEST, "Z");
  list->Insert(x, false);
  list->Insert(y, false);
  list->Insert(z, false);
  EXPECT_EQ(list->GetObjectIdList(), "X,Y,Z");
  EXPECT_EQ((*list)[2], z);
  EXPECT_EQ((*list)[3], nullptr);
  EXPECT_EQ((*list)["Y"], y);
  EXPECT_EQ((*list)["y"], nullptr) << "IDs are matched exactly";
  // The two ends differ: a negative index is an assertion, while index 3 of three objects simply
  // gives null.
  EXPECT_NE(ErrorOf([&] { (*list)[-1]; }).find("tvklist: index >= 0"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { list->Remove(nullptr); }).find("Attempt to remove NULL object"),
            std::string::npos);

  // A list pointer may point into the middle of the chain. DiscardList insists on being called on
  // the head, which GetHeadOfList finds from a later node.
  const TVKList* second = list->GetNext();
  EXPECT_NE(
      ErrorOf([&] { const_cast<TVKList*>(second)->DiscardList(); }).find("this == GetHeadOfList()"),
      std::string::npos);
  EXPECT_EQ(second->GetNext()->GetHeadOfList(), list);

  // X sits in the head node, so the old pointer must be replaced by the returned one. Removing Z,
  // at the tail, keeps Y's node as the head.
  list = list->Remove(x);
  EXPECT_EQ(list, second) << "the second node is the new head";
  EXPECT_EQ(list->GetHeadOfList(), list);
  EXPECT_EQ(list->GetObjectIdList(), "Y,Z");
  list = list->Remove(z);
  list = list->Remove(y);
  EXPECT_EQ(list, nullptr) << "removing the only object";
}

TEST(TVKList, MergingListsTakeOverEqualObjects) {
  int deleted = 0;
  TVKList list(nullptr, T_TEST);
  Counted* kept = new Counted("T1", &deleted);
  Counted* twin = new Counted("T1", &deleted);
  // The setting goes on the twin before the insertion, since the merge deletes the twin and its
  // pointer must not be used afterwards.
  twin->Props().AddProp(pDuration, "5");
  list.Insert(kept, true);
  list.Insert(TestObject::Make(T_TEST, "T2"), true);
  // The twin has the ID of an object already held, so its duration moves to that object and no
  // node is added: the count stays at 2 and the kept object's references at 1.
  list.Insert(twin, true);
  EXPECT_EQ(deleted, 1) << "the inserted twin is merged away";
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(kept->GetRefCount(), 1);
  EXPECT_STREQ(kept->GetPropA(pDuration), "5");
  list.DiscardList();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(deleted, 2);
}

// The new ID is the first word of the proposal, leading blanks skipped, with the lowest free
// number. With "Test 2" held, "Test 5" gives "Test 1"; once that is inserted too, it gives "Test
// 3". The call itself reserves nothing.
TEST(TVKList, UniqueIds) {
  TVKList list(nullptr, T_TEST);
  struct Case {
    const char* id;
    const char* unique;
  };
  list.Insert(TestObject::Make(T_TEST, "Test 2"), false);
  EXPECT_EQ(list.MakeUniqueID("Test 5"), "Test 1");
  list.Insert(TestObject::Make(T_TEST, "Test 1"), false);
  const Case cases[] = {
      {"Test 5", "Test 3"},
      {"System Memory Read", "System 1"},
      {"  Busload", "Busload 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(list.MakeUniqueID(c.id), c.unique) << c.id;
}

// The scenario section is passed over because the pool holds another type. The second T1 section
// is not merged into the first but renamed T11, and the first keeps its duration of 5.
TEST(TVKList, BuildsItsObjectsFromTheSections) {
  TVKBase::RegisterFactory(T_CPUTEST, [](TVKBase* parent) -> TVKBase* {
    return TestObject::Make(T_CPUTEST, nullptr, parent);
  });
  TestRoot root;
  TVKPropSection head(&root.Defs());
  const std::string file = TempFile(
      "build.tkv", "[CPUTest T1]\nduration = \"5\"\n[Scenario S1]\n[CPUTest T2]\n[CPUTest T1]\n");
  head.LoadSettings(file.c_str());
  // The settings are in memory after LoadSettings, so the file can go before the pool is built.
  std::remove(file.c_str());
  TVKPool pool(&root, T_CPUTEST);
  pool.InitList(&head);
  const TVKList* tests = pool.GetChildList();
  EXPECT_EQ(tests->GetObjectIdList(), "T1,T2,T11");
  EXPECT_STREQ((*tests)[0]->GetPropA(pDuration), "5");
  EXPECT_EQ((*tests)[1]->GetParent(), &pool) << "made for the list's owner";
  EXPECT_EQ((*tests)[1]->Status(), TVKBase::st_IDLE) << "the pool initialises its objects";
  // Taking the factory out undoes the registration for later tests and also sets up the next
  // check: a matching section that yields no object is an assertion.
  TVKBase::RegisterFactory(T_CPUTEST, nullptr);
  TVKList none(&root, T_CPUTEST);
  EXPECT_NE(ErrorOf([&] { none.InitList(&head); }).find("tvklist: newObject"), std::string::npos);
}

TEST(TVKPool, ReportAndUniqueIds) {
  TestRoot root;
  TVKPool pool(&root, T_TEST);
  std::ostringstream empty;
  pool.StaticReport(empty);
  EXPECT_EQ(empty.str(), "No Test found\n");

  pool.InsertObject(TestObject::Make(T_TEST, "Busload 1"));
  // The pool renames on insertion: the first word "Busload" is kept and 1 is taken, so this object
  // becomes "Busload 2".
  pool.InsertObject(TestObject::Make(T_TEST, "Busload Generator"));
  EXPECT_EQ(pool.GetChildList()->GetObjectIdList(), "Busload 1,Busload 2");
  std::ostringstream report;
  pool.StaticReport(report);
  EXPECT_EQ(report.str(),
            "Number of Tests :\t2\n\n*** Test #0 ***\nUser Name:\t\t\tBusload 1\n"
            "\n*** Test #1 ***\nUser Name:\t\t\tBusload 2\n");

  // The card is a local object, which works because the pool rejects the wrong type before it
  // takes a reference.
  TestObject card(T_TESTCARD, "C1");
  EXPECT_NE(ErrorOf([&] {
              pool.InsertObject(&card);
            }).find("tvkpool: pObject->GetObjectType() == GetPoolType()"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { pool.InsertObject(nullptr); }).find("pObject && m_childList"),
            std::string::npos);
  pool.DiscardList();
  EXPECT_EQ(pool.GetChildList()->Count(), 0);

  // A number is added even without a clash, so the object must be removed as "Last 1". This
  // empties the list, and the pool must still accept another object.
  pool.InsertObject(TestObject::Make(T_TEST, "Last"));
  pool.RemoveObject(T_TEST, "Last 1");
  ASSERT_NE(pool.GetChildList(), nullptr) << "the pool keeps its list";
  pool.InsertObject(TestObject::Make(T_TEST, "Again"));
  EXPECT_EQ(pool.GetChildList()->GetObjectIdList(), "Again 1");
}

// A scenario running T1 and T2, and a test pool of T1, T2 and T3.
struct Selection {
  // The pool is built with the root's address, so root has to be declared before pool.
  Selection() : pool(&root, T_TEST), scenario(T_SCENARIO, "S1") {
    for (const char* id : {"T1", "T2", "T3"}) {
      TestObject* t = TestObject::Make(T_TEST, id);
      tests.push_back(t);
      // Inserted straight into the list because the pool's own InsertObject would add a number to
      // the IDs, as it turns "Last" into "Last 1".
      const_cast<TVKList*>(pool.GetChildList())->Insert(t, true);
    }
    // The scenario shares these objects with the pool, so each has a reference from both.
    scenario.InsertObject(tests[0]);
    scenario.InsertObject(tests[1]);
  }
  TestRoot root;
  TVKPool pool;
  TestObject scenario;
  // Plain pointers that hold no reference; they stay valid as long as the pool's list keeps the
  // objects.
  std::vector<TVKBase*> tests;
};

// T3 is held by another scenario at first, so nothing is on offer, and an empty offer is a null
// list rather than one with no objects. After the unlock a new selection is made, and that one
// offers T3.
TEST(TVKSelect, OffersTheFreeObjectsNotSelected) {
  Selection s;
  TestObject running(T_SCENARIO, "S2");
  s.tests[2]->Lock(&running, true);
  {
    TVKSelect select(&s.scenario, s.pool.GetChildList());
    EXPECT_EQ(select.GetChildList()->GetObjectIdList(), "T1,T2");
    EXPECT_EQ(select.GetAvailableList(), nullptr);
  }
  s.tests[2]->Unlock();
  TVKSelect select(&s.scenario, s.pool.GetChildList());
  EXPECT_EQ(select.GetAvailableList()->GetObjectIdList(), "T3");
  EXPECT_NE(ErrorOf([&] {
              TVKSelect none(nullptr, s.pool.GetChildList());
            }).find("tvksel: m_listOwner && availableList"),
            std::string::npos);
}

// The selection goes from T1,T2 to T1,T2,T3 and then to T2,T3, while the scenario keeps T1,T2
// until ApplyChanges. Emptying the selection and applying again leaves the scenario with a null
// list.
TEST(TVKSelect, MovesObjectsAndAppliesOnlyOnRequest) {
  Selection s;
  {
    TVKSelect select(&s.scenario, s.pool.GetChildList());
    select.SelectObject(s.tests[2]);
    EXPECT_EQ(select.GetAvailableList(), nullptr) << "the only available object was selected";
    select.UnselectObject(s.tests[0]);
    EXPECT_EQ(select.GetAvailableList()->GetObjectIdList(), "T1");
    EXPECT_EQ(select.GetChildList()->GetObjectIdList(), "T2,T3");
    EXPECT_EQ(s.scenario.GetChildList()->GetObjectIdList(), "T1,T2") << "nothing applied yet";
    select.ApplyChanges();
    EXPECT_EQ(s.scenario.GetChildList()->GetObjectIdList(), "T2,T3");
    select.UnselectObject(s.tests[1]);
    select.UnselectObject(s.tests[2]);
    EXPECT_EQ(select.GetChildList(), nullptr);
    select.ApplyChanges();
  }
  EXPECT_EQ(s.scenario.GetChildList(), nullptr);
  EXPECT_EQ(s.pool.GetChildList()->GetObjectIdList(), "T1,T2,T3") << "no pool object deleted";
  // The selection has left its scope and the scenario is empty, so the one reference left is the
  // pool's. A higher count would mean a leaked reference.
  for (TVKBase* t : s.tests) EXPECT_EQ(t->GetRefCount(), 1);
}

}  // namespace
