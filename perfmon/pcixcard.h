// perf's driver of the PCI-X test cards: connection, ports and resource
// locks (pcixconnect.cpp), the measurement cycle of one timer tick
// (pcixcycle.cpp), the unit programming before a run (pcixsetup.cpp), run
// control (pcixrun.cpp), the report line of a tick (reportfile.cpp) and the
// card's reports, rules and display (pcixreports.cpp).
//
// Every card library call is a checked call: a failure becomes a card error
// naming the call and its source line; a lost session (2, 41, 42) is
// reopened and the call made once more; a failure that stays moves the card
// to the error state and throws.
#pragma once

#include <cstdint>
#include <vector>

#include "perfmon/testcard.h"
#include "platform/cardapix/cardapix.h"

namespace perf {

class TVKPCIXCard : public TVKTestCard {
 public:
  // A card of a model of the model table (ignoring case), on its offline
  // port; else es_CARDNOTFOUND "Model not found: <name>".
  TVKPCIXCard(TVKBase* parent, const BString& model);
  // A card a port scan found. A record without a serial number ("INVALID")
  // is opened at once to read it.
  TVKPCIXCard(TVKBase* parent, const vx_device_data& record);
  ~TVKPCIXCard() override;

  // Opens the card when it was never initialised.
  void Init() override;
  // One tick of the measurement: counters, trace trigger, protocol checker.
  EState UpdateStatus() override;
  bool operator==(const TVKBase& other) const override;
  std::ostream& StaticReport(std::ostream& os) override;

  void OpenCard() override;
  void CloseCard() override;
  const BString Ping() override;
  const BString TracememoryStatusText() override;
  const BString ProtocolStatusText() override;
  const BString CardLibraryVersion() override;
  ECardType CardType() const override { return CT_PCIX; }
  void SetCardNumber(int number) override;
  uint32_t GetRuleCount() const override;
  const STvkProtRule GetRule(uint32_t index) const override;
  const BString GetRuleDescription(uint32_t index) const override;
  void SetRule(uint32_t index, bool enable) override;
  void CardInit() override;
  void CardSetup() override;
  void PerformanceRun() override;
  void TracememoryRun() override;
  void ObserverRun() override;
  void PerformanceStop() override;
  void TracememoryStop() override;
  bool HasPort(const BString& port, int number) const override;

  int Handle() const { return m_handle.ConstHandle(); }
  const vx_device_data& Device() const { return m_device; }
  // The progress callback of a trace dump: 1 when the user cancelled.
  static int UploadProgress(int percent);

 protected:
  TVKBase* Merge(TVKBase* other) override;

 private:
  struct Port {
    vx_porttype type;
    int32_t number;
  };

  // Makes the call; on failure as the header says. text is the call as
  // written, line the line of the call.
  template <class Call>
  void Checked(const char* text, int line, Call call);
  // Throws the failure of a checked call whose code stays nonzero.
  [[noreturn]] void Fail(const BErr& error);
  BErr CallError(const char* text, int line) const;
  bool ReopenCard();
  bool IsOpen() const;
  void AssertOpen(int line) const;

  void AddPort(vx_porttype type, int32_t number);
  int GetPort(vx_porttype type) const;
  bool HasPort(vx_porttype type, int32_t number) const;
  void ReadLocation();
  // Locks the unit's resource for this connection; a lock held elsewhere
  // gives the unit up and throws "Couldn't use <unit>. It is locked by port <port>".
  bool CheckLock(vx_resourcetype resource, const char* unit, bool& use);
  bool CheckCapability(uint32_t capability, bool& use);
  // Sets up, locks and stops one wanted unit for the run.
  void InitUnit(EUnit unit, uint32_t capability, vx_resourcetype resource, const char* name);
  void UnlockResources();

  void PerformanceStatus();
  void ReadCounters(uint32_t measure, double counters[3]);
  void TracememoryStatus();
  BString TraceFileName() const;
  // Empty when the disk that takes the file has room for an upload, else why not.
  BString UploadRefusal(const BString& file) const;
  void ObserverStatus();
  void WriteReportLine();

  void PatternTermSetup();
  void PerformanceSetup();
  void SequencerSetup(uint32_t measure);
  void TracememorySetup();
  void ObserverSetup();
  bool TriggerIO();
  // The observer rule of the card library's group at an index; null without.
  const vx_param_infotype* RuleInfo(uint32_t index) const;

  vx_device_data m_device{};
  std::vector<Port> m_ports;
  BString m_traceText;
  BString m_protocolText;
  // The protocol checker reported an error in this run.
  bool m_protocolError = false;
  // Resources this connection locked, in unit order; only these are unlocked.
  bool m_locked[u_COUNT] = {};
  // An upload was refused for want of disk space, and said so (once until one goes ahead).
  bool m_uploadRefused = false;
  // The refusal this tick says, thrown once the tick is done.
  BErr m_refusal;

  static TVKPCIXCard* s_uploadCard;
};

template <class Call>
void TVKPCIXCard::Checked(const char* text, int line, Call call) {
  if (call() == VX_OK) return;
  const BErr error = CallError(text, line);
  error.DbgPrint();
  int code = VornXLastErrorGet(Handle());
  if (code == VX_ERR_SESSION_LOST || code == VX_ERR_SESSION_LOST_2 ||
      code == VX_ERR_SESSION_LOST_3) {
    if (ReopenCard()) code = call();
  }
  if (code != VX_OK) Fail(error);
}

}  // namespace perf
