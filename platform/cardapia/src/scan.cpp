// The port scan and the model list.
#include <cstring>

#include "platform/cardapia/src/models.h"
#include "platform/cardapia/src/sim.h"

using namespace cardapia;

namespace {

// The name a scan shows for a port kind.
const char* port_name(b_porttype port) {
  switch (port) {
    case B_PORT_RS232:
      return "RS232";
    case B_PORT_PARALLEL:
      return "Parallel";
    case B_PORT_FASTHIF:
      return "Fast Host";
    case B_PORT_PCI:
      return "PCI";
    case B_PORT_PCI_IO:
      return "PCI I/O";
    case B_PORT_OFFLINE:
      return "Offline";
    default:
      return "Unknown";
  }
}

template <size_t N>
void copy_text(char (&field)[N], const std::string& text) {
  // strncpy fills a short field with zeros but writes no terminator when the text is too long,
  // hence the line after it. A field of 4 keeps "abc" of "abcdef".
  std::strncpy(field, text.c_str(), N - 1);
  field[N - 1] = '\0';
}

void fill_device(TestcardPortInfo& d, b_porttype port, uint32_t portnum,
                 const cardasim_figures& fig) {
  const Model* m = model_of(fig.hw);
  d = TestcardPortInfo{};
  d.model = d.model2 = m->name;
  copy_text(d.serial, fig.serial);
  copy_text(d.portname, port_name(port));
  d.port = port;
  d.portnum = portnum;
  d.hwcode = static_cast<uint32_t>(fig.hw);
  // An unidentified card still shows its model name and hardware code, but no family.
  d.family = fig.identified ? m->family : B_FAMILY_NONE;
  // On a PCI port the port number is also the device id; other ports report 0.
  d.devid = port == B_PORT_PCI ? portnum : 0;
}

// A call without a handle: logged, an armed fault answers its code.
template <class Body, class... A>
b_errtype free_call(const char* fn, Body body, const A&... args) {
  // Held until the body returns, so the bodies can use the shared state without locking again.
  std::lock_guard guard(lock());
  // Comes before the body's argument checks, so an armed fault wins even over a null pointer.
  if (auto fault = begin_call(fn, args...)) return *fault;
  return body();
}

}  // namespace

b_errtype VornPortScan(uint32_t* count, TestcardPortInfo** records) {
  return free_call(
      "VornPortScan",
      [&] {
        if (!count || !records) return B_ERR_NULL_POINTER;
        State& s = state();
        // The records belong to the library and are refilled by each scan, so an earlier scan's
        // pointer must not be used after this.
        s.scan.clear();
        for (const auto& [where, fig] : s.placed) {
          fill_device(s.scan.emplace_back(), static_cast<b_porttype>(where.first), where.second,
                      fig);
        }
        *count = static_cast<uint32_t>(s.scan.size());
        *records = s.scan.data();
        return B_OK;
      },
      count, records);
}

b_errtype VornPortPingQuick(b_porttype port, uint32_t portnum, TestcardPortInfo* out) {
  return free_call(
      "VornPortPingQuick",
      [&] {
        if (!out) return B_ERR_NULL_POINTER;
        const auto& placed = state().placed;
        const auto it = placed.find({port, portnum});
        // Leaves *out untouched.
        if (it == placed.end()) return B_ERR_NO_CARD;
        fill_device(*out, port, portnum, it->second);
        return B_OK;
      },
      port, portnum, out);
}

b_errtype VornGetCardTypeCount(uint32_t* count) {
  return free_call(
      "VornGetCardTypeCount",
      [&] {
        if (!count) return B_ERR_NULL_POINTER;
        // Indexes run from 0 without holes, so each index below this count is valid for
        // VornGetCardTypeAtIndex.
        uint32_t n = 0;
        while (model_at(n)) ++n;
        *count = n;
        return B_OK;
      },
      count);
}

b_errtype VornGetCardTypeAtIndex(v_param_stringlisttype* entry, uint32_t index) {
  return free_call(
      "VornGetCardTypeAtIndex",
      [&] {
        if (!entry) return B_ERR_NULL_POINTER;
        const Model* m = model_at(index);
        if (!m) return B_ERR_RANGE;
        *entry = {m->name, static_cast<int32_t>(m->hw)};
        return B_OK;
      },
      entry, index);
}
