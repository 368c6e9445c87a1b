// The PCI-X card's connection: model table, ports, opening and closing,
// identity, resource locks and the checked call.
#include <cstring>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "validation/core/include/propdef.h"

namespace perf {

namespace {

constexpr char kSource[] = "pcixcard";

// The model table: the record of each model perf drives, on its offline port.
vx_device_data ModelRecord(const char* model, vx_hwtype hw, uint32_t family, uint32_t portnum) {
  vx_device_data d{};
  d.model = model;
  std::strcpy(d.serial, "UniqueID");
  d.port = VX_PORT_OFFLINE;
  d.portnum = portnum;
  d.model2 = model;
  d.hwcode = hw;
  d.family = family;
  return d;
}
const vx_device_data kModels[] = {
    ModelRecord("T4475A_DEEP", VX_HW_T4475A_DEEP, 0, 0x73001),
    ModelRecord("T4475B_DEEP", VX_HW_T4475B_DEEP, 2, 0x73004),
    ModelRecord("T4481A", VX_HW_T4481A, 4, 0x73006),
    ModelRecord("T4481B", VX_HW_T4481B, 6, 0x73008),
};

const vx_device_data& FindModel(const BString& model) {
  for (const vx_device_data& d : kModels) {
    if (BString::StrIEq(d.model, model)) return d;
  }
  throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + model, 0);
}

// The port names, also the value list of connection.port.
// clang-format off
constexpr vx_param_stringlisttype kPortNames[] = {
    {"RS232", VX_PORT_RS232}, {"Serial", VX_PORT_RS232}, {"Fast Host", VX_PORT_FASTHIF},
    {"fasthost", VX_PORT_FASTHIF}, {"fhif", VX_PORT_FASTHIF}, {"USB", VX_PORT_USB},
    {"PCI", VX_PORT_PCI_CONF}, {"PCI Config", VX_PORT_PCI_CONF}, {"Offline", VX_PORT_OFFLINE},
    {nullptr, 0}};
const PropDefEntry kConnectionPort = {pConnectionPort, pt_ENUM, ct_CHOICE, fm_TESTCARD, nullptr,
                                      kPortNames, "Port", "How this Testcard is connected", "RS232",
                                      0, 0};
// clang-format on

// The port types tried, in this order, when the wanted one is missing.
constexpr vx_porttype kPortPreference[] = {VX_PORT_FASTHIF, VX_PORT_USB, VX_PORT_RS232,
                                           VX_PORT_PCI_CONF, VX_PORT_OFFLINE};

// The resource of each unit a run locks, in the order they are given back.
struct UnitResource {
  TVKTestCard::EUnit unit;
  vx_resourcetype resource;
};
constexpr UnitResource kUnitResources[] = {{TVKTestCard::u_TRACEMEMORY, VX_RES_ANALYZER},
                                           {TVKTestCard::u_PERFORMANCE, VX_RES_PERFORMANCE},
                                           {TVKTestCard::u_OBSERVER, VX_RES_OBSERVER}};

BErr OpenError(vx_errtype code) {
  const char* text = VornXErrorStringGet(code);
  return BErr(BErr::es_CARDERROR, text ? text : "", 0);
}

}  // namespace

TVKPCIXCard* TVKPCIXCard::s_uploadCard = nullptr;

TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const BString& model) : TVKTestCard(parent) {
  m_propDef.AddPropDefEntry(&kConnectionPort);
  m_device = FindModel(model);
  AddPort(m_device.port, static_cast<int32_t>(m_device.portnum));
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
  m_prop[pCardModel] = model;
}

TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const vx_device_data& record) : TVKTestCard(parent) {
  m_propDef.AddPropDefEntry(&kConnectionPort);
  m_device = record;
  m_device.serial[sizeof(m_device.serial) - 1] = '\0';
  AddPort(m_device.port, static_cast<int32_t>(m_device.portnum));
  if (!BString::StrIEq(m_device.serial, "INVALID")) {
    m_serialNumber = m_device.serial;
    m_prop[pCardSerialnumber] = m_serialNumber;
    m_prop[pConnectionPort] = static_cast<uint32_t>(m_device.port);
    m_prop[pConnectionPortnum] = m_device.portnum;
  } else {
    Init();
  }
  m_prop[pCardModel] = m_device.model ? m_device.model : "";
}

