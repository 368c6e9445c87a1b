// Configuration access for the configuration scan: the card reaches the
// other devices of its bus with configuration transactions of its
// requester, and its own registers through the card library. Also the
// compliance operations on the card's own base address registers.
#include <cstring>
#include <functional>
#include <vector>

#include "validation/core/include/tvkclock.h"
#include "validation/pcix/include/pcixcard.h"
#include "validation/pcix/pcixtables.h"

namespace {

constexpr uint32_t kConfigSpace = 256;
// The select lines of devices above 15 lie beyond the configuration address.
constexpr uint8_t kLastSelectableDevice = 15;
// Checks of a stopping or running exerciser, 2 ms apart.
constexpr int kExerciserChecks = 19;
constexpr int64_t kExerciserCheckMs = 2;
// Written to the data memory before a read at offset 0: read as a header's
// first register, vendor 0xFFFF, which no device reports. Still there
// afterwards, it means the card addressed itself.
constexpr uint32_t kMarker[2] = {0x0000FFFF, 0xAFFEBAFF};
constexpr uint32_t kBaseAddressRegisters = 0x10;
constexpr int kBars = 6;

uint32_t ConfigAddress(const BLocation& location, uint32_t offset) {
  return 1u << (16 + location.Device()) | static_cast<uint32_t>(location.Device()) << 11 |
         static_cast<uint32_t>(location.Function()) << 8 | offset;
}

}  // namespace

BErr TVKPCIXCard::LibraryError(const char* what) const {
  const char* last = VornXLastErrorStringGet(m_handle.ConstHandle());
  return BErr(BErr::es_CARDERROR, BString(what) + (last ? last : ""), 0);
}

bool TVKPCIXCard::ConfigAccessPrepare() {
  // Held for the whole scan; ConfigAccessFinish gives it back.
  m_handle.Lock();
  const int h = m_handle.ConstHandle();
  auto fail = [this](const BErr& error) {
    m_err.Push(error);
    m_state = st_ERROR;
    throw error;
  };
  uint32_t command = 0;
  if (VornXConfRegRead(h, kCommandRegister, &command) != VX_OK) {
    fail(LibraryError("Error in ConfigAccessPrepare: "));
  }
  if (!(command & kBusMasterEnable)) {
    const BErr error(BErr::es_CARDERROR,
                     "Cannot perform config scan, because master not enabled in config space", 0);
    error.DbgPrint();
    fail(error);
  }
  // Requester block line 0 and behaviour line 0 carry every access.
  const std::function<vx_errtype()> calls[] = {
      [h] { return VornXExerciserGenDefaultSet(h); },
      [h] { return VornXRIGenSet(h, VX_RIGEN_REPEATBLK, 1); },
      [h] { return VornXRIGenSet(h, VX_RIGEN_IABORT, VX_RIGEN_IABORT_SKIP); },
      [h] { return VornXRIGenSet(h, VX_RIGEN_TABORT, VX_RIGEN_TABORT_SKIP); },
      [h] { return VornXRIBlockDefaultSet(h, 0); },
      [h] { return VornXRIBlockSet(h, 0, VX_RIBLK_BUSADDR_HI, 0); },
      [h] { return VornXRIBlockSet(h, 0, VX_RIBLK_DATACMP, VX_RIBLK_DATACMP_OFF); },
      [h] { return VornXRIBlockSet(h, 0, VX_RIBLK_RESOURCE, VX_RIBLK_RESOURCE_DATAMEM); },
      [h] { return VornXRIBlockSet(h, 0, VX_RIBLK_COMPLETION, 1); },
      [h] { return VornXRIBlockSet(h, 0, VX_RIBLK_CONDSTART, 0); },
      [h] { return VornXRIGenSet(h, VX_RIGEN_NUMBLK, 1); },
      [h] { return VornXRIBehDefaultSet(h, 0); },
      [h] { return VornXRIBehSet(h, 0, VX_RIBEH_STEPS, 4); },
      [h] { return VornXRIGenSet(h, VX_RIGEN_NUMBEH, 1); },
  };
  for (const auto& call : calls) {
    if (call() != VX_OK) fail(LibraryError("Error in ConfigAccessPrepare: "));
  }
  return true;
}

bool TVKPCIXCard::OwnRegisters(bool write, uint32_t offset, unsigned length, uint8_t* data) {
  const int h = m_handle.ConstHandle();
  // Whole words; a part of a word at the end is read, and merged for a write.
  while (length > 0) {
    const unsigned part = length < 4 ? length : 4;
    uint32_t word = 0;
    if (write && part == 4) {
      std::memcpy(&word, data, 4);
    } else {
      if (VornXConfRegRead(h, offset, &word) != VX_OK) return false;
      if (write) std::memcpy(&word, data, part);
    }
    if (write) {
      if (VornXConfRegWrite(h, offset, word) != VX_OK) return false;
    } else {
      std::memcpy(data, &word, part);
    }
    offset += 4;
    data += part;
    length -= part;
  }
  return true;
}

void TVKPCIXCard::AwaitExerciser(bool stopWhenDone) {
  const int h = m_handle.ConstHandle();
  auto check = [this](vx_errtype r) {
    if (r != VX_OK) throw LibraryError("Error in ConfigAccess: ");
  };
  // Read directly, as every call of the access: a failure is the access's.
  auto running = [&] {
    uint32_t testStatus = 0;
    check(VornXStatusRead(h, VX_STAT_TEST, &testStatus));
    return (testStatus & VX_STAT_TEST_STOPPED) == 0;
  };
  for (int checks = 1; running(); ++checks) {
    if (checks == kExerciserChecks) {
      check(VornXExerciserBreak(h));
      return;
    }
    TVKClock::Get().SleepMs(kExerciserCheckMs);
  }
  if (stopWhenDone) check(VornXExerciserStop(h));
}

