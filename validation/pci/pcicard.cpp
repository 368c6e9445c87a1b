// Construction, destruction, identity, merging and the guarded call's
// message; the factories the framework makes classic cards with.
#include "validation/pci/include/pcicard.h"

#include <cstring>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/pcimodels.h"
#include "validation/pci/pciprops.h"

namespace {

TVKTestCard* MakeFromModel(TVKBase* parent, const BString& model) {
  return TVKPCICard::FromModel(parent, model);
}

TVKTestCard* MakeFromRecord(TVKBase* parent, const b_device_data& record) {
  return TVKPCICard::FromRecord(parent, record);
}

// The classic port scan: a card for every record of an identified card.
int ScanCards(TVKBase* owner, const TVKCardList::Found& found) {
  uint32_t count = 0;
  b_device_data* records = nullptr;
  if (const b_errtype rc = VornPortScan(&count, &records); rc != B_OK) {
    throw TVKCardList::ScanRefused(VornErrorStringGet(rc));
  }
  int cards = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const b_device_data& record = records[i];
    // Records without a family are passed over, so the result counts identified cards and can be
    // smaller than count.
    if (record.family == B_FAMILY_NONE) continue;
    ++cards;
    // The callable holds the record by reference, so it has to run while the scan's records are
    // still there.
    found([owner, &record] { return TVKCardList::MakeScanned(owner, record); });
  }
  return cards;
}

// Both classic families and the classic port scan make this driver.
const bool kRegistered = [] {
  TVKTestCard::RegisterModelFactory(TVKTestCard::CT_PCI, &MakeFromModel);
  TVKTestCard::RegisterModelFactory(TVKTestCard::CT_PCI2, &MakeFromModel);
  TVKCardList::RegisterClassicFactory(&MakeFromRecord);
  TVKCardList::RegisterScan(TVKTestCard::CT_PCI, "PCI", &ScanCards);
  return true;
}();

}  // namespace

TVKPCICard* TVKPCICard::FromModel(TVKBase* parent, const BString& model) {
  return new TVKPCICard(parent, model);
}

TVKPCICard* TVKPCICard::FromRecord(TVKBase* parent, const b_device_data& record) {
  return new TVKPCICard(parent, record);
}

TVKPCICard::TVKPCICard(TVKBase* parent, const BString& model) : TVKTestCard(parent) {
  (void)kRegistered;
  m_propDef.AddPropDefEntry(&kPCIPortDef);
  // Fills m_device from the model table; the port and serial number below are taken from that
  // record.
  if (!PCIModelRecord(model, m_device)) {
    throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + model, 0);
  }
  AddPort(m_device.port, m_device.portnum);
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
  m_prop[pCardModel] = model;
}

TVKPCICard::TVKPCICard(TVKBase* parent, const b_device_data& record)
    : TVKTestCard(parent), m_device(record) {
  m_propDef.AddPropDefEntry(&kPCIPortDef);
  AddPort(m_device.port, m_device.portnum);
  if (!BString::StrIEq(m_device.serial, "INVALID")) {
    m_serialNumber = m_device.serial;
    m_prop[pCardSerialnumber] = m_serialNumber;
    m_prop[pConnectionPort] = static_cast<uint32_t>(m_device.port);
    m_prop[pConnectionPortnum] = m_device.portnum;
  } else {
    // Called from the constructor, this runs TVKPCICard::Init even when a derived object is being
    // built. The connection port properties are set only in the branch above.
    Init();
  }
  m_prop[pCardModel] = m_device.model;
}

TVKPCICard::~TVKPCICard() {
  if (!m_internal) m_fsi.Close();
  try {
    if (IsOpen()) {
      // A Stop that fails is caught on its own, so the card is still closed. The outer block keeps
      // any other BErr from leaving the destructor, which would end the program.
      try {
        TVKTestCard::Stop();
      } catch (const BErr& e) {
        e.DbgPrint();
      }
      TVKHandle::Guard guard(m_handle);
      VornDisplayPropSet(guard.Value(), B_DISP_CARD);
      VornClose(guard.Value());
    }
  } catch (const BErr& e) {
    e.DbgPrint();
  }
}

void TVKPCICard::Init() {
  // A second call on an initialized card does nothing. The card is opened only if the base class
  // reached exactly st_IDLE, so a state such as an error leaves it closed.
  if (m_state >= st_IDLE) return;
  TVKBase::Init();
  if (m_state == st_IDLE) OpenCard();
}

TVKTestCard::ECardType TVKPCICard::CardType() const {
  // Every family other than B_FAMILY_SECOND counts as CT_PCI.
  return m_device.family == B_FAMILY_SECOND ? CT_PCI2 : CT_PCI;
}

bool TVKPCICard::operator==(const TVKBase& other) const {
  if (other.GetObjectType() != GetObjectType()) return false;
  const auto* card = dynamic_cast<const TVKPCICard*>(&other);
  if (!card || card->CardType() != CardType()) return false;
  // The number -1 matches any offline port. One offline port on either side makes the cards
  // unequal, even when a card is compared with itself.
  if (HasPort(B_PORT_OFFLINE, -1) || card->HasPort(B_PORT_OFFLINE, -1)) return false;
  return std::strcmp(m_device.serial, card->m_device.serial) == 0;
}

// Takes over the port of another record of the same physical card, so that this object knows both
// ways to reach it, then lets the base class merge the rest. Cards that do not compare equal are
// refused with an assertion.
TVKBase* TVKPCICard::Merge(TVKBase* other) {
  if (!(*this == *other)) throw TVKAssertion(kPCISource, "*this == *other", __LINE__);
  const auto* card = static_cast<const TVKTestCard*>(other);
  switch (card->CardType()) {
    case CT_PCI:
    case CT_PCI2: {
      // The equality check above has already established that the other object is a TVKPCICard,
      // which this cast relies on.
      const auto* pci = static_cast<const TVKPCICard*>(card);
      AddPort(pci->m_device.port, pci->m_device.portnum);
      break;
    }
    case CT_UNKNOWN:
      throw BErr(BErr::es_FATAL, "Cannot merge unknown testcards to known ones", 0);
    case CT_PCIX:
      break;
  }
  return TVKTestCard::Merge(other);
}

BString TVKPCICard::CallMessage(const char* text, int line) const {
  const char* library = VornLastErrorStringGet(m_handle.ConstHandle());
  return BString(text) + " (" + kPCISource + ", line " + BString(line) +
         "): " + (library ? library : "");
}

bool TVKPCICard::IsOpen() const { return VornIsOpen(m_handle.ConstHandle()) != 0; }

void TVKPCICard::AssertOpen(int line) const {
  // The line is the caller's, so the assertion points at the method that needed the open card.
  if (!IsOpen()) throw TVKAssertion(kPCISource, "VornIsOpen(m_handle.ConstHandle())", line);
}
