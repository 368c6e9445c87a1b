// Inside of the simulated card library: the global state behind one lock,
// the simulated cards, and the entry helpers every public function goes
// through (call log, fault injection, handle look-up, error recording).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/pcicardsim.h"

namespace cardapix {

// Version text of this library.
constexpr const char* kLibraryVersion = "3.0.0.6";

struct LastError {
  vx_errtype code = VX_OK;
  std::string detail;  // call-specific text; empty: the generic text
  std::string param_text;
  std::array<int, 5> params{};
};

// (group, line, property id) of one setting.
using SettingKey = std::tuple<int, uint32_t, uint32_t>;
using SettingMap = std::map<SettingKey, uint32_t>;
// Texts of the text-valued properties (pattern terms, conditions).
using TextMap = std::map<SettingKey, std::string>;

// One copy of a card's settings: numbers and texts.
struct SettingCopy {
  SettingMap values;
  TextMap texts;
};

// A state that ends after a number of status reads, so that callers who
// poll see it change without any clock.
struct Countdown {
  uint32_t reads = 0;  // 0: not running
  bool running() const { return reads != 0; }
};

// Reads of the status item until a started capture or exerciser run ends.
constexpr uint32_t kRunReads = 3;

// The card's current trace; its lines come from the simulated bus.
struct CardTrace {
  uint32_t stored = 4096;
  uint32_t trigger = 1024;
  bool triggered = true;
  uint32_t seed = 1;
  uint32_t errors = 0;  // the error labels of the trigger line (bus::kProtocolError ..)
};

// The performance unit: it counts between Run and Stop; each Update latches
// the counts of one interval of bus time, which the counter reads answer.
struct PerfUnit {
  bool running = false;
  bool counted = false;   // a run has started: reads answer the latched counts
  uint32_t interval = 0;  // intervals counted since open
  std::array<std::array<uint64_t, 3>, VX_PERF_MEASURES> latched{};  // A, B, reference
};

// A rule the simulated bus breaks: once (until the observer is programmed
// again or its error status cleared), or over and over.
struct ObsViolation {
  uint32_t rule;
  bool recurring;
};

struct Card {
  int handle = 0;
  vx_porttype port = VX_PORT_OFFLINE;
  uint32_t portnum = 0;
  cardsim_figures fig;
  LastError err;
  std::string detail;                   // set by a failing body, recorded by the entry helper
  std::map<int, uint32_t> status;       // items set or cleared since open
  std::map<int, std::string> versions;  // texts set by VersionSet
  SettingCopy lib, card;                // library copy and card copy
  SettingCopy powerup;                  // stored by VornXPUProg
  uint32_t trig_lines = 16;             // sequencer lines in use
  Countdown capture;                    // status 27 reads until the capture ends
  uint32_t trigger_errors = 0;          // errors the running capture triggered on
  bool trigger_armed = false;           // status 28 read since the capture started
  Countdown exerciser;                  // status 47 reads until the run ends
  uint32_t exerciser_state = VX_STAT_TEST_STOPPED;
  uint32_t interrupts = 0;       // asserted lines, bit 0 INTA
  std::vector<uint8_t> datamem;  // allocated on first use
  int connect_nest = 0;
  uint32_t baud = 9600;
  uint32_t dummy = 0;
  bool board_reset = false;
  bool debug = false;
  CardTrace trace;
  // Injected observer violations by rule: (first error, accumulated error);
  // they stand until the observer error status (26) is cleared.
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> obs_errors;
  // Rules the simulated bus breaks, in the order it first broke them.
  std::vector<ObsViolation> obs_violations;
  PerfUnit perf;
  // The other functions on the card's bus, by device << 3 | function.
  std::map<uint32_t, cardsim_bus_function> bus_functions;
  // Counter halves a test set, by (measure, VX_PERFCTR_*): they read so.
  std::map<std::pair<uint32_t, int>, uint32_t> perf_set;
  // Numbers of the calls only the command language reaches, by (unit, key).
  std::map<std::pair<std::string, uint32_t>, uint32_t> kept;
  std::vector<uint8_t> exprom;                         // bytes written to the expansion ROM
  std::vector<uint32_t> mailbox;                       // values sent, not yet received
  std::map<std::string, std::string> versions_loaded;  // image file by image/slot
  vx_fmtprintfunc fmtprint = nullptr;
  vx_printfunc print = nullptr;
  vx_queryfunc query = nullptr;
  // Returned texts rotate through these so that a pointer stays valid
  // while later calls answer other texts.
  std::array<std::string, 16> texts;
  unsigned next_text = 0;

