/*
 * Fills a list with test cards, either from the bus scans registered by card family or, in offline
 * mode, from the card sections of the settings. A scan hands each find back as a function that
 * makes the card, and InsertScanned calls it and puts the result in the list. Drivers supply the
 * scans and the card factories by registering them first. Scanning gathers its errors and throws
 * them after the list is built, whereas building from sections ends at the first failure.
 */
#include "validation/core/include/tvkcardlist.h"

#include <array>
#include <atomic>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "cardlist";

struct RegisteredScan {
  std::atomic<TVKCardList::Scan> scan{nullptr};
  std::atomic<const char*> bus{nullptr};
};
// The scans by family, CT_PCI to CT_PCIX.
std::array<RegisteredScan, TVKTestCard::CT_PCIX + 1>& Scans() {
  static std::array<RegisteredScan, TVKTestCard::CT_PCIX + 1> scans;
  return scans;
}

std::atomic<TVKCardList::ClassicFactory> g_classic{nullptr};
std::atomic<TVKCardList::PCIXFactory> g_pcix{nullptr};

template <class Factory, class Record>
TVKTestCard* Make(const std::atomic<Factory>& factory, TVKBase* owner, const Record& record) {
  // The pointer is read once, so the test and the call use the same factory even if another one is
  // registered meanwhile.
  const Factory make = factory;
  if (!make) {
    throw BErr(BErr::es_CARDNOTFOUND,
               BString("No driver for model ") + (record.model ? record.model : ""), 0);
  }
  return make(owner, record);
}

}  // namespace

void TVKCardList::RegisterScan(TVKTestCard::ECardType family, const char* bus, Scan scan) {
  if (family < TVKTestCard::CT_PCI || family > TVKTestCard::CT_PCIX) return;
  // The bus name is stored before the scan, because BuildFromScans reads the scan first and takes
  // a non-null one as a complete entry.
  Scans()[family].bus = bus;
  Scans()[family].scan = scan;
}

BErr TVKCardList::ScanRefused(const char* text) {
  return BErr(BErr::es_CARDERROR, text ? text : "Port scan failed", 0);
}

TVKCardList::ClassicFactory TVKCardList::RegisterClassicFactory(ClassicFactory factory) {
  return g_classic.exchange(factory);
}

TVKCardList::PCIXFactory TVKCardList::RegisterPCIXFactory(PCIXFactory factory) {
  return g_pcix.exchange(factory);
}

TVKTestCard* TVKCardList::MakeScanned(TVKBase* owner, const b_device_data& record) {
  return Make(g_classic, owner, record);
}

TVKTestCard* TVKCardList::MakeScanned(TVKBase* owner, const vx_device_data& record) {
  return Make(g_pcix, owner, record);
}

// Offline without a settings section, or without an owner, the list stays as it is.
void TVKCardList::BuildList() {
  if (!m_owner) return;
  if (!m_owner->IsOfflineMode()) {
    BuildFromScans();
  } else if (m_section) {
    BuildFromSections();
  }
}

// Returns true only when the card is in the list. A failure is recorded and answered with false,
// so that one bad card does not end the scan of the others.
bool TVKCardList::InsertScanned(BErr& errors, const MakeCard& make) {
  TVKTestCard* card = nullptr;
  try {
    card = make();
    if (!card) throw TVKAssertion(kSource, "newCard", __LINE__);
    Insert(card, true);
    return true;
  } catch (const BErr& e) {
    // With a reference count of 0 nobody has taken the card yet, so it is still owned here; a
    // counted one is left to its holders.
    if (card && card->GetRefCount() == 0) delete static_cast<TVKBase*>(card);
    errors.Push(e);
  }
  return false;
}

void TVKCardList::BuildFromScans() {
  m_merge = true;
  BErr errors;
  int found = 0;
  const Found insert = [&](const MakeCard& make) { return InsertScanned(errors, make); };
  for (const RegisteredScan& registered : Scans()) {
    const Scan scan = registered.scan;
    if (!scan) continue;
    const char* bus = registered.bus;
    BErr::DbgPrint("Scanning %s cards\n", bus ? bus : "");
    found += scan(m_owner, insert);
  }

  if (found > 0) {
    const int cards = Count();
    // Card numbers are list positions, so they wait until all scans are through. Without a
    // settings section the cards are neither numbered nor given settings.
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
      // An ID still equal to the type name was not replaced by the settings, so several cards
      // could share it.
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
    // A factory may return null or an object of another type; both are refused here, before the
    // cast to TVKTestCard below.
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
      // The search starts at the head to cover the whole list, and a duplicate ID is replaced
      // before the card goes in.
      if ((*GetHeadOfList())[newCard->GetID()]) newCard->SetID(MakeUniqueID(newCard->GetID()));
      Insert(newCard, true);
    } catch (...) {
      if (newCard->GetRefCount() == 0) delete newCard;
      throw;
    }
  }
}
