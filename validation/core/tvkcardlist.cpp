#include "validation/core/include/tvkcardlist.h"

#include <atomic>

#include "platform/cardapia/cardapia.h"
#include "platform/cardapix/cardapix.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestcard.h"

namespace {

constexpr char kSource[] = "cardlist";

std::atomic<TVKCardList::ClassicFactory> g_classic{nullptr};
std::atomic<TVKCardList::PCIXFactory> g_pcix{nullptr};

BErr ScanFailed(const char* text) {
  return BErr(BErr::es_CARDERROR, text ? text : "Port scan failed", 0);
}

}  // namespace

TVKCardList::ClassicFactory TVKCardList::RegisterClassicFactory(ClassicFactory factory) {
  return g_classic.exchange(factory);
}

TVKCardList::PCIXFactory TVKCardList::RegisterPCIXFactory(PCIXFactory factory) {
  return g_pcix.exchange(factory);
}

void TVKCardList::BuildList() {
  if (!m_owner) return;
  if (!m_owner->IsOfflineMode()) {
    BuildFromScans();
  } else if (m_section) {
    BuildFromSections();
  }
}

template <class Record>
bool TVKCardList::InsertScanned(BErr& errors, TVKTestCard* (*make)(TVKBase*, const Record&),
                                const Record& record) {
  TVKTestCard* card = nullptr;
  try {
    if (!make) {
      throw BErr(BErr::es_CARDNOTFOUND,
                 BString("No driver for model ") + (record.model ? record.model : ""), 0);
    }
    card = make(m_owner, record);
    if (!card) throw TVKAssertion(kSource, "newCard", __LINE__);
    Insert(card, true);
    return true;
  } catch (const BErr& e) {
    if (card && card->GetRefCount() == 0) delete static_cast<TVKBase*>(card);
    errors.Push(e);
  }
  return false;
}

void TVKCardList::BuildFromScans() {
  m_merge = true;
  BErr errors;
  int found = 0;

  BErr::DbgPrint("Scanning PCI cards\n");
  uint32_t count = 0;
  b_device_data* classic = nullptr;
  if (const b_errtype rc = VornPortScan(&count, &classic); rc != B_OK) {
    throw ScanFailed(VornErrorStringGet(rc));
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (classic[i].family == B_FAMILY_NONE) continue;
    ++found;
    InsertScanned(errors, g_classic.load(), classic[i]);
  }

  BErr::DbgPrint("Scanning PCI-X cards\n");
  vx_device_data* pcix = nullptr;
  if (const vx_errtype rc = VornXPortScan(&count, &pcix); rc != VX_OK) {
    throw ScanFailed(VornXErrorStringGet(rc));
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (InsertScanned(errors, g_pcix.load(), pcix[i])) ++found;
  }

  if (found > 0) {
    const int cards = Count();
    for (int number = 0; m_section && number < cards; ++number) {
      TVKBase* card = (*this)[number];
      try {
        static_cast<TVKTestCard*>(card)->SetCardNumber(number);
        card->Default();
        card->InitProp(m_section);
      } catch (const BErr& e) {
        errors.Push(e);
      }
    }
    for (int i = 0; i < cards; ++i) {
      TVKBase* card = (*this)[i];
      if (card->GetID() == card->Name()) card->SetID(MakeUniqueID(card->GetID()));
    }
  }
  if (errors) throw errors;
}

void TVKCardList::BuildFromSections() {
  m_merge = true;
  const uint32_t n = m_section->Count(T_TESTCARD);
  for (uint32_t i = 0; i < n; ++i) {
    TVKPropSection* modelSection = m_section->FreeSectionPropSearch(T_TESTCARD, pCardModel, 0);
    TVKBase* newCard =
        modelSection ? TVKTestCard::New(
                           m_owner, BString(static_cast<const char*>((*modelSection)[pCardModel])))
                     : TVKBase::New(m_owner, T_TESTCARD);
    if (!newCard || newCard->GetObjectType() != T_TESTCARD) {
      delete newCard;
      throw TVKAssertion(kSource, "newCard", __LINE__);
    }
    try {
      newCard->Default();
      // The section the model came from, so that the card takes its own
      // section's settings; a card of the default model takes the first free one.
      newCard->InitProp(modelSection ? modelSection : m_section);
      static_cast<TVKTestCard*>(newCard)->SetCardNumber(static_cast<int>(i));
      if ((*GetHeadOfList())[newCard->GetID()]) newCard->SetID(MakeUniqueID(newCard->GetID()));
      Insert(newCard, true);
    } catch (...) {
      if (newCard->GetRefCount() == 0) delete newCard;
      throw;
    }
  }
}
