// The test-card base: families, the factory and model list, run control,
// the per-run reset, defaults, equality, merging and the debug rules.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapix/cardapix.h"
#include "validation/core/include/tvkcputest.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/tests/cardsupport.h"

namespace {

// The match is exact in case and revision: "t4475a" and T4471A are unknown, though T4475A and
// T4471B have a family. A "_DEEP" variant belongs to the family of its base model.
TEST(TestCard, FamiliesOfModelNames) {
  struct Case {
    const char* model;
    TVKTestCard::ECardType family;
  };
  const Case cases[] = {
      {"T4475A_DEEP", TVKTestCard::CT_PCIX}, {"T4466B", TVKTestCard::CT_PCIX},
      {"T4483A", TVKTestCard::CT_PCI2},      {"T4484A_DEEP", TVKTestCard::CT_PCI2},
      {"T4471B", TVKTestCard::CT_PCI},       {"T4474A", TVKTestCard::CT_PCI},
      {"t4475a", TVKTestCard::CT_UNKNOWN},   {"T4471A", TVKTestCard::CT_UNKNOWN},
      {"", TVKTestCard::CT_UNKNOWN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TVKTestCard::CardTypeFromString(c.model), c.family) << c.model;
}

// The model names of a card library's catalogue.
template <class Entry, class Code>
std::vector<std::string> Catalogue(Code (*count)(uint32_t*), Code (*at)(Entry*, uint32_t)) {
  // Both libraries offer a count call and a call by index of the same shape, so one template reads
  // either. The zero value of the status type means success; a failure is recorded and the reading
  // goes on.
  uint32_t n = 0;
  EXPECT_EQ(count(&n), Code{});
  std::vector<std::string> names;
  for (uint32_t i = 0; i < n; ++i) {
    Entry entry{};
    EXPECT_EQ(at(&entry, i), Code{});
    names.emplace_back(entry.name);
  }
  return names;
}

TEST(TestCard, TheFamilyTableHoldsTheModelsOfBothCatalogues) {
  std::vector<std::string> pcix;
  std::vector<std::string> classic;
  // The table ends at an entry with a null model. CT_PCI and CT_PCI2 models go into one list, as
  // the classic library covers both.
  for (const TVKModelFamily* m = TVKPolicy().modelFamilies; m->model; ++m) {
    (m->family == TVKTestCard::CT_PCIX ? pcix : classic).emplace_back(m->model);
  }
  // Takes its argument by value, so it sorts a copy; the order of table and catalogue does not
  // matter for the comparison.
  auto sorted = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(sorted(pcix), sorted(Catalogue(&VornXGetCardTypeCount, &VornXGetCardTypeAtIndex)));
  // The classic library's models but those the suite does not support, and
  // the second family's T4484A the simulated library does not make.
  std::vector<std::string> expected;
  for (const std::string& name : Catalogue(&VornGetCardTypeCount, &VornGetCardTypeAtIndex)) {
    if (name != "T4471A") expected.push_back(name);
  }
  expected.insert(expected.end(), {"T4484A", "T4484A_DEEP"});
  EXPECT_EQ(sorted(classic), sorted(expected));
}

// Two failures are told apart: T9999X belongs to no family, while T4475A has a family for which no
// driver is registered yet. After registration, T4481B reaches the PCI-X factory through its
// family.
TEST(TestCard, NewMakesTheDriverOfTheFamily) {
  CardRoot root;
  EXPECT_EQ(ErrorOf([&] { TVKTestCard::New(&root, "T9999X"); }),
            "Card not found: Unknown model T9999X");
  EXPECT_EQ(ErrorOf([&] { TVKTestCard::New(&root, "T4475A"); }),
            "Card not found: No driver for model T4475A");
  TVKTestCard::RegisterModelFactory(TVKTestCard::CT_PCIX,
                                    [](TVKBase* parent, const BString&) -> TVKTestCard* {
                                      return new FakeCard(parent, TVKTestCard::CT_PCIX);
                                    });
  TVKList list(&root, T_TESTCARD);
  TVKTestCard* card = TVKTestCard::New(&root, "T4481B");
  // The list takes over the new card and deletes it at the end of the test.
  list.Insert(card, false);
  EXPECT_EQ(card->CardType(), TVKTestCard::CT_PCIX);
  EXPECT_EQ(card->GetParent(), &root);
  // The registration is shared by the whole process and would change what later tests get from
  // New.
  TVKTestCard::RegisterModelFactory(TVKTestCard::CT_PCIX, nullptr);
}

TEST(TestCard, ModelListLeavesOutUnsupportedClassicModels) {
  const auto list = TVKTestCard::GetModelList();
  // The checks below read through the pointer, so the test must end here if there is no list.
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  for (const v_param_stringlisttype* e = list.get(); e->name; ++e) names.push_back(e->name);
  EXPECT_EQ(names.size(), 12u + 10u)
      << "the classic library's 13 but T4471A, and every PCI-X model";
  EXPECT_EQ(std::count(names.begin(), names.end(), "T4471A"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "T4471B"), 1);
  for (const char* pcix : {"T4475A", "T4475B_DEEP", "T4481A", "T4466B", "T4467A"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), pcix), 1) << pcix;
  }
  // The entry with the null name that ends the list also has value 0. It follows the 12 classic
  // and 10 PCI-X names, at index 22.
  EXPECT_EQ(list[names.size()].value, 0);
  // One failing catalogue call must give no list at all, not a shorter one. The reset afterwards
  // takes the injected fault out for later tests.
  cardasim_fault("VornGetCardTypeAtIndex", B_ERR_RANGE);
  EXPECT_FALSE(TVKTestCard::GetModelList()) << "a failing library gives no list";
  cardasim_reset();
}

