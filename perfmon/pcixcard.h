// perf's driver of the PCI-X test cards: the PCI-X driver both builds share
// (validation/pcix/include/pcixdriver.h) over perf's test card, with what
// perf's card does its own way: the four models it drives, its connection,
// opening and resource locks (pcixconnect.cpp), the measurement cycle of one
// timer tick (pcixcycle.cpp), the unit programming from the measurement
// settings (pcixsetup.cpp), run control (pcixrun.cpp), the report line of a
// tick (reportfile.cpp) and the protocol rules by slot and the card
// library's version (pcixreports.cpp).
#pragma once

#include <cstdint>

#include "perfmon/testcard.h"
#include "platform/cardapix/cardapix.h"
#include "validation/pcix/include/pcixdriver.h"

namespace perf {

// A model perf drives and its family code; the card library's catalogue
// names it, and its row of the PCI-X models gives its offline port.
struct DrivenModel {
  const char* name;
  uint32_t family;
};
inline constexpr DrivenModel kDrivenModels[] = {
    {"T4475A_DEEP", 0}, {"T4475B_DEEP", 2}, {"T4481A", 4}, {"T4481B", 6}};

// The hardware code of the scan records and offline cards of a driven model.
uint32_t DrivenHardwareCode(const DrivenModel& model);
// Whether perf drives the cards of a hardware code.
bool DrivesHardware(uint32_t hwcode);

class TVKPCIXCard : public PcixDriver<TVKTestCard> {
 public:
  // A card of a model perf drives (ignoring case), on its offline port; else
  // es_CARDNOTFOUND "Model not found: <name>".
  TVKPCIXCard(TVKBase* parent, const BString& model);
  // A card a port scan found. A record without a serial number ("INVALID")
  // is opened at once to read it.
  TVKPCIXCard(TVKBase* parent, const vx_device_data& record);
  // When open: stopped, the display given back to the card, what this
  // connection locked unlocked, closed.
  ~TVKPCIXCard() override;

  // One tick of the measurement: counters, trace trigger, protocol checker.
  EState UpdateStatus() override;

  void OpenCard() override;
  void CloseCard() override;
  const BString TracememoryStatusText() override;
  const BString ProtocolStatusText() override;
  const BString CardLibraryVersion() override;
  // A rule's index is its slot, its mask bit the slot's bit of the three
  // protocolrule.mask.* words.
  const STvkProtRule GetRule(uint32_t index) const override;
  void SetRule(uint32_t index, bool enable) override;
  void CardSetup() override;

  int Handle() const { return m_handle.ConstHandle(); }
  const vx_device_data& Device() const { return m_device; }
  // The progress callback of a trace dump: 1 when the user cancelled.
  static int UploadProgress(int percent);

 protected:
  // Takes the units wanted that the card has, locked for this connection;
  // performance is required.
  void CardInit() override;
  void ObserverRun() override;
  void TracememoryRun() override;
  // Stop when used and the card is open; the report file closes always.
  void PerformanceStop() override;
  void TracememoryStop() override;

 private:
  // The record of a model row takes the driven model's hardware and family codes.
  void TakeHardware(const DrivenModel& driven);
  void ReadLocation();
  // Locks the unit's resource for this connection; a lock held elsewhere
  // gives the unit up and throws "Couldn't use <unit>. It is locked by port <port>".
  bool CheckLock(vx_resourcetype resource, const char* unit, bool& use);
  bool CheckCapability(uint32_t capability, bool& use);
  // Sets up, locks and stops one wanted unit for the run.
  void InitUnit(EUnit unit, uint32_t capability, vx_resourcetype resource, const char* name);
  void UnlockResources();

  void PerformanceStatus();
  void TracememoryStatus();
  // The upload file of a trigger; a second trigger within the same second
  // does not overwrite the first dump.
  BString TraceFileName();
  // Empty when the disk that takes the file has room for an upload, else why not.
  BString UploadRefusal(const BString& file) const;
  void ObserverStatus();
  void WriteReportLine();

  void PatternTermSetup();
  void PerformanceSetup();
  void SequencerSetup(uint32_t measure);
  void TracememorySetup();
  void ObserverSetup();

  BString m_traceText;
  BString m_protocolText;
  // The protocol checker reported an error in this run.
  bool m_protocolError = false;
  // Resources this connection locked, by unit; only these are unlocked.
  bool m_locked[u_COUNT] = {};
  // An upload was refused for want of disk space, and said so (once until one goes ahead).
  bool m_uploadRefused = false;
  // The refusal this tick says, thrown once the tick is done.
  BErr m_refusal;

  static TVKPCIXCard* s_uploadCard;
};

}  // namespace perf
