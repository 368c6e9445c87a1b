// The mailbox command protocol over scripted cards: the whole program's
// transcript, the reply words of every command, give-way and connection
// rules, the card search limits and malformed words.
#include "agent/tests/fixture.h"

namespace fsiagent::test {
namespace {

// Recomputes the system ID the agent should draw; the seed passed in must be the one the agent
// takes under the fixture's clock.
uint32_t first_random(uint32_t seed) {
  StandardRandom r;
  r.seed(seed);
  return r.next();
}

// The whole console output is compared as one string, so a line added, dropped or moved anywhere
// in the agent fails here.
TEST_F(AgentTest, TranscriptOfOneCardAndItsReplyWords) {
  place_pcix(kPcixCard);
  // A command word has its code in the low half and a parameter in the high half: 0x12340008 is
  // SYSTEMID with parameter 0x1234.
  send(kPcixCard, {0x00000001, 0x12340008, word(LOCATION), word(EXIT, 0x55)});
  EXPECT_EQ(run({"fsiagent", "0.25"}), 0);
  const uint32_t id = first_random(1000);
  // SYSTEMID returns its parameter above the word count, 0x12340002, then the ID. LOCATION packs
  // bus 3, device 1, function 0 as 3 << 8 | 1 << 3 = 0x0308, the number the console lines use for
  // the card. EXIT returns its parameter above a 4.
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 0x006E0001, 0x12340002, id,
                                                       0x03080001, 0x00550004}));
  const std::string scan = "Scanning for PCI cards...\n";
  const std::string scanx = "Scanning for PCI-X cards...\n";
  std::string expected =
      "Starting fsiagent 1.10\n\nSetting Sleep Interval to 250ms.\nSystem ID is " +
      std::to_string(id) + "\n";
  // Each search prints its line before it looks, so the line of the found card stands after the
  // second PCI-X search.
  for (int i = 0; i < 6; ++i) expected += scan;
  expected += scanx + scanx +
              "Found PCI-X card T4475A/B ID 308 (bus 03, device 01, function 00)\n" + scanx +
              scanx + scanx +
              "Total number of cards found is 1\n"
              "Received CONNECT command from device 308\n"
              "Starting command dispatch\n"
              "Received VERSION command from device 308\n"
              "Received SYSTEMID command from device 308\n"
              "Received LOCATION command from device 308\n"
              "Received EXIT command from device 308\n"
              "Received DISCONNECT command from device 308\n"
              "All devices disconnected. Press return to terminate...bye.\n";
  EXPECT_EQ(out.str(), expected);
  // One sleep per pass, the last one after the card left.
  EXPECT_EQ(clock.slept, std::vector<uint32_t>(5, 250));
}

TEST_F(AgentTest, AllocateBufferAnswersExponentAndPhysicalWords) {
  place_pcix(kPcixCard);
  machine.set_next_physical(0x1'2345'6700);
  // The second allocation comes while the first buffer is still held, and the second free when
  // none is.
  send(kPcixCard, {word(ALLOCATE_BUFFER, 20), word(ALLOCATE_BUFFER, 2), word(DEALLOCATE_BUFFER),
                   word(DEALLOCATE_BUFFER), word(EXIT)});
  EXPECT_EQ(run(), 0);
  const auto r = replies(kPcixCard);
  // One handshake word, two replies of three words, two frees and the exit make ten; the indexing
  // below relies on it.
  ASSERT_EQ(r.size(), 10u);
  // The upper half is the exponent granted, not the one asked for: 20 is cut to 12, or 4096 bytes,
  // while the 2 further down is kept. The 3 counts the reply's words, this one included.
  EXPECT_EQ(r[1], 0x000C0003u);
  // The low address word comes first. The buffer starts 0x80 into the block, so 0x123456700 gives
  // 0x23456780 and then 1.
  EXPECT_EQ(r[2], 0x23456780u);
  EXPECT_EQ(r[3], 0x1u);
  EXPECT_EQ(r[4], 0x00020003u);
  EXPECT_EQ(r[7], 0u);
  EXPECT_EQ(r[8], 0u);  // a second free with no buffer: nothing to do
  EXPECT_EQ(r[9], 4u);
  EXPECT_TRUE(printed("Received ALLOCATE_BUFFER command w/size 4096 <bytes> from device 308\n"));
  EXPECT_TRUE(printed("  Allocated buffer address is 00000001-23456780\\h physical, "));
  // Two blocks were allocated and one free found a buffer, yet neither block may be left.
  EXPECT_EQ(machine.blocks(), 0u);
}

