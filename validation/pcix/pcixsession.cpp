// The card session: opening the card, its dynamic property definitions and
// its online location.
#include <optional>

#include "permute/zqt_api.h"
#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"
#include "validation/pcix/pcixtables.h"

namespace {

// Word 0 of the open-status record: the card was initialised before.
constexpr uint32_t kAlreadyInitialised = 0x10000;
// The low 16 bits of this register are taken as the card's location.
constexpr uint32_t kOwnLocationRegister = 0x64;

}  // namespace

// Brings the card to a state where its handle, definitions, memory information and location are
// ready. A card already open with the same model keeps its handle and only has the board and the
// later items read again; a changed model closes or leaves the session first. If the driver
// refuses to open the card, Exclude takes over and the method returns, whereas a wrong model or
// port throws.
void TVKPCIXCard::OpenCard() {
  m_err = BErr::es_OK;
  bool open = IsOpen();
  const BString model = m_prop[pCardModel];
  if (open && BString::StrICmp(model, m_device.model, true) != 0) {
    // A session another card object shares stays open for it.
    if (LeaveSession()) {
      Wrapped(2664, "VornXCloseAdv(m_handle, VX_CLOSE_RESERVED)",
              [](int h) { return VornXCloseAdv(h, VX_CLOSE_RESERVED); });
    }
    open = false;
  }

  // The extended hold: from the new handle to the board read.
  std::optional<TVKHandle::Guard> hold;
  if (!open) {
    vx_porttype kind = VX_PORT_UNKNOWN;
    uint32_t number = 0;
    if (IsOfflineMode()) {
      const PcixModel* row = FindPcixModel(model);
      if (!row) throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + model, 0);
      CopyModelRow(*row);
      kind = m_device.port;
      number = HoldOfflineNumber(m_device.portnum);
    } else {
      // -1 means that no port has been chosen yet. The choice is kept, so a later open goes to the
      // same port.
      if (m_curPort == -1) {
        if (m_prop.Exists(pConnectionPort)) {
          kind = static_cast<vx_porttype>(static_cast<uint32_t>(m_prop[pConnectionPort]));
        }
        const int index = GetPort(kind);
        if (index < 0) {
          throw BErr(BErr::es_CARDNOTFOUND,
                     BString("Illegal port specified: ") +
                         static_cast<const char*>(m_prop[pConnectionPort]),
                     0);
        }
        m_curPort = index;
      }
      const Port& port = m_ports[m_curPort];
      // kind is still unknown if the port was chosen earlier, so the port's own kind is used and
      // written back to the property.
      if (port.kind != kind) {
        kind = port.kind;
        m_prop[pConnectionPort] = static_cast<uint32_t>(kind);
      }
      number = port.number;
      if (!m_prop.Exists(pConnectionPortnum)) m_prop[pConnectionPortnum] = number;
    }

    int h = m_handle.ConstHandle();
    // Only a card without a handle needs this first open; the second one below also fetches the
    // status. m_handle receives h after both have succeeded.
    if (h == TVKHandle::kNoCard) {
      if (const vx_errtype r = VornXOpenAdv(&h, kind, number, nullptr, 6, 1); r != VX_OK) {
        return Exclude(r);
      }
    }
    uint32_t status[2] = {};
    if (const vx_errtype r = VornXOpenAdv(&h, kind, number, status, 1, 1); r != VX_OK) {
      VornXClose(h);
      return Exclude(r);
    }
    // Taken before Init makes the handle visible, so no other thread reaches a half-prepared card.
    // If a call below throws, the optional releases the guard.
    hold.emplace(m_handle);
    m_handle.Init(h);
    const bool shared = UseSession(h);
    if (!(status[0] & kAlreadyInitialised)) InitialiseCard();
    // The speed applies to the serial connection only, and is raised before the longer reads that
    // follow.
    if (kind == VX_PORT_RS232) {
      Wrapped(2778, "VornXRS232BaudRateSet(m_handle, VX_BD_57600)",
              [](int h) { return VornXRS232BaudRateSet(h, VX_BD_57600); });
    }
    Wrapped(2782, "VornXTDecoderRead(m_handle)", [](int h) { return VornXTDecoderRead(h); });
    Wrapped(2783, "VornXTConfigRead(m_handle)", [](int h) { return VornXTConfigRead(h); });
    InstallDynamicDefinitions(shared);
  }

  Wrapped(2825, "VornXBoardRead(m_handle)", [](int h) { return VornXBoardRead(h); });
  hold.reset();
  Wrapped(2831, "VornXGenInfoGet(m_handle, VX_PARAM_DATA_MEM, &m_dataMemInfo)",
          [this](int h) { return VornXGenInfoGet(h, VX_PARAM_DATA_MEM, &m_dataMemInfo); });
  if (!m_dataMemInfo) throw Assertion("m_dataMemInfo", 2832);

  // Offline there is no card on a bus, so neither location nor bus figures are read from one.
  if (IsOfflineMode()) return OfflineLocation();
  ReadOnlineLocation();
  ReadBusFigures();
}

void TVKPCIXCard::InstallDynamicDefinitions(bool contextShared) {
  // A second card object on the session keeps the first one's permutation
  // context: starting it anew would free the information the first one's
  // definitions point to.
  if (!contextShared)
    Wrapped(2793, "VornXZqtInit(m_handle)", [](int h) { return VornXZqtInit(h); });
  const int h = m_handle.ConstHandle();
  for (const PropDefEntry& entry : kPcixDynamicDefs) {
    // Starts as null for each entry, so a lookup that finds nothing cannot pass on the information
    // of the entry before.
    const vx_param_infotype* info = nullptr;
    if (entry.flagsMask & fm_FROM_PERMUTATION) {
      VornXZqtParamInfoGet(h, static_cast<int>(entry.paramGroup), entry.entryProp, &info,
                           VX_ID_SEARCH);
    } else {
      VornXParamInfoGet(h, static_cast<vx_paramtype>(entry.paramGroup), entry.entryProp, &info,
                        VX_ID_SEARCH);
    }
    m_propDef.SetDynamicData(&entry, info);
  }
}

void TVKPCIXCard::ReadOnlineLocation() {
  // A card reached through this system's configuration space has its location as the port number,
  // so neither the register nor the agent is needed.
  if (HasPort(VX_PORT_PCI_CONF, -1)) {
    m_location = BLocation(static_cast<uint16_t>(m_ports[GetPort(VX_PORT_PCI_CONF)].number));
    m_internal = true;
    return;
  }
  m_internal = false;
  TVKHandle::Guard guard(m_handle);
  uint32_t value = 0;
  VornXConfRegRead(guard.Value(), kOwnLocationRegister, &value);
  m_location = BLocation(static_cast<uint16_t>(value));
  if (m_fsi.XOpen(guard.Value()) != 0) {
    // The card goes on without the agent, and without its location.
    m_err.Push(BErr(BErr::es_CARDERROR, "Connection to FSI could not be established", 0));
    return;
  }
  // The agent's answer replaces the card's own only if that is invalid or has no bus number, and
  // only if the property does not forbid it.
  if ((!m_location.IsValid() || m_location.Bus() < 0) && !static_cast<bool>(m_prop[pInhibitFsi])) {
    m_location = BLocation(m_fsi.Location());
  }
}
