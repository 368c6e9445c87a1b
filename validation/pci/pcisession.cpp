// Opening the card, status polling, ping and the card's number display.
#include <cstring>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/include/pcicard.h"
#include "validation/pci/pcimodels.h"
#include "validation/pci/pciprops.h"

namespace {

// VornOpenAdv's modes: a first contact, then the open for use.
constexpr int kOpenProbe = 6;
constexpr int kOpenUse = 1;

// Hertz, like the speed an online card reports. These two serve offline cards, which have no bus
// to ask.
constexpr double kBusSpeed66 = 66666666;
constexpr double kBusSpeed33 = 33333333;

}  // namespace

// Can be called again on an open card: an open handle is kept while pCardModel matches the model
// in m_device, and closed and reopened otherwise. An illegal port or an unknown offline model
// throws. A card that OpenHandle rejects makes this return quietly with m_state at st_EXCLUDED and
// the reason in m_err, so a caller has to check that the card is open, as CheckZQT does with
// AssertOpen.
void TVKPCICard::OpenCard() {
  m_err = BErr::es_OK;
  if (!BString::StrIEq(m_prop[pCardModel], m_device.model) && IsOpen()) {
    PCI_GUARDED(VornCloseAdv(handle, B_CLOSE_RESERVED));
  }
  // Tested afresh because the close above may just have released the handle. A card that was
  // already open skips the port search but still has its memory information and location read
  // again.
  if (!IsOpen()) {
    b_porttype port = B_PORT_NONE;
    uint32_t number = 0;
    if (IsOfflineMode()) {
      const BString model = m_prop[pCardModel];
      if (!PCIModelRecord(model, m_device)) {
        throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + model, 0);
      }
      port = m_device.port;
      number = m_device.portnum;
    } else {
      // The port is looked up once. Later opens reuse m_curPort, even if the property has changed
      // since.
      if (m_curPort < 0) {
        const uint32_t asked = m_prop.Exists(pConnectionPort)
                                   ? static_cast<uint32_t>(m_prop[pConnectionPort])
                                   : static_cast<uint32_t>(B_PORT_NONE);
        const int index = GetPort(static_cast<b_porttype>(asked));
        if (index < 0) {
          throw BErr(BErr::es_CARDNOTFOUND,
                     BString("Illegal port specified: ") + BString(m_prop[pConnectionPort]), 0);
        }
        m_curPort = index;
        // GetPort may settle on another port than the one asked for, for example when nothing was
        // configured and B_PORT_NONE was passed. The property is then corrected to the port really
        // used.
        if (static_cast<uint32_t>(m_ports[index].port) != asked) {
          m_prop[pConnectionPort] = static_cast<uint32_t>(m_ports[index].port);
        }
      }
      port = m_ports[m_curPort].port;
      number = m_ports[m_curPort].number;
    }
    // Fills in only what is missing, so a configured port or port number stays as it was set.
    if (!m_prop.Exists(pConnectionPort)) m_prop[pConnectionPort] = static_cast<uint32_t>(port);
    if (!m_prop.Exists(pConnectionPortnum)) m_prop[pConnectionPortnum] = number;
    if (!OpenHandle(port, number)) return;
  }
  const b_generic_infotype* info = nullptr;
  // GetDataMemSize and GetDataMemAddrMask read through this pointer and answer 0 until it has been
  // set here.
  PCI_GUARDED(VornGenInfoGet(handle, B_PARAM_DATA_MEM, &info));
  m_dataMemInfo = info;
  if (!m_dataMemInfo) throw TVKAssertion(kPCISource, "m_dataMemInfo", __LINE__);
  if (IsOfflineMode()) {
    m_location = BString(m_prop[pCardLocation]);
    m_internal = false;
    // An offline card carries its bus in flag bits of the port number. With both bits set it
    // becomes a 64-bit bus at 66666666 Hz, with neither a 32-bit bus at 33333333 Hz.
    m_location.SetBusWidth(m_device.portnum & B_OFFLINE_64BIT ? 64 : 32);
    m_location.SetBusSpeed(m_device.portnum & B_OFFLINE_66MHZ ? kBusSpeed66 : kBusSpeed33);
    ResetAll();
    return;
  }
  ReadLocation();
  int reset = 0;
  PCI_GUARDED(VornBasicIsBoardReset(handle, &reset));
  if (reset) ResetAll();
  uint32_t width = 0;
  uint32_t speed = 0;
  PCI_GUARDED(VornSystemInfoGet(handle, B_SINFO_BUSWIDTH, &width));
  PCI_GUARDED(VornSystemInfoGet(handle, B_SINFO_BUSSPEED, &speed));
  m_location.SetBusWidth(static_cast<uint8_t>(width));
  m_location.SetBusSpeed(speed);
  // Stored after width and speed are set, so the property holds the complete location. Offline the
  // flow is the reverse: the property is the source of the location.
  m_prop[pCardLocation] = static_cast<const BString>(m_location);
  ShowCardNumber();
}

