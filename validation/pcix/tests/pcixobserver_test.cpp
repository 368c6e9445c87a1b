/*
 * Checks the protocol observer from its rule settings to the polling of errors. A rule's mask
 * exists three times: in the settings, in the card object's m_ruleMask and in the library. GetRule
 * and SetRule work on the settings, ObserverSetup carries them to the other two, and UpdateStatus
 * may mask a rule in those two during a run. A set bit means masked; rule i is bit i % 32 of word
 * i / 32.
 */
#include <string>

#include "platform/cardapix/cardsim.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixObserver : public PcixTest {
 protected:
  // A prepared card with the observer set up, running.
  TestPcixCard& Observing() {
    m_root.m_stopOnError = false;
    TestPcixCard& card = Prepared(false);
    // Leaves the trace memory out, so that the polls deal with the observer.
    card.m_unitArmed[TVKTestCard::u_TRACEMEMORY] = false;
    card.ObserverSetup();
    // Set by hand, since no run is started here.
    card.SetState(TVKBase::st_RUNNING);
    card.Log().GetString();
    return card;
  }
  // What the poll wrote to the card's log since the last call.
  std::string Poll(TestPcixCard& card) {
    // GetString() returns the whole log, so the length before the poll marks where the new text
    // begins.
    const std::string before(card.Log().GetString());
    card.UpdateStatus();
    return std::string(card.Log().GetString()).substr(before.size());
  }
  static uint32_t Masked(int h, uint32_t rule) {
    uint32_t mask = 0;
    VornXObsMaskGet(h, rule, &mask);
    return mask;
  }
};

TEST_F(PcixObserver, TheRulesComeFromTheCardAndTheirMasksFromTheSettings) {
  TestPcixCard& card = Offline();
  card.Default();
  // Rules count from 0, so 56 is the last one and 57 the first that does not exist.
  EXPECT_EQ(card.GetRuleCount(), 57u);
  const STvkProtRule parity = card.GetRule(35);
  EXPECT_STREQ(parity.name, "PAR_3");
  EXPECT_TRUE(parity.enabled);
  EXPECT_EQ(std::string(card.GetRuleDescription(35)), "Parity rule 3");
  card.Props()[pRuleMaskHi] = 8u;  // bit 35
  EXPECT_FALSE(card.GetRule(35).enabled);
  EXPECT_TRUE(card.GetRule(34).enabled);
  // Enabling clears the rule's bit: 35 - 32 = 3, so the 8 in the high word becomes 0.
  card.SetRule(35, true);
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskHi]), 0u);
  // Disabling sets it: rule 3 is bit 3 of the low word, 1 << 3 = 8.
  card.SetRule(3, false);
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskLo]), 8u);
  EXPECT_FALSE(card.GetRule(3).enabled);
  EXPECT_EQ(Calls("VornXObsMaskSet").size(), 0u) << "only the settings change";
}

TEST_F(PcixObserver, AnUnknownRuleIsNotAvailable) {
  TestPcixCard& card = Offline();
  card.Default();
  const STvkProtRule none = card.GetRule(57);
  EXPECT_STREQ(none.name, "Not available");
  EXPECT_FALSE(none.enabled);
  EXPECT_EQ(std::string(card.GetRuleDescription(57)), "No description available");
  // The simulated library refuses the index (a card error) rather than
  // answering no information (the assertion "pcixcard: parInfo").
  EXPECT_THROW(card.SetRule(57, true), BErr);
  // The refused call must not have touched either mask word.
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskLo]), 0u);
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskHi]), 0u);
}

TEST_F(PcixObserver, RuleOperationsNeedASession) {
  // Never initialised, so each operation has to fail on the session check before it looks at the
  // settings.
  TestPcixCard card(&m_root, "T4475A");
  for (int op = 0; op < 4; ++op) {
    try {
      if (op == 0) card.GetRuleCount();
      if (op == 1) card.GetRule(0);
      if (op == 2) card.GetRuleDescription(0);
      if (op == 3) card.SetRule(0, true);
      // Reached only if the operation did not throw.
      ADD_FAILURE() << "operation " << op;
    } catch (const BErr& e) {
      EXPECT_NE(std::string(e.GetErrorText()).find("pcixcard: VornXIsOpen(m_handle.ConstHandle())"),
                std::string::npos)
          << e.GetErrorText();
    }
  }
}

TEST_F(PcixObserver, TheSettingsWinOverTheCard) {
  TestPcixCard& card = Prepared(false);
  const int h = card.Handle();
  VornXObsMaskSet(h, 5, 1);             // masked on the card only
  // Rule 36 is bit 4 of the high word, as 36 - 32 = 4.
  card.Props()[pRuleMaskHi] = 1u << 4;  // rule 36
  card.ObserverSetup();
  EXPECT_TRUE(card.m_unitSetUp[TVKTestCard::u_OBSERVER]);
  EXPECT_EQ(Masked(h, 5), 0u) << "protocolrule.mask.lo 0 unmasks it";
  EXPECT_EQ(Masked(h, 36), 1u);
  EXPECT_EQ(card.m_ruleMask[1], 1u << 4);
  EXPECT_EQ(Traced("3512: VornXObsRead(m_handle)").size(), 1u);
  EXPECT_EQ(Traced("3520: ").size(), 57u);
  EXPECT_EQ(Traced("3564: VornXObsMaskSet(m_handle,myrule,(m_ruleMask[i/32]>>(i%32))&1)").size(),
            57u);
  // The masks are set rule by rule but programmed once, after the last of them.
  EXPECT_EQ(Traced("3567: VornXObsProg(m_handle)").size(), 1u);
  // The error counters start each run at zero; there are more of them than the card has rules.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(card.m_ruleErrors[i], 0);
}