TVKPCIXCard::~TVKPCIXCard() {
  if (!IsOpen()) return;
  try {
    Stop();
  } catch (const BErr& e) {
    e.DbgPrint();
  }
  VornXBoardSet(Handle(), VX_BOARD_DISPLAY, 2);
  VornXBoardProg(Handle());
  UnlockResources();
  VornXClose(Handle());
  m_handle.Init(TVKHandle::kNoCard);
}

// --- Checked calls -----------------------------------------------------------------------

BErr TVKPCIXCard::CallError(const char* text, int line) const {
  const char* last = VornXLastErrorStringGet(Handle());
  BString message = text;
  message += " (";
  message += kSource;
  message += ", line ";
  message += BString(line);
  message += "): ";
  message += last ? last : "";
  return BErr(BErr::es_CARDERROR, message, 0);
}

void TVKPCIXCard::Fail(const BErr& error) {
  m_err.Push(error);
  m_state = st_ERROR;
  throw BErr(m_err);
}

bool TVKPCIXCard::ReopenCard() {
  BErr::DbgPrint("### Re-Opening card on handle %ld\n", static_cast<long>(Handle()));
  return VornXReopen(Handle(), 1) == VX_OK;
}

bool TVKPCIXCard::IsOpen() const { return Handle() != TVKHandle::kNoCard && VornXIsOpen(Handle()); }

void TVKPCIXCard::AssertOpen(int line) const {
  if (!IsOpen()) throw Assertion(kSource, "VornXIsOpen(m_handle.ConstHandle())", line);
}

// --- Ports -------------------------------------------------------------------------------

void TVKPCIXCard::AddPort(vx_porttype type, int32_t number) {
  m_ports.push_back({type, number});
  m_portCount = static_cast<int32_t>(m_ports.size());
}

int TVKPCIXCard::GetPort(vx_porttype type) const {
  auto find = [&](vx_porttype t) {
    for (size_t i = 0; i < m_ports.size(); ++i) {
      if (m_ports[i].type == t) return static_cast<int>(i);
    }
    return -1;
  };
  if (const int i = find(type); i >= 0) return i;
  for (vx_porttype t : kPortPreference) {
    if (const int i = find(t); i >= 0) return i;
  }
  return -1;
}

bool TVKPCIXCard::HasPort(vx_porttype type, int32_t number) const {
  const int i = GetPort(type);
  return i >= 0 && m_ports[i].type == type && (number < 0 || m_ports[i].number == number);
}

bool TVKPCIXCard::HasPort(const BString& port, int number) const {
  uint32_t type = 0;
  if (VornXParamString2Value(kPortNames, port, &type) != VX_OK) return false;
  return HasPort(static_cast<vx_porttype>(type), number);
}

// --- Opening -----------------------------------------------------------------------------

void TVKPCIXCard::Init() {
  if (m_state >= st_IDLE) return;
  TVKBase::Init();
  if (m_state == st_IDLE) OpenCard();
}

