// The interrupt pin the card announces, and raising and clearing its line.
#include <ostream>

#include "validation/pcix/include/pcixcard.h"

namespace {

// Announces an interrupt pin in the card's configuration space, and raises or clears one of four
// interrupt lines. InterruptPinSetup edits register 0x3c by read, change and write, widens that
// register's mask and then programs the result. AssertInterrupt and DeassertInterrupt look the pin
// up in two tables of the same shape, whose rows carry the line number and text that Wrapped is
// given beside the call itself. The methods need an open card and check the pin before they reach
// it.
constexpr uint32_t kInterruptRegister = 0x3c;
constexpr uint32_t kPinBits = 0xFF00;
constexpr uint32_t kLineBits = 0xFF;
constexpr uint8_t kLastPin = 4;

// Per pin 1 to 4: the line it raises and the status item that clears it.
struct PinCall {
  int line;
  const char* text;
  // Wide enough for the constants of both tables; DeassertInterrupt casts it back to the status
  // type.
  uint32_t value;
};
// clang-format off
constexpr PinCall kAssert[kLastPin] = {
    {2330, "VornXInterruptGenerate(m_handle, VX_INTA)", VX_INTA},
    {2333, "VornXInterruptGenerate(m_handle, VX_INTB)", VX_INTB},
    {2336, "VornXInterruptGenerate(m_handle, VX_INTC)", VX_INTC},
    {2339, "VornXInterruptGenerate(m_handle, VX_INTD)", VX_INTD},
};
constexpr PinCall kDeassert[kLastPin] = {
    {2370, "VornXStatusClear(m_handle, VX_STAT_INTA)", VX_STAT_INTA},
    {2373, "VornXStatusClear(m_handle, VX_STAT_INTB)", VX_STAT_INTB},
    {2376, "VornXStatusClear(m_handle, VX_STAT_INTC)", VX_STAT_INTC},
    {2379, "VornXStatusClear(m_handle, VX_STAT_INTD)", VX_STAT_INTD},
};
// clang-format on

}  // namespace

void TVKPCIXCard::InterruptPinSetup(uint8_t pin) {
  RequireOpen(2288);
  // Pin 0 passes here, unlike below: in PCI it says that the device uses no interrupt pin.
  if (pin > kLastPin) PinOutOfRange();
  uint32_t v = 0;
  Wrapped(2300, "VornXConfRegGet(m_handle, 0x3c, &v)",
          [&](int h) { return VornXConfRegGet(h, kInterruptRegister, &v); });
  // Replaces bits 8 to 15 and keeps the rest: for pin 2, 0x0000010B becomes 0x0000020B.
  v = (v & ~kPinBits) | (uint32_t{pin} << 8);
  Wrapped(2303, "VornXConfRegSet(m_handle, 0x3c, v)",
          [&](int h) { return VornXConfRegSet(h, kInterruptRegister, v); });
  Wrapped(2304, "VornXConfRegMaskGet(m_handle, 0x3c, &v)",
          [&](int h) { return VornXConfRegMaskGet(h, kInterruptRegister, &v); });
  // The system writes the Interrupt Line byte.
  v |= kLineBits;
  Wrapped(2306, "VornXConfRegMaskSet(m_handle, 0x3c, v)",
          [&](int h) { return VornXConfRegMaskSet(h, kInterruptRegister, v); });
  Wrapped(2309, "VornXPUProg(m_handle)", [](int h) { return VornXPUProg(h); });
}

void TVKPCIXCard::AssertInterrupt(uint8_t pin) {
  RequireOpen(2326);
  // Pin 0 has no row: pin - 1 would index before the table.
  if (pin == 0 || pin > kLastPin) PinOutOfRange();
  const PinCall& call = kAssert[pin - 1];
  Wrapped(call.line, call.text, [&](int h) { return VornXInterruptGenerate(h, call.value); });
}

void TVKPCIXCard::DeassertInterrupt(uint8_t pin) {
  RequireOpen(2366);
  if (pin == 0 || pin > kLastPin) PinOutOfRange();
  const PinCall& call = kDeassert[pin - 1];
  Wrapped(call.line, call.text,
          [&](int h) { return VornXStatusClear(h, static_cast<vx_statustype>(call.value)); });
}
