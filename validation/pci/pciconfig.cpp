// Configuration access through the card's master (the configuration scan)
// and where the card's target decoder sits (the CPU tests).
#include <algorithm>
#include <cstring>

#include "validation/core/include/propkeys.h"
#include "validation/pci/include/pcicard.h"
#include "validation/pci/pciheader.h"

namespace {

// The status bits a configuration access clears before and after a piece.
constexpr uint32_t kAccessStatus =
    B_STATUS_OWN_CONFIG | B_STATUS_MASTER_ABORT | B_STATUS_MASTER_BUSY;
constexpr uint32_t kHeaderBytes = 256;
constexpr int kBusyReads = 20;
// The address-stepping clocks of a configuration access's attribute line.
constexpr uint32_t kConfigSteps = 4;

// A code of the code-throwing blocks.
void ThrowCode(b_errtype rc) {
  // Throws the bare library code rather than a BErr, so the callers' second catch can tell it
  // apart and add the library's error string.
  if (rc != B_OK) throw rc;
}

// The configuration address of a device: type 0 on the card's own bus,
// type 1 behind a bridge.
uint32_t ConfigAddress(int ownBus, const BLocation& location) {
  if (location.Bus() == ownBus) {
    // Type 0 selects the device by a single address bit: device 0 is bit 11, device 20 is bit 31.
    // Device 3, function 1 gives 0x4000 | 0x100 = 0x4100. The register bits stay 0 for the caller
    // to fill in.
    return uint32_t{1} << (location.Device() + 11) | uint32_t{location.Function()} << 8;
  }
  // Type 1 carries the numbers themselves, and bit 0 marks the type. Bus 2, device 3, function 1
  // gives 0x20000 | 0x1800 | 0x100 | 1 = 0x21901.
  return static_cast<uint32_t>(location.Bus() & 0xFF) << 16 | uint32_t{location.Device()} << 11 |
         uint32_t{location.Function()} << 8 | 1;
}

}  // namespace

// Sets up once what all accesses of a scan share: single repeat, the attribute page and the block
// properties that stay 0. ConfigAccess then programs only the command, size, addresses and byte
// enables of each piece, so it depends on this call having come first.
bool TVKPCICard::ConfigAccessPrepare() {
  m_handle.Lock();
  const int handle = m_handle.ConstHandle();
  try {
    uint32_t enabled = 0;
    ThrowCode(VornMasterGenPropGet(handle, B_MGEN_MASTERENABLE, &enabled));
    // Checked before any setting is changed, since the accesses are run by the card's own master.
    if (!enabled) {
      throw BErr(BErr::es_CARDERROR,
                 "Cannot perform config scan, because master not enabled in config space", 0);
    }
    ThrowCode(VornMasterGenPropSet(handle, B_MGEN_REPEATMODE, B_REPEATMODE_SINGLE));
    ThrowCode(VornMasterGenPropSet(handle, B_MGEN_ATTRMODE, B_ATTRMODE_PAGE));
    // Page 0 stands for "none chosen yet": a page picked earlier is kept, else the I/O page
    // property is used, and page 1 if that is 0 too.
    if (m_attrPage == 0) {
      m_attrPage = m_prop[pMasterAttrpageIo];
      if (m_attrPage == 0) m_attrPage = 1;
    }
    ThrowCode(VornMasterBlockPropSet(handle, B_BLK_ATTRPAGE, m_attrPage));
    for (b_blkproptype prop : {B_BLK_BUSADDR_HI, B_BLK_BUSDAC, B_BLK_COMPFLAG, B_BLK_CONTATTR,
                               B_BLK_RESERVED11, B_BLK_RESERVED12}) {
      ThrowCode(VornMasterBlockPropSet(handle, prop, 0));
    }
    ThrowCode(VornMasterAttrPageInit(handle, m_attrPage));
    ThrowCode(VornMasterAttrPropDefaultSet(handle));
    ThrowCode(VornMasterAttrPropSet(handle, B_M_LAST, 1));
    ThrowCode(VornMasterAttrPropSet(handle, B_M_STEPS, kConfigSteps));
    // The page's single line loops onto itself, so it applies to every data phase of an access.
    ThrowCode(VornMasterAttrPropSet(handle, B_M_DOLOOP, 1));
    ThrowCode(VornMasterAttrLineProg(handle, m_attrPage, 0));
  } catch (const BErr& e) {
    m_err.Push(e);
    e.DbgPrint();
    m_state = st_ERROR;
    throw;
  } catch (b_errtype) {
    const BErr e(BErr::es_CARDERROR,
                 BString("Error in ConfigAccessPrepare: ") + VornLastErrorStringGet(handle), 0);
    m_err.Push(e);
    // Both handlers leave st_ERROR, and ConfigAccess refuses to run in any state but st_RUNNING.
    m_state = st_ERROR;
    throw e;
  }
  return true;
}

