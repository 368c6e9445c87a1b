/*
 * Plays the agent inside the process: all mailboxes draw on one shared Agent record, which the
 * fsisim functions set up and read back. Send records the command and queues its reply words
 * before it returns; Receive pops them in order and never waits for one. Scripts and recorded
 * commands are common to all mailboxes, while the queue of pending words belongs to a single one.
 */
#include "platform/fsikit/fsisim.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/fsikit/fsiclass.h"
#include "platform/fsikit/fsiprotocol.h"

using namespace fsiagent;

namespace {

constexpr uint16_t kDefaultLocation = 0x0218;
constexpr uint32_t kDefaultSystemId = 0x5A17;
constexpr uint64_t kDefaultBufferBase = 0x10000000;

struct Agent {
  bool present = true;
  std::map<int, uint16_t> locations;
  uint32_t systemId = kDefaultSystemId;
  uint64_t bufferBase = kDefaultBufferBase;
  // Keyed by command code; each answer is used once, in order.
  std::map<uint32_t, std::deque<uint16_t>> scripts;
  std::vector<uint32_t> commands;
};

// Guards the agent and the mailboxes' queues. It is not recursive, so Answer and Reply, which run
// with it held, must not lock it.
std::mutex g_mutex;

// Callers hold g_mutex for as long as they use the reference.
Agent& TheAgent() {
  static Agent agent;
  return agent;
}

// The next scripted answer of the command, else its default.
uint16_t Answer(Agent& agent, uint32_t code, uint16_t fallback) {
  std::deque<uint16_t>& script = agent.scripts[code];
  if (script.empty()) return fallback;
  const uint16_t answer = script.front();
  script.pop_front();
  return answer;
}

class SimMailbox : public FSIMailbox {
 public:
  explicit SimMailbox(int handle) : m_handle(handle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Queued first, so the host's first Receive gets the handshake; with no agent the queue stays
    // empty and connecting fails.
    if (TheAgent().present) m_pending.push_back(kHandshakeWord);
  }

  bool Send(uint32_t word) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    Agent& agent = TheAgent();
    if (!agent.present) return false;
    // Recorded before the code is examined, so commands that get no reply show up as well.
    agent.commands.push_back(word);
    const uint32_t code = command_code(word);
    switch (code) {
      case LOCATION: {
        const auto found = agent.locations.find(m_handle);
        // The default 0x0218 is bus 2, device 3, function 0.
        Reply(kReplyValue, found == agent.locations.end() ? kDefaultLocation : found->second);
        break;
      }
      case SYSTEMID:
        Reply(kReplyOneData, 0, agent.systemId);
        break;
      case ALLOCATE_BUFFER:
        // The low half goes first. The base does not advance, so repeated requests get the same
        // address; a base of 0 makes the host report that there is no buffer.
        Reply(kReplyTwoData, command_value(word), static_cast<uint32_t>(agent.bufferBase),
              static_cast<uint32_t>(agent.bufferBase >> 32));
        break;
      case FSI_TEST_START:
        // Without a script, start and status answer 1 (running) and stop answers 0 (finished).
        Reply(kReplyValue, Answer(agent, code, 1));
        break;
      case FSI_TEST_STATUS:
        Reply(kReplyValue, Answer(agent, code, 1));
        break;
      case FSI_TEST_STOP:
        Reply(kReplyValue, Answer(agent, code, 0));
        break;
      case EXIT:
        Reply(kReplyGoodbye, 0);
        break;
      default:
        // The word is taken but nothing is queued, so a host that expects a reply fails in
        // Receive.
        break;
    }
    return true;
  }

  bool Receive(uint32_t& word) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (m_pending.empty()) return false;
    word = m_pending.front();
    m_pending.pop_front();
    return true;
  }

 private:
  void Reply(uint32_t kind, uint16_t value, uint32_t data1 = 0, uint32_t data2 = 0) {
    m_pending.push_back(reply_word(kind, value));
    // Data words follow the reply word in the order in which FSIClass::Request reads them.
    if (kind == kReplyOneData || kind == kReplyTwoData) m_pending.push_back(data1);
    if (kind == kReplyTwoData) m_pending.push_back(data2);
  }

  const int m_handle;
  std::deque<uint32_t> m_pending;
};

}  // namespace

// The card kind is ignored; the handle alone selects the location.
std::unique_ptr<FSIMailbox> FSISimMailbox(bool, int handle) {
  return std::make_unique<SimMailbox>(handle);
}

void fsisim_reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Restores presence and defaults and drops scripts, locations and recorded commands; words
  // pending in open mailboxes stay.
  TheAgent() = Agent();
}

void fsisim_present(bool present) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Affects open mailboxes too: their sends fail, though words already queued can still be
  // received.
  TheAgent().present = present;
}

void fsisim_location(int handle, uint16_t packed) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheAgent().locations[handle] = packed;
}

void fsisim_system_id(uint32_t id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheAgent().systemId = id;
}

void fsisim_buffer_base(uint64_t physical) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheAgent().bufferBase = physical;
}

void fsisim_script(uint32_t code, const std::vector<uint16_t>& answers) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Replaces what is left of an earlier script; an empty list brings back the default answer.
  TheAgent().scripts[code] = std::deque<uint16_t>(answers.begin(), answers.end());
}

std::vector<uint32_t> fsisim_commands() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheAgent().commands;
}
