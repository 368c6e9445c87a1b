/*
 * Checks how SndCommand() treats a whole command string: the prefix characters that open a log,
 * expect a failure or select the session commands, the split at semicolons, the joining of answers
 * up to a limit, and the refusal of a nested call. The later tests run the card commands built
 * into the interpreter against a simulated card library, whose placed cards, call log and faults
 * the tests control.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "cmdlang/tests/interpreter_fixture.h"
#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/pcicardsim.h"
#include "session/vornclass.h"

namespace {

// The answer to a "!" string whose first command did not fail, or which holds no command.
constexpr const char* kNotExpected = "ERROR: !function did not return an expected error";

// Asks the session directly, so the tests need not name the platform they run on.
std::string os_text(StringInt& interp) {
  const char* text = nullptr;
  interp.GetVornPtr()->GetOS(&text);
  return text;
}

using SndCommandTest = InterpreterTest;

// The "@" string itself stays out of the log. After it each string gets one line, prefix included,
// whatever its type and whether or not it succeeds.
TEST_F(SndCommandTest, CommandLogHoldsEveryLaterStringAsSent) {
  const std::string log = path("c.log");
  Reply set = send("@" + log);
  EXPECT_FALSE(set.result);
  EXPECT_FALSE(set.error);
  send("$la_status()", kCardCommand);
  send("!nosuch()");
  send("la_status()");
  EXPECT_EQ(read_file("c.log"), "$la_status()\n!nosuch()\nla_status()\n");
}

// Neither the refused "@" string nor its error appears in the old log, which goes on with the next
// string.
TEST_F(SndCommandTest, CommandLogThatCannotBeOpenedAnswersAndKeepsThePreviousLog) {
  send("@" + path("c.log"));
  Reply refused = send("@" + path("missing/dir/x.log"));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(*refused.error, "ERROR: Cannot open command log " + path("missing/dir/x.log"));
  send("GetOS()");
  EXPECT_EQ(read_file("c.log"), "GetOS()\n");
}

// What a command sent from inside the question box was answered.
StringInt* nested_target = nullptr;
std::string nested_error;

// Runs while an outer SndCommand() is still at work. The hook receives no interpreter, so the
// target and the error pass through the two variables above, and the target must be set before the
// hook can run.
int send_nested(const char*) {
  char* result = nullptr;
  const char* error = nullptr;
  nested_target->SndCommand("GetOS()", &result, &error, kSessionCommand, nullptr);
  nested_error = error ? error : "<null>";
  return 1;
}

TEST_F(SndCommandTest, NestedCallIsRefusedAndLoggedAsAnAssertion) {
  send("@" + path("c.log"));
  interp_->GetVornPtr()->SetIniProp("TestcardConfig.HostIF.Port", "USB");
  nested_target = interp_.get();
  nested_error.clear();
  question_hook = send_nested;
  // Nothing answers on the USB port: the open asks the host, which sends again.
  send("reset_new_hw()");
  EXPECT_EQ(nested_error, "ERROR: SendCommand called nested");
  // The nested string is logged before it is refused, so it stands between the outer string and
  // the assertion.
  EXPECT_EQ(read_file("c.log"),
            "reset_new_hw()\nGetOS()\nASSERTION: Error: SendCommand called nested\n");
}

TEST_F(SndCommandTest, ExpectedFailureInvertsTheOutcomeAndRunsOnlyTheFirstCommand) {
  struct Case {
    const char* cmd;
    CommandType type;
    const char* error;   // null: success
    const char* result;  // null: no answer
  };
  // In "!la_status(); nosuch()" the first command succeeds, so the string reports the missing
  // failure yet still answers 2. If nosuch() counted too, its failure would be the expected one
  // and the string would succeed.
  const Case cases[] = {
      {"!nosuch()", kSessionCommand, nullptr, nullptr},
      {"!errstringget error=1", kCardCommand, kNotExpected, nullptr},
      {"!", kSessionCommand, kNotExpected, nullptr},
      {"!la_status(); nosuch()", kSessionCommand, kNotExpected, "2"},
      {"!nosuch(); la_status()", kSessionCommand, nullptr, nullptr},
      // A parse error stays an error.
      {"!la_status(a=1 b=2)", kSessionCommand, "ERROR: parse error in line: 1\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    Reply reply = send(c.cmd, c.type);
    EXPECT_EQ(reply.error.value_or("<null>"), c.error ? c.error : "<null>");
    if (c.result != nullptr) {
      EXPECT_EQ(reply.result.value_or("<null>"), c.result);
    }
  }
}

TEST_F(SndCommandTest, OnlyTheFirstPrefixCharacterIsAPrefix) {
  // The second one reaches the parser as command text.
  for (const char* cmd : {"$!GetOS()", "!$GetOS()"}) {
    SCOPED_TRACE(cmd);
    Reply reply = send(cmd, kCardCommand);
    ASSERT_TRUE(reply.error);
    // This text would mean that the "!" had been taken as a prefix, so an error of another kind is
    // required.
    EXPECT_NE(*reply.error, kNotExpected);
    EXPECT_FALSE(reply.result);
  }
}

TEST_F(SndCommandTest, CommandTypeDecidesWhichTableIsAsked) {
  const std::string os = os_text(*interp_);
  struct Case {
    const char* cmd;
    CommandType type;
    const char* result;
    const char* error;
  };
  // "OS" only marks a row that must answer the platform text; the loop compares with os, not with
  // this literal. An empty string or bare semicolons hold no command and give neither an answer
  // nor an error.
  const Case cases[] = {
      {"GetOS()", kCardCommand, nullptr,
       "ERROR: Unknown Function: GetOS\nSession commands begin with \"$\": $GetOS"},
      {"$GetOS()", kCardCommand, "OS", nullptr},
      {"GetOS()", kSessionCommand, "OS", nullptr},
      {"GetOS(); nosuch()", kSessionCommand, "OS", "ERROR: Unknown Function: nosuch"},
      {"GetOS()", static_cast<CommandType>(3), nullptr, "ERROR: Unknown Function: GetOS"},
      {"errstringget error=1", kSessionCommand, nullptr, "ERROR: Unknown Function: errstringget"},
      {"", kSessionCommand, nullptr, nullptr},
      {"; ;", kCardCommand, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    Reply reply = send(c.cmd, c.type);
    if (c.result == nullptr)
      EXPECT_FALSE(reply.result);
    else
      EXPECT_EQ(reply.result.value_or("<null>"), os);
    EXPECT_EQ(reply.error.value_or("<null>"), c.error ? c.error : "<null>");
  }
}

TEST_F(SndCommandTest, AnswersRunTogetherAndAFailingCommandStopsTheString) {
  Reply reply = send("la_status(); GetMaxTraceSize(); nosuch(); la_status()");
  // Answers are joined without a separator. A second 2 at the end would show that la_status() ran
  // after the failure.
  EXPECT_EQ(reply.result.value_or(""), "2" + send("GetMaxTraceSize()").result.value_or("x"));
  EXPECT_EQ(reply.error.value_or(""), "ERROR: Unknown Function: nosuch");
}

TEST_F(SndCommandTest, AnswersBeyondTheLimitEndInTheTruncationMarker) {
  std::string value(10000, 'v');
  void* slot = value.data();
  ASSERT_FALSE(send("SetIniProp(property=\"Long\")", kSessionCommand, &slot).error);
  Reply reply = send(
      "GetIniProp(property=\"Long\"); GetIniProp(property=\"Long\"); "
      "GetIniProp(property=\"Long\"); GetIniProp(property=\"Long\"); la_status()");
  ASSERT_TRUE(reply.result);
  EXPECT_FALSE(reply.error);
  // The full answer would be four times 10000 characters and the 2 of la_status(), 40001 in all.
  // The limit includes the 11 characters of the marker, and cutting the answer is not an error.
  EXPECT_EQ(reply.result->size(), StringInt::kResultLimit);
  EXPECT_EQ(reply.result->substr(reply.result->size() - 11), "-truncated-");
  EXPECT_EQ(reply.result->substr(0, 30000), std::string(30000, 'v'));
}

// The subsys value counts the matching cards from 0: 0 gives the card at 0x0218, 1 the one at
// 0x0300, and 2 finds none left. The first two calls also use the short and then the long names of
// the command and its parameters.
TEST_F(SndCommandTest, DeviceIdentifierNamesTheIndexedCardOrTheLibraryError) {
  cardsim_pci_card card;
  card.vendor = 0x6A5E;
  card.device = 0x7747;
  cardsim_pci_card_place(0x0218, card);
  cardsim_pci_card_place(0x0300, card);
  Reply first = send("diget vendor=0x6A5E dev=0x7747 subsys=0", kCardCommand);
  EXPECT_EQ(first.result.value_or("<null>"), "value =: 00000218");
  Reply second =
      send("VornXDevIdentifierGet(vendor_id=0x6A5E, device_id=0x7747, subsys_id=1)", kCardCommand);
  EXPECT_EQ(second.result.value_or("<null>"), "value =: 00000300");
  Reply none = send("diget vendor=0x6A5E dev=0x7747 subsys=2", kCardCommand);
  EXPECT_FALSE(none.result);
  EXPECT_EQ(none.error.value_or("<null>"), VornXErrorStringGet(VX_ERR_NO_FURTHER_CARD));
}

TEST_F(SndCommandTest, BuiltInCardCommands) {
  const std::string one = VornXErrorStringGet(static_cast<vx_errtype>(1));
  struct Case {
    const char* cmd;
    std::string result;  // "" no answer
    const char* error;
  };
  // With error=0 there is still an answer, the label with no text behind it, unlike the empty
  // result that marks a row without one. A parameter named without a value counts as missing.
  const Case cases[] = {
      {"errstringget error=1", "string =: " + one, nullptr},
      {"VornXErrorStringGet(error=1)", "string =: " + one, nullptr},
      {"ERRSTRINGGET error=0", "string =: ", nullptr},
      {"errstringget", "",
       "ERROR: Function VornXErrorStringGet [errstringget] needs value for Parameter error "
       "[error]"},
      {"errstringget error", "",
       "ERROR: Function VornXErrorStringGet [errstringget] needs value for Parameter error "
       "[error]"},
      {"lasterrget", "value =: 0", nullptr},
      {"VornXLastErrorGet", "value =: 0", nullptr},
      {"diget vendor=1 dev=2", "",
       "ERROR: Function VornXDevIdentifierGet [diget] needs value for Parameter subsys_id "
       "[subsys]"},
      {"diget dev=2 subsys=3", "",
       "ERROR: Function VornXDevIdentifierGet [diget] needs value for Parameter vendor_id "
       "[vendor]"},
      {"errstringget error=1; lasterrget", "string =: " + one + "value =: 0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    Reply reply = send(c.cmd, kCardCommand);
    if (c.result.empty())
      EXPECT_FALSE(reply.result);
    else
      EXPECT_EQ(reply.result.value_or("<null>"), c.result);
    EXPECT_EQ(reply.error.value_or("<null>"), c.error ? c.error : "<null>");
  }
}

TEST_F(SndCommandTest, LastErrorOfTheBorrowedHandle) {
  Reply reply = send("lasterrstringget", kCardCommand);
  ASSERT_TRUE(reply.result);
  EXPECT_EQ(reply.result->rfind("string =: ", 0), 0u);
  EXPECT_FALSE(reply.error);
}

TEST_F(SndCommandTest, HelpCommandAnswersTheWholeFile) {
  Reply missing = send("PirnQuobelst", kCardCommand);
  EXPECT_EQ(missing.error.value_or(""), "Sorry, cannot open Help File clihelp.hlp !");
  std::string body;
  // The 5000 lines make 73890 characters, more than the 40001 that are cut in the truncation test
  // above, so the help text must not be held to that limit.
  for (int i = 0; i < 5000; ++i) body += "help line " + std::to_string(i) + "\n";
  write_file("clihelp.hlp", body);
  Reply help = send("pirnquobelst", kCardCommand);
  EXPECT_EQ(help.result.value_or(""), body);
  EXPECT_FALSE(help.error);
}

TEST_F(SndCommandTest, HelpFileThatCannotBeReadAnswersTheErrorText) {
  // On some systems a directory can be opened like a file and fails only when read, so this can
  // reach a later step than a missing file does.
  std::filesystem::create_directory(path("clihelp.hlp"));
  Reply reply = send("PirnQuobelst", kCardCommand);
  EXPECT_EQ(reply.error.value_or(""), "Sorry, cannot open Help File clihelp.hlp !");
  EXPECT_FALSE(reply.result);
}

TEST_F(SndCommandTest, DataMemoryWriteIsRefusedBeforeAnyCardCall) {
  cardsim_log_enable(true);
  struct Case {
    const char* cmd;
    const char* error;  // null: written to the card
  };
  // A count of 131072 passes the first check and meets the second, against the data given: {1,2}
  // is 2 bytes, and "abc" is 4 with its closing zero, so 5 is refused and 4 is written. 0xFFFFFFFF
  // has to be taken as a large number, not as -1. The message repeats the command name as typed.
  const Case cases[] = {
      {"datamemwrite addr=0 numbytes=131073 data={1}",
       "ERROR: Parameter 'num_of_bytes' in \"datamemwrite\" exceeds 131072."},
      {"VornXDataMemWrite addr=0 numbytes=0xFFFFFFFF data={1}",
       "ERROR: Parameter 'num_of_bytes' in \"VornXDataMemWrite\" exceeds 131072."},
      {"datamemwrite addr=0 numbytes=131072 data={1,2}",
       "ERROR: Parameter 'num_of_bytes' in \"datamemwrite\" exceeds the 2 bytes of data given."},
      {"datamemwrite addr=0 numbytes=5 data=\"abc\"",
       "ERROR: Parameter 'num_of_bytes' in \"datamemwrite\" exceeds the 4 bytes of data given."},
      {"datamemwrite addr=0 numbytes=4 data=\"abc\"", nullptr},
      {"datamemwrite addr=0 numbytes=2 data={1,2}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    cardsim_log_clear();
    EXPECT_EQ(send(c.cmd, kCardCommand).error.value_or("<null>"), c.error ? c.error : "<null>");
    int writes = 0;
    for (const std::string& call : cardsim_log()) writes += call.rfind("VornXDataMemWrite", 0) == 0;
    EXPECT_EQ(writes, c.error ? 0 : 1);
  }
}

TEST_F(SndCommandTest, CardCommandWithoutACardAnswersTheSessionsReason) {
  Vornclass* session = interp_->GetVornPtr();
  session->disconnect_hardware();
  // With both open calls set to fail, a session that tries to reopen should get no card; if it has
  // a handle all the same, there is no reason text to compare and the test is skipped.
  cardsim_fault("VornXOpen", VX_ERR_NO_CARD, true);
  cardsim_fault("VornXOpenAdv", VX_ERR_NO_CARD, true);
  if (session->hw_handle() != VX_NO_HANDLE) GTEST_SKIP() << "the session reopens a simulated card";
  const std::string reason = session->hw_error();
  // The missing comma gives a parse error in the "!la_status(a=1 b=2)" row above. Getting the
  // session's reason instead shows that the card is asked for before the parse error can be
  // reported.
  Reply reply = send("lasterrget(a=1 b=2)", kCardCommand);
  EXPECT_EQ(reply.error.value_or(""), reason);
  EXPECT_FALSE(reply.result);
}

}  // namespace
