// A test card of the object tree (type T_TESTCARD): the common base of the
// card drivers. A card has five units, addressed in this order by a unit
// index: master, target, trace memory, performance, observer. Each has a
// use flag (from its use.* setting), an armed flag (the unit takes part in
// the current test) and a set-up flag (the driver programmed it for this
// run); a unit is driven only when used and armed.
//
// The base binds a card to its section of the settings file, arms its
// units for the test functions, creates the processor-side tests, scans
// the PCI configuration space through the card and writes the card's
// reports. The drivers register a factory per card family, so that New
// makes the driver of a model name without the framework knowing them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "platform/cardapia/b_scan.h"
#include "platform/cfgscan/bpcibus.h"
#include "platform/fsikit/fsiclass.h"
#include "platform/servkit/baddress.h"
#include "platform/sigkit/sigkit.h"
#include "service/blocation.h"
#include "service/bperformance.h"
#include "service/bstring.h"
#include "validation/core/include/tvkbase.h"
#include "validation/core/include/tvkhandle.h"

struct STestFct;

// One protocol rule as GetRule gives it.
struct STvkProtRule {
  const char* name;  // not owned
  bool enabled;      // checked, not masked
};

class TVKTestCard : public TVKBase, public BPCIConfigAccess, public SigCard {
 public:
  enum ECardType : int32_t {
    CT_UNKNOWN = -1,
    CT_PCI = 0,
    CT_PCI2 = 1,  // classic, second hardware family
    CT_PCIX = 2,
  };
  enum EUnit : int { u_MASTER, u_TARGET, u_TRACEMEMORY, u_PERFORMANCE, u_OBSERVER, u_COUNT };
  enum EMasterMode : int32_t { mm_NONE = 0, mm_WRITE = 1, mm_READ = 2, mm_WRC = 4 };
  // The field the root's testcard.identifier binds cards to their sections by.
  enum EIdentifier : uint32_t { id_CONNECTION, id_SERIAL, id_LOCATION, id_MODEL };

  // The use.* keys in unit order.
  static const char* const ms_useprops[u_COUNT];

  // Makes the driver object of a model of the driver's family.
  using ModelFactory = TVKTestCard* (*)(TVKBase* parent, const BString& model);
  // Registers (or with null removes) the driver of a family.
  static void RegisterModelFactory(ECardType family, ModelFactory factory);
  // The family of a model name (exact, case-sensitive).
  static ECardType CardTypeFromString(const BString& model);
  // The driver object of a model, owned by the caller. Throws es_CARDNOTFOUND
  // "Unknown model <name>" for a name of no family, "No driver for model
  // <name>" when no driver of its family is registered.
  static TVKTestCard* New(TVKBase* parent, const BString& model);
  // Every model of both card libraries the suite supports, ended by an entry
  // with a null name; null when a library cannot tell.
  static std::unique_ptr<v_param_stringlisttype[]> GetModelList();

  FSIClass& GetFsi() { return m_fsi; }
  // Holds the card handle's lock across several card calls, and gives it back.
  bool AccessPrepare() { return m_handle.Lock(); }
  bool AccessFinish() { return m_handle.Unlock(); }
  // Gives back the lock ConfigAccessPrepare left taken.
  bool ConfigAccessFinish() { return m_handle.Unlock(); }
  // The buffer AllocateBuffer made or the window CPUTargetSetup found.
  const BAddress& GetBuffer() const { return m_buffer; }
  // The card's only child becomes test (earlier children go).
  void InsertTest(TVKBase* test);

  // Units started observer first and master last, after Init when needed;
  // nothing on an excluded card.
  void Run() override;
  // Units stopped master first and observer last, then the children; a unit's
  // error ends the sequence.
  void Stop() override;
  // Children dropped, the base's preparation, then CardInit.
  void PrepareRun() override;
  // Same ID; or, with ports here and none there, the other's connection
  // settings name one of this card's ports (only when they identify cards by
  // connection; otherwise equal).
  bool operator==(const TVKBase& other) const override;
  // The card defaults; master.address.internal in the middle of the data memory.
  void Default() override;
  // Location, bus speed and width, and the use lines of the units the
  // build's property table has.
  std::ostream& StaticReport(std::ostream& os) override;
  // Performance maxima, protocol checker and data compare results of the
  // armed units; their errors are added to errors.
  std::ostream& FinalReport(std::ostream& os, int& errors) override;

