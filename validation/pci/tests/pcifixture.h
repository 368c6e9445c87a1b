// The classic test card over the simulated classic card library: a card
// whose inner state the tests reach, and a fresh library per test with its
// call log on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/permlibp/permsim.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/tests/cardsupport.h"
#include "validation/pci/include/pcicard.h"

class TestPCICard : public TVKPCICard {
 public:
  TestPCICard(TVKBase* parent, const BString& model) : TVKPCICard(parent, model) {}
  TestPCICard(TVKBase* parent, const b_device_data& record) : TVKPCICard(parent, record) {}
  ~TestPCICard() override = default;

  TVKProp& Props() { return m_prop; }
  int Handle() const { return m_handle.ConstHandle(); }
  // The log text written since the last call.
  std::string NewLog() {
    std::ostringstream os;
    m_log.PutOStream(os);
    return os.str();
  }
  using TVKBase::SetState;
  using TVKPCICard::AddPort;
  using TVKPCICard::BandwidthCompute;
  using TVKPCICard::BlockTransferSetup;
  using TVKPCICard::CardInit;
  using TVKPCICard::CardSetup;
  using TVKPCICard::GetDataMemSize;
  using TVKPCICard::GetPort;
  using TVKPCICard::HasPort;
  using TVKPCICard::m_attrPage;
  using TVKPCICard::m_device;
  using TVKPCICard::MasterAttributeSetup;
  using TVKPCICard::MasterBlockSetup;
  using TVKPCICard::MasterRun;
  using TVKPCICard::MasterStop;
  using TVKPCICard::ObserverRun;
  using TVKPCICard::ObserverSetup;
  using TVKPCICard::OpenCard;
  using TVKPCICard::PatternTermSetup;
  using TVKPCICard::PerformanceSetup;
  using TVKPCICard::PerformanceStatus;
  using TVKPCICard::PerformanceStop;
  using TVKPCICard::TargetAttributeSetup;
  using TVKPCICard::TracememoryRun;
  using TVKPCICard::TracememorySetup;
  using TVKTestCard::m_bandwidth;
  using TVKTestCard::m_busPerformance;
  using TVKTestCard::m_cardPerformance;
  using TVKTestCard::m_compareErrors;
  using TVKTestCard::m_location;
  using TVKTestCard::m_masterAborts;
  using TVKTestCard::m_ruleErrors;
  using TVKTestCard::m_ruleMask;
  using TVKTestCard::m_unitArmed;
  using TVKTestCard::m_unitSetUp;
  using TVKTestCard::m_useUnit;
};

class PCICardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    cardasim_log_enable(true);
  }
  void TearDown() override { cardasim_reset(); }

  // The call log from the first call that starts with from.
  static std::vector<std::string> CallsFrom(const std::string& from) {
    std::vector<std::string> calls;
    for (const std::string& line : cardasim_log()) {
      if (!calls.empty() || line.rfind(from, 0) == 0) calls.push_back(line);
    }
    return calls;
  }
  // The call log, a line per call.
  static std::string LogText() {
    std::string text;
    for (const std::string& line : cardasim_log()) text += line + "\n";
    return text;
  }
  // The logged calls of a function, in order.
  static std::vector<std::string> CallsOf(const std::string& function) {
    std::vector<std::string> calls;
    for (const std::string& line : cardasim_log()) {
      if (line.rfind(function + "(", 0) == 0) calls.push_back(line);
    }
    return calls;
  }
  // A card the port scan found on a port.
  static b_device_data Scanned(b_porttype port, uint32_t number, const char* serial) {
    cardasim_figures figures;
    figures.hw = B_HW_T4473A;
    figures.serial = serial;
    cardasim_place_card(port, number, figures);
    uint32_t count = 0;
    b_device_data* records = nullptr;
    EXPECT_EQ(VornPortScan(&count, &records), B_OK);
    for (uint32_t i = 0; i < count; ++i) {
      if (records[i].port == port && records[i].portnum == number) return records[i];
    }
    ADD_FAILURE() << "no card on the port";
    return {};
  }
};

// A classic card ready for a run's set-up (offline, defaults, permutations
// off unless a test switches them on), over fresh simulated libraries.
class PCIRunTest : public PCICardTest {
 protected:
  void SetUp() override {
    PCICardTest::SetUp();
    permsim_reset();
    card = std::make_unique<TestPCICard>(&root, "T4473A");
    card->Default();
    card->Props()[pUseZqt] = false;
    h = card->Handle();
  }
  void TearDown() override {
    card.reset();
    permsim_reset();
    PCICardTest::TearDown();
  }
  // The units claimed, the master armed for the test at range with the
  // bus share, and the call log emptied.
  void Prepare(TVKTestCard::EMasterMode mode, const BAddress& range, double bandwidth = 1.0) {
    card->CardInit();
    switch (mode) {
      case TVKTestCard::mm_WRITE:
        card->MasterWriteSetup(range);
        break;
      case TVKTestCard::mm_READ:
        card->MasterReadSetup(range);
        break;
      default:
        card->MasterWRCSetup(range);
    }
    card->BandwidthSet(bandwidth);
    cardasim_log_clear();
  }
  CardRoot root{true};
  std::unique_ptr<TestPCICard> card;
  int h = B_NO_HANDLE;
};
