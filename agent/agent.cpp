/*
 * Serves test cards through their configuration-space mailboxes, taking the cards in turn on the
 * calling thread. A run scans the model table into cards_, sends each card a handshake, then polls
 * the connected ones once per interval until none is left or one sends TERMINATE. A command's
 * value arrives in the card's record, and the handler puts its reply in the same fields for
 * SendReply, so it has to read the value before setting the answer. Buffers and test contexts also
 * live in the record and last across commands.
 */
#include "agent/agent.h"

#include <cmath>
#include <cstdlib>

#include "agent/protocol.h"

namespace fsiagent {

// clang-format off
const ModelEntry kModels[] = {
    {kClassicPci, 0xF0E9, 0x7731, "T4471A/B"},
    {kClassicPci, 0xF0E9, 0x7734, "T4472A/B"},
    {kClassicPci, 0xF0E9, 0x7735, "T4473A"},
    {kClassicPci, 0xF0E9, 0x7736, "T4474A"},
    {kClassicPci, 0xF0E9, 0x7751, "T4483A"},
    {kClassicPci, 0xF0E9, 0x7753, "T4484A"},
    {kPciX,       0x6A5E, 0x7746, "T4466A/B"},
    {kPciX,       0x6A5E, 0x7747, "T4475A/B"},
    {kPciX,       0x6A5E, 0x7758, "T4481A/B"},
    {kPciX,       0x6A5E, 0x7748, "T4467A/B"},
    {kEndOfModels, 0, 0, nullptr},
};
// clang-format on

namespace {

constexpr uint32_t kMaxExponent = 12;     // ALLOCATE_BUFFER: 4096 bytes at most
constexpr uint32_t kBarSlots = 6;         // BARs of a card's header
constexpr uint32_t kPortSpace = 0x10000;  // I/O ports of the machine
constexpr uint32_t kMinTestBytes = 4;     // the passes work in whole dwords
// Times 1000 this is 2147483000, which still fits the int that the interval is printed as.
constexpr uint32_t kMaxIntervalSeconds = 2147483;

const char* bus_name(uint32_t bus_kind) { return bus_kind == kPciX ? "PCI-X" : "PCI"; }

}  // namespace

// Members are built in the order the class declares them, and later ones are handed earlier ones:
// console_ has to precede driver_, and both of them and random_ have to precede fsi_. Zero word
// attempts become one, so the mailbox loops run at least once.
Agent::Agent(const AgentParts& parts)
    : classic_(parts.classic),
      pcix_(parts.pcix),
      clock_(*parts.clock),
      in_(*parts.in),
      word_attempts_(parts.word_attempts ? parts.word_attempts : 1),
      console_(*parts.out),
      driver_(*parts.driver, console_),
      fsi_(driver_, console_, random_),
      checkmap_(driver_, console_) {}

Agent::~Agent() {
  for (size_t i = 0; i < count_; ++i) {
    // The test has to be stopped before Release gives up what it works on.
    if (cards_[i].test.state == kTestRunning) fsi_.StopTest(cards_[i].test);
    fsi_.Release(cards_[i].test);
  }
}

std::optional<uint32_t> Agent::ParseInterval(const char* text) {
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  // strtod leaves end at the start when it finds no number, and short of the terminator when
  // something follows one, so "2s" is refused. NaN would pass both range comparisons, hence the
  // isfinite test. "0.25" gives 250 ms.
  if (end == text || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
      seconds > kMaxIntervalSeconds)
    return std::nullopt;
  return static_cast<uint32_t>(seconds * 1000);
}

void Agent::print_command(const char* what, const AgentCard& card) {
  console_.print("Received %s command from device %x\n", what, card.device_id);
}

// Offers the word up to word_attempts_ times with no pause of its own. With may_give_way set, a
// refused attempt also looks for a word from the card: if one is waiting, both sides are sending,
// so that word is read and dropped and the send ends as kGaveWay. Otherwise each side could go on
// waiting for the other to read first.
SendResult Agent::SendWord(uint32_t bus_kind, uint16_t devid, bool may_give_way, uint32_t word) {
  SendResult result = kTaken;
  for (uint32_t attempt = 0; attempt < word_attempts_; ++attempt) {
    uint32_t taken = 0;
    if (library(bus_kind).mailbox_send(devid, word, taken) != 0) {
      result = kLibraryError;
      if (taken) return result;
      continue;
    }
    if (taken) return result;
    if (!may_give_way) continue;
    uint32_t dropped = 0;
    if (!ReceiveWord(bus_kind, devid, dropped)) return kGaveWay;
  }
  return result == kLibraryError ? kLibraryError : kNotTaken;
}

bool Agent::ReceiveWord(uint32_t bus_kind, uint16_t devid, uint32_t& word) {
  for (uint32_t attempt = 0; attempt < word_attempts_; ++attempt) {
    uint32_t read = 0, present = 0;
    if (library(bus_kind).mailbox_receive(devid, read, present) == 0) {
      if (present) word = read;
      return present != 0;
    }
    // A failed read that still reports a word ends the call; one that
    // reports none is repeated.
    if (present) return false;
  }
  return false;
}

void Agent::SendReply(AgentCard& card) {
  const uint32_t first = reply_word(card.reply_kind, card.value);
  uint32_t words[3] = {first, card.data1, card.data2};
  // Kinds other than the two with data send the first word alone, kReplyNone included. Data words
  // follow in the order data1, data2.
  const size_t n = card.reply_kind == kReplyOneData ? 2 : card.reply_kind == kReplyTwoData ? 3 : 1;
  for (size_t i = 0; i < n; ++i) {
    if (SendWord(card.bus_kind, card.device_id, false, words[i]) == kNotTaken) {
      // A card that never takes its reply would hold up every other card.
      console_.print("Device %x does not take its reply; disconnecting it\n", card.device_id);
      card.connected = 0;
      return;
    }
  }
}

void Agent::ScanCards() {
  count_ = 0;
  for (const ModelEntry* m = kModels; m->bus_kind != kEndOfModels && count_ < kMaxCards; ++m)
    ScanModel(*m);
  console_.print("Total number of cards found is %d\n", static_cast<int>(count_));
}

void Agent::ScanModel(const ModelEntry& model) {
  CardLibrary& lib = library(model.bus_kind);
  // The index counts the cards of this model, and the search goes on until the library answers a
  // code other than 0. The no-further-card code is the normal end; another code is printed. Both
  // end the search for this model only.
  for (uint32_t index = 0; count_ < kMaxCards; ++index) {
    console_.print("Scanning for %s cards...\n", bus_name(model.bus_kind));
    uint32_t devid = 0;
    const int rc = lib.dev_identifier_get(model.vendor, model.device, index, devid);
    if (rc != 0) {
      if (rc != lib.no_further_card())
        console_.print("Error scanning %s cards: %d\n", bus_name(model.bus_kind), rc);
      return;
    }
    const auto id = static_cast<uint16_t>(devid);
    console_.print("Found %s card %s ID %lx (bus %02ld, device %02ld, function %02ld)\n",
                   bus_name(model.bus_kind), model.name, static_cast<unsigned long>(id),
                   static_cast<long>(id >> 8), static_cast<long>((id >> 3) & 0x1F),
                   static_cast<long>(id & 7));
    AgentCard& card = cards_[count_++];
    card.device_id = id;
    card.bus_kind = model.bus_kind;
  }
}

int Agent::Connect(AgentCard& card) {
  print_command("CONNECT", card);
  const SendResult r = SendWord(card.bus_kind, card.device_id, true, kHandshakeWord);
  // kGaveWay counts as connected too: a card that had a word of its own waiting is there and
  // talking, though that word is lost.
  card.connected = r == kTaken || r == kGaveWay ? 1 : 0;
  return r == kTaken || r == kGaveWay ? 0 : 1;
}

int Agent::ConnectAll() {
  bool any = false;
  for (size_t i = 0; i < count_; ++i) {
    Connect(cards_[i]);
    any = any || cards_[i].connected;
  }
  return any ? 0 : 1;
}

bool Agent::PollMailbox(AgentCard& card, uint32_t& code) {
  uint32_t word = 0;
  if (!ReceiveWord(card.bus_kind, card.device_id, word)) return false;
  code = command_code(word);
  card.value = command_value(word);
  return true;
}

int Agent::DispatchLoop() {
  console_.print("Starting command dispatch\n");
  if (count_ == 0) return 0;
  int result = 0;
  size_t active = 0;
  do {
    clock_.sleep_ms(interval_ms_);
    active = 0;
    for (size_t i = 0; i < count_; ++i) {
      AgentCard& card = cards_[i];
      if (!card.connected) continue;
      // Counted before the poll, so a card that leaves during this round is still active in it;
      // the loop then needs one more round that finds none.
      ++active;
      uint32_t code = 0;
      if (!PollMailbox(card, code)) continue;
      result = DispatchCommand(card, code);
      // TERMINATE ends the service for all cards, EXIT only for its sender.
      if (code == TERMINATE) return result;
    }
  } while (active > 0);
  return result;
}

void Agent::EndConnection(AgentCard& card) {
  card.connected = 0;
  card.reply_kind = kReplyGoodbye;
  SendReply(card);
}

// Returns 0 for a failed read as well as for an empty BAR; TestStart treats both as no BAR.
uint32_t Agent::ReadBar(const AgentCard& card, uint32_t index) {
  uint32_t value = 0;
  if (library(card.bus_kind).config_dword(card.device_id, 0x10 + 4 * index, value) != 0) return 0;
  console_.print("Reading from BAR %d, address is %lx\n", static_cast<int>(index),
                 static_cast<unsigned long>(value));
  return value;
}

bool Agent::UpperHalf(const AgentCard& card, uint32_t index) {
  uint32_t below = 0;
  // Low bits equal to 4 mark a 64-bit memory BAR: if slot 2 reads 0xE000000C, slot 3 is its upper
  // half. Pairs are looked for at even slots only, and a failed read counts as no pair.
  return index % 2 == 1 &&
         library(card.bus_kind).config_dword(card.device_id, 0x10 + 4 * (index - 1), below) == 0 &&
         (below & 0x7) == 0x4;
}

void Agent::AllocateBuffer(AgentCard& card) {
  // A request of 20 is cut to 12, which is 4096 bytes. The exponent used goes back in value, so
  // that the card learns the size that was applied.
  const uint32_t exponent = std::min<uint32_t>(card.value, kMaxExponent);
  const uint32_t size = 1u << exponent;
  console_.print("Received ALLOCATE_BUFFER command w/size %d <bytes> from device %x\n",
                 static_cast<int>(size), card.device_id);
  // One buffer per card: a second request replaces the first.
  DeallocateBuffer(card);
  card.reply_kind = kReplyTwoData;
  card.value = static_cast<uint16_t>(exponent);
  card.data1 = card.data2 = 0;  // no addresses: the allocation failed
  uintptr_t virt = 0;
  uint64_t physical = 0;
  if (driver_.DriverAllocate(size, virt, physical) == 0) {
    card.buffer = virt;
    card.data1 = static_cast<uint32_t>(physical);
    card.data2 = static_cast<uint32_t>(physical >> 32);
    console_.print("  Allocated buffer address is %08lx-%08lx\\h physical, %p\\h virtual.\n",
                   static_cast<unsigned long>(card.data2), static_cast<unsigned long>(card.data1),
                   reinterpret_cast<void*>(virt));
  }
}

void Agent::DeallocateBuffer(AgentCard& card) {
  if (card.buffer == 0) return;
  driver_.DriverFree(card.buffer);
  card.buffer = 0;
}

void Agent::TestStart(AgentCard& card) {
  TestContext& test = card.test;
  card.reply_kind = kReplyValue;
  if (test.state == kTestRunning) {
    card.value = kTestAlreadyRunning;
    return;
  }
  // Bits 0 to 2 pick the BAR and bits 3 to 7 the size as a power of two: 0x52 is BAR 2 with
  // exponent 10, 1024 bytes. Exponents 0 and 1 are raised to 4 bytes.
  const uint32_t index = card.value & 0x7;
  const uint32_t exponent = (card.value >> 3) & 0x1F;
  const uint32_t size = std::max(1u << exponent, kMinTestBytes);
  // Slots 6 and 7 are other registers of the header, and the upper half of
  // a 64-bit BAR is no range of its own.
  const uint32_t low = index < kBarSlots && !UpperHalf(card, index) ? ReadBar(card, index) : 0;
  uint32_t upper = 0;
  if (index % 2 == 0 && (low & 0x7) == 0x4) upper = ReadBar(card, index + 1);
  if (low == 0) {
    card.value = kTestNoBar;
    return;
  }
  // What a test that ended by itself or failed to map still holds.
  fsi_.Release(test);
  // Only the card's own range is tested: never more than the BAR decodes,
  // and never past the end of the port space.
  const uint64_t decoded = fsi_.DecodedSize(card.device_id, static_cast<int>(index));
  const bool io = (low & 1) != 0;
  // The sum is made in 64 bits so that it cannot wrap. A port BAR at 0xFF00 may be tested with
  // 0x100 bytes, which end exactly at 0x10000, but not with 0x200.
  if (size > decoded || (io && (low & ~3u) + uint64_t{size} > kPortSpace)) {
    console_.print("Test size 0x%x exceeds the range of BAR %d\n", size, static_cast<int>(index));
    test.state = kTestMapFailed;
  } else {
    fsi_.StartTest(test, card.device_id >> 8, low, upper, size);
  }
  card.value = static_cast<uint16_t>(test.state.load());
}

int Agent::DispatchCommand(AgentCard& card, uint32_t code) {
  // Cases that break out of the switch are answered by SendReply at the end; those that return
  // have sent their own word or send none. Clearing the reply first keeps the previous command's
  // data out of it.
  card.reply_kind = kReplyNone;
  card.data1 = card.data2 = 0;
  switch (code) {
    case CONNECT:
      return Connect(card);
    case VERSION:
      print_command("VERSION", card);
      card.reply_kind = kReplyValue;
      card.value = kVersionValue;
      break;
    case LOCATION:
      print_command("LOCATION", card);
      card.reply_kind = kReplyValue;
      card.value = card.device_id;
      break;
    case ALLOCATE_BUFFER:
      AllocateBuffer(card);
      break;
    case DEALLOCATE_BUFFER:
      print_command("DEALLOCATE_BUFFER", card);
      DeallocateBuffer(card);
      break;
    case FSI_TEST_START:
      print_command("FSI_TEST_START", card);
      TestStart(card);
      break;
    case FSI_TEST_STATUS:
      print_command("FSI_TEST_STATUS", card);
      card.reply_kind = kReplyValue;
      card.value = static_cast<uint16_t>(card.test.state.load());
      break;
    case FSI_TEST_STOP:
      print_command("FSI_TEST_STOP", card);
      if (card.test.state == kTestRunning) fsi_.StopTest(card.test);
      fsi_.Release(card.test);
      // Set after the release, so that a later FSI_TEST_STATUS reports idle and not how the
      // stopped test ended.
      card.test.state = kTestIdle;
      card.reply_kind = kReplyValue;
      card.value = 0;
      break;
    case SYSTEMID:
      print_command("SYSTEMID", card);
      card.reply_kind = kReplyOneData;
      card.data1 = system_id_;
      break;
    case EXIT:
      print_command("EXIT", card);
      EndConnection(card);
      return 0;
    case TERMINATE:
      print_command("TERMINATE", card);
      EndConnection(card);
      return 0;
    case POST_REBOOT:
      print_command("POST_REBOOT", card);
      break;
    case POST_CHECKMAP:
      print_command("POST_CHECKMAP", card);
      card.reply_kind = kReplyOneData;
      // The whole scan runs inside this call, and the other cards are not polled until it is done.
      card.data1 = checkmap_.CheckAddressMap();
      break;
    case 13:
    case 14:
      // These codes get no reply and leave the card connected; the code itself becomes the result.
      return static_cast<int>(code);
    default:
      console_.print("Encountered unknown command %d to device %x\n", static_cast<int>(code),
                     card.device_id);
      print_command("EXIT", card);
      EndConnection(card);
      return 0;
  }
  SendReply(card);
  return 0;
}

void Agent::DisconnectAll() {
  for (size_t i = 0; i < count_; ++i) {
    AgentCard& card = cards_[i];
    print_command("DISCONNECT", card);
    if (card.connected) {
      // Giving way is allowed so that a card which is itself sending does not hold up the
      // shutdown. The result is not looked at: the card counts as disconnected either way.
      SendWord(card.bus_kind, card.device_id, true, TERMINATE);
      card.connected = 0;
    }
  }
}

int Agent::main(int argc, const char* const* argv) {
  console_.print("Starting fsiagent %d.%d\n\n", kVersionMajor, kVersionMinor);
  if (argc > 1) {
    if (auto ms = ParseInterval(argv[1])) {
      interval_ms_ = *ms;
    } else {
      console_.print("Interval \"%s\" is not a number of seconds; keeping %dms.\n", argv[1],
                     static_cast<int>(interval_ms_));
    }
  }
  console_.print("Setting Sleep Interval to %dms.\n", static_cast<int>(interval_ms_));
  random_.seed(static_cast<uint32_t>(clock_.now()));
  // The first number after seeding, from 0 to 32767; runs started within the same second get the
  // same ID.
  system_id_ = random_.next();
  console_.print("System ID is %lu\n", static_cast<unsigned long>(system_id_));

  ScanCards();
  int status = 1;
  // Without a connected card the status stays 1 and dispatch is skipped, but the closing steps
  // still run.
  if (ConnectAll() == 0) status = DispatchLoop();
  DisconnectAll();
  console_.print("All devices disconnected. Press return to terminate...");
  in_.get();
  console_.print("bye.\n");
  return status;
}

}  // namespace fsiagent
