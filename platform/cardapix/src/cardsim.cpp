// The test API.
#include "platform/cardapix/cardsim.h"

#include "platform/cardapix/src/hardware.h"
#include "platform/cardapix/src/sim.h"
#include "platform/cardapix/src/simfile.h"
#include "platform/cardapix/src/tracemem.h"

using namespace cardapix;

namespace {

// Every call on a card looks its board up; a type of no board would crash them.
bool known_board(const cardsim_figures& figures) { return hw_info(figures.hw) != nullptr; }

// Finds the card and runs the body under one hold of the lock, so the handle cannot change meaning
// between the two. Whatever the body returns is dropped: once the handle is found the result is
// VX_OK, so this suits only bodies with no failure to report.
template <class Body>
vx_errtype with_card(int handle, Body body) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  body(*c);
  return VX_OK;
}

}  // namespace

void cardsim_reset() {
  std::lock_guard guard(lock());
  state() = State{};
}

void cardsim_log_enable(bool on) {
  std::lock_guard guard(lock());
  state().log_on = on;
}

std::vector<std::string> cardsim_log() {
  std::lock_guard guard(lock());
  // The returned copy is built before the guard releases the lock, so the caller can read it while
  // other calls go on logging.
  return state().log;
}

void cardsim_log_clear() {
  std::lock_guard guard(lock());
  state().log.clear();
}

void cardsim_fault(const std::string& function, vx_errtype code, bool always) {
  std::lock_guard guard(lock());
  // There is one fault per function name: a second call for the same name replaces the code and
  // the always flag.
  state().faults[function] = Fault{code, always};
}

void cardsim_fault_clear() {
  std::lock_guard guard(lock());
  state().faults.clear();
}

vx_errtype cardsim_status_set(int handle, vx_statustype item, uint32_t value) {
  return with_card(handle, [&](Card& c) { c.status[item] = value; });
}

vx_errtype cardsim_figures_set(int handle, const cardsim_figures& figures) {
  // Checked before the handle, so an unknown board gives VX_ERR_BAD_ARGUMENT even when the handle
  // is invalid too.
  if (!known_board(figures)) return VX_ERR_BAD_ARGUMENT;
  return with_card(handle, [&](Card& c) { c.fig = figures; });
}

void cardsim_offline_figures_set(const cardsim_figures& figures) {
  // With no result to return, an unknown board is ignored and the earlier offline figures stay.
  if (!known_board(figures)) return;
  std::lock_guard guard(lock());
  state().offline = figures;
}

void cardsim_place_card(vx_porttype port, uint32_t portnum, const cardsim_figures& figures) {
  if (!known_board(figures)) return;
  std::lock_guard guard(lock());
  state().placed[{port, portnum}] = figures;
  state().kept_traces.erase({port, portnum});  // another card: its own trace
}

std::string cardsim_load_file(const std::string& path) {
  std::lock_guard guard(lock());
  return load_sim_file(state(), path);
}

vx_errtype cardsim_board_reset(int handle) { return with_card(handle, board_reset); }

vx_errtype cardsim_trace_set(int handle, uint32_t stored_lines, uint32_t trigger_line,
                             bool triggered, uint32_t seed) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  // The trigger line counts from 0 within the stored lines: of 100 stored lines, trigger 99 is
  // accepted and 100 refused. A refused call leaves the earlier trace and status values as they
  // were.
  if (stored_lines == 0 || stored_lines > trace_depth(*c) || trigger_line >= stored_lines)
    return VX_ERR_RANGE;
  c->trace = CardTrace{stored_lines, trigger_line, triggered, seed};
  // The figures answer from the trace again.
  for (int item :
       {VX_STAT_TRC_TRIGGER, VX_STAT_TRC_MEMFULL, VX_STAT_TRC_TRIGPOS, VX_STAT_TRC_LINES})
    c->status.erase(item);
  return VX_OK;
}

void cardsim_pci_devices_set(const std::vector<std::array<uint32_t, 3>>& devices) {
  std::lock_guard guard(lock());
  std::vector<uint32_t>& list = state().pci_devices;
  list.clear();
  // Flattens the triples into one run of numbers, so {1,2,3} and {4,5,6} become 1 to 6 and entry i
  // starts at 3 * i.
  for (const auto& d : devices) list.insert(list.end(), d.begin(), d.end());
}
