// Test API of the simulated card library: call log, fault injection,
// status items, per-card figures, cards on real ports, full reset.
// Not for production callers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cardapix/cardapix.h"

// Figures of one simulated card.
struct cardsim_figures {
  vx_hwtype hw = VX_HW_T4475A;
  uint32_t bus_speed_hz = 66000000;  // status 37 and 38
  uint32_t bus_width = 64;           // status 39
  uint32_t reset_code = 8;           // status 35; bit 3 clear = mode 2
  std::string serial = "SIM0000001";
};

// Back to power-on: closes every handle, removes placed cards, clears the
// log and every armed fault, restores the offline figures.
void cardsim_reset();

// Call log: one line per public call, "Name(arg, arg, ...)"; pointers show
// as "ptr" or "null", texts quoted. Off until enabled.
void cardsim_log_enable(bool on);
std::vector<std::string> cardsim_log();
void cardsim_log_clear();

// The next call of the named function (or every call, with always) fails
// with code, recorded as the handle's last error. Calls that return no code
// answer their failure value (0 or null) instead.
void cardsim_fault(const std::string& function, vx_errtype code, bool always = false);
void cardsim_fault_clear();

// Status item of an open card, read back until cleared or set again.
vx_errtype cardsim_status_set(int handle, vx_statustype item, uint32_t value);
// A unit of an open card is held, count times, by a connection of another
// program over the port: this program's lock of it is refused, and the lock
// query names that port. A count of 0 frees the unit.
vx_errtype cardsim_resource_lock(int handle, vx_resourcetype res, uint32_t count, vx_porttype port);
// Figures of an open card, and the figures offline opens start from (the
// hardware type then comes from the port number). Figures whose hardware
// type names no board (0-9) are refused and change nothing.
vx_errtype cardsim_figures_set(int handle, const cardsim_figures& figures);
void cardsim_offline_figures_set(const cardsim_figures& figures);
// A card on a non-offline port: it opens, pings and appears in port scans;
// ignored for a hardware type that names no board.
void cardsim_place_card(vx_porttype port, uint32_t portnum, const cardsim_figures& figures);
// Reads a simulated-cards file as the library does at start-up from the file
// that CARDAPIX_SIM names (format in src/simfile.h): places its cards and sets
// its offline figures. Answers the lines it skipped, with reasons ("" = all read).
std::string cardsim_load_file(const std::string& path);
// A simulated board reset, as VornXBoardReset.
vx_errtype cardsim_board_reset(int handle);
// The card's current trace: stored lines (1 .. trace depth), the trigger
// line (below the stored lines), whether the trigger was seen, and the seed
// of the simulated bus. Status 28-31 follow it. A card opens with 4096
// lines, triggered at line 1024, seed 1; opened again after a close, it
// holds the trace it had (a host that goes away does not clear the card).
vx_errtype cardsim_trace_set(int handle, uint32_t stored_lines, uint32_t trigger_line,
                             bool triggered, uint32_t seed);
// The bus of a card whose capture runs meets the trigger condition now:
// status 28 reads 1 (refused without a running capture).
vx_errtype cardsim_trace_trigger(int handle);
// Replaces the devices VornXScanPCIDevices finds (slot, vendor, device).
void cardsim_pci_devices_set(const std::vector<std::array<uint32_t, 3>>& devices);
// Fixed answers of an open card's observer for a rule: the first- and
// accumulated-error reads answer these values, whatever the masks, the
// observer error status (26) reads 1 and the observer status text names the
// rule, until cleared here, by clearing status 26 (as the session's clear
// does), or by setting both values to 0. An unknown rule is refused and
// changes nothing.
vx_errtype cardsim_obs_error_set(int handle, vx_obsruletype rule, uint32_t first,
                                 uint32_t accumulated);
// The simulated bus breaks a rule, and the observer sees it as a card does
// (vx_observer.h): only while the programmed mask lets the rule through.
// Once: the violation is gone when the observer is programmed again or
// status 26 cleared; recurring: the bus breaks the rule again and again,
// until cardsim_obs_error_clear or a board reset.
vx_errtype cardsim_obs_violate(int handle, vx_obsruletype rule, bool recurring);
// Ends fixed answers and violations.
vx_errtype cardsim_obs_error_clear(int handle);

// A performance counter half (measure 0 or 1, VX_PERFCTR_*) of an open card
// reads this value from now on, whatever the unit counts, until cleared.
// Unknown measures and counters are refused and change nothing.
vx_errtype cardsim_perf_counter_set(int handle, uint32_t meas, vx_perfctrtype counter,
                                    uint32_t value);
// Every counter reads what the unit counts again.
vx_errtype cardsim_perf_counter_clear(int handle);

// One function of a device on the bus of a card, as the configuration
// cycles of the card's requester reach it: its configuration dwords, the
// bits of each that a configuration write changes (a BAR's writable bits
// give its size), and whether it ends every cycle with a target abort.
struct cardsim_bus_function {
  std::array<uint32_t, 64> config{};  // offset / 4
  std::array<uint32_t, 64> writable{};
  bool target_abort = false;
};
// A card opens with a dual-function device at device 4 of its bus (kept in
// src/cfgbus.cpp) besides itself, at the device its location register
// (0x64) names. Places or replaces a function (device 0-31, function 0-7);
// refused for the card's own device.
vx_errtype cardsim_bus_function_set(int handle, uint32_t device, uint32_t function,
                                    const cardsim_bus_function& f);
vx_errtype cardsim_bus_function_remove(int handle, uint32_t device, uint32_t function);
// What the function holds now, after the card's writes.
vx_errtype cardsim_bus_function_get(int handle, uint32_t device, uint32_t function,
                                    cardsim_bus_function* f);
// Places a function given as its 256 configuration bytes, every byte of
// which a configuration write changes.
vx_errtype cardsim_bus_device_set(int handle, uint32_t device, uint32_t function,
                                  const std::array<uint8_t, 256>& config);
// Takes every function off the bus but the card itself.
vx_errtype cardsim_bus_clear(int handle);
// Puts the card at bus / device / function: the low 16 bits of its location
// register (0x64) read bus << 8 | device << 3 | function, in both copies and
// in the power-up settings; functions placed at that device go.
vx_errtype cardsim_bus_location_set(int handle, uint32_t bus, uint32_t device, uint32_t function);