// Opens the port in two steps and hands the handle to m_handle only once the card is accepted.
// Until then each failure path closes the local handle itself. A failed open or an unsupported
// card gives false with m_state and m_err set, not an exception.
bool TVKPCICard::OpenHandle(b_porttype port, uint32_t number) {
  int handle = TVKHandle::kNoCard;
  b_errtype rc = B_OK;
  // With a handle already present the probe is skipped; rc is still B_OK, so control falls through
  // to the open for use.
  if (m_handle.ConstHandle() == TVKHandle::kNoCard) {
    rc = VornOpenAdv(&handle, port, number, nullptr, kOpenProbe);
  }
  if (rc == B_OK) {
    uint32_t capabilities[8] = {};
    rc = VornOpenAdv(&handle, port, number, capabilities, kOpenUse);
    if (rc != B_OK) VornClose(handle);
  }
  if (rc != B_OK) {
    m_state = st_EXCLUDED;
    m_err = BErr(BErr::es_CARDERROR, VornErrorStringGet(rc), 0);
    return false;
  }
  if (!VornHasTessaro(handle)) {
    VornClose(handle);
    m_state = st_EXCLUDED;
    m_err = BErr(BErr::es_CARDERROR, "TVK does not support the T4471A", 0);
    return false;
  }
  m_handle.Init(handle);
  const char* serial = nullptr;
  PCI_GUARDED(VornVersionGet(handle, B_VER_SERIAL, &serial));
  // strncpy writes no terminator when the source fills the space, hence the size less one and the
  // explicit zero after it. A null serial becomes an empty string.
  std::strncpy(m_device.serial, serial ? serial : "", sizeof m_device.serial - 1);
  m_device.serial[sizeof m_device.serial - 1] = '\0';
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
  if (port == B_PORT_RS232) PCI_GUARDED(VornRS232BaudRateSet(handle, B_BD_57600));
  AddOpenDefinitions();
  return true;
}

// Merges the definitions that apply once a card is open, up to the entry with a null key. The
// lookup throws for an unknown key, which is the signal to add it. Definitions of a known type are
// left alone, so running this at each open does no harm.
void TVKPCICard::AddOpenDefinitions() {
  for (const PropDefEntry* entry = kPCIOpenDefs; entry->key; ++entry) {
    PropDefType* old = nullptr;
    try {
      old = m_propDef[entry->key];
    } catch (const BErr&) {
      m_propDef.AddPropDefEntry(entry);
      continue;
    }
    // A value read from the settings before the open made a text definition.
    if (old->GetPDTType() == PropDefType::pdt_UNKNOWN) {
      m_propDef.ReplaceEntry(old, entry, PropDefType::pdt_STATIC);
    }
  }
}

