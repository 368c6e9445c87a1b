// The test API.
#include <algorithm>

#include "platform/cardapia/src/exparams.h"
#include "platform/cardapia/src/models.h"
#include "platform/cardapia/src/render.h"
#include "platform/cardapia/src/sim.h"
#include "platform/cardapia/src/simfile.h"

using namespace cardapia;

namespace {

// Runs the body on the shared state under the lock. The plain auto return type yields a value, so
// cardasim_log hands back a copy made while the lock is held, not a reference into the state.
template <class Body>
auto locked(Body body) {
  std::lock_guard guard(lock());
  return body(state());
}

// The same for one card: the body runs under the lock only if the handle names a card. Functions
// that return data ignore the error code, so an unknown handle leaves them with their preset
// result.
template <class Body>
b_errtype with_card(int handle, Body body) {
  std::lock_guard guard(lock());
  Card* c = card_of(handle);
  return c ? body(*c) : B_ERR_INVALID_HANDLE;
}

// The row of a kind the card stores, or null.
const b_trace_label* stored_row(const Card& c, b_sigkind kind) {
  for (const b_trace_label& row : b_trace_layout)
    if (row.kind == kind && stored(row, c.fig)) return &row;
  return nullptr;
}

// Lines over the group's defaults; false when a value is not the group's
// or beyond its limits.
bool complete(b_paramtype group, const std::vector<cardasim_line>& lines, std::vector<Line>& out) {
  // Each line starts from the group's defaults, so the caller names only the properties that
  // differ. On failure out may already hold some lines, and the callers then drop it.
  for (const cardasim_line& line : lines) {
    Line full = exerciser_defaults(group);
    for (const auto& [prop, value] : line) {
      const b_param_infotype* record = exerciser_record(group, prop);
      if (!record || value < record->min || value > record->max) return false;
      full[prop] = value;
    }
    out.push_back(full);
  }
  return true;
}

}  // namespace

std::string cardasim_load_file(const std::string& path) {
  return locked([&](State& s) { return place_file_cards(s, path); });
}

// Replaces the whole state, so the log, the injected faults and the placed cards go together.
void cardasim_reset() {
  locked([](State& s) { s = State{}; });
}

void cardasim_log_enable(bool on) {
  locked([&](State& s) { s.log_on = on; });
}

std::vector<std::string> cardasim_log() {
  return locked([](State& s) { return s.log; });
}

void cardasim_log_clear() {
  locked([](State& s) { s.log.clear(); });
}

// Counts by the start of the log line, so a short prefix takes in several functions: "VornTrace"
// matches lines for VornTraceRun and VornTraceStop alike. Notes added by cardasim_log_note count
// too.
int cardasim_calls(const std::string& prefix) {
  return locked([&](State& s) {
    return static_cast<int>(std::count_if(s.log.begin(), s.log.end(), [&](const std::string& l) {
      return l.compare(0, prefix.size(), prefix) == 0;
    }));
  });
}

void cardasim_log_note(const std::string& line) {
  locked([&](State& s) {
    if (s.log_on) s.log.push_back(line);
  });
}

// Keyed by function name, so a second fault for the same function replaces the first.
void cardasim_fault(const std::string& function, b_errtype code, bool always) {
  locked([&](State& s) { s.faults[function] = Fault{code, always}; });
}

void cardasim_fault_clear() {
  locked([](State& s) { s.faults.clear(); });
}

b_errtype cardasim_figures_set(int handle, const cardasim_figures& figures) {
  if (!model_of(figures.hw) || figures.depth == 0 ||
      (figures.bus_width != 32 && figures.bus_width != 64))
    return B_ERR_BAD_ARGUMENT;
  return with_card(handle, [&](Card& c) {
    // Compared before the new figures overwrite the old ones, since afterwards there would be no
    // difference to see.
    const bool speed_changed = c.fig.bus_speed_hz != figures.bus_speed_hz;
    c.fig = figures;
    describe(c);
    if (speed_changed) c.checker.impossible = true;
    c.hot_swap[B_CPCI_MODE] = figures.cpci_mode;
    const uint32_t lines = std::min<uint32_t>(4096, c.fig.depth);
    c.trace = generate(c.fig, lines, std::min<uint32_t>(1024, lines - 1), 1, false);
    return B_OK;
  });
}

