// Versions, identity, status items and capabilities.
#include <cstdio>
#include <fstream>

#include "platform/cardapix/src/hardware.h"
#include "platform/cardapix/src/runs.h"
#include "platform/cardapix/src/sim.h"
#include "platform/cardapix/src/tracemem.h"
#include "platform/hostpath/hostpath.h"

namespace cardapix {

namespace {

// Indexed by the argument of xcardapi_version. The entries are static, so the pointers it returns
// stay valid.
constexpr vx_vertype kVersions[] = {{3, 0, 0, 6}, {3, 0, 0, 4}, {1, 2, 0, 0}};

// Tells which items VornXStatusClear sets to 0. The others reflect a current state or a fixed
// figure and are not changed by a clear.
bool latched(int item) {
  return (item >= VX_STAT_CMP_FAIL && item <= VX_STAT_OBS_ERR) || item == VX_STAT_TRC_TRIGGER ||
         item == VX_STAT_LASTRESET || item == VX_STAT_IABORT || item == VX_STAT_TABORT ||
         item == VX_STAT_SPLITFAIL;
}

// Value of an item that no one has set or cleared.
uint32_t status_default(const Card& c, int item) {
  const cardsim_figures& fig = c.fig;
  // clang-format off
  switch (item) {
    case VX_STAT_OBS_ERR: return observer_error(c) ? 1 : 0;
    case VX_STAT_TRC_RUNNING: return c.capture.running() ? 1 : 0;
    case VX_STAT_TRC_TRIGGER: return c.trace.triggered ? 1 : 0;
    // Full means that the number of stored lines has reached the trace depth of this card.
    case VX_STAT_TRC_MEMFULL: return c.trace.stored == trace_depth(c) ? 1 : 0;
    case VX_STAT_TRC_TRIGPOS: return c.trace.trigger;
    case VX_STAT_TRC_LINES: return c.trace.stored;
    case VX_STAT_PCIXPOWER: case VX_STAT_PCIXMODE: return 1;
    case VX_STAT_RESETCODE: return fig.reset_code;
    case VX_STAT_BUSSPEED: case VX_STAT_PLLSPEED: return fig.bus_speed_hz;
    case VX_STAT_BUSWIDTH: return fig.bus_width;
    case VX_STAT_TRIGIO: return 0xF;
    case VX_STAT_USRSETT: case VX_STAT_STDRECOVR: return 1;
    // This is the state that the exerciser run, stop, pause and continue calls set.
    case VX_STAT_TEST: return c.exerciser_state;
    case VX_STAT_DIAG_ASICTEMP: return 45;
    case VX_STAT_DIAG_LM87TEMP: return 38;
    case VX_STAT_DIAG_V5: return 5000;
    case VX_STAT_DIAG_V12: return 12000;
    case VX_STAT_DIAG_VIO: case VX_STAT_DIAG_VCC: case VX_STAT_DIAG_VBOARD: return 3300;
    case VX_STAT_DIAG_VCORE: return 1800;
    case VX_STAT_DIAG_VCCP2: return 2500;
    case VX_STAT_DIAG_FANSPEED: return 50;
    default: return 0;
  }
  // clang-format on
}

// The first five capabilities are common to all cards; only the 64-bit one depends on the bus
// width.
uint32_t capabilities(const Card& c) {
  uint32_t caps = VX_CAPABILITY_ANALYZER | VX_CAPABILITY_EXERCISER | VX_CAPABILITY_PERFORMANCE |
                  VX_CAPABILITY_OBSERVER | VX_CAPABILITY_CARDAPI;
  if (c.fig.bus_width == 64) caps |= VX_CAPABILITY_64_BIT;
  return caps;
}

// Text a card answers for a version kind; null when the board lacks it.
const char* version_default(const Card& c, int which) {
  // The pointer is used unchecked, so the card's board type must be one that hw_info knows, 0 to
  // 9.
  const HwInfo* hw = hw_info(c.fig.hw);
  // clang-format off
  switch (which) {
    case VX_VERSION_PRODUCT: return hw->name;
    // Points into the card's own record, which is why VornXVersionRead passes the result through
    // keep before handing it out.
    case VX_VERSION_SERIALNO: return c.fig.serial.c_str();
    case VX_VERSION_BOARDID: return hw->series == VX_HWSERIES_A ? "A" : "B";
    case VX_VERSION_XILINX: return "2.1";
    case VX_VERSION_FIRMWARE: return "3.0.0.6";
    case VX_VERSION_CORE: return "3.0.0.2";
    case VX_VERSION_ALTERA: return "1.4";
    case VX_VERSION_CARDAPI: return kLibraryVersion;
    // A board has either Quandrel or Orvel logic, so exactly one of these two kinds has a text and
    // the other gives null.
    case VX_VERSION_QUANDREL: return hw->quandrel ? "310\\h" : nullptr;
    case VX_VERSION_PELM: return "1.0";
    case VX_VERSION_FIRMWARE_DATE: return "2004-06-01";
    case VX_VERSION_ORVEL: return hw->quandrel ? nullptr : "1.2";
    case VX_VERSION_TIBO: return "1.0";
    default: return nullptr;
  }
  // clang-format on
}

// Kinds are taken to run from 0 to VX_VERSION_TIBO; a kind added after that one needs this limit
// moved.
bool valid_version_kind(int which) { return which >= 0 && which <= VX_VERSION_TIBO; }

std::string status_item_text(int item) {
  return "Status item " + std::to_string(item) + " does not exist";
}

}  // namespace

// A stored entry wins over the computed default, even when it is 0. Erasing the entry brings the
// default back.
uint32_t status_value(const Card& c, int item) {
  auto it = c.status.find(item);
  return it != c.status.end() ? it->second : status_default(c, item);
}

// Mode 2 means that bit 3 of the reset code is clear: code 7 gives true, code 10 gives false.
// Reading through status_value lets a stored reset code take effect here too.
bool mode2(const Card& c) { return (status_value(c, VX_STAT_RESETCODE) & 0x8) == 0; }

}  // namespace cardapix

