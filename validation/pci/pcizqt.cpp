// The card's permutation (ZQT) settings: the check before a run and the
// variation lists handed to the permutation library.
#include "platform/permlibp/permlibp.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/include/pcicard.h"
#include "validation/pci/pciheader.h"
#include "validation/pci/tvkzqtguard.h"

namespace {

// Bits of CheckZQT's flags argument. They combine: 0x60 checks master and target in one call.
constexpr uint32_t kCheckMaster = 0x20;
constexpr uint32_t kCheckTarget = 0x40;
// The division is cut to whole megahertz, so 66666666 Hz is passed on as 66 and 33333333 Hz as 33.
constexpr double kHzPerMHz = 1000000.0;
// The fixed permutation settings of an attribute group: page, then these two.
constexpr uint32_t kAttrSetting1 = 8000;
// Both attribute setups write these two values to settings 1 and 2; setting 0 takes the attribute
// page.
constexpr uint32_t kAttrSetting2 = 1;

// A variation list and the library's identifier for it.
struct Variation {
  const char* key;
  uint32_t id;
};
struct BlockVariation {
  const char* key;
  bzqt_blkvartype id;
};
// clang-format off
constexpr Variation kMasterLists[] = {
    {pZqtMasterAttrWaitsList, 1},     {pZqtMasterAttrLastList, 2},    {pZqtMasterAttrRreqList, 3},
    {pZqtMasterAttrDperrList, 4},     {pZqtMasterAttrDserrList, 5},   {pZqtMasterAttrAperrList, 6},
    {pZqtMasterAttrDwpList, 7},       {pZqtMasterAttrAwpList, 8},     {pZqtMasterAttrWaitmodeList, 9},
    {pZqtMasterAttrStepmodeList, 10}, {pZqtMasterAttrStepsList, 12},  {pZqtMasterAttrTrybackList, 13},
    {pZqtMasterAttrDelayList, 14},    {pZqtMasterAttrReq64List, 15},  {pZqtMasterAttrAwp64List, 16},
    {pZqtMasterAttrDacwpList, 17},    {pZqtMasterAttrDacwp64List, 18}, {pZqtMasterAttrDacperrList, 19},
    {pZqtMasterAttrDwp64List, 20},    {pZqtMasterAttrResumedelayList, 23},
};
// The order of the rows does not matter, since each carries its own identifier. TargetZQTDefault
// names the same keys in a list of its own, so a new row has to be added there too. The master
// table above serves both its setup and its defaults.
constexpr Variation kTargetLists[] = {
    {pZqtTargetAttrAck64List, 7}, {pZqtTargetAttrAperrList, 5}, {pZqtTargetAttrDacperrList, 8},
    {pZqtTargetAttrDperrList, 3}, {pZqtTargetAttrDserrList, 4}, {pZqtTargetAttrTermList, 1},
    {pZqtTargetAttrWaitsList, 2}, {pZqtTargetAttrWpList, 6},    {pZqtTargetAttrWp64List, 9},
};
// These lists are passed to the library together with the algorithm from pZqtMasterBlockAlg,
// unlike the attribute lists, which pass 0.
constexpr BlockVariation kBlockLists[] = {
    {pZqtMasterBlockSizeList, BZQT_BLK_SIZE},   {pZqtMasterBlockBytenList, BZQT_BLK_BYTEN},
    {pZqtMasterBlockCmdsList, BZQT_BLK_CMDS},   {pZqtMasterBlockAlignList, BZQT_BLK_ALIGN},
};
// clang-format on

}  // namespace

