// Inside of the simulated classic card library: everything behind one lock,
// the simulated cards and the entry every public call goes through (call
// log, fault injection, handle look-up, error recording).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapia/pcicardasim.h"

namespace cardapia {

constexpr const char* kLibraryVersion = "6.0.2.2";
constexpr size_t kKeptTexts = 16;

// The stored trace: `words` 32-bit words a line.
struct Trace {
  uint32_t lines = 0;
  uint32_t trigger = 0;
  uint32_t words = B_TRACE_WORDS_32;
  bool gap_clocks = false;  // idle stretches folded into gap lines with clock counts
  bool performance = false;
  bool triggered = true;  // false: a capture stopped before its trigger
  std::vector<uint32_t> data;
};

constexpr uint32_t kDecoders = 6;
constexpr uint32_t kDataMemBytes = 0x10000;
constexpr uint32_t kConfigDwords = 64;
constexpr uint32_t kObserverWords = 5;  // by b_obsstattype

using Decoder = cardasim_decoder;
using Line = cardasim_line;
// The lines of each group of an attribute page.
template <size_t Groups>
using AttrPage = std::array<std::vector<Line>, Groups>;
constexpr uint32_t kNoPage = B_PAGES;
// A decoder's power-on setting.
Decoder default_decoder(uint32_t number);

// The units the validation driver programs (b_units.h).
struct Units {
  uint32_t status = 0;
  b_displaytype display_mode = B_DISP_CARD;
  uint32_t display = 0;
  std::map<uint32_t, uint32_t> mgen;
  Line block, attr, tattr;  // the current block, master and target attribute lines
  std::map<uint32_t, std::vector<Line>> block_pages;
  uint32_t block_page = kNoPage;  // the page VornMasterBlockProg appends to
  std::map<uint32_t, AttrPage<B_MATTR_GROUPS>> mattr_pages;
  std::map<uint32_t, AttrPage<B_TATTR_GROUPS>> tattr_pages;
  uint32_t target_page = 0;
  bool master_running = false;  // a block page repeating until stopped
  uint32_t busy_reads = 0;      // status reads that still show the master busy
  uint32_t run_busy = 1;        // ... after each single run
  uint32_t stop_busy = 0;       // ... after a stop
  bool abort_next = false;      // the next block page run ends in a master abort
  std::array<Decoder, kDecoders + 1> decoders, host;  // by number, 0 unused
  std::vector<uint8_t> data_mem = std::vector<uint8_t>(kDataMemBytes);
  std::array<uint32_t, kConfigDwords> config{};
  std::array<uint32_t, kConfigDwords> config_masks;  // bits the system may write
  // Devices on the card's bus by configuration address without register bits.
  std::map<uint32_t, std::array<uint32_t, kConfigDwords>> devices;
  uint32_t own_config = 0xFFFFFFFF;  // the card's own configuration address
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> counters;  // (measure, counter)
  bool perf_running = false, trigio_running = false, stored = false;
  std::array<uint32_t, kObserverWords> observer{};
  std::array<std::array<uint32_t, 2>, 2> obs_masks{};  // by mode: lo, hi
  std::map<uint32_t, uint32_t> direct_regs;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> locks;  // resource: count, port
  b_generic_infotype data_mem_info{"Data memory", kDataMemBytes, 0, 0, kDataMemBytes - 1};
  b_generic_infotype decoder_info{"Decoders", 0, kDecoders, 0, 0};

  Units();
};

// The timing checker: the set times, the masked signals by number, the
// accumulated errors by status word.
struct TimingChecker {
  bool automatic = true;
  int32_t setup = 0, hold = 0;
  std::map<uint32_t, bool> masked;
  std::array<uint32_t, 4> errors{};
  bool impossible = false;
};
constexpr size_t kHotSwapProps = B_CPCI_NEXTMODE + 1;

struct Card {
  int handle = 0;
  b_porttype port = B_PORT_OFFLINE;
  uint32_t portnum = 0;
  cardasim_figures fig;
  b_errtype error = B_OK;
  std::string error_text;  // call-specific text; empty: the generic one
  std::string why;         // left by a failing call, recorded by the entry
  // The trace-memory group as the figures describe it.
  b_generic_infotype trace_info{};
  std::vector<b_param_infotype> labels;
  std::map<int, std::string> renamed;  // by kind
  Trace trace;
  uint32_t seed = 1;  // of the next captured trace
  uint32_t perf_mode = 0;
  uint32_t history = 0;
  uint32_t capture_reads = 0;        // status reads until a started capture ends; 0 idle
  bool capture_triggers = true;      // a capture started now triggers
  bool capture_untriggered = false;  // the running capture waits for a trigger that never comes
  bool board_reset = false;
  uint32_t baud = 9600;
  std::array<std::string, B_PATT_TERMS> patterns;
  Units units;
  TimingChecker checker;
  std::array<uint32_t, kHotSwapProps> hot_swap{};  // by b_cpcitype
  // The last texts handed out, so that a pointer outlives a few later calls.
  std::deque<std::string> texts;

