// Helpers of the test-card tests: a root that answers the cards' questions
// (offline mode, action on error, the identifier setting), and a card of a
// family whose driver parts the tests set: ports, serial number, location,
// data-memory size, configuration space, and a record of the unit calls.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cfgscan/cfgscansim.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/core/tests/testsupport.h"

// Root object of the test tree whose answers come straight from two public fields. They are read
// on each call, so a test may change an answer after cards have been attached.
class CardRoot : public TestObject {
 public:
  explicit CardRoot(bool offline = false, bool stopOnError = true)
      : TestObject(T_TVK), m_offline(offline), m_stopOnError(stopOnError) {}
  bool m_offline;
  bool m_stopOnError;

 protected:
  bool IsOfflineMode() const override { return m_offline; }
  bool StopOnError() override { return m_stopOnError; }
};

// Most overrides here push one line of text to m_calls and do nothing more, so a test can compare
// a whole run with an expected list, order included. Numbers are written in decimal, so a mask of
// 0xFF appears as 255.
class FakeCard : public TVKTestCard {
 public:
  explicit FakeCard(TVKBase* parent, ECardType family = CT_UNKNOWN)
      : TVKTestCard(parent), m_family(family) {}
  // Stopping here, while the object is still a FakeCard, lets the virtual calls that Stop() makes
  // reach the overrides below and the members they write to. In a base destructor the same calls
  // would no longer arrive here.
  ~FakeCard() override { TVKTestCard::Stop(); }

  ECardType CardType() const override { return m_family; }
  // Gives the same window and BAR number whatever space is asked for; the question itself shows
  // only in m_calls. The using declaration below is needed because this override would otherwise
  // hide the base class's other overloads of the name.
  int GetAddress(BAddress::EAddressSpace space, int prefetch, BAddress& address) override {
    m_calls.push_back("GetAddress " + std::to_string(space) + " " + std::to_string(prefetch));
    address = m_window;
    return m_bar;
  }
  using TVKTestCard::GetAddress;
  bool ConfigAccessPrepare() override {
    m_calls.push_back("ConfigAccessPrepare");
    // With the flag off, AccessPrepare() isn't called at all and the preparation fails. With it
    // on, the result is that of AccessPrepare().
    return m_takeLockOnPrepare && AccessPrepare();
  }
  // The devices of the card's bus (the simulated configuration space).
  bool ConfigAccess(bool write, int bus, const BLocation& location, uint32_t offset,
                    unsigned length, void* data) override {
    // These accesses go to the simulated space and leave no entry in m_calls.
    return m_space.ConfigAccess(write, bus, location, offset, length, data);
  }

  void BARSetup(uint32_t* values, uint32_t* masks) override {
    // Reads just the first element of each array, so both must hold at least one.
    m_calls.push_back("BARSetup " + std::to_string(values[0]) + " " + std::to_string(masks[0]));
  }
  bool BARCheck(uint32_t expected, uint32_t mask) override {
    m_calls.push_back("BARCheck " + std::to_string(expected) + " " + std::to_string(mask));
    return true;
  }
  void MCTSetupRun() override { m_calls.push_back("MCTSetupRun"); }
  void InterruptPinSetup(uint8_t pin) override { m_calls.push_back("Pin " + std::to_string(pin)); }
  void AssertInterrupt(uint8_t pin) override { m_calls.push_back("Assert " + std::to_string(pin)); }
  void DeassertInterrupt(uint8_t pin) override {
    m_calls.push_back("Deassert " + std::to_string(pin));
  }

  // The card's own ports, by name and number.
  void AddPort(const std::string& name, int number) {
    // The set ignores a pair it already holds, so adding a port twice counts once; the same name
    // with another number is a second port.
    m_ports.insert({name, number});
    m_portCount = static_cast<int32_t>(m_ports.size());
  }
  void SetSerial(const std::string& serial) {
    m_serial = serial;
    // Points into the buffer of m_serial, so it must be taken again after each change of that
    // string, as the order here does.
    m_serialNumber = m_serial.c_str();
  }
  const char* Serial() const { return m_serialNumber; }
  int PortCount() const { return m_portCount; }
  void SetLocation(const char* text, double hz = 0, uint8_t width = 0) {
    m_location = BString(text);
    // A call with the text alone sets speed and width back to 0.
    m_location.SetBusSpeed(hz);
    m_location.SetBusWidth(width);
  }

  // What the tests look at and set.
  TVKProp& Props() { return m_prop; }
  using TVKBase::SetState;
  using TVKTestCard::CardInit;
  using TVKTestCard::InitProp;
  using TVKTestCard::m_bandwidth;
  using TVKTestCard::m_compareErrors;
  using TVKTestCard::m_handle;
  using TVKTestCard::m_internal;
  using TVKTestCard::m_masterAborts;
  using TVKTestCard::m_masterAddress;
  using TVKTestCard::m_masterMode;
  using TVKTestCard::m_ruleErrors;
  using TVKTestCard::m_ruleMask;
  using TVKTestCard::m_triggerReported;
  using TVKTestCard::m_unitArmed;
  using TVKTestCard::m_useUnit;

  std::vector<std::string> m_calls;
  BPCISimSpace m_space;
  uint32_t m_dataMemSize = 0;
  BAddress m_window;
  int m_bar = 2;
  bool m_takeLockOnPrepare = true;

 protected:
  // Ports added by a test are found by exact name, case included; for others the base class
  // decides.
  bool HasPort(const BString& port, int number) const override {
    return m_ports.count({std::string(port), number}) > 0 || TVKTestCard::HasPort(port, number);
  }
  uint32_t GetDataMemSize() override { return m_dataMemSize; }
  void MasterRun() override { m_calls.push_back("MasterRun"); }
  void TargetRun() override { m_calls.push_back("TargetRun"); }
  void PerformanceRun() override { m_calls.push_back("PerformanceRun"); }
  void TracememoryRun() override {
    m_calls.push_back("TracememoryRun");
    // The entry is pushed before the real run, so it stands ahead of whatever that run records.
    TVKTestCard::TracememoryRun();
  }
  void ObserverRun() override { m_calls.push_back("ObserverRun"); }
  void MasterStop() override { m_calls.push_back("MasterStop"); }
  void TargetStop() override { m_calls.push_back("TargetStop"); }
  void PerformanceStop() override { m_calls.push_back("PerformanceStop"); }
  void TracememoryStop() override { m_calls.push_back("TracememoryStop"); }
  void ObserverStop() override { m_calls.push_back("ObserverStop"); }

 private:
  ECardType m_family;
  std::string m_serial;
  std::set<std::pair<std::string, int>> m_ports;
};

// A card of the tests that the tree owns: deleted by the last list holding it.
inline FakeCard* NewCard(TVKBase* parent, TVKTestCard::ECardType family = TVKTestCard::CT_UNKNOWN) {
  return new FakeCard(parent, family);
}
