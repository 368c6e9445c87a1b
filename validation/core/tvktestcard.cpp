// The test-card base: construction, the model factory, run control, the
// per-run reset, defaults, equality and merging, and the debug rule table.
#include "validation/core/include/tvktestcard.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/cardapia/cardapia.h"
#include "platform/cardapix/cardapix.h"
#include "platform/hostclock/hostclock.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/testlib.h"
#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestbase.h"

namespace {

// Passed with each assertion to name the source it comes from.
constexpr char kSource[] = "testcard";

// Classic models the validation suite does not support.
constexpr const char* kUnsupported[] = {"T4471A", "T4468", "T4464"};

// Factories by family, CT_PCI to CT_PCIX.
std::array<std::atomic<TVKTestCard::ModelFactory>, TVKTestCard::CT_PCIX + 1>& Factories() {
  // Being local to the function, the table is set up on first use, so factories can be registered
  // from static initializers that run before those of this unit. A family without a registration
  // keeps a null entry.
  static std::array<std::atomic<TVKTestCard::ModelFactory>, TVKTestCard::CT_PCIX + 1> factories{};
  return factories;
}

// The base's rule table, one per process.
struct DebugRule {
  const char* name;
  std::atomic<bool> enabled;
};
// Eight named rules and a closing entry with a null name. The closing entry counts, so index 8 is
// valid and callers must expect a rule without a name.
constexpr unsigned SIZE_OF_dbgOnly = 9;
DebugRule dbgOnly[SIZE_OF_dbgOnly] = {
    {"DEBUG RULE 0", {false}}, {"DEBUG RULE 1", {false}}, {"DEBUG RULE 2", {false}},
    {"DEBUG RULE 3", {false}}, {"DEBUG RULE 4", {false}}, {"DEBUG RULE 5", {false}},
    {"DEBUG RULE 6", {false}}, {"DEBUG RULE 7", {false}}, {nullptr, {false}},
};

const DebugRule& RuleAt(uint32_t dwIndex) {
  if (!(dwIndex < SIZE_OF_dbgOnly)) {
    throw TVKAssertion(kSource, "dwIndex < SIZE_OF_dbgOnly", __LINE__);
  }
  return dbgOnly[dwIndex];
}

// A card made without a model is one of the default of card.model, by the
// driver of its family.
TVKBase* NewDefaultCard(TVKBase* parent) {
  // The first definition with the key decides; if there is none, the result is null.
  for (const PropDefEntry* entry = CPropDef::ms_GlobalPropDefs; entry->key; ++entry) {
    if (BString::StrIEq(entry->key, pCardModel)) {
      return TVKTestCard::New(parent, entry->defaultSetting);
    }
  }
  return nullptr;
}

const bool kDefaultCardRegistered = (TVKBase::RegisterFactory(T_TESTCARD, &NewDefaultCard), true);

}  // namespace

const char* const TVKTestCard::ms_useprops[u_COUNT] = {pUseMaster, pUseTarget, pUseTracememory,
                                                       pUsePerformance, pUseObserver};

TVKTestCard::TVKTestCard(TVKBase* parent) : TVKBase(parent, T_TESTCARD) { ResetAll(); }

TVKTestCard::~TVKTestCard() {
  try {
    // The derived part of the object is already gone here, so no override in a derived class is
    // reached. A BErr is printed and dropped, because an exception leaving a destructor would end
    // the program.
    TVKTestCard::Stop();
  } catch (const BErr& e) {
    e.DbgPrint();
  }
}

void TVKTestCard::RegisterModelFactory(ECardType family, ModelFactory factory) {
  // A family out of range is ignored, and a later registration replaces an earlier one.
  if (family >= CT_PCI && family <= CT_PCIX) Factories()[family] = factory;
}

TVKTestCard::ECardType TVKTestCard::CardTypeFromString(const BString& model) {
  // The table ends at a null model. A policy without a table makes each model CT_UNKNOWN.
  for (const TVKModelFamily* m = TVKPolicy().modelFamilies; m && m->model; ++m) {
    if (model == m->model) return static_cast<ECardType>(m->family);
  }
  return CT_UNKNOWN;
}

