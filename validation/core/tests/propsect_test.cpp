/*
 * Checks the chain of sections through which objects' settings are stored and found again. The
 * head belongs to the root object; other objects get sections after it, told apart by type and ID.
 * Update() and CheckIn() write an object's values into a section and CheckOut() reads them back;
 * Update() and CheckOut() leave the section bound to its owner, while CheckIn() normally frees it
 * for the next object of that type. The tests follow this binding, as it decides which section an
 * object gets.
 */
#include "validation/core/include/propsect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "service/berr.h"
#include "validation/core/tests/testsupport.h"

namespace {

// A chain over a root object's definitions, its sections made by objects.
class Chain : public ::testing::Test {
 protected:
  // Lists the sections after the head; the head itself is checked directly.
  std::vector<std::string> Ids() { return SectionIds(head_); }
  TestObject root_{T_TVK};
  // Declared after root_, whose definitions it points to: members are built in this order and
  // destroyed in reverse.
  TVKPropSection head_{&root_.Defs()};
};

TEST_F(Chain, UpdateMakesUniqueSectionsAndRenamesTheirOwners) {
  TestObject a(T_TEST, "X"), b(T_TEST, "X"), card(T_TESTCARD, "X"), c(T_SCENARIO, "");
  // IDs must be unique over all types, so the card becomes X2 although no other card exists. An
  // empty ID is replaced by the type's name and a number.
  for (TestObject* o : {&a, &b, &card, &c}) head_.Update(o, o->Props());
  EXPECT_EQ(Ids(),
            (std::vector<std::string>{"Test X", "Test X1", "Testcard X2", "Scenario Scenario0"}));
  EXPECT_STREQ(b.GetID(), "X1") << "the owner follows its section";
  EXPECT_STREQ(card.GetID(), "X2");
  EXPECT_EQ(head_.GetOwner(), nullptr) << "only a root object binds the head";

  a.Props()[pDuration] = "90";
  head_.Update(&a, a.Props());
  // No Update() follows, so the new ID shows that a bound section takes it from its owner.
  a.SetID("Renamed");
  EXPECT_EQ(Ids().front(), "Test Renamed") << "a bound section follows its owner's ID";
  EXPECT_TRUE(head_.GetNext()->Exists(pDuration));
  EXPECT_EQ(head_.Count(T_TEST), 2u);
  EXPECT_EQ(head_.GetNext()->GetNext()->Count(T_TEST), 1u) << "counted from that section on";
  EXPECT_TRUE(head_.SectionExists(T_SCENARIO));
  EXPECT_FALSE(head_.SectionExists(T_POOL));
}

TEST_F(Chain, CheckOutBindsTheFirstFreeSectionOfTheType) {
  TestObject w1(T_TEST, "T1"), w2(T_TEST, "T2");
  w1.Props()[pDuration] = "11";
  w2.Props()[pDuration] = "22";
  head_.CheckIn(&w1, w1.Props());
  head_.CheckIn(&w2, w2.Props());
  EXPECT_EQ(head_.GetNext()->GetOwner(), nullptr) << "checked in: free again";

  TestObject r1(T_TEST), r2(T_TEST), r3(T_TEST), card(T_TESTCARD);
  r1.Props()[pSize] = "5";
  // No section of this type exists, so the call returns false and the card keeps its ID.
  EXPECT_FALSE(head_.CheckOut(&card, card.Props()));
  EXPECT_STREQ(card.GetID(), "Testcard");
  ASSERT_TRUE(head_.CheckOut(&r1, r1.Props()));
  EXPECT_STREQ(r1.GetID(), "T1");
  EXPECT_STREQ(r1.Props()[pDuration], "11") << "the file's values replace the object's";
  EXPECT_STREQ(r1.Props()[pSize], "5") << "keys the section lacks stay";
  ASSERT_TRUE(head_.CheckOut(&r2, r2.Props()));
  EXPECT_STREQ(r2.GetID(), "T2");
  // Both test sections are bound by now, to r1 and r2, so a third object gets none.
  EXPECT_FALSE(head_.CheckOut(&r3, r3.Props()));
  ASSERT_TRUE(head_.CheckOut(&r1, r1.Props())) << "an object finds its own section again";
  EXPECT_STREQ(r1.GetID(), "T1");

  // Looks at unbound sections only, so it finds nothing until r2 is checked in. The last argument
  // is how many matches to skip: 0 gives the first, and 1 finds nothing because just one is free.
  EXPECT_EQ(head_.FreeSectionPropSearch(T_TEST, pDuration, 0), nullptr);
  head_.CheckIn(&r2, r2.Props());
  EXPECT_EQ(head_.FreeSectionPropSearch(T_TEST, pDuration, 0), head_.GetNext()->GetNext());
  EXPECT_EQ(head_.FreeSectionPropSearch(T_TEST, pDuration, 1), nullptr);
  EXPECT_EQ(head_.FreeSectionPropSearch(T_TEST, pSize, 0), nullptr);
}

TEST_F(Chain, TheRootBindsTheHead) {
  root_.Props()[pTitle] = "Setup";
  // Succeeds on a head that nobody has filled yet.
  ASSERT_TRUE(head_.CheckOut(&root_, root_.Props()));
  EXPECT_STREQ(root_.GetID(), "TVK") << "the head's empty ID renames nothing";
  head_.Update(&root_, root_.Props());
  EXPECT_EQ(head_.GetOwner(), &root_);
  EXPECT_STREQ(head_.GetID(), "TVK");
  EXPECT_STREQ(head_[pTitle], "Setup");
  EXPECT_EQ(head_.GetNext(), nullptr);

  // A second root finds the head bound and gets a section of its own behind it.
  TestObject other(T_TVK, "Other");
  head_.CheckIn(&other, other.Props());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"TVK Other"})) << "the head is taken";
  head_.CheckIn(&root_, root_.Props());
  EXPECT_EQ(head_.GetOwner(), nullptr);

  TestObject fresh(T_TVK);
  TVKPropSection free{&fresh.Defs()};
  // Differs from the check-in above: there the head was already bound to its owner and was freed,
  // here it was free and becomes bound.
  free.CheckIn(&fresh, fresh.Props());
  EXPECT_EQ(free.GetOwner(), &fresh) << "a free head taken by CheckIn stays bound";
}