// Returns whether the settings hold and, if text is given, fills it with the library's report or
// the error. Errors raised while the settings are checked end here as false and do not reach the
// caller. Without pUseZqt only the master tests are checked, and only if asked for.
bool TVKPCICard::CheckZQT(uint32_t flags, BString* text) {
  bool result = true;
  BErr collected;
  if (!m_prop[pUseZqt]) {
    if (text) *text = "ZQT not configured";
    return !(flags & kCheckMaster) || CheckMasterTests(text);
  }
  // Declared outside the try block, so it lives until the method returns, past the handler as
  // well. It gets the handle before the first permutation call is made.
  TVKZqtGuard guard;
  try {
    // The settings may name another model than the one now open. OpenCard can return without an
    // open card, which is why the assertion follows.
    if (!BString::StrIEq(m_prop[pCardModel], m_device.model)) OpenCard();
    AssertOpen(__LINE__);
    {
      TVKHandle::Guard held(m_handle);
      guard.Init(held.Value());
    }
    // An offline card has no real bus, so the library is told the width and speed that OpenCard
    // took from the port flags.
    if (IsOfflineMode()) {
      PCI_GUARDED(VornZqtGenPropSet(handle, BZQT_GEN_BUSWIDTH, m_location.BusWidth()));
      PCI_GUARDED(VornZqtGenPropSet(handle, BZQT_GEN_BUSSPEED,
                                    static_cast<uint32_t>(m_location.BusSpeed() / kHzPerMHz)));
    }
    PCI_GUARDED(VornZqtReportPropDefaultSet(handle));
    const bool master = flags & kCheckMaster;
    if (master) {
      CreateDefaultPropIfNotExists(pMasterAttrpageMemory);
      // The memory page comes first and the I/O page stands in when it is 0. The result stays in
      // m_attrPage, which the attribute setup called next and MasterZQTBlockSetup both use, so it
      // has to be set before either.
      m_attrPage = m_prop[pMasterAttrpageMemory];
      if (m_attrPage == 0) {
        CreateDefaultPropIfNotExists(pMasterAttrpageIo);
        m_attrPage = m_prop[pMasterAttrpageIo];
      }
      MasterZQTAttributeSetup();
    }
    // Each report option is written both when wanted and when not, so the report covers just the
    // sides named in flags. The block parts stay off in every case.
    PCI_GUARDED(VornZqtReportPropSet(handle, BZQT_REP_MA, master ? BZQT_REP_ON : 0));
    PCI_GUARDED(VornZqtReportPropSet(handle, BZQT_REP_MACONTENT, master ? BZQT_REP_ALL : 0));
    PCI_GUARDED(VornZqtReportPropSet(handle, BZQT_REP_BLOCKCONTENT, 0));
    PCI_GUARDED(VornZqtReportPropSet(handle, BZQT_REP_BLK, 0));
    const bool target = flags & kCheckTarget;
    if (target) TargetZQTAttributeSetup();
    PCI_GUARDED(VornZqtReportPropSet(handle, BZQT_REP_TA, target ? BZQT_REP_ON : 0));
    PCI_GUARDED(VornZqtReportPropSet(handle, BZQT_REP_TACONTENT, target ? BZQT_REP_ALL : 0));
    const char* report = nullptr;
    PCI_COLLECTING(collected, VornZqtReportWrite(handle, &report));
    if (collected) throw collected;
    if (text) *text = report;
  } catch (const BErr& e) {
    // An exception that carries no error leaves the result true.
    if (e) {
      result = false;
      if (text) *text = e.GetErrorText();
    }
  }
  // CheckMasterTests stands on the left of && so that it runs even after a failed permutation
  // check. The other way round a false result would skip it.
  if (flags & kCheckMaster) result = CheckMasterTests(text) && result;
  return result;
}

// Initialises the master attributes, loads defaults and then lays the configured values over them;
// defaults loaded later would wipe those out. Errors from single settings are gathered and thrown
// together at the end, so one check can show several bad lists. Needs m_attrPage to be set.
void TVKPCICard::MasterZQTAttributeSetup() {
  BErr errors;
  PCI_GUARDED(VornZqtMAttrInit(handle));
  PCI_GUARDED(VornZqtMAttrPermPropDefaultSet(handle));
  PCI_COLLECTING(errors, VornZqtMAttrPermPropSet(handle, 0, m_attrPage));
  PCI_COLLECTING(errors, VornZqtMAttrPermPropSet(handle, 1, kAttrSetting1));
  PCI_COLLECTING(errors, VornZqtMAttrPermPropSet(handle, 2, kAttrSetting2));
  PCI_GUARDED(VornZqtMAttrVariationDefaultSet(handle));
  for (const Variation& list : kMasterLists) {
    const BString value = m_prop[list.key];
    PCI_COLLECTING(errors, [&] {
      const b_errtype rc = VornZqtMAttrVariationSet(handle, list.id, value, 0);
      // An attribute that the library says cannot be varied is no error, so its list is passed
      // over. Other codes are collected.
      return rc == BZQT_ERR_NOT_VARIABLE ? B_OK : rc;
    }());
  }
  if (errors) throw errors;
}

