// The test card of the classic PCI exerciser/analyzer cards: drives one
// card through the classic card function library. Every library call is a
// guarded call (Guarded): it holds the card handle's mutex, and a failure
// becomes a card error in m_err; a lost connection the library can reopen
// lets the operation go on, anything else sets st_ERROR and throws m_err.
//
// The framework makes it for the classic model names (TVKTestCard::New) and
// for each card the classic port scan finds (TVKCardList); both factories
// are registered when the validation library loads.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

#include "platform/cardapia/cardapia.h"
#include "platform/servkit/baddress.h"
#include "validation/core/include/tvktestcard.h"

// The driver's name in its assertion and card error texts.
inline constexpr char kPCISource[] = "pcicard";

// A condition of a transition of the card's trigger sequencers: its id and
// its text in the pattern-term language.
struct SPCICondition {
  uint32_t id;
  const char* text;
};

class TVKPCICard : public TVKTestCard {
 public:
  // A card of a model of the model table (any letter case); card.model
  // keeps the text. Else es_CARDNOTFOUND "Model not found: <model>".
  static TVKPCICard* FromModel(TVKBase* parent, const BString& model);
  // A card the port scan found; a serial number the scan could not read
  // ("INVALID") opens the card at once.
  static TVKPCICard* FromRecord(TVKBase* parent, const b_device_data& record);

  // Opens the card when new.
  void Init() override;
  EState UpdateStatus() override;
  // Same family and serial number, neither card offline.
  bool operator==(const TVKBase& other) const override;
  std::ostream& StaticReport(std::ostream& os) override;
  // The card back to its factory setting; always ends by throwing and
  // leaves the card excluded.
  void ResetFactoryDefault() override;
  const BString Ping() override;
  int GetAddress(BAddress::EAddressSpace space, int prefetch, BAddress& address) override;
  using TVKTestCard::GetAddress;
  ECardType CardType() const override;
  void SetCardNumber(int number) override;
  unsigned GetRuleCount() const override;
  const STvkProtRule GetRule(uint32_t index) const override;
  const BString GetRuleDescription(uint32_t index) const override;
  void SetRule(uint32_t index, bool enable) override;
  // Leaves the card handle's mutex taken for the whole scan.
  bool ConfigAccessPrepare() override;
  bool ConfigAccess(bool write, int ownBus, const BLocation& location, uint32_t offset,
                    unsigned count, void* buffer) override;
  // Programs the permutation library with the card's settings as a run
  // would (flags 0x20 master, 0x40 target attributes) and gives its report
  // as text; false with the error's text when that fails.
  bool CheckZQT(uint32_t flags, BString* text) override;

  // The compliance tests' operations: base address registers with the
  // card's decoding off, the command register's bits, the interrupt pin
  // (0 none, 1-4 INTA#-INTD#) and lines, and the trace memory armed and
  // started for the completion time of memory transactions (10 µs).
  void BARSetup(uint32_t* data, uint32_t* mask) override;
  bool BARCheck(uint32_t expected, uint32_t mask) override;
  void InterruptPinSetup(uint8_t pin) override;
  void AssertInterrupt(uint8_t pin) override;
  void DeassertInterrupt(uint8_t pin) override;
  void MCTSetupRun() override;

 protected:
  TVKPCICard(TVKBase* parent, const BString& model);
  TVKPCICard(TVKBase* parent, const b_device_data& record);
  // Stops and closes the card; errors go to the debug output only.
  ~TVKPCICard() override;

  TVKBase* Merge(TVKBase* other) override;
  // Opens the card (or refreshes an open one); an open that fails
  // excludes the card without throwing.
  void OpenCard();

