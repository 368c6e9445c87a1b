/*
 * Checks the observer calls of the session: listing the rules, setting and reading masks, and
 * passing tasks on to the card. A rule number is taken from the session's own list, so the test
 * does not depend on fixed numbering.
 */
#include <cstdlib>
#include <string>

#include "session/tests/session_fixture.h"

namespace {

using SessionObserver = SessionTest;

TEST_F(SessionObserver, MaskRoundTripAndTasks) {
  auto s = open();
  const char* list = nullptr;
  ASSERT_EQ(s->obs_err_list(&list), nullptr);
  ASSERT_NE(list, nullptr);
  // "name,number,name,number,..."
  const std::string rules = list;
  const size_t comma = rules.find(',');
  ASSERT_NE(comma, std::string::npos);
  // The number starts right after the first comma, and atoi stops at the next one.
  const int rule = std::atoi(rules.c_str() + comma + 1);

  EXPECT_EQ(s->set_obs_mask(rule, 1), nullptr);
  int mask = -1;
  EXPECT_EQ(s->get_obs_mask(rule, &mask), nullptr);
  EXPECT_EQ(mask, 1);
  EXPECT_EQ(s->set_obs_mask(rule, 0), nullptr);
  s->get_obs_mask(rule, &mask);
  EXPECT_EQ(mask, 0);

  const char* text = nullptr;
  EXPECT_EQ(s->obs_err_str(static_cast<uint32_t>(rule), &text), nullptr);
  EXPECT_NE(text, nullptr);

  cardsim_log_enable(true);
  EXPECT_EQ(s->prog_obs(), nullptr);
  EXPECT_EQ(s->read_obs(), nullptr);
  EXPECT_EQ(s->obs_clear_err(), nullptr);
  EXPECT_EQ(calls("VornXObsProg"), 1);
  EXPECT_EQ(calls("VornXObsRead"), 1);
  // Clearing observer errors reaches the card as a status clear.
  EXPECT_EQ(calls("VornXStatusClear"), 1);

  uint32_t value = 99;
  EXPECT_EQ(s->get_obs_status(5, 0, &value), nullptr);
  EXPECT_EQ(value, 0u);
  EXPECT_STREQ(s->get_obs_status(8, 0, &value), "Sorry, this observer task does not exist.");
}

TEST_F(SessionObserver, FailedMaskReadLeavesTheAnswer) {
  auto s = open();
  cardsim_fault("VornXObsMaskGet", VX_ERR_NOT_CONNECTED);
  int mask = 42;
  EXPECT_NE(s->get_obs_mask(0, &mask), nullptr);
  // A failed read leaves the caller's 42 untouched; the out value is not zeroed.
  EXPECT_EQ(mask, 42);
}

}  // namespace