// Fails in two ways with the same code, told apart by the text: the model is not in the policy's
// table, or its family has no registered factory.
TVKTestCard* TVKTestCard::New(TVKBase* parent, const BString& model) {
  const ECardType family = CardTypeFromString(model);
  if (family == CT_UNKNOWN) throw BErr(BErr::es_CARDNOTFOUND, BString("Unknown model ") + model, 0);
  // Loaded once, so that the pointer tested is also the one called.
  const ModelFactory factory = Factories()[family];
  if (!factory) throw BErr(BErr::es_CARDNOTFOUND, BString("No driver for model ") + model, 0);
  return factory(parent, model);
}

// Lists the supported classic models first and the PCI-X ones after them, closed by an entry with
// a null name. If any query fails the result is null, not a partial list.
std::unique_ptr<v_param_stringlisttype[]> TVKTestCard::GetModelList() {
  uint32_t classic = 0;
  uint32_t pcix = 0;
  if (VornGetCardTypeCount(&classic) != B_OK || VornXGetCardTypeCount(&pcix) != VX_OK) {
    return nullptr;
  }
  // Room for all types and the closing entry; skipped models just leave the tail unused.
  auto list = std::make_unique<v_param_stringlisttype[]>(size_t{classic} + pcix + 1);
  size_t n = 0;
  for (uint32_t i = 0; i < classic; ++i) {
    v_param_stringlisttype entry{};
    if (VornGetCardTypeAtIndex(&entry, i) != B_OK) return nullptr;
    // A null name would read as the end of the list, so such an entry is dropped. The search below
    // matches anywhere in the name, so longer names that contain an unsupported one are dropped
    // too.
    bool supported = entry.name != nullptr;
    for (const char* name : kUnsupported) {
      if (supported && std::strstr(entry.name, name)) supported = false;
    }
    if (supported) list[n++] = entry;
  }
  for (uint32_t i = 0; i < pcix; ++i) {
    vx_param_stringlisttype entry{};
    if (VornXGetCardTypeAtIndex(&entry, i) != VX_OK) return nullptr;
    list[n++] = {entry.name, static_cast<int32_t>(entry.value)};
  }
  list[n] = {nullptr, 0};
  return list;
}

void TVKTestCard::DeleteChildren() {
  TVKList* old = m_childList;
  m_childList = nullptr;
  delete old;
}

// The earlier children are deleted first, which leaves the new test as the only child.
void TVKTestCard::InsertTest(TVKBase* test) {
  DeleteChildren();
  InsertObject(test);
}

// Does less than CardInit: the armed units and the error counts stay as they are.
void TVKTestCard::ResetAll() {
  for (bool& setUp : m_unitSetUp) setUp = false;
  m_err.Clear();
}

// The units that watch the bus start first and the master last, so that its transfers find the
// target and the watching units already started. A card not yet initialized, with a state below
// st_IDLE, is initialized on the way.
void TVKTestCard::Run() {
  if (m_state == st_EXCLUDED) return;
  if (m_state < st_IDLE) Init();
  m_state = st_STARTED;
  BErr::DbgPrint("Starting testcard %s\n", static_cast<const char*>(m_ID));
  ObserverRun();
  PerformanceRun();
  TracememoryRun();
  TargetRun();
  MasterRun();
  TVKBase::Run();
}

void TVKTestCard::Stop() {
  // The master stops first, so that it makes no new transfers while the target and the watching
  // units are shut down.
  MasterStop();
  TargetStop();
  PerformanceStop();
  TracememoryStop();
  ObserverStop();
  TVKBase::Stop();
}

void TVKTestCard::PrepareRun() {
  DeleteChildren();
  TVKBase::PrepareRun();
  // This disarms all units, so set-ups such as MasterSetup have to come after the prepare.
  CardInit();
}

