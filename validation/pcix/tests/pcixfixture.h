// Helpers of the PCI-X driver's tests: a card whose protected parts the tests
// reach, and a fixture with a fresh simulated card library, a root that
// answers offline or online, and the library's call log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cardapix/cardsim.h"
#include "validation/core/tests/cardsupport.h"
#include "validation/pcix/include/pcixcard.h"

class TestPcixCard : public TVKPCIXCard {
 public:
  TestPcixCard(TVKBase* parent, const BString& model) : TVKPCIXCard(parent, model) {}
  TestPcixCard(TVKBase* parent, const vx_device_data& record) : TVKPCIXCard(parent, record) {}
  ~TestPcixCard() override = default;

  TVKProp& Props() { return m_prop; }
  const CPropDef& Defs() const { return m_propDef; }
  using TVKBase::SetState;
  using TVKPCIXCard::BandwidthCompute;
  using TVKPCIXCard::BlockTransferSetup;
  using TVKPCIXCard::CardInit;
  using TVKPCIXCard::CompleterBehSetup;
  using TVKPCIXCard::GetIntAddr;
  using TVKPCIXCard::GetRIBehAverage;
  using TVKPCIXCard::GetRIBlkAverage;
  using TVKPCIXCard::IsExerciserRunning;
  using TVKPCIXCard::Logged;
  using TVKPCIXCard::m_trace;
  using TVKPCIXCard::MasterRun;
  using TVKPCIXCard::MCTPreload;
  using TVKPCIXCard::Merge;
  using TVKPCIXCard::ObserverRun;
  using TVKPCIXCard::ObserverSetup;
  using TVKPCIXCard::OpenCard;
  using TVKPCIXCard::PatternTermSetup;
  using TVKPCIXCard::PerformanceRun;
  using TVKPCIXCard::PerformanceSetup;
  using TVKPCIXCard::PerformanceStatus;
  using TVKPCIXCard::PerformanceStop;
  using TVKPCIXCard::RequesterBehSetup;
  using TVKPCIXCard::RequesterBlkSetup;
  using TVKPCIXCard::TracememoryRun;
  using TVKPCIXCard::TracememorySetup;
  using TVKPCIXCard::TracememoryStop;
  using TVKPCIXCard::Wrapped;
  using TVKPCIXCard::ZQTBlockTransferSetup;
  using TVKPCIXCard::ZQTCompleterBehInit;
  using TVKTestCard::GetDataMemSize;
  using TVKTestCard::m_bandwidth;
  using TVKTestCard::m_busPerformance;
  using TVKTestCard::m_cardPerformance;
  using TVKTestCard::m_compareErrors;
  using TVKTestCard::m_curPort;
  using TVKTestCard::m_handle;
  using TVKTestCard::m_location;
  using TVKTestCard::m_masterAborts;
  using TVKTestCard::m_masterAddress;
  using TVKTestCard::m_masterMode;
  using TVKTestCard::m_portCount;
  using TVKTestCard::m_ruleErrors;
  using TVKTestCard::m_ruleMask;
  using TVKTestCard::m_triggerReported;
  using TVKTestCard::m_unitArmed;
  using TVKTestCard::m_unitSetUp;
  using TVKTestCard::m_useUnit;
  int Handle() const { return m_handle.ConstHandle(); }
  bool HasNamedPort(const char* name, int number) const { return HasPort(BString(name), number); }
  // Whether the calling thread holds the handle's lock (it keeps it).
  bool LockHeld() {
    if (!m_handle.Unlock()) return false;
    m_handle.Lock();
    return true;
  }
  bool LockIsFree() { return !LockHeld(); }
};

class PcixTest : public ::testing::Test {
 protected:
  PcixTest() {
    cardsim_reset();
    cardsim_log_enable(true);
  }
  ~PcixTest() override {
    m_card.reset();
    cardsim_reset();
    BErr::ms_DbgStream = nullptr;
  }

  // A card of the model under an offline root, opened.
  TestPcixCard& Offline(const char* model = "T4475A") {
    m_root.m_offline = true;
    m_card = std::make_unique<TestPcixCard>(&m_root, model);
    m_card->Init();
    return *m_card;
  }
  // An offline card with its default settings, prepared for a run: every
  // unit in use, no report file, the permutation library as use.zqt says;
  // the wrapped calls from here on are traced into m_traced.
  TestPcixCard& Prepared(bool zqt) {
    TestPcixCard& card = Offline();
    card.Default();
    card.Props()[pZqtReport] = false;
    card.Props()[pUseZqt] = zqt;
    card.CardInit();
    card.m_trace = &m_traced;
    cardsim_log_clear();
    return card;
  }
  // Prepared, with the master armed for a transfer of size bytes at address
  // in memory space.
  TestPcixCard& Master(bool zqt, TVKTestCard::EMasterMode mode, uint32_t address = 0x10000,
                       uint32_t size = 0x1000) {
    TestPcixCard& card = Prepared(zqt);
    const BAddress transfer(address, 0, BAddress::as_MEM, size);
    if (mode == TVKTestCard::mm_WRC) card.MasterWRCSetup(transfer);
    if (mode == TVKTestCard::mm_READ) card.MasterReadSetup(transfer);
    if (mode == TVKTestCard::mm_WRITE) card.MasterWriteSetup(transfer);
    return card;
  }
  // The traced lines that hold text.
  std::vector<std::string> Traced(const std::string& text) const {
    std::vector<std::string> found;
    std::istringstream lines(m_traced.str());
    for (std::string line; std::getline(lines, line);) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }
  // A requester block field of a line of the card.
  static uint32_t Block(int h, uint32_t line, vx_riblktype prop) {
    uint32_t value = 0;
    VornXRIBlockGet(h, line, prop, &value);
    return value;
  }

  // The library's calls whose text starts with prefix.
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : cardsim_log()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  // The debug output from here on.
  std::ostringstream& Debug() {
    BErr::ms_DbgStream = &m_debug;
    return m_debug;
  }

  CardRoot m_root;
  std::unique_ptr<TestPcixCard> m_card;
  std::ostringstream m_debug;
  std::ostringstream m_traced;
};
