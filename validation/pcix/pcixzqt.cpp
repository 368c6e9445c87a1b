// The driver's side of the permutation library: the fixed settings and the
// card's variation lists of each group, the permuted block pass, and the
// check the validation GUI offers.
#include <ostream>

#include "permute/zqt_api.h"
#include "permute/zqt_parts.h"
#include "permute/zqt_report.h"
#include "permute/zqt_results.h"
#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"
#include "validation/pcix/pcixtables.h"

namespace {

// What CheckZQT's flags select.
constexpr uint32_t kCheckRequester = 0x20;
// The flags are separate bits and can be combined: 0x60 checks both sides, while 0x20 alone checks
// the requester with the completer's groups switched off.
constexpr uint32_t kCheckCompleter = 0x40;
// The block CheckZQT has the requester's lists computed for.
constexpr uint32_t kCheckBlockSize = 0x80000;

using ListSet = vx_errtype (*)(int handle, uint32_t id, const char* text);

// The list call of a permutation group's lists.
ListSet ListSetOf(uint32_t group) {
  // A group without a case gives null, and HandOverLists then skips its rows without an error, so
  // a new list group needs its case here.
  switch (group) {
    case VX_PARAM_ZQT_RIBLK:
      return &VornXZqtRIBlkListSet;
    case VX_PARAM_ZQT_RIBEH:
      return &VornXZqtRIBehListSet;
    case VX_PARAM_ZQT_RTBEH:
      return &VornXZqtRTBehListSet;
    case VX_PARAM_ZQT_CIBEH:
      return &VornXZqtCIBehListSet;
    case VX_PARAM_ZQT_CTBEH:
      return &VornXZqtCTBehListSet;
    default:
      return nullptr;
  }
}

}  // namespace

// Goes through the whole definition table once for each group and passes on the current text of
// every matching property. Refusals are collected and thrown together at the end, so one bad list
// does not hide the others, and the lists after it are still set.
void TVKPCIXCard::HandOverLists(std::initializer_list<int> groups) {
  BErr errors;
  for (int group : groups) {
    const ListSet set = ListSetOf(static_cast<uint32_t>(group));
    for (const PropDefEntry& entry : kPcixDynamicDefs) {
      if (entry.paramGroup != static_cast<uint32_t>(group) || !set) continue;
      // The property is read before the guard is taken, so the handle is held just for the list
      // call and the fetch of its error text, which thus belongs to this call.
      const BString text = m_prop[entry.key];
      TVKHandle::Guard guard(m_handle);
      const vx_errtype r = set(guard.Value(), entry.entryProp, text);
      // The card library's own refusals inside the list call are passed over.
      if (r == VX_OK || r == VX_ERR_PARAM_NOT_FOUND) continue;
      const char* last = VornXLastErrorStringGet(guard.Value());
      const BErr error(BErr::es_CARDERROR, last ? last : "", 0);
      error.DbgPrint();
      errors.Push(error);
    }
  }
  if (errors) {
    errors.DbgPrint();
    throw errors;
  }
}

// The defaults come first because they would overwrite the settings after them. What differs
// between transfers, such as direction, address and size, is left to ZQTBlockTransferSetup, so
// this has to run before it.
void TVKPCIXCard::ZQTRequesterBlkInit() {
  Wrapped(3927, "VornXZqtRIBlkPermDefaultSet(m_handle)",
          [](int h) { return VornXZqtRIBlkPermDefaultSet(h); });
  Wrapped(3929, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_FILLGAPS, VX_YES)",
          [](int h) { return VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_FILLGAPS, VX_YES); });
  Wrapped(3931,
          "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_RESOURCE, VX_RIBLK_RESOURCE_DATAMEM)",
          [](int h) {
            return VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_RESOURCE, VX_RIBLK_RESOURCE_DATAMEM);
          });
  Wrapped(3932, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_FIRSTPERM, 1UL)",
          [](int h) { return VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_FIRSTPERM, 1); });
  HandOverLists({VX_PARAM_ZQT_RIBLK});
}

// Both groups get their defaults before any list is handed over, since a later default call could
// undo the lists.
void TVKPCIXCard::ZQTRequesterBehInit() {
  Wrapped(3957, "VornXZqtRIBehPermDefaultSet(m_handle)",
          [](int h) { return VornXZqtRIBehPermDefaultSet(h); });
  Wrapped(3958, "VornXZqtRTBehPermDefaultSet(m_handle)",
          [](int h) { return VornXZqtRTBehPermDefaultSet(h); });
  HandOverLists({VX_PARAM_ZQT_RIBEH, VX_PARAM_ZQT_RTBEH});
}

void TVKPCIXCard::ZQTCompleterBehInit() { HandOverLists({VX_PARAM_ZQT_CIBEH, VX_PARAM_ZQT_CTBEH}); }

