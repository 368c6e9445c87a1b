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
  using TVKPCIXCard::CardInit;
  using TVKPCIXCard::GetIntAddr;
  using TVKPCIXCard::IsExerciserRunning;
  using TVKPCIXCard::Logged;
  using TVKPCIXCard::m_trace;
  using TVKPCIXCard::Merge;
  using TVKPCIXCard::OpenCard;
  using TVKPCIXCard::Wrapped;
  using TVKTestCard::GetDataMemSize;
  using TVKTestCard::m_compareErrors;
  using TVKTestCard::m_curPort;
  using TVKTestCard::m_handle;
  using TVKTestCard::m_location;
  using TVKTestCard::m_masterAborts;
  using TVKTestCard::m_portCount;
  using TVKTestCard::m_unitArmed;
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
};