  virtual void ResetFactoryDefault() {}
  virtual const BString Ping() { return "*** Ping is not available here ***"; }
  // Arm the master for the test at address; throw es_CARDERROR "Master is
  // excluded from run" without use.master, es_TESTERROR "No bytes to
  // transfer" for an address of size 0.
  virtual void MasterWRCSetup(const BAddress& address) { MasterSetup(mm_WRC, address); }
  virtual void MasterReadSetup(const BAddress& address) { MasterSetup(mm_READ, address); }
  virtual void MasterWriteSetup(const BAddress& address) { MasterSetup(mm_WRITE, address); }
  // The processor exercises the card's window in space (-1 any, 0 memory, 1
  // I/O; prefetch -1 any, 0 off, 1 on): a CPU test on this machine for an
  // internal card at a known location, otherwise the agent's memory test.
  virtual void CPUTargetSetup(int space, int prefetch, const STestFct* function);
  // A CPU test without card window.
  virtual void CPUTestSetup(const STestFct* function);
  virtual void TargetTestSetup();
  virtual void ObserverTestSetup();
  // The index of the card's decoder whose window address gets; -1 when the
  // target is not used. The base has no decoders: a used target asserts.
  virtual int GetAddress(BAddress::EAddressSpace space, int prefetch, BAddress& address);
  // The same without the index (space as a number).
  virtual void GetAddress(int space, int prefetch, BAddress& address) {
    GetAddress(static_cast<BAddress::EAddressSpace>(space), prefetch, address);
  }
  // The scan of all buses as text; an error gives its text instead.
  virtual BString ConfigScan();
  // Scans the card's bus into bus with the card handle's lock held; with
  // check a started or running card refuses. State 3 during, 2 after, 5 on
  // failure.
  virtual void DoConfigScan(BPCIBus* bus, bool check);
  // The card's permutation settings for the units the flags select; the
  // drivers add CheckMasterTests when the master is among them.
  virtual bool CheckZQT(uint32_t flags, BString* text);
  // The master's share of the bus, 0.0 to 1.0; else es_TESTERROR "Illegal
  // setting for Bandwidth".
  virtual void BandwidthSet(double fraction);
  // The test buffer: on this machine for an internal card, else the agent's.
  virtual BAddress AllocateBuffer(uint32_t size);
  virtual ECardType CardType() const { return CT_UNKNOWN; }
  virtual const BLocation& GetLocation();
  // 1 for this machine; else the agent's, 0 (error kept) when it fails.
  virtual uint32_t GetSystemID();
  virtual void SetCardNumber(int number) { m_cardNumber = number; }
  virtual int GetCardNumber() const { return m_cardNumber; }
  virtual bool IsInternal() { return m_internal; }
  // The base's nine debug rules, shared by every card; an index beyond them
  // asserts.
  virtual unsigned GetRuleCount() const;
  virtual const STvkProtRule GetRule(uint32_t index) const;
  virtual const BString GetRuleDescription(uint32_t index) const;
  virtual void SetRule(uint32_t index, bool enable);
  // Prepares configuration access; true when the card handle's lock is then
  // taken (a driver that throws holds it as well).
  virtual bool ConfigAccessPrepare() { return false; }
  bool ConfigAccess(bool, int, const BLocation&, uint32_t, unsigned, void*) override {
    return false;
  }
  // The compliance operations the compliance tests drive.
  void BARSetup(uint32_t* /*values*/, uint32_t* /*masks*/) override {}
  bool BARCheck(uint32_t /*expected*/, uint32_t /*mask*/) override { return false; }
  void MCTSetupRun() override {}
  void InterruptPinSetup(uint8_t /*pin*/) override {}
  void AssertInterrupt(uint8_t /*pin*/) override {}
  void DeassertInterrupt(uint8_t /*pin*/) override {}
  // Programs the armed units for the run; the test's preparation calls it.
  virtual void CardSetup() {}

 protected:
  explicit TVKTestCard(TVKBase* parent);
  // Stops the units and children first; never throws.
  ~TVKTestCard() override;

  // A known card never merges into one of unknown family: es_FATAL "Cannot
  // merge unknown testcards any more!".
  TVKBase* Merge(TVKBase* other) override;
  // Offline: the first free card section. Online: the free section that
  // names this card by the root's testcard.identifier; the card then keeps
  // its hardware identity over the section's.
  void InitProp(TVKPropSection* section) override;
  // The first free card section of the chain that names this card by the
  // identifier's field; null for none.
  TVKPropSection* IdentifyingSection(TVKPropSection& sections, uint32_t identifier);
  // The section's settings become the card's; the card keeps its model,
  // serial number (when known), location and connection.
  void TakeSection(TVKPropSection& section);
  // Every property flagged for the card's defaults set to its default; false
  // (and nothing set) for a card that is or becomes excluded on Init.
  bool ResetDefaults();