void TVKTestCard::CardInit() {
  for (int unit = 0; unit < u_COUNT; ++unit) {
    // Without a setting the unit keeps the use flag it had.
    if (m_prop.Exists(ms_useprops[unit])) m_useUnit[unit] = m_prop[ms_useprops[unit]];
    m_unitArmed[unit] = false;
    m_unitSetUp[unit] = false;
  }
  m_err.Clear();
  m_compareErrors = 0;
  m_masterAborts = 0;
  m_masterMode = mm_NONE;
  // BPerformance has no reset of the current values and maxima alone; its
  // Init also sets the minima back and takes the slot's bus width.
  const double width = m_location.BusWidth() > 0 ? m_location.BusWidth() : 1.0;
  m_busPerformance.Init(width);
  m_cardPerformance.Init(width);
}

void TVKTestCard::TracememoryRun() {
  // Lets TriggerOccurred report again, once for the new run.
  if (m_unitArmed[u_TRACEMEMORY]) m_triggerReported = false;
}

// The log line and the error are made only at the first call of a run, but with StopOnError() each
// call sets st_ERROR again.
void TVKTestCard::TriggerOccurred() {
  const bool stop = StopOnError();
  if (!m_triggerReported) {
    m_log.GetOStream() << "Tracememory trigger occurred" << std::endl;
    m_triggerReported = true;
    // The reason the card ends the run in error.
    if (stop) m_err.Push(BErr(BErr::es_TESTERROR, "Tracememory trigger occurred", 0));
  }
  if (stop) {
    BErr::DbgPrint("Stopping card because trigger occurred\n");
    m_state = st_ERROR;
  }
}

BString TVKTestCard::TraceUploadName() {
  // The card number and the time are joined without a separator: card 2 at time 1000 gives
  // "AnalyzerTrace21000.wfm".
  const long now = static_cast<long>(HostClock::get().now());
  BString name;
  if (m_prop.Exists(pUploadTraceFile)) {
    name.Format("%s_%ld%ld.wfm", static_cast<const char*>(m_prop[pUploadTraceFile]),
                static_cast<long>(m_cardNumber), now);
  } else {
    name.Format("AnalyzerTrace%ld%ld.wfm", static_cast<long>(m_cardNumber), now);
  }
  return name;
}

uint32_t TVKTestCard::GetIntAddr(uint32_t busAddress, uint32_t intAddr, uint32_t offset) const {
  const uint32_t mask = GetDataMemAddrMask();
  // Adds the masked part of the bus address and the offset to the internal address and clears the
  // two lowest bits. With a mask of 0xFFFF, busAddress 0x80001000, intAddr 0x20000 and offset
  // 0x13, the sum 0x21013 is combined with 0x1013 and rounded down to 0x21010.
  return ((intAddr + (busAddress & mask) + offset) | ((busAddress + offset) & mask)) & ~3u;
}

// Does not return: the error is logged, kept in m_err and then thrown, so that both the card's
// state and the caller show it.
void TVKTestCard::PinOutOfRange() {
  m_log.GetOStream() << "Parameter 'interruptPin' out of range." << std::endl;
  m_state = st_ERROR;
  const BErr error(BErr::es_CARDERROR, "Parameter 'interruptPin' out of range", 0);
  m_err.Push(error);
  throw error;
}

// Returns false for an excluded card, whose settings then get no defaults. The state is tested
// again after Init because Init itself may exclude the card.
bool TVKTestCard::ResetDefaults() {
  if (m_state == st_EXCLUDED) return false;
  Init();
  if (m_state == st_EXCLUDED) return false;
  for (PropDefType* def = m_propDef.GetFirstApplicable(fm_DEFAULT, fm_TESTCARD, 0); def;
       def = m_propDef.GetNextApplicable(fm_DEFAULT, fm_TESTCARD, 0)) {
    m_prop[def->GetKey()] = m_propDef.GetDefaultSetting(def);
  }
  return true;
}

void TVKTestCard::Default() {
  // Depends on the memory of the card, so it is set after the general defaults: 0x20000 bytes give
  // 0x10000.
  if (ResetDefaults()) m_prop[pMasterAddressInternal] = GetDataMemSize() / 2;
}

