/*
 * Checks what a card tells its user, and which target address it hands out. The report tests run a
 * factory reset, the static report and the final report, and compare the texts, the library calls
 * and the card's state afterwards. The address tests program the simulated decoders and the
 * command register through Decoders, then ask GetAddress for a range and check the decoder chosen
 * or the error thrown.
 */
#include <cstring>

#include "validation/pcix/tests/pcixfixture.h"

namespace {

using PcixReport = PcixTest;

// Both reset tests expect this as the complete text of the exception, so a change of wording in
// the card must be repeated here.
constexpr char kNotice[] =
    "Testcard has been reset to Factory Defaults. Please reboot your system to make changes "
    "active. Testcard will be excluded from testing.";

// A running card refuses the reset before it touches any default. An idle one carries it out and
// still ends in an exception, because the notice to reboot is delivered that way; the excluded
// state is therefore the result of success too.
TEST_F(PcixReport, AFactoryResetExcludesTheCard) {
  TestPcixCard& card = Offline();
  card.SetState(TVKBase::st_RUNNING);
  cardsim_log_clear();
  EXPECT_EQ(ErrorOf([&] { card.ResetFactoryDefault(); }), "Card Error: Cannot reset card");
  EXPECT_TRUE(Calls("VornXAllDefaultSet").empty());

  card.SetState(TVKBase::st_IDLE);
  EXPECT_EQ(ErrorOf([&] { card.ResetFactoryDefault(); }), kNotice);
  EXPECT_EQ(Calls("VornXTDecoderSet").size(), 13u);
  EXPECT_EQ(Calls("VornXPUProg").size(), 1u);
  EXPECT_EQ(card.Status(), TVKBase::st_EXCLUDED);
  uint32_t size = 0;
  VornXTDecoderGet(card.Handle(), VX_DEC_BAR0, VX_DECP_SIZE, &size);
  // Decoder sizes are exponents of two, so 19 stands for 1 << 19 = 524288 bytes.
  EXPECT_EQ(size, 19u);
}

TEST_F(PcixReport, AFailingStepOfTheResetStillExcludesTheCard) {
  TestPcixCard& card = Offline();
  // The fault hits a step in the middle of the reset: the exerciser and PU programming that would
  // follow must not be called, while the exclusion and the notice still happen. The cause is not
  // in the thrown text but in the card's collected errors.
  cardsim_fault("VornXBoardProg", VX_ERR_RANGE);
  cardsim_log_clear();
  EXPECT_EQ(ErrorOf([&] { card.ResetFactoryDefault(); }), kNotice) << "the notice alone";
  EXPECT_TRUE(Calls("VornXExerciserProg").empty());
  EXPECT_TRUE(Calls("VornXPUProg").empty());
  EXPECT_EQ(card.Status(), TVKBase::st_EXCLUDED);
  const std::string collected = std::string(card.GetErr().GetErrorText());
  const std::string failure = "VornXBoardProg(m_handle) (pcixcard, line 1087)";
  // The first and last positions differ only if the text occurs at least twice. If it were
  // missing, both would be npos and the check would fail as well.
  EXPECT_NE(collected.find(failure), collected.rfind(failure)) << "twice\n" << collected;
  EXPECT_NE(collected.find(kNotice), std::string::npos);
}

// An offline card has no port of its own to report, so the configured port properties are printed,
// and neither a version line nor a version read may appear.
TEST_F(PcixReport, TheStaticReportOfAnOfflineCardNamesItsConfiguredPort) {
  TestPcixCard& card = Offline();
  card.Props()[pConnectionPort] = "Offline";
  card.Props()[pConnectionPortnum] = 335872u;
  cardsim_log_clear();
  std::ostringstream report;
  card.StaticReport(report);
  const std::string text = report.str();
  EXPECT_NE(text.find("Card Model:\t\t\tT4475A\nSerial Number:\t\t"), std::string::npos) << text;
  EXPECT_NE(text.find("Configured Port:\tOffline #335872\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Firmware Version:"), std::string::npos);
  EXPECT_TRUE(Calls("VornXVersionRead").empty());
}

TEST_F(PcixReport, TheStaticReportOfAnOnlineCardNamesVersionsAndPorts) {
  cardsim_place_card(VX_PORT_USB, 3, cardsim_figures{});
  vx_device_data record{};
  record.model = "T4475A";
  std::strcpy(record.serial, "SIM0000001");  // what the scan reads from the card
  record.port = VX_PORT_USB;
  record.portnum = 3;
  // Init is not called here: StaticReport itself has to open the card before it can print the
  // versions.
  m_card = std::make_unique<TestPcixCard>(&m_root, record);
  std::ostringstream one;
  m_card->StaticReport(one);
  EXPECT_NE(one.str().find("Firmware Version:\t\t"), std::string::npos) << "opened on the way";
  EXPECT_NE(one.str().find("Core Version:\t\t"), std::string::npos);
  EXPECT_NE(one.str().find("CARDAPI Version:\t\t"), std::string::npos);
  EXPECT_NE(one.str().find("Connection Port:\t\t5 #3\n"), std::string::npos) << one.str();
  EXPECT_EQ(one.str().find("Available ports:"), std::string::npos);

  // The same record with another port describes the same card reached a second way. Ports print as
  // type and number in decimal, so 0x218 shows as 536. With a second port merged in, the line
  // "Available ports" appears, which the first report must not have.
  record.port = VX_PORT_PCI_CONF;
  record.portnum = 0x218;
  m_card->Merge(new TestPcixCard(&m_root, record));
  std::ostringstream two;
  m_card->StaticReport(two);
  EXPECT_NE(two.str().find("Available ports:\t\t5 #3, 3 #536\n"), std::string::npos) << two.str();
}

TEST_F(PcixReport, TheFinalReportCountsSplitErrors) {
  for (int received : {0, 1, 3}) {
    TestPcixCard& card = Offline();
    card.m_unitArmed[TVKTestCard::u_MASTER] = true;
    card.SetState(TVKBase::st_RUNNING);
    // With stop on error the first split error would put the card into the error state, and the
    // later polls of the case with three would not count.
    m_root.m_stopOnError = false;
    for (int i = 0; i < received; ++i) {
      // Set again for each poll, because UpdateStatus clears an event once it has counted it.
      cardsim_status_set(card.Handle(), VX_STAT_SPLITFAIL, 1);
      card.UpdateStatus();
    }
    std::ostringstream report;
    int errors = 0;
    card.FinalReport(report, errors);
    const std::string text = report.str();
    // One error is worded in the singular and three in the plural. For none the bare word
    // "Received " is searched, so that no form of the line can slip through.
    const char* line = received == 1   ? "Received 1 split error message\n"
                       : received == 3 ? "Received 3 split error messages\n"
                                       : "Received ";
    EXPECT_EQ(text.find(line) != std::string::npos, received > 0) << text;
    EXPECT_EQ(errors, received);
    card.SetState(TVKBase::st_EXCLUDED);
    // FinalReport adds to the caller's total, so it is zeroed to show that the excluded card
    // contributes nothing, although its split errors are still counted in it.
    errors = 0;
    card.FinalReport(report, errors);
    EXPECT_EQ(errors, 0) << "an excluded card adds nothing";
  }
}

class PcixAddress : public PcixTest {
 protected:
  // The decoders as (location, size, prefetch), the command register as the system set it.
  TestPcixCard& Decoders(std::vector<std::array<uint32_t, 3>> decoders, uint32_t command) {
    TestPcixCard& card = Offline();
    card.m_useUnit[TVKTestCard::u_TARGET] = true;
    // Off what the system's start-up left, so that only the case's decoders count.
    VornXTDecoderDefaultSet(card.Handle());
    for (uint32_t d = 0; d < decoders.size(); ++d) {
      const auto dec = static_cast<vx_dectype>(d);
      VornXTDecoderSet(card.Handle(), dec, VX_DECP_LOCATION, decoders[d][0]);
      VornXTDecoderSet(card.Handle(), dec, VX_DECP_SIZE, decoders[d][1]);
      VornXTDecoderSet(card.Handle(), dec, VX_DECP_PREFETCH, decoders[d][2]);
      VornXTDecoderSet(card.Handle(), dec, VX_DECP_RESSIZE, 64);
    }
    VornXConfRegWrite(card.Handle(), 0x4, command);
    return card;
  }
};

constexpr uint32_t kMem = 0;
constexpr uint32_t kIO = 1;

TEST_F(PcixAddress, TheDecoderOfTheSpaceAsked) {
  struct Case {
    const char* name;
    std::vector<std::array<uint32_t, 3>> decoders;
    BAddress::EAddressSpace space;
    int prefetch;
    int index;  // -1: "No decoders enabled"
    BAddress::EAddressSpace found;
  };
  // A prefetch of -1 leaves that property open. In the second case decoder 1 is I/O and has a
  // size, but it follows the sized memory decoder 0 and is passed over, so decoder 2 is returned
  // with 1 << 4 = 16 bytes.
  const Case cases[] = {
      {"any: the first with a size",
       {{kMem, 0, 0}, {kIO, 8, 0}},
       BAddress::as_NONE,
       -1,
       1,
       BAddress::as_IO},
      {"I/O skips the decoder after a memory one",
       {{kMem, 12, 0}, {kIO, 8, 0}, {kIO, 4, 0}},
       BAddress::as_IO,
       -1,
       2,
       BAddress::as_IO},
      {"memory with prefetch",
       {{kMem, 12, 0}, {kMem, 0, 0}, {kMem, 16, 1}},
       BAddress::as_MEM,
       1,
       2,
       BAddress::as_MEM},
      {"memory never takes an I/O decoder",
       {{kIO, 8, 0}},
       BAddress::as_MEM,
       -1,
       -1,
       BAddress::as_MEM},
      {"nothing sized", {}, BAddress::as_MEM, -1, -1, BAddress::as_MEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Command 0x3 enables both spaces, so the outcome depends on the decoders alone.
    TestPcixCard& card = Decoders(c.decoders, 0x3);
    BAddress address;
    if (c.index < 0) {
      EXPECT_EQ(ErrorOf([&] { card.GetAddress(c.space, c.prefetch, address); }),
                "Card Error: Cannot find target address: No decoders enabled\n");
      // Without a decoder there is no range to compare, and -1 must not be used as an index below.
      continue;
    }
    EXPECT_EQ(card.GetAddress(c.space, c.prefetch, address), c.index);
    EXPECT_EQ(address.Space(), c.found);
    EXPECT_EQ(address.Size(), 1u << c.decoders[c.index][1]);
  }
}

TEST_F(PcixAddress, ASpaceTheSystemLeftDisabledIsRefused) {
  BAddress address;
  // Each command value enables just the space that the decoder does not use: 0x2 memory for the
  // I/O decoder, 0x1 I/O for the memory decoder. The refusal is thrown after the range was stored,
  // and it leaves the card idle.
  TestPcixCard& io = Decoders({{kIO, 8, 0}}, 0x2);
  EXPECT_EQ(ErrorOf([&] { io.GetAddress(BAddress::as_IO, -1, address); }),
            "Card Error: Cannot find target address:  I/O Space not enabled by BIOS\n");
  EXPECT_EQ(address.Size(), 256u) << "the range is stored all the same";
  EXPECT_EQ(io.Status(), TVKBase::st_IDLE);
  TestPcixCard& mem = Decoders({{kMem, 12, 0}}, 0x1);
  EXPECT_EQ(ErrorOf([&] { mem.GetAddress(BAddress::as_MEM, -1, address); }),
            "Card Error: Cannot find target address:  Memory Space not enabled by BIOS\n");
  // Memory space is still disabled, yet the message changes: the use flag is checked first.
  mem.m_useUnit[TVKTestCard::u_TARGET] = false;
  EXPECT_EQ(ErrorOf([&] { mem.GetAddress(BAddress::as_MEM, -1, address); }),
            "Card Error: Target not configured");
}

}  // namespace
