// The test-card driver of the PCI-X cards: a TVKTestCard whose card
// operations go to one session of the PCI-X card function library. A card is
// made from a model name (offline set-ups) or from a record of the port scan;
// it opens its session at its first Init, offline on its model's port. What
// it shares with perf's PCI-X driver, the card-call protocol among it, is
// PcixDriver (pcixdriver.h).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "platform/cardapix/cardapix.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/pcix/include/pcixdriver.h"

struct PcixZqtSwitch;

class TVKPCIXCard : public PcixDriver<TVKTestCard> {
 public:
  // The base's poll; a running card then reports its events (protocol,
  // compare, master and target aborts, split-completion errors).
  EState UpdateStatus() override;
  // The split-completion errors received, then the base's report.
  std::ostream& FinalReport(std::ostream& os, int& errors) override;
  // Factory defaults into the card's stored settings; always ends with the
  // plain-text notice that the card is now excluded.
  void ResetFactoryDefault() override;
  // The index of the card's decoder for space (and prefetch), its range in
  // address; throws when none fits or the system left the space disabled.
  int GetAddress(BAddress::EAddressSpace space, int prefetch, BAddress& address) override;
  using TVKTestCard::GetAddress;
  void InterruptPinSetup(uint8_t pin) override;
  void AssertInterrupt(uint8_t pin) override;
  void DeassertInterrupt(uint8_t pin) override;
  // Hands the card's permutation lists of the requester (flags 0x20) and the
  // completer (0x40) to the permutation library; true with its report in
  // text, or false with the error's text. Never throws.
  bool CheckZQT(uint32_t flags, BString* text) override;
  // Programs the card for one run: the exerciser's target and master (with
  // the permutation library and the card report file when the settings ask
  // for them), then the analyzer units.
  void CardSetup() override;

  // The observer's rules for the rule-masking dialog: their name and whether
  // protocolrule.mask.* leaves them on; a rule switched changes the settings
  // only. Need an open session.
  const STvkProtRule GetRule(uint32_t index) const override;
  void SetRule(uint32_t index, bool enable) override;
  // The configuration scan's access: Prepare takes the handle's lock for the
  // whole scan (ConfigAccessFinish gives it back) and sets up requester
  // block and behaviour line 0; ConfigAccess reaches the card's own
  // registers directly and the other devices of its bus through
  // configuration transactions. Both call the library directly.
  bool ConfigAccessPrepare() override;
  bool ConfigAccess(bool write, int bus, const BLocation& location, uint32_t offset,
                    unsigned length, void* data) override;
  // The card's own six base address registers (values, writable bits) as
  // its power-up settings; the command register's bits under mask.
  void BARSetup(uint32_t* values, uint32_t* masks) override;
  bool BARCheck(uint32_t expected, uint32_t mask) override;
  // The analyzer as a watchdog of 10 us completion time, the trace memory
  // started and the card running.
  void MCTSetupRun() override;

 protected:
  // A card of a model of the model table; es_CARDNOTFOUND "Model not found:
  // <model>" otherwise.
  TVKPCIXCard(TVKBase* parent, const BString& model);
  // A card the port scan found; one whose serial number could not be read
  // opens at once.
  TVKPCIXCard(TVKBase* parent, const vx_device_data& record);
  // Holds the handle's lock throughout: stops the units, gives back the
  // display and the resources and closes the session. Never throws.
  ~TVKPCIXCard() override;

  // 0 before the session is open.
  uint32_t GetDataMemSize() override;
  // Memory ranges start and end on the allowable disconnect boundary.
  void CheckMasterRange(const BAddress& range, BErr& errors) override;
  uint32_t GetDataMemAddrMask() const override;
  // Locks the resources of the used units (or gives back those of the
  // others), stops and arms them for the run.
  void CardInit() override;
  // Starts the requester the master set-up programmed; refuses a card whose
  // bus-master enable is off or whose bus is not in PCI-X mode.
  void MasterRun() override;
  // Stops the exerciser and waits for it; one that will not stop is broken
  // (exerciser.break) or reported in the log.
  void MasterStop() override;
  // The analyzer units' stop follows the use flag (their start the armed
  // flag, PcixDriver).
  void PerformanceStop() override;
  void TracememoryStop() override;

  // Opens (or re-checks) the session. An open that fails excludes the card
  // and throws nothing; later failures throw.
  void OpenCard() override;
  bool IsExerciserRunning();