// The observer starts first and stops last, so it covers all the traffic; the master starts last
// and stops first. The stop order is no exact mirror: performance stops before trace memory
// although it also started before it. An excluded card calls no unit and keeps its state.
TEST(TestCard, RunStartsTheUnitsCheckerFirstAndStopEndsTrafficFirst) {
  CardRoot root;
  FakeCard card(&root);
  card.Run();
  EXPECT_EQ(card.Status(), TVKBase::st_RUNNING);
  card.Stop();
  const std::vector<std::string> expected = {
      "ObserverRun", "PerformanceRun", "TracememoryRun",  "TargetRun",       "MasterRun",
      "MasterStop",  "TargetStop",     "PerformanceStop", "TracememoryStop", "ObserverStop"};
  EXPECT_EQ(card.m_calls, expected);
  EXPECT_EQ(card.Status(), TVKBase::st_STOPPED);

  FakeCard excluded(&root);
  excluded.SetState(TVKBase::st_EXCLUDED);
  excluded.Run();
  EXPECT_TRUE(excluded.m_calls.empty());
  EXPECT_EQ(excluded.Status(), TVKBase::st_EXCLUDED);
}

// The fields are first set to leftovers of an earlier run, so a value that PrepareRun fails to
// reset shows up. The use flags are the exception: they follow the card's settings, and one
// without a setting keeps its value.
TEST(TestCard, PreparationResetsTheRunAndDropsTheChildren) {
  CardRoot root;
  FakeCard card(&root);
  card.Props()[pUseMaster] = false;
  card.m_useUnit[TVKTestCard::u_OBSERVER] = true;
  card.m_unitArmed[TVKTestCard::u_TARGET] = true;
  card.m_compareErrors = 4;
  card.m_masterAborts = 2;
  card.m_masterMode = TVKTestCard::mm_WRC;
  // The child is there to be dropped: PrepareRun must leave the card with no child list.
  card.InsertObject(new TVKCPUTest(&card, nullptr, card.GetBuffer()));
  card.PrepareRun();
  EXPECT_EQ(card.GetChildList(), nullptr);
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_MASTER]) << "from use.master";
  EXPECT_TRUE(card.m_useUnit[TVKTestCard::u_OBSERVER]) << "no use.observer: the flag stays";
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_TARGET]);
  EXPECT_EQ(card.m_compareErrors, 0);
  EXPECT_EQ(card.m_masterAborts, 0);
  EXPECT_EQ(card.m_masterMode, TVKTestCard::mm_NONE);
}

// The reported flag is cleared only when the trace memory unit is armed, so the first Run leaves
// it set and the second clears it.
TEST(TestCard, TracememoryRunClearsTheReportedTriggerWhenArmed) {
  CardRoot root;
  FakeCard card(&root);
  card.m_triggerReported = true;
  card.Run();
  EXPECT_TRUE(card.m_triggerReported) << "not armed";
  card.m_unitArmed[TVKTestCard::u_TRACEMEMORY] = true;
  card.Run();
  EXPECT_FALSE(card.m_triggerReported);
}

// Half of 2097152 is 1048576. A card whose memory size was not set gets 0, and an excluded card is
// left without the setting at all.
TEST(TestCard, DefaultPutsTheMasterInTheMiddleOfTheDataMemory) {
  CardRoot root;
  FakeCard card(&root);
  card.m_dataMemSize = 2097152;
  card.Default();
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pMasterAddressInternal]), 1048576u);
  EXPECT_STREQ(card.Props()[pUseMaster], "True") << "with the card defaults";
  FakeCard plain(&root);
  plain.Default();
  EXPECT_EQ(static_cast<uint32_t>(plain.Props()[pMasterAddressInternal]), 0u);
  FakeCard excluded(&root);
  excluded.SetState(TVKBase::st_EXCLUDED);
  excluded.Default();
  EXPECT_FALSE(excluded.CheckProp(pMasterAddressInternal));
}