void TVKPCIXCard::OpenCard() {
  m_err = BErr::es_OK;
  const BString model = m_prop[pCardModel];
  if (!BString::StrIEq(model, m_device.model) && IsOpen()) {
    Checked("VornXCloseAdv(m_handle, VX_CLOSE_RESERVED)", __LINE__,
            [&] { return VornXCloseAdv(Handle(), VX_CLOSE_RESERVED); });
    m_handle.Init(TVKHandle::kNoCard);
  }
  if (!IsOpen()) {
    vx_porttype port = VX_PORT_UNKNOWN;
    int32_t number = -1;
    if (IsOfflineMode()) {
      m_device = FindModel(model);
      m_serialNumber = m_device.serial;
      port = m_device.port;
      number = static_cast<int32_t>(m_device.portnum);
      // A card made offline has no connection of its own yet: it is the offline port's card.
      if (!m_prop.Exists(pConnectionPort)) m_prop[pConnectionPort] = static_cast<uint32_t>(port);
      if (!m_prop.Exists(pConnectionPortnum))
        m_prop[pConnectionPortnum] = static_cast<uint32_t>(number);
    } else {
      if (m_curPort < 0) {
        const vx_porttype wanted = m_prop.Exists(pConnectionPort)
                                       ? static_cast<vx_porttype>(uint32_t(m_prop[pConnectionPort]))
                                       : VX_PORT_UNKNOWN;
        m_curPort = GetPort(wanted);
        if (m_curPort < 0) {
          throw BErr(BErr::es_CARDNOTFOUND,
                     BString("Illegal port specified: ") + BString(m_prop[pConnectionPort]), 0);
        }
        if (m_ports[m_curPort].type != wanted) {
          m_prop[pConnectionPort] = static_cast<uint32_t>(m_ports[m_curPort].type);
        }
      }
      port = m_ports[m_curPort].type;
      number = m_ports[m_curPort].number;
      if (number != -1) m_prop[pConnectionPortnum] = static_cast<uint32_t>(number);
      if (!m_prop.Exists(pConnectionPort)) m_prop[pConnectionPort] = static_cast<uint32_t>(port);
    }
    int handle = TVKHandle::kNoCard;
    vx_errtype rc = VornXOpenAdv(&handle, port, static_cast<uint32_t>(number), nullptr, 6, 1);
    if (rc == VX_OK) {
      uint32_t record[16] = {};
      rc = VornXOpenAdv(&handle, port, static_cast<uint32_t>(number), record, 1, 1);
      if (rc != VX_OK) VornXClose(handle);
    }
    if (rc != VX_OK) {
      m_state = st_EXCLUDED;
      m_err = OpenError(rc);
      return;
    }
    m_handle.Init(handle);
    Checked("VornXDBInit(m_handle)", __LINE__, [&] { return VornXDBInit(Handle()); });
    Checked("VornXBoardInit(m_handle, VX_TRUE)", __LINE__,
            [&] { return VornXBoardInit(Handle(), 1); });
    const char* serial = nullptr;
    Checked("VornXVersionRead(m_handle, VX_VERSION_SERIALNO, &serialNum)", __LINE__,
            [&] { return VornXVersionRead(Handle(), VX_VERSION_SERIALNO, &serial); });
    std::strncpy(m_device.serial, serial ? serial : "", sizeof(m_device.serial) - 1);
    m_device.serial[sizeof(m_device.serial) - 1] = '\0';
    m_serialNumber = m_device.serial;
    m_prop[pCardSerialnumber] = m_serialNumber;
    if (port == VX_PORT_RS232) {
      Checked("VornXRS232BaudRateSet(m_handle, VX_BD_57600)", __LINE__,
              [&] { return VornXRS232BaudRateSet(Handle(), 57600); });
    }
  }
  Checked("VornXBoardRead(m_handle)", __LINE__, [&] { return VornXBoardRead(Handle()); });
  ReadLocation();
}

void TVKPCIXCard::ReadLocation() {
  if (IsOfflineMode()) {
    // A card made offline sits nowhere yet; it shows so, as the dialogs read it.
    if (!m_prop.Exists(pCardLocation))
      m_prop[pCardLocation] = static_cast<const BString>(BLocation());
    m_location = BString(m_prop[pCardLocation]);
    m_internal = false;
    m_location.SetBusWidth(64);
    m_location.SetBusSpeed(133333333.0);
    ResetAll();
    return;
  }
  if (HasPort(VX_PORT_PCI_CONF, -1)) {
    m_location = BLocation(static_cast<uint16_t>(m_ports[GetPort(VX_PORT_PCI_CONF)].number));
    m_internal = true;
  } else {
    m_internal = false;
    uint32_t value = 0;
    VornXConfRegRead(Handle(), 0x64, &value);
    m_location = BLocation(static_cast<uint16_t>(value));
  }
  int wasReset = 0;
  Checked("VornXBasicIsBoardReset(m_handle, &wasReset)", __LINE__,
          [&] { return VornXBasicIsBoardReset(Handle(), &wasReset); });
  if (wasReset) ResetAll();
  uint32_t value = 0;
  Checked("VornXStatusRead (m_handle, VX_STAT_BUSWIDTH, &value)", __LINE__,
          [&] { return VornXStatusRead(Handle(), VX_STAT_BUSWIDTH, &value); });
  m_location.SetBusWidth(static_cast<uint8_t>(value));
  Checked("VornXStatusRead (m_handle, VX_STAT_BUSSPEED, &value)", __LINE__,
          [&] { return VornXStatusRead(Handle(), VX_STAT_BUSSPEED, &value); });
  m_location.SetBusSpeed(value);
  m_prop[pCardLocation] = static_cast<const BString>(m_location);
  SetCardNumber(m_cardNumber);
}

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

