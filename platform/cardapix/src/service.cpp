// Service and test calls of the card: power management register, display,
// resets, library properties, debug switches and test runs.
#include "platform/cardapix/src/kept.h"

using namespace cardapix;

namespace {

constexpr const char* kService = "service";
// Keys count from 0 in this order within the kService unit; a set and its read meet only by naming
// the same key.
enum Key : uint32_t { kPme, kLed, kDisplay, kClock };
constexpr const char* kCardapi = "cardapi";
// Valid property numbers are 0 and 1; both property calls refuse 2 and up.
constexpr uint32_t kCardapiProps = 2;
// The fallback for property 0, 65536, when nothing was set; property 1 falls back to 0.
constexpr uint32_t kBlockMax = 0x10000;
constexpr const char* kDebug = "debug";

}  // namespace

vx_errtype VornXPMEWrite(int h, uint32_t value) {
  return store("VornXPMEWrite", h, kService, kPme, value, value);
}
// Must pass the same unit and key as VornXPMEWrite, or a written value would not be found again.
vx_errtype VornXPMERead(int h, uint32_t* value) {
  return fetch("VornXPMERead", h, kService, kPme, value, 0, value);
}
vx_errtype VornXLedSet(int h, uint32_t value) {
  return store("VornXLedSet", h, kService, kLed, value, value);
}
vx_errtype VornXDisplayWrite(int h, uint32_t value) {
  return store("VornXDisplayWrite", h, kService, kDisplay, value, value);
}
vx_errtype VornXDisplayStringWrite(int h, const char* text) {
  return accept("VornXDisplayStringWrite", h, text);
}
vx_errtype VornXSMReset(int h) { return accept("VornXSMReset", h); }
vx_errtype VornXBoardSoftReset(int h) { return accept("VornXBoardSoftReset", h); }
// Runs board_reset on the card inside on_card, so under the library lock. An armed fault or an
// unknown handle returns before the body, and no reset happens then.
vx_errtype VornXBoardRestart(int h) {
  return on_card("VornXBoardRestart", h, [](Card& c) {
    board_reset(c);
    return VX_OK;
  });
}

// Only the property number is checked, not the value. Setting a property again overwrites the
// earlier number; a refused property leaves c.kept untouched and on_card records the reason.
vx_errtype VornXCardapiPropSet(int h, uint32_t prop, uint32_t value) {
  return on_card(
      "VornXCardapiPropSet", h,
      [&](Card& c) {
        if (prop >= kCardapiProps) return c.fail(VX_ERR_BAD_ARGUMENT, "No library property");
        c.kept[{kCardapi, prop}] = value;
        return VX_OK;
      },
      prop, value);
}

// The property number is checked before the address, so property 2 with a null address answers
// VX_ERR_BAD_ARGUMENT, not VX_ERR_NULL_POINTER. On either failure nothing is written through
// value.
vx_errtype VornXCardapiPropGet(int h, uint32_t prop, uint32_t* value) {
  return on_card(
      "VornXCardapiPropGet", h,
      [&](Card& c) {
        if (prop >= kCardapiProps) return c.fail(VX_ERR_BAD_ARGUMENT, "No library property");
        if (!value) return c.fail(VX_ERR_NULL_POINTER, "VornXCardapiPropGet: null address");
        *value = kept_value(c, kCardapi, prop, prop == 0 ? kBlockMax : 0);
        return VX_OK;
      },
      prop, value);
}

vx_errtype VornXLoaderDecode(int h, const char* file, uint32_t addr) {
  return accept("VornXLoaderDecode", h, file, addr);
}
vx_errtype VornXClockSet(int h, uint32_t value) {
  return store("VornXClockSet", h, kService, kClock, value, value);
}
vx_errtype VornXClockGet(int h, uint32_t value) { return accept("VornXClockGet", h, value); }

// The caller's property number is itself the key. The separate unit name kDebug keeps property 0
// apart from kPme, which is also 0.
vx_errtype VornXDebugPropSet(int h, uint32_t prop, uint32_t value) {
  return store("VornXDebugPropSet", h, kDebug, prop, value, prop, value);
}
vx_errtype VornXDbgTerminalWrite(int h, const char* text) {
  return accept("VornXDbgTerminalWrite", h, text);
}
vx_errtype VornXKnightRider(int h, uint32_t speed) { return accept("VornXKnightRider", h, speed); }
vx_errtype VornXUnknownCommand(int h) { return accept("VornXUnknownCommand", h); }
vx_errtype VornXEEPromProg(int h) { return accept("VornXEEPromProg", h); }
vx_errtype VornXCoreSwitch(int h) { return accept("VornXCoreSwitch", h); }
vx_errtype VornXBiosSwitch(int h, uint32_t boot) { return accept("VornXBiosSwitch", h, boot); }
vx_errtype VornXPrintDefaults(int h, const char* file) {
  return accept("VornXPrintDefaults", h, file);
}
vx_errtype VornXRunRam(int h, uint32_t addr, uint32_t immediate) {
  return accept("VornXRunRam", h, addr, immediate);
}
vx_errtype VornXRequestAssert(int h, uint32_t clocks) {
  return accept("VornXRequestAssert", h, clocks);
}
vx_errtype VornXDBInit(int h) { return accept("VornXDBInit", h); }
vx_errtype VornXSelfTest(int h, const char* file, uint32_t rows, uint32_t start, uint32_t device) {
  return accept("VornXSelfTest", h, file, rows, start, device);
}