// The comparison is not symmetric: the left card supplies the ports, the right one the identifier
// and connection settings. With "Connection", USB port 1 matches the left card's port and port 2
// does not; with "model" the port number no longer counts. The last check passes without ports on
// the left because equal IDs are enough.
TEST(TestCard, EqualityByIdOrByConnection) {
  CardRoot root;
  FakeCard found(&root);
  found.AddPort("USB", 1);
  FakeCard other(&root);
  other.SetID("Other");
  EXPECT_TRUE(found == other) << "no identifier setting: equal";
  other.Props()[pIdentifier] = "Connection";
  EXPECT_FALSE(found == other) << "by connection without connection.port";
  other.Props()[pConnectionPort] = "USB";
  other.Props()[pConnectionPortnum] = 1u;
  EXPECT_TRUE(found == other);
  other.Props()[pConnectionPortnum] = 2u;
  EXPECT_FALSE(found == other);
  other.Props()[pIdentifier] = "model";
  EXPECT_TRUE(found == other);
  EXPECT_FALSE(other == found) << "a card without ports is never equal to another";
  FakeCard same(&root);
  EXPECT_TRUE(same == found) << "same ID";
}

TEST(TestCard, AKnownCardNeverMergesIntoAnUnknownOne) {
  CardRoot root;
  TVKList list(&root, T_TESTCARD);
  FakeCard* unknown = NewCard(&root);
  list.Insert(unknown, true);
  FakeCard* known = NewCard(&root, TVKTestCard::CT_PCIX);
  EXPECT_EQ(ErrorOf([&] { list.Insert(known, true); }),
            "Fatal Error: Cannot merge unknown testcards any more!");
  // The refused insertion did not take the card over, so the test still owns it and must delete
  // it.
  delete known;
  FakeCard* second = NewCard(&root);
  second->Props()[pUseTarget] = false;
  // This card is merged into the first and deleted, so it must not be used after this call; its
  // use.target setting is read from the first card instead.
  list.Insert(second, true);
  EXPECT_EQ(list.Count(), 1) << "merged";
  EXPECT_STREQ(unknown->Props()[pUseTarget], "False");
}

// The count of 9 covers indices 0 to 8, and the last entry is an end mark with a null name and an
// empty description. Index 9 is an assertion for reading and for setting.
TEST(TestCard, DebugRulesAndTheBaseAnswers) {
  CardRoot root;
  FakeCard card(&root);
  EXPECT_EQ(card.GetRuleCount(), 9u);
  EXPECT_STREQ(card.GetRule(0).name, "DEBUG RULE 0");
  EXPECT_EQ(card.GetRule(8).name, nullptr);
  EXPECT_FALSE(card.GetRule(8).enabled);
  EXPECT_EQ(card.GetRuleDescription(8), "");
  EXPECT_EQ(card.GetRuleDescription(7), "DEBUG RULE 7");
  card.SetRule(3, true);
  FakeCard other(&root);
  EXPECT_TRUE(other.GetRule(3).enabled) << "one table for every card";
  // The rules are shared by all cards, so the change has to be undone or it would reach later
  // tests.
  card.SetRule(3, false);
  const std::string beyond = ErrorOf([&] { card.GetRule(9); });
  // Only the beginning is compared, because the message goes on with a source line number that
  // changes with edits.
  EXPECT_EQ(beyond.rfind("Assertion failed testcard: dwIndex < SIZE_OF_dbgOnly line ", 0), 0u)
      << beyond;
  EXPECT_NE(ErrorOf([&] { card.SetRule(9, true); }), "no error");

  EXPECT_EQ(card.Ping(), "*** Ping is not available here ***");
  BString text;
  EXPECT_FALSE(card.CheckZQT(0, &text));
  EXPECT_EQ(text, "<empty>");
  EXPECT_EQ(card.CardType(), TVKTestCard::CT_UNKNOWN);
}

// The base's own answer of GetAddress, through a card that keeps it.
class PlainCard : public TVKTestCard {
 public:
  explicit PlainCard(TVKBase* parent) : TVKTestCard(parent) {}
  ~PlainCard() override = default;
  using TVKTestCard::m_useUnit;
};

TEST(TestCard, TheBaseHasNoTargetWindow) {
  CardRoot root;
  PlainCard card(&root);
  BAddress address;
  EXPECT_EQ(card.GetAddress(BAddress::as_MEM, -1, address), -1) << "target not used";
  // The flag can be set from here because PlainCard makes the member public. With the target in
  // use, the base gets past its early answer of -1 and throws, so a card type that uses its target
  // needs its own GetAddress.
  card.m_useUnit[TVKTestCard::u_TARGET] = true;
  EXPECT_NE(ErrorOf([&] { card.GetAddress(0, -1, address); }).find("You should never be here"),
            std::string::npos);
}

}  // namespace
