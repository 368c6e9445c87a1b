// perf's test card: the framework's test card (validation/core) under the
// rules perf's card gives differently. perf measures with three of the five
// units (trace memory, performance counters, protocol observer); a card
// without a driver answers as the framework's, except for its eight debug
// rules of its own, its number kept as the card.num text and the run
// protocol below. The PCI-X driver (pcixcard.h) fills the slots in. The card
// also owns the report file that the measurement cycle writes a line to per
// tick, and the progress display of a long card operation.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/cardapix/vx_params.h"
#include "service/bstring.h"
#include "validation/core/include/tvktestcard.h"

namespace perf {

using ::STvkProtRule;

class TVKTestCard : public ::TVKTestCard {
 public:
  // Protocol rule slots the observer is polled and reported for.
  static constexpr uint32_t kRuleSlots = 57;

  // The driver of a model of the PCI-X family; another name throws
  // es_CARDNOTFOUND "Unknown model <name>".
  static TVKTestCard* New(TVKBase* parent, const BString& model);
  // The models perf drives that the card library knows, in its order, ended
  // by a null name; only the end when the library cannot tell.
  static std::unique_ptr<vx_param_stringlisttype[]> GetModelList();
  // Registers perf's drivers with the framework: the PCI-X cards of the
  // models perf drives, the card a pool makes without a model, the port scan.
  static void RegisterDrivers();

  // Observer, performance, then trace memory started; nothing when excluded.
  // A unit that refuses to start stops those started before it again.
  void Run() override;
  // Prepared anew: CardInit, then CardSetup. An excluded card throws why.
  void PrepareRun() override;
  // The framework's, but a stored card is identified by the field the pool's
  // testcard.identifier names.
  bool operator==(const TVKBase& other) const override;
  // The properties flagged for it back to their defaults.
  void Default() override;
  // Nothing for an excluded card.
  std::ostream& FinalReport(std::ostream& os, int& errors) override;

  virtual void OpenCard() {}
  virtual void CloseCard() {}
  virtual const BString TracememoryStatusText();
  virtual const BString ProtocolStatusText();
  // The full path of the report file a run writes; empty while none is written.
  const std::string& ReportPath() const { return m_reportPath; }
  virtual const BString CardLibraryVersion() { return "UNKNOWN"; }
  // card.num "#%03d" (n above 0, else "#000").
  void SetCardNumber(int number) override;
  // The card's own eight debug rules; an index beyond them asserts.
  uint32_t GetRuleCount() const override;
  const STvkProtRule GetRule(uint32_t index) const override;
  const BString GetRuleDescription(uint32_t index) const override;
  void SetRule(uint32_t index, bool enable) override;
  // The base knows only the port "any" with number -1.
  using ::TVKTestCard::HasPort;

  // The progress display of the root pool; false without one.
  bool ProgressStart(const char* text);
  bool ProgressStep(int percent);
  bool ProgressEnd();

  const BPerformance& BusPerformance() const { return m_busPerformance; }
  const BPerformance& CardPerformance() const { return m_cardPerformance; }
  bool IsActive(EUnit unit) const { return m_unitArmed[unit]; }
  bool IsUsed(EUnit unit) const { return m_useUnit[unit]; }
  // The offline flag of the tree; an orphan is online.
  bool IsOfflineMode() const override;
  ~TVKTestCard() override = default;

 protected:
  explicit TVKTestCard(TVKBase* parent) : ::TVKTestCard(parent) {}

  // The framework's merge; the card then chooses its port anew.
  TVKBase* Merge(TVKBase* other) override;
  // Offline: the first free card section. Online: the first free section
  // whose connection names one of this card's ports; the hardware's identity
  // wins over the section's, and the card shows its number again.
  void InitProp(TVKPropSection* section) override;
  // The tree's answer; an orphan does not stop.
  bool StopOnError() override;
  // Opens the report file and writes its header when the option asks.
  void PerformanceRun() override;
  // Closes the report file.
  void PerformanceStop() override;

  // A property of the card read as a number (a flag 0 or 1, an
  // enumeration its value).
  uint32_t Value(const char* key) { return m_prop[key]; }
  // An option of the pool that holds the card; null without a parent.
  const CPropEl* Option(const char* key) const;
  // Mask bit of a rule slot: word slot / 32, bit slot % 32.
  bool RuleMasked(uint32_t slot) const;
  void MaskRule(uint32_t slot, bool masked);

  bool m_debugRules[8] = {};  // the base's rules, enabled flags

  std::ofstream m_reportFile;
  BString m_reportName;
  std::string m_reportPath;
  int64_t m_reportStart = 0;  // milliseconds of the steady clock
  uint32_t m_reportSeparator = 1;
  // The report option taken when performance started: "True" writes.
  BString m_reportActive;
};

}  // namespace perf