// Splits the range into pieces the master can run as one block each, with the card's data memory
// as the buffer between bus and caller. A false result means a bad range, a master abort or an
// error; errors are also in m_err. Only the state check throws to the caller.
bool TVKPCICard::ConfigAccess(bool write, int ownBus, const BLocation& location, uint32_t offset,
                              unsigned count, void* buffer) {
  // Subtracting instead of adding keeps a huge count from wrapping around. Offset 252 with count 4
  // passes, count 5 does not.
  if (offset > kHeaderBytes || count > kHeaderBytes - offset) return false;
  if (m_state != st_RUNNING) throw BErr(BErr::es_TEXT, "Config Scan aborted", 0);
  TVKHandle::Guard guard(m_handle);
  const int handle = guard.Value();
  const uint32_t address = ConfigAddress(ownBus, location);
  auto* bytes = static_cast<uint8_t*>(buffer);
  try {
    VornMasterStop(handle);
    // Old status bits are cleared so that those read after a run belong to that piece.
    VornStatusRegClear(handle, kAccessStatus);
    const b_generic_infotype* info = nullptr;
    ThrowCode(VornGenInfoGet(handle, B_PARAM_DATA_MEM, &info));
    const uint32_t internal = info ? offset & info->addrmask : 0;
    // The data must be in the card's memory before the first piece runs, because the master sends
    // it from there.
    if (write) ThrowCode(VornDataMemWrite(handle, internal, count, buffer));
    ThrowCode(VornMasterBlockPropSet(handle, B_BLK_BUSCMD,
                                     write ? B_CMD_CONFIG_WRITE : B_CMD_CONFIG_READ));
    uint32_t done = 0;
    uint32_t status = 0;
    while (done < count) {
      const uint32_t at = offset + done;
      const uint32_t remaining = count - done;
      uint32_t dwords = remaining / 4;
      uint32_t length = dwords * 4;
      uint32_t byten = 0;
      if (at % 4 || remaining < 4) {
        dwords = 1;
        length = std::min(4 - at % 4, remaining);
        // Byte enables are active low, 0 meaning that the byte takes part. Offset 6 with count 7
        // runs as three pieces: 2 bytes with enables 0x3, a full dword with 0x0, and 1 byte with
        // 0xE.
        byten = ~(((1u << length) - 1) << (at % 4)) & 0xF;
      }
      ThrowCode(VornMasterBlockPropSet(handle, B_BLK_NOFDWORDS, dwords));
      ThrowCode(VornMasterBlockPropSet(handle, B_BLK_BUSADDR, address | (at & 0xFC)));
      ThrowCode(VornMasterBlockPropSet(handle, B_BLK_INTADDR, internal + done));
      ThrowCode(VornMasterBlockPropSet(handle, B_BLK_BYTEN, byten));
      ThrowCode(VornMasterBlockRun(handle));
      int reads = 0;
      do {
        // The status is read at most 20 times; a master still busy after that ends the access with
        // an error.
        ThrowCode(VornStatusRegGet(handle, &status));
      } while ((status & B_STATUS_MASTER_BUSY) && ++reads < kBusyReads);
      if (status & B_STATUS_MASTER_BUSY) throw BErr(BErr::es_FATAL, "Cannot stop master", 0);
      VornMasterStop(handle);
      VornStatusRegClear(handle, kAccessStatus);
      // Leaves before done is advanced, so done counts only the bytes of completed pieces.
      if (status & (B_STATUS_OWN_CONFIG | B_STATUS_MASTER_ABORT)) break;
      done += length;
    }
    if (status & B_STATUS_MASTER_ABORT) {
      // No device answered. The whole buffer is set to ones, as an absent device reads on PCI,
      // including bytes of earlier pieces.
      if (!write) std::memset(bytes, 0xFF, count);
      return false;
    }
    if (write) return true;
    if (status & B_STATUS_OWN_CONFIG) {
      // The card addressed itself, so the remaining bytes come from its own configuration
      // registers, read as whole dwords. Offset 6 with count 4 takes the upper 2 bytes of the
      // dword at 4, then the lower 2 of the one at 8.
      while (done < count) {
        const uint32_t at = offset + done;
        uint32_t dword = 0;
        ThrowCode(VornConfRegGet(handle, at & 0xFC, &dword));
        const uint32_t length = std::min(4 - at % 4, count - done);
        std::memcpy(bytes + done, reinterpret_cast<const uint8_t*>(&dword) + at % 4, length);
        done += length;
      }
      return true;
    }
    ThrowCode(VornDataMemRead(handle, internal, count, buffer));
    return true;
  } catch (const BErr& e) {
    e.DbgPrint();
    m_err.Push(e);
  } catch (b_errtype) {
    m_err.Push(BErr(BErr::es_CARDERROR,
                    BString("Error in ConfigAccess: ") + VornLastErrorStringGet(handle), 0));
  }
  return false;
}

