/*
 * Covers the interpreter object around its commands: a session that cannot open, the direct mode
 * that drives a card by its port without a session, and the calls forwarded to the session. An
 * open that fails is not reported by the constructor but as the error of the commands sent
 * afterwards.
 */
#include <memory>
#include <vector>

#include "cmdlang/tests/interpreter_fixture.h"
#include "hwlayer/messages.h"
#include "session/session_table.h"

namespace {

using StringIntTest = InterpreterTest;

// The free session slots are taken first, so the interpreter made next gets none. The inner block
// destroys it before the slots are given back.
TEST_F(StringIntTest, FailedSessionOpenAnswersEveryCommandWithItsText) {
  std::vector<int> slots;
  for (int i = 0; i < VORN_MAX_SESSIONS; ++i) {
    int index = -1;
    if (VORN_DLL_INIT(&index, "NOLOAD") == nullptr && index >= 0) slots.push_back(index);
  }
  {
    auto refused = make_session_interpreter();
    for (const char* cmd : {"la_status()", "@x.log", ""}) {
      char sentinel[] = "untouched";
      char* result = sentinel;
      const char* error = nullptr;
      refused->SndCommand(cmd, &result, &error, kSessionCommand, nullptr);
      EXPECT_STREQ(error, msg_no_more_handles);
      // The caller's result pointer is left alone, and even the "@" and empty strings get the open
      // error.
      EXPECT_EQ(result, sentinel);
    }
  }
  for (int index : slots) VORN_DLL_CLOSE(index);
}

TEST_F(StringIntTest, DirectModeOnAPortWithoutACardCarriesTheOpenError) {
  StringInt direct(VX_PORT_RS232, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(send_to(direct, "lasterrget", kCardCommand).error.value_or(""),
            std::string("Error while opening: <") + VornXErrorStringGet(VX_ERR_NO_CARD) + ">");
  EXPECT_EQ(direct.GetVornPtr(), nullptr);
}

TEST_F(StringIntTest, DirectModeRunsCardCommandsOnItsHandleAndRefusesSessionCommands) {
  StringInt direct(VX_PORT_OFFLINE, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(send_to(direct, "lasterrget", kCardCommand).result.value_or(""), "value =: 0");
  // A known session command and an unknown name get different errors, so the name is looked up
  // before the missing session is reported.
  EXPECT_EQ(send_to(direct, "GetOS()", kSessionCommand).error.value_or(""),
            "ERROR: Function GetOS needs a card session; this interpreter drives the card "
            "directly.");
  EXPECT_EQ(send_to(direct, "nosuch()", kSessionCommand).error.value_or(""),
            "ERROR: Unknown Function: nosuch");
}

TEST_F(StringIntTest, SignalTableIsForwardedToTheSession) {
  hw_table_s* table = nullptr;
  unsigned long count = 0;
  EXPECT_EQ(interp_->hw_table_info(0xffffffff, &table, &count), nullptr);
  EXPECT_GT(count, 0u);
  EXPECT_EQ(interp_->hw_table_free(table), nullptr);
  EXPECT_EQ(interp_->hw_table_free(nullptr), nullptr);
  EXPECT_NE(interp_->give_data_class(), nullptr);
  EXPECT_EQ(interp_->InterfaceFree(), 1);
}

}  // namespace
