// The tables of the PCI-X drivers of both builds of the framework: the
// models a card object can stand for with the port an offline card of each
// opens on, and the names of the port kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/cardapix/vx_types.h"
#include "service/bstring.h"
#include "validation/core/include/propdef.h"

// One model and the port an offline card of it opens on.
struct PcixModel {
  const char* name;
  uint32_t offlinePortnum;  // on VX_PORT_OFFLINE
};
// clang-format off
inline constexpr PcixModel kPcixModels[] = {
    {"T4475A", 0x52000},      {"T4475A_DEEP", 0x73001}, {"T4481A", 0x73006}, {"T4481B", 0x73008},
    {"T4466A", 0x52002},      {"T4467A", 0x52007},      {"T4467B", 0x52009}, {"T4475B", 0x52003},
    {"T4475B_DEEP", 0x73004}, {"T4466B", 0x52005},
};
// clang-format on
// The hardware code of the card an offline card of the row is: the card
// library's offline port takes it from the port number's low four bits.
constexpr uint32_t PcixOfflineHardwareCode(const PcixModel& row) {
  return row.offlinePortnum & 0xF;
}
// The serial number and port name of every model row.
inline constexpr char kModelSerial[] = "UniqueID";
inline constexpr char kModelPortName[] = "COM 1";

// The row of a model, ignoring case; null for none.
inline const PcixModel* FindPcixModel(const char* name) {
  for (const PcixModel& model : kPcixModels) {
    if (BString::StrICmp(name, model.name, true) == 0) return &model;
  }
  return nullptr;
}

// The names of the port kinds both drivers know, offline the last; each
// driver's connection.port list starts with them.
// clang-format off
inline constexpr PropStrList kPcixPortNameRows[] = {
    {"RS232", VX_PORT_RS232},     {"Serial", VX_PORT_RS232},      {"Fast Host", VX_PORT_FASTHIF},
    {"fasthost", VX_PORT_FASTHIF}, {"fhif", VX_PORT_FASTHIF},     {"USB", VX_PORT_USB},
    {"PCI", VX_PORT_PCI_CONF},    {"PCI Config", VX_PORT_PCI_CONF}, {"Offline", VX_PORT_OFFLINE},
};
// clang-format on
inline constexpr PropStrList kPortNamesEnd = {nullptr, 0};

// The port kinds a card falls back to, in order of preference, when it lacks
// the one wanted; the offline port last.
inline constexpr vx_porttype kPcixPortPreference[] = {VX_PORT_FASTHIF, VX_PORT_USB, VX_PORT_RS232,
                                                      VX_PORT_PCI_CONF, VX_PORT_OFFLINE};

// A driver's ports: the value list of connection.port and the definition the
// driver adds with it, and how many of the preferred kinds it falls back to.
struct PcixPortTable {
  const PropStrList* names;
  const PropDefEntry* connectionPort;
  size_t preferred;
};

// The definition of connection.port over a driver's port names.
constexpr PropDefEntry PcixConnectionPortDef(const PropStrList* names) {
  return {pConnectionPort, pt_ENUM, ct_CHOICE, fm_TESTCARD,
          nullptr,         names,   "Port",    "How this Testcard is connected",
          "RS232",         0,       0};
}
