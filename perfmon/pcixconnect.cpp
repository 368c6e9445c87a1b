// The PCI-X card's connection: the models perf drives, construction,
// opening and closing, location, and the resource locks of a run.
#include <cstring>
#include <iterator>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "validation/core/include/propdef.h"

namespace perf {

namespace {

// The port names perf knows (the shared ones), also the value list of
// connection.port; perf falls back to every preferred port, the offline one too.
constexpr auto kPortNames = JoinTables(kPortNamesEnd, kPcixPortNameRows);
constexpr PropDefEntry kConnectionPort = PcixConnectionPortDef(kPortNames.data());
const PcixPortTable kPorts = {kPortNames.data(), &kConnectionPort, std::size(kPcixPortPreference)};

// The resource of each unit a run locks, in the order they are given back.
struct UnitResource {
  TVKTestCard::EUnit unit;
  vx_resourcetype resource;
};
// CardInit takes these resources in another order, performance first, but UnlockResources walks
// only this table. A unit that gains a lock therefore needs a row here too, or its lock would not
// be given back by that walk.
constexpr UnitResource kUnitResources[] = {{TVKTestCard::u_TRACEMEMORY, VX_RES_ANALYZER},
                                           {TVKTestCard::u_PERFORMANCE, VX_RES_PERFORMANCE},
                                           {TVKTestCard::u_OBSERVER, VX_RES_OBSERVER}};

// Looks a model up by name and returns a reference into the table. An unknown name ends in a
// thrown card-not-found error, so callers use the result without a check.
const DrivenModel& Driven(const BString& name) {
  for (const DrivenModel& model : kDrivenModels) {
    if (BString::StrIEq(model.name, name)) return model;
  }
  throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + name, 0);
}

}  // namespace

// The lookup result is dereferenced without a check, so each name in kDrivenModels must also have
// a row in the PCI-X model table.
uint32_t DrivenHardwareCode(const DrivenModel& model) {
  return PcixOfflineHardwareCode(*FindPcixModel(model.name));
}

// Compares against the code each driven model has in the offline table, so a new row in
// kDrivenModels is accepted here without further change.
bool DrivesHardware(uint32_t hwcode) {
  for (const DrivenModel& model : kDrivenModels) {
    if (DrivenHardwareCode(model) == hwcode) return true;
  }
  return false;
}

// The progress callback of a trace dump receives only a percentage, so the card being uploaded is
// left here for it. It is set just for the length of a dump that shows progress and is null
// otherwise.
TVKPCIXCard* TVKPCIXCard::s_uploadCard = nullptr;

// Makes a card from a model name alone. Driven throws for a name perf does not drive, before any
// model data is taken. TakeHardware comes last, so the hardware code and family of the driven
// model are the ones that stand.
TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const BString& model) : PcixDriver(parent, kPorts) {
  const DrivenModel& driven = Driven(model);
  TakeModel(*FindPcixModel(driven.name), model);
  TakeHardware(driven);
}

// Makes a card from a device record and falls back to Init when TakeRecord does not accept it. The
// model property is then set from m_device, with a null model shown as empty text, because
// OpenCard later compares the two.
TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const vx_device_data& record)
    : PcixDriver(parent, kPorts) {
  if (!TakeRecord(record)) Init();
  m_prop[pCardModel] = m_device.model ? m_device.model : "";
}

// An exception must not leave a destructor, so an error from Stop is only printed and the teardown
// goes on. The display is reset and the locks are given back before the close, since these calls
// need the open handle.
TVKPCIXCard::~TVKPCIXCard() {
  if (!IsOpen()) return;
  try {
    Stop();
  } catch (const BErr& e) {
    e.DbgPrint();
  }
  VornXBoardSet(Handle(), VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_DEF);
  VornXBoardProg(Handle());
  UnlockResources();
  VornXClose(Handle());
  m_handle.Init(TVKHandle::kNoCard);
}