// Not symmetric: once the base finds no equality, only a card that has ports is matched against
// one that has none. If the other card is identified by its connection, the port decides; with
// another identifier, or none, the two count as equal.
bool TVKTestCard::operator==(const TVKBase& other) const {
  if (TVKBase::operator==(other)) return true;
  if (other.GetObjectType() != m_objecttype) return false;
  const auto& card = static_cast<const TVKTestCard&>(other);
  if (m_portCount == 0 || card.m_portCount > 0) return false;
  const TVKProp& settings = card.m_prop;
  // A card's settings hold the identifier as plain text.
  if (!settings.Exists(pIdentifier)) return true;
  const BString identifier = settings[pIdentifier];
  if (identifier.Lower() != "connection" && identifier != "0") return true;
  if (!settings.Exists(pConnectionPort)) return false;
  // -1 stands for no port number given, as HasPort expects.
  const int number = settings.Exists(pConnectionPortnum)
                         ? static_cast<int>(static_cast<uint32_t>(settings[pConnectionPortnum]))
                         : -1;
  return HasPort(BString(settings[pConnectionPort]), number);
}

// A card of unknown type cannot take in one whose type is known; other pairs are left to the base.
TVKBase* TVKTestCard::Merge(TVKBase* other) {
  if (CardType() == CT_UNKNOWN && other->GetObjectType() == T_TESTCARD &&
      static_cast<TVKTestCard*>(other)->CardType() != CT_UNKNOWN) {
    throw BErr(BErr::es_FATAL, "Cannot merge unknown testcards any more!", 0);
  }
  return TVKBase::Merge(other);
}

// This base names no port of its own, so it matches only "any" without a number. Both the
// comparison above and Identifies rely on this.
bool TVKTestCard::HasPort(const BString& port, int number) const {
  return port == "any" && number == -1;
}

// Gives -1 if the target is not used. With the target in use a derived class has to answer, and
// ending up here is an assertion failure.
int TVKTestCard::GetAddress(BAddress::EAddressSpace, int, BAddress&) {
  if (!m_useUnit[u_TARGET]) return -1;
  throw TVKAssertion(kSource, "(\"You should never be here\", V_FALSE)", __LINE__);
}

// Checks the user transfers of those tests in which this card comes first. Errors are collected
// over all tests, so one bad test does not hide the next, and the text is appended to what the
// caller already has.
bool TVKTestCard::CheckMasterTests(BString* text) {
  const TVKClass* root = GetTVKClass();
  const TVKList* tests = root ? root->GetTestList() : nullptr;
  BErr errors;
  for (int i = 0; tests && i < tests->Count(); ++i) {
    auto* test = static_cast<TVKTestBase*>((*tests)[i]);
    try {
      BAddress range;
      TVKList& cards = test->GetCardList();
      if (cards.Count() == 0 || cards[0] != this || !UserTransfer(test, range)) continue;
      BErr found;
      test->CheckTransfer(test->GetTestFct()->flags, found);
      // The range is checked only if the settings it is made from were found in order.
      if (!found) CheckMasterRange(range, found);
      if (found) errors.Push(found);
    } catch (const BErr& e) {
      errors.Push(e);
    }
  }
  if (!errors) return true;
  if (text) *text = *text + "\n" + errors.GetErrorText();
  return false;
}

bool TVKTestCard::CheckZQT(uint32_t, BString* text) {
  if (text) *text = "<empty>";
  return false;
}

unsigned TVKTestCard::GetRuleCount() const { return SIZE_OF_dbgOnly; }

const STvkProtRule TVKTestCard::GetRule(uint32_t index) const {
  const DebugRule& rule = RuleAt(index);
  return {rule.name, rule.enabled};
}

const BString TVKTestCard::GetRuleDescription(uint32_t index) const {
  const DebugRule& rule = RuleAt(index);
  // The closing entry has no name and gives a default string.
  return rule.name ? BString(rule.name) : BString();
}

void TVKTestCard::SetRule(uint32_t index, bool enable) {
  // Called only for its range check, which throws before the table is touched. The table belongs
  // to the process, so the change holds for all cards that use these rules.
  RuleAt(index);
  dbgOnly[index].enabled = enable;
}
