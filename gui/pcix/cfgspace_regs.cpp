/*
 * Supplies the register list for the configuration space grid and the command helpers behind it.
 * One of two constant tables is picked by a hardware flag; a row's offset then serves both as its
 * label and as the argument of a register command. Commands go through the frame, which leaves its
 * result in CmdError and CmdAnswer, so both must be read before another command is sent.
 */
#include "gui/pcix/cfgspace_regs.h"

#include <cstdio>

#include "gui/shell/appframe.h"

namespace {

// clang-format off
#define CFG_COMMON_ROWS                                     \
    {0x00, "Device ID | Vendor ID"},                        \
    {0x04, "Status | Command"},                             \
    {0x08, "Class Code | Revision ID"},                     \
    {0x0C, "BIST | Header | Latency | Cache"},              \
    {0x10, "Base Address Register 0"},                      \
    {0x14, "Base Address Register 1"},                      \
    {0x18, "Base Address Register 2"},                      \
    {0x1C, "Base Address Register 3"},                      \
    {0x20, "Base Address Register 4"},                      \
    {0x24, "Base Address Register 5"},                      \
    {0x28, "CardBus CIS Pointer"},                          \
    {0x2C, "Subsystem ID | Subsystem Vendor ID"},           \
    {0x30, "Expansion ROM Base Address"},                   \
    {0x34, "Reserved | Cap_Ptr"},                           \
    {0x38, "Reserved"},                                     \
    {0x3C, "Max_Lat | Min_Gnt | Intr Pin | Intr Line"},     \
    {kNoRegister, "0x40-0x5c: reserved"},                   \
    {kNoRegister, "PCI-X Capabilities:"},                   \
    {0x60, "PCI-X Command | Next Capa | Capa ID"},          \
    {0x64, "PCI-X Status"}

// The shared macro gives 20 rows and each layout adds 12, which makes the 32 of kCfgRows.
constexpr CfgRow kLayoutA[kCfgRows] = {
    CFG_COMMON_ROWS,
    {0x68, "ECC Control | Status"},
    {0x6C, "ECC First Address"},
    {0x70, "ECC Second Address"},
    {0x74, "ECC Attribute"},
    {kNoRegister, "Power Management Capabilities:"},
    {0x78, "PMC | Next Capa | Capa ID"},
    {0x7C, "DATA | PMC_SRE | PMC Control/Status"},
    {kNoRegister, "Message Signaled Interrupt Capabilities:"},
    {0x80, "Msg Control | Next Capa | Capa ID"},
    {0x84, "Message Address"},
    {0x88, "Message Upper Address"},
    {0x8C, "reserved | Message Data"},
};
// The four blank rows are needed: an omitted row would be zero-initialized to offset 0 and so
// count as the first register instead of as kNoRegister.
constexpr CfgRow kLayoutB[kCfgRows] = {
    CFG_COMMON_ROWS,
    {kNoRegister, "Power Management Capabilities:"},
    {0x68, "PMC | Next Capa | Capa ID"},
    {0x6C, "DATA | PMC_SRE | PMC Control/Status"},
    {kNoRegister, "Message Signaled Interrupt Capabilities:"},
    {0x70, "Msg Control | Next Capa | Capa ID"},
    {0x74, "Message Address"},
    {0x78, "Message Upper Address"},
    {0x7C, "reserved | Message Data"},
    {kNoRegister, ""},
    {kNoRegister, ""},
    {kNoRegister, ""},
    {kNoRegister, ""},
};
#undef CFG_COMMON_ROWS
// clang-format on

}  // namespace

// The spans view static tables, so they stay valid for the whole run.
std::span<const CfgRow, kCfgRows> CfgLayout(bool metaFlag0) {
  return metaFlag0 ? std::span<const CfgRow, kCfgRows>(kLayoutB) : kLayoutA;
}

// Offset 0x3C gives "3c\h"; the buffer also holds the longest case, eight digits.
std::string OffsetText(int offset) {
  if (offset == kNoRegister) return "---";
  char text[16];
  std::snprintf(text, sizeof text, "%x\\h", unsigned(offset));
  return text;
}

// Numbers go out in decimal but the answer is parsed with radix 16: a value of 16 is sent as
// "value=16", while an answer of "10" means 16. A result of 0 can be a real value, a failure or a
// missing answer, so a caller that must tell a failure apart has to pass error.
uint32_t ConfigRegTask(const char* task, uint32_t offset, uint32_t value, std::string* error) {
  TheFrame->Send(0, "ConfigRegControl(task=\"%s\",offs=%lu, value=%lu)", task,
                 static_cast<unsigned long>(offset), static_cast<unsigned long>(value));
  if (error) *error = CmdError ? CmdError : "";
  if (CmdError || !CmdAnswer) return 0;
  return static_cast<uint32_t>(ParseRadixNumber(CmdAnswer, nullptr, 16));
}

// An empty error text counts as success here, just like a null one.
bool StoreDecoderPowerUp() {
  TheFrame->SendCommand("TDecoderControl task=dec_progpu");
  return CmdError == nullptr || !*CmdError;
}