void TVKPCIXCard::TakeHardware(const DrivenModel& driven) {
  m_device.hwcode = DrivenHardwareCode(driven);
  m_device.family = driven.family;
}

// --- Opening -----------------------------------------------------------------------------

void TVKPCIXCard::OpenCard() {
  // An error kept from an earlier attempt must not colour this one.
  m_err = BErr::es_OK;
  const BString model = m_prop[pCardModel];
  // The model property may have been changed while the card was open. The old connection is then
  // closed and the handle reset, so that the block below opens the card again under the new model.
  if (!BString::StrIEq(model, m_device.model) && IsOpen()) {
    Wrapped(__LINE__, "VornXCloseAdv(m_handle, VX_CLOSE_RESERVED)",
            [](int h) { return VornXCloseAdv(h, VX_CLOSE_RESERVED); });
    m_handle.Init(TVKHandle::kNoCard);
  }
  if (!IsOpen()) {
    vx_porttype port = VX_PORT_UNKNOWN;
    int32_t number = -1;
    // Offline, the model's row is copied again, because the model property may differ from the one
    // the card was constructed with.
    if (IsOfflineMode()) {
      const DrivenModel& driven = Driven(model);
      CopyModelRow(*FindPcixModel(driven.name));
      TakeHardware(driven);
      m_serialNumber = m_device.serial;
      port = m_device.port;
      number = static_cast<int32_t>(HoldOfflineNumber(m_device.portnum));
      // A card made offline has no connection of its own yet: it is the offline port's card,
      // shown on the model's offline number.
      if (!m_prop.Exists(pConnectionPort)) m_prop[pConnectionPort] = static_cast<uint32_t>(port);
      if (!m_prop.Exists(pConnectionPortnum)) m_prop[pConnectionPortnum] = m_device.portnum;
    } else {
      // A negative index means that no port has been chosen yet. Once chosen, the port is kept,
      // and a later reopen goes back to it without a new search.
      if (m_curPort < 0) {
        const vx_porttype wanted = m_prop.Exists(pConnectionPort)
                                       ? static_cast<vx_porttype>(uint32_t(m_prop[pConnectionPort]))
                                       : VX_PORT_UNKNOWN;
        m_curPort = GetPort(wanted);
        if (m_curPort < 0) {
          throw BErr(BErr::es_CARDNOTFOUND,
                     BString("Illegal port specified: ") + BString(m_prop[pConnectionPort]), 0);
        }
        // GetPort may settle on a port of another kind than the one asked for. The property then
        // follows the port really used.
        if (m_ports[m_curPort].kind != wanted) {
          m_prop[pConnectionPort] = static_cast<uint32_t>(m_ports[m_curPort].kind);
        }
      }
      port = m_ports[m_curPort].kind;
      number = static_cast<int32_t>(m_ports[m_curPort].number);
      if (number != -1) m_prop[pConnectionPortnum] = static_cast<uint32_t>(number);
      if (!m_prop.Exists(pConnectionPort)) m_prop[pConnectionPort] = static_cast<uint32_t>(port);
    }
    int handle = TVKHandle::kNoCard;
    // Opening takes two calls, and the card counts as open only when both succeed. If the second
    // fails, the handle from the first is closed here and the error code goes to Exclude; m_handle
    // is not touched until both are through.
    vx_errtype rc = VornXOpenAdv(&handle, port, static_cast<uint32_t>(number), nullptr, 6, 1);
    if (rc == VX_OK) {
      uint32_t record[16] = {};
      rc = VornXOpenAdv(&handle, port, static_cast<uint32_t>(number), record, 1, 1);
      if (rc != VX_OK) VornXClose(handle);
    }
    if (rc != VX_OK) return Exclude(rc);
    m_handle.Init(handle);
    InitialiseCard();
    if (port == VX_PORT_RS232) {
      Wrapped(__LINE__, "VornXRS232BaudRateSet(m_handle, VX_BD_57600)",
              [](int h) { return VornXRS232BaudRateSet(h, VX_BD_57600); });
    }
  }
  // This part also runs for a card that was already open, so each call reads the board and the
  // location afresh.
  Wrapped(__LINE__, "VornXBoardRead(m_handle)", [](int h) { return VornXBoardRead(h); });
  ReadLocation();
}

