/*
 * Exercises FSIClass from opening to closing, mostly against the simulated agent and once against
 * a hand-fed mailbox. A test shapes the agent first, then opens, then compares results and often
 * the exact command words the agent logged. The simulation and the installed mailbox provider are
 * shared by the whole process, so the fixture resets the simulation around each test and restores
 * the default provider afterwards.
 */
#include "platform/fsikit/fsiclass.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/fsikit/fsiprotocol.h"
#include "platform/fsikit/fsisim.h"
#include "service/berr.h"

using namespace fsiagent;

namespace {

class FsiClass : public ::testing::Test {
 protected:
  void SetUp() override { fsisim_reset(); }
  void TearDown() override {
    FSISetMailboxProvider(nullptr);
    fsisim_reset();
  }
};

// Returns the text of a thrown BErr so that tests can compare it; an exception of another type
// passes through.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const BErr& e) {
    return std::string(e.GetErrorText());
  }
  return "no error";
}

TEST_F(FsiClass, OpensOnTheHandshakeAndAsksTheAgent) {
  fsisim_location(3, 0x0510);
  fsisim_system_id(77);
  FSIClass fsi;
  EXPECT_FALSE(fsi.IsOpen());
  ASSERT_EQ(fsi.XOpen(3), 0);
  EXPECT_EQ(fsi.Location(), 0x0510);
  EXPECT_EQ(fsi.SystemID(), 77u);
  const BAddress buffer = fsi.AllocateBuffer(3000);
  EXPECT_EQ(buffer.Lo(), 0x10000000u);
  EXPECT_EQ(buffer.Space(), BAddress::as_MEM);
  EXPECT_EQ(buffer.Size(), 3000u);
  EXPECT_EQ(fsi.TestStart(2, 4096), FSI_TEST_RUNNING);
  fsi.Close();
  EXPECT_FALSE(fsi.IsOpen());
  // Arguments travel in the upper 16 bits. 2^11 = 2048 is too small for 3000 bytes, so the
  // exponent sent is 12; the test start packs test 2 in the low three bits and the exponent above
  // them, 2 + 12 * 8 = 98. Close adds EXIT, and the handshake is not logged.
  const std::vector<uint32_t> expected = {LOCATION, SYSTEMID,
                                          ALLOCATE_BUFFER | 12u << 16,  // 4096 bytes hold 3000
                                          FSI_TEST_START | (2u | 12u << 3) << 16, EXIT};
  EXPECT_EQ(fsisim_commands(), expected);
}

TEST_F(FsiClass, TestAnswersFollowTheScript) {
  fsisim_script(FSI_TEST_STATUS, {1, 3, 0});
  fsisim_script(FSI_TEST_STOP, {2});
  FSIClass fsi;
  ASSERT_EQ(fsi.Open(1), 0);
  EXPECT_EQ(fsi.TestStatus(), FSI_TEST_RUNNING);
  EXPECT_EQ(fsi.TestStatus(), FSI_TEST_DATA_ERROR);
  EXPECT_EQ(fsi.TestStatus(), FSI_TEST_FINISHED);
  EXPECT_EQ(fsi.TestStatus(), FSI_TEST_RUNNING) << "the default after the script";
  EXPECT_EQ(fsi.TestStop(), FSI_TEST_ALREADY_RUNNING);
  EXPECT_EQ(fsi.TestStop(), FSI_TEST_FINISHED);
}

TEST_F(FsiClass, WithoutAgentNothingOpensAndEveryRequestFails) {
  fsisim_present(false);
  FSIClass fsi;
  EXPECT_EQ(fsi.XOpen(1), 1);
  EXPECT_FALSE(fsi.IsOpen());
  EXPECT_EQ(ErrorOf([&] { fsi.Location(); }), "Fatal Error: Location: no answer from the agent");
  EXPECT_NE(ErrorOf([&] { fsi.SystemID(); }), "no error");
  EXPECT_NE(ErrorOf([&] { fsi.AllocateBuffer(16); }), "no error");
  EXPECT_EQ(fsi.TestStart(0, 16), FSI_TEST_GENERAL_ERROR);
  EXPECT_EQ(fsi.TestStatus(), FSI_TEST_GENERAL_ERROR);
  // Nothing was opened, so this Close must not send EXIT; the empty log below proves it.
  fsi.Close();
  EXPECT_TRUE(fsisim_commands().empty());
}

TEST_F(FsiClass, RefusesBadTestArgumentsAndAFailedAllocation) {
  FSIClass fsi;
  ASSERT_EQ(fsi.XOpen(1), 0);
  EXPECT_EQ(fsi.TestStart(6, 16), FSI_TEST_GENERAL_ERROR);
  EXPECT_EQ(fsi.TestStart(-1, 16), FSI_TEST_GENERAL_ERROR);
  EXPECT_EQ(fsi.TestStart(0, 0), FSI_TEST_GENERAL_ERROR);
  EXPECT_TRUE(fsisim_commands().empty()) << "refused before anything is sent";
  fsisim_buffer_base(0);
  EXPECT_EQ(ErrorOf([&] { fsi.AllocateBuffer(64); }),
            "Out of Memory! AllocateBuffer: the agent has no buffer of 64 bytes");
}

// A mailbox that answers every command with the given words.
class ScriptedMailbox : public FSIMailbox {
 public:
  bool Send(uint32_t) override { return true; }
  bool Receive(uint32_t& word) override {
    if (words.empty()) return false;
    word = words.front();
    words.pop_front();
    return true;
  }
  // Static because the provider creates the mailbox out of the test's reach; the test loads the
  // replies here before each Open.
  static inline std::deque<uint32_t> words;
};

TEST_F(FsiClass, AReplyOfTheWrongKindOrCutShortIsRefused) {
  FSISetMailboxProvider(
      [](bool, int) -> std::unique_ptr<FSIMailbox> { return std::make_unique<ScriptedMailbox>(); });
  struct Case {
    std::deque<uint32_t> reply;
    const char* why;
  };
  const Case cases[] = {
      {{reply_word(kReplyValue, 9)}, "a value where one data word is due"},
      {{reply_word(kReplyOneData, 0)}, "the data word missing"},
      {{}, "no reply"},
  };
  for (const Case& c : cases) {
    // The handshake goes first so that Open succeeds and only the faulty reply is left for
    // SystemID. The assignment also drops words left over from the previous case.
    ScriptedMailbox::words = {kHandshakeWord};
    ScriptedMailbox::words.insert(ScriptedMailbox::words.end(), c.reply.begin(), c.reply.end());
    FSIClass fsi;
    ASSERT_EQ(fsi.Open(1), 0) << c.why;
    EXPECT_EQ(ErrorOf([&] { fsi.SystemID(); }), "Fatal Error: SystemID: no answer from the agent")
        << c.why;
  }
  ScriptedMailbox::words = {0x12345678};
  FSIClass fsi;
  EXPECT_EQ(fsi.Open(1), 1) << "a first word other than the handshake";
}

}  // namespace