// Figures with an unknown hardware model are dropped silently, as there is no return code. Placing
// again on the same port and number replaces the earlier figures.
void cardasim_place_card(b_porttype port, uint32_t portnum, const cardasim_figures& figures) {
  if (!model_of(figures.hw)) return;
  locked([&](State& s) { s.placed[{port, portnum}] = figures; });
}

b_errtype cardasim_trace_generate(int handle, uint32_t lines, uint32_t trigger, uint32_t seed,
                                  bool performance) {
  return with_card(handle, [&](Card& c) {
    if (lines == 0 || lines > c.fig.depth || trigger >= lines) return B_ERR_RANGE;
    // Drops a capture under way without going through end_capture; otherwise a later status read
    // or stop could replace or re-mark the trace made here.
    c.capture_reads = 0;
    c.trace = generate(c.fig, lines, trigger, seed, performance);
    return B_OK;
  });
}

b_errtype cardasim_capture_triggers(int handle, bool on) {
  return with_card(handle, [&](Card& c) {
    c.capture_triggers = on;
    return B_OK;
  });
}

b_errtype cardasim_trace_script(int handle, const std::vector<cardasim_step>& steps,
                                uint32_t trigger, uint32_t seed, bool performance) {
  return with_card(handle, [&](Card& c) {
    Renderer r(c.fig, seed, performance, c.fig.depth);
    for (const cardasim_step& s : steps) r.add(s);
    // The length is known only after the steps are rendered, so the limits are tested here. A
    // refused script leaves the stored trace and any running capture as they were.
    if (r.length() == 0 || r.length() > c.fig.depth || trigger >= r.length()) return B_ERR_RANGE;
    c.capture_reads = 0;
    c.trace = r.finish(trigger);
    return B_OK;
  });
}

// Overwrites one signal in one stored line and leaves the neighbouring bits alone. The signal must
// be one the card stores, which stored_row decides from the current figures.
b_errtype cardasim_trace_patch(int handle, uint32_t line, b_sigkind kind, uint32_t value) {
  return with_card(handle, [&](Card& c) {
    const b_trace_label* row = stored_row(c, kind);
    if (!row) return B_ERR_BAD_ARGUMENT;
    if (line >= c.trace.lines) return B_ERR_RANGE;
    // A full-width signal needs its own case because shifting a 32-bit one by 32 is undefined. For
    // width 4 at position 40 the mask is 0xF00 in word 1 of the line.
    const uint32_t mask = (row->width >= 32 ? 0xFFFFFFFFu : (1u << row->width) - 1)
                          << (row->pos % 32);
    uint32_t& word = c.trace.data[size_t{line} * c.trace.words + row->pos / 32];
    // The value is given unscaled: its low scale bits are dropped, and whatever exceeds the width
    // is masked off. With scale 2, width 4 and position 40, 0x2C becomes 0xB and is stored as
    // 0xB00.
    word = (word & ~mask) | (((value >> row->scale) << (row->pos % 32)) & mask);
    return B_OK;
  });
}

// Tests described() where cardasim_trace_patch tests stored(). The name is recorded before
// describe runs again.
b_errtype cardasim_label_rename(int handle, b_sigkind kind, const std::string& name) {
  return with_card(handle, [&](Card& c) {
    const auto described_row = std::find_if(
        std::begin(b_trace_layout), std::end(b_trace_layout),
        [&](const b_trace_label& row) { return row.kind == kind && described(row, c.fig); });
    if (described_row == std::end(b_trace_layout)) return B_ERR_BAD_ARGUMENT;
    c.renamed[kind] = name;
    describe(c);
    return B_OK;
  });
}