bool TVKPCIXCard::ConfigAccess(bool write, int bus, const BLocation& location, uint32_t offset,
                               unsigned length, void* data) {
  // The whole header, its last register included.
  if (offset > kConfigSpace || length > kConfigSpace - offset) return false;
  if (m_state != st_RUNNING) throw BErr(BErr::es_TEXT, "Config Scan aborted", 0);
  TVKHandle::Guard guard(m_handle);
  const int h = guard.Value();
  auto* bytes = static_cast<uint8_t*>(data);
  try {
    auto check = [this](vx_errtype r) {
      if (r != VX_OK) throw LibraryError("Error in ConfigAccess: ");
    };
    if (location == m_location) {
      if (!OwnRegisters(write, offset, length, bytes)) check(VX_ERR_BAD_ARGUMENT);
      return true;
    }
    if (location.Bus() != bus || location.Device() > kLastSelectableDevice) return false;
    uint32_t iabort = 0;
    uint32_t tabort = 0;
    check(VornXExerciserStop(h));
    AwaitExerciser(false);
    check(VornXStatusClear(h, VX_STAT_IABORT));
    check(VornXStatusClear(h, VX_STAT_TABORT));
    const uint32_t mask = GetDataMemAddrMask();
    const uint32_t p = offset & mask;
    const uint32_t size = (p + length + mask) & ~mask;
    check(VornXRIBlockSet(h, 0, VX_RIBLK_BUSCMD,
                          write ? VX_RIBLK_BUSCMD_CONFIG_WRITE : VX_RIBLK_BUSCMD_CONFIG_READ));
    check(VornXRIBlockSet(h, 0, VX_RIBLK_NUMBYTES, length));
    check(VornXRIBlockSet(h, 0, VX_RIBLK_BUSADDR_LO, ConfigAddress(location, offset)));
    check(VornXRIBlockSet(h, 0, VX_RIBLK_INTADDR, p));
    check(VornXRIBlockSet(h, 0, VX_RIBLK_BYTEN, 0));
    check(VornXExerciserProgMode(h, 0));
    std::vector<uint8_t> buffer(size);
    vx_errtype r = VornXRIProg(h);
    if (r == VX_OK && write) {
      std::memcpy(buffer.data() + p, bytes, length);
      r = VornXDataMemWrite(h, 0, size, buffer.data());
    } else if (r == VX_OK && offset == 0) {
      r = VornXDataMemWrite(h, 0, sizeof kMarker, reinterpret_cast<const uint8_t*>(kMarker));
    }
    if (r != VX_OK) {
      VornXExerciserRunMode(h, 0);
      check(r);
    }
    check(VornXExerciserRunMode(h, 0));
    check(VornXExerciserRun(h));
    AwaitExerciser(true);
    check(VornXStatusRead(h, VX_STAT_IABORT, &iabort));
    check(VornXStatusRead(h, VX_STAT_TABORT, &tabort));
    check(VornXStatusClear(h, VX_STAT_IABORT));
    check(VornXStatusClear(h, VX_STAT_TABORT));
    const bool aborted = iabort || tabort;
    // A write that completed is reported as done.
    if (write) return !aborted;
    if (aborted) {
      std::memset(bytes, 0xFF, length);
      return false;
    }
    check(VornXDataMemRead(h, 0, size, buffer.data()));
    std::memcpy(bytes, buffer.data() + p, length);
    uint32_t first = 0;
    if (offset == 0 && length >= 4) std::memcpy(&first, bytes, 4);
    if (offset == 0 && first == kMarker[0]) {
      // The card addressed itself.
      if (!OwnRegisters(false, 0, length, bytes)) check(VX_ERR_BAD_ARGUMENT);
      if (!m_location.IsValid()) m_location = static_cast<const BString>(location);
    }
    return true;
  } catch (const BErr& e) {
    e.DbgPrint();
    m_err.Push(e);
    return false;
  }
}

void TVKPCIXCard::BARSetup(uint32_t* values, uint32_t* masks) {
  RequireOpen(2142);
  Wrapped(2146, "VornXBoardSet(m_handle, VX_BOARD_RESPECTBIOS, 0)",
          [](int h) { return VornXBoardSet(h, VX_BOARD_RESPECTBIOS, 0); });
  for (int i = 0; i < kBars; ++i) {
    const uint32_t offs = kBaseAddressRegisters + 4 * i;
    Wrapped(2149, "VornXConfRegSet(m_handle, offs, *(data+i))",
            [&](int h) { return VornXConfRegSet(h, offs, values[i]); });
    Wrapped(2150, "VornXConfRegMaskSet(m_handle, offs, *(mask+i))",
            [&](int h) { return VornXConfRegMaskSet(h, offs, masks[i]); });
  }
  Wrapped(2154, "VornXPUProg(m_handle)", [](int h) { return VornXPUProg(h); });
}

bool TVKPCIXCard::BARCheck(uint32_t expected, uint32_t mask) {
  RequireOpen(2166);
  Wrapped(2169, "VornXTConfigRead(m_handle)", [](int h) { return VornXTConfigRead(h); });
  uint32_t val = 0;
  Wrapped(2170, "VornXConfRegGet(m_handle, 0x4, &val)",
          [&](int h) { return VornXConfRegGet(h, kCommandRegister, &val); });
  return (val & mask) == (expected & mask);
}