using namespace cardapix;

const vx_vertype* xcardapi_version(int which) {
  return free_call<const vx_vertype*>(
      "xcardapi_version", nullptr,
      [&]() -> const vx_vertype* {
        // Any index outside the table gives null.
        return which >= 0 && which < static_cast<int>(std::size(kVersions)) ? &kVersions[which]
                                                                            : nullptr;
      },
      which);
}

unsigned VornXVersionCompare(const vx_vertype* expected, const vx_vertype* actual, int unused) {
  return free_call<unsigned>(
      "VornXVersionCompare", 2u,
      [&]() -> unsigned {
        if (!expected || !actual) return 2;
        const bool same3 = expected->major == actual->major && expected->minor == actual->minor &&
                           expected->third == actual->third;
        if (same3 && expected->fourth == actual->fourth) return 0;
        return same3 && actual->fourth > expected->fourth ? 1 : 2;
      },
      expected, actual, unused);
}

// Null is the answer on every call, as no check is made.
const char* VornXOSCheck() {
  return free_call<const char*>("VornXOSCheck", nullptr, []() -> const char* { return nullptr; });
}

int GetOsVersionShort(int unused) {
  return free_call<int>(
      "GetOsVersionShort", 0, [] { return 0; }, unused);
}

int VornXHasQuandrel(int handle) {
  return card_query<int>("VornXHasQuandrel", handle, 0,
                         [](Card& c) { return hw_info(c.fig.hw)->quandrel ? 1 : 0; });
}

int VornXHasOrvel(int handle) {
  // The exact opposite of VornXHasQuandrel for a card that is found, since both read the same
  // flag.
  return card_query<int>("VornXHasOrvel", handle, 0,
                         [](Card& c) { return hw_info(c.fig.hw)->quandrel ? 0 : 1; });
}

// No card is ever reported as running its core firmware only.
int VornXIsCore(int handle) {
  return card_query<int>("VornXIsCore", handle, 0, [](Card&) { return 0; });
}

int VornXIsDeep(int handle) {
  return card_query<int>("VornXIsDeep", handle, 0,
                         [](Card& c) { return hw_info(c.fig.hw)->deep ? 1 : 0; });
}

int VornXIsMode2(int handle) {
  return card_query<int>("VornXIsMode2", handle, 0, [](Card& c) { return mode2(c) ? 1 : 0; });
}

vx_hwseriestype VornXHwSeriesGet(int handle) {
  return card_query<vx_hwseriestype>("VornXHwSeriesGet", handle, VX_HWSERIES_UNKNOWN,
                                     [](Card& c) { return hw_info(c.fig.hw)->series; });
}

// Answers with a text stored by VornXVersionSet if there is one, otherwise with the board's
// default. Both go through keep, so the caller gets a pointer held by the card and not one into
// the version table.
vx_errtype VornXVersionRead(int handle, vx_versiontype which, const char** text) {
  return on_card(
      "VornXVersionRead", handle,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, "VornXVersionRead: null text address");
        if (!valid_version_kind(which))
          return c.fail(VX_ERR_BAD_ARGUMENT, "Version kind " + std::to_string(which) + " unknown");
        // The stored text is looked up before the default, so a kind the board lacks can still be
        // answered once it has been set.
        if (auto it = c.versions.find(which); it != c.versions.end()) {
          *text = c.keep(it->second);
          return VX_OK;
        }
        const char* v = version_default(c, which);
        // Null here means a valid kind whose unit this board does not have, for example Orvel on a
        // Quandrel board. That is a different error from an unknown kind.
        if (!v)
          return c.fail(VX_ERR_NOT_PRESENT, std::string(hw_info(c.fig.hw)->name) +
                                                " has no unit of version kind " +
                                                std::to_string(which));
        *text = c.keep(v);
        return VX_OK;
      },
      which, text);
}

