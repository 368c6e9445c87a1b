// The PCI-X card object: construction from a model or a scanned record,
// destruction, equality and merging, ports, the display number and the
// data-memory arithmetic.
#include "validation/pcix/include/pcixcard.h"

#include <cstdio>
#include <cstring>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/pcix/pcixtables.h"
#include "validation/pcix/pcixusers.h"

namespace {

constexpr char kInvalidSerial[] = "INVALID";
// The kinds GetPort falls back to, in order of preference.
constexpr vx_porttype kPreferredPorts[] = {VX_PORT_FASTHIF, VX_PORT_USB, VX_PORT_RS232,
                                           VX_PORT_PCI_CONF};

// The PCI-X port scan: a card for every record.
int ScanCards(TVKBase* owner, const TVKCardList::Found& found) {
  uint32_t count = 0;
  vx_device_data* records = nullptr;
  if (const vx_errtype rc = VornXPortScan(&count, &records); rc != VX_OK) {
    throw TVKCardList::ScanRefused(VornXErrorStringGet(rc));
  }
  int cards = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const vx_device_data& record = records[i];
    if (found([owner, &record] { return TVKCardList::MakeScanned(owner, record); })) ++cards;
  }
  return cards;
}

}  // namespace

const bool TVKPCIXCard::ms_registered =
    (TVKTestCard::RegisterModelFactory(CT_PCIX, &TVKPCIXCard::NewFromModel),
     TVKCardList::RegisterPCIXFactory(&TVKPCIXCard::NewFromRecord),
     TVKCardList::RegisterScan(CT_PCIX, "PCI-X", &ScanCards), true);

TVKTestCard* TVKPCIXCard::NewFromModel(TVKBase* parent, const BString& model) {
  return new TVKPCIXCard(parent, model);
}

TVKTestCard* TVKPCIXCard::NewFromRecord(TVKBase* parent, const vx_device_data& record) {
  return new TVKPCIXCard(parent, record);
}

TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const BString& model) : TVKTestCard(parent) {
  AddConnectionPortDef();
  const PcixModel* row = FindPcixModel(model);
  if (!row) throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + model, 0);
  CopyModelRow(*row);
  AddPort(m_device.port, m_device.portnum);
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
  m_prop[pCardModel] = model;
}

TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const vx_device_data& record) : TVKTestCard(parent) {
  AddConnectionPortDef();
  m_device = record;
  AddPort(record.port, record.portnum);
  if (BString::StrICmp(m_device.serial, kInvalidSerial, false) != 0) {
    m_serialNumber = m_device.serial;
    m_prop[pCardSerialnumber] = m_serialNumber;
    m_prop[pConnectionPort] = static_cast<uint32_t>(record.port);
    m_prop[pConnectionPortnum] = record.portnum;
  } else {
    Init();
  }
  m_prop[pCardModel] = record.model ? record.model : "";
}

TVKPCIXCard::~TVKPCIXCard() {
  // The trace belongs to a set-up; the card's last calls go untraced.
  m_trace = nullptr;
  TVKHandle::Guard hold(m_handle);
  try {
    if (!m_internal) m_fsi.Close();
    const bool lastUser = LeaveSession();
    if (IsOpen()) {
      try {
        TVKTestCard::Stop();
      } catch (const BErr& e) {
        e.DbgPrint();
      } catch (...) {
      }
      const int h = hold.Value();
      if (lastUser) {
        VornXBoardSet(h, VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_DEF);
        VornXBoardProg(h);
        for (vx_resourcetype res : {VX_RESLOCK_EXERCISER, VX_RESLOCK_PERFORMANCE,
                                    VX_RESLOCK_ANALYZER, VX_RESLOCK_OBSERVER}) {
          ResourceUnlock(res);
        }
        VornXClose(h);
      }
    }
  } catch (const BErr& e) {
    e.DbgPrint();
  }
}

bool TVKPCIXCard::UseSession(int handle) {
  LeaveSession();
  m_session = handle;
  return AddHandleUser(handle);
}

