// The master's transfer as requester block lines: one line per pass, or the
// permutation library's blocks for memory-space passes.
#include <algorithm>
#include <ostream>

#include "permute/zqt_api.h"
#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"
#include "validation/pcix/pcixtables.h"

namespace {

// Memory transfers start and end on the allowable disconnect boundary.
constexpr uint32_t kAdbMask = 128 - 1;
constexpr uint32_t kPassLimit = 256;
// The write pass of a write-read-compare test leaves room for the others.
constexpr uint32_t kCompareWriteLimit = 128;
// The first three are the write commands accepted for memory space and the next three the read
// commands; the I/O pair is fixed and cannot be chosen by a property.
constexpr uint32_t kMemWrite = 7;
constexpr uint32_t kAliasMemWriteBlock = 9;
constexpr uint32_t kMemWriteBlock = 15;
constexpr uint32_t kMemReadDWord = 6;
constexpr uint32_t kAliasMemReadBlock = 8;
constexpr uint32_t kMemReadBlock = 14;
constexpr uint32_t kIoWrite = 3;
constexpr uint32_t kIoRead = 2;

BString Text(const BAddress& address) { return static_cast<BString>(address); }

// The upper half of the data memory holds the transfers: their room.
uint32_t TransferRoom(uint32_t memSize) { return memSize - memSize / 2; }

// A memory transfer of size bytes at transfer starts and ends on the boundary.
void CheckAdb(const BAddress& transfer, uint32_t size, BErr& errors) {
  // Both ends are checked, so one call can report two errors. A start of 0x1040 with size 0x40
  // fails at the start but not at the end, 0x1080.
  BString text;
  if (transfer.Lo() & kAdbMask) {
    text.Format("Start Address (%s) must be on ADB boundary!",
                static_cast<const char*>(Text(transfer)));
    errors.Push(BErr(BErr::es_CARDERROR, text, 0));
  }
  // The low word is enough: 128 divides 2^32, so a carry out of it does not change the bits
  // tested.
  if ((transfer.Lo() + size) & kAdbMask) {
    text.Format("End Address (%s) must be on ADB boundary!",
                static_cast<const char*>(Text(transfer + size)));
    errors.Push(BErr(BErr::es_CARDERROR, text, 0));
  }
}

}  // namespace

// Applies the same cut to the available room as RequesterBlkSetup, so the end tested is the one
// that would be programmed. Errors are collected for the caller, not thrown, and other address
// spaces pass without a check.
void TVKPCIXCard::CheckMasterRange(const BAddress& range, BErr& errors) {
  if (range.Space() != BAddress::as_MEM) return;
  const uint32_t memSize = GetDataMemSize();
  CheckAdb(range, std::min(range.Size(), TransferRoom(memSize)), errors);
}

void TVKPCIXCard::RequesterBlkSetup(const BAddress& transfer) {
  BErr::DbgPrint("Entering RequesterBlkSetup: %s\n", static_cast<const char*>(Text(transfer)));
  const bool compare = m_masterMode == mm_WRC;
  RequireOpen(3599);
  const uint32_t memSize = GetDataMemSize();
  const uint32_t room = TransferRoom(memSize);
  // With 0x100000 bytes of data memory, room and base are both 0x80000. A longer transfer is cut
  // to the room, and an odd memory size gives the extra byte to the upper half.
  const uint32_t base = memSize - room;
  const uint32_t size = std::min(transfer.Size(), room);
  uint32_t writeCmd = m_prop[pMasterBlockCmdWrite];
  uint32_t readCmd = m_prop[pMasterBlockCmdRead];
  bool useZqt = false;

  switch (transfer.Space()) {
    case BAddress::as_MEM: {
      BErr errors;
      CheckAdb(transfer, size, errors);
      // Thrown before any block line is programmed, carrying both boundary errors if both ends are
      // off.
      if (errors) throw errors;
      // Set only in this case, so an I/O transfer uses plain lines even when pUseZqt is on.
      useZqt = m_prop[pUseZqt];
      std::ostream& log = m_log.GetOStream();
      if (writeCmd != kMemWrite && writeCmd != kAliasMemWriteBlock && writeCmd != kMemWriteBlock) {
        log << "Invalid Memory Write command (" << std::dec << writeCmd << "); "
            << "overriding selection with mem_write (" << kMemWriteBlock << ")." << std::endl;
        writeCmd = kMemWriteBlock;
        // The replacement is stored back, so later readers of the property see the command really
        // used.
        m_prop[pMasterBlockCmdWrite] = writeCmd;
      }
      if (readCmd != kMemReadDWord && readCmd != kAliasMemReadBlock && readCmd != kMemReadBlock) {
        log << "Invalid Memory Read command (" << std::dec << readCmd << "); "
            << "overriding selection with mem_read (" << kMemReadBlock << ")." << std::endl;
        readCmd = kMemReadBlock;
        m_prop[pMasterBlockCmdRead] = readCmd;
      }
      break;
    }
    case BAddress::as_IO:
      writeCmd = kIoWrite;
      readCmd = kIoRead;
      break;
    default: {
      const BErr error(BErr::es_CARDERROR, "Invalid address space for test", 0);
      m_err.Push(error);
      throw error;
    }
  }

  const uint32_t limit = compare ? kCompareWriteLimit : kPassLimit;
  if (useZqt) {
    Wrapped(3688, "VornXZqtGenSet (m_handle, VXZQT_GEN_USE_RIBLK, VX_YES)",
            [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, VX_YES); });
    ZQTRequesterBlkInit();
  }
  // The next free block line, carried from pass to pass: BlockTransferSetup takes it by reference
  // and moves it on by one, so each pass starts where the one before stopped.
  uint32_t offset = 0;
  if (m_masterMode == mm_WRITE || compare) {
    if (useZqt) {
      ZQTBlockTransferSetup(transfer, size, base, true, false, offset, limit);
    } else {
      BlockTransferSetup(transfer, size, base, writeCmd, false, offset, limit);
    }
  }
  if (m_masterMode == mm_READ || compare) {
    // In a compare test the library permutes one half of each pair: a permuted write is checked by
    // a plain read here, and below a plain write by a permuted read. The library branch here
    // therefore serves read-only tests.
    if (useZqt && !compare) {
      ZQTBlockTransferSetup(transfer, size, base, false, compare, offset, kPassLimit);
    } else {
      BlockTransferSetup(transfer, size, base, readCmd, compare, offset, kPassLimit);
    }
  }
  if (compare) {
    // The second pair ends at the top of the data memory.
    const uint32_t base2 = size < room ? base + (room - size) : base;
    // With room and base at 0x80000 and a size of 0x1000, base2 is 0xFF000 and the data ends at
    // 0x100000. A transfer that fills the room leaves base2 equal to base.
    BlockTransferSetup(transfer, size, base2, writeCmd, false, offset, kPassLimit);
    if (useZqt) {
      ZQTBlockTransferSetup(transfer, size, base2, false, true, offset, kPassLimit);
    } else {
      BlockTransferSetup(transfer, size, base2, readCmd, true, offset, kPassLimit);
    }
  }
  // For plain lines offset is now the count, 1 for a write or read test and 4 for a compare test.
  if (!useZqt) {
    // The permutation library counts the lines it programs; plain lines are counted here.
    Wrapped(3718, "VornXRIGenSet(m_handle, VX_RIGEN_NUMBLK, offset)",
            [offset](int h) { return VornXRIGenSet(h, VX_RIGEN_NUMBLK, offset); });
  }
  // Set last, so a setup that throws does not arm the master; BandwidthCompute depends on this
  // flag.
  m_unitArmed[u_MASTER] = true;
}

