// Opening and closing cards, sessions, ports and the model list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/cardapix/src/hardware.h"
#include "platform/cardapix/src/sim.h"
#include "platform/cardapix/src/tracemem.h"

namespace cardapix {

namespace {

// The serial number of the offline card on a port number: the offline
// figures' serial with the number its trailing digits give raised by the
// port number, kept at least as wide ("SIM0000001" on 0, "SIM0000002" on 1).
// Each number so has a serial of its own, the same at every opening.
std::string offline_serial(const std::string& base, uint32_t portnum) {
  // Ends at the first of the trailing digits: 3 for "SIM0000001". A serial that ends in no digit
  // leaves digits empty.
  size_t start = base.size();
  while (start > 0 && base[start - 1] >= '0' && base[start - 1] <= '9') --start;
  std::string digits = base.substr(start);
  // The carry starts as the whole port number and is added digit by digit from the right. It has
  // 64 bits so that adding a digit to the largest port number cannot wrap.
  uint64_t carry = portnum;
  for (size_t i = digits.size(); i-- > 0 && carry != 0;) {
    // For "0000009" and port 15, the last digit makes 15 + 9 = 24, so it becomes 4 and carries 2.
    // The next makes 2 + 0 and ends the loop with "0000024".
    carry += static_cast<uint64_t>(digits[i] - '0');
    digits[i] = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  // What is left over widens the number: "99" raised by 1 has become "00" with carry 1, and turns
  // into "100".
  for (; carry != 0; carry /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
  return base.substr(0, start) + digits;
}

}  // namespace

// Finds the figures of the card on a port without opening it; both opening and the quick ping rest
// on it.
std::optional<cardsim_figures> card_on_port(vx_porttype port, uint32_t portnum) {
  State& s = state();
  if (port == VX_PORT_OFFLINE) {
    // The offline port always answers; a number naming no known board
    // gives a card of the offline figures' own type.
    const int type = static_cast<int>(portnum & 0xF);
    // A copy, so the changes below leave the shared offline figures alone. The low four bits of
    // the number choose the board and the whole number raises the serial: 0x12 asks for type 2 and
    // adds 18.
    cardsim_figures fig = s.offline;
    if (hw_info(type)) fig.hw = static_cast<vx_hwtype>(type);
    fig.serial = offline_serial(fig.serial, portnum);
    return fig;
  }
  auto it = s.placed.find({port, portnum});
  // The callers turn the empty answer into VX_ERR_NO_CARD.
  if (it == s.placed.end()) return std::nullopt;
  return it->second;
}

namespace {

// Handles callers use for "no card".
bool reserved_handle(int h) { return h == 32 || h == 128 || h == VX_NO_HANDLE; }

// A port as the connection window names it ("USB 0", "COM 1"), by kind.
constexpr struct {
  vx_porttype port;
  const char* format;  // of the port number
} kPortNames[] = {
    {VX_PORT_RS232, "COM %u"},        {VX_PORT_PARALLEL, "LPT %u"},   {VX_PORT_FASTHIF, "FHIF %u"},
    {VX_PORT_PCI_CONF, "PCI-X %04x"}, {VX_PORT_PCI_IO, "PCI-X %04x"}, {VX_PORT_USB, "USB %u"},
    {VX_PORT_OFFLINE, "Offline"},
};

// Writes a general name first, which stays for a kind of port not in the table. The array comes by
// reference so that sizeof gives the size of the buffer and not of a pointer. "Offline" takes no
// number; printf ignores the extra argument.
void name_port(char (&name)[sizeof vx_device_data::portname], vx_porttype port, uint32_t portnum) {
  std::snprintf(name, sizeof name, "port %d/0x%x", static_cast<int>(port), portnum);
  for (const auto& p : kPortNames)
    if (p.port == port) std::snprintf(name, sizeof name, p.format, portnum);
}

// The type in fig must be one hw_info knows, since its answer is used unchecked.
void fill_device(vx_device_data& d, vx_porttype port, uint32_t portnum,
                 const cardsim_figures& fig) {
  const HwInfo* hw = hw_info(fig.hw);
  d = vx_device_data{};
  d.model = d.model2 = hw->name;
  // A serial longer than the field is cut to fit and still ends in a null.
  std::snprintf(d.serial, sizeof d.serial, "%s", fig.serial.c_str());
  name_port(d.portname, port, portnum);
  d.port = port;
  d.portnum = portnum;
  d.hwcode = static_cast<uint32_t>(fig.hw);
  d.family = hw->family;
}

// Gives the lowest free handle and so reuses closed ones. With 1 to 31 in use the next is 33,
// because 32 is reserved.
int free_handle() {
  for (int h = 1;; ++h)
    if (!reserved_handle(h) && !find_card(h)) return h;
}

// Connections nest: each needs a disconnect of its own.
vx_errtype connect(Card& c) {
  ++c.connect_nest;
  return VX_OK;
}

// The order matters. The resources go while the card still exists, and the trace is saved under
// its port for the next opening. The erase comes last because it destroys c, which must not be
// touched afterwards.
vx_errtype close_card(Card& c) {
  release_resources(c.handle);
  state().kept_traces[{c.port, c.portnum}] = c.trace;
  state().cards.erase(c.handle);
  return VX_OK;
}

// Opening a port that is already open gives the same handle again. Openings are not counted, so
// one close ends the card for all who hold that handle.
vx_errtype open_card(int* handle, vx_porttype port, uint32_t portnum, void* staterecord) {
  if (!handle) return VX_ERR_NULL_POINTER;
  // Only the first four bytes of the record are cleared, and this happens even when the opening
  // fails later.
  if (staterecord) std::memset(staterecord, 0, sizeof(uint32_t));
  for (auto& [h, c] : state().cards)
    if (c.port == port && c.portnum == portnum) {
      *handle = h;
      return VX_OK;
    }
  auto fig = card_on_port(port, portnum);
  // Checked before the card is created, so a failed opening leaves no entry behind and the handle
  // unwritten.
  if (!fig) return VX_ERR_NO_CARD;
  const int h = free_handle();
  // Indexing creates the card in the table, so the handle counts as used from here on.
  Card& c = state().cards[h];
  c.handle = h;
  c.port = port;
  c.portnum = portnum;
  c.fig = *fig;
  power_up(c);
  // extract takes the kept trace out of the store whether or not it is used. It is dropped if it
  // holds more than this card's trace depth, as can happen when another board now sits on the
  // port.
  if (auto kept = state().kept_traces.extract({port, portnum});
      kept && kept.mapped().stored <= trace_depth(c))
    c.trace = kept.mapped();
  *handle = h;
  return VX_OK;
}

}  // namespace
}  // namespace cardapix

using namespace cardapix;

// Opens as VornXOpen does, whatever the mode and flag, and also clears the start of the state
// record.
vx_errtype VornXOpenAdv(int* handle, vx_porttype port, uint32_t portnum, void* staterecord,
                        int mode, int flag) {
  return free_call<vx_errtype>(
      "VornXOpenAdv", VX_OK, [&] { return open_card(handle, port, portnum, staterecord); }, handle,
      port, portnum, staterecord, mode, flag);
}

vx_errtype VornXOpen(int* handle, vx_porttype port, uint32_t portnum) {
  return free_call<vx_errtype>(
      "VornXOpen", VX_OK, [&] { return open_card(handle, port, portnum, nullptr); }, handle, port,
      portnum);
}

// Closes whatever the number of connections still nested.
vx_errtype VornXClose(int handle) { return on_card("VornXClose", handle, close_card); }

vx_errtype VornXCloseAdv(int handle, int reserved) {
  return on_card("VornXCloseAdv", handle, close_card, reserved);
}

// Leaves the card as it is: settings, trace and connection count all stay.
vx_errtype VornXReopen(int handle, int mode) {
  return on_card(
      "VornXReopen", handle, [](Card&) { return VX_OK; }, mode);
}

int VornXIsOpen(int handle) {
  return card_query<int>("VornXIsOpen", handle, 0, [](Card&) { return 1; });
}

vx_errtype VornXConnect(int handle) { return on_card("VornXConnect", handle, connect); }

vx_errtype VornXConnectEx(int handle) { return on_card("VornXConnectEx", handle, connect); }

vx_errtype VornXDisconnect(int handle) {
  return on_card("VornXDisconnect", handle, [](Card& c) {
    // Refused at 0, so the count cannot fall below the connections made.
    if (c.connect_nest == 0) return VX_ERR_NOT_CONNECTED;
    --c.connect_nest;
    return VX_OK;
  });
}

// All three functions are replaced together; a null takes the place of an earlier function too.
// The casts only turn them into plain pointers for the argument list.
vx_errtype VornXCallBack(int handle, vx_fmtprintfunc fmtprint, vx_printfunc print,
                         vx_queryfunc query) {
  return on_card(
      "VornXCallBack", handle,
      [&](Card& c) {
        c.fmtprint = fmtprint;
        c.print = print;
        c.query = query;
        return VX_OK;
      },
      reinterpret_cast<void*>(fmtprint), reinterpret_cast<void*>(print),
      reinterpret_cast<void*>(query));
}

vx_errtype VornXRS232BaudRateSet(int handle, uint32_t baud) {
  return on_card(
      "VornXRS232BaudRateSet", handle,
      [&](Card& c) {
        constexpr uint32_t kRates[] = {2400, 4800, 9600, 19200, 38400, 57600};
        // Only the listed rates pass, so 14400 is refused although it lies between two of them.
        // The rate set before then stays.
        if (std::find(std::begin(kRates), std::end(kRates), baud) == std::end(kRates))
          return c.fail(VX_ERR_RANGE, "Baud rate " + std::to_string(baud) + " not supported");
        c.baud = baud;
        return VX_OK;
      },
      baud);
}

vx_errtype VornXPing(int handle) {
  return on_card("VornXPing", handle, [](Card&) { return VX_OK; });
}

// Describes the card without opening it, so no handle is used up. On failure the record is left
// unwritten.
vx_errtype VornXPortQuickPing(vx_porttype port, uint32_t portnum, vx_device_data* out) {
  return free_call<vx_errtype>(
      "VornXPortQuickPing", VX_OK,
      [&] {
        if (!out) return VX_ERR_NULL_POINTER;
        auto fig = card_on_port(port, portnum);
        if (!fig) return VX_ERR_NO_CARD;
        fill_device(*out, port, portnum, *fig);
        return VX_OK;
      },
      port, portnum, out);
}

// Lists the placed cards only; the offline port, though it answers every ping, does not appear
// unless a card was placed there.
vx_errtype VornXPortScan(uint32_t* count, vx_device_data** records) {
  return free_call<vx_errtype>(
      "VornXPortScan", VX_OK,
      [&] {
        if (!count || !records) return VX_ERR_NULL_POINTER;
        State& s = state();
        // The records handed out lie in this shared list, so a new scan makes the caller's earlier
        // ones invalid.
        s.scan.clear();
        for (const auto& [where, fig] : s.placed) {
          // Adding a record can move the list in memory, which is why its address is taken only
          // after the loop. With no cards the count is 0 and the result still VX_OK.
          fill_device(s.scan.emplace_back(), static_cast<vx_porttype>(where.first), where.second,
                      fig);
        }
        *count = static_cast<uint32_t>(s.scan.size());
        *records = s.scan.data();
        return VX_OK;
      },
      count, records);
}

vx_errtype VornXGetPortFromHandle(int handle, vx_porttype* port) {
  return on_card(
      "VornXGetPortFromHandle", handle,
      [&](Card& c) {
        if (!port) return c.fail(VX_ERR_NULL_POINTER, "VornXGetPortFromHandle: null port address");
        *port = c.port;
        return VX_OK;
      },
      port);
}

vx_errtype VornXGetPortnumberFromHandle(int handle, uint32_t* portnum) {
  return on_card(
      "VornXGetPortnumberFromHandle", handle,
      [&](Card& c) {
        if (!portnum)
          return c.fail(VX_ERR_NULL_POINTER, "VornXGetPortnumberFromHandle: null address");
        *portnum = c.portnum;
        return VX_OK;
      },
      portnum);
}

// Answers the type from the card's own figures, copied at opening, so placing another board on the
// port later does not change it.
vx_errtype VornXGetHWFromHandle(int handle, vx_hwtype* hw) {
  return on_card(
      "VornXGetHWFromHandle", handle,
      [&](Card& c) {
        if (!hw) return c.fail(VX_ERR_NULL_POINTER, "VornXGetHWFromHandle: null address");
        *hw = c.fig.hw;
        return VX_OK;
      },
      hw);
}

// The string belongs to the hardware table and is not the caller's to free.
vx_errtype VornXGetProductstringFromHandle(int handle, const char** text) {
  return on_card(
      "VornXGetProductstringFromHandle", handle,
      [&](Card& c) {
        if (!text)
          return c.fail(VX_ERR_NULL_POINTER, "VornXGetProductstringFromHandle: null address");
        *text = hw_info(c.fig.hw)->name;
        return VX_OK;
      },
      text);
}

// Valid indexes for VornXGetCardTypeAtIndex run from 0 to this count less one.
vx_errtype VornXGetCardTypeCount(uint32_t* count) {
  return free_call<vx_errtype>(
      "VornXGetCardTypeCount", VX_OK,
      [&] {
        if (!count) return VX_ERR_NULL_POINTER;
        *count = static_cast<uint32_t>(std::size(kModelOrder));
        return VX_OK;
      },
      count);
}

vx_errtype VornXGetCardTypeAtIndex(vx_param_stringlisttype* entry, uint32_t index) {
  return free_call<vx_errtype>(
      "VornXGetCardTypeAtIndex", VX_OK,
      [&] {
        if (!entry) return VX_ERR_NULL_POINTER;
        // Must come before the array is read, as kModelOrder itself has no bounds check. The order
        // is that of the model list, not of the type numbers.
        if (index >= std::size(kModelOrder)) return VX_ERR_BAD_ARGUMENT;
        const vx_hwtype type = kModelOrder[index];
        *entry = {hw_info(type)->name, static_cast<uint32_t>(type)};
        return VX_OK;
      },
      entry, index);
}

// The value has no effect on the card here; it is held for VornXDummyGet to read back.
vx_errtype VornXDummySet(int handle, uint32_t value) {
  return on_card(
      "VornXDummySet", handle,
      [&](Card& c) {
        c.dummy = value;
        return VX_OK;
      },
      value);
}

vx_errtype VornXDummyGet(int handle, uint32_t* value) {
  return on_card(
      "VornXDummyGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, "VornXDummyGet: null address");
        *value = c.dummy;
        return VX_OK;
      },
      value);
}