TEST_F(Chain, RemovingSections) {
  TestObject a(T_TEST, "A"), b(T_TEST, "B"), c(T_SCENARIO, "C");
  for (TestObject* o : {&a, &b, &c}) head_.CheckIn(o, o->Props());
  head_[pTitle] = "x";

  EXPECT_EQ(head_.RemoveSection(T_SCENARIO, "A"), &head_) << "type and ID must both match";
  EXPECT_EQ(head_.RemoveSection(T_TEST, "B"), &head_);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Test A", "Scenario C"}));
  TVKPropSection* first = head_.GetNext();
  // Removing the section it is called on returns the one that moves up, so a loop must go on from
  // the result and not from the old pointer.
  TVKPropSection* standing = first->RemoveSection(T_TEST, "A");
  EXPECT_EQ(standing, head_.GetNext()) << "the next one takes its place";
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Scenario C"}));
  EXPECT_EQ(head_.GetNext()->GetHeadOfList(), &head_);

  head_.Update(&root_, root_.Props());
  // The head can't leave the chain, so it is emptied, unbound and given a fixed ID, while the
  // sections after it stay.
  EXPECT_EQ(head_.RemoveSection(T_TVK, "TVK"), &head_);
  EXPECT_EQ(head_.Count(), 0u);
  EXPECT_EQ(head_.GetOwner(), nullptr);
  EXPECT_STREQ(head_.GetID(), "disowned head section");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Scenario C"}));

  EXPECT_EQ(ErrorOf([&] { head_.GetNext()->DiscardAllSections(); }),
            "Assertion failed propsect: this == GetHeadOfList() line 202");
  // Gives the head a value again, so that the count of 0 below shows it was cleared.
  head_[pTitle] = "y";
  head_.DiscardAllSections();
  EXPECT_EQ(head_.GetNext(), nullptr);
  EXPECT_EQ(head_.Count(), 0u);
  EXPECT_STREQ(head_.GetID(), "disowned head section") << "the ID stays";
}

TEST_F(Chain, ANullOwnerIsAnAssertion) {
  // A valid set of values, so the missing owner is the one thing the three calls can object to.
  TVKProp props(&root_.Defs());
  EXPECT_EQ(ErrorOf([&] { head_.CheckOut(nullptr, props); }),
            "Assertion failed propsect: owner line 439");
  EXPECT_EQ(ErrorOf([&] { head_.Update(nullptr, props); }),
            "Assertion failed propsect: NULL != owner line 474");
  EXPECT_EQ(ErrorOf([&] { head_.CheckIn(nullptr, props); }),
            "Assertion failed propsect: owner != NULL line 512");
}

}  // namespace
