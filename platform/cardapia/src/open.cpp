// Opening cards, their identity and the board.
#include <algorithm>
#include <iterator>

#include "platform/cardapia/src/models.h"
#include "platform/cardapia/src/render.h"
#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

// Figures of the card answering on a port, or nothing.
std::optional<cardasim_figures> card_on_port(b_porttype port, uint32_t portnum) {
  // For the offline port the number is no location but an offline word, from which the figures are
  // derived. This path never yields nullopt: an unknown model still opens, with default figures.
  if (port == B_PORT_OFFLINE) return cardasim_model_figures(portnum);
  auto it = state().placed.find({port, portnum});
  if (it == state().placed.end()) return std::nullopt;
  return it->second;
}

// Numbers that open_card must skip when it picks a new handle.
bool reserved_handle(int h) { return h == B_NO_HANDLE || h == 256; }

// Opens a port and number at most once: a second open returns the handle already in use, so both
// callers share one card and a single close ends it for both. The caller must hold the lock.
b_errtype open_card(int* handle, b_porttype port, uint32_t portnum) {
  if (!handle) return B_ERR_NULL_POINTER;
  for (auto& [h, c] : state().cards) {
    if (c.port == port && c.portnum == portnum) {
      *handle = h;
      return B_OK;
    }
  }
  const auto fig = card_on_port(port, portnum);
  if (!fig) return B_ERR_NO_CARD;
  // Takes the smallest number that is neither reserved nor in use. Handles are therefore reused:
  // with 1 and 2 open, closing 1 makes the next new card 1 again.
  int h = 1;
  while (reserved_handle(h) || card_of(h)) ++h;
  Card& c = state().cards[h];
  c.handle = h;
  c.port = port;
  c.portnum = portnum;
  // The figures must be in place before the steps below, as hot_swap_defaults reads the configured
  // mode from them and generate builds the first trace from them.
  c.fig = *fig;
  describe(c);
  analyzer_defaults(c);
  checker_defaults(c);
  hot_swap_defaults(c);
  c.trace = generate(c.fig, 4096, 1024, 1, false);
  *handle = h;
  return B_OK;
}

// Gives a constant string in either case, so the pointer may be handed straight to a caller.
const char* model_name(b_hwtype hw) {
  const Model* m = model_of(hw);
  return m ? m->name : "Unknown";
}

}  // namespace

}  // namespace cardapia

using namespace cardapia;

b_errtype VornOpenAdv(int* handle, b_porttype port, uint32_t portnum, void* capabilities,
                      int mode) {
  // There is no handle yet for card_call to work with, so the lock and the armed fault are dealt
  // with here. The capabilities and the mode go to begin_call only and do not affect how the card
  // is opened.
  std::lock_guard guard(lock());
  if (auto fault = begin_call("VornOpenAdv", handle, port, portnum, capabilities, mode))
    return *fault;
  return open_card(handle, port, portnum);
}

b_errtype VornClose(int handle) {
  return card_call("VornClose", handle, [](Card& c) {
    // Destroys the card that c refers to, so nothing in this body may use c after this line.
    state().cards.erase(c.handle);
    return B_OK;
  });
}

b_errtype VornCloseAdv(int handle, int mode) {
  return card_call(
      "VornCloseAdv", handle,
      [](Card& c) {
        state().cards.erase(c.handle);
        return B_OK;
      },
      mode);
}

// The body answers 1 for a card it is given, so a 0 can only be the fallback value passed in here.
int VornIsOpen(int handle) {
  return card_value<int>("VornIsOpen", handle, 0, [](Card&) { return 1; });
}

// Accepts mode 1 only and leaves the card's state as it is, including settings and trace.
b_errtype VornReopen(int handle, int mode) {
  return card_call(
      "VornReopen", handle,
      [&](Card& c) {
        if (mode != 1)
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown reopen mode " + std::to_string(mode));
        return B_OK;
      },
      mode);
}

b_errtype VornGetPortFromHandle(int handle, b_porttype* port) {
  return card_call(
      "VornGetPortFromHandle", handle,
      [&](Card& c) {
        if (!port) return c.fail(B_ERR_NULL_POINTER, "VornGetPortFromHandle: null address");
        *port = c.port;
        return B_OK;
      },
      port);
}

b_errtype VornGetPortnumberFromHandle(int handle, uint32_t* portnum) {
  return card_call(
      "VornGetPortnumberFromHandle", handle,
      [&](Card& c) {
        if (!portnum)
          return c.fail(B_ERR_NULL_POINTER, "VornGetPortnumberFromHandle: null address");
        *portnum = c.portnum;
        return B_OK;
      },
      portnum);
}

