// perf's test-card base: families, the model list, identity of stored cards
// and what a card without a driver does.
#include <iterator>
#include <map>

#include "perfmon/tests/fixture.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

class TestCard : public PerfTest {};

// A card read from the settings, without a driver's ports.
class StoredCard : public TVKTestCard {
 public:
  explicit StoredCard(TVKBase* parent) : TVKTestCard(parent) {}
};

TEST_F(TestCard, FamiliesAreKnownByTheExactModelName) {
  // The whole name decides: T4474A_DEEP has a family, while New refuses the shorter T4474A with an
  // error naming it.
  const struct {
    const char* model;
    TVKTestCard::ECardType family;
  } cases[] = {{"T4474A_DEEP", TVKTestCard::CT_PCI},
               {"T4484A", TVKTestCard::CT_PCI2},
               {"T4466A_DEEP", TVKTestCard::CT_PCIX},
               {"t4475a", TVKTestCard::CT_UNKNOWN},
               {"", TVKTestCard::CT_UNKNOWN}};
  for (const auto& c : cases)
    EXPECT_EQ(TVKTestCard::CardTypeFromString(c.model), c.family) << c.model;
  EXPECT_EQ(ErrorOf([&] { TVKTestCard::New(&Pool(), "T4474A"); }),
            "Card not found: Unknown model T4474A");
}

TEST_F(TestCard, TheModelListHoldsTheFourModelsPerfDrives) {
  const auto list = TVKTestCard::GetModelList();
  std::vector<std::string> names;
  // An entry with a null name ends the list. The names are copied and sorted, so the order in
  // which the list gives them does not matter.
  for (int i = 0; list[i].name; ++i) names.emplace_back(list[i].name);
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {"T4475A_DEEP", "T4475B_DEEP", "T4481A", "T4481B"};
  EXPECT_EQ(names, expected);
  // When the card library cannot give its number of card types, the list is still usable: its
  // first entry is already the end mark.
  cardsim_fault("VornXGetCardTypeCount", VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TVKTestCard::GetModelList()[0].name, nullptr);
}

TEST_F(TestCard, TheModelsPerfKnowsAreTheCardLibrarysAsItNamesThem) {
  // Maps each model name of the card library to its hardware code, for the comparisons with perf's
  // own tables below.
  std::map<std::string, uint32_t> catalogue;
  uint32_t count = 0;
  ASSERT_EQ(VornXGetCardTypeCount(&count), VX_OK);
  for (uint32_t i = 0; i < count; ++i) {
    vx_param_stringlisttype entry{};
    ASSERT_EQ(VornXGetCardTypeAtIndex(&entry, i), VX_OK);
    catalogue[entry.name] = entry.value;
  }
  // The PCI-X family: the library's models, and a deep T4466A it does not make.
  for (const TVKModelFamily* m = TVKPolicy().modelFamilies; m->model; ++m) {
    if (m->family == TVKTestCard::CT_PCIX && std::string(m->model) != "T4466A_DEEP") {
      EXPECT_EQ(catalogue.count(m->model), 1u) << m->model;
    }
  }
  // Models are placed on ports 1, 2, 3 and so on in table order. The scan may then return its
  // records in any order, as portnum - 1 leads back to the model: port 3 belongs to
  // kDrivenModels[2].
  uint32_t portnum = 1;
  for (const DrivenModel& model : kDrivenModels) {
    ASSERT_EQ(catalogue.count(model.name), 1u) << model.name;
    EXPECT_EQ(DrivenHardwareCode(model), catalogue[model.name]) << model.name;
    Place(portnum++, model.name, static_cast<vx_hwtype>(catalogue[model.name]));
  }
  vx_device_data* records = nullptr;
  ASSERT_EQ(VornXPortScan(&count, &records), VX_OK);
  // count now holds the number of scanned records. It must match the table before the loop uses
  // the port numbers as indexes.
  ASSERT_EQ(count, std::size(kDrivenModels));
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(records[i].family, kDrivenModels[records[i].portnum - 1].family) << records[i].model;
  }
}

TEST_F(TestCard, AStoredCardIsTheScannedOneWhenTheFieldItIsIdentifiedByAgrees) {
  Place(1, "SERIAL-A");
  Place(2, "SERIAL-B");
  Pool().FileLoad(nullptr, false);
  ASSERT_EQ(Pool().Count(), 2);
  const TVKTestCard& a = *Pool().At(0);
  const TVKTestCard& b = *Pool().At(1);
  // The stored card mixes the two placed ones: the connection of the first and the serial number
  // of the second. Each identifier setting therefore gives a different answer, and a comparison by
  // the wrong field shows up.
  StoredCard stored(&Pool());
  stored.GetPropA(pCardModel) = "T4475A_DEEP";
  stored.GetPropA(pCardSerialnumber) = "SERIAL-B";
  stored.GetPropA(pConnectionPort) = "USB";
  stored.GetPropA(pConnectionPortnum) = "1";
  // The qualified calls below run TVKTestCard's own comparison even where the scanned card's class
  // overrides it, and the reference hands over the stored card as a plain TVKBase.
  const TVKBase& base = stored;
  EXPECT_TRUE(a.TVKTestCard::operator==(base)) << "by connection: USB 1 is the first card";
  EXPECT_FALSE(b.TVKTestCard::operator==(base));
  Pool().GetPropA(pIdentifier) = "Serial Number";
  EXPECT_FALSE(a.TVKTestCard::operator==(base)) << "another card's serial number";
  EXPECT_TRUE(b.TVKTestCard::operator==(base));
  // By model the first card matches again, although the serial number still differs. Only the
  // chosen field is compared.
  Pool().GetPropA(pIdentifier) = "model";
  EXPECT_TRUE(a.TVKTestCard::operator==(base));
}

TEST_F(TestCard, WithoutADriverACardAnswersItsDefaults) {
  Pool().FileLoad(nullptr, true);
  TVKTestCard& card = Selected();
  // Naming the class in the call bypasses any override in the selected card's class, so these
  // checks reach the base's own answers.
  const STvkProtRule rule = card.TVKTestCard::GetRule(7);
  EXPECT_STREQ(rule.name, "DEBUG RULE 7");
  EXPECT_FALSE(rule.enabled);
  // The base keeps the changed flag, so a later GetRule sees it. Valid indexes are 0 to 7, and
  // index 8 already fails the assertion.
  card.TVKTestCard::SetRule(7, true);
  EXPECT_TRUE(card.TVKTestCard::GetRule(7).enabled);
  EXPECT_EQ(card.TVKTestCard::GetRuleCount(), 8u);
  // The message goes on with a line number, so only its beginning is compared: rfind with position
  // 0 returns 0 just when the text starts with the prefix.
  EXPECT_EQ(ErrorOf([&] {
              card.TVKTestCard::GetRule(8);
            }).rfind("Assertion failed testcard: dwIndex < SIZE_OF_dbgOnly line ", 0),
            0u);
  EXPECT_EQ(card.TVKTestCard::Ping(), "*** Ping is not available here ***");
  EXPECT_TRUE(card.TVKTestCard::HasPort("any", -1));
  EXPECT_FALSE(card.TVKTestCard::HasPort("any", 0));
  EXPECT_EQ(ErrorOf([&] { card.ObserverTestSetup(); }),
            "Card Error: Observer is excluded from run");
}

}  // namespace