  // Per-run reset; drivers call it first in theirs.
  virtual void CardInit();
  virtual void MasterRun() {}
  virtual void TargetRun() {}
  virtual void PerformanceRun() {}
  virtual void TracememoryRun();
  // A trace memory that triggered: reported once until the next run or
  // upload; with stop on error the card ends in error, the trigger its
  // runtime error.
  void TriggerOccurred();
  // The file name of a trace upload, before the folder: the upload file
  // setting (else "AnalyzerTrace"), the card number and the host time.
  BString TraceUploadName();
  virtual void ObserverRun() {}
  virtual void MasterStop() {}
  virtual void TargetStop() {}
  virtual void PerformanceStop() {}
  virtual void TracememoryStop() {}
  virtual void ObserverStop() {}
  // The base knows only the port "any" with number -1.
  virtual bool HasPort(const BString& port, int number) const;
  virtual uint32_t GetDataMemSize() { return 0; }
  // Whether the master can move what the tests give it: every test whose
  // first card this is and that gives it a range of its own is checked, its
  // address and size (TVKTestBase::CheckTransfer) and the range by the
  // driver's CheckMasterRange. False when one fails; the errors' texts are
  // added to text on lines of their own.
  bool CheckMasterTests(BString* text);
  // The driver's rules for a range its master is to move.
  virtual void CheckMasterRange(const BAddress&, BErr&) {}
  // The data memory's address mask; 0 without a data memory.
  virtual uint32_t GetDataMemAddrMask() const { return 0; }
  // The data-memory address of a bus address: it keeps the bus address's
  // place inside a unit of the data memory's address mask.
  uint32_t GetIntAddr(uint32_t busAddress, uint32_t intAddr, uint32_t offset) const;
  // An interrupt pin out of range, refused before any card call: logged,
  // state st_ERROR, recorded and thrown alone.
  [[noreturn]] void PinOutOfRange();
  // Clears the set-up flags and the collected errors.
  void ResetAll();
  // A unit off for the run: neither used nor taking part.
  void SwitchOff(EUnit unit) { m_useUnit[unit] = m_unitArmed[unit] = false; }

  int32_t m_portCount = 0;
  int32_t m_curPort = -1;
  const char* m_serialNumber = nullptr;  // not owned
  bool m_internal = false;
  BLocation m_location;
  int32_t m_cardNumber = 0;
  FSIClass m_fsi;
  TVKHandle m_handle;
  BAddress m_buffer;
  bool m_unitSetUp[u_COUNT] = {};
  bool m_useUnit[u_COUNT] = {};
  bool m_unitArmed[u_COUNT] = {};
  int32_t m_masterMode = mm_NONE;
  BAddress m_masterAddress;
  double m_bandwidth = 0.0;
  BPerformance m_busPerformance;
  BPerformance m_cardPerformance;
  bool m_triggerReported = false;
  // Per protocol rule: the polls that found it violated; null until the
  // observer is first set up, then kRuleCounters of them.
  static constexpr int kRuleCounters = 64;
  std::unique_ptr<int32_t[]> m_ruleErrors;
  int32_t m_compareErrors = 0;
  int32_t m_masterAborts = 0;
  uint32_t m_ruleMask[3] = {};  // rules 0-31, 32-63, 64-95

 private:
  void MasterSetup(EMasterMode mode, const BAddress& address);
  void DeleteChildren();
  // Whether the section names this card by the identifier's key.
  bool Identifies(uint32_t identifier, TVKPropSection& section);
};

// A model name and its card family.
struct TVKModelFamily {
  const char* model;
  TVKTestCard::ECardType family;
};

// The models both builds of the framework know: the classic cards, and the
// PCI-X cards each build's table starts with before the models of its own.
// clang-format off
inline constexpr TVKModelFamily kClassicModelFamilies[] = {
    {"T4474A", TVKTestCard::CT_PCI},  {"T4474A_DEEP", TVKTestCard::CT_PCI},
    {"T4473A", TVKTestCard::CT_PCI},  {"T4473A_DEEP", TVKTestCard::CT_PCI},
    {"T4472A", TVKTestCard::CT_PCI},  {"T4472A_DEEP", TVKTestCard::CT_PCI},
    {"T4472B", TVKTestCard::CT_PCI},  {"T4472B_DEEP", TVKTestCard::CT_PCI},
    {"T4471B", TVKTestCard::CT_PCI},  {"T4471B_DEEP", TVKTestCard::CT_PCI},
    {"T4483A", TVKTestCard::CT_PCI2}, {"T4483A_DEEP", TVKTestCard::CT_PCI2},
    {"T4484A", TVKTestCard::CT_PCI2}, {"T4484A_DEEP", TVKTestCard::CT_PCI2},
};
inline constexpr TVKModelFamily kPcixModelFamilies[] = {
    {"T4475A", TVKTestCard::CT_PCIX}, {"T4475A_DEEP", TVKTestCard::CT_PCIX},
    {"T4475B", TVKTestCard::CT_PCIX}, {"T4475B_DEEP", TVKTestCard::CT_PCIX},
    {"T4481A", TVKTestCard::CT_PCIX}, {"T4481B", TVKTestCard::CT_PCIX},
    {"T4466A", TVKTestCard::CT_PCIX},
};
// clang-format on

// One family table of the groups given, in their order, ended by a null name.
template <size_t... N>
constexpr std::array<TVKModelFamily, (N + ... + 1)> JoinModelFamilies(
    const TVKModelFamily (&... groups)[N]) {
  return JoinTables(TVKModelFamily{nullptr, TVKTestCard::CT_UNKNOWN}, groups...);
}