void TVKPCIXCard::BlockTransferSetup(const BAddress& address, uint32_t size, uint32_t intAddr,
                                     uint32_t cmd, bool compare, uint32_t& offset, uint32_t limit) {
  if (offset >= limit) throw Assertion("offset < limit", 4033);
  BErr::DbgPrint("Entering BlockTransferSetup( %s, %lu, %lx\\h, %lx\\h, %d, %lx\\h, %lu )\n",
                 static_cast<const char*>(Text(address)), static_cast<unsigned long>(size),
                 static_cast<unsigned long>(intAddr), static_cast<unsigned long>(cmd),
                 compare ? 1 : 0, static_cast<unsigned long>(offset),
                 static_cast<unsigned long>(limit));
  // A copy, so that all the calls address the same line whatever happens to offset.
  const uint32_t line = offset;
  auto set = [&](int at, const char* text, vx_riblktype prop, uint32_t value) {
    Wrapped(at, text, [&](int h) { return VornXRIBlockSet(h, line, prop, value); });
  };
  set(4048, "VornXRIBlockSet(m_handle, offset, VX_RIBLK_DATACMP, doCompare)", VX_RIBLK_DATACMP,
      compare ? 1 : 0);
  set(4051, "VornXRIBlockSet(m_handle, offset, VX_RIBLK_BUSADDR_LO, address.Lo())",
      VX_RIBLK_BUSADDR_LO, address.Lo());
  set(4052, "VornXRIBlockSet(m_handle, offset, VX_RIBLK_BUSADDR_HI, address.Hi())",
      VX_RIBLK_BUSADDR_HI, address.Hi());
  set(4054, "VornXRIBlockSet(m_handle, offset, VX_RIBLK_BUSCMD, cmd)", VX_RIBLK_BUSCMD, cmd);
  set(4057,
      "VornXRIBlockSet(m_handle, offset, VX_RIBLK_INTADDR, GetIntAddr(busaddress, intAddr, 0) )",
      VX_RIBLK_INTADDR, GetIntAddr(address.Lo(), intAddr, 0));
  set(4059, "VornXRIBlockSet(m_handle, offset, VX_RIBLK_NUMBYTES, byteSize)", VX_RIBLK_NUMBYTES,
      size);
  set(4060, "VornXRIBlockSet(m_handle, offset, VX_RIBLK_COMPLETION, VX_TRUE)", VX_RIBLK_COMPLETION,
      VX_TRUE);
  // Advanced only after every property was accepted; a call that throws leaves offset at the
  // unfinished line.
  ++offset;
  // The trace shows intAddr as passed in, not the value GetIntAddr derived from it for the card.
  if (!m_trace) return;
  *m_trace << kReportSectionLine << std::endl
           << " Block Transfer at address: " << address << std::endl
           << "                      size: " << size << std::endl
           << "                   command: " << cmd << std::endl
           << "                   compare: " << (compare ? 1 : 0) << std::endl
           << "          internal address: " << intAddr << std::endl
           << std::endl;
}