// Works like the master's setup, but reads its page straight from pTargetAttrpage and leaves
// m_attrPage, which belongs to the master, untouched.
void TVKPCICard::TargetZQTAttributeSetup() {
  BErr errors;
  PCI_GUARDED(VornZqtTAttrInit(handle));
  PCI_GUARDED(VornZqtTAttrPermPropDefaultSet(handle));
  const uint32_t page = m_prop[pTargetAttrpage];
  PCI_COLLECTING(errors, VornZqtTAttrPermPropSet(handle, 0, page));
  PCI_COLLECTING(errors, VornZqtTAttrPermPropSet(handle, 1, kAttrSetting1));
  PCI_COLLECTING(errors, VornZqtTAttrPermPropSet(handle, 2, kAttrSetting2));
  PCI_GUARDED(VornZqtTAttrVariationDefaultSet(handle));
  for (const Variation& list : kTargetLists) {
    const BString value = m_prop[list.key];
    PCI_COLLECTING(errors, [&] {
      const b_errtype rc = VornZqtTAttrVariationSet(handle, list.id, value, 0);
      return rc == BZQT_ERR_NOT_VARIABLE ? B_OK : rc;
    }());
  }
  if (errors) throw errors;
}

// Prepares the block permutations from the attribute page chosen in CheckZQT and the card's cache
// line setting. Unlike the attribute setups it does not gather errors over the lists.
void TVKPCICard::MasterZQTBlockSetup() {
  uint32_t value = 0;
  PCI_GUARDED(VornConfRegGet(handle, pciheader::kCacheLine, &value));
  // Only the low byte of the register holds the cache line size: a reading of 0x2008 gives 8.
  const uint32_t cacheLine = value & 0xFF;
  PCI_GUARDED(VornZqtBlockInit(handle));
  PCI_GUARDED(VornZqtBlockPermPropDefaultSet(handle));
  PCI_GUARDED(VornZqtBlockPermPropSet(handle, BZQT_BLK_ATTRPAGE, m_attrPage));
  PCI_GUARDED(VornZqtBlockPermPropSet(handle, BZQT_BLK_PAGENUM, BZQT_BLK_APPEND));
  PCI_GUARDED(VornZqtBlockPermPropSet(handle, BZQT_BLK_FILLGAPS, 1));
  PCI_GUARDED(VornZqtBlockPermPropSet(handle, BZQT_BLK_CACHELINE, cacheLine));
  PCI_GUARDED(VornZqtBlockVariationDefaultSet(handle));
  const uint32_t alg = m_prop[pZqtMasterBlockAlg];
  for (const BlockVariation& list : kBlockLists) {
    const BString text = m_prop[list.key];
    PCI_GUARDED(VornZqtBlockVariationSet(handle, list.id, text, alg));
  }
}

// Gives each master permutation property a value before the setups read it. Only missing ones are
// created, so configured lists survive. Nothing is created when permutations are off or the master
// is not in use.
void TVKPCICard::MasterZQTDefault() {
  if (!m_prop[pUseZqt] || !m_useUnit[u_MASTER]) return;
  for (const char* key :
       {pZqtMasterBlockSizeList, pZqtMasterBlockAlg, pZqtMasterBlockBytenList,
        pZqtMasterBlockCmdsList, pZqtMasterBlockAlignList, pZqtMasterBlockReport}) {
    CreateDefaultPropIfNotExists(key);
  }
  for (const Variation& list : kMasterLists) CreateDefaultPropIfNotExists(list.key);
  CreateDefaultPropIfNotExists(pZqtMasterAttrReport);
}

// The target's counterpart, under the same two conditions. It covers the nine lists in
// kTargetLists and the report setting.
void TVKPCICard::TargetZQTDefault() {
  if (!m_prop[pUseZqt] || !m_useUnit[u_TARGET]) return;
  for (const char* key : {pZqtTargetAttrTermList, pZqtTargetAttrWaitsList, pZqtTargetAttrDperrList,
                          pZqtTargetAttrDserrList, pZqtTargetAttrAperrList, pZqtTargetAttrWpList,
                          pZqtTargetAttrAck64List, pZqtTargetAttrWp64List,
                          pZqtTargetAttrDacperrList, pZqtTargetAttrReport}) {
    CreateDefaultPropIfNotExists(key);
  }
}