TEST_F(PcixObserver, MissingMasksAreTakenFromTheCard) {
  TestPcixCard& card = Offline();  // no settings: no Default
  // With no settings to win over it, the card's mask is read back: rule 40 becomes bit 8 of the
  // high word.
  VornXObsMaskSet(card.Handle(), 40, 1);
  VornXObsProg(card.Handle());
  card.m_ruleMask[2] = 0x5;
  // Armed by hand because CardInit, which otherwise does it, was not run.
  card.m_unitArmed[TVKTestCard::u_OBSERVER] = true;
  card.ObserverSetup();
  ASSERT_TRUE(card.Props().Exists(pRuleMaskLo));
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskLo]), 0u);
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskHi]), 1u << 8);
  ASSERT_TRUE(card.Props().Exists(pRuleMask96)) << "created from mask word 2";
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMask96]), 0x5u);
  EXPECT_FALSE(card.GetRule(40).enabled);
}

TEST_F(PcixObserver, NotArmedNothingIsProgrammed) {
  TestPcixCard& card = Prepared(false);
  card.m_unitArmed[TVKTestCard::u_OBSERVER] = false;
  card.ObserverSetup();
  card.ObserverRun();
  // Neither the set-up nor the run calls the library when the unit is not armed.
  EXPECT_TRUE(cardsim_log().empty());
  EXPECT_FALSE(card.m_unitSetUp[TVKTestCard::u_OBSERVER]);
}

TEST_F(PcixObserver, TheRunStartsWithTheErrorStatusClear) {
  TestPcixCard& card = Prepared(false);
  // An error left from before the run, which must not count as one of its own.
  cardsim_obs_error_set(card.Handle(), 12, 1, 1);
  card.ObserverRun();
  EXPECT_EQ(Traced("2513: VornXStatusClear (m_handle, VX_STAT_OBS_ERR)").size(), 1u);
  // Starts at 1 so that a read that writes nothing fails the check.
  uint32_t status = 1;
  VornXStatusRead(card.Handle(), VX_STAT_OBS_ERR, &status);
  EXPECT_EQ(status, 0u);
}

TEST_F(PcixObserver, ARuleReportedOftenEnoughIsMaskedOnTheCard) {
  TestPcixCard& card = Observing();
  const int h = card.Handle();
  // The rule is masked on the card once its count reaches this limit, here in the third poll.
  card.Props()[pRulesCount] = 3u;
  for (int poll = 1; poll <= 3; ++poll) {
    // Raised again for each poll, so the count grows by one each time.
    ASSERT_EQ(cardsim_obs_error_set(h, 12, 1, 1), VX_OK);
    const std::string log = Poll(card);
    const std::string entry = poll < 3 ? "\n12: [first] " : "\n12: [first][now masked] ";
    // Drops the leading newline of the entry, so the rule must stand directly under the heading.
    EXPECT_NE(log.find("\nNon masked protocol errors:\n" + entry.substr(1)), std::string::npos)
        << poll << "\n"
        << log;
    EXPECT_EQ(card.m_ruleErrors[12], poll);
    EXPECT_EQ(Masked(h, 12), poll < 3 ? 0u : 1u) << poll;
  }
  // Only the card object's copy and the library change. As the settings win in ObserverSetup, the
  // next set-up unmasks the rule again.
  EXPECT_EQ(card.m_ruleMask[0], 1u << 12);
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pRuleMaskLo]), 0u) << "the settings stay";
  EXPECT_EQ(Traced("4249: VornXObsMaskSet(m_handle,curRule,1)").size(), 1u);
  // Each poll programs the observer once, whether or not it masked a rule.
  EXPECT_EQ(Traced("4347: VornXObsProg(m_handle)").size(), 3u);
}

TEST_F(PcixObserver, AMaskedRuleCountsWithoutALogLine) {
  TestPcixCard& card = Observing();
  const int h = card.Handle();
  // Masked in the library alone; m_ruleMask and the settings know nothing of it, yet the poll
  // leaves the rule out of the log.
  VornXObsMaskSet(h, 7, 1);
  VornXObsProg(h);
  ASSERT_EQ(cardsim_obs_error_set(h, 7, 0, 1), VX_OK);
  const std::string log = Poll(card);
  EXPECT_NE(log.find("Non masked protocol errors:\n---------- NONE ----------\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(card.m_ruleErrors[7], 1);
}

TEST_F(PcixObserver, AnAccumulatedErrorIsLoggedWithoutFirst) {
  TestPcixCard& card = Observing();
  // The third argument is 0 here, so the error is not the first one seen and its entry has no
  // [first].
  ASSERT_EQ(cardsim_obs_error_set(card.Handle(), 40, 0, 1), VX_OK);
  const std::string log = Poll(card);
  EXPECT_NE(log.find("\n40:  "), std::string::npos) << "decimal, no [first]\n" << log;
}

TEST_F(PcixObserver, TheStartupMaskOfRulesAbove63HasItsKey) {
  TestPcixCard& card = Offline();
  card.Default();
  // Asked for by its text, which pins the name of the key as well as its presence after Default().
  EXPECT_TRUE(card.Props().Exists("protocolrule.mask.96"));
}

}  // namespace
