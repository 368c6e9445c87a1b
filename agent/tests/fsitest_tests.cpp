// FSI_TEST_START, FSI_TEST_STATUS and FSI_TEST_STOP over a card whose BARs
// decode memory and ports of the simulated machine; and the table of
// malformed mailbox words, each answered with its error word.
#include <chrono>
#include <thread>

#include "agent/tests/fixture.h"

namespace fsiagent::test {
namespace {

// Bit 0 is clear, which marks a memory BAR, so the same number serves as the register word and as
// the address decoded.
constexpr uint32_t kMemBar = 0xF0000000;  // 4 KB
// The raw register word: bit 0 marks I/O space, so the ports start at 0xE000 and uses as an
// address mask that bit off.
constexpr uint32_t kIoBar = 0xE001;       // 256 ports
// BAR 3 holds the upper half, 2, and BAR 2 the lower half, 0x0000000C, whose low four bits are
// flags (64-bit, prefetchable) and not address.
constexpr uint64_t kWideBase = 0x2'0000'0000;

// The BAR index takes the low three bits and the power of two of the size the bits above: BAR 0
// with exponent 12 gives 0x0060, a test of 4096 bytes.
uint16_t start_param(uint32_t bar, uint32_t exponent) {
  return static_cast<uint16_t>(bar | exponent << 3);
}

class FsiTestTest : public AgentTest {
 protected:
  // Each BAR is set up twice, as the register word the card shows and as the decoded range the
  // machine serves; the two must agree. The card ends up connected, so the handshake is already
  // among its replies.
  void SetUp() override {
    AgentTest::SetUp();
    place_pcix(kPcixCard, {{0, kMemBar}, {1, kIoBar}, {2, 0x0000000C}, {3, 0x2}});
    machine.add_function(kPcixCard, 0x6A5E, 0x7747);
    machine.set_bar(kPcixCard, 0, kMemBar, 0x1000);
    machine.set_bar(kPcixCard, 1, kIoBar & ~1u, 0x100, pcidrv::kBarIo);
    machine.set_bar(kPcixCard, 2, kWideBase, 0x10000, pcidrv::kBar64 | pcidrv::kBarPrefetch);
    machine.add_memory(kMemBar, 0x1000);
    machine.add_ports(kIoBar & ~1u, 0x100);
    machine.add_memory(kWideBase, 0x10000);
    agent().ScanCards();
    EXPECT_EQ(agent().ConnectAll(), 0);
  }

  AgentCard& card() { return agent().card(0); }

  // The reply words to one command word.
  std::vector<uint32_t> ask(uint32_t command) {
    // The reply list keeps growing from the handshake on, so the words added after this point are
    // the answer to this command.
    const size_t before = replies(kPcixCard).size();
    // Dispatch is handed only the command code, so the whole word, with its parameter, has to be
    // in the card beforehand.
    card().value = command_value(command);
    agent().DispatchCommand(card(), command_code(command));
    const auto all = replies(kPcixCard);
    return {all.begin() + static_cast<long>(before), all.end()};
  }

