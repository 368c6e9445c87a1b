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
// lines, triggered at line 1024, seed 1.
vx_errtype cardsim_trace_set(int handle, uint32_t stored_lines, uint32_t trigger_line,
                             bool triggered, uint32_t seed);
// Replaces the devices VornXScanPCIDevices finds (slot, vendor, device).
void cardsim_pci_devices_set(const std::vector<std::array<uint32_t, 3>>& devices);
// An observer violation of a rule of an open card: the first- and
// accumulated-error reads answer these values, the observer error status
// (26) reads 1 and the observer status text names the rule, until cleared
// here, by clearing status 26 (as the session's clear does), or by setting
// both values to 0. An unknown rule is refused and changes nothing.
vx_errtype cardsim_obs_error_set(int handle, vx_obsruletype rule, uint32_t first,
                                 uint32_t accumulated);
vx_errtype cardsim_obs_error_clear(int handle);