void TVKPCICard::ReadLocation() {
  const int pci = GetPort(B_PORT_PCI);
  // The index alone is not proof of a PCI port, since GetPort can return a different port from the
  // one requested.
  if (pci >= 0 && m_ports[pci].port == B_PORT_PCI) {
    m_location = BLocation(static_cast<uint16_t>(m_ports[pci].number));
    m_internal = true;
    return;
  }
  m_internal = false;
  TVKHandle::Guard guard(m_handle);
  // Stays in force when the lookup through m_fsi is inhibited, cannot be opened or throws. A
  // missing location does not stop the card from being opened.
  m_location = BLocation(false);
  if (m_prop[pInhibitFsi] || m_fsi.Open(guard.Value()) != 0) return;
  try {
    m_location = BLocation(m_fsi.Location());
  } catch (const BErr& e) {
    e.DbgPrint();
  }
}

void TVKPCICard::SetCardNumber(int number) {
  TVKTestCard::SetCardNumber(number);
  // On a closed card the number is only stored; OpenCard shows it once an online card is open.
  if (IsOpen()) ShowCardNumber();
}

void TVKPCICard::ShowCardNumber() {
  PCI_GUARDED(VornDisplayPropSet(handle, B_DISP_USER));
  // Gives the odd values 1 to 31 and repeats after 16 cards: card 3 writes 7, and cards 1 and 17
  // both write 3.
  const uint32_t display = static_cast<uint32_t>(m_cardNumber % 16) * 2 + 1;
  BErr::DbgPrint("Writing display %ld to card %ld\n", static_cast<long>(display),
                 static_cast<long>(m_cardNumber));
  PCI_GUARDED(VornDisplayWrite(handle, display));
}

// One poll. The units are read only while the card is running, and the status register is read
// once, so the tests below share one snapshot. An error alone leaves the state as it is, except
// for a master abort, which stops the card; StopOnError then turns any reported error into
// st_ERROR.
TVKBase::EState TVKPCICard::UpdateStatus() {
  TVKBase::UpdateStatus();
  if (m_state == st_RUNNING && IsOpen()) {
    PerformanceStatus();
    TracememoryStatus();
    uint32_t status = 0;
    PCI_GUARDED(VornStatusRegGet(handle, &status));
    bool reporting = false;
    if (m_unitArmed[u_OBSERVER] && (status & B_STATUS_OBSERVER)) {
      ObserverStatus();
      reporting = true;
    }
    if ((m_unitArmed[u_MASTER] || m_unitArmed[u_TARGET]) && (status & B_STATUS_DATA_ERR)) {
      CompareStatus();
      reporting = true;
    }
    if (m_unitArmed[u_MASTER] && (status & B_STATUS_MASTER_ABORT)) {
      m_log.GetOStream() << "Master Abort detected! Target does not respond" << std::endl;
      m_log.GetOStream() << "or the call is not propagated through the bridge(s)" << std::endl;
      m_err = BErr(BErr::es_TESTERROR,
                   "Master Abort Detected! Target does not respond or the call is not "
                   "propagated through the bridge(s)",
                   0);
      m_state = st_STOPPED;
      ++m_masterAborts;
      reporting = true;
    }
    if (reporting && StopOnError()) {
      m_log.GetOStream() << Name() << " " << m_ID << " reporting error" << std::endl;
      m_state = st_ERROR;
    }
  }
  BErr::DbgPrint("UpdateStatus (%s <%s>) returns %ld\n", static_cast<const char*>(Name()),
                 static_cast<const char*>(m_ID), static_cast<long>(m_state.load()));
  return m_state;
}

// An empty string means that the card answered; any other text is the reason why it did not.
const BString TVKPCICard::Ping() {
  if (IsOfflineMode()) return "Card is offline";
  if (!IsOpen()) return "Testcard not connected";
  TVKHandle::Guard guard(m_handle);
  if (VornPing(guard.Value()) == B_OK) return BString();
  TVKHandle::Guard again(m_handle);
  return VornLastErrorStringGet(again.Value());
}