  // Waits until the test thread has ended the test by itself.
  void wait_for_end() {
    // Gives up after 10000 sleeps of 1 ms, at least ten seconds, without failing; the checks after
    // the call have to notice a test that still runs.
    for (int i = 0; i < 10000 && card().test.state == kTestRunning; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // The search resumes one character past each hit, so overlapping matches count too.
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (size_t at = out.str().find(text); at != std::string::npos;
         at = out.str().find(text, at + 1))
      ++n;
    return n;
  }
};

TEST_F(FsiTestTest, ADataErrorFinishesThePassAndEndsTheTestInState3) {
  // All 32 bits of these two words read back as 0, whatever the test wrote.
  machine.stick(kMemBar + 0x10, 0xFFFFFFFF, 0);
  machine.stick(kMemBar + 0x20, 0xFFFFFFFF, 0);
  const auto started = ask(word(FSI_TEST_START, start_param(0, 12)));
  ASSERT_EQ(started.size(), 1u);
  // The upper half is the test state. The thread may meet the bad word before or after the reply
  // is made, so running (1) and data error (3) are both right.
  EXPECT_TRUE(started[0] == 0x00010001u || started[0] == 0x00030001u);
  wait_for_end();
  EXPECT_EQ(ask(word(FSI_TEST_STATUS)), std::vector<uint32_t>{0x00030001});
  // State 3 outlives the thread until STOP, which answers with state 0 in the upper half.
  EXPECT_EQ(ask(word(FSI_TEST_STOP)), std::vector<uint32_t>{0x00000001});
  // Both wrong words of the one pass, then the thread ended.
  EXPECT_EQ(count("DATA ERROR:\n  expected data "), 2u);
  EXPECT_EQ(count("  received data 00000000,\n"), 2u);
  EXPECT_TRUE(printed("Reading from BAR 0, address is f0000000\n"));
  EXPECT_EQ(count("Exiting test thread "), 1u);
  EXPECT_EQ(machine.mappings(), 0u);
}

TEST_F(FsiTestTest, AStartWhileRunningAnswers2AndStopEndsTheTest) {
  EXPECT_EQ(ask(word(FSI_TEST_START, start_param(0, 12))), std::vector<uint32_t>{0x00010001});
  // The refused start names another BAR, so a mix-up with the running test would show. The 2 is
  // only an answer: the status after it is still 1.
  EXPECT_EQ(ask(word(FSI_TEST_START, start_param(1, 8))), std::vector<uint32_t>{0x00020001});
  EXPECT_EQ(ask(word(FSI_TEST_STATUS)), std::vector<uint32_t>{0x00010001});
  // One mapping, the first start's: the refused one left none behind.
  EXPECT_EQ(machine.mappings(), 1u);
  EXPECT_EQ(ask(word(FSI_TEST_STOP)), std::vector<uint32_t>{0x00000001});
  EXPECT_EQ(card().test.state, kTestIdle);
  EXPECT_EQ(machine.mappings(), 0u);
  // Checked straight after STOP, so the thread must have printed its last line before STOP
  // answers.
  EXPECT_EQ(count("Exiting test thread "), 1u);
  EXPECT_EQ(count("DATA ERROR"), 0u);
}

TEST_F(FsiTestTest, PortRangesAreTestedThroughPortIo) {
  // The second dword of the port range; exponent 8 covers all 256 ports, so the pass reaches it.
  machine.stick(0xE004, 0xFFFFFFFF, 0);
  ask(word(FSI_TEST_START, start_param(1, 8)));
  wait_for_end();
  EXPECT_EQ(card().test.state, kTestDataError);
  ask(word(FSI_TEST_STOP));
  // The address is the port base itself, 0xE001 without its flag bit.
  EXPECT_TRUE(printed("Mapping of physical address returned 0xe000\n"));
  EXPECT_EQ(count("DATA ERROR"), 1u);
  EXPECT_TRUE(printed("  received data 00000000,\n  address is 0xe004\n"));
}

TEST_F(FsiTestTest, A64BitBarReadsItsUpperHalfOnlyFromAnEvenIndex) {
  EXPECT_EQ(ask(word(FSI_TEST_START, start_param(2, 16))), std::vector<uint32_t>{0x00010001});
  ask(word(FSI_TEST_STOP));
  // The register words are printed raw, in hex and with their flag bits: c and 2 together stand
  // for 0x200000000.
  EXPECT_TRUE(printed("Reading from BAR 2, address is c\nReading from BAR 3, address is 2\n"));
  // Parameter 0x0061: BAR 1, 4096 bytes; an odd index reads no upper half.
  out.str("");
  ask(word(FSI_TEST_START, 0x0061));
  EXPECT_EQ(count("Reading from BAR"), 1u);
}

TEST_F(FsiTestTest, AFailedMappingAnswers6AndTheNextStartTriesAgain) {
  // The fault hits one request: the second start below maps without anything being reset.
  machine.fail(pcidrv::Request::map, "The device is not ready.");
  EXPECT_EQ(ask(word(FSI_TEST_START, start_param(0, 12))), std::vector<uint32_t>{0x00060001});
  EXPECT_TRUE(
      printed("\n\nMap Physical Memory Failed.\n"
              "  Trying to map from 00000000 f0000000 for 0x1000 bytes, bus 3, mem/io 0\n"
              "  Extended Error Codes (please report to TQ): 0, 0\n"
              "Mapping of physical address failed\n"));
  // State 6 does not block a new start, and no STOP is needed in between.
  EXPECT_EQ(ask(word(FSI_TEST_START, start_param(0, 12))), std::vector<uint32_t>{0x00010001});
  ask(word(FSI_TEST_STOP));
}

// Index 3 holds 2, not 0, so it can be refused only by seeing that BAR 2 is 64 bits wide. Exponent
// 13 asks for 8192 bytes of a 4096-byte BAR.
TEST_F(FsiTestTest, MalformedWordsAreAnsweredWithTheirErrorWord) {
  struct Case {
    const char* what;
    uint32_t command;
    std::vector<uint32_t> reply;
  };
  // clang-format off
  const Case cases[] = {
      {"BAR index 6 is no BAR",        word(FSI_TEST_START, start_param(6, 4)),  {0x00050001}},
      {"BAR index 7 is no BAR",        word(FSI_TEST_START, start_param(7, 12)), {0x00050001}},
      {"upper half of a 64-bit BAR",   word(FSI_TEST_START, start_param(3, 2)),  {0x00050001}},
      {"BAR that reads 0",             word(FSI_TEST_START, start_param(4, 4)),  {0x00050001}},
      {"more bytes than BAR 0 decodes", word(FSI_TEST_START, start_param(0, 13)), {0x00060001}},
      {"2 GB over 256 ports",          word(FSI_TEST_START, start_param(1, 31)), {0x00060001}},
      {"byte parameter is ignored",    word(VERSION) | 0xAB00,                   {0x006E0001}},
      {"free without a buffer",        word(DEALLOCATE_BUFFER),                  {0}},
      {"unknown code 0xFF",            word(0xFF, 0x1234),                       {0x12340004}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // An unknown code ends the connection, so each row starts connected again and the rows can
    // stand in any order.
    card().connected = 1;
    EXPECT_EQ(ask(c.command), c.reply) << c.what;
  }
  EXPECT_EQ(machine.mappings(), 0u);
  // Left by the last start in the table that got as far as mapping; the rows after it do not touch
  // the test state.
  EXPECT_EQ(card().test.state, kTestMapFailed);
}

TEST_F(FsiTestTest, ABufferThatCannotBeAllocatedAnswersZeroAddresses) {
  machine.fail(pcidrv::Request::allocate, "Insufficient system resources exist.");
  // The exponent 0xFFFF is cut to 12, as 0x000C shows, and the reply keeps its three words even
  // though both address words are 0.
  EXPECT_EQ(ask(word(ALLOCATE_BUFFER, 0xFFFF)), (std::vector<uint32_t>{0x000C0003, 0, 0}));
  EXPECT_TRUE(
      printed("DeviceIoControl (IOCTL_VORN_NTMEM_ALLOC_PHYSICAL_MEMORY) failed:\n"
              "Insufficient system resources exist.\n"));
  EXPECT_EQ(card().buffer, 0u);
}

TEST_F(FsiTestTest, TinySizesAreTestedAsOneDword) {
  EXPECT_EQ(ask(word(FSI_TEST_START, start_param(0, 0))), std::vector<uint32_t>{0x00010001});
  // Exponent 0 asks for a single byte, which is raised to the four bytes of one dword.
  EXPECT_EQ(card().test.size, 4u);
  ask(word(FSI_TEST_STOP));
}

TEST_F(FsiTestTest, ShutdownStopsARunningTest) {
  ask(word(FSI_TEST_START, start_param(0, 12)));
  // No STOP comes first: the disconnect meets a test thread that may still be running.
  agent().DisconnectAll();
  EXPECT_EQ(replies(kPcixCard).back(), uint32_t{TERMINATE});
}

}  // namespace
}  // namespace fsiagent::test
