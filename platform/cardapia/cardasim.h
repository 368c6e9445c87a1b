// Test API of the simulated classic card library: call log, fault
// injection, per-card figures, cards on real ports, and the card's trace:
// generated from a seed, written as a script of bus transactions, or
// patched line by line. Not for production callers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/cardapia/cardapia.h"

// Figures of one simulated card. An offline open takes them from the
// model its port number names (cardasim_model_figures).
struct cardasim_figures {
  b_hwtype hw = B_HW_T4472B;
  bool decoded = true;  // the generation with decoded bus-state labels
  uint32_t bus_width = 64;
  uint32_t bus_speed_hz = 33333333;
  uint32_t depth = 65536;             // trace memory lines
  bool gap_counters = true;           // performance traces fold idle stretches
  bool overflow_label = false;        // gap lines carry an overflow label
  std::string serial = "SIMC000001";  // "INVALID": a scan could not read it
  bool identified = true;             // a scan of its port tells the model
  uint32_t cpci_mode = 3;             // CompactPCI models: full hot swap
  uint32_t geo_address = 5;           // CompactPCI models: the slot
};

// The figures of the model named by an offline hardware word; a word that
// names no model gives the default figures.
cardasim_figures cardasim_model_figures(uint32_t offline_word);
// The offline hardware word of a model (B_HW_NONE for an unknown type).
uint32_t cardasim_offline_word(b_hwtype hw);

// Back to power-on: closes every handle, removes placed cards, clears the
// log and every armed fault.
void cardasim_reset();

// Call log: one line per public call, "Name(arg, arg, ...)"; pointers show
// as "ptr" or "null", texts quoted. Off until enabled.
void cardasim_log_enable(bool on);
std::vector<std::string> cardasim_log();
void cardasim_log_clear();
// How many logged calls start with the text.
int cardasim_calls(const std::string& prefix);
// A line of a companion library's own call (the classic permutation
// library's), so that one log shows the order of both; only when on.
void cardasim_log_note(const std::string& line);

// The next call of the named function (or every call, with always) fails
// with code, recorded as the handle's last error; calls that answer no
// code answer their failure value (0 or null). The function may also be
// one call with its arguments as the call log writes it.
void cardasim_fault(const std::string& function, b_errtype code, bool always = false);
void cardasim_fault_clear();

// Figures of an open card; its label table follows them and its trace is
// generated again (seed 1). A type naming no model is refused.
b_errtype cardasim_figures_set(int handle, const cardasim_figures& figures);
// A card on a non-offline port: it opens and pings.
void cardasim_place_card(b_porttype port, uint32_t portnum, const cardasim_figures& figures);
// Places the cards of a simulated-cards file as the library does at start-up from the file that
// CARDAPIA_SIM names (format in src/simfile.h). Answers the lines it skipped, with reasons
// ("" = all read).
std::string cardasim_load_file(const std::string& path);

// How a transaction ends.
enum class cardasim_end {
  complete,
  retry,         // STOP# on the first data phase, no data
  disconnect_a,  // STOP# with TRDY# on the last phase, then one more phase
  disconnect_b,  // STOP# with TRDY# on the last phase
  disconnect,    // STOP# without data after the data phases
  target_abort,  // STOP# with DEVSEL# released, no data
  master_abort,  // no DEVSEL#
};

struct cardasim_xact {
  uint32_t command = 6;       // C/BE# of the address phase
  uint64_t address = 0x1000;  // above 4 GB: a dual address cycle
  uint32_t data = 1;          // data phases (retry and the aborts move none)
  uint32_t decode = 1;        // clocks until DEVSEL#: 1 fast .. 4 subtractive
  uint32_t waits = 0;         // target wait clocks before each data phase
  uint32_t master_waits = 0;  // master wait clocks before each later data phase
  cardasim_end end = cardasim_end::complete;
  bool wide = false;          // 64-bit data phases (64-bit cards only)
  uint32_t master = 1;        // arbitration line of the master; 1 is the card
  uint32_t byte_enables = 0;  // active low; I/O cycles enable the addressed byte
};

struct cardasim_step {
  enum Kind { xact, idle, interrupt } kind = idle;
  cardasim_xact transaction;  // kind xact
  uint64_t clocks = 1;        // kind idle: clocks
  uint32_t lines = 0;         // kind interrupt: INTx# lines asserted (bit 0 INTA#)
};
// An interrupt is released by the next interrupt acknowledge (command 0).

// The card's trace: a mix of bus traffic drawn from the seed, `lines`
// long; in a performance trace idle stretches of a card with gap counters
// are folded into gap lines. A card opens with 4096 lines, triggered at
// 1024, seed 1.
b_errtype cardasim_trace_generate(int handle, uint32_t lines, uint32_t trigger, uint32_t seed,
                                  bool performance = false);