  void MasterRun() override;
  void PerformanceRun() override;
  void TracememoryRun() override;
  void ObserverRun() override;
  void MasterStop() override;
  void PerformanceStop() override;
  void TracememoryStop() override;
  bool HasPort(const BString& port, int number) const override;
  uint32_t GetDataMemSize() override;
  uint32_t GetDataMemAddrMask() const override;
  // Reads the performance counters into the two performance records.
  virtual void PerformanceStatus();
  // Which units take part in the run, each claimed on the card; a unit held
  // by another port ends it with its error.
  void CardInit() override;
  // Programs the units that take part: permutation report, master, target,
  // the report file, pattern terms, performance, trace memory, observer.
  // With use.zqt it holds the one permutation context of the process.
  void CardSetup() override;

  // The run set-up of each unit (CardSetup).
  void MasterSetup();
  void TargetSetup();
  // The master's attribute page for a test address in space (memory: the
  // memory page, else the I/O page); its page number becomes m_attrPage.
  void MasterAttributeSetup(BAddress::EAddressSpace space);
  // The target's attribute page, programmed and selected.
  void TargetAttributeSetup();
  // The block page of the test range in the master's mode.
  void MasterBlockSetup(const BAddress& range);
  // The lines of one transfer: an unaligned head, the body, the tail;
  // budget counts the page's free lines ("Pagesize exceeded" at 0).
  void BlockTransferSetup(const BAddress& address, uint32_t byteSize, uint32_t intAddr,
                          uint32_t cmd, bool compFlag, uint32_t& budget);
  void BlockLineSetup(uint32_t busAddress, uint32_t byteSize, uint32_t intAddr, uint32_t cmd,
                      uint32_t& budget);
  void ZQTBlockTransferSetup(const BAddress& address, uint32_t byteSize, uint32_t intAddr,
                             bool write, bool doCompare, uint32_t& budget);
  // Slows the master down to m_bandwidth of the bus through its DELAY
  // attribute when the programmed pages would take more.
  void BandwidthCompute();
  void PatternTermSetup();
  void PerformanceSetup();
  void TracememorySetup();
  void ObserverSetup();

  // One card port: its type and number (COM port, PCI location, offline
  // hardware word).
  struct SPort {
    b_porttype port;
    uint32_t number;
  };
  static b_porttype PortTypeFromName(const BString& name);
  void AddPort(b_porttype port, uint32_t number);
  // The entry of the port type, else the first of fast host, RS-232 and
  // PCI in this order; -1 when none.
  int GetPort(b_porttype port) const;
  // A negative number: any number.
  bool HasPort(b_porttype port, int number) const;
  // Locks a unit's resource for this host; a lock held by another port
  // clears ok and throws.
  bool CheckLock(b_resourcetype resource, const char* name, bool& ok);
  // The driver treats every unit as present.
  bool CheckCapability(uint32_t capability, const char* name, bool& ok);

  // The guarded call of text (the call as written) at line; call gets the
  // handle. A failure is pushed into m_err; a lost connection that reopens
  // goes on, anything else sets st_ERROR and throws m_err.
  template <class Call>
  void Guarded(const char* text, int line, Call call);
  // On failure the message goes to the debug output alone.
  template <class Call>
  void Logged(const char* text, int line, Call call);
  // The guarded call's message of a failed call.
  BString CallMessage(const char* text, int line) const;
  // Throws the assertion "pcicard: <expression>" unless the card is open.
  void AssertOpen(int line) const;
  bool IsOpen() const;

  // The observer's rules (two status words).
  static constexpr uint32_t kObserverRules = 64;

  b_device_data m_device{};
  const b_generic_infotype* m_dataMemInfo = nullptr;  // library-owned
  std::vector<SPort> m_ports;
  uint32_t m_attrPage = 0;

