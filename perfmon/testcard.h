// perf's test card: the cut-down card of the validation object tree that
// the performance monitor measures with. Its units are the trace memory,
// the performance counters and the protocol observer; each has a use flag
// (the user wants it, from its use.* setting) and an active flag (it takes
// part in the current run). The base gives what a card without a driver
// does; the PCI-X driver (pcixcard.h) fills the slots in. The base also owns
// the report file that the measurement cycle writes a line to per tick.
#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/cardapix/vx_params.h"
#include "service/blocation.h"
#include "service/bperformance.h"
#include "service/bstring.h"
#include "validation/core/include/tvkbase.h"

namespace perf {

// One protocol rule as GetRule gives it.
struct STvkProtRule {
  const char* name;  // not owned
  bool enabled;      // not masked
};

class TVKTestCard : public TVKBase {
 public:
  enum ECardType : int32_t { CT_UNKNOWN = -1, CT_PCI = 0, CT_PCI2 = 1, CT_PCIX = 2 };
  enum EUnit : int { u_TRACEMEMORY, u_PERFORMANCE, u_OBSERVER, u_COUNT };
  // The handle value that means no card.
  static constexpr int kNoHandle = 32;
  // Protocol rule slots the observer is polled and reported for.
  static constexpr uint32_t kRuleSlots = 57;
  // The use.* keys in unit order.
  static const char* const ms_useprops[u_COUNT];

  // The driver of a model of the PCI-X family; another name throws
  // es_CARDNOTFOUND "Unknown model <name>".
  static TVKTestCard* New(TVKBase* parent, const BString& model);
  // The family of a model name (exact, case-sensitive).
  static ECardType CardTypeFromString(const BString& model);
  // The models perf drives that the card library knows, in its order, ended
  // by a null name; only the end when the library cannot tell.
  static std::unique_ptr<vx_param_stringlisttype[]> GetModelList();

  // Observer, performance, then trace memory started; nothing when excluded.
  void Run() override;
  // Performance, trace memory, then observer stopped.
  void Stop() override;
  // Prepared anew: CardInit, then CardSetup. An excluded card throws why.
  void PrepareRun() override;
  bool operator==(const TVKBase& other) const override;
  // The properties flagged for it back to their defaults.
  void Default() override;
  std::ostream& StaticReport(std::ostream& os) override;
  std::ostream& FinalReport(std::ostream& os, int& errors) override;

  virtual void OpenCard() {}
  virtual void CloseCard() {}
  virtual const BString Ping() { return "*** Ping is not available here ***"; }
  virtual const BString TracememoryStatusText();
  virtual const BString ProtocolStatusText();
  // The full path of the report file a run writes; empty while none is written.
  const std::string& ReportPath() const { return m_reportPath; }
  virtual const BString CardLibraryVersion() { return "UNKNOWN"; }
  // The observer becomes active; es_CARDERROR "Observer is excluded from
  // run" when it is not in use.
  virtual void ObserverTestSetup();
  virtual ECardType CardType() const { return CT_UNKNOWN; }
  virtual const BLocation& GetLocation();
  // card.num "#%03d" (n above 0, else "#000").
  virtual void SetCardNumber(int number);
  virtual int GetCardNumber() const { return m_cardNumber; }
  virtual bool IsInternal() const { return m_internal; }
  // The base's eight debug rules; an index beyond them asserts.
  virtual uint32_t GetRuleCount() const;
  virtual const STvkProtRule GetRule(uint32_t index) const;
  virtual const BString GetRuleDescription(uint32_t index) const;
  virtual void SetRule(uint32_t index, bool enable);
  // Per-run reset: use flags from the settings, nothing active, no errors,
  // records zeroed.
  virtual void CardInit();
  virtual void CardSetup() {}
  // Opens the report file and writes its header when the option asks.
  virtual void PerformanceRun();
  virtual void TracememoryRun() {}
  virtual void ObserverRun() {}
  // Closes the report file.
  virtual void PerformanceStop();
  virtual void TracememoryStop() {}
  virtual void ObserverStop() {}
  // The base knows only the port "any" with number -1.
  virtual bool HasPort(const BString& port, int number) const;

  // The progress display of the root pool; false without one.
  bool ProgressStart(const char* text);
  bool ProgressStep(int percent);
  bool ProgressEnd();

  const BPerformance& BusPerformance() const { return m_busPerformance; }
  const BPerformance& CardPerformance() const { return m_cardPerformance; }
  bool IsActive(EUnit unit) const { return m_active[unit]; }
  bool IsUsed(EUnit unit) const { return m_use[unit]; }
  // The offline flag of the tree; an orphan is online.
  bool IsOfflineMode() const override;
  // Stops the card (errors only to the debug output) and closes the report.
  ~TVKTestCard() override;

 protected:
  explicit TVKTestCard(TVKBase* parent);

  // A known card never merges into one of unknown family: es_FATAL "Cannot
  // merge unknown testcards any more!".
  TVKBase* Merge(TVKBase* other) override;
  // Offline: the first free card section. Online: the first free section
  // whose connection names one of this card's ports; the hardware's identity
  // wins over the section's.
  void InitProp(TVKPropSection* section) override;
  // The tree's answer; an orphan does not stop.
  bool StopOnError() override;

  // A property of the card read as a number (a flag 0 or 1, an
  // enumeration its value).
  uint32_t Value(const char* key) { return m_prop[key]; }
  // Clears the collected errors.
  void ResetAll() { m_err.Clear(); }
  // An option of the pool that holds the card; null without a parent.
  const CPropEl* Option(const char* key) const;
  // The assertion of the card code: es_ASSERTION "<source>: <expression>".
  static BErr Assertion(const char* source, const char* expression, int line);
  // Mask bit of a rule slot: word slot / 32, bit slot % 32.
  bool RuleMasked(uint32_t slot) const;
  void MaskRule(uint32_t slot, bool masked);

  int32_t m_portCount = 0;
  int32_t m_portIndex = -1;
  const char* m_serialNumber = nullptr;  // not owned
  bool m_internal = false;
  BLocation m_location;
  int32_t m_cardNumber = 0;
  int m_handle = kNoHandle;
  bool m_use[u_COUNT] = {};
  bool m_active[u_COUNT] = {};
  BPerformance m_busPerformance;   // sequencer A: the whole bus
  BPerformance m_cardPerformance;  // sequencer B: this card's traffic
  bool m_triggerSeen = false;
  bool m_protocolError = false;
  // Violations per rule slot; null until the observer is first set up.
  std::unique_ptr<uint32_t[]> m_violations;
  uint32_t m_ruleMask[3] = {};  // rules 0-31, 32-63, 64-95; a set bit masks
  bool m_debugRules[8] = {};    // the base's rules, enabled flags

  std::ofstream m_reportFile;
  BString m_reportName;
  std::string m_reportPath;
  int64_t m_reportStart = 0;  // milliseconds of the steady clock
  uint32_t m_reportSeparator = 1;
  // The report option taken when performance started: "True" writes.
  BString m_reportActive;

 private:
  friend class TVKCardList;
  // Whether the section's connection names one of this card's ports.
  bool MatchesPort(TVKPropSection& section) const;
};

}  // namespace perf