void TVKPCIXCard::ReadLocation() {
  if (IsOfflineMode()) {
    // A card made offline sits nowhere yet; it shows so, as the dialogs read it.
    if (!m_prop.Exists(pCardLocation))
      m_prop[pCardLocation] = static_cast<const BString>(BLocation());
    return OfflineLocation();
  }
  // With a PCI configuration port the card counts as internal, and that port's number is its
  // location. Otherwise the location is read from the card's own configuration register, of which
  // only the low 16 bits are used: 0x00120208 would give 0x0208.
  if (HasPort(VX_PORT_PCI_CONF, -1)) {
    m_location = BLocation(static_cast<uint16_t>(m_ports[GetPort(VX_PORT_PCI_CONF)].number));
    m_internal = true;
  } else {
    m_internal = false;
    uint32_t value = 0;
    VornXConfRegRead(Handle(), 0x64, &value);
    m_location = BLocation(static_cast<uint16_t>(value));
  }
  ReadBusFigures();
}

// Gives back only what m_locked records, and clears each flag whatever the unlock returns, so a
// second call does nothing. It has to run before the handle is closed.
void TVKPCIXCard::UnlockResources() {
  for (const UnitResource& u : kUnitResources) {
    if (m_locked[u.unit]) VornXResourceUnlock(Handle(), u.resource);
    m_locked[u.unit] = false;
  }
}

void TVKPCIXCard::CloseCard() {
  if (!IsOpen()) return;
  UnlockResources();
  VornXClose(Handle());
  m_handle.Init(TVKHandle::kNoCard);
}

// --- Capabilities and locks --------------------------------------------------------------

bool TVKPCIXCard::CheckCapability(uint32_t capability, bool& use) {
  if (VornXCapabilityCheck(Handle(), capability) != VX_OK) use = false;
  return use;
}

// Returns true when this connection holds the resource, newly locked or held from before. A
// resource held by another port does not give false: it clears use and throws.
bool TVKPCIXCard::CheckLock(vx_resourcetype resource, const char* unit, bool& use) {
  if (!IsOpen()) throw BErr(BErr::es_CARDERROR, "Card not opened", 0);
  uint32_t count = 0;
  vx_porttype lockPort = VX_PORT_UNKNOWN;
  Wrapped(__LINE__, "VornXResourceIsLocked(m_handle, res, &lock_count, &lock_port)",
          [&](int h) { return VornXResourceIsLocked(h, resource, &count, &lockPort); });
  if (count == 0) {
    // Another port may take the resource between the query and this call. That one error code
    // falls through to the refusal below.
    const vx_errtype rc = VornXResourceLock(Handle(), resource);
    if (rc == VX_OK) return true;
    // A lock refused otherwise fails as a call; a reopen does not repeat it.
    if (rc != VX_ERR_RESOURCE_LOCKED) Wrapped(__LINE__, "err", [rc](int) { return rc; });
  } else if (lockPort == VX_PORT_CURRENT) {
    // This connection already holds the lock, so it is not taken a second time.
    return true;
  }
  // Cleared before the throw, so that the caller's flag shows the unit as unavailable even though
  // no value is returned.
  use = false;
  char name[10] = "";
  VornXParamValue2String(kPortNames.data(), static_cast<uint32_t>(lockPort), name, sizeof(name));
  BString text;
  text.Format("Couldn't use %s. It is locked by port %s", unit, name);
  const BErr refusal(BErr::es_CARDERROR, text, 0);
  // The refusal is kept in m_err as well as thrown, so it can still be read there after the
  // exception has been handled.
  m_err.Push(refusal);
  throw refusal;
}

}  // namespace perf