TEST_F(AgentTest, PostCheckmapAnswersTheProblemCountAfterItsConsoleLines) {
  place_pcix(kPcixCard);
  machine.add_function(0x0008, 0x8086, 0x0001);
  // This range runs from 0x70000 to 0x70FFF and the second from 0x70800 to 0x70FFF, so they
  // overlap. That one overlap and a BelowDOS line for each device make the count of 3.
  machine.set_bar(0x0008, 0, 0x00070000, 0x1000);
  machine.add_function(0x0010, 0x8086, 0x0002);
  machine.set_bar(0x0010, 0, 0x00070800, 0x800);
  send(kPcixCard, {word(POST_CHECKMAP, 0x77), word(EXIT)});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 0x00770002, 3, 4}));
  EXPECT_TRUE(
      printed("Received POST_CHECKMAP command from device 308\n"
              "Overlapping Region detected: Device1=0x0008, Device2=0x0010\n"
              "BelowDOS: Startaddress=0x00070000 device=0x0008\n"
              "BelowDOS: Startaddress=0x00070800 device=0x0010\n"
              "Received EXIT command from device 308\n"));
}

TEST_F(AgentTest, IgnoredCodesStayConnectedAndUnknownCodesEndTheConnection) {
  place_pcix(kPcixCard);
  // No EXIT is sent: the run ends because code 15 disconnects the only card. Codes 13 and 14 get
  // no reply word.
  send(kPcixCard, {word(13), word(14, 9), word(15, 0x0102)});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 0x01020004}));
  // The card never sent EXIT, but an unknown code goes through the same ending and prints its
  // line.
  EXPECT_TRUE(
      printed("Encountered unknown command 15 to device 308\n"
              "Received EXIT command from device 308\n"));
}

TEST_F(AgentTest, DispatchResultIsTheCommandsOwn) {
  place_pcix(kPcixCard);
  agent().ScanCards();
  ASSERT_EQ(agent().ConnectAll(), 0);
  AgentCard& card = agent().card(0);
  // An ignored code comes back as its own number, where a command that was carried out returns 0.
  EXPECT_EQ(agent().DispatchCommand(card, 13), 13);
  EXPECT_EQ(agent().DispatchCommand(card, 14), 14);
  EXPECT_EQ(agent().DispatchCommand(card, POST_REBOOT), 0);
  EXPECT_EQ(card.connected, 1u);
  // The single 0 after the handshake is the answer to POST_REBOOT; the two ignored codes wrote
  // nothing.
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 0}));
}

TEST_F(AgentTest, TerminateFromOneCardEndsDispatchAndTheOthersGetTheWord10) {
  place_classic(kClassicCard);
  place_pcix(kPcixCard);
  // The classic card has mailbox calls of its own in the simulator, beside the send and replies
  // used for PCI-X cards.
  cardasim_pci_mailbox_push(kClassicCard, {word(TERMINATE, 3)});
  EXPECT_EQ(run(), 0);
  // The card that asked gets its parameter back above a 4, as for EXIT; the other card gets the
  // bare TERMINATE word.
  EXPECT_EQ(cardasim_pci_mailbox_taken(kClassicCard),
            (std::vector<uint32_t>{kHandshakeWord, 0x00030004}));
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, TERMINATE}));
  EXPECT_TRUE(printed("Found PCI card T4472A/B ID 410 (bus 04, device 02, function 00)\n"));
  // Cards disconnect in the order they were found, and PCI is searched before PCI-X.
  EXPECT_TRUE(
      printed("Received DISCONNECT command from device 410\n"
              "Received DISCONNECT command from device 308\n"));
  // One pass was enough: TERMINATE ends the loop although the other card is still connected.
  EXPECT_EQ(clock.slept.size(), 1u);
}

TEST_F(AgentTest, NoCardSkipsDispatchAndExitsOne) {
  // With no card the result is 1, but the run still goes through to its closing line.
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(printed("Total number of cards found is 0\n"));
  EXPECT_FALSE(printed("Starting command dispatch"));
  EXPECT_TRUE(printed("All devices disconnected. Press return to terminate...bye.\n"));
}

TEST_F(AgentTest, ThirtyThreeCardsRecordThirtyTwoWithoutAnErrorLine) {
  for (uint16_t i = 0; i < 33; ++i) {
    // Steps of 8 move to the next device, function 0. A bus has 32 devices, so the last card,
    // 0x0100 + 256 = 0x0200, is device 0 of the next bus.
    const auto id = static_cast<uint16_t>(0x0100 + i * 8);
    place_pcix(id, {}, 0x7746);
    // Each card must send EXIT, or the dispatch loop would go on waiting for it.
    send(id, {word(EXIT)});
  }
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(agent().card_count(), 32u);
  EXPECT_TRUE(printed("Total number of cards found is 32\n"));
  EXPECT_FALSE(printed("Error scanning"));
  // The 33rd card is not recorded, so it does not even get a handshake.
  EXPECT_TRUE(replies(0x0100 + 32 * 8).empty());
  // The search stops at once: the other models are never searched.
  EXPECT_FALSE(printed("T4475A/B"));
}

TEST_F(AgentTest, SearchErrorsArePrintedAndTheNextModelIsSearched) {
  place_pcix(kPcixCard);
  send(kPcixCard, {word(EXIT)});
  // The fault lies in the PCI library, so the PCI-X card is still found and the run returns 0.
  cardasim_fault("VornDevIdentifierGet", B_ERR_RANGE);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(printed("Error scanning PCI cards: 103\n"));
  EXPECT_EQ(agent().card_count(), 1u);
}