// Returns the zero-based index of the first enabled decoder that fits and fills in address. With
// as_NONE any enabled decoder fits, and its location decides the space used from there on. A
// prefetch of -1 accepts both kinds of memory.
int TVKPCICard::GetAddress(BAddress::EAddressSpace space, int prefetch, BAddress& address) {
  bool ok = m_useUnit[u_TARGET];
  CheckCapability(B_RES_EXERCISER, "EXERCISER", ok);
  if (!ok) throw BErr(BErr::es_CARDERROR, "Target not configured", 0);
  if (!IsOpen()) OpenCard();
  const b_generic_infotype* info = nullptr;
  PCI_GUARDED(VornGenInfoGet(handle, B_PARAM_DECODER, &info));
  const uint32_t decoders = info ? info->count : 0;
  uint32_t found = 0;
  uint32_t size = 0;
  for (uint32_t decoder = 1; decoder <= decoders && !found; ++decoder) {
    PCI_GUARDED(VornTargetDecoderRead(handle, decoder));
    PCI_GUARDED(VornTargetDecoderPropGet(handle, decoder, B_DEC_SIZE, &size));
    // Size 0 marks a decoder that is switched off.
    if (size == 0) continue;
    uint32_t location = 0;
    PCI_LOGGED(VornTargetDecoderPropGet(handle, decoder, B_DEC_LOCATION, &location));
    bool match = false;
    switch (space) {
      case BAddress::as_NONE:
        match = true;
        space = location == B_LOC_IO ? BAddress::as_IO : BAddress::as_MEM;
        break;
      case BAddress::as_IO:
        match = location == B_LOC_IO;
        break;
      case BAddress::as_MEM:
        // An I/O decoder never answers a memory request.
        match = location != B_LOC_IO;
        if (match && prefetch != -1) {
          uint32_t prefetchable = 0;
          PCI_LOGGED(VornTargetDecoderPropGet(handle, decoder, B_DEC_PREFETCH, &prefetchable));
          match = prefetchable == static_cast<uint32_t>(prefetch);
        }
        break;
      default:
        break;
    }
    if (match) {
      found = decoder;
    } else if (location == B_LOC_SPACE64) {
      ++decoder;  // its upper half takes the next slot
    }
  }
  const char* reason = "No decoders enabled\n";
  if (found) {
    uint32_t base = 0;
    uint32_t upper = 0;
    uint32_t reserved = 0;
    PCI_LOGGED(VornTargetDecoderPropGet(handle, found, B_DEC_BASEADDR, &base));
    {
      TVKHandle::Guard guard(m_handle);
      // Called without PCI_GUARDED, because a decoder without an upper half is no error here: a
      // failure just means 0.
      if (VornTargetDecoderPropGet(guard.Value(), found, B_DEC_BASEADDR_HI, &upper) != B_OK)
        upper = 0;
    }
    PCI_GUARDED(VornTargetDecoderPropGet(handle, found, B_DEC_RESSIZE, &reserved));
    // The sizes are powers of two, and the smaller one counts: size 20 with reserved 12 gives 1 <<
    // 12 = 4096. The limit of 31 keeps the shift within 32 bits.
    const uint32_t code = std::min({size, reserved, 31u});
    address = BAddress(base, upper, space, uint32_t{1} << code);
    uint32_t command = 0;
    PCI_GUARDED(VornConfRegGet(handle, pciheader::kCommand, &command));
    const uint32_t needed = space == BAddress::as_IO
                                ? pciheader::kCommandIo
                                : (space == BAddress::as_MEM ? pciheader::kCommandMemory : 0);
    // Decoders are numbered from 1 in the library, so decoder 1 is returned as 0. A decoder whose
    // space is disabled in the command register is reported as an error instead.
    if ((command & needed) == needed) return static_cast<int>(found - 1);
    reason = space == BAddress::as_IO ? " I/O Space not enabled by BIOS\n"
                                      : " Memory Space not enabled by BIOS\n";
  }
  const BErr error(BErr::es_CARDERROR, BString("Cannot find target address: ") + reason, 0);
  m_err.Push(error);
  throw error;
}
