// perf's test card: its factory and model list, its debug rules and number,
// identity and settings binding, the run protocol and the final report.
#include "perfmon/testcard.h"

#include <cstring>
#include <iterator>
#include <ostream>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "perfmon/pool.h"
#include "platform/cardapix/cardapix.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkcardlist.h"

namespace perf {

namespace {

constexpr const char* kDebugRules[] = {"DEBUG RULE 0", "DEBUG RULE 1", "DEBUG RULE 2",
                                       "DEBUG RULE 3", "DEBUG RULE 4", "DEBUG RULE 5",
                                       "DEBUG RULE 6", "DEBUG RULE 7"};
// Follows the table above. It is also the only bound checked before m_debugRules is indexed, so
// the table may not grow beyond that array's eight entries.
constexpr uint32_t kDebugRuleCount = sizeof(kDebugRules) / sizeof(kDebugRules[0]);

// perf drives the PCI-X cards only.
::TVKTestCard* UnknownModel(TVKBase*, const BString& model) {
  throw BErr(BErr::es_CARDNOTFOUND, BString("Unknown model ") + model, 0);
}

// Accepts 0 to 7. A larger index throws a BErr that callers can catch; it does not end the
// program.
void CheckDebugRule(uint32_t index) {
  if (index >= kDebugRuleCount) {
    throw BErr(BErr::es_ASSERTION, "testcard: dwIndex < SIZE_OF_dbgOnly", __LINE__);
  }
}

}  // namespace

// Can be called repeatedly: the static's initialiser runs the registrations once, on the first
// call. The registered functions call New, which comes back here, so they must not run during the
// registration itself.
void TVKTestCard::RegisterDrivers() {
  static const bool registered = [] {
    // The factories for PCI and PCI2 are set to one that throws, so asking for such a model ends
    // in "Unknown model".
    RegisterModelFactory(CT_PCI, &UnknownModel);
    RegisterModelFactory(CT_PCI2, &UnknownModel);
    RegisterModelFactory(CT_PCIX, [](TVKBase* parent, const BString& model) -> ::TVKTestCard* {
      return new TVKPCIXCard(parent, model);
    });
    TVKBase::RegisterFactory(T_TESTCARD, [](TVKBase* parent) -> TVKBase* {
      return TVKTestCard::New(parent, kDefaultModel);
    });
    TVKCardList::RegisterPCIXFactory(
        [](TVKBase* owner, const vx_device_data& record) -> ::TVKTestCard* {
          return new TVKPCIXCard(owner, record);
        });
    // The records of the models perf drives.
    TVKCardList::RegisterScan(
        CT_PCIX, "PCI-X", [](TVKBase* owner, const TVKCardList::Found& found) {
          // Records whose hardware code perf does not drive are filtered out here.
          return ScanPcixCards(owner, found, [](const vx_device_data& record) {
            return DrivesHardware(record.hwcode);
          });
        });
    return true;
  }();
  (void)registered;
}

TVKTestCard* TVKTestCard::New(TVKBase* parent, const BString& model) {
  RegisterDrivers();
  // Every model factory perf registers makes one of its own cards.
  return static_cast<TVKTestCard*>(::TVKTestCard::New(parent, model));
}

std::unique_ptr<vx_param_stringlisttype[]> TVKTestCard::GetModelList() {
  // The models perf drives, as the card library names them.
  constexpr size_t kOffered = std::size(kDrivenModels);
  // One entry more than can be filled, all zeroed, so the list ends in a null name however many
  // models match.
  auto list = std::make_unique<vx_param_stringlisttype[]>(kOffered + 1);
  uint32_t count = 0;
  if (VornXGetCardTypeCount(&count) != VX_OK) return list;
  size_t n = 0;
  for (uint32_t i = 0; i < count && n < kOffered; ++i) {
    vx_param_stringlisttype entry{};
    if (VornXGetCardTypeAtIndex(&entry, i) != VX_OK) {
      // Clearing the first entry drops what was collected so far; the caller sees an empty list,
      // not a partial one.
      list[0] = {};
      return list;
    }
    for (const DrivenModel& offered : kDrivenModels) {
      // Names are compared without regard to case, and an entry without a name is skipped. The
      // stored entry is the library's own.
      if (entry.name && BString::StrIEq(entry.name, offered.name)) list[n++] = entry;
    }
  }
  return list;
}

// The parent is tested first, so an orphan answers false without asking the base.
bool TVKTestCard::IsOfflineMode() const { return m_parent && TVKBase::IsOfflineMode(); }

bool TVKTestCard::StopOnError() { return m_parent && TVKBase::StopOnError(); }

const CPropEl* TVKTestCard::Option(const char* key) const {
  // The pointer leads to the parent's property, not to a copy, so it is to be used at once and not
  // kept.
  return m_parent ? &m_parent->GetPropA(key) : nullptr;
}

// --- Rules and identity ------------------------------------------------------------------

bool TVKTestCard::RuleMasked(uint32_t slot) const {
  // Slot 40, for instance, is bit 8 of word 1. The slot is not checked here, so callers keep it
  // below the size of the mask.
  return (m_ruleMask[slot / 32] >> (slot % 32)) & 1;
}

void TVKTestCard::MaskRule(uint32_t slot, bool masked) {
  const uint32_t bit = 1u << (slot % 32);
  // Only the one bit changes; the other 31 rules of the word keep their state.
  m_ruleMask[slot / 32] = masked ? m_ruleMask[slot / 32] | bit : m_ruleMask[slot / 32] & ~bit;
}

uint32_t TVKTestCard::GetRuleCount() const { return kDebugRuleCount; }

const STvkProtRule TVKTestCard::GetRule(uint32_t index) const {
  // The check has to come before the index is used on the two arrays.
  CheckDebugRule(index);
  return {kDebugRules[index], m_debugRules[index]};
}

const BString TVKTestCard::GetRuleDescription(uint32_t index) const {
  CheckDebugRule(index);
  return kDebugRules[index];
}

void TVKTestCard::SetRule(uint32_t index, bool enable) {
  CheckDebugRule(index);
  m_debugRules[index] = enable;
}

const BString TVKTestCard::TracememoryStatusText() {
  return m_unitArmed[u_TRACEMEMORY] ? "Running" : "";
}

const BString TVKTestCard::ProtocolStatusText() {
  return m_unitArmed[u_OBSERVER] ? "Protocol OK" : "";
}

void TVKTestCard::SetCardNumber(int number) {
  ::TVKTestCard::SetCardNumber(number);
  BString text = "#000";
  // 7 gives "#007" and 1234 gives "#1234", as the width is a minimum. Zero and negative numbers
  // keep "#000".
  if (number > 0) text.Format("#%03d", number);
  m_prop[perf::pCardNum] = text;
}

// --- Object tree -------------------------------------------------------------------------

void TVKTestCard::Default() { ResetDefaults(); }

// After the base's comparison fails, a scanned card may still equal a stored one. The test is
// one-sided: this card must have ports and the other none, so swapping the operands can change the
// answer.
bool TVKTestCard::operator==(const TVKBase& other) const {
  if (TVKBase::operator==(other)) return true;
  if (other.GetObjectType() != GetObjectType()) return false;
  const auto& card = static_cast<const TVKTestCard&>(other);
  if (m_portCount == 0 || card.m_portCount != 0) return false;
  // This card was found by a scan, the other read from the settings: it is
  // this card when the field that the pool identifies cards by agrees.
  const TVKProp& props = card.m_prop;
  // Stays 0 for a card without a parent.
  uint32_t identifier = 0;
  if (const CPropEl* option = Option(pIdentifier)) identifier = *option;
  switch (identifier) {
    case id_SERIAL:
      // A card whose hardware gave no serial number matches no section by it.
      return props.Exists(pCardSerialnumber) && m_serialNumber &&
             BString(props[pCardSerialnumber]) == m_serialNumber;
    case id_LOCATION:
      return props.Exists(pCardLocation) &&
             BString(props[pCardLocation]) == static_cast<const BString>(m_location);
    case id_MODEL:
      return props.Exists(pCardModel) &&
             BString(props[pCardModel]) == static_cast<const char*>(m_prop[pCardModel]);
    default:
      break;
  }
  // Reached for identifiers without a case above: the stored connection must then name one of this
  // card's ports.
  if (!props.Exists(pConnectionPort)) return false;
  // -1 stands for a section that gives a port but no port number.
  const int number =
      props.Exists(pConnectionPortnum) ? static_cast<int>(uint32_t(props[pConnectionPortnum])) : -1;
  return HasPort(BString(props[pConnectionPort]), number);
}

TVKBase* TVKTestCard::Merge(TVKBase* other) {
  TVKBase* merged = ::TVKTestCard::Merge(other);
  // The port chosen before belongs to the card as it was before the merge; -1 marks that none is
  // chosen.
  m_curPort = -1;
  return merged;
}

void TVKTestCard::InitProp(TVKPropSection* section) {
  if (!section) return;
  if (IsOfflineMode()) {
    section->CheckOut(this, m_prop);
    return;
  }
  // Online the card is initialised before a section is looked for, and without a match it keeps
  // the properties it has then.
  Init();
  TVKPropSection* match = IdentifyingSection(*section, id_CONNECTION);
  if (!match) return;
  TakeSection(*match);
  // The section may bring a serial number that this hardware did not report; it is blanked so that
  // it does not pass for the card's own.
  if (!m_serialNumber) m_prop[pCardSerialnumber] = "";
  // Writes card.num again from the card's number, over any text the section brought.
  SetCardNumber(m_cardNumber);
}

// --- Run ------------------------------------------------------------------------------

void TVKTestCard::PrepareRun() {
  // The children of an earlier run are dropped before the base prepares the new one; the null
  // pointer keeps the deleted list from being used again.
  delete m_childList;
  m_childList = nullptr;
  TVKBase::PrepareRun();
  // Only a started card is prepared again. In a state other than started or excluded the method
  // ends without doing more.
  if (m_state == st_STARTED) {
    CardInit();
    CardSetup();
    return;
  }
  if (m_state == st_EXCLUDED) {
    // The reason the card was excluded, as it was collected.
    if (m_err() != BErr::es_OK) throw BErr(m_err);
    throw BErr(BErr::es_CARDERROR, "Cannot run", 0);
  }
}

void TVKTestCard::Run() {
  if (m_state == st_EXCLUDED) return;
  // Relies on the order of the state values: those below st_IDLE count as not yet initialised.
  if (m_state < st_IDLE) Init();
  m_state = st_STARTED;
  BErr::DbgPrint("Starting testcard %s\n", static_cast<const char*>(m_ID));
  try {
    ObserverRun();
    PerformanceRun();
    TracememoryRun();
  } catch (const BErr&) {
    // Units that did start are stopped again: a refused run leaves the card quiet.
    try {
      // The three stops run whichever unit refused, so each must cope with a unit that was not
      // started.
      PerformanceStop();
      TracememoryStop();
      ObserverStop();
    } catch (const BErr& e) {
      // An error while stopping is only logged, so that it does not replace the one that refused
      // the run.
      e.DbgPrint();
    }
    // Rethrows the start error: the inner handler has ended by now, so that is the current
    // exception again.
    throw;
  }
  TVKBase::Run();
}

std::ostream& TVKTestCard::FinalReport(std::ostream& os, int& errors) {
  if (m_state == st_EXCLUDED) return os;
  return ::TVKTestCard::FinalReport(os, errors);
}

// --- Progress ----------------------------------------------------------------------------

bool TVKTestCard::ProgressStart(const char* text) {
  // The cast gives null for an orphan and for a parent that is not perf's pool; both answer false.
  auto* pool = dynamic_cast<TVKPool*>(m_parent);
  return pool && pool->ProgressStart(text);
}

bool TVKTestCard::ProgressStep(int percent) {
  auto* pool = dynamic_cast<TVKPool*>(m_parent);
  return pool && pool->ProgressStep(percent);
}

bool TVKTestCard::ProgressEnd() {
  auto* pool = dynamic_cast<TVKPool*>(m_parent);
  return pool && pool->ProgressEnd();
}

}  // namespace perf
