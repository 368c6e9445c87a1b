// The PCI-X card object: its registration with the framework, construction
// from a model or a scanned record, destruction, the sessions it shares and
// the data-memory arithmetic.
#include "validation/pcix/include/pcixcard.h"

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/pcix/pcixtables.h"
#include "validation/pcix/pcixusers.h"

// Makes PCI-X cards known to the framework during static initialization and manages the life of a
// card object. The comma expression runs three registrations and then yields true; the factories
// they register build a card from a model name or a scanned record. Card objects can share a
// session, so UseSession and LeaveSession keep its users counted, and the destructor closes the
// card only for the last one.
const bool TVKPCIXCard::ms_registered =
    (TVKTestCard::RegisterModelFactory(CT_PCIX, &TVKPCIXCard::NewFromModel),
     TVKCardList::RegisterPCIXFactory(&TVKPCIXCard::NewFromRecord),
     TVKCardList::RegisterScan(CT_PCIX, "PCI-X",
                               [](TVKBase* owner, const TVKCardList::Found& found) {
                                 return ScanPcixCards(owner, found, nullptr);
                               }),
     true);

TVKTestCard* TVKPCIXCard::NewFromModel(TVKBase* parent, const BString& model) {
  return new TVKPCIXCard(parent, model);
}

TVKTestCard* TVKPCIXCard::NewFromRecord(TVKBase* parent, const vx_device_data& record) {
  return new TVKPCIXCard(parent, record);
}

TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const BString& model) : PcixDriver(parent, kPcixPorts) {
  const PcixModel* row = FindPcixModel(model);
  // A name outside the model table ends construction with es_CARDNOTFOUND; the match ignores case.
  if (!row) throw BErr(BErr::es_CARDNOTFOUND, BString("Model not found: ") + model, 0);
  TakeModel(*row, model);
}

TVKPCIXCard::TVKPCIXCard(TVKBase* parent, const vx_device_data& record)
    : PcixDriver(parent, kPcixPorts) {
  if (!TakeRecord(record)) Init();
  m_prop[pCardModel] = record.model ? record.model : "";
}

TVKPCIXCard::~TVKPCIXCard() {
  // The trace belongs to a set-up; the card's last calls go untraced.
  m_trace = nullptr;
  TVKHandle::Guard hold(m_handle);
  try {
    if (!m_internal) m_fsi.Close();
    // Done before the card is touched, since the answer decides whether it may be closed.
    const bool lastUser = LeaveSession();
    if (IsOpen()) {
      try {
        // Errors from stopping are swallowed here so that the release below still takes place.
        TVKTestCard::Stop();
      } catch (const BErr& e) {
        e.DbgPrint();
      } catch (...) {
      }
      const int h = hold.Value();
      // Another user of the session would lose the card otherwise. The display and the locks are
      // reset first because those calls need the open handle.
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
  // The old session is given up first, so the object never counts as a user of two.
  LeaveSession();
  m_session = handle;
  return AddHandleUser(handle);
}

bool TVKPCIXCard::LeaveSession() {
  // Without a session there is nobody to share with, so the object counts as the last user; a
  // repeated call releases nothing twice.
  if (m_session == TVKHandle::kNoCard) return true;
  const bool last = ReleaseHandleUser(m_session);
  m_session = TVKHandle::kNoCard;
  return last;
}

uint32_t TVKPCIXCard::GetDataMemSize() { return m_dataMemInfo ? m_dataMemInfo->size : 0; }

uint32_t TVKPCIXCard::GetDataMemAddrMask() const {
  return m_dataMemInfo ? m_dataMemInfo->addrmask : 0;
}
