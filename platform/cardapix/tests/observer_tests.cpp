// The protocol observer over rules the simulated bus breaks.
#include <string>
#include <vector>

#include "platform/cardapix/tests/fixture.h"

namespace {

class Observer : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    h_ = open_offline();
  }
  struct Seen {
    uint32_t first, accumulated, status;
    bool operator==(const Seen&) const = default;
  };
  Seen seen(vx_obsruletype rule) const {
    Seen s{9, 9, 9};
    EXPECT_EQ(VornXObsFirstErrorGet(h_, rule, &s.first), VX_OK);
    EXPECT_EQ(VornXObsAccuErrorGet(h_, rule, &s.accumulated), VX_OK);
    EXPECT_EQ(VornXStatusRead(h_, VX_STAT_OBS_ERR, &s.status), VX_OK);
    return s;
  }
  void mask(vx_obsruletype rule, uint32_t on) const {
    ASSERT_EQ(VornXObsMaskSet(h_, rule, on), VX_OK);
    ASSERT_EQ(VornXObsProg(h_), VX_OK);
  }
  int h_ = 0;
};

TEST_F(Observer, TheCardSeesWhatItsProgrammedMasksLetThrough) {
  ASSERT_EQ(cardsim_obs_violate(h_, 12, true), VX_OK);
  ASSERT_EQ(cardsim_obs_violate(h_, 40, false), VX_OK);
  EXPECT_EQ(seen(12), (Seen{1, 1, 1})) << "the first rule broken";
  EXPECT_EQ(seen(40), (Seen{0, 1, 1}));
  EXPECT_EQ(seen(3), (Seen{0, 0, 1}));

  // A mask in the library copy alone changes nothing on the card.
  ASSERT_EQ(VornXObsMaskSet(h_, 12, 1), VX_OK);
  EXPECT_EQ(seen(12), (Seen{1, 1, 1}));
  // Programmed: the single violation is over, the masked rule goes unseen.
  ASSERT_EQ(VornXObsProg(h_), VX_OK);
  EXPECT_EQ(seen(40), (Seen{0, 0, 0}));
  EXPECT_EQ(seen(12), (Seen{0, 0, 0}));
  // The bus still breaks it: unmasked, it is seen again.
  mask(12, 0);
  EXPECT_EQ(seen(12), (Seen{1, 1, 1}));
  // Clearing the error status clears only what does not happen again.
  ASSERT_EQ(cardsim_obs_violate(h_, 40, false), VX_OK);
  ASSERT_EQ(VornXStatusClear(h_, VX_STAT_OBS_ERR), VX_OK);
  EXPECT_EQ(seen(40), (Seen{0, 0, 1}));
  EXPECT_EQ(seen(12), (Seen{1, 1, 1}));
  // The hook and a board reset end the bus's violations.
  ASSERT_EQ(cardsim_obs_error_clear(h_), VX_OK);
  EXPECT_EQ(seen(12), (Seen{0, 0, 0}));
  ASSERT_EQ(cardsim_obs_violate(h_, 12, true), VX_OK);
  ASSERT_EQ(VornXBoardReset(h_), VX_OK);
  EXPECT_EQ(seen(12), (Seen{0, 0, 0}));
}

TEST_F(Observer, TheFirstErrorIsTheEarliestRuleTheCardSees) {
  ASSERT_EQ(cardsim_obs_violate(h_, 30, true), VX_OK);
  ASSERT_EQ(cardsim_obs_violate(h_, 12, true), VX_OK);
  ASSERT_EQ(cardsim_obs_violate(h_, 30, false), VX_OK) << "breaking it again keeps its place";
  EXPECT_EQ(seen(30).first, 1u);
  EXPECT_EQ(seen(12).first, 0u);
  mask(30, 1);
  EXPECT_EQ(seen(12), (Seen{1, 1, 1}));
  EXPECT_EQ(seen(30), (Seen{0, 0, 1}));
  const char* text = nullptr;
  ASSERT_EQ(VornXObsStatusGet(h_, &text), VX_OK);
  EXPECT_STREQ(text, "protocol error: FRAME# rule 1");
}

// A status poll of the validation driver: rules seen count, and a rule seen in three polls is
// masked on the card, which then stops reporting it.
TEST_F(Observer, ARuleMaskedAfterThreePollsIsNoLongerReported) {
  ASSERT_EQ(cardsim_obs_violate(h_, 12, true), VX_OK);
  int count = 0;
  std::vector<uint32_t> status;
  for (int poll = 0; poll < 5; ++poll) {
    uint32_t obs = 0, accu = 0, first = 0, masked = 0;
    ASSERT_EQ(VornXStatusRead(h_, VX_STAT_OBS_ERR, &obs), VX_OK);
    status.push_back(obs);
    if (obs == 0) continue;
    ASSERT_EQ(VornXObsRead(h_), VX_OK);
    ASSERT_EQ(VornXObsAccuErrorGet(h_, 12, &accu), VX_OK);
    ASSERT_EQ(VornXObsFirstErrorGet(h_, 12, &first), VX_OK);
    ASSERT_EQ(VornXObsMaskGet(h_, 12, &masked), VX_OK);
    if ((accu || first) && ++count >= 3) {
      ASSERT_EQ(VornXObsMaskSet(h_, 12, 1), VX_OK);
    }
    ASSERT_EQ(VornXObsProg(h_), VX_OK);
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(status, (std::vector<uint32_t>{1, 1, 1, 0, 0}));
}

TEST_F(Observer, RuleTextsAndRefusals) {
  const char* text = nullptr;
  ASSERT_EQ(VornXObsRuleInfoGet(h_, 12, VX_OBSINFO_NAME, &text), VX_OK);
  EXPECT_STREQ(text, "FRAME# rule 1");
  ASSERT_EQ(VornXObsRuleInfoGet(h_, 12, VX_OBSINFO_TEXT, &text), VX_OK);
  EXPECT_STREQ(text, "FRAME_1: FRAME# asserted again without an idle clock between transactions");
  ASSERT_EQ(VornXObsRuleInfoGet(h_, 12, 2, &text), VX_OK);
  EXPECT_STREQ(text, "bit 12");
  // Every rule says what breaks it.
  for (uint32_t i = 0; i < 57; ++i) {
    vx_obsruletype rule = 0;
    ASSERT_EQ(VornXObsRuleGet(h_, i, &rule), VX_OK);
    ASSERT_EQ(VornXObsRuleInfoGet(h_, rule, VX_OBSINFO_TEXT, &text), VX_OK);
    EXPECT_GT(std::string(text).size(), std::string(": ").size() + 12) << i;
  }
  EXPECT_EQ(VornXObsRuleInfoGet(h_, 57, VX_OBSINFO_TEXT, &text), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXObsRuleInfoGet(h_, 12, VX_OBSINFO_TEXT, nullptr), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXLastErrorGet(h_), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXObsRuleInfoGet(VX_NO_HANDLE, 12, VX_OBSINFO_TEXT, &text), VX_ERR_INVALID_HANDLE);

  EXPECT_EQ(cardsim_obs_violate(h_, 57, true), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(cardsim_obs_violate(VX_NO_HANDLE, 12, true), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(seen(12), (Seen{0, 0, 0})) << "refusals break nothing";
}

}  // namespace