  // The set-up steps of CardSetup. The completer side, then the requester's
  // general settings, behaviours, blocks and bandwidth limit; after the
  // exerciser is programmed, the analyzer's pattern terms and units.
  void TargetSetup();
  void MasterSetup();
  void PatternTermSetup();
  void PerformanceSetup();
  void TracememorySetup();
  void ObserverSetup();
  // The watchdog's counter preload: 10 us of bus clocks, 1333 without a bus speed.
  uint32_t MCTPreload() const;
  // The analyzer units' polls, run while they are armed: the counters into
  // the performance records and the log, a trigger (and the upload of its
  // trace), the violated rules.
  void PerformanceStatus();
  void TracememoryStatus();
  void ObserverStatus();
  // Raises every requester behaviour's delay until the estimated share of
  // the bus meets m_bandwidth.
  void BandwidthCompute();
  // The average of a property over the lines of its behaviour group (lines
  // gets their number) or over the block lines; 0.0 without lines or
  // description.
  double GetRIBehAverage(vx_ribehtype beh, double* lines);
  double GetRIBlkAverage(vx_riblktype blk);
  // The behaviours of the requester and of the completer: one default line
  // each, or the permutation library's groups with the card's lists.
  void RequesterBehSetup();
  void CompleterBehSetup();
  // The master's transfer as requester block lines; offset is the next free
  // line, advanced by each pass.
  void RequesterBlkSetup(const BAddress& transfer);
  void BlockTransferSetup(const BAddress& address, uint32_t size, uint32_t intAddr, uint32_t cmd,
                          bool compare, uint32_t& offset, uint32_t limit);
  void ZQTBlockTransferSetup(const BAddress& address, uint32_t size, uint32_t intAddr, bool write,
                             bool compare, uint32_t& offset, uint32_t limit);
  // The permutation library's fixed settings and the card's lists of a side.
  void ZQTRequesterBlkInit();
  void ZQTRequesterBehInit();
  void ZQTCompleterBehInit();

 private:
  // This card object uses the session of handle (and no other); true when
  // another card object uses it too.
  bool UseSession(int handle);
  // This card object leaves its session; true when it was the last user.
  bool LeaveSession();
  // Steps of OpenCard.
  void InstallDynamicDefinitions(bool contextShared);
  void ReadOnlineLocation();
  // True when this connection holds the resource (locked here if free);
  // else the use flag is cleared and the error thrown.
  bool CheckLock(vx_resourcetype res, const char* name, bool& useFlag);
  // Gives back every reference this connection holds on the resource.
  void ResourceUnlock(vx_resourcetype res);
  // Opens the card report file as the call trace, when zqt.report asks for it.
  void OpenReportFile();
  void CloseReportFile();
  // The library's description of a parameter, asked with the handle's lock; null for none.
  const vx_param_infotype* ParamDescription(vx_paramtype group, uint32_t property);
  // The requester behaviour lines of the first group the description's
  // group mask names, read at line; 0 when it names none.
  uint32_t BehaviourLines(const vx_param_infotype& description, int line);
  // The completer target's four split conditions.
  void SplitConditionSetup();
  // The handler of the behaviour set-ups: an error (kind above 0) puts the
  // card in error, is recorded and thrown on; anything else is dropped.
  void PassOnSetupError(const BErr& e);
  // The card's lists of the permutation groups given, in table order; every
  // list is tried, the failures thrown together.
  void HandOverLists(std::initializer_list<int> groups);
  // The location's bus width and speed to the permutation library, at the
  // lines given.
  void ZQTBusSetup(int widthLine, int speedLine);
  // The permutation report of the groups left on, written by section: the
  // other switches are saved and turned off (their calls from getLine and
  // offLine on), the report is read at reportLine and the switches put back
  // from restoreLine on.
  void WriteZqtSection(std::initializer_list<PcixZqtSwitch> others, int getLine, int offLine,
                       int reportLine, int restoreLine,
                       const std::function<void(const char* report)>& section);
  // The data-compare poll, run while the master or the target is armed.
  void CompareStatus();

  // The observer's identifier of rule index, by a wrapped call.
  vx_obsruletype ObserverRule(int line, const char* text, uint32_t index);
  // Stops the analyzer (plain call); when it will not stop, logs why and
  // takes the trace memory out of the run.
  bool AnalyzerStopped();
  // A failure of the configuration access: the text and the library's last error.
  BErr LibraryError(const char* what) const;
  // The card's own configuration registers, by whole words; a part of a
  // word at the end is read (and merged for a write). False on a failure.
  bool OwnRegisters(bool write, uint32_t offset, unsigned length, uint8_t* data);
  // Waits for the exerciser to stop, 19 checks 2 ms apart, then breaks it;
  // stopWhenDone stops one found stopped. Throws the access's error.
  void AwaitExerciser(bool stopWhenDone);
  // Sleeps on the run clock.
  static void SleepMs(int64_t ms);

  // Both factories, registered with the framework.
  static TVKTestCard* NewFromModel(TVKBase* parent, const BString& model);
  static TVKTestCard* NewFromRecord(TVKBase* parent, const vx_device_data& record);
  static const bool ms_registered;

  const vx_generic_infotype* m_dataMemInfo = nullptr;  // library-owned
  int32_t m_splitErrors = 0;
  int m_session = TVKHandle::kNoCard;  // the handle this object counts as a user of
  // The card report file while CardSetup writes the call trace into it.
  std::unique_ptr<std::ofstream> m_reportFile;
  // Whether a block pass of this set-up ran the permutation library.
  bool m_zqtProgrammed = false;
};