b_errtype VornPing(int handle) {
  return card_call("VornPing", handle, [](Card&) { return B_OK; });
}

b_errtype VornRS232BaudRateSet(int handle, uint32_t baud) {
  return card_call(
      "VornRS232BaudRateSet", handle,
      [&](Card& c) {
        constexpr uint32_t kRates[] = {9600, 19200, 38400, 57600};
        // Only an exact match with a listed rate is accepted; there is no rounding to the nearest,
        // and a refused rate leaves the stored one unchanged.
        if (std::find(std::begin(kRates), std::end(kRates), baud) == std::end(kRates))
          return c.fail(B_ERR_RANGE, "Baud rate " + std::to_string(baud) + " not supported");
        c.baud = baud;
        return B_OK;
      },
      baud);
}

b_errtype VornGetHWFromHandle(int handle, b_hwtype* hw) {
  return card_call(
      "VornGetHWFromHandle", handle,
      [&](Card& c) {
        if (!hw) return c.fail(B_ERR_NULL_POINTER, "VornGetHWFromHandle: null address");
        *hw = c.fig.hw;
        return B_OK;
      },
      hw);
}

// Answers from the model's decoded flag, the one that stands for traces with decoded bus-state
// labels.
int VornHasTessaro(int handle) {
  return card_value<int>("VornHasTessaro", handle, 0,
                         [](Card& c) { return c.fig.decoded ? 1 : 0; });
}

b_errtype VornVersionGet(int handle, b_versiontype which, const char** text) {
  return card_call(
      "VornVersionGet", handle,
      [&](Card& c) {
        if (!text) return c.fail(B_ERR_NULL_POINTER, "VornVersionGet: null address");
        switch (which) {
          case B_VER_PRODUCT:
            *text = model_name(c.fig.hw);
            return B_OK;
          // The serial belongs to the card's figures and the caller gets a bare pointer, so the
          // text goes through keep. The other kinds point to constant strings.
          case B_VER_SERIAL:
            *text = c.keep(c.fig.serial);
            return B_OK;
          case B_VER_FIRMWARE:
            *text = "2.3";
            return B_OK;
          case B_VER_CARDAPI:
            *text = kLibraryVersion;
            return B_OK;
        }
        // Reached when the number matches none of the cases, since each of them returns.
        return c.fail(B_ERR_BAD_ARGUMENT, "Unknown version kind " + std::to_string(which));
      },
      which, text);
}

b_errtype VornSystemInfoGet(int handle, b_sinfotype which, uint32_t* value) {
  return card_call(
      "VornSystemInfoGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornSystemInfoGet: null address");
        switch (which) {
          case B_SINFO_BUSSPEED:
            *value = c.fig.bus_speed_hz;
            return B_OK;
          case B_SINFO_BUSWIDTH:
            *value = c.fig.bus_width;
            return B_OK;
          case B_SINFO_GEOADDR:
            // The width and speed exist for each card, but this value is refused unless the model
            // is a CompactPCI one, before *value is written.
            if (!compact_pci(c))
              return c.fail(B_ERR_NOT_OFFERED, "Only CompactPCI cards have a geographic address");
            *value = c.fig.geo_address;
            return B_OK;
        }
        return c.fail(B_ERR_BAD_ARGUMENT, "Unknown system information " + std::to_string(which));
      },
      which, value);
}

// Reading the flag clears it: after one VornBoardReset the first call reports 1 and the next 0, so
// two pollers of the same card would take the event from each other.
b_errtype VornBasicIsBoardReset(int handle, int* flag) {
  return card_call(
      "VornBasicIsBoardReset", handle,
      [&](Card& c) {
        if (!flag) return c.fail(B_ERR_NULL_POINTER, "VornBasicIsBoardReset: null address");
        *flag = c.board_reset ? 1 : 0;
        c.board_reset = false;
        return B_OK;
      },
      flag);
}

// Runs the analyzer defaults again, but not the checker or hot swap defaults that open_card also
// applies. The figures and the handle stay, so the caller can go on using the card.
b_errtype VornBoardReset(int handle) {
  return card_call("VornBoardReset", handle, [](Card& c) {
    analyzer_defaults(c);
    c.capture_reads = 0;
    c.board_reset = true;
    return B_OK;
  });
}