  const char* keep(std::string text);
  vx_errtype fail(vx_errtype code, std::string why);
};

// A unit that one connection holds at a time; the holder may lock again.
struct ResourceLock {
  int holder = 0;                      // handle; 0: a connection of another program
  vx_porttype port = VX_PORT_UNKNOWN;  // the holder's port
  uint32_t count = 0;
};
// The units of one card, by its port and port number, and by vx_resourcetype.
using ResourceKey = std::tuple<int, uint32_t, int>;

// Firmware images a board holds, by image index: the image file's bytes.
using FirmwareImages = std::array<std::string, VX_IMAGE_COUNT>;

// A card reached by its PCI location: its identity, configuration space and
// the two directions of its configuration-space mailbox.
struct PciCard {
  cardsim_pci_card figures;
  std::deque<uint32_t> to_host;  // words the card has waiting
  std::vector<uint32_t> taken;   // words the host wrote and the card took
  uint32_t busy = 0;             // offers still to refuse
};

struct Fault {
  vx_errtype code;
  bool always;
};

// Devices of the simulated PCI system: slot, vendor id, device id each.
std::vector<uint32_t> default_pci_devices();

// Everything the simulator holds; reached only under lock().
struct State {
  std::map<int, Card> cards;                                   // open handles
  std::map<std::pair<int, uint32_t>, cardsim_figures> placed;  // (port, number)
  cardsim_figures offline;
  bool log_on = false;
  std::vector<std::string> log;
  std::map<std::string, Fault, std::less<>> faults;
  std::vector<vx_device_data> scan;                           // records of the last port scan
  std::vector<uint32_t> pci_devices = default_pci_devices();  // 3 words a device
  std::map<ResourceKey, ResourceLock> resources;
  std::map<std::pair<int, uint32_t>, FirmwareImages> firmware;  // by (port, number)
  // The trace memory of a card closed by the host: a card keeps it while the host is away.
  std::map<std::pair<int, uint32_t>, CardTrace> kept_traces;  // by (port, number)
  std::map<uint32_t, PciCard> pci_cards;                      // by PCI location
};

std::recursive_mutex& lock();
State& state();
Card* find_card(int handle);
void record(Card& card, vx_errtype code, const std::string& detail);

// ---- call log ----

inline void arg_text(std::ostringstream& os, const char* s) {
  if (s)
    os << '"' << s << '"';
  else
    os << "null";
}
inline void arg_text(std::ostringstream& os, char* s) { arg_text(os, static_cast<const char*>(s)); }
template <class T>
void arg_text(std::ostringstream& os, const T& v) {
  if constexpr (std::is_pointer_v<T>)
    os << (v ? "ptr" : "null");
  else if constexpr (std::is_enum_v<T>)
    os << static_cast<long long>(v);
  else
    os << v;
}

template <class... A>
void log_call(const char* fn, const A&... a) {
  if (!state().log_on) return;
  std::ostringstream os;
  os << fn << '(';
  [[maybe_unused]] int n = 0;
  ((os << (n++ ? ", " : ""), arg_text(os, a)), ...);
  os << ')';
  state().log.push_back(os.str());
}

// An armed fault for the function, consumed when it is a one-shot.
std::optional<vx_errtype> take_fault(const char* fn);

// Logs the call and answers the fault armed for it, if any.
template <class... A>
std::optional<vx_errtype> enter(const char* fn, const A&... a) {
  std::lock_guard guard(lock());
  log_call(fn, a...);
  return take_fault(fn);
}

template <class R>
R fault_answer(vx_errtype fault, R fallback) {
  if constexpr (std::is_same_v<R, vx_errtype>)
    return fault;
  else
    return fallback;
}

// Entry of a call on a card handle that answers a code. body(Card&) returns
// the code; a failing body may leave its reason in card.detail.
template <class Body, class... A>
vx_errtype on_card(const char* fn, int handle, Body body, const A&... a) {
  std::lock_guard guard(lock());
  auto fault = enter(fn, handle, a...);
  Card* card = find_card(handle);
  if (fault) {
    if (card) record(*card, *fault, "injected fault in " + std::string(fn));
    return *fault;
  }
  if (!card) return VX_ERR_INVALID_HANDLE;
  card->detail.clear();
  vx_errtype rc = body(*card);
  if (rc != VX_OK) record(*card, rc, card->detail);
  return rc;
}

// Entry of a call on a card handle that answers a value; a fault or an
// unknown handle answers `fallback`.
template <class R, class Body, class... A>
R card_query(const char* fn, int handle, R fallback, Body body, const A&... a) {
  std::lock_guard guard(lock());
  auto fault = enter(fn, handle, a...);
  Card* card = find_card(handle);
  if (fault || !card) return fallback;
  return body(*card);
}

// Entry of a call without a handle; a fault answers its code, or `fallback`
// for calls that answer no code.
template <class R, class Body, class... A>
R free_call(const char* fn, R fallback, Body body, const A&... a) {
  std::lock_guard guard(lock());
  if (auto fault = enter(fn, a...)) return fault_answer(*fault, fallback);
  return body();
}

// As free_call, but the body runs outside the library lock (it may block).
template <class R, class Body, class... A>
R unlocked_call(const char* fn, R fallback, Body body, const A&... a) {
  if (auto fault = enter(fn, a...)) return fault_answer(*fault, fallback);
  return body();
}

// Value of a status item: set or cleared since open, else the card default.
uint32_t status_value(const Card& card, int item);
// Reset code (status 35) bit 3 clear: 6-word trace lines.
bool mode2(const Card& card);
// What a board reset does to the card.
void board_reset(Card& card);
// A card as the system's start-up leaves it: sized decoders at the base
// addresses the start-up gave them, I/O, memory and bus mastering enabled,
// and the other functions on its bus.
void power_up(Card& card);
// The requester's programmed block lines go out on the bus (configuration
// cycles reach the functions on the card's bus).
void run_requester(Card& card);
// Figures of the card answering on a port, or nothing.
std::optional<cardsim_figures> card_on_port(vx_porttype port, uint32_t portnum);
// Drops every resource lock the handle holds.
void release_resources(int handle);

// Generic text of a code (interned, never null).
const char* error_text(vx_errtype code);

// The observer sees an unmasked rule broken (status 26 without an override).
bool observer_error(const Card& card);
// Clearing status 26: injected answers and single violations end.
void clear_observer_errors(Card& card);

}  // namespace cardapix