// Bits are added to those already set; this call cannot clear any.
b_errtype cardasim_status_set(int handle, uint32_t bits) {
  return with_card(handle, [&](Card& c) {
    c.units.status |= bits;
    return B_OK;
  });
}

b_errtype cardasim_master_behaviour(int handle, uint32_t run_busy, uint32_t stop_busy, bool abort) {
  return with_card(handle, [&](Card& c) {
    c.units.run_busy = run_busy;
    c.units.stop_busy = stop_busy;
    c.units.abort_next = abort;
    return B_OK;
  });
}

b_errtype cardasim_config_device(int handle, uint32_t address,
                                 const std::array<uint32_t, 64>& config) {
  return with_card(handle, [&](Card& c) {
    c.units.devices[address] = config;
    return B_OK;
  });
}

// Gives all zeros when the handle or the address is unknown. The lookup uses find so that asking
// does not create a device.
std::array<uint32_t, 64> cardasim_config_device_get(int handle, uint32_t address) {
  std::array<uint32_t, 64> config{};
  with_card(handle, [&](Card& c) {
    const auto it = c.units.devices.find(address);
    if (it != c.units.devices.end()) config = it->second;
    return B_OK;
  });
  return config;
}

b_errtype cardasim_config_own(int handle, uint32_t address) {
  return with_card(handle, [&](Card& c) {
    c.units.own_config = address;
    return B_OK;
  });
}

// The offset is in bytes and must be a multiple of 4: offset 0x10 is dword 4. The value is stored
// whole, without applying config_masks.
b_errtype cardasim_conf_reg_set(int handle, uint32_t offset, uint32_t value) {
  if (offset % 4 || offset / 4 >= kConfigDwords) return B_ERR_RANGE;
  return with_card(handle, [&](Card& c) {
    c.units.config[offset / 4] = value;
    return B_OK;
  });
}

uint32_t cardasim_conf_reg_mask(int handle, uint32_t offset) {
  uint32_t mask = 0;
  if (offset % 4 || offset / 4 >= kConfigDwords) return mask;
  with_card(handle, [&](Card& c) {
    mask = c.units.config_masks[offset / 4];
    return B_OK;
  });
  return mask;
}

// Decoders are numbered from 1 to kDecoders and the number is used directly as the index, so index
// 0 is out of reach here.
b_errtype cardasim_decoder_set(int handle, uint32_t number, const cardasim_decoder& decoder) {
  if (number < 1 || number > kDecoders) return B_ERR_RANGE;
  return with_card(handle, [&](Card& c) {
    c.units.decoders[number] = decoder;
    return B_OK;
  });
}

cardasim_decoder cardasim_decoder_get(int handle, uint32_t number) {
  cardasim_decoder decoder;
  if (number < 1 || number > kDecoders) return decoder;
  with_card(handle, [&](Card& c) {
    decoder = c.units.decoders[number];
    return B_OK;
  });
  return decoder;
}

b_errtype cardasim_perf_counter(int handle, uint32_t measure, b_perfctrtype counter,
                                uint32_t value) {
  return with_card(handle, [&](Card& c) {
    c.units.counters[{measure, counter}] = value;
    return B_OK;
  });
}

b_errtype cardasim_observer_status(int handle, uint32_t first, uint32_t first2, uint32_t accu,
                                   uint32_t accu2) {
  return with_card(handle, [&](Card& c) {
    auto& words = c.units.observer;
    words[B_OBS_FIRSTERR] = first;
    words[B_OBS_FIRSTERR2] = first2;
    words[B_OBS_ACCUERR] = accu;
    words[B_OBS_ACCUERR2] = accu2;
    return B_OK;
  });
}

