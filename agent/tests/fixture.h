// An agent over scripted cards of both libraries, a simulated PCI machine,
// a clock that never sleeps and a captured console.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "agent/agent.h"
#include "platform/cardapia/cardasim.h"
#include "platform/cardapia/pcicardasim.h"
#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/pcicardsim.h"
#include "platform/fsikit/fsiprotocol.h"
#include "platform/pcidrv/simmachine.h"

namespace fsiagent::test {

// Calendar time 1000; sleeps are counted and take no time, and a script that
// never ends its cards is cut short after many passes.
class FakeClock : public HostClock {
 public:
  std::time_t Now() override { return 1000; }
  int64_t NowMs() override { return now_ms; }
  bool WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, int64_t deadlineMs,
                 const std::function<bool()>& done) override {
    slept.push_back(static_cast<uint32_t>(deadlineMs - now_ms));
    now_ms = deadlineMs;
    if (slept.size() == kPassLimit && on_limit) on_limit();
    return done();
  }
  static constexpr size_t kPassLimit = 10000;
  std::vector<uint32_t> slept;
  std::function<void()> on_limit;
  int64_t now_ms = 0;
};

constexpr uint16_t kPcixCard = 0x0308;     // bus 3, device 1
constexpr uint16_t kClassicCard = 0x0410;  // bus 4, device 2

inline uint32_t word(uint32_t code, uint16_t value = 0) { return code | uint32_t{value} << 16; }

class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    cardasim_reset();
    clock.on_limit = [this] {
      ADD_FAILURE() << "the script never ended its cards";
      for (uint16_t id : pcix_) cardsim_pci_mailbox_push(id, {TERMINATE});
      for (uint16_t id : classic_) cardasim_pci_mailbox_push(id, {TERMINATE});
    };
  }
  void TearDown() override {
    agent_.reset();
    cardsim_reset();
    cardasim_reset();
  }

  Agent& agent(uint32_t word_attempts = 1000) {
    if (!agent_) {
      AgentParts parts{&classic_library(), &pcix_library(), &machine, &clock, &out, &in,
                       word_attempts};
      agent_ = std::make_unique<Agent>(parts);
    }
    return *agent_;
  }

  // A PCI-X card (T4475A/B) whose BARs are also functions of the machine.
  void place_pcix(uint16_t id, const std::vector<std::pair<int, uint32_t>>& bars = {},
                  uint32_t device = 0x7747) {
    cardsim_pci_card card;
    card.device = device;
    for (auto [slot, value] : bars) card.config[4 + slot] = value;
    cardsim_pci_card_place(id, card);
    pcix_.push_back(id);
  }
  void place_classic(uint16_t id) {
    cardasim_pci_card_place(id, {});
    classic_.push_back(id);
  }
  static void send(uint16_t id, const std::vector<uint32_t>& words) {
    cardsim_pci_mailbox_push(id, words);
  }
  static std::vector<uint32_t> replies(uint16_t id) { return cardsim_pci_mailbox_taken(id); }

  // The whole program with the arguments; its exit status.
  int run(std::vector<const char*> args = {"fsiagent"}) {
    return agent().main(static_cast<int>(args.size()), args.data());
  }

  bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

  pcidrv::SimMachine machine;
  FakeClock clock;
  std::ostringstream out;
  std::istringstream in{"\n"};

 private:
  std::vector<uint16_t> pcix_, classic_;
  std::unique_ptr<Agent> agent_;
};

}  // namespace fsiagent::test