// Off: a capture started from now on never triggers; it runs until the trace
// or the analyzer is stopped, and the stored trace keeps its lines, without
// its trigger flag. On (at power-on): captures trigger two status reads
// after their start.
b_errtype cardasim_capture_triggers(int handle, bool on);
// The trace of a script; its length is what the steps take. Data words
// are drawn from the seed.
b_errtype cardasim_trace_script(int handle, const std::vector<cardasim_step>& steps,
                                uint32_t trigger, uint32_t seed = 1, bool performance = false);
// Overwrites a stored label of one line (parity stays as it was).
b_errtype cardasim_trace_patch(int handle, uint32_t line, b_sigkind kind, uint32_t value);
// A label of the card's table under another name.
b_errtype cardasim_label_rename(int handle, b_sigkind kind, const std::string& name);

// ---- The units of the validation driver (b_units.h) ----

// Sets bits of the card's status register (events: B_STATUS_OBSERVER,
// B_STATUS_DATA_ERR, B_STATUS_MASTER_ABORT).
b_errtype cardasim_status_set(int handle, uint32_t bits);
// How many status reads show the master busy after a single run and after
// a stop (1 and 0 at power-on); with abort the next block page run ends in
// a master abort.
b_errtype cardasim_master_behaviour(int handle, uint32_t run_busy, uint32_t stop_busy, bool abort);
// A device on the card's bus: its configuration address without register
// bits (type 0: the IDSEL bit and the function; type 1: bus, device,
// function and bit 0) and its 64 configuration dwords.
b_errtype cardasim_config_device(int handle, uint32_t address,
                                 const std::array<uint32_t, 64>& config);
// The configuration dwords of a device placed on the card's bus.
std::array<uint32_t, 64> cardasim_config_device_get(int handle, uint32_t address);
// The configuration address at which a cycle reaches the card itself.
b_errtype cardasim_config_own(int handle, uint32_t address);
// A dword of the card's own configuration space (offset / 4).
b_errtype cardasim_conf_reg_set(int handle, uint32_t offset, uint32_t value);
// The bits of a configuration dword the system may write (0 for no card).
uint32_t cardasim_conf_reg_mask(int handle, uint32_t offset);
// The card's copy of a decoder (a number of the decoder group).
struct cardasim_decoder {
  uint32_t size = 0, ressize = 0, base = 0, base_hi = 0, location = B_LOC_SPACE32, prefetch = 0;
};
b_errtype cardasim_decoder_set(int handle, uint32_t number, const cardasim_decoder& decoder);
cardasim_decoder cardasim_decoder_get(int handle, uint32_t number);
// A counter half as VornPerfCtrRead reads it for the measure.
b_errtype cardasim_perf_counter(int handle, uint32_t measure, b_perfctrtype counter,
                                uint32_t value);
// The observer's status words, as the next reads give them.
b_errtype cardasim_observer_status(int handle, uint32_t first, uint32_t first2, uint32_t accu,
                                   uint32_t accu2);
// The observer's registers of a mode as VornObsMaskRegSet left them.
std::array<uint32_t, 2> cardasim_observer_masks(int handle, uint32_t mode);
b_errtype cardasim_direct_reg(int handle, uint32_t reg, uint32_t value);
// The timing checker: an accumulated error of a signal (by its number),
// and whether the check is impossible (the card not calibrated). A change
// of the bus speed in the figures makes it impossible too.
b_errtype cardasim_tc_error(int handle, uint32_t signal);
b_errtype cardasim_tc_uncalibrated(int handle, bool uncalibrated);
// A resource's lock: count holders, held by port.
b_errtype cardasim_resource_lock(int handle, b_resourcetype resource, uint32_t count,
                                 uint32_t port);
// What the units show: the display's mode and value, the master running,
// performance and trigger I/O running, the programming stored, the page
// the target answers with.
struct cardasim_unit_state {
  b_displaytype display_mode;
  uint32_t display;
  bool master_running, perf_running, trigio_running, stored;
  uint32_t target_page;
};
cardasim_unit_state cardasim_units(int handle);

// One line of a block or an attribute page: property to value (a property
// not in it reads its default).
using cardasim_line = std::map<uint32_t, uint32_t>;
// The lines of a block page, of a group of a master or target attribute
// page (empty when none).
std::vector<cardasim_line> cardasim_block_page(int handle, uint32_t page);
std::vector<cardasim_line> cardasim_attr_page(int handle, bool target, uint32_t page,
                                              uint32_t group);
// For the classic permutation library, which programs what it generates
// without calls of its own in the log: the lines of every group of an
// attribute page; lines appended to the block page VornMasterBlockPageInit
// began, each over the defaults. Too many lines, a value beyond its
// record's limits, or no page begun, are refused with B_ERR_RANGE.
b_errtype cardasim_attr_page_load(int handle, bool target, uint32_t page,
                                  const std::vector<cardasim_line>& lines);
b_errtype cardasim_block_lines_append(int handle, const std::vector<cardasim_line>& lines);
