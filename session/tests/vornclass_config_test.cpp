/*
 * Drives the session's register, decoder, power-up and exerciser calls against the simulated card
 * and checks the text they answer. A null answer means success; anything else is an error text.
 * Register task -1 serves as the way to plant an error, which then stays in the session and is
 * handed back by later calls. Exerciser commands 3 and 4 end that state, so the order of calls
 * within a test matters.
 */
#include "session/tests/session_fixture.h"

namespace {

using SessionConfig = SessionTest;

ConfigRegTaskType task(int t) { return static_cast<ConfigRegTaskType>(t); }

TEST_F(SessionConfig, RegisterAndMaskTasks) {
  auto s = open();
  uint32_t out = 0;
  // Task 4 stores a value that task 5 reads back, and tasks 0 and 2 pair up the same way, all at
  // 0x10.
  EXPECT_EQ(s->ConfigRegControl(task(4), 0x10, 0xFFFF0000, nullptr), nullptr);
  EXPECT_EQ(s->ConfigRegControl(task(5), 0x10, 0, &out), nullptr);
  EXPECT_EQ(out, 0xFFFF0000u);
  EXPECT_EQ(s->ConfigRegControl(task(0), 0x10, 0x12345678, nullptr), nullptr);
  EXPECT_EQ(s->ConfigRegControl(task(2), 0x10, 0, &out), nullptr);
  EXPECT_EQ(out, 0x12345678u);
  EXPECT_EQ(s->ConfigRegControl(task(6), 0x10, 0, nullptr), nullptr);
  EXPECT_EQ(s->ConfigRegControl(task(7), 0x10, 0, nullptr), nullptr);
  EXPECT_EQ(s->ConfigRegControl(task(10), 0, 1, nullptr), nullptr);
  EXPECT_EQ(s->ConfigRegControl(task(9), 0, 0, &out), nullptr);
  EXPECT_EQ(out, 1u);
  EXPECT_STREQ(s->ConfigRegControl(task(-1), 0, 0, &out), "Wrong Config Access.");
}

TEST_F(SessionConfig, TasksAboveTheTableKeepTheSessionError) {
  auto s = open();
  cardsim_log_enable(true);
  // Task 11 answers null here just because no error is pending; after the planted error, task 12
  // answers that error's text.
  EXPECT_EQ(s->ConfigRegControl(task(11), 0, 0, nullptr), nullptr);
  EXPECT_TRUE(cardsim_log().empty());
  const char* failure = s->ConfigRegControl(task(-1), 0, 0, nullptr);
  ASSERT_NE(failure, nullptr);
  EXPECT_STREQ(s->ConfigRegControl(task(12), 0, 0, nullptr), failure);
}

TEST_F(SessionConfig, DecoderAnswerLivesInTheSession) {
  auto s = open();
  const char* answer = nullptr;
  EXPECT_STREQ(s->TDecoderControl(static_cast<TDecodeTaskType>(12), static_cast<vx_dectype>(0),
                                  static_cast<vx_decproptype>(0), nullptr, &answer),
               "Illegal task in TDecoderControl");
  // Even a refused task sets the answer, to an empty string instead of leaving it null.
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "");
  EXPECT_EQ(s->TDecoderControl(static_cast<TDecodeTaskType>(1), static_cast<vx_dectype>(0),
                               static_cast<vx_decproptype>(0), nullptr, &answer),
            nullptr);
  EXPECT_STRNE(answer, "");
}

TEST_F(SessionConfig, PowerUpWaitsForAPendingError) {
  auto s = open();
  const char* failure = s->ConfigRegControl(task(-1), 0, 0, nullptr);
  ASSERT_NE(failure, nullptr);
  cardsim_log_enable(true);
  EXPECT_STREQ(s->power_up_properties(static_cast<vx_poweruptype>(1), 0), failure);
  // The pending error is returned before the card is reached, hence no default-set call.
  EXPECT_EQ(calls("VornXAllDefaultSet"), 0);

  s->start_exe(static_cast<ExerciserCommand>(3));
  EXPECT_EQ(s->power_up_properties(static_cast<vx_poweruptype>(1), 0), nullptr);
  EXPECT_EQ(calls("VornXAllDefaultSet"), 1);
  EXPECT_STREQ(s->power_up_properties(static_cast<vx_poweruptype>(0), 0), "TBD");
}

TEST_F(SessionConfig, ExerciserStartCheck) {
  const struct {
    int command;
    bool keeps_error;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}};
  for (const auto& c : cases) {
    // A new session for each row keeps one command's effect on the error out of the next row.
    auto s = open();
    const char* failure = s->ConfigRegControl(task(-1), 0, 0, nullptr);
    const char* text = s->start_exe(static_cast<ExerciserCommand>(c.command));
    if (c.keeps_error) {
      EXPECT_STREQ(text, failure) << c.command;
    } else {
      EXPECT_EQ(text, nullptr) << c.command;
    }
  }
}

}  // namespace
