// The system-under-test agent: finds the classic and PCI-X test cards,
// connects to each through its configuration-space mailbox and serves the
// commands the cards send.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "agent/addrmap.h"
#include "agent/cardlibrary.h"
#include "agent/clock.h"
#include "agent/console.h"
#include "agent/driverclient.h"
#include "agent/fsitest.h"

namespace fsiagent {

constexpr size_t kMaxCards = 32;
constexpr uint32_t kDefaultIntervalMs = 500;

struct ModelEntry {
  uint32_t bus_kind;  // BusKind; kEndOfModels ends the table
  uint16_t vendor;
  uint16_t device;
  const char* name;
};
constexpr uint32_t kEndOfModels = 0xFFFFFFFF;
extern const ModelEntry kModels[];

struct AgentCard {
  uint32_t connected = 0;
  uint32_t reply_kind = 0;
  uint16_t value = 0;
  uint32_t data1 = 0, data2 = 0;
  uint16_t device_id = 0;
  uint32_t bus_kind = kClassicPci;
  uintptr_t buffer = 0;
  TestContext test;
};

// Results of SendWord.
enum SendResult { kTaken = 0, kLibraryError = 1, kGaveWay = 2, kNotTaken = 3 };

struct AgentParts {
  CardLibrary* classic;
  CardLibrary* pcix;
  pcidrv::Driver* driver;
  AgentClock* clock;
  std::ostream* out;
  std::istream* in;
  // Attempts of one mailbox word before the agent gives up on it.
  uint32_t word_attempts = 100000;
};

class Agent {
 public:
  explicit Agent(const AgentParts& parts);
  ~Agent();

  // The whole run: arguments as main gets them; the exit status.
  int main(int argc, const char* const* argv);

  // The interval an argument gives, or nothing for one that is not a
  // number of seconds from 0 to 2147483.
  static std::optional<uint32_t> ParseInterval(const char* text);

  void ScanCards();
  // 0 when at least one card got connected, else 1.
  int ConnectAll();
  int DispatchLoop();
  void DisconnectAll();
  // Runs the handler of a command word for the card; its result.
  int DispatchCommand(AgentCard& card, uint32_t code);
  // When a word arrived, its code is in `code` and its value in the record.
  bool PollMailbox(AgentCard& card, uint32_t& code);

  SendResult SendWord(uint32_t bus_kind, uint16_t devid, bool may_give_way, uint32_t word);
  // Reads the card's mailbox without waiting for a word: whether one was
  // stored. A read that fails in the library is repeated; a word read after
  // it is the card's command all the same.
  bool ReceiveWord(uint32_t bus_kind, uint16_t devid, uint32_t& word);
  void SendReply(AgentCard& card);

  size_t card_count() const { return count_; }
  AgentCard& card(size_t i) { return cards_[i]; }
  uint32_t system_id() const { return system_id_; }
  void set_system_id(uint32_t id) { system_id_ = id; }
  void set_interval(uint32_t ms) { interval_ms_ = ms; }

 private:
  CardLibrary& library(uint32_t bus_kind) { return bus_kind == kPciX ? *pcix_ : *classic_; }
  void print_command(const char* what, const AgentCard& card);
  // Searches one model's cards until the search ends or the table is full.
  void ScanModel(const ModelEntry& model);
  int Connect(AgentCard& card);
  void AllocateBuffer(AgentCard& card);
  void DeallocateBuffer(AgentCard& card);
  void TestStart(AgentCard& card);
  uint32_t ReadBar(const AgentCard& card, uint32_t index);
  // Whether the slot holds the upper half of a 64-bit BAR.
  bool UpperHalf(const AgentCard& card, uint32_t index);
  void EndConnection(AgentCard& card);

  CardLibrary* classic_;
  CardLibrary* pcix_;
  AgentClock& clock_;
  std::istream& in_;
  uint32_t word_attempts_;
  Console console_;
  DriverClient driver_;
  StandardRandom random_;
  FsiTest fsi_;
  AddressMapCheck checkmap_;
  std::array<AgentCard, kMaxCards> cards_;
  size_t count_ = 0;
  uint32_t system_id_ = 0;
  uint32_t interval_ms_ = kDefaultIntervalMs;
};

}  // namespace fsiagent
