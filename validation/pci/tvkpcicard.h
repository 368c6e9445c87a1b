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
#include <vector>

#include "platform/cardapia/cardapia.h"
#include "validation/core/include/tvktestcard.h"

// The driver's name in its assertion and card error texts.
inline constexpr char kPCISource[] = "pcicard";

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
  // Reads the performance counters into the two performance records.
  virtual void PerformanceStatus();
  // Which units take part in the run, each claimed on the card; a unit held
  // by another port ends it with its error.
  void CardInit() override;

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