std::array<uint32_t, 2> cardasim_observer_masks(int handle, uint32_t mode) {
  std::array<uint32_t, 2> masks{};
  if (mode > 1) return masks;
  with_card(handle, [&](Card& c) {
    masks = c.units.obs_masks[mode];
    return B_OK;
  });
  return masks;
}

// Only the low 16 bits are kept: 0x12345 is stored as 0x2345.
b_errtype cardasim_direct_reg(int handle, uint32_t reg, uint32_t value) {
  return with_card(handle, [&](Card& c) {
    c.units.direct_regs[reg] = value & 0xFFFF;
    return B_OK;
  });
}

b_errtype cardasim_resource_lock(int handle, b_resourcetype resource, uint32_t count,
                                 uint32_t port) {
  return with_card(handle, [&](Card& c) {
    c.units.locks[resource] = {count, port};
    return B_OK;
  });
}

cardasim_unit_state cardasim_units(int handle) {
  cardasim_unit_state units{B_DISP_CARD, 0, false, false, false, false, 0};
  with_card(handle, [&](Card& c) {
    const Units& u = c.units;
    // Filled by position, so the order here must follow the field order of cardasim_unit_state, as
    // must the preset above.
    units = {u.display_mode,   u.display, u.master_running, u.perf_running,
             u.trigio_running, u.stored,  u.target_page};
    return B_OK;
  });
  return units;
}

std::vector<cardasim_line> cardasim_block_page(int handle, uint32_t page) {
  std::vector<cardasim_line> lines;
  with_card(handle, [&](Card& c) {
    const auto it = c.units.block_pages.find(page);
    if (it != c.units.block_pages.end()) lines = it->second;
    return B_OK;
  });
  return lines;
}

// An unknown handle, page or group gives an empty list, which looks the same as a page without
// lines.
std::vector<cardasim_line> cardasim_attr_page(int handle, bool target, uint32_t page,
                                              uint32_t group) {
  std::vector<cardasim_line> lines;
  with_card(handle, [&](Card& c) {
    if (target) {
      const auto it = c.units.tattr_pages.find(page);
      if (it != c.units.tattr_pages.end() && group < B_TATTR_GROUPS) lines = it->second[group];
    } else {
      const auto it = c.units.mattr_pages.find(page);
      if (it != c.units.mattr_pages.end() && group < B_MATTR_GROUPS) lines = it->second[group];
    }
    return B_OK;
  });
  return lines;
}

b_errtype cardasim_attr_page_load(int handle, bool target, uint32_t page,
                                  const std::vector<cardasim_line>& lines) {
  std::vector<Line> full;
  if (page >= B_PAGES || lines.size() > B_PAGE_LINES ||
      !complete(target ? B_PARAM_TARGET_ATTR : B_PARAM_MASTER_ATTR, lines, full))
    return B_ERR_RANGE;
  return with_card(handle, [&](Card& c) {
    if (target) {
      // Every attribute group of the page gets its own copy of the same lines, replacing what it
      // held.
      c.units.tattr_pages[page].fill(full);
    } else {
      c.units.mattr_pages[page].fill(full);
    }
    return B_OK;
  });
}

// Adds lines to the page that VornMasterBlockPageInit last began, all of them or none.
b_errtype cardasim_block_lines_append(int handle, const std::vector<cardasim_line>& lines) {
  std::vector<Line> full;
  if (!complete(B_PARAM_MASTER_BLOCK, lines, full)) return B_ERR_RANGE;
  return with_card(handle, [&](Card& c) {
    Units& u = c.units;
    if (u.block_page == kNoPage) return B_ERR_RANGE;
    std::vector<Line>& page = u.block_pages[u.block_page];
    // Written as a subtraction of what the page holds. It does not wrap as long as pages stay
    // within B_PAGE_LINES, a limit VornMasterBlockProg keeps too.
    if (full.size() > B_PAGE_LINES - page.size()) return B_ERR_RANGE;
    page.insert(page.end(), full.begin(), full.end());
    return B_OK;
  });
}