// The two callers pass their own numbers for the calls, 2071 and 2072 from CardSetup, 1282 and
// 1284 from CheckZQT, so that a failure can be told apart by where it arose.
void TVKPCIXCard::ZQTBusSetup(int widthLine, int speedLine) {
  const auto width = static_cast<uint32_t>(m_location.BusWidth());
  const auto speed = static_cast<uint32_t>(m_location.BusSpeed());
  Wrapped(widthLine,
          "VornXZqtGenSet(m_handle, VXZQT_GEN_BUSWIDTH, (vx_int32) m_location.BusWidth())",
          [&](int h) { return VornXZqtGenSet(h, VXZQT_GEN_BUSWIDTH, width); });
  Wrapped(speedLine,
          "VornXZqtGenSet(m_handle, VXZQT_GEN_BUSSPEED, (vx_int32) (m_location.BusSpeed()))",
          [&](int h) { return VornXZqtGenSet(h, VXZQT_GEN_BUSSPEED, speed); });
}

// Programs one permuted pass over the part of the block from offset up to limit, then moves offset
// on by the size the library reports. A caller can repeat it for the rest of the block, but must
// stop once offset reaches limit.
void TVKPCIXCard::ZQTBlockTransferSetup(const BAddress& address, uint32_t size, uint32_t intAddr,
                                        bool write, bool compare, uint32_t& offset,
                                        uint32_t limit) {
  // Refuses an empty range, and also keeps the unsigned limit - offset below from wrapping to a
  // huge size.
  if (!(limit > offset)) throw Assertion("limit > offset", 4093);
  BErr::DbgPrint("Entering ZQTBlockTransferSetup( %s, %lu, %lx\\h, %d, %d, %lx\\h, %lu )\n",
                 static_cast<const char*>(static_cast<BString>(address)),
                 static_cast<unsigned long>(size), static_cast<unsigned long>(intAddr),
                 write ? 1 : 0, compare ? 1 : 0, static_cast<unsigned long>(offset),
                 static_cast<unsigned long>(limit));
  // A write wins over compare: with both set the direction is WRITE. The compare flag only chooses
  // between READCOMPARE and READ.
  const uint32_t direction = write     ? VXZQT_RIBLKPERM_DIRECTION_WRITE
                             : compare ? VXZQT_RIBLKPERM_DIRECTION_READCOMPARE
                                       : VXZQT_RIBLKPERM_DIRECTION_READ;
  // BLOCKSIZE gets the full size in each pass; STARTOFFSET and SIZELIMIT cut out the part. With
  // offset 0x1000 and limit 0x4000 the size limit is 0x3000.
  auto set = [this](int line, const char* text, uint32_t id, uint32_t value) {
    Wrapped(line, text, [&](int h) { return VornXZqtRIBlkPermSet(h, id, value); });
  };
  set(4120, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_DIRECTION, direction)",
      VXZQT_RIBLKPERM_DIRECTION, direction);
  set(4121, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_BUSADDR_LO, address.Lo())",
      VXZQT_RIBLKPERM_BUSADDR_LO, address.Lo());
  set(4122, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_BUSADDR_HI, address.Hi())",
      VXZQT_RIBLKPERM_BUSADDR_HI, address.Hi());
  set(4124, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_INTADDR, intAddr)",
      VXZQT_RIBLKPERM_INTADDR, intAddr);
  set(4126, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_BLOCKSIZE, byteSize)",
      VXZQT_RIBLKPERM_BLOCKSIZE, size);
  set(4128, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_STARTOFFSET, offset)",
      VXZQT_RIBLKPERM_STARTOFFSET, offset);
  set(4129, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_SIZELIMIT, limit-offset)",
      VXZQT_RIBLKPERM_SIZELIMIT, limit - offset);
  // Must follow all the settings above, and the result read below belongs to this programming.
  Wrapped(4131, "VornXZqtProg(m_handle)", [](int h) { return VornXZqtProg(h); });
  // Tells CardSetup, which clears the flag before the unit set-ups, that it need not program the
  // permutations once more itself.
  m_zqtProgrammed = true;
  uint32_t val = 0;
  Wrapped(4134, "VornXZqtRIBlkResultGet (m_handle, VXZQT_RIBLKRES_ACTUALSIZE, &val)",
          [&](int h) { return VornXZqtRIBlkResultGet(h, VXZQT_RIBLKRES_ACTUALSIZE, &val); });
  // The pass may cover less than was allowed: from offset 0x1000, an actual size of 0x2000 gives
  // 0x3000, leaving 0x1000 up to a limit of 0x4000. This comes before the trace test, so the
  // caller's offset moves on with or without a report.
  offset += val;
  if (!m_trace) return;
  WriteZqtSection({kZqtRIBeh, kZqtRTBeh, kZqtCIBeh, kZqtCTBeh}, 4141, 4146, 4152, 4164,
                  [&](const char* report) {
                    *m_trace << " ZQT   Transfer at address: " << address << std::endl
                             << "                      size: " << size << std::endl
                             << "                   compare: " << (compare ? 1 : 0) << std::endl
                             << "          internal address: " << intAddr << std::endl
                             << report << std::endl
                             << std::endl;
                  });
}