bool TVKPCIXCard::LeaveSession() {
  if (m_session == TVKHandle::kNoCard) return true;
  const bool last = ReleaseHandleUser(m_session);
  m_session = TVKHandle::kNoCard;
  return last;
}

void TVKPCIXCard::AddConnectionPortDef() { m_propDef.AddPropDefEntry(&kConnectionPortDef); }

void TVKPCIXCard::CopyModelRow(const PcixModel& row) {
  m_device = vx_device_data{};
  m_device.model = m_device.model2 = row.name;
  std::snprintf(m_device.serial, sizeof m_device.serial, "%s", kModelSerial);
  std::snprintf(m_device.portname, sizeof m_device.portname, "%s", kModelPortName);
  m_device.port = VX_PORT_OFFLINE;
  m_device.portnum = row.offlinePortnum;
}

void TVKPCIXCard::Init() {
  if (m_state >= st_IDLE) return;
  TVKBase::Init();
  if (m_state == st_IDLE) OpenCard();
}

bool TVKPCIXCard::operator==(const TVKBase& other) const {
  if (other.GetObjectType() != m_objecttype) return false;
  if (static_cast<const TVKTestCard&>(other).CardType() != CardType()) return false;
  const auto& card = static_cast<const TVKPCIXCard&>(other);
  if (HasPort("offline", -1) || card.HasPort("offline", -1)) return false;
  return std::strcmp(m_device.serial, card.m_device.serial) == 0;
}

TVKBase* TVKPCIXCard::Merge(TVKBase* other) {
  // Equal cards are of one family, so the other is a PCI-X card too.
  if (!(*this == *other)) throw Assertion("*this == *other", __LINE__);
  const auto* card = static_cast<const TVKPCIXCard*>(other);
  AddPort(card->m_device.port, card->m_device.portnum);
  return TVKTestCard::Merge(other);
}

void TVKPCIXCard::SetCardNumber(int number) {
  TVKTestCard::SetCardNumber(number);
  if (!IsOpen()) return;
  Wrapped(1489, "VornXBoardSet(m_handle, VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_USER)",
          [](int h) { return VornXBoardSet(h, VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_USER); });
  Wrapped(1490, "VornXBoardProg(m_handle)", [](int h) { return VornXBoardProg(h); });
  BErr::DbgPrint("Writing display %ld to card\n", static_cast<long>(number));
  BString display;
  display.Format("#%03lu", static_cast<unsigned long>(static_cast<uint32_t>(number)));
  Wrapped(1495, "VornXDisplayStringWrite(m_handle, (char *) (const char *) tempStr)",
          [&](int h) { return VornXDisplayStringWrite(h, display); });
}

void TVKPCIXCard::AddPort(vx_porttype kind, uint32_t number) {
  m_ports.push_back({kind, number});
  m_portCount = static_cast<int32_t>(m_ports.size());
}

int TVKPCIXCard::GetPort(vx_porttype kind) const {
  auto find = [this](vx_porttype wanted) {
    for (size_t i = 0; i < m_ports.size(); ++i) {
      if (m_ports[i].kind == wanted) return static_cast<int>(i);
    }
    return -1;
  };
  int index = find(kind);
  for (vx_porttype preferred : kPreferredPorts) {
    if (index < 0) index = find(preferred);
  }
  return index;
}

bool TVKPCIXCard::HasPort(vx_porttype kind, int number) const {
  const int i = GetPort(kind);
  return i != -1 && m_ports[i].kind == kind &&
         (number < 0 || static_cast<uint32_t>(number) == m_ports[i].number);
}

bool TVKPCIXCard::HasPort(const BString& port, int number) const {
  uint32_t kind = 0;
  if (VornXParamString2Value(kPcixPortNames, port, &kind) != VX_OK) return false;
  return HasPort(static_cast<vx_porttype>(kind), number);
}

uint32_t TVKPCIXCard::GetDataMemSize() { return m_dataMemInfo ? m_dataMemInfo->size : 0; }

uint32_t TVKPCIXCard::GetDataMemAddrMask() const {
  return m_dataMemInfo ? m_dataMemInfo->addrmask : 0;
}
