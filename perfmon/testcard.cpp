#include "perfmon/testcard.h"

#include <cstring>
#include <ostream>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "perfmon/pool.h"
#include "platform/cardapix/cardapix.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvktestcard.h"

namespace perf {

namespace {

constexpr char kSource[] = "testcard";

constexpr const char* kDebugRules[] = {"DEBUG RULE 0", "DEBUG RULE 1", "DEBUG RULE 2",
                                       "DEBUG RULE 3", "DEBUG RULE 4", "DEBUG RULE 5",
                                       "DEBUG RULE 6", "DEBUG RULE 7"};
constexpr uint32_t kDebugRuleCount = sizeof(kDebugRules) / sizeof(kDebugRules[0]);

// The models the setup dialog offers.
constexpr const char* kOfferedModels[] = {"T4475A_DEEP", "T4475B_DEEP", "T4481A", "T4481B"};

void CheckDebugRule(uint32_t index) {
  if (index >= kDebugRuleCount) {
    throw BErr(BErr::es_ASSERTION, "testcard: dwIndex < SIZE_OF_dbgOnly", __LINE__);
  }
}

}  // namespace

const char* const TVKTestCard::ms_useprops[u_COUNT] = {pUseTracememory, pUsePerformance,
                                                       pUseObserver};

TVKTestCard::TVKTestCard(TVKBase* parent) : TVKBase(parent, T_TESTCARD) { ResetAll(); }

TVKTestCard::~TVKTestCard() {
  try {
    Stop();
  } catch (const BErr& e) {
    e.DbgPrint();
  }
  if (m_reportFile.is_open()) m_reportFile.close();
}

BErr TVKTestCard::Assertion(const char* source, const char* expression, int line) {
  return BErr(BErr::es_ASSERTION, BString(source) + ": " + expression, line);
}

TVKTestCard::ECardType TVKTestCard::CardTypeFromString(const BString& model) {
  return static_cast<ECardType>(::TVKTestCard::CardTypeFromString(model));
}

TVKTestCard* TVKTestCard::New(TVKBase* parent, const BString& model) {
  if (CardTypeFromString(model) == CT_PCIX) return new TVKPCIXCard(parent, model);
  throw BErr(BErr::es_CARDNOTFOUND, BString("Unknown model ") + model, 0);
}

std::unique_ptr<vx_param_stringlisttype[]> TVKTestCard::GetModelList() {
  constexpr size_t kOffered = sizeof(kOfferedModels) / sizeof(kOfferedModels[0]);
  auto list = std::make_unique<vx_param_stringlisttype[]>(kOffered + 1);
  uint32_t count = 0;
  if (VornXGetCardTypeCount(&count) != VX_OK) return list;
  size_t n = 0;
  for (uint32_t i = 0; i < count && n < kOffered; ++i) {
    vx_param_stringlisttype entry{};
    if (VornXGetCardTypeAtIndex(&entry, i) != VX_OK) {
      list[0] = {};
      return list;
    }
    for (const char* offered : kOfferedModels) {
      if (entry.name && BString::StrIEq(entry.name, offered)) list[n++] = entry;
    }
  }
  return list;
}

bool TVKTestCard::IsOfflineMode() const { return m_parent && TVKBase::IsOfflineMode(); }

bool TVKTestCard::StopOnError() { return m_parent && TVKBase::StopOnError(); }

const CPropEl* TVKTestCard::Option(const char* key) const {
  return m_parent ? &m_parent->GetPropA(key) : nullptr;
}

// --- Rules and identity ------------------------------------------------------------------

bool TVKTestCard::RuleMasked(uint32_t slot) const {
  return (m_ruleMask[slot / 32] >> (slot % 32)) & 1;
}

void TVKTestCard::MaskRule(uint32_t slot, bool masked) {
  const uint32_t bit = 1u << (slot % 32);
  m_ruleMask[slot / 32] = masked ? m_ruleMask[slot / 32] | bit : m_ruleMask[slot / 32] & ~bit;
}

uint32_t TVKTestCard::GetRuleCount() const { return kDebugRuleCount; }

const STvkProtRule TVKTestCard::GetRule(uint32_t index) const {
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
  return m_active[u_TRACEMEMORY] ? "Running" : "";
}

const BString TVKTestCard::ProtocolStatusText() {
  return m_active[u_OBSERVER] ? "Protocol OK" : "";
}

void TVKTestCard::ObserverTestSetup() {
  if (!m_use[u_OBSERVER]) throw BErr(BErr::es_CARDERROR, "Observer is excluded from run", 0);
  m_active[u_OBSERVER] = true;
}

const BLocation& TVKTestCard::GetLocation() {
  if (IsOfflineMode()) m_location = BString(m_prop[pCardLocation]);
  return m_location;
}

void TVKTestCard::SetCardNumber(int number) {
  BString text = "#000";
  if (number > 0) text.Format("#%03d", number);
  m_prop[perf::pCardNum] = text;
  m_cardNumber = number;
}

bool TVKTestCard::HasPort(const BString& port, int number) const {
  return port == pAny && number == -1;
}

// --- Object tree -------------------------------------------------------------------------

void TVKTestCard::Default() {
  if (m_state == st_EXCLUDED) return;
  Init();
  if (m_state == st_EXCLUDED) return;
  for (PropDefType* def = m_propDef.GetFirstApplicable(fm_DEFAULT, fm_TESTCARD, 0); def;
       def = m_propDef.GetNextApplicable(fm_DEFAULT, fm_TESTCARD, 0)) {
    m_prop[def->GetKey()] = m_propDef.GetDefaultSetting(def);
  }
}

bool TVKTestCard::operator==(const TVKBase& other) const {
  if (TVKBase::operator==(other)) return true;
  if (other.GetObjectType() != GetObjectType()) return false;
  const auto& card = static_cast<const TVKTestCard&>(other);
  if (m_portCount == 0 || card.m_portCount != 0) return false;
  // This card was found by a scan, the other read from the settings: it is
  // this card when the field that the pool identifies cards by agrees.
  const TVKProp& props = card.m_prop;
  uint32_t identifier = 0;
  if (const CPropEl* option = Option(pIdentifier)) identifier = *option;
  switch (identifier) {
    case 1:
      return props.Exists(pCardSerialnumber) && m_serialNumber &&
             BString(props[pCardSerialnumber]) == m_serialNumber;
    case 2:
      return props.Exists(pCardLocation) &&
             BString(props[pCardLocation]) == static_cast<const BString>(m_location);
    case 3:
      return props.Exists(pCardModel) &&
             BString(props[pCardModel]) == static_cast<const char*>(m_prop[pCardModel]);
    default:
      break;
  }
  if (!props.Exists(pConnectionPort)) return false;
  const int number =
      props.Exists(pConnectionPortnum) ? static_cast<int>(uint32_t(props[pConnectionPortnum])) : -1;
  return HasPort(BString(props[pConnectionPort]), number);
}

TVKBase* TVKTestCard::Merge(TVKBase* other) {
  if (other->GetObjectType() == GetObjectType() && CardType() == CT_UNKNOWN &&
      static_cast<TVKTestCard*>(other)->CardType() != CT_UNKNOWN) {
    throw BErr(BErr::es_FATAL, "Cannot merge unknown testcards any more!", 0);
  }
  m_portIndex = -1;
  return TVKBase::Merge(other);
}

bool TVKTestCard::MatchesPort(TVKPropSection& section) const {
  const int number = section.Exists(pConnectionPortnum)
                         ? static_cast<int>(static_cast<uint32_t>(section[pConnectionPortnum]))
                         : -1;
  return HasPort(BString(section[pConnectionPort]), number);
}

void TVKTestCard::InitProp(TVKPropSection* section) {
  if (!section) return;
  if (IsOfflineMode()) {
    section->CheckOut(this, m_prop);
    return;
  }
  Init();
  TVKPropSection* match = nullptr;
  for (int n = 0;; ++n) {
    TVKPropSection* s = section->FreeSectionPropSearch(T_TESTCARD, pConnectionPort, n);
    if (!s) break;
    if (MatchesPort(*s)) {
      match = s;
      break;
    }
  }
  if (!match) return;
  const BString port = m_prop[pConnectionPort];
  const BString portnum = m_prop[pConnectionPortnum];
  const BString model = m_prop[pCardModel];
  match->CheckOut(this, m_prop);
  m_prop[pCardModel] = model;
  m_prop[pCardSerialnumber] = m_serialNumber ? m_serialNumber : "";
  m_prop[pCardLocation] = static_cast<const BString>(m_location);
  m_prop[pConnectionPort] = port;
  m_prop[pConnectionPortnum] = portnum;
  SetCardNumber(m_cardNumber);
}

// --- Progress ----------------------------------------------------------------------------

bool TVKTestCard::ProgressStart(const char* text) {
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