TEST_F(AgentTest, ConnectGivesWayDroppingAWaitingWord) {
  place_pcix(kPcixCard);
  // The first handshake finds the mailbox full. Connecting then reads the card's waiting word to
  // let it go on, and offers the handshake again.
  cardsim_pci_mailbox_busy(kPcixCard, 1);
  send(kPcixCard, {word(VERSION), word(EXIT)});
  EXPECT_EQ(run(), 0);
  // The handshake was offered twice; the VERSION in between was dropped.
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 4}));
  EXPECT_FALSE(printed("Received VERSION"));
}

TEST_F(AgentTest, AWordReadAfterALibraryErrorIsAnswered) {
  place_pcix(kPcixCard);
  send(kPcixCard, {word(VERSION), word(EXIT)});
  // Connecting reads nothing when the handshake goes straight through, so the fault meets the
  // first read of the dispatch loop. The word that came with the error is used all the same.
  cardsim_fault("VornXPCICfgMailboxReceiveRegRead", VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 0x006E0001, 4}));
  EXPECT_TRUE(printed("Received VERSION command from device 308\n"));
}

TEST_F(AgentTest, AWordReadAfterALibraryErrorMakesConnectOfferTheHandshakeAgain) {
  place_pcix(kPcixCard);
  // The busy mailbox makes connecting read a word, so here the fault falls into that read and not
  // into the dispatch loop. VERSION is dropped as it would be without the error.
  cardsim_pci_mailbox_busy(kPcixCard, 1);
  send(kPcixCard, {word(VERSION), word(EXIT)});
  cardsim_fault("VornXPCICfgMailboxReceiveRegRead", VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(replies(kPcixCard), (std::vector<uint32_t>{kHandshakeWord, 4}));
}

TEST_F(AgentTest, ConnectGivesWayToACardWithNothingToSay) {
  place_pcix(kPcixCard);
  cardsim_pci_mailbox_busy(kPcixCard, 1);
  // Scan and connect are called directly: the card never sends a word, so a full run would not
  // leave its dispatch loop.
  agent().ScanCards();
  EXPECT_EQ(agent().ConnectAll(), 0);
  // With the mailbox full and no word waiting, the card counts as connected although it never took
  // the handshake.
  EXPECT_EQ(agent().card(0).connected, 1u);
  EXPECT_TRUE(replies(kPcixCard).empty());
}

TEST_F(AgentTest, AHandshakeWithALibraryErrorLeavesTheCardDisconnected) {
  place_pcix(kPcixCard);
  cardsim_fault("VornXPCICfgMailboxSendRegWrite", VX_ERR_BAD_ARGUMENT);
  // The result is the same as with no card at all, since no card is connected.
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(agent().card(0).connected, 0u);
  EXPECT_FALSE(printed("Starting command dispatch"));
  // The word went through on the second attempt all the same.
  EXPECT_EQ(replies(kPcixCard), std::vector<uint32_t>{kHandshakeWord});
}

TEST_F(AgentTest, ACardThatNeverTakesItsReplyIsDisconnected) {
  place_pcix(kPcixCard);
  agent(50).ScanCards();
  ASSERT_EQ(agent().ConnectAll(), 0);
  // Set after connecting, so that the full mailbox meets the reply to VERSION and not the
  // handshake.
  cardsim_pci_mailbox_busy(kPcixCard, 1000);
  send(kPcixCard, {word(VERSION)});
  // The loop returns only because its one card is given up; that card sends no EXIT.
  EXPECT_EQ(agent().DispatchLoop(), 0);
  EXPECT_EQ(agent().card(0).connected, 0u);
  EXPECT_TRUE(printed("Device 308 does not take its reply; disconnecting it\n"));
}

TEST_F(AgentTest, IntervalArgument) {
  struct Case {
    const char* text;
    // Empty means the text is refused, which differs from 0, a valid interval. Fractions of a
    // millisecond are cut, so 1.0009 s gives 1000, and 1e30 is refused as too large for 32 bits.
    std::optional<uint32_t> ms;
  };
  // clang-format off
  const Case cases[] = {
      {"0.25", 250}, {"2", 2000}, {"0", 0}, {"1.0009", 1000},
      {"abc", std::nullopt}, {"", std::nullopt}, {"1x", std::nullopt},
      {"-1", std::nullopt}, {"nan", std::nullopt}, {"1e30", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Agent::ParseInterval(c.text), c.ms) << c.text;
}

TEST_F(AgentTest, AnIntervalThatIsNotANumberKeepsTheDefault) {
  // The 1 comes from no card being placed; the bad argument alone does not stop the run.
  EXPECT_EQ(run({"fsiagent", "fast", "extra"}), 1);
  EXPECT_TRUE(
      printed("Interval \"fast\" is not a number of seconds; keeping 500ms.\n"
              "Setting Sleep Interval to 500ms.\n"));
}

}  // namespace
}  // namespace fsiagent::test