// Sets the library up for the sides chosen in flags, has it write its report into text, and adds
// the master tests for the requester. The group switches and bus settings stay in the library
// afterwards, which is why CardSetup sets them anew. Callers that want only the verdict may pass a
// null text.
bool TVKPCIXCard::CheckZQT(uint32_t flags, BString* text) {
  bool result = true;
  if (!static_cast<bool>(m_prop[pUseZqt])) {
    if (text) *text = "ZQT not configured";
    return !(flags & kCheckRequester) || CheckMasterTests(text);
  }
  auto gen = [this](int line, const char* callText, uint32_t id, uint32_t value) {
    Wrapped(line, callText, [&](int h) { return VornXZqtGenSet(h, id, value); });
  };
  try {
    // The card is opened again when the configured model differs from that of the device in use;
    // otherwise the check would describe the old model.
    if (BString::StrICmp(m_prop[pCardModel], m_device.model, true) != 0) OpenCard();
    RequireOpen(1279);
    ZQTBusSetup(1282, 1284);
    Wrapped(1286, "VornXZqtReportDefaultSet(m_handle)",
            [](int h) { return VornXZqtReportDefaultSet(h); });
    if (flags & kCheckRequester) {
      gen(1290, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBLK, VX_YES)", VXZQT_GEN_USE_RIBLK,
          VX_YES);
      gen(1291, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBEH, VX_YES)", VXZQT_GEN_USE_RIBEH,
          VX_YES);
      gen(1292, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RTBEH, VX_YES)", VXZQT_GEN_USE_RTBEH,
          VX_YES);
      ZQTRequesterBehInit();
      ZQTRequesterBlkInit();
      // Has to come after ZQTRequesterBlkInit, whose default call would replace it. The same holds
      // for the direction below, a combined write, read and compare that the real transfers do not
      // use.
      Wrapped(1295, "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_BLOCKSIZE, 0x80000)",
              [](int h) {
                return VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_BLOCKSIZE, kCheckBlockSize);
              });
      Wrapped(1297,
              "VornXZqtRIBlkPermSet(m_handle, VXZQT_RIBLKPERM_DIRECTION, "
              "VXZQT_RIBLKPERM_DIRECTION_WRITEREADCOMPARE)",
              [](int h) {
                return VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_DIRECTION,
                                            VXZQT_RIBLKPERM_DIRECTION_WRITEREADCOMPARE);
              });
    } else {
      // Switched off explicitly, since an earlier check or card set-up may have left these groups
      // on and they would then enter the report.
      gen(1301, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBLK, VX_NO)", VXZQT_GEN_USE_RIBLK, VX_NO);
      gen(1302, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBEH, VX_NO)", VXZQT_GEN_USE_RIBEH, VX_NO);
      gen(1303, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RTBEH, VX_NO)", VXZQT_GEN_USE_RTBEH, VX_NO);
    }
    if (flags & kCheckCompleter) {
      gen(1308, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CIBEH, VX_YES)", VXZQT_GEN_USE_CIBEH,
          VX_YES);
      gen(1309, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CTBEH, VX_YES)", VXZQT_GEN_USE_CTBEH,
          VX_YES);
      ZQTCompleterBehInit();
    } else {
      gen(1314, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CIBEH, VX_NO)", VXZQT_GEN_USE_CIBEH, VX_NO);
      gen(1315, "VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CTBEH, VX_NO)", VXZQT_GEN_USE_CTBEH, VX_NO);
    }
    // Starts as null and is tested again below, so a report call that succeeds without giving a
    // text yields an empty string.
    char* report = nullptr;
    {
      TVKHandle::Guard guard(m_handle);
      if (VornXZqtReportWrite(guard.Value(), &report) != VX_OK) {
        const char* last = VornXLastErrorStringGet(guard.Value());
        const BErr error(BErr::es_CARDERROR, last ? last : "", 0);
        error.DbgPrint();
        throw error;
      }
    }
    if (text) *text = report ? report : "";
  } catch (const BErr& e) {
    // Only a code above es_OK fails the check; anything else caught here leaves the result true
    // and the text as it was.
    if (e() > BErr::es_OK) {
      result = false;
      if (text) *text = e.GetErrorText();
    }
  }
  // CheckMasterTests stands first so that it runs even when the permutation check has failed; with
  // the operands swapped, the && would skip it.
  if (flags & kCheckRequester) result = CheckMasterTests(text) && result;
  return result;
}
