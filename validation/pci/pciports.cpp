// The card's ports, its resource locks and the capability query.
#include "validation/pci/include/pcicard.h"

namespace {

struct PortName {
  const char* name;
  b_porttype port;
};
// clang-format off
constexpr PortName kPortNames[] = {
    {"rs232", B_PORT_RS232},   {"serial", B_PORT_RS232},
    {"fasthost", B_PORT_FASTHIF}, {"fhif", B_PORT_FASTHIF}, {"fast host", B_PORT_FASTHIF},
    {"pci", B_PORT_PCI},       {"pci_conf", B_PORT_PCI},  {"pci config", B_PORT_PCI},
    {"offline", B_PORT_OFFLINE},
};
// clang-format on

// The ports taken when the asked one is not there, in this order.
constexpr b_porttype kPreference[] = {B_PORT_FASTHIF, B_PORT_RS232, B_PORT_PCI};

}  // namespace

// Several spellings lead to one port, and letter case does not matter. A name outside the table
// gives B_PORT_NONE.
b_porttype TVKPCICard::PortTypeFromName(const BString& name) {
  for (const PortName& entry : kPortNames) {
    if (BString::StrIEq(entry.name, name)) return entry.port;
  }
  return B_PORT_NONE;
}

// Keeps m_portCount equal to the size of m_ports, so ports should be added through here.
void TVKPCICard::AddPort(b_porttype port, uint32_t number) {
  m_ports.push_back({port, number});
  m_portCount = static_cast<int32_t>(m_ports.size());
}

// Returns an index into m_ports, not a port number. The asked type wins, then kPreference is tried
// in order: with RS232 and PCI present, asking for the fast host port gives the RS232 entry. An
// offline entry is found only when asked for; -1 means nothing fits.
int TVKPCICard::GetPort(b_porttype port) const {
  auto first = [this](b_porttype type) {
    for (size_t i = 0; i < m_ports.size(); ++i) {
      if (m_ports[i].port == type) return static_cast<int>(i);
    }
    return -1;
  };
  if (const int index = first(port); index >= 0) return index;
  for (b_porttype type : kPreference) {
    if (const int index = first(type); index >= 0) return index;
  }
  return -1;
}

bool TVKPCICard::HasPort(b_porttype port, int number) const {
  const int index = GetPort(port);
  // GetPort may have returned a substitute, so the type is compared again.
  if (index < 0 || m_ports[index].port != port) return false;
  // A negative number accepts any port number.
  return number < 0 || m_ports[index].number == static_cast<uint32_t>(number);
}

bool TVKPCICard::HasPort(const BString& port, int number) const {
  return HasPort(PortTypeFromName(port), number);
}

// Returns true or throws, never false. A lock already held through the current port counts as
// success, so asking twice for one resource is fine.
bool TVKPCICard::CheckLock(b_resourcetype resource, const char* name, bool& ok) {
  if (IsOpen()) {
    uint32_t count = 0;
    uint32_t port = 0;
    PCI_GUARDED(VornResourceIsLocked(handle, resource, &count, &port));
    if (count == 0) {
      PCI_GUARDED(VornResourceLock(handle, resource));
      return true;
    }
    if (port == B_PORT_CURRENT) return true;
  }
  // Cleared before the throw, so the caller's flag is down even though no value is returned.
  ok = false;
  BString text;
  text.Format("Couldn't lock %s. Maybe it is locked by another port", name);
  const BErr error(BErr::es_CARDERROR, text, 0);
  m_err.Push(error);
  throw error;
}

bool TVKPCICard::CheckCapability(uint32_t, const char*, bool&) { return true; }