vx_errtype VornXVersionSet(int handle, vx_versiontype which, const char* text) {
  return on_card(
      "VornXVersionSet", handle,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, "VornXVersionSet: null text");
        if (!valid_version_kind(which))
          return c.fail(VX_ERR_BAD_ARGUMENT, "Version kind " + std::to_string(which) + " unknown");
        // Replaces any earlier text of this kind; from now on VornXVersionRead returns it instead
        // of the default.
        c.versions[which] = text;
        return VX_OK;
      },
      which, text);
}

vx_errtype VornXStatusRead(int handle, vx_statustype item, uint32_t* value) {
  return on_card(
      "VornXStatusRead", handle,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, "VornXStatusRead: null value address");
        // Item numbers run from 0 to VX_STAT_COUNT - 1. Without this test an unknown number would
        // quietly read as 0 through the default.
        if (item < 0 || item >= VX_STAT_COUNT)
          return c.fail(VX_ERR_BAD_ARGUMENT, status_item_text(item));
        // Comes before the value is taken, so whatever the poll changes on the card already shows
        // in this answer.
        status_polled(c, item);
        *value = status_value(c, item);
        return VX_OK;
      },
      item, value);
}

// Clearing a valid item that is not latched succeeds and changes nothing, so callers need not know
// which items are latched.
vx_errtype VornXStatusClear(int handle, vx_statustype item) {
  return on_card(
      "VornXStatusClear", handle,
      [&](Card& c) {
        if (item == VX_STAT_CLEAR_ALL_CMP) return VX_OK;
        if (item < 0 || item >= VX_STAT_COUNT)
          return c.fail(VX_ERR_BAD_ARGUMENT, status_item_text(item));
        // The observer error is computed from the observer's own state, so it is cleared there. A
        // stored 0 would win in status_value and hide later errors.
        if (item == VX_STAT_OBS_ERR)
          clear_observer_errors(c);
        else if (latched(item))
          c.status[item] = 0;
        return VX_OK;
      },
      item);
}

// Writes one line per item in ascending number, such as "item 3: 0". It takes the values directly
// without status_polled, so a dump does not count as a poll.
vx_errtype VornXStatusDump(int handle, const char* path) {
  return on_card(
      "VornXStatusDump", handle,
      [&](Card& c) {
        if (!path) return c.fail(VX_ERR_NULL_POINTER, "VornXStatusDump: null file name");
        std::ofstream out(HostPath(path));
        for (int item = 0; item < VX_STAT_COUNT; ++item)
          out << "item " << item << ": " << status_value(c, item) << '\n';
        // Closing flushes the buffered text, so a failed last write shows up in the test that
        // follows. The same test catches a file that could not be opened.
        out.close();
        if (!out) return c.fail(VX_ERR_FILE, std::string("Cannot write status file ") + path);
        return VX_OK;
      },
      path);
}

vx_errtype VornXBasicIsBoardReset(int handle, int* answer) {
  return on_card(
      "VornXBasicIsBoardReset", handle,
      [&](Card& c) {
        if (!answer) return c.fail(VX_ERR_NULL_POINTER, "VornXBasicIsBoardReset: null address");
        *answer = c.board_reset ? 1 : 0;
        // Reading the flag also resets it: the first call after a board reset answers 1, the next
        // one 0. The null test comes earlier, so a bad call does not lose the flag.
        c.board_reset = false;
        return VX_OK;
      },
      answer);
}

vx_errtype VornXCapabilityCheck(int handle, uint32_t capability) {
  return on_card(
      "VornXCapabilityCheck", handle,
      [&](Card& c) {
        // Every requested bit must be present. Asking for analyzer and 64-bit together fails on a
        // 32-bit card, while a request of 0 passes.
        if ((capabilities(c) & capability) != capability) {
          char text[64];
          // The text shows the whole requested mask, not just the missing bits. It needs 33 bytes
          // with its terminator, so it fits the buffer.
          std::snprintf(text, sizeof text, "Card lacks capability 0x%08x", capability);
          return c.fail(VX_ERR_CAPABILITY, text);
        }
        return VX_OK;
      },
      capability);
}

// Returns the same mask that VornXCapabilityCheck tests against, so the two cannot disagree.
vx_errtype VornXCapabilityRead(int handle, uint32_t* capability) {
  return on_card(
      "VornXCapabilityRead", handle,
      [&](Card& c) {
        if (!capability) return c.fail(VX_ERR_NULL_POINTER, "VornXCapabilityRead: null address");
        *capability = capabilities(c);
        return VX_OK;
      },
      capability);
}