  const char* keep(std::string text);
  b_errtype fail(b_errtype code, std::string text);
};

// A card reached by its PCI location: its identity, configuration space and
// the two directions of its configuration-space mailbox.
struct PciCard {
  cardasim_pci_card figures;
  std::deque<uint32_t> to_host;  // words the card has waiting
  std::vector<uint32_t> taken;   // words the host wrote and the card took
  uint32_t busy = 0;             // offers still to refuse
};

struct Fault {
  b_errtype code;
  bool always;
};

struct State {
  std::map<int, Card> cards;
  std::map<std::pair<int, uint32_t>, cardasim_figures> placed;  // (port, number)
  bool log_on = false;
  std::vector<std::string> log;
  std::map<std::string, Fault, std::less<>> faults;
  std::map<uint32_t, PciCard> pci_cards;  // by PCI location
  std::vector<TestcardPortInfo> scan;     // the last port scan's records
};

std::recursive_mutex& lock();
State& state();
Card* card_of(int handle);

// A card's label table and trace-memory record from its figures.
void describe(Card& card);
// Analyzer settings back to their defaults.
void analyzer_defaults(Card& card);
// The timing checker's and the hot swap control's power-on state.
void checker_defaults(Card& card);
void hot_swap_defaults(Card& card);
// The CompactPCI models, with hot swap control and a geographic address.
bool compact_pci(const Card& card);
// The standard setup time of the card's bus, in psec.
int32_t standard_setup(const Card& card);

// ---- one public call ----

inline void put_arg(std::ostream& os, const char* s) {
  if (s) {
    os << '"' << s << '"';
  } else {
    os << "null";
  }
}
template <class T>
void put_arg(std::ostream& os, const T& v) {
  if constexpr (std::is_pointer_v<T>) {
    os << (v ? "ptr" : "null");
  } else if constexpr (std::is_enum_v<T>) {
    os << static_cast<long long>(v);
  } else {
    os << v;
  }
}

// Logs the call when the log is on and takes the fault armed for it.
template <class... A>
std::optional<b_errtype> begin_call(const char* fn, const A&... args) {
  State& s = state();
  std::string call;
  if (s.log_on || !s.faults.empty()) {
    std::ostringstream line;
    line << fn << '(';
    const char* sep = "";
    ((line << sep, put_arg(line, args), sep = ", "), ...);
    line << ')';
    call = line.str();
  }
  if (s.log_on) s.log.push_back(call);
  auto it = s.faults.find(call);
  if (it == s.faults.end()) it = s.faults.find(std::string_view(fn));
  if (it == s.faults.end()) return std::nullopt;
  const b_errtype code = it->second.code;
  if (!it->second.always) s.faults.erase(it);
  return code;
}

// A call on a card answering a code: body(Card&) returns it; a failing
// body leaves its text with Card::fail.
template <class Body, class... A>
b_errtype card_call(const char* fn, int handle, Body body, const A&... args) {
  std::lock_guard guard(lock());
  const std::optional<b_errtype> fault = begin_call(fn, handle, args...);
  Card* card = card_of(handle);
  if (!card) return fault.value_or(B_ERR_INVALID_HANDLE);
  card->why.clear();
  const b_errtype rc = fault ? *fault : body(*card);
  if (rc != B_OK) {
    card->error = rc;
    card->error_text = fault ? "injected fault in " + std::string(fn) : card->why;
  }
  return rc;
}

// A call on a card answering a value; a fault or an unknown handle answers
// `fallback`.
template <class R, class Body, class... A>
R card_value(const char* fn, int handle, R fallback, Body body, const A&... args) {
  std::lock_guard guard(lock());
  const std::optional<b_errtype> fault = begin_call(fn, handle, args...);
  Card* card = card_of(handle);
  return fault || !card ? fallback : body(*card);
}

// Generic text of a code (never null).
const char* error_text(b_errtype code);

}  // namespace cardapia