const BString TVKPCIXCard::Ping() {
  if (IsOfflineMode()) return "Card is offline";
  if (!IsOpen()) return "Testcard not connected";
  vx_errtype rc = VornXPing(Handle());
  if (rc == VX_ERR_SESSION_LOST || rc == VX_ERR_SESSION_LOST_2 || rc == VX_ERR_SESSION_LOST_3) {
    if (ReopenCard()) rc = VornXPing(Handle());
  }
  if (rc == VX_OK) return "";
  const char* text = VornXLastErrorStringGet(Handle());
  return text ? text : "";
}

// --- Identity ----------------------------------------------------------------------------

bool TVKPCIXCard::operator==(const TVKBase& other) const {
  if (other.GetObjectType() != GetObjectType()) return false;
  const auto& card = static_cast<const TVKTestCard&>(other);
  if (card.CardType() != CardType()) return false;
  if (HasPort("offline", -1) || card.HasPort("offline", -1)) return false;
  const auto& pcix = static_cast<const TVKPCIXCard&>(other);
  return std::strcmp(m_device.serial, pcix.m_device.serial) == 0;
}

TVKBase* TVKPCIXCard::Merge(TVKBase* other) {
  if (!(*this == *other)) throw Assertion(kSource, "*this == *other", __LINE__);
  auto* card = static_cast<TVKTestCard*>(other);
  if (card->CardType() == CT_PCIX) {
    const auto* pcix = static_cast<TVKPCIXCard*>(card);
    AddPort(pcix->m_device.port, static_cast<int32_t>(pcix->m_device.portnum));
  } else if (card->CardType() == CT_UNKNOWN) {
    throw BErr(BErr::es_FATAL, "Cannot merge unknown testcards to known ones", 0);
  }
  return TVKTestCard::Merge(other);
}

// --- Capabilities and locks --------------------------------------------------------------

bool TVKPCIXCard::CheckCapability(uint32_t capability, bool& use) {
  if (VornXCapabilityCheck(Handle(), capability) != VX_OK) use = false;
  return use;
}

bool TVKPCIXCard::CheckLock(vx_resourcetype resource, const char* unit, bool& use) {
  if (!IsOpen()) throw BErr(BErr::es_CARDERROR, "Card not opened", 0);
  uint32_t count = 0;
  vx_porttype lockPort = VX_PORT_UNKNOWN;
  Checked("VornXResourceIsLocked(m_handle, res, &lock_count, &lock_port)", __LINE__,
          [&] { return VornXResourceIsLocked(Handle(), resource, &count, &lockPort); });
  if (count == 0) {
    const vx_errtype rc = VornXResourceLock(Handle(), resource);
    if (rc == VX_OK) return true;
    if (rc != VX_ERR_RESOURCE_LOCKED) Checked("err", __LINE__, [&] { return rc; });
  } else if (lockPort == VX_PORT_CURRENT) {
    return true;
  }
  use = false;
  char name[10] = "";
  VornXParamValue2String(kPortNames, static_cast<uint32_t>(lockPort), name, sizeof(name));
  BString text;
  text.Format("Couldn't use %s. It is locked by port %s", unit, name);
  const BErr refusal(BErr::es_CARDERROR, text, 0);
  m_err.Push(refusal);
  throw refusal;
}

}  // namespace perf