 private:
  void ObserverStatus();
  void CompareStatus();
  void TracememoryStatus();
  // OpenCard's steps after a fresh open and for every open card.
  bool OpenHandle(b_porttype port, uint32_t number);
  void AddOpenDefinitions();
  void ReadLocation();
  void ShowCardNumber();
  // The rule's record, null without.
  const b_param_infotype* RuleRecord(uint32_t index) const;
  // The mask property that holds the rule's bit, and the bit.
  static const char* RuleMaskKey(uint32_t bit);
  void ProgramFactoryDecoders();
  // The attribute variation lists and settings handed to the permutation
  // library; failed lists are thrown together after every list was tried.
  void MasterZQTAttributeSetup();
  void TargetZQTAttributeSetup();
  // The block variation lists and settings; stops at the first failure.
  void MasterZQTBlockSetup();
  // The permutation list properties a card lacks, created with their
  // defaults (with use.zqt, for a master or target in use).
  void MasterZQTDefault();
  void TargetZQTDefault();
  // Locks pattern term n and programs it.
  void PatternTerm(uint32_t term, bool& ok, const char* expression);
  // The performance sequencer of a measure with its two counters' conditions.
  void ProgramMeasure(uint32_t measure, const char* counterA, const char* counterB);
  // Stops the analyzer before it is set up; a card that refuses loses its
  // trace memory for the run, with a log line.
  bool StopTracememoryForSetup();
  // Performance capture with the trigger history of a run.
  void TraceCaptureSetup();
  // One transition of the trigger sequencer, or with trigIO of the trigger
  // I/O sequencer: its defaults, its states, then the conditions in order.
  void SequencerTransition(bool trigIO, uint32_t transition, uint32_t from, uint32_t to,
                           std::span<const SPCICondition> conditions);
  // The trigger I/O line the card drives: its bus number modulo the lines.
  uint32_t TriggerLine() const;
  // The master attribute's parameter record, null without.
  const b_param_infotype* AttributeRecord(uint32_t attribute) const;
  // Reads the group's lines of the attribute page up to its looping one,
  // perLine after each read; the number of lines.
  template <class PerLine>
  uint32_t AttributeGroupWalk(uint32_t group, PerLine perLine);
  uint32_t AttributeRead(b_mattrproptype attribute);
  // The collecting call: a failure (not cured by a reopen) is pushed into
  // errors alone.
  template <class Call>
  void Collecting(BErr& errors, Call call);
};

// The guarded and logged calls: text is the call as written in the source.
#define PCI_GUARDED(call) Guarded(#call, __LINE__, [&](int handle) { return call; })
#define PCI_LOGGED(call) Logged(#call, __LINE__, [&](int handle) { return call; })
#define PCI_COLLECTING(errors, call) Collecting(errors, [&](int handle) { return call; })

template <class Call>
void TVKPCICard::Guarded(const char* text, int line, Call call) {
  TVKHandle::Guard guard(m_handle);
  if (static_cast<int>(call(guard.Value())) == B_OK) return;
  const BErr error(BErr::es_CARDERROR, CallMessage(text, line), 0);
  m_err.Push(error);
  const int handle = m_handle.ConstHandle();
  if (VornLastErrorGet(handle) == B_ERR_CONNECTION_LOST && VornReopen(handle, 1) == B_OK) return;
  error.DbgPrint();
  m_err.Push(error);
  m_state = st_ERROR;
  throw BErr(m_err);
}

template <class Call>
void TVKPCICard::Collecting(BErr& errors, Call call) {
  TVKHandle::Guard guard(m_handle);
  if (static_cast<int>(call(guard.Value())) == B_OK) return;
  const int handle = m_handle.ConstHandle();
  const int code = VornLastErrorGet(handle);
  const BErr error(BErr::es_CARDERROR, VornLastErrorStringGet(handle), 0);
  if (code == B_ERR_CONNECTION_LOST && VornReopen(handle, code) == B_OK) return;
  error.DbgPrint();
  errors.Push(error);
}

template <class Call>
void TVKPCICard::Logged(const char* text, int line, Call call) {
  TVKHandle::Guard guard(m_handle);
  if (static_cast<int>(call(guard.Value())) == B_OK) return;
  BErr::DbgPrint("%s", static_cast<const char*>(CallMessage(text, line)));
}
