// What the classic test card does while a run goes on: the status poll's
// log lines, the trace upload, configuration access, the target address and
// the master's start.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/hostclock/hostclock.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pci/tests/pcifixture.h"

namespace {

// Plays the events of a run to the card by setting status bits, registers and decoders in the
// simulation, and checks how the card reacts in its state, counters, log and library calls.
// StatusTest starts each test with a card in the running state, and ConfigTest adds a device on
// the card's bus. Unit flags are set by hand, so a test can reach one branch without a whole
// set-up. NewLog hands out only the text since its last call, so each check sees the latest step.
// The trace test builds its own root and card, because it needs real folders and a fixed time.
class StatusTest : public PCICardTest {
 protected:
  void SetUp() override {
    PCICardTest::SetUp();
    card = std::make_unique<TestPCICard>(&root, "T4473A");
    card->Init();
    card->SetState(TVKBase::st_RUNNING);
    h = card->Handle();
  }
  void TearDown() override {
    card.reset();
    PCICardTest::TearDown();
  }
  CardRoot root{true, false};
  std::unique_ptr<TestPCICard> card;
  int h = 0;
};

TEST_F(StatusTest, AMasterAbortStopsTheCardAndIsCounted) {
  card->m_unitArmed[TVKTestCard::u_MASTER] = true;
  ASSERT_EQ(cardasim_status_set(h, B_STATUS_MASTER_ABORT), B_OK);
  EXPECT_EQ(card->UpdateStatus(), TVKBase::st_STOPPED);
  EXPECT_EQ(card->NewLog(),
            "Master Abort detected! Target does not respond\n"
            "or the call is not propagated through the bridge(s)\n");
  EXPECT_EQ(card->m_masterAborts, 1);
  EXPECT_EQ(std::string(card->GetErr().GetErrorText()),
            "Test Error: Master Abort Detected! Target does not respond or the call is not "
            "propagated through the bridge(s)");
  // With this flag the root makes the abort end in st_ERROR and no longer in st_STOPPED. The state
  // goes back to running first, since the poll above left it stopped.
  root.m_stopOnError = true;
  card->SetState(TVKBase::st_RUNNING);
  EXPECT_EQ(card->UpdateStatus(), TVKBase::st_ERROR);
  EXPECT_NE(card->NewLog().find("Testcard Testcard reporting error\n"), std::string::npos);
}

TEST_F(StatusTest, ARuleThatFiresTooOftenIsMasked) {
  card->m_useUnit[TVKTestCard::u_OBSERVER] = true;
  card->m_unitArmed[TVKTestCard::u_OBSERVER] = true;
  // The limit is reached on the third poll: each poll reports rules 5 and 40 once more.
  card->Props()[pRulesCount] = 3u;
  for (int poll = 1; poll <= 3; ++poll) {
    ASSERT_EQ(cardasim_status_set(h, B_STATUS_OBSERVER), B_OK);
    // The first pair of words holds the first error, the second pair the accumulated ones. Bit 5
    // of a low word is rule 5, and bit 8 of a high word is rule 32 + 8 = 40. Only the first poll
    // names a first error.
    ASSERT_EQ(cardasim_observer_status(h, poll == 1 ? 1u << 5 : 0, 0, 1u << 5, 1u << 8), B_OK);
    card->UpdateStatus();
    const std::string log = card->NewLog();
    // Comparing the two truth values demands the message on the third poll and its absence on the
    // first two.
    EXPECT_EQ(log.find("\tmasking rule 5 after 3 occurrences\n") != std::string::npos, poll == 3)
        << log;
    if (poll == 1) {
      EXPECT_EQ(log,
                "Observer Status:\n\tPROTOCOL ERROR:\n\t5: Rule 5\n"
                "\tACCUMULATED PROTOCOL ERRORS:\n\t40: Rule 40\n")
          << "the first rule is not listed twice";
    }
  }
  EXPECT_EQ(card->m_ruleMask[0], 1u << 5);
  EXPECT_EQ(card->m_ruleMask[1], 1u << 8);
  // The register pair under index 1 holds the masked rules and the pair under index 0 their
  // complement, so both must change together when a rule is masked.
  EXPECT_EQ(cardasim_observer_masks(h, 1), (std::array<uint32_t, 2>{1u << 5, 1u << 8}));
  EXPECT_EQ(cardasim_observer_masks(h, 0), (std::array<uint32_t, 2>{~(1u << 5), ~(1u << 8)}));
  // Rules 31 and 63 are counted like every other.
  ASSERT_EQ(cardasim_status_set(h, B_STATUS_OBSERVER), B_OK);
  // Bit 31 is the top of each word: rule 31 in the low one and 32 + 31 = 63 in the high one.
  ASSERT_EQ(cardasim_observer_status(h, 0, 0, 1u << 31, 1u << 31), B_OK);
  card->UpdateStatus();
  EXPECT_NE(card->NewLog().find("\t63: "), std::string::npos);
}

TEST_F(StatusTest, ADataCompareErrorLogsAddressAndData) {
  card->m_unitArmed[TVKTestCard::u_MASTER] = true;
  ASSERT_EQ(cardasim_status_set(h, B_STATUS_DATA_ERR), B_OK);
  // Each value is split over two registers with the upper half first, so 0xdead and 0xbeef give
  // deadbeef. The address registers give 0x1234, which is logged times 8 as 91a0. The received low
  // word 0x0001, 0x0012 is logged as 10012, without leading zeros.
  const std::pair<uint32_t, uint32_t> regs[] = {
      {0x204428, 0},      {0x20442a, 0x1234}, {0x204420, 0xdead}, {0x204422, 0xbeef},
      {0x204424, 0x0},    {0x204426, 0x12},   {0x204430, 0xdead}, {0x204432, 0xbeee},
      {0x204434, 0x0001}, {0x204436, 0x0012}};
  for (auto [reg, value] : regs) ASSERT_EQ(cardasim_direct_reg(h, reg, value), B_OK);
  card->UpdateStatus();
  EXPECT_EQ(card->NewLog(),
            "DATA COMPARE ERROR\n"
            "\tInternal Address:  91a0\\h\n"
            "\tExpected: HI: deadbeef\\h LO: 12\\h\n"
            "\tReceived: HI: deadbeee\\h LO: 10012\\h\n");
  EXPECT_EQ(card->m_compareErrors, 1);
  uint32_t status = 0;
  ASSERT_EQ(VornStatusRegGet(h, &status), B_OK);
  EXPECT_EQ(status & B_STATUS_DATA_ERR, 0u) << "cleared";
  // The lines above were written in hex; a stream left that way would write 10 as "a".
  card->Log().GetOStream() << 10 << std::endl;
  EXPECT_EQ(card->NewLog(), "10\n") << "the log writes decimal again";
}

// Holds the time at a known second for as long as the object lives, so that a file name made from
// the time can be foretold. The destructor takes the pointer back out, because HostClock would
// otherwise keep one to a dead object.
class FixedClock : public HostClock {
 public:
  FixedClock() { HostClock::set(this); }
  ~FixedClock() override { HostClock::set(nullptr); }
  std::time_t now() override { return 1234567; }
};

TEST_F(PCICardTest, ATriggeredTraceIsSavedIntoTheTraceFolder) {
  FixedClock clock;
  const std::string folder = ::testing::TempDir() + "pcitrace_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  // The root writes its log and its untitled setup into the working folder.
  struct WorkIn {
    // The initializer runs before the constructor's body, so it still sees the old working folder.
    std::filesystem::path before = std::filesystem::current_path();
    explicit WorkIn(const std::string& dir) { std::filesystem::current_path(dir); }
    ~WorkIn() { std::filesystem::current_path(before); }
  } workIn(folder);
  const std::string mutex = "TVK_pcicard_" + std::to_string(::getpid());
  TVKClass tvk(mutex.c_str());
  tvk.OfflineMode(true);
  tvk.SetDefaultDir(TVKClass::FT_WFM, folder.c_str());
  TestPCICard card(&tvk, "T4473A");
  card.Init();
  card.SetCardNumber(2);
  card.SetState(TVKBase::st_RUNNING);
  card.m_useUnit[TVKTestCard::u_TRACEMEMORY] = true;
  card.Props()[pUploadTrace] = true;
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_ERROR) << "the run stops on errors";
  // The name is put together from the card number 2 and the clock's 1234567, with nothing between
  // them.
  const std::string file = folder + "/AnalyzerTrace21234567.wfm";
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  const std::string log = card.NewLog();
  EXPECT_NE(log.find("Tracememory trigger occurred\nSaving Analyzer Trace to file " + file + "\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(CallsFrom("VornTraceStop").size() >= 3, true);
  EXPECT_EQ(cardasim_calls("VornTraceRun"), 1) << "the next capture";
  std::filesystem::remove_all(folder);
}

// Configuration access of the card's bus: device 3 there.
class ConfigTest : public StatusTest {
 protected:
  // Device 3 is selected by address bit 11 + 3 = 14.
  static constexpr uint32_t kDevice3 = 1u << 14;
  void SetUp() override {
    StatusTest::SetUp();
    std::array<uint32_t, 64> config{};
    // Every byte holds its own offset: dword 1 is 0x07060504 and dword 63 is 0xFFFEFDFC. A read
    // can thus be checked against the offset alone.
    for (uint32_t i = 0; i < 64; ++i) config[i] = 0x03020100u + 0x04040404u * i;
    ASSERT_EQ(cardasim_config_device(h, kDevice3, config), B_OK);
  }
  // The pieces of an access as (dwords, byte enables).
  std::vector<std::pair<std::string, std::string>> Pieces() {
    std::vector<std::pair<std::string, std::string>> pieces;
    std::string dwords;
    for (const std::string& call : cardasim_log()) {
      // Property 4 gives the dword count and property 2 the byte enables. A piece is complete when
      // property 2 is set, so this relies on the card setting 4 first. The text after the last
      // space keeps the closing bracket, hence values such as "1)".
      if (call.rfind("VornMasterBlockPropSet(" + std::to_string(h) + ", 4, ", 0) == 0)
        dwords = call.substr(call.rfind(' ') + 1);
      if (call.rfind("VornMasterBlockPropSet(" + std::to_string(h) + ", 2, ", 0) == 0)
        pieces.push_back({dwords, call.substr(call.rfind(' ') + 1)});
    }
    return pieces;
  }
};

TEST_F(ConfigTest, AccessesAreCutIntoDwordPiecesWithByteEnables) {
  struct Case {
    uint32_t offset, count;
    std::vector<std::pair<std::string, std::string>> pieces;
  };
  // A byte enable bit is 0 for a byte that takes part. Two bytes at 0x0E are bytes 2 and 3 of
  // their dword, so bits 0 and 1 are set: 3. Six bytes from 0 make a full dword (0) and then bytes
  // 0 and 1 of the next (binary 1100, 12). Whole dwords in a row stay one piece.
  const Case cases[] = {
      {0x0E, 2, {{"1)", "3)"}}},
      {0, 6, {{"1)", "0)"}, {"1)", "12)"}}},
      {0x01, 3, {{"1)", "1)"}}},
      {0x10, 8, {{"2)", "0)"}}},
  };
  const BLocation device(static_cast<uint16_t>(3 << 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    cardasim_log_clear();
    uint8_t buffer[16] = {};
    EXPECT_TRUE(card->ConfigAccess(false, 0, device, c.offset, c.count, buffer));
    EXPECT_EQ(Pieces(), c.pieces);
    EXPECT_EQ(buffer[0], static_cast<uint8_t>(c.offset)) << "the byte at the offset";
  }
  uint8_t buffer[8] = {};
  cardasim_log_clear();
  // 0xFC + 8 = 0x104 runs past the 256 bytes of the header, while 0xFC + 4 = 0x100 just fits.
  EXPECT_FALSE(card->ConfigAccess(false, 0, device, 0xFC, 8, buffer));
  EXPECT_TRUE(cardasim_log().empty()) << "beyond the header: no card call";
  EXPECT_TRUE(card->ConfigAccess(false, 0, device, 0xFC, 4, buffer)) << "the last dword";
  EXPECT_EQ(buffer[0], 0xFC);
  const uint8_t data[2] = {0xAA, 0xBB};
  // The buffer parameter is not const because reads fill it. Bytes 6 and 7 are the upper half of
  // dword 1, so 0x07060504 becomes 0xBBAA0504.
  EXPECT_TRUE(card->ConfigAccess(true, 0, device, 0x06, 2, const_cast<uint8_t*>(data)));
  EXPECT_EQ(cardasim_config_device_get(h, kDevice3)[1], 0xBBAA0504u);
}

TEST_F(ConfigTest, AMasterAbortFillsTheBuffer) {
  uint8_t buffer[4] = {1, 2, 3, 4};
  const BLocation absent(static_cast<uint16_t>(9 << 3));
  EXPECT_FALSE(card->ConfigAccess(false, 0, absent, 0, 4, buffer));
  for (uint8_t b : buffer) EXPECT_EQ(b, 0xFF);
  // A running card reports the abort by returning false; the same access from idle throws.
  card->SetState(TVKBase::st_IDLE);
  EXPECT_EQ(ErrorOf([&] { card->ConfigAccess(false, 0, absent, 0, 4, buffer); }),
            "Config Scan aborted");
}

TEST_F(StatusTest, TheTargetAddressIsTheFirstMatchingDecoder) {
  card->m_useUnit[TVKTestCard::u_TARGET] = true;
  cardasim_decoder memory64{18, 18, 0xF0000000, 0x1, B_LOC_SPACE64, 1};
  cardasim_decoder io{8, 8, 0xE000, 0, B_LOC_IO, 0};
  ASSERT_EQ(cardasim_decoder_set(h, 1, memory64), B_OK);
  ASSERT_EQ(cardasim_decoder_set(h, 3, io), B_OK);
  cardasim_log_clear();
  BAddress address;
  // The result is one less than the decoder's number: decoder 3 gives 2, and the memory decoder 1
  // below gives 0.
  EXPECT_EQ(card->GetAddress(BAddress::as_IO, -1, address), 2);
  const std::string h_ = std::to_string(h);
  EXPECT_EQ(cardasim_calls("VornTargetDecoderRead(" + h_ + ", 1)"), 1);
  EXPECT_EQ(cardasim_calls("VornTargetDecoderRead(" + h_ + ", 2)"), 0) << "the upper half's slot";
  EXPECT_EQ(cardasim_calls("VornTargetDecoderRead(" + h_ + ", 3)"), 1);
  EXPECT_EQ(address.Space(), BAddress::as_IO);
  EXPECT_EQ(address.Size(), 256u);
  EXPECT_EQ(card->GetAddress(BAddress::as_MEM, 1, address), 0);
  EXPECT_EQ(address.Hi(), 1u);
  EXPECT_EQ(address.Size(), 1u << 18);
  // The value 6 leaves bit 0, the I/O enable, clear, so the decoder that matched before no longer
  // counts.
  ASSERT_EQ(cardasim_conf_reg_set(h, 4, 0x6), B_OK);
  EXPECT_EQ(ErrorOf([&] { card->GetAddress(BAddress::as_IO, -1, address); }),
            "Card Error: Cannot find target address:  I/O Space not enabled by BIOS\n");
  card->m_useUnit[TVKTestCard::u_TARGET] = false;
  EXPECT_EQ(ErrorOf([&] { card->GetAddress(BAddress::as_IO, -1, address); }),
            "Card Error: Target not configured");
}

TEST_F(StatusTest, TheMasterStartsOnlyAfterAProbeWithoutAbort) {
  card->m_unitArmed[TVKTestCard::u_MASTER] = true;
  EXPECT_EQ(ErrorOf([&] { card->MasterRun(); }), "Card Error: Master not initialized");
  card->m_unitSetUp[TVKTestCard::u_MASTER] = true;
  card->MasterRun();
  EXPECT_TRUE(cardasim_units(h).master_running);
  card->MasterStop();
  EXPECT_FALSE(cardasim_units(h).master_running);

  // From here on the simulated master runs into an abort, which MasterRun has to turn into an
  // error. It was stopped above, so this is a fresh start.
  ASSERT_EQ(cardasim_master_behaviour(h, 1, 0, true), B_OK);
  EXPECT_EQ(ErrorOf([&] { card->MasterRun(); }), "Card Error: Card error 35");
  EXPECT_EQ(card->Status(), TVKBase::st_ERROR);
  EXPECT_NE(card->NewLog().find("Master Abort detected! Target does not respond\nor the call is "
                                "not propagated through the bridge(s)\nMaster could not be "
                                "started. See CardLog for details\n"),
            std::string::npos);
}

}  // namespace
